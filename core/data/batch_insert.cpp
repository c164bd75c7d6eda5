/*
 * The constructor checks the table and every named column against the catalogue, prepares one
 * INSERT with a positional placeholder per column and keeps each column's type. Add then binds a
 * row's values through StoreValue, runs the statement and counts the row.
 */
#include "data/batch_insert.h"

#include "data/fetch.h"
#include "data/row_writer.h"

#include <QSqlError>
#include <stdexcept>

namespace ye {

BatchInsert::BatchInsert(Connection& c, const QString& table, const QStringList& columns)
    : c_(c), table_(table), q_(c.Database()) {
    const TableDef* def = FindTable(table);
    if (!def) throw std::invalid_argument("unknown table " + table.toStdString());
    QStringList names;
    QStringList marks;
    for (const QString& name : columns) {
        const ColumnDef* col = def->Column(name);
        if (!col)
            throw std::invalid_argument("unknown column " + table.toStdString() + "." +
                                        name.toStdString());
        names << QuoteName(col->Name);
        marks << QStringLiteral("?");
        types_.push_back(col->Type);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QuoteName(def->Name), names.join(", "), marks.join(", "));
    if (!q_.prepare(sql)) throw DbError(StoreErrorText(q_.lastError()));
}

void BatchInsert::Add(const QVariantList& values) {
    // The size is checked before anything is bound, so a row never runs with values bound for the
    // previous one.
    if (values.size() != static_cast<qsizetype>(types_.size()))
        throw std::invalid_argument("wrong number of values for " + table_.toStdString());
    for (int i = 0; i < values.size(); ++i)
        q_.bindValue(i, StoreValue(c_, types_[static_cast<size_t>(i)], values[i]));
    if (!q_.exec()) throw DbError(StoreErrorText(q_.lastError()));
    // A row is counted only after exec succeeds; a failing row throws and is not counted.
    ++count_;
}

}  // namespace ye
