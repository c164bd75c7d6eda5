#pragma once
// Writing rows by column name, each value bound as its catalogue column type wants it:
// amounts from Money, numbers or decimal texts; floats from numbers or Money; dates from QDate or
// ISO texts; logicals from bool or "T"/"Y"; texts without trailing blanks. An empty (or blank)
// text for a date, time or number column is NULL on both stores, as a null value is.

#include "data/connection.h"

#include <QVariantMap>

namespace ye {

// Throws DbError for an engine error and std::invalid_argument for a table or column that
// the catalogue does not know.
void InsertRow(Connection& c, const QString& table, const QVariantMap& values);
// Sets the given columns on the rows of table whose key columns equal the given values (every
// row when keys is empty). Returns the rows changed. Throws as InsertRow.
int UpdateRows(Connection& c, const QString& table, const QVariantMap& values,
               const QVariantMap& keys);
// The value as the store wants it for a column of the given type.
QVariant StoreValue(const Connection& c, ColumnType type, const QVariant& value);

}  // namespace ye
