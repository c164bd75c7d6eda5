/*
 * Translates between the program's column and value types and the two stores it writes to,
 * selected by the StoreKind kept in each Dialect. Identifier quoting and table creation share one
 * naming rule: names go out lower case and are quoted only when they are not plain identifiers or
 * are reserved words. The Bind functions turn program values into what the store's driver expects.
 * The static Read functions accept whatever either store hands back and turn it into program
 * values. Each Bind has a matching Read, so a value written through one is read back unchanged by
 * the other.
 */
#include "data/dialect.h"

#include <QRegularExpression>
#include <QSet>

namespace ye {

namespace {
// Built once, on the first call, and shared by every later call. NameNeedsQuoting looks names up
// in upper case, so every entry must be upper case.
const QSet<QString>& ReservedWords() {
    // Reserved words of PostgreSQL and the SQLite keywords that cannot stand as plain names.
    static const QSet<QString> words = {"ALL",
                                        "ANALYSE",
                                        "ANALYZE",
                                        "AND",
                                        "ANY",
                                        "ARRAY",
                                        "AS",
                                        "ASC",
                                        "ASYMMETRIC",
                                        "AUTHORIZATION",
                                        "BINARY",
                                        "BOTH",
                                        "CASE",
                                        "CAST",
                                        "CHECK",
                                        "COLLATE",
                                        "COLLATION",
                                        "COLUMN",
                                        "CONCURRENTLY",
                                        "CONSTRAINT",
                                        "CREATE",
                                        "CROSS",
                                        "CURRENT_CATALOG",
                                        "CURRENT_DATE",
                                        "CURRENT_ROLE",
                                        "CURRENT_SCHEMA",
                                        "CURRENT_TIME",
                                        "CURRENT_TIMESTAMP",
                                        "CURRENT_USER",
                                        "DEFAULT",
                                        "DEFERRABLE",
                                        "DESC",
                                        "DISTINCT",
                                        "DO",
                                        "ELSE",
                                        "END",
                                        "EXCEPT",
                                        "FALSE",
                                        "FETCH",
                                        "FOR",
                                        "FOREIGN",
                                        "FREEZE",
                                        "FROM",
                                        "FULL",
                                        "GRANT",
                                        "GROUP",
                                        "HAVING",
                                        "ILIKE",
                                        "IN",
                                        "INDEX",
                                        "INITIALLY",
                                        "INNER",
                                        "INTERSECT",
                                        "INTO",
                                        "IS",
                                        "ISNULL",
                                        "JOIN",
                                        "LATERAL",
                                        "LEADING",
                                        "LEFT",
                                        "LIKE",
                                        "LIMIT",
                                        "LOCALTIME",
                                        "LOCALTIMESTAMP",
                                        "NATURAL",
                                        "NOT",
                                        "NOTNULL",
                                        "NULL",
                                        "OFFSET",
                                        "ON",
                                        "ONLY",
                                        "OR",
                                        "ORDER",
                                        "OUTER",
                                        "OVERLAPS",
                                        "PLACING",
                                        "PRIMARY",
                                        "REFERENCES",
                                        "RETURNING",
                                        "RIGHT",
                                        "SELECT",
                                        "SESSION_USER",
                                        "SIMILAR",
                                        "SOME",
                                        "SYMMETRIC",
                                        "TABLE",
                                        "TABLESAMPLE",
                                        "THEN",
                                        "TO",
                                        "TRAILING",
                                        "TRUE",
                                        "UNION",
                                        "UNIQUE",
                                        "USER",
                                        "USING",
                                        "VARIADIC",
                                        "VERBOSE",
                                        "WHEN",
                                        "WHERE",
                                        "WINDOW",
                                        "WITH",
                                        "ABORT",
                                        "ACTION",
                                        "ADD",
                                        "AFTER",
                                        "ALTER",
                                        "ATTACH",
                                        "AUTOINCREMENT",
                                        "BEFORE",
                                        "BEGIN",
                                        "BETWEEN",
                                        "BY",
                                        "CASCADE",
                                        "COMMIT",
                                        "CONFLICT",
                                        "DATABASE",
                                        "DEFERRED",
                                        "DELETE",
                                        "DETACH",
                                        "DROP",
                                        "EACH",
                                        "ESCAPE",
                                        "EXCLUSIVE",
                                        "EXISTS",
                                        "EXPLAIN",
                                        "FAIL",
                                        "GLOB",
                                        "IF",
                                        "IGNORE",
                                        "IMMEDIATE",
                                        "INDEXED",
                                        "INSERT",
                                        "INSTEAD",
                                        "KEY",
                                        "MATCH",
                                        "NO",
                                        "NOTHING",
                                        "OF",
                                        "PLAN",
                                        "PRAGMA",
                                        "QUERY",
                                        "RAISE",
                                        "RECURSIVE",
                                        "REGEXP",
                                        "REINDEX",
                                        "RELEASE",
                                        "RENAME",
                                        "REPLACE",
                                        "RESTRICT",
                                        "ROLLBACK",
                                        "ROW",
                                        "ROWS",
                                        "SAVEPOINT",
                                        "SET",
                                        "TEMP",
                                        "TEMPORARY",
                                        "TRANSACTION",
                                        "TRIGGER",
                                        "UPDATE",
                                        "VACUUM",
                                        "VALUES",
                                        "VIEW",
                                        "VIRTUAL"};
    return words;
}
}  // namespace

// "EMPCODE" matches the pattern and is not reserved, so it gives false. "AV/RENT_EMPLOYER" and
// "1997_BONUS_PAYMENT" fail the pattern, so they give true. "desc" passes the pattern but "DESC"
// is in the set, so it gives true.
bool NameNeedsQuoting(const QString& name) {
    // Compiled once and reused. The anchors make the whole name match, not just a prefix.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch()) return true;
    // Upper-cased because reserved words match in any case.
    return ReservedWords().contains(name.toUpper());
}

QString QuoteName(const QString& name) {
    // A plain name comes back with its case kept; CreateName lowers it first when tables are
    // created.
    if (!NameNeedsQuoting(name)) return name;
    // Lower case because PostgreSQL folds unquoted names, so the same name must reach the same
    // object quoted or not. For example, "DESC" becomes "desc" before quoting.
    QString inner = name.toLower();
    // An embedded double quote is doubled so it stays inside the quoted name: a"b is written as
    // "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Both stores get a type for every column type. PostgreSQL gets the exact type; SQLite gets one of
// its storage classes, and the Bind and Read functions carry the difference.
QString Dialect::ColumnTypeSql(const ColumnDef& c) const {
    const bool pg = kind_ == StoreKind::Postgres;
    switch (c.Type) {
    case ColumnType::Text:
        // Only PostgreSQL uses the width: width 8 gives VARCHAR(8). A width of 0 or less, or any
        // SQLite column, gives TEXT.
        return pg && c.Width > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.Width)
                                 : QStringLiteral("TEXT");
    case ColumnType::Amount:
        // Four decimals on PostgreSQL, matching BindMoney's Text(4). SQLite keeps amounts as REAL.
        return pg ? QStringLiteral("NUMERIC(19,4)") : QStringLiteral("REAL");
    case ColumnType::Float:
        return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::SmallInt:
        return pg ? QStringLiteral("SMALLINT") : QStringLiteral("INTEGER");
    case ColumnType::Date:
        // SQLite has no date type: dates are stored as ISO text by BindDate and parsed back by
        // ReadDate.
        return pg ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    case ColumnType::Logical:
        // SQLite has no boolean: logicals are stored as 1 or 0 by BindLogical and read back
        // through ReadLogical's number path.
        return pg ? QStringLiteral("BOOLEAN") : QStringLiteral("INTEGER");
    case ColumnType::AutoInc:
        // The key clause is part of the type here, so an AutoInc column needs no separate key
        // index. In SQLite an INTEGER PRIMARY KEY column takes the rowid when no value is given.
        return pg ? QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                  : QStringLiteral("INTEGER PRIMARY KEY");
    case ColumnType::Memo:
        return QStringLiteral("TEXT");
    case ColumnType::Blob:
        return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    case ColumnType::Time:
        return pg ? QStringLiteral("TIME") : QStringLiteral("TEXT");
    }
    // Reached only for a ColumnType value outside the cases above.
    return QStringLiteral("TEXT");
}

namespace {
// Lowers before QuoteName, because QuoteName leaves plain names in their own case.
QString CreateName(const QString& name) {
    return QuoteName(name.toLower());
}

// For table "P/HTRX" and n = 1 this gives "ix_p_htrx_1". It is derived from the table name, so
// running CreateTableSql again yields the same names, and IF NOT EXISTS skips them.
QString IndexName(const QString& table, int n) {
    QString base = table.toLower();
    // Runs after lowering, so any character outside a-z, 0-9 and underscore becomes an underscore,
    // including upper-case letters that do not lower to a-z.
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return QStringLiteral("ix_%1_%2").arg(base).arg(n);
}
}  // namespace

// The table statement comes first because the index statements refer to the table.
QStringList Dialect::CreateTableSql(const TableDef& table) const {
    QStringList statements;
    QStringList cols;
    // Each entry is "name type", for example amount with SQLite gives: basic REAL.
    for (const auto& c : table.Columns)
        cols << CreateName(c.Name) + QLatin1Char(' ') + ColumnTypeSql(c);
    statements << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                      .arg(CreateName(table.Name), cols.join(", "));
    // Shared by reference with the lambda and advanced only when an index is written, so index
    // numbers have no gaps.
    int n = 0;
    auto addIndex = [&](const IndexDef& ix) {
        // An index with no columns writes no statement and uses no number.
        if (ix.Columns.isEmpty()) return;
        QStringList names;
        for (const auto& c : ix.Columns) names << CreateName(c);
        // A unique key on EMPCODE and PERIOD of P_HTRX gives: CREATE UNIQUE INDEX IF NOT EXISTS
        // ix_p_htrx_0 ON p_htrx (empcode, period).
        statements << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                          .arg(ix.Unique ? QStringLiteral("UNIQUE ") : QString(),
                               IndexName(table.Name, n++), CreateName(table.Name),
                               names.join(", "));
    };
    // The key goes first, so when it has columns it always gets number 0; the orders follow in
    // their listed order.
    addIndex(table.Key);
    for (const auto& ix : table.Orders) addIndex(ix);
    return statements;
}

QVariant Dialect::BindText(const QString& text) const {
    // A null text binds as the empty text: comparisons with it must not turn into NULL.
    if (text.isNull()) return QVariant(QString(QLatin1String("")));
    // Only trailing spaces are removed; leading spaces, tabs and other blanks stay. For example,
    // "E001  " binds as "E001". This matches ReadText, so text compares equal whichever way the
    // stored value was padded.
    int end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    return QVariant(text.left(end));
}

QVariant Dialect::BindMoney(Money m) const {
    // PostgreSQL gets text with four decimals, which it converts exactly into NUMERIC(19,4).
    // SQLite gets a double for its REAL column.
    if (kind_ == StoreKind::Postgres) return QVariant(m.Text(4));
    return QVariant(m.ToDouble());
}

QVariant Dialect::BindDate(const QDate& d) const {
    // A typeless NULL: a NULL text would be bound again as the empty text.
    if (!d.isValid()) return QVariant();
    // PostgreSQL gets a QDate for its DATE column. SQLite gets "2014-06-30"-style text, which
    // ReadDate's ISO path parses back.
    if (kind_ == StoreKind::Postgres) return QVariant(d);
    return QVariant(d.toString(Qt::ISODate));
}

QVariant Dialect::BindLogical(bool b) const {
    // A bool for PostgreSQL's BOOLEAN, 1 or 0 for SQLite's INTEGER.
    if (kind_ == StoreKind::Postgres) return QVariant(b);
    return QVariant(b ? 1 : 0);
}

Money Dialect::ReadMoney(const QVariant& v) {
    // A NULL amount reads as a default-constructed Money.
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        if (auto m = Money::Parse(v.toString())) return *m;
        return Money::FromDouble(v.toDouble());
    }
    // Every non-text value, such as a SQLite REAL, is read through double.
    return Money::FromDouble(v.toDouble());
}

// Accepts a date or date-time value from the driver, or text. NULL, blank and unparseable text all
// give an invalid (not set) date.
QDate Dialect::ReadDate(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return {};
    // Older payroll data keep some dates as the number YYYYMMDD.
    static const QRegularExpression number(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(\\.0*)?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Only the first ten characters are read, so "2014-06-30 12:00:00" reads as 30 June 2014. Any
    // other layout gives an invalid date.
    return QDate::fromString(t.left(10), Qt::ISODate);
}

// NULL is false. Text is matched case-insensitively after trimming: T, TRUE, Y and 1 are true, and
// every other text, such as "F", "N", "0" or "2", is false. Any other value is true when it is a
// non-zero number, so SQLite's 1 and 0 map back.
bool Dialect::ReadLogical(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toUpper();
        return t == "T" || t == "TRUE" || t == "Y" || t == "1";
    }
    return v.toLongLong() != 0;
}

// Same trimming as BindText, so a value read back equals the value bound. NULL reads as an empty
// text.
QString Dialect::ReadText(const QVariant& v) {
    if (v.isNull()) return {};
    QString t = v.toString();
    int end = t.size();
    while (end > 0 && t[end - 1] == QLatin1Char(' ')) --end;
    t.truncate(end);
    return t;
}

}  // namespace ye
