#pragma once
// The CPF calculator of a recalculation. It holds the state of the current employee, period
// and cycle: the run's wages by class, the year-to-date sums of the period, the rate row and
// band, and the compulsory contributions with their split into the ordinary wage (OW) and
// additional wage (AW) portions. One object serves a whole recalculation; Reset starts each
// employee's run afresh.
//
// Years: the run year is the year whose setup (ALLOWNCE, IR8APARA, pay item types) applies
// to the runs being processed; it is the income year, and the next year while the first
// months of the next year are processed. The income year and the assessment year never
// change during a recalculation.

#include "cpf/cpf_data.h"

namespace ye::cpf {

enum class ContributionMode { Normal, Bonus };

class TCountPayTrxObject {
public:
    TCountPayTrxObject(const CpfSetup& setup, int incomeYear, QString assessmentYearText);

    void SetRunYear(const QString& runYear) { runYear_ = runYear; }
    const QString& RunYear() const { return runYear_; }
    int IncomeYear() const { return incomeYear_; }
    const QString& AssessmentYearText() const { return assessmentYearText_; }

    // Starts the run (period, cycle) of an employee: every sum and result 0, the pay group
    // dates, the category, the age and the back-dated CPF of the period. Warnings go to
    // warnings (the missing pay group message) and to the employee's MEMO.
    void Reset(EmployeeCpfData& employee, const QString& period, QChar cycle,
               QStringList* warnings);

    // The run's OW, AW, total wage and BONUSP items. Throws CpfStop when the run year has no
    // IRAS parameters.
    void ClassifyRun(const PayRun& run);
    // The employee's status in the pay period: "NT", "T", "NA", "M", "C" or "N".
    QString PeriodStatus() const;
    void SelectRateTable();
    // The compulsory contributions, bonus shares and portions for one rate key.
    void ComputeForKey(const QString& key);
    // The voluntary percentages vr and ve of the period (MEMO warning when EMPVOL lacks the
    // period while the employee has percentages).
    void ReadVoluntary();
    // The CPF on a next-year bonus by the FUND_LEVY key (pair A) and by the category's key
    // (pair B); pair B goes to the EMPBONUS row of the run.
    void BonusPair();
    Contribution BonusCpf(const QString& key);

    void Prepare();
    void RefreshSums();
    void ComputeContributions(ContributionMode mode, bool split);
    Money AwCap(ContributionMode mode) const;
    Money OwCeiling() const;
    Contribution ExcessAwAllocation(Money excess) const;

    // State of the current employee run, readable by the run that writes the rows.
    EmployeeCpfData* Data = nullptr;
    const PayRun* CurrentRun = nullptr;
    QString Period;
    QChar Cycle;
    QString Category;
    Money Basic, Ow, Aw, TotalWage;
    Money IncomeYearBonusOw, IncomeYearBonusAw, NextYearBonus;
    bool RunHasBonusp = false;
    Money OtherOw, OtherAw, OtherEmployee, OtherEmployer;
    Money PeriodEmployee, PeriodEmployer, PeriodWage, AwPaid, RunAwPaid;
    BackDated Back;
    double Age = 0;
    RateTable Table = RateTable::CpfNew2;
    const RateRow* Rate = nullptr;
    Band CurrentBand;
    double Vr = 0;
    double Ve = 0;
    Money CurrentAwCap, W;
    Money CompulsoryEmployee, CompulsoryEmployer;
    Money AwPortionEmployee, AwPortionEmployer, OwPortionEmployee, OwPortionEmployer;
    Money BonusShareEmployee, BonusShareEmployer;
    Contribution PairA, PairB;
    PayGroupDates Dates;

private:
    const CpfEmployee& Emp() const { return Data->Employee; }
    const YearSetup& RunYearSetup() const;
    const YearSetup* PeriodYearSetup() const;
    QString PeriodYear() const { return Period.left(4); }
    double PrYears(const QString& period) const;
    // The rate row of (table, period, key) at the employee's age in that period; a row not
    // found is recorded on the employee (class cls) and gives nullptr.
    const RateRow* LookUpRate(RateTable table, const QString& period, const QString& cls,
                              const QString& key) const;
    void AddByFund(const QString& fund, Money amount);
    bool MidMonthSkipped() const;
    void CheckPeriodCpfFound();

    const CpfSetup& setup_;
    int incomeYear_;
    QString assessmentYearText_;
    QString runYear_;
};

}  // namespace ye::cpf
