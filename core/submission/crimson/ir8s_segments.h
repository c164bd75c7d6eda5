#pragma once
// The CrimsonLogic IR8S file (CPF contributions month by month, excess contributions and
// refunds) and the two Appendix 8A files (benefits in kind, one group per residence row).
// Neither has a trailer; an IR8S file without an employee group is removed, an Appendix 8A
// file without rows is not created.

#include "ir8a/ir8s.h"
#include "submission/employee_figures.h"
#include "submission/crimson/ir8a_segments.h"

#include <array>

namespace ye::submission::crimson {

// The six CPF columns of a month: CPFOWWAGE, OWCPFEMPER, OWCPFEMPEE, CPFAWWAGE, AWCPFEMPER,
// AWCPFEMPEE.
using CpfMonth = std::array<Money, 6>;

struct Ir8sEmployee {
    const CrimsonEmployee* Employee = nullptr;
    bool Qualifies = false;                // the employee is reported (EmployeeFigures)
    std::array<CpfMonth, 12> Months;       // the month's values as the sources give them
    std::vector<ir8a::RefundRow> Refunds;  // IRREFUND rows of the year, in the table's order
    QString OverseaContribute, IsCapping, PrContStatus;  // IRDX8A
    QDate OverseaFrom, OverseaTo;                        // IRDX8A
};

std::vector<Segment> Ir8sGroup(const CrimsonInput& in, const Ir8sEmployee& e, int n,
                               MessageLog& log);

enum class FileOutcome { Written, NotWritten, Cancelled, TooManyEmployees };
struct FileResult {
    FileOutcome Outcome = FileOutcome::NotWritten;
    int Count = 0;
};

// employees: the IR8S data of the run's employees in EMP_NO order (those not reported
// included; they are skipped). Throws FileWriteError.
FileResult WriteCrimsonIr8s(OutputFiles& files, const QString& path, const CrimsonInput& in,
                            const std::vector<Ir8sEmployee>& employees, MessageLog& log,
                            Prompter& prompter, Progress& progress);

// The Appendix 8A rows are those of EmployeeFigures (ye::submission::Appendix8aRow), with the
// annual value of ResidenceAnnualValue.
std::vector<Segment> Appendix8aGroup(const CrimsonInput& in, const CrimsonEmployee& e,
                                     const Appendix8aRow& row, int n, MessageLog& log);

// Writes the file of one record id: rows are those of the year and record id in the
// employees' order; the file is written only when some employee has benefits in kind and the
// record id has rows. Throws FileWriteError.
FileResult WriteCrimsonAppendix8a(OutputFiles& files, const QString& path, const CrimsonInput& in,
                                  const std::vector<Appendix8aRow>& rows, bool anyBenefitInKind,
                                  MessageLog& log, Prompter& prompter, Progress& progress);

}  // namespace ye::submission::crimson
