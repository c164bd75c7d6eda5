#pragma once
// The CrimsonLogic IR8A file and IR8A supplement file: the header, one group of 58 segments
// per employee with an IR8A record (LIN, RFF, NAD PE, 27 MOA, 11 DTM, 2 FTX), the trailer with
// the count and twelve whole-dollar totals, and the closing segment.

#include "ir8a/ir8a_record.h"
#include "submission/crimson/segments.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <optional>

namespace ye::submission::crimson {

struct CrimsonEmployee {
    SubmissionEmployee Employee;
    std::optional<ir8a::Ir8arRecord> Main;        // IR8AR TYPE "C"
    std::optional<ir8a::Ir8arRecord> Supplement;  // IR8AR TYPE "L"
    Appendix8aMain Appendix;                      // IRDX8A REC_ID "O" (empty with negated results)
    QString FundDesc;                             // IRDX8A.FUND_DESC
    bool FullRefund = false;       // an IRREFUND row of the year with all four amounts non-zero
    bool InPayHistory = false;     // pay rows of the year for the run's company
    bool OccupationFound = false;  // a CODE row ("OCU", OCCUPATION) exists
};

struct CrimsonInput {
    HeaderInput Header;
    int IncomeYear = 2014;
    YearParameters Year;
    // The text of "Name of CPF Fund" when its designated fund item is chosen; empty for the
    // central fund.
    QString DesignatedFundName;
    std::vector<CrimsonEmployee> Employees;  // the run's employees in EMP_NO order
};

// The twelve trailer totals of the IR8A file, each the sum of the whole-dollar values written.
struct Ir8aSegmentTotals {
    int Count = 0;
    Money Amount, Cpf, Donation, Insurance, Salary, Bonus, DirectorFee, Others, Mbf, Exempt,
        BorneEr, BorneEe;
};

// The 58 segments of one employee (n is his group number); totals receive his amounts.
std::vector<Segment> Ir8aGroup(const CrimsonInput& in, const CrimsonEmployee& e, int n,
                               MessageLog& log, Ir8aSegmentTotals& totals);
std::vector<Segment> Ir8aSupplementGroup(const CrimsonInput& in, const CrimsonEmployee& e, int n,
                                         MessageLog& log, Ir8aSegmentTotals& totals);
std::vector<Segment> Ir8aTrailer(const Ir8aSegmentTotals& totals, bool supplement);

enum class SegmentOutcome {
    Written,          // the whole file
    Cancelled,        // the user stopped the loop: the groups until then, trailer and closing
    TooManyEmployees  // 10000 or more employees: nothing written (the message was shown)
};

struct SegmentResult {
    SegmentOutcome Outcome = SegmentOutcome::Written;
    int Count = 0;  // groups written
};

inline constexpr int MaxCrimsonEmployees = 9999;

// Checks the run's employee count; false (after the message) when it is over the limit.
bool EmployeeCountAllowed(size_t count, Prompter& prompter);

// The files; out is closed at the end. Throw FileWriteError.
SegmentResult WriteCrimsonIr8a(OutputFile& out, const CrimsonInput& in, MessageLog& log,
                               Prompter& prompter, Progress& progress);
SegmentResult WriteCrimsonIr8aSupplement(OutputFile& out, const CrimsonInput& in, MessageLog& log,
                                         Prompter& prompter, Progress& progress);

}  // namespace ye::submission::crimson
