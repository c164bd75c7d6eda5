/*
 * Turns stored condition rows into a SQL condition with bound values. ReadConditionRows loads one
 * code's rows, and BuildConditionClause walks those with a field. It checks brackets and joining
 * words, asks RowCondition for each row's column, comparison and bound value, and joins the
 * pieces. Any failure replaces the whole condition with "1 = 0". RowCondition picks the column
 * from Type and the field lists: the EMPSERV figures and dates, or an EMPLOYEE column known to the
 * catalogue. Placeholders are the table prefix plus the row's position among used rows (PQ1, CQ1,
 * QU1), so clauses from different tables can share one query.
 */
#include "app/query_clause.h"

#include "data/catalogue.h"
#include "data/query.h"

namespace ye {

namespace {

// Numeric fields read from EMPSERV rather than EMPLOYEE.
const QStringList& EmpservNumbers() {
    static const QStringList f = {"AGE",        "LEN_OF_SVS_MTH", "OLD_SALARY", "INCREMENT_SALARY",
                                  "NEW_SALARY", "LEN_OF_SVS_YRS"};
    return f;
}
// Text fields read from EMPSERV; each must also be a catalogue column of EMPSERV.
const QStringList& EmpservTexts() {
    static const QStringList f = {"CATEGORY", "DEPARTMENT", "OCCUPATION", "DIVISION",
                                  "SECTION",  "COMPANY",    "JOB_GRADE",  "COST_CENTRE"};
    return f;
}

QString TableName(ConditionTable t) {
    switch (t) {
    case ConditionTable::PQUERY:
        return "PQUERY";
    case ConditionTable::CQUERY:
        return "CQUERY";
    case ConditionTable::QUERY:
        return "QUERY";
    }
    // Reached only for a value outside the enum.
    return "QUERY";
}

// Field names reach the SQL text only after this catalogue check.
bool HasColumn(const QString& table, const QString& field) {
    const TableDef* t = FindTable(table);
    return t && t->Column(field);
}

// An empty or all-space text passes. For example, "( (" passes with '(' while "(x" fails.
bool OnlyBrackets(const QString& s, QChar bracket) {
    for (QChar ch : s)
        if (ch != bracket && ch != QLatin1Char(' ')) return false;
    return true;
}

// Formats are tried in order, so "05/03/2014" is 5 March. "d/M/yyyy" also accepts "5/3/2014".
QDate ParseConditionDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid()) return d;
    }
    return {};
}

QString DatePartSql(const Connection& c, const QString& part, const QString& column) {
    if (c.Kind() == StoreKind::Postgres)
        return QStringLiteral("EXTRACT(%1 FROM %2)").arg(part, column);
    // Stores other than Postgres use strftime cast to an integer. Any part other than YEAR or
    // MONTH means day.
    const char* format = part == "YEAR" ? "%Y" : part == "MONTH" ? "%m" : "%d";
    return QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(QLatin1String(format), column);
}

bool AllDigits(const QString& s) {
    // An empty text is not a number, so a missing date part fails.
    if (s.isEmpty()) return false;
    for (QChar ch : s)
        if (!ch.isDigit()) return false;
    return true;
}

// One row's condition without its brackets; "" and *why when the row cannot be used.
QString RowCondition(const Connection& c, const ConditionRow& row, const QString& name,
                     QVariantMap& params, QString* why) {
    const QString field = row.Field.trimmed().toUpper();
    const QString type = row.Type.trimmed().toUpper();
    QString op = row.Op.trimmed().toUpper();
    if (op == "%") op = "LIKE";
    // The operator is placed in the SQL text, so only listed operators pass.
    if (!ConditionOperators().contains(op) || op == "%") {
        *why = QStringLiteral("the comparison \"%1\" is not allowed").arg(row.Op.trimmed());
        return {};
    }
    const QString value = row.Value;
    const QString p = QLatin1Char(':') + name;
    const Dialect& d = c.SqlDialect();

    auto employeeColumn = [&](QString* column) {
        if (field == "UNIT" && HasColumn("EMPSERV", field)) {
            *column = "EMPSERV.UNIT";
            return true;
        }
        if (!HasColumn("EMPLOYEE", field)) {
            *why = QStringLiteral("the field \"%1\" is not an employee column")
                       .arg(row.Field.trimmed());
            return false;
        }
        *column = "EMPLOYEE." + QuoteName(field);
        return true;
    };
    auto number = [&](const QString& column) -> QString {
        bool ok = false;
        // For example, " 12.5 " binds 12.5, and "abc" fails the row.
        const double n = value.trimmed().toDouble(&ok);
        if (!ok) {
            *why = QStringLiteral("the value \"%1\" is not a number").arg(value.trimmed());
            return {};
        }
        params.insert(name, n);
        return column + " " + op + " " + p;
    };
    auto text = [&](const QString& column) -> QString {
        params.insert(name, d.BindText(value.trimmed()));
        // COALESCE makes a NULL compare as ''. So DEPARTMENT <> 'X' also selects employees with no
        // department.
        return "COALESCE(" + column + ", '') " + op + " " + p;
    };

    if (type == "N" || type == "I") {
        QString column;
        if (!employeeColumn(&column)) return {};
        return number(column);
    }
    if (EmpservNumbers().contains(field)) return number("EMPSERV." + field);
    if (EmpservTexts().contains(field)) {
        if (!HasColumn("EMPSERV", field)) {
            *why = QStringLiteral("the field \"%1\" is not kept for employees").arg(field);
            return {};
        }
        return text("EMPSERV." + field);
    }
    if (type == "D") {
        QString column;
        if (field == "EFFECTIVE_DATE" || field == "PAYMENT_DATE") {
            column = "EMPSERV." + field;
        } else if (!employeeColumn(&column)) {
            return {};
        }
        const QString upper = value.toUpper();
        // The first part found in the value, in the order YEAR, MONTH, DAY, decides the
        // comparison. The digits start one character after the part name. For example, "YEAR=2014"
        // gives mid(5, 4) = "2014", and the condition becomes the column's year compared with
        // 2014.
        for (const auto& [part, width] : {std::pair{QStringLiteral("YEAR"), 4},
                                          {QStringLiteral("MONTH"), 2},
                                          {QStringLiteral("DAY"), 2}}) {
            const int at = upper.indexOf(part);
            if (at < 0) continue;
            const QString digits = value.mid(at + part.size() + 1, width).trimmed();
            if (!AllDigits(digits)) {
                *why = QStringLiteral("the %1 in \"%2\" is not a number")
                           .arg(part.toLower(), value.trimmed());
                return {};
            }
            params.insert(name, digits.toInt());
            return DatePartSql(c, part, column) + " " + op + " " + p;
        }
        if (!value.trimmed().isEmpty()) {
            const QDate date = ParseConditionDate(value);
            if (!date.isValid()) {
                *why = QStringLiteral("the value \"%1\" is not a date").arg(value.trimmed());
                return {};
            }
            params.insert(name, d.BindDate(date));
            return column + " " + op + " " + p;
        }
        // With an empty value, "=" tests for NULL and every other operator tests for NOT NULL.
        return op == "=" ? column + " IS NULL" : "NOT (" + column + " IS NULL)";
    }
    QString column;
    if (!employeeColumn(&column)) return {};
    // For type A, "=" with an empty value matches both NULL and ''.
    if (type == "A" && op == "=" && value.trimmed().isEmpty())
        return "COALESCE(" + column + ", '') = ''";
    return text(column);
}

}  // namespace

// Returns the catalogue's EMPLOYEE columns in upper case, then the EMPSERV fields not already
// listed.
QStringList EmployeeConditionFields() {
    QStringList fields;
    if (const TableDef* t = FindTable("EMPLOYEE"))
        for (const auto& c : t->Columns) fields << c.Name.toUpper();
    for (const QString& f :
         EmpservNumbers() + EmpservTexts() + QStringList{"EFFECTIVE_DATE", "PAYMENT_DATE"})
        if (!fields.contains(f)) fields << f;
    return fields;
}

bool IsEmpservNumberField(const QString& field) {
    return EmpservNumbers().contains(field.trimmed().toUpper());
}
bool IsEmpservTextField(const QString& field) {
    return EmpservTexts().contains(field.trimmed().toUpper());
}

QStringList ConditionOperators() {
    // "%" stays in the list because stored rows use it; RowCondition maps it to LIKE.
    return {"=", "<>", "<", ">", "<=", ">=", "LIKE", "%"};
}

std::vector<ConditionRow> ReadConditionRows(Connection& c, ConditionTable table,
                                            const QString& code) {
    std::vector<ConditionRow> rows;
    // SELECT * relies on each condition table having every column read below.
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE CODE = :CODE ORDER BY ID").arg(TableName(table));
    for (const Row& r : SelectRows(c, sql, {{"CODE", code}})) {
        ConditionRow row;
        row.Id = static_cast<int>(r.Int("ID"));
        row.Status = r.Text("STATUS");
        row.Field = r.Text("FIELD");
        row.Op = r.Text("OP");
        row.Value = r.Text("VALUE");
        row.Status2 = r.Text("STATUS2");
        row.Relation = r.Text("RELATION");
        row.Type = r.Text("TYPE");
        row.Description = r.Text("DESCRIPTION");
        rows.push_back(row);
    }
    return rows;
}

SqlClause BuildConditionClause(const Connection& c, const std::vector<ConditionRow>& rows,
                               const QString& paramPrefix, const QString& label,
                               Prompter& prompter) {
    std::vector<const ConditionRow*> used;
    // Rows with a blank field are dropped entirely, including their brackets and joining word.
    for (const auto& r : rows)
        if (!r.Field.trimmed().isEmpty()) used.push_back(&r);
    SqlClause clause;
    if (used.empty()) return clause;

    // Lines are numbered as the query shows them, first to last, whatever their stored IDs.
    auto fail = [&](const ConditionRow& row, const QString& why) {
        const auto line = static_cast<int>(&row - rows.data()) + 1;
        prompter.Error(
            QStringLiteral(
                "The condition line %1 of \"%2\" cannot be used: %3. No employee is selected.")
                .arg(line)
                .arg(label, why));
        return SqlClause{QStringLiteral("1 = 0"), {}};
    };

    QStringList parts;
    int depth = 0;
    for (size_t i = 0; i < used.size(); ++i) {
        const ConditionRow& row = *used[i];
        if (!OnlyBrackets(row.Status, QLatin1Char('(')))
            return fail(row, "the opening brackets hold other text");
        if (!OnlyBrackets(row.Status2, QLatin1Char(')')))
            return fail(row, "the closing brackets hold other text");
        const QString relation = row.Relation.trimmed().toUpper();
        // The last used row's joining word is ignored.
        const bool last = i + 1 == used.size();
        if (!last && relation != "AND" && relation != "OR")
            return fail(row, "the joining word must be AND or OR");
        QString why;
        const QString condition = RowCondition(
            c, row, QStringLiteral("%1%2").arg(paramPrefix).arg(i + 1), clause.Params, &why);
        if (condition.isEmpty()) return fail(row, why);
        const QString open = QString(row.Status).remove(QLatin1Char(' '));
        const QString close = QString(row.Status2).remove(QLatin1Char(' '));
        // Opening brackets come before the row's condition and closing ones after it. For example,
        // "((" then ")" then ")" gives depths 2, 1, 0.
        depth += open.size();
        depth -= close.size();
        // Failing at the first negative depth catches ")" before "(" even when the totals would
        // pair.
        if (depth < 0) return fail(row, "a closing bracket has no opening bracket");
        // Each piece is its brackets around the condition, followed by its joining word unless it
        // is last, e.g. "(EMPLOYEE.X = :PQ1 AND".
        parts << open + condition + close + (last ? QString() : QLatin1Char(' ') + relation);
    }
    if (depth != 0) return fail(*used.back(), "the brackets do not pair up");
    clause.Text = parts.join(QLatin1Char(' '));
    return clause;
}

SqlClause BuildQueryClause(Connection& c, ConditionTable table, const QString& code,
                           Prompter& prompter) {
    // Distinct prefixes keep the three tables' placeholders from clashing when their clauses are
    // combined.
    const QString prefix = table == ConditionTable::PQUERY   ? "PQ"
                           : table == ConditionTable::CQUERY ? "CQ"
                                                             : "QU";
    return BuildConditionClause(c, ReadConditionRows(c, table, code), prefix, code, prompter);
}

SqlClause NotClause(const SqlClause& inner) {
    // An empty inner clause gives no condition, not "NOT ()".
    if (inner.IsEmpty()) return {};
    return {"NOT (" + inner.Text.trimmed() + ")", inner.Params};
}

SqlClause HideWageClause(const QString& flag, const SqlClause& userExclusion) {
    if (flag == "T") return {QStringLiteral("COALESCE(EMPLOYEE.HIDE_WAGE, '') <> 'T'"), {}};
    // "Q" returns the exclusion as given, so an empty exclusion gives no condition.
    if (flag == "Q") return userExclusion;
    return {};
}

SqlClause TalvernClause() {
    return {QStringLiteral("branch_code<>'SECOND' OR branch_code IS NULL"), {}};
}

QString TalvernClauseText() {
    return QStringLiteral(" and (branch_code<>'SECOND' OR branch_code IS NULL) ");
}

SqlClause DateRangeSelection(const Connection& c, const QString& code, const QDate& start,
                             const QDate& end) {
    // Any code other than TERM or HIRE uses CONFIRM_DUE_DATE.
    const QString column = code == "TERM"   ? "EMPLOYEE.TERMINATION_DATE"
                           : code == "HIRE" ? "EMPLOYEE.HIRED_DATE"
                                            : "EMPLOYEE.CONFIRM_DUE_DATE";
    return {
        QStringLiteral("(%1 >= :SEL_START) AND (%1 <= :SEL_END)").arg(column),
        {{"SEL_START", c.SqlDialect().BindDate(start)}, {"SEL_END", c.SqlDialect().BindDate(end)}}};
}

}  // namespace ye
