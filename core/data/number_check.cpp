/*
 * Looks, on SQLite only, for one row of a table whose amount or float column holds non-blank text.
 * It throws DbError naming that row's key values and the offending value. The table's column list
 * comes from the catalogue, and the row is fetched with SelectOne.
 */
#include "data/number_check.h"

#include "data/catalogue.h"
#include "data/query.h"

namespace ye {

void CheckAmountColumns(Connection& c, const QString& table, const QStringList& keyColumns,
                        const QString& where, const QVariantMap& params) {
    // PostgreSQL amount and float columns reject text themselves.
    if (c.Kind() != StoreKind::Sqlite) return;
    const TableDef* def = FindTable(table);
    // A table the catalogue does not know is not checked.
    if (!def) return;
    QStringList columns, tests;
    for (const ColumnDef& col : def->Columns) {
        if (col.Type != ColumnType::Amount && col.Type != ColumnType::Float) continue;
        const QString name = QuoteName(col.Name);
        // The bare name is kept so the row's field can be read back by it in the loop below.
        columns << col.Name;
        // A number text is stored as a number by the column's affinity: a text left as text is
        // no number.
        tests << QStringLiteral("(typeof(%1) = 'text' AND trim(%1) <> '')").arg(name);
    }
    if (columns.isEmpty()) return;
    QStringList select;
    for (const QString& k : keyColumns) select << QuoteName(k);
    for (const QString& col : columns) select << QuoteName(col);
    // For key EMPCODE and column BASIC this gives: SELECT EMPCODE, BASIC FROM P_HTRX WHERE
    // ((typeof(BASIC) = 'text' AND trim(BASIC) <> '')) LIMIT 1, plus the caller's condition when
    // given.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE (%3)")
                      .arg(select.join(QStringLiteral(", ")), QuoteName(def->Name),
                           tests.join(QStringLiteral(" OR ")));
    // The caller's condition is wrapped in brackets so that an OR inside it cannot loosen the text
    // tests.
    if (!where.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(where);
    sql += QStringLiteral(" LIMIT 1");
    const Row r = SelectOne(c, sql, params);
    if (r.IsEmpty()) return;
    QStringList key;
    for (const QString& k : keyColumns) key << k + QLatin1Char('=') + r.Text(k);
    for (const QString& col : columns) {
        const QVariant v = r.Value(col);
        // The row matched on at least one column; this finds which one. Columns are tried in
        // catalogue order, and the first text one is reported.
        if (v.typeId() != QMetaType::QString || v.toString().trimmed().isEmpty()) continue;
        throw DbError(
            QStringLiteral("Table %1, column %2, row %3: the value \"%4\" is not a number.")
                .arg(def->Name, col, key.join(QLatin1Char(' ')), v.toString()));
    }
}

}  // namespace ye
