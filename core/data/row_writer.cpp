/*
 * Turns a map of column names to values into one parameterised INSERT or UPDATE. Each name is
 * looked up in the catalogue, so an unknown table or column throws std::invalid_argument before
 * any SQL runs. StoreValue converts each value for its column type and the connection's dialect,
 * and RunConverted binds the results unchanged. Placeholders are numbered in the map's key order,
 * and only quoted catalogue names, never values, enter the SQL text.
 */
#include "data/row_writer.h"

#include "data/catalogue.h"
#include "data/query.h"
#include "util/date.h"

#include <stdexcept>

namespace ye {

namespace {
// Columns whose empty value is NULL rather than an empty text ('' is no date or number: the
// PostgreSQL store refuses it and the SQLite store would keep it as a text).
bool EmptyIsNull(ColumnType type) {
    switch (type) {
    case ColumnType::Amount:
    case ColumnType::Float:
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::AutoInc:
    case ColumnType::Date:
    case ColumnType::Time:
        return true;
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Logical:
    case ColumnType::Blob:
        return false;
    }
    return false;
}

// Returns the catalogue's column, whose Name is what the SQL quotes; the exception names both
// parts, e.g. "unknown column T.X".
const ColumnDef& CatalogueColumn(const TableDef& def, const QString& column) {
    const ColumnDef* col = def.Column(column);
    if (!col)
        throw std::invalid_argument("unknown column " + def.Name.toStdString() + "." +
                                    column.toStdString());
    return *col;
}

const TableDef& CatalogueTable(const QString& table) {
    const TableDef* def = FindTable(table);
    if (!def) throw std::invalid_argument("unknown table " + table.toStdString());
    return *def;
}

// Runs the statement with the values bound as given: they are converted already, and a
// second conversion would turn a NULL date back into a text.
int RunConverted(Connection& c, const QString& sql, const QVariantMap& params) {
    SqlQuery q(c);
    if (!q.Prepare(sql)) throw DbError(q.LastError());
    for (auto it = params.begin(); it != params.end(); ++it) q.Bind(it.key(), it.value());
    if (!q.Exec()) throw DbError(q.LastError());
    return q.RowsAffected();
}
}  // namespace

QVariant StoreValue(const Connection& c, ColumnType type, const QVariant& value) {
    const Dialect& d = c.SqlDialect();
    // A null variant becomes NULL for every type, but one holding a Money goes on to the Amount or
    // Float conversion below.
    if (value.isNull() && value.metaType() != QMetaType::fromType<Money>()) return QVariant();
    // Only for the EmptyIsNull types: e.g. "  " for a Date becomes NULL, while "  " for a Text
    // still reaches BindText.
    if (EmptyIsNull(type) && value.typeId() == QMetaType::QString &&
        value.toString().trimmed().isEmpty())
        return QVariant();
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return d.BindText(value.toString());
    case ColumnType::Amount:
        if (value.metaType() == QMetaType::fromType<Money>())
            return d.BindMoney(value.value<Money>());
        if (value.typeId() == QMetaType::QString) {
            const auto m = Money::Parse(value.toString());
            // A text that Money::Parse cannot read, such as "abc", throws with that text in the
            // message.
            if (!m) throw std::invalid_argument("not an amount: " + value.toString().toStdString());
            return d.BindMoney(*m);
        }
        return d.BindMoney(Money::FromDouble(value.toDouble()));
    case ColumnType::Date:
        if (value.typeId() == QMetaType::QDate) return d.BindDate(value.toDate());
        return d.BindDate(DateFromIso(value.toString()));
    case ColumnType::Logical:
        // A text is read by Dialect::ReadLogical; every other kind uses QVariant::toBool.
        if (value.typeId() == QMetaType::QString) return d.BindLogical(Dialect::ReadLogical(value));
        return d.BindLogical(value.toBool());
    case ColumnType::Float:
        if (value.metaType() == QMetaType::fromType<Money>())
            return QVariant(value.value<Money>().ToDouble());
        return QVariant(value.toDouble());
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::AutoInc:
        // All integer kinds are bound as 64-bit; a text such as "12" becomes 12.
        return QVariant(value.toLongLong());
    case ColumnType::Time:
    case ColumnType::Blob:
        return value;
    }
    return value;
}

void InsertRow(Connection& c, const QString& table, const QVariantMap& values) {
    const TableDef& def = CatalogueTable(table);
    QStringList columns;
    QStringList placeholders;
    QVariantMap bound;
    int n = 0;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const ColumnDef& col = CatalogueColumn(def, it.key());
        const QString p = QStringLiteral("V%1").arg(++n);
        columns << QuoteName(col.Name);
        placeholders << QLatin1Char(':') + p;
        bound.insert(p, StoreValue(c, col.Type, it.value()));
    }
    RunConverted(c,
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(QuoteName(def.Name), columns.join(", "), placeholders.join(", ")),
                 bound);
}

int UpdateRows(Connection& c, const QString& table, const QVariantMap& values,
               const QVariantMap& keys) {
    const TableDef& def = CatalogueTable(table);
    QStringList sets, where;
    QVariantMap params;
    int n = 0;
    auto bind = [&](const QString& column, const QVariant& value) {
        const ColumnDef& col = CatalogueColumn(def, column);
        const QString p = QStringLiteral("U%1").arg(++n);
        // Values and keys share the counter n, so values {A, B} and keys {ID} give :U1 and :U2 for
        // SET and :U3 for WHERE, with no clash.
        params.insert(p, StoreValue(c, col.Type, value));
        return QuoteName(col.Name) + QStringLiteral(" = :") + p;
    };
    for (auto it = values.begin(); it != values.end(); ++it) sets << bind(it.key(), it.value());
    // Keys are looked up even when there is nothing to set, so an unknown key column throws before
    // the early return. A key bound as NULL is compared with = and so matches no row.
    for (auto it = keys.begin(); it != keys.end(); ++it) where << bind(it.key(), it.value());
    if (sets.isEmpty()) return 0;
    QString sql = QStringLiteral("UPDATE ") + QuoteName(def.Name) + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", "));
    // Empty keys leave out WHERE and change every row of the table.
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return RunConverted(c, sql, params);
}

}  // namespace ye
