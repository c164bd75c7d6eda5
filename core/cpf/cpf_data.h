#pragma once
// What a CPF recalculation holds in memory: the company's setup for the years it processes,
// and for each employee his pay runs of the processed periods and the rows of YTDEMPL,
// EMPVOL, CPFTRX and EMPBONUS that the rules read and write. The run changes these rows in
// memory; the store writes an employee's changes at the end, in one unit of work.

#include "cpf/cpf_rules.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace ye::cpf {

// Company parameters of one year (PAYPARA1, IR8APARA) and its pay item setup (ALLOWNCE,
// PPARA_OT, PPARA_SF): IS_FUND "O" ordinary wage, "A" additional wage, else not CPF wage.
struct YearSetup {
    bool HasPaypara1 = false;
    QString RestdayFund;
    QString DeductMidCpf;
    bool HasIr8apara = false;
    QString Paid19971998;
    QString BonusPeriod;
    QString IsConverted;
    QString ConvertPeriod;
    QString BonusPaid1999;
    QHash<QString, QString> AllowanceFund;  // ALLOW_CODE -> IS_FUND
    std::map<int, QString> OvertimeFund;    // OTTYPE -> IS_FUND of its first row
    std::map<int, QString> ShiftFund;       // SHIFT_STATUS -> IS_FUND of its first row
    QString FirstOvertimeFund;              // IS_FUND of the year's first PPARA_OT row
    QString FirstShiftFund;                 // IS_FUND of the year's first PPARA_SF row
};

struct PayGroupDates {
    QDate Start;
    QDate End;
    QDate Mid;
};

struct CpfSetup {
    std::map<QString, YearSetup> Years;                              // by YEAR text
    std::map<RateTable, std::vector<RateRow>> Rates;                 // sorted in index order
    std::map<QString, QString> CycleFlags;                           // PERIOD + CYCLE -> FLAG
    std::map<std::pair<QString, QString>, PayGroupDates> PayGroups;  // (PAY_GROUP, PERIOD)

    const YearSetup* Year(const QString& year) const;
    const std::vector<RateRow>& RatesOf(RateTable table) const;
    QString CycleFlag(const QString& period, QChar cycle) const;
    const PayGroupDates* PayGroup(const QString& group, const QString& period) const;
};

// The employee master columns the rules read.
struct CpfEmployee {
    QString EmpNo;
    QString Category;  // EMPLOYEE.CATEGORY
    QString FundLevy;  // EMPLOYEE.FUND_LEVY
    QString PayGroup;
    QString IsSemiMonthly;
    QDate Dob;
    QDate PrApproveDate;
    QDate TerminationDate;
    QDate HiredDate;
    QDate LastPaymentDate;
    double ErVoluntaryFund = 0;  // ER_VOLNTRY_FUND, a percentage
    double EeVoluntaryFund = 0;  // EE_VOLNTRY_FUND, a percentage
};

struct PayLine {
    QString Code;
    Money Amount;
};
struct TypedAmount {
    int Type = 0;  // OTTYPE or SHIFT_STATUS
    Money Amount;
};

// One P_HTRX run and its pay lines.
struct PayRun {
    QString Period;
    QChar Cycle;
    Money Basic;
    Money TotalNpl;     // no-pay leave, negative
    Money CpfEmployee;  // CPFEMPEE, negative
    Money CpfEmployer;  // CPFEMPER
    Money CpfWage;      // CPF_WAGE as stored
    Money OtAmount;
    Money ShiftAmount;
    Money RestAmount;
    std::vector<PayLine> Allowances;    // P_DTRXAW
    std::vector<TypedAmount> Overtime;  // P_DTRXOT
    std::vector<TypedAmount> Shifts;    // P_DTRXSF
    std::vector<Money> RestDays;        // P_DTRXRD
    std::optional<Money> NewCpfWage;    // CPF_WAGE to write
};

// The YTDEMPL columns the recalculation reads or writes.
struct YtdAmounts {
    Money CpfOwWage, CpfAwWage, ActualAwPaid;
    Money OwCpfEmployee, OwCpfEmployer, AwCpfEmployee, AwCpfEmployer;
    Money EmployeeCpf, EmployerCpf;
    Money Bonusp, BonusEmployee, BonusEmployer;  // BONUSP, BONUSPEE, BONUSPER
    Money NspDaily, NspRate;                     // voluntary employee / employer CPF
    bool operator==(const YtdAmounts&) const = default;
    // True when nothing but the voluntary columns holds an amount.
    bool OnlyVoluntary() const;
};

struct YtdRow {
    QString Period;
    QChar Cycle;
    YtdAmounts Amounts;
    YtdAmounts Stored;       // as read from the store
    bool InStore = false;    // the row was read from the store
    bool Alive = true;       // false once deleted
    bool Recreated = false;  // deleted and appended again: its other columns start empty
};

// Rows of one employee keyed by PERIOD + CYCLE, so that they walk in period, then cycle order.
using YtdRows = std::map<QString, YtdRow>;

struct EmpBonusCpf {
    Money Employee;  // ACT_AWCPFEMPEE
    Money Employer;  // ACT_AWCPFEMPER
};

struct VoluntaryRow {
    Money EmployeeVol;  // EMPVOL.EE_VOL
    Money EmployerVol;  // EMPVOL.ER_VOL
};

// A rate row the rules looked for and did not find. Without it the employee's compulsory CPF
// cannot be known, so his records are left as they were.
struct MissingRate {
    QString Period;
    QString Category;  // the class charged: EMPLOYEE.CATEGORY or FUND_LEVY
    QString Key;       // CPF_CAT looked up
    double Age = 0;
    QString Table;  // "CPFNEW2", ...
    QString Year;   // YEAR looked up
    // "No CPF rate row for class PR (CPF_CAT PR2), age 52.42 (above 50 to 55), period 201406
    // (CPFNEW2 YEAR 2015)".
    QString Text() const;
};

// Everything of one employee that a recalculation reads and writes.
struct EmployeeCpfData {
    CpfEmployee Employee;
    std::map<QString, PayRun> Runs;  // PERIOD + CYCLE
    YtdRows Ytd;
    std::map<QString, VoluntaryRow> Voluntary;  // first EMPVOL row of each PERIOD
    std::map<QString, BackDated>
        BackDatedByPeriod;                    // CPFTRX sums by PPERIOD (earlier periods only)
    std::vector<QString> StoredEmpBonus;      // PERIOD + CYCLE of the EMPBONUS rows read
    std::map<QString, EmpBonusCpf> EmpBonus;  // EMPBONUS rows to write, PERIOD + CYCLE
    QString Memo;                             // the employee's MEMO warning, when any
    QString PayGroupWarnedPeriod;             // the last period warned of missing pay group dates
    // Rate rows not found, one per rate key and age band (the first period met).
    std::vector<MissingRate> MissingRates;
    // Periods charged with a PR class before the PR approval date (no PR rates given).
    std::vector<QString> PrBeforeApproval;
    bool Failed = false;
    QString FailReason;

    static QString Key(const QString& period, QChar cycle) { return period + cycle; }
    const PayRun* Run(const QString& period, QChar cycle) const;
    PayRun* Run(const QString& period, QChar cycle);
    // The live row, or nullptr.
    YtdRow* Row(const QString& period, QChar cycle);
    // The live row, appended with empty amounts when missing.
    YtdRow& AppendRow(const QString& period, QChar cycle);
    void DeleteRow(const QString& period, QChar cycle);
    // Live rows of a period, in cycle order.
    std::vector<YtdRow*> PeriodRows(const QString& period);
    // Adds the MEMO warning unless the employee has one already.
    void AddMemo(const QString& text);
    // Records a rate row not found, unless one of the same key and age band is recorded.
    void AddMissingRate(const MissingRate& m);
    // Records a period charged with a PR class before the PR approval date (once a period).
    void AddPrBeforeApproval(const QString& period);
};

}  // namespace ye::cpf
