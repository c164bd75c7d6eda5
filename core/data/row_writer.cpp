#include "data/row_writer.h"

#include "data/catalogue.h"
#include "data/query.h"
#include "util/date.h"

#include <stdexcept>

namespace ye {

QVariant StoreValue(const Connection& c, ColumnType type, const QVariant& value) {
    const Dialect& d = c.SqlDialect();
    if (value.isNull() && value.metaType() != QMetaType::fromType<Money>()) {
        if (type == ColumnType::Date) return d.BindDate({});
        return QVariant();
    }
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return d.BindText(value.toString());
    case ColumnType::Amount:
        if (value.metaType() == QMetaType::fromType<Money>())
            return d.BindMoney(value.value<Money>());
        if (value.typeId() == QMetaType::QString) {
            const auto m = Money::Parse(value.toString());
            if (!m) throw std::invalid_argument("not an amount: " + value.toString().toStdString());
            return d.BindMoney(*m);
        }
        return d.BindMoney(Money::FromDouble(value.toDouble()));
    case ColumnType::Date:
        if (value.typeId() == QMetaType::QDate) return d.BindDate(value.toDate());
        return d.BindDate(DateFromIso(value.toString()));
    case ColumnType::Logical:
        if (value.typeId() == QMetaType::QString) return d.BindLogical(Dialect::ReadLogical(value));
        return d.BindLogical(value.toBool());
    case ColumnType::Float:
        if (value.metaType() == QMetaType::fromType<Money>())
            return QVariant(value.value<Money>().ToDouble());
        return QVariant(value.toDouble());
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::AutoInc:
        return QVariant(value.toLongLong());
    case ColumnType::Time:
    case ColumnType::Blob:
        return value;
    }
    return value;
}

void InsertRow(Connection& c, const QString& table, const QVariantMap& values) {
    const TableDef* def = FindTable(table);
    if (!def) throw std::invalid_argument("unknown table " + table.toStdString());
    QStringList columns;
    QStringList placeholders;
    QVariantMap bound;
    int n = 0;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const ColumnDef* col = def->Column(it.key());
        if (!col)
            throw std::invalid_argument("unknown column " + table.toStdString() + "." +
                                        it.key().toStdString());
        const QString p = QStringLiteral("V%1").arg(++n);
        columns << QuoteName(col->Name);
        placeholders << QLatin1Char(':') + p;
        bound.insert(p, StoreValue(c, col->Type, it.value()));
    }
    SqlQuery q(c);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QuoteName(def->Name), columns.join(", "), placeholders.join(", "));
    if (!q.Prepare(sql)) throw DbError(q.LastError());
    for (auto it = bound.begin(); it != bound.end(); ++it) q.Bind(it.key(), it.value());
    if (!q.Exec()) throw DbError(q.LastError());
}

}  // namespace ye
