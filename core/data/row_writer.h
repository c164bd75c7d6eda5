#pragma once
// Inserting a row by column name, each value bound as its catalogue column type wants it:
// amounts from Money, numbers or decimal texts; floats from numbers or Money; dates from QDate or
// ISO texts (empty means not set); logicals from bool or "T"/"Y"; texts without trailing blanks.

#include "data/connection.h"

#include <QVariantMap>

namespace ye {

// Throws DbError for an engine error and std::invalid_argument for a table or column that
// the catalogue does not know.
void InsertRow(Connection& c, const QString& table, const QVariantMap& values);
// The value as the store wants it for a column of the given type.
QVariant StoreValue(const Connection& c, ColumnType type, const QVariant& value);

}  // namespace ye
