#pragma once
// Saved selections: QUERYHD headers and their QUERY condition rows, kept by "Query Expert".

#include "app/query_clause.h"

namespace ye {

// The TYPE a condition row gets for a field: "N" for EMPLOYEE numbers, "F" for the figures
// prepared at login (AGE, LEN_OF_SVS_MTH, ...), "D" for dates, "A" for texts.
QString ConditionTypeOf(const QString& field);

// Replaces the selection code (header and rows) in one transaction. Throws DbError.
void SaveSavedSelection(Connection& c, const QString& code, const QString& description,
                        const QString& company, const std::vector<ConditionRow>& rows);
// Removes the header and rows of code. Throws DbError.
void DeleteSavedSelection(Connection& c, const QString& code);

}  // namespace ye
