#pragma once
// Amount columns that hold a text that is no number. The embedded store keeps whatever an
// older payroll wrote into them, and an SQL sum counts such a text as 0: a run checks its
// sources first and stops on the first one, naming table, column and row.

#include "data/connection.h"

#include <QStringList>
#include <QVariantMap>

namespace ye {

// Throws DbError "Table P_HTRX, column BASIC, row EMPCODE=E001 PERIOD=201406 CYCLE=E: the
// value "abc" is not a number." for the first amount or float column of the table, among the
// rows that match where (an SQL condition with params, empty for every row), that holds a
// non-blank text. keyColumns name the row. PostgreSQL columns hold numbers only: nothing to do.
void CheckAmountColumns(Connection& c, const QString& table, const QStringList& keyColumns,
                        const QString& where = {}, const QVariantMap& params = {});

}  // namespace ye
