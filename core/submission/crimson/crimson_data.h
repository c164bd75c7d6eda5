#pragma once
// The rows the CrimsonLogic writers take, read after the IR8A run in a few grouped queries:
// the submission employees with their IR8A and supplementary records, the Appendix 8A main
// row, the refund and pay-history look-ups, and the header particulars.

#include "app/datamodule4.h"
#include "submission/crimson/ir8s_segments.h"

namespace ye::submission::crimson {

// Throws DbError. With negateResults no Appendix 8A main row is read (each reads as empty).
CrimsonInput ReadCrimsonInput(Connection& c, const SessionContext& session,
                              const TDataModule4& data, const QString& batchIndicator,
                              bool negateResults, const QDate& today);

// The IR8S data of the employees of in, in their order. A month's CPF values come from the
// IR8S table when the employee has a row there for January of the year (a month without a
// row is 0), otherwise from the year's YTDEMPL sums, the additional wages adjusted by his
// EMPBONUS rows. Throws DbError.
std::vector<Ir8sEmployee> ReadIr8sEmployees(Connection& c, const SessionContext& session,
                                            const TDataModule4& data, const CrimsonInput& in);

// The Appendix 8A rows of the year with the record id, in EMPCODE order. Throws DbError.
std::vector<Appendix8aRow> ReadAppendix8aRows(Connection& c, const QString& yearText,
                                              const QString& recordId);
// Whether any IR8A record of the user has benefits in kind. Throws DbError.
bool AnyBenefitInKind(Connection& c, const QString& userId);

}  // namespace ye::submission::crimson
