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

// The IR8S data of the employees of in, in their order, from the run's employee figures:
// whether each is reported, and for those the months, refunds and particulars.
std::vector<Ir8sEmployee> Ir8sEmployees(EmployeeFigures& figures, const CrimsonInput& in);
// The Appendix 8A rows with the record id ("O" or "P") of the employees of in, in their order.
std::vector<Appendix8aRow> Appendix8aRowsOf(const EmployeeFigures& figures, const CrimsonInput& in,
                                            const QString& recordId);

}  // namespace ye::submission::crimson
