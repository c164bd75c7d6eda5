/*
 * Runs prepared statements and reports any failure through a Prompter, reads one setting from the
 * CUSTOM table, and builds parameterised IN clauses from picked codes. RunSql passes an empty
 * parameter map to RunSqlParams, so both go through the same steps: prepare, bind, then execute.
 * Each call stops at the first failing step and returns false.
 */
#include "data/sql_helpers.h"

#include <stdexcept>

namespace ye {

bool RunSqlParams(SqlQuery& query, const QString& sql, SqlMode mode, const QVariantMap& params,
                  Prompter& prompter) {
    // Both modes run the statement; a select is then read with Next().
    Q_UNUSED(mode);
    // Prepare runs before binding, so a bad statement is reported with the engine's message and
    // nothing is bound or executed.
    if (!query.Prepare(sql)) {
        prompter.Error(query.LastError());
        return false;
    }
    query.BindAll(params);
    // Execution is reached only after a successful prepare and bind. A failure here is reported
    // the same way as a prepare failure.
    if (!query.Exec()) {
        prompter.Error(query.LastError());
        return false;
    }
    return true;
}

bool RunSql(SqlQuery& query, const QString& sql, SqlMode mode, Prompter& prompter) {
    return RunSqlParams(query, sql, mode, {}, prompter);
}

QString CustomSetting(Connection& c, const QString& module, const QString& parameter) {
    const Row row =
        SelectOne(c,
                  QStringLiteral("select PARAMETER_VALUE from  CUSTOM where MODULE = :module and "
                                 "PARAMETER = :Parameter"),
                  {{QStringLiteral("module"), module}, {QStringLiteral("Parameter"), parameter}});
    // An empty row means no matching MODULE and PARAMETER pair, and gives a null QString.
    return row.IsEmpty() ? QString() : row.Text(QStringLiteral("PARAMETER_VALUE"));
}

SqlClause AddCodeInList(const QStringList& pickedCodes, const QString& kind,
                        const QString& prefix) {
    static const QMap<QString, QString> columns = {
        {"PRO", "EMP_PROS.CODE"},      {"MED", "MEDICAL.MEDICAL_CODE"},
        {"DEP", "DEPARTMENT_CODE"},    {"CST", "COST_CENTRE_CODE"},
        {"SEC", "SECTION_CDE"},        {"COM", "COMPANY_CODE"},
        {"LEA", "LEAVE_CODE"},         {"LV1", "CODE"},
        {"EMP_NO", "EMPLOYEE.EMP_NO"}, {"EMP_NAME", "EMPLOYEE.EMP_NAME"}};
    const auto it = columns.constFind(kind);
    if (it == columns.constEnd())
        throw std::invalid_argument("unknown code list kind " + kind.toStdString());
    SqlClause clause;
    QStringList placeholders;
    // Each code gets its own named placeholder numbered from 1. Example: kind DEP with codes A and
    // B gives :IN_DEP_1 and :IN_DEP_2, bound to A and B. Because the kind is part of the name,
    // clauses of different kinds can share one query without clashing.
    for (int i = 0; i < pickedCodes.size(); ++i) {
        const QString name = QStringLiteral("IN_%1_%2").arg(kind).arg(i + 1);
        placeholders << QLatin1Char(':') + name;
        clause.Params.insert(name, pickedCodes[i]);
    }
    if (placeholders.isEmpty()) placeholders << QStringLiteral("NULL");
    // Example: prefix "and", kind DEP and two codes give "and DEPARTMENT_CODE in (:IN_DEP_1,
    // :IN_DEP_2) ". The trailing space lets more text be appended directly.
    clause.Text = prefix + QLatin1Char(' ') + it.value() + QStringLiteral(" in (") +
                  placeholders.join(", ") + QStringLiteral(") ");
    return clause;
}

}  // namespace ye
