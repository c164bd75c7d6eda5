#pragma once
// The Appendix 8B files of the Income Tax Format: one file per band of five share groups
// (GRPID 1-5, 6-10, ... 21-25) that holds shares. Each file has a header record, one detail
// record per employee with share rows in the year (in any band), and a trailer with the count
// and 26 totals. A detail record holds four sections (A ESOP, B EESOP, C CSOP, D ERIS) of 15
// share slots with their totals, then the employee's four grand totals. Every record is 9300
// characters, upper case, ended by CR LF.

#include "submission/employee_figures.h"
#include "submission/text/ir8a_file.h"

#include <array>

namespace ye::submission {

inline constexpr int Appendix8bRecordLength = 9300;
inline constexpr int ShareSlots = 15;

struct Appendix8bEmployee {
    SubmissionEmployee Employee;
    bool Included = false;  // has an APPD8B row of the year with shares (any TYPE, any GRPID)
    // The band's rows of each section, in GRPID then INC_NO order.
    std::array<std::vector<ShareRow>, 4> Sections;
};

struct Appendix8bFileInput {
    int IncomeYear = 2014;
    ShareBand Band;
    QString BatchIndicator = QStringLiteral("O");
    QDate BatchDate;
    QString CompanyType;  // IR8APARA.COMPANY_TYPE
    QDate ErisDate;       // IR8APARA.ERIS_DATE, the incorporation date
    PayerParticulars Payer;
    std::vector<Appendix8bEmployee> Employees;  // every employee of the submission
};

// The 26 totals of a file: A1..A4, B1..B6, C1..C6, D1..D6, grand totals 1..4 (exact sums).
struct Appendix8bTotals {
    int Count = 0;
    std::array<Money, 22> Sections{};  // A1..A4, B1..B6, C1..C6, D1..D6
};

std::string Appendix8bHeaderRecord(const Appendix8bFileInput& input, MessageLog& log);
std::string Appendix8bDetailRecord(const Appendix8bFileInput& input,
                                   const Appendix8bEmployee& employee, MessageLog& log,
                                   Appendix8bTotals& totals);
std::string Appendix8bTrailerRecord(const Appendix8bTotals& totals, MessageLog& log);

// Writes one band's file to out and closes it. Per employee: a progress step and "Process
// Employee " + EMP_NO; employees without shares in the year are skipped. Throws FileWriteError.
WriteResult WriteAppendix8BFile(OutputFile& out, const QString& fileName,
                                const Appendix8bFileInput& input, MessageLog& log,
                                Prompter& prompter, Progress& progress);

// The name of band k's file: the base name without its extension, "_" + k, ".TXT".
QString Appendix8bBandFileName(const QString& baseName, int band);

Appendix8bFileInput ReadAppendix8bFileInput(const EmployeeFigures& figures,
                                            const std::vector<SubmissionEmployee>& employees,
                                            const PayerParticulars& payer, const ShareBand& band,
                                            int incomeYear, const QString& batchIndicator,
                                            const QString& companyType, const QDate& erisDate,
                                            const QDate& today);

}  // namespace ye::submission
