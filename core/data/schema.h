#pragma once
// Creating the catalogue's tables in a store and checking that a database holds them.

#include "data/connection.h"

#include <QStringList>

namespace ye {

// Creates every company table that is missing (existing tables are left alone), in one
// transaction. Throws DbError with the engine's message.
void CreateCompanyTables(Connection& c);
// For bulk loads: the missing company tables without their indexes, then (after the rows are
// in) every index that is missing. Together they make what CreateCompanyTables makes.
void CreateCompanyTablesWithoutIndexes(Connection& c);
void CreateCompanyIndexes(Connection& c);
// Creates the company list table when it is missing.
void CreateCompanyListTable(Connection& c);
// Tables of the catalogue that the database lacks, in catalogue order (those made when first
// used left out).
QStringList MissingCompanyTables(Connection& c);
// Tables made by the first run that writes them (EnsureTable), so that a company made by an
// earlier version still opens; a read finds no rows while one is missing: CPFRECALC.
bool MadeWhenFirstUsed(const QString& table);
// Creates a catalogue table with its indexes when it is missing; another process making it at
// the same moment is no error. Throws DbError.
void EnsureTable(Connection& c, const QString& name);

}  // namespace ye
