#pragma once
// The demo company: a believable payroll database for income year 2014, generated from a seed
// (same seed, same data). It fills every table that the year-end work reads: company and
// parameters, codes and tax lines, CPF rate tables, users, employees of every kind, their pay
// history with CPF by the published 2014 rates, and the year-end records.

#include "data/connection.h"
#include "util/progress.h"

#include <QString>
#include <vector>

namespace ye {

struct DemoOptions {
    QString CompanyCode = QStringLiteral("DEMO");
    QString CompanyName = QStringLiteral("Demo Company Pte Ltd");
    int Employees = 60;
    quint64 Seed = 2014;
};

// The special employees (directors, expatriates, the re-hired person, ...) come first; a
// company needs at least this many employees.
int DemoMinimumEmployees();
inline constexpr int DemoMaximumEmployees = 100000;

struct DemoUser {
    QString Id;
    QString Password;
    QString Rights;
};

struct DemoSummary {
    int Employees = 0;  // EMPLOYEE rows: the mcompany "Staff No"
    qint64 PayRuns = 0;
    std::vector<DemoUser> Users;  // MASTER first
};

// The demo company's CPF rate tables (CPFNEW2, CPFNEW, CPF; YEAR 2014 to 2016) with the
// published 2014 rates of every class, PR year and age band, and its FW_LEVY classes. Throws
// DbError.
void WriteDemoRateTables(Connection& c);

// Fills an empty company database of either store (every table present). Throws DbError and
// std::invalid_argument (employees out of range).
DemoSummary FillDemoCompany(Connection& c, const DemoOptions& options, Progress& progress);

// Builds the company's SQLite file anew: the data go into a temporary file beside it, which
// then replaces the old file, so a failed run leaves the old company as it was. Throws DbError.
DemoSummary BuildDemoCompanyFile(const QString& file, const DemoOptions& options,
                                 Progress& progress);

}  // namespace ye
