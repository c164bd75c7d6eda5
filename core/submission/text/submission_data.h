#pragma once
// The rows the Income Tax Format writers take, read in a few grouped queries after the IR8A
// run: the submission employees (the user's employees with an IR8A result, under his
// restriction and selection, that pass the employee-in-year rule) with their code, linked
// employee and refund look-ups, the user's IR8A records and the Appendix 8A main rows.

#include "app/datamodule4.h"
#include "submission/text/ir8a_file.h"

namespace ye::submission {

// The employees of the submission in EMP_NO order. Throws DbError.
std::vector<SubmissionEmployee>
ReadSubmissionEmployees(Connection& c, const SessionContext& session, const TDataModule4& data);

// The payer of the headers: CO_REG and COMPANY of the selected payroll company (Paypara2)
// when "Select Company" is on and one is chosen, otherwise of PAYPARA1; the rest from the
// year's IR8APARA and PAYPARA1.
PayerParticulars ReadPayer(const SessionContext& session, const TDataModule4& data);
YearParameters ReadYearParameters(const TDataModule4& data);

// Everything the IR8A file needs. With negateResults the Appendix 8A main rows are not read
// (every employee's reads as missing). Throws DbError.
Ir8aFileInput ReadIr8aFileInput(Connection& c, const SessionContext& session,
                                const TDataModule4& data, const QString& batchIndicator,
                                bool negateResults, const QDate& today);
// The same for employees already read.
Ir8aFileInput ReadIr8aFileInput(Connection& c, const SessionContext& session,
                                const TDataModule4& data, std::vector<SubmissionEmployee> employees,
                                const QString& batchIndicator, bool negateResults,
                                const QDate& today);

// The IR8A supplement: the employees with their supplementary record (IR8AR TYPE "L") and
// their Appendix 8A main row (always read, also when the results are negated). Throws DbError.
Ir8aFileInput ReadSupplementFileInput(Connection& c, const SessionContext& session,
                                      const TDataModule4& data,
                                      std::vector<SubmissionEmployee> employees,
                                      const QString& batchIndicator, const QDate& today);

}  // namespace ye::submission
