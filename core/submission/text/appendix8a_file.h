#pragma once
// The Appendix 8A file of the Income Tax Format: a header record and one detail record per
// Appendix 8A row (IRDX8A, every REC_ID) of each employee whose IR8A record carries a value of
// benefits in kind. No trailer. Every record is 700 characters, upper case, ended by CR LF.

#include "submission/employee_figures.h"
#include "submission/text/ir8a_file.h"

namespace ye::submission {

inline constexpr int Appendix8aRecordLength = 700;

struct Appendix8aEmployee {
    SubmissionEmployee Employee;
    bool HasMain = false;  // an IR8AR row of TYPE "C"
    Money ValueInKind;     // its VALUEINKIND
    std::vector<Appendix8aRow> Rows;
};

struct Appendix8aFileInput {
    int IncomeYear = 2014;
    QString BatchIndicator = QStringLiteral("O");
    QDate BatchDate;
    PayerParticulars Payer;
    std::vector<Appendix8aEmployee> Employees;  // in EMP_NO order
};

std::string Appendix8aHeaderRecord(const Appendix8aFileInput& input, MessageLog& log);
std::string Appendix8aDetailRecord(const Appendix8aFileInput& input,
                                   const SubmissionEmployee& employee, const Appendix8aRow& row,
                                   MessageLog& log);

// Writes header and details to out and closes it; Count is the number of detail records.
// Per employee: a progress step and "IRA8A Process Employee " + EMP_NO; employees without IR8A
// record or without a value of benefits in kind are skipped. Throws FileWriteError.
WriteResult WriteAppendix8AFile(OutputFile& out, const QString& fileName,
                                const Appendix8aFileInput& input, MessageLog& log,
                                Prompter& prompter, Progress& progress);

Appendix8aFileInput ReadAppendix8aFileInput(const EmployeeFigures& figures,
                                            const std::vector<SubmissionEmployee>& employees,
                                            const PayerParticulars& payer, int incomeYear,
                                            const QString& batchIndicator, const QDate& today);

}  // namespace ye::submission
