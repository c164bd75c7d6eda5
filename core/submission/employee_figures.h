#pragma once
// The per-employee figures that the IR8S, Appendix 8A and Appendix 8B parts of both
// submission formats report, gathered after the IR8A run in a few grouped queries and looked
// up per employee. Nothing here knows a record layout: the fixed-width writers and the
// segment writers format these figures each in their own way.
//
// - IR8A records of the user: the year's record (IR8AR TYPE "C") and the supplementary one
//   (TYPE "L").
// - IR8S: which employees are reported, the month-by-month CPF wages and contributions (from
//   the IR8S table when the employee has a row for January, otherwise from the year-to-date
//   CPF sums with the bonus adjustment of the additional wages), the refund rows.
// - Appendix 8A: every IRDX8A row of the year, with the annual value of the residence.
// - Appendix 8B: the share rows of the year with shares acquired, per band of GRPID and
//   section, in GRPID then INC_NO order (the same on both stores).
//
// Amounts are Money (x 10000) unless stated; share prices and quantities are doubles with five
// decimals. All reads throw DbError.

#include "app/session.h"
#include "data/connection.h"
#include "ir8a/ir8a_record.h"
#include "ir8a/ir8s.h"
#include "util/money.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <array>
#include <optional>
#include <vector>

namespace ye::submission {

// The six monthly CPF columns, in the order the IR8S reports them.
enum class CpfColumn { CpfOwWage, OwCpfEmper, OwCpfEmpee, CpfAwWage, AwCpfEmper, AwCpfEmpee };
inline constexpr int CpfColumnCount = 6;
inline constexpr std::array<CpfColumn, CpfColumnCount> CpfColumns{
    CpfColumn::CpfOwWage, CpfColumn::OwCpfEmper, CpfColumn::OwCpfEmpee,
    CpfColumn::CpfAwWage, CpfColumn::AwCpfEmper, CpfColumn::AwCpfEmpee};
// The column name in YTDEMPL and IR8S: "CPFOWWAGE", "OWCPFEMPER", ...
const char* CpfColumnName(CpfColumn column);

// Twelve months (index 0 = January) of six columns, as the sources hold them (signed).
struct MonthlyCpf {
    bool FromIr8sTable = false;  // the IR8S table is the source (a row for January exists)
    std::array<std::array<Money, CpfColumnCount>, 12> Values{};
    Money Value(int month, CpfColumn column) const {
        return Values[static_cast<size_t>(month - 1)][static_cast<size_t>(column)];
    }
};

// How a monthly value is reported: a negative value becomes its absolute value truncated to
// whole dollars; other values stay as they are. The year's totals add the reported values.
Money ReportedMonthlyCpf(Money value);

// The settings of IR8APARA that the bonus adjustment reads.
struct BonusAdjustmentRule {
    QString IncomeYearText;      // "2014"
    QString AssessmentYearText;  // "2015"
    bool PaidEarlier = false;    // PAID_1997_1998 "T"
    bool Paid1999 = false;       // BONUS_PAID_1999 "T"
    QString BonusPeriod;         // BONUS_PERIOD "YYYYMM"
};
struct BonusRow {
    QString Period;  // "YYYYMM"
    Money Bonus;     // EMPBONUS.BONUS
};
// The adjustment of the additional wages of one month (1..12) from the employee's EMPBONUS
// rows (in key order): for January to November the rows of that month's period, for
// December every row from December of the income year to December of the assessment year.
// Each bonus counts truncated to whole dollars: subtracted when it lies in the income year,
// PAID_1997_1998 is "T" and its period is not after BONUS_PERIOD; otherwise added when
// BONUS_PAID_1999 is "T"; otherwise not at all.
Money BonusAdjustment(const BonusAdjustmentRule& rule, const std::vector<BonusRow>& rows,
                      int month);

// The employee's Appendix 8A main row (IRDX8A, REC_ID "O"), read for the real employee number
// whatever the run's options: the IR8S particulars.
struct Ir8sParticulars {
    bool Exists = false;
    QDate OverseaFrom, OverseaTo;
    QString OverseaContribute, IsCapping, PrContStatus;
};

// One IRDX8A row of the year.
struct Appendix8aRow {
    QString EmpCode, RecId;
    QString Addr1, Addr2, Addr3, Postal;
    QDate OccpFrom, OccpTo;
    Money NoOfDay;  // days of occupation
    int NoOfEmpShare = 0;
    Money AvRentEmployer, AvRentEmployee, AvRentEmployee1;
    QString FurnitureIndicator, QhqStatus;
    Money FurnitureValue, FurnitureRent, ResidenceValue;
    Money PublicUtilities, Suitcase, Tel, Pager, GolfBag, Camera, Driver, Upkeep, Servant;
    Money HotelAccommodation, HotelAmt, CostOfHome;
    Money HomePassageSelf, HomePassageWife, HomePassageChild;
    // The benefit pairs: INTEREST_PAYMENT and INTEREST_PAYMENT1, ... OTHER_BENEFIT and
    // OTHER_BENEFIT1.
    Money InterestPayment, InterestPayment1, LifeInsurance, LifeInsurance1, FreeHoliday,
        FreeHoliday1, EducationalExpense, EducationalExpense1, NonMonetaryAward, NonMonetaryAward1,
        ClubFee, ClubFee1, AssetGain, AssetGain1, VehicleCost, VehicleCost1, CarBenefit,
        CarBenefit1, OtherBenefit, OtherBenefit1;
};

// The annual value of the place of residence: 0 when fewer than one employee shares it;
// otherwise days / days of the year (366 in a leap year) x AV/RENT_EMPLOYER / sharers, cut (not
// rounded) to cents.
Money ResidenceAnnualValue(const Appendix8aRow& row, int incomeYear);

// The sections of Appendix 8B, by APPD8B.TYPE.
enum class ShareSection { A, B, C, D };
inline constexpr std::array<ShareSection, 4> ShareSections{ShareSection::A, ShareSection::B,
                                                           ShareSection::C, ShareSection::D};
// "A_ESOP", "B_EESOP", "C_CSOP", "D_ERIS".
const char* ShareSectionType(ShareSection section);

// One APPD8B row with shares acquired.
struct ShareRow {
    QString EmpNo, Type, RcbNo, CompanyName, ShareType;
    int GrpId = 0;
    qint64 IncNo = 0;
    QDate DateSog, DateEso;
    double PriceSo = 0, MktValSog = 0, MktValEso = 0, NumShareAcq = 0;
    Money Eesop, Csop, Eris, GrossNqte, GrossSog;
    // A grant under an "ESOP" plan before 1 January 2003 (a grant date that is not set counts
    // as before).
    bool EarlyGrant() const;
    // EESOP (B), CSOP (C) or ERIS (D); 0 in section A.
    Money SectionAmount(ShareSection section) const;
};

// A band of GRPID values, both ends included.
struct ShareBand {
    int Number = 1;  // 1 to 5
    int FirstGroup = 1;
    int LastGroup = 5;
};
// Bands 1 to 5: GRPID 1-5, 6-10, 11-15, 16-20, 21-25.
std::vector<ShareBand> ShareBands();

class EmployeeFigures {
public:
    // Reads the user's IR8A records, the IR8S particulars, IRREFUND, IRDX8A and APPD8B rows of
    // the year and the IR8APARA settings of the bonus adjustment.
    EmployeeFigures(Connection& c, const SessionContext& session);

    // IR8A records of the user.
    const ir8a::Ir8arRecord* MainRecord(const QString& empNo) const;        // TYPE "C"
    const ir8a::Ir8arRecord* SupplementRecord(const QString& empNo) const;  // TYPE "L"
    // Whether any of the user's IR8A records (of any TYPE) has a value of benefits in kind.
    bool AnyBenefitInKind() const { return anyBenefitInKind_; }

    // IR8S.
    Ir8sParticulars Particulars(const QString& empNo) const;
    // The employee's IRREFUND rows of the year in the table's order (RECNO).
    const std::vector<ir8a::RefundRow>& Refunds(const QString& empNo) const;
    // Whether the employee is reported in the IR8S, tested in this order: a refund row of the
    // year with a non-zero employer or employee refund; present in the payroll summary of the
    // IR8A run with a non-zero PAYMENT_IN_LIEU, VARIANCE or VOLEMPEE; absent from it with an
    // overseas posting start date. An employee without IR8A record never is. Reads the
    // payroll summary on first use.
    bool QualifiesForIr8s(const QString& empNo);
    // The twelve months of the employee, read for every employee of employees in one pass
    // (LoadMonthlyCpf) or, when not loaded, on demand.
    void LoadMonthlyCpf(const QStringList& employees);
    MonthlyCpf MonthlyCpfOf(const QString& empNo);

    // Appendix 8A: the employee's IRDX8A rows of the year in REC_ID order.
    const std::vector<Appendix8aRow>& Appendix8aRows(const QString& empNo) const;

    // Appendix 8B.
    // The sum of the shares acquired in the band (0 when the band holds none).
    double BandShares(const ShareBand& band) const;
    // Whether the employee has an APPD8B row of the year (any TYPE, any GRPID) with shares.
    bool HasShares(const QString& empNo) const { return shares_.contains(empNo); }
    // The employee's rows of one section in the band, in GRPID then INC_NO order.
    std::vector<ShareRow> SectionRows(const QString& empNo, ShareSection section,
                                      const ShareBand& band) const;

private:
    void LoadPayrollSummary();
    void ReadMonthly(const QStringList& employees);

    Connection& c_;
    const SessionContext& session_;
    BonusAdjustmentRule bonusRule_;
    QHash<QString, ir8a::Ir8arRecord> main_, supplement_;
    bool anyBenefitInKind_ = false;
    QHash<QString, Ir8sParticulars> particulars_;
    QHash<QString, std::vector<ir8a::RefundRow>> refunds_;
    std::optional<QSet<QString>> payrollSummary_;
    QHash<QString, MonthlyCpf> monthly_;
    QHash<QString, std::vector<Appendix8aRow>> appendix_;
    QHash<QString, std::vector<ShareRow>> shares_;  // by employee, GRPID then INC_NO order
};

}  // namespace ye::submission
