#pragma once
// The CrimsonLogic IR8S file (CPF contributions month by month, excess contributions and
// refunds) and the two Appendix 8A files (benefits in kind, one group per residence row).
// Neither has a trailer; an IR8S file without an employee group is removed, an Appendix 8A
// file without rows is not created.

#include "ir8a/ir8s.h"
#include "submission/crimson/ir8a_segments.h"

#include <array>

namespace ye::submission::crimson {

// The six CPF columns of a month: CPFOWWAGE, OWCPFEMPER, OWCPFEMPEE, CPFAWWAGE, AWCPFEMPER,
// AWCPFEMPEE.
using CpfMonth = std::array<Money, 6>;

struct Ir8sEmployee {
    const CrimsonEmployee* Employee = nullptr;
    std::array<CpfMonth, 12> Months;       // the month's values as the sources give them
    std::vector<ir8a::RefundRow> Refunds;  // IRREFUND rows of the year, in the table's order
    QString OverseaContribute, IsCapping, PrContStatus;  // IRDX8A
    QDate OverseaFrom, OverseaTo;                        // IRDX8A
};

// Whether the employee has a group in the IR8S file: a CPF refund, or pay in the year with a
// payment in lieu, excess or voluntary contribution, or no pay in the year and an overseas
// posting.
bool Ir8sQualifies(const Ir8sEmployee& e);
std::vector<Segment> Ir8sGroup(const CrimsonInput& in, const Ir8sEmployee& e, int n,
                               MessageLog& log);

enum class FileOutcome { Written, NotWritten, Cancelled, TooManyEmployees };
struct FileResult {
    FileOutcome Outcome = FileOutcome::NotWritten;
    int Count = 0;
};

// employees: the IR8S data of the run's employees in EMP_NO order (those without an IR8A
// record included; they are skipped). Throws FileWriteError.
FileResult WriteCrimsonIr8s(OutputFiles& files, const QString& path, const CrimsonInput& in,
                            const std::vector<Ir8sEmployee>& employees, MessageLog& log,
                            Prompter& prompter, Progress& progress);

// One Appendix 8A row of IRDX8A (REC_ID "O" or "P").
struct Appendix8aRow {
    QString EmpCode;
    QString QhqStatus, FurnitureIndicator, Addr1, Addr2, Addr3, Postal;
    Money ResidenceValue, NoOfDay, AvRentEmployer, FurnitureValue, FurnitureRent, AvRentEmployee,
        AvRentEmployee1, PublicUtilities, Suitcase, Tel, Pager, GolfBag, Camera, Driver, Upkeep,
        Servant, HotelAccommodation, HotelAmt, CostOfHome, HomePassageSelf, HomePassageWife,
        HomePassageChild;
    qint64 NoOfEmpShare = 0;
    // The pairs of the benefit lines 514 to 522 and 524, each summed: interest, insurance,
    // holiday, education, non-monetary award, club, asset gain, vehicle, car, other.
    std::array<Money, 10> Pairs;
    QDate OccpFrom, OccpTo;
};

// days / days of the year x annual value / sharers, truncated to cents; 0 without sharers.
Money ResidenceAnnualValue(const Appendix8aRow& row, int incomeYear);
std::vector<Segment> Appendix8aGroup(const CrimsonInput& in, const CrimsonEmployee& e,
                                     const Appendix8aRow& row, int n, MessageLog& log);

// Writes the file of one record id: rows are those of the year and record id in the
// employees' order; the file is written only when some employee has benefits in kind and the
// record id has rows. Throws FileWriteError.
FileResult WriteCrimsonAppendix8a(OutputFiles& files, const QString& path, const CrimsonInput& in,
                                  const std::vector<Appendix8aRow>& rows, bool anyBenefitInKind,
                                  MessageLog& log, Prompter& prompter, Progress& progress);

}  // namespace ye::submission::crimson
