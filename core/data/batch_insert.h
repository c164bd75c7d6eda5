#pragma once
// Many rows into one table through one prepared statement, for bulk loads such as the demo
// company: the columns are named once, each row gives its values in that order, and every
// value is converted as its catalogue column type wants it (the rules of InsertRow).

#include "data/catalogue.h"
#include "data/connection.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace ye {

class BatchInsert {
public:
    // Throws std::invalid_argument for a table or column that the catalogue does not know.
    BatchInsert(Connection& c, const QString& table, const QStringList& columns);
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    // One row, values in the order of the columns. Throws DbError for an engine error and
    // std::invalid_argument when the number of values differs from the number of columns.
    void Add(const QVariantList& values);
    qint64 Count() const { return count_; }

private:
    Connection& c_;
    QString table_;
    QSqlQuery q_;
    std::vector<ColumnType> types_;
    qint64 count_ = 0;
};

}  // namespace ye
