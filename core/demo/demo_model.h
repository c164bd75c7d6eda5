#pragma once
// What the demo generator knows while it builds a company: its pay codes, its people and their
// pay runs. Internal to core/demo.

#include "demo/demo_cpf.h"
#include "demo/prng.h"
#include "util/money.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace ye {
class Connection;
}

namespace ye::demo {

inline constexpr int IncomeYear = 2014;
inline constexpr int NextYear = 2015;

// How a pay code shows in a pay run: paid wages (positive or negative), deductions that are
// not wages (negative), or benefits in kind and employer contributions not paid in cash.
enum class CodeKind { Pay, Deduction, Memo };

struct PayCode {
    const char* Code;
    const char* Desc;
    const char* TaxLine;  // ALLOWNCE.IS_TAX: the tax line number
    char Fund;            // ALLOWNCE.IS_FUND: 'O' ordinary wage, 'A' additional wage, 'N' none
    const char* BField;   // IRDX8A column of a benefit in kind, else ""
    CodeKind Kind;
    bool Recurring;
};
const std::vector<PayCode>& PayCodes();
// nullptr for a code that is not in the list.
const PayCode* FindPayCode(const QString& code);

// Overtime types, shift kinds and rest-day pay: code number, description, fund class and tax code.
struct PayItemType {
    int Number;
    const char* Desc;
    char Fund;
    int TaxCode;
    double Rate;
};
const std::vector<PayItemType>& OvertimeTypes();
const std::vector<PayItemType>& ShiftTypes();
const std::vector<PayItemType>& RestDayTypes();
char FundOfOvertime(int type);
char FundOfShift(int type);
inline constexpr char RestDayFund = 'O';

enum class Residency { Citizen, PermanentResident, EmploymentPass, SPass, WorkPermit };
enum class Race { Chinese, Malay, Indian, Eurasian, Foreign };

// The people with a part to play in the demo; the rest are ordinary staff.
enum class Role {
    Ordinary,
    ExecutiveDirector,     // salaried director above both ceilings, director fee, share options
    NonExecutiveDirector,  // director fee only, lives abroad
    Expatriate1,           // benefits in kind all year: housing, furniture, utilities, car, driver
    Expatriate2,           // hired in March: hotel first, then a partly furnished flat
    RehiredFirst,          // left in March ...
    RehiredSecond,         // ... back in July under a second employee number
    Ir21Leaver,            // foreigner leaving Singapore: IR21 clearance
    Amended,               // has an amended IR8A adjustment
    CpfRefund,             // CPF paid on additional wages above the ceiling, refunded
    VoluntaryEmployer,     // employer voluntary CPF
    VoluntaryBoth,         // employee and employer voluntary CPF
    HiddenWage1,
    HiddenWage2,
    Retrenched,  // the five lump sums on leaving
    Pensioner,   // part-time, with a pension
    Salesman,    // commission monthly and for the preceding year
    PrYear1,
    PrYear2,
    PrFullEmployer,
    LowWage1,  // wages in the employer-only and graduated bands
    LowWage2,
    MidMonth,  // semi-monthly pay group
    HiredMidYear,
    Turns50,
    Turns55,
    Turns60,
    Turns65,
    WorkPermit,    // overtime, shift and rest-day pay
    BenefitCodes,  // benefits in kind through pay codes
    Count
};
inline constexpr int SpecialRoleCount = static_cast<int>(Role::Count) - 1;

struct Progression {
    QDate Date;
    QString Code;  // "NEW", "INC", "PRO"
    Money OldSalary;
    Money NewSalary;
    QString Occupation;
};

struct Allowance {
    QString Code;
    Money Monthly;
};

struct Employee {
    int Index = 0;
    Role Part = Role::Ordinary;
    QString EmpNo;
    QString Name;
    QString Alias;
    QChar Sex;
    QString Title;
    QString Marital;
    QDate Dob;
    Residency Res = Residency::Citizen;
    Race Ethnic = Race::Chinese;
    QString Nationality;  // CODE "NAT"
    QString FundLevy;     // CPF class paid
    QString CpfCategory;  // CPF class that applies, when it differs ("NONE" for no CPF)
    QDate PrApproved;
    QString Nric;    // NEW_IC
    QString TaxRef;  // INCOME_TAX_AC_NO
    QString PassNo;  // EMP_PASS_AC_NO
    QString Passport;
    // Work pass: "EP", "SP", "WP" (not stored: E_PASS is the mail password, which the demo
    // leaves empty for "Generate password for all employees").
    QString PassType;
    QString Addr1, Addr2, Addr3, Postal;
    bool ForeignAddress = false;
    QString OAddr1, OAddr2, OAddr3, OPostal;
    QString Email;
    QDate Hired;
    QDate Terminated;
    QDate LastPayment;
    QString PayGroup;  // "STD" monthly, "MID" semi-monthly
    QString Branch, Department, Occupation, CostCentre, Section, CategoryCode;
    QString BankId, BankBranch, BankAccount;
    std::vector<Progression> Progressions;
    std::vector<Allowance> Allowances;
    QString FundCode;  // community fund by race: CDAC, MOSQ, SINDA, EUCF
    bool CommunityChest = false;
    bool HideWage = false;
    bool Overtime = false;
    bool Shift = false;
    bool RestDay = false;
    bool Sales = false;
    bool Director = false;
    int VoluntaryEmployeePercent = 0;
    int VoluntaryEmployerPercent = 0;
    int BonusTenths = 0;         // December bonus in tenths of a month's salary (0: none)
    bool Aws = false;            // 13th month in December
    bool BonusNextYear = false;  // the bonus is paid in February of the next year as BONUSP

    bool Cpf() const { return !CpfCategory.startsWith(QLatin1String("NONE")); }
    Money SalaryOn(const QDate& d) const;
};

struct CodeAmount {
    QString Code;
    Money Amount;
};
struct TypeAmount {
    int Type;
    Money Amount;
};

// One pay run (period, cycle) of one employee with everything its rows need.
struct PayRun {
    int Year = 0;
    int Month = 0;
    char Cycle = 'E';
    double PayDays = 0;
    double WorkDays = 0;
    Money DailyRate, HourlyRate;
    Money Basic;
    Money Npl;  // no-pay leave, negative
    double NplDays = 0;
    std::vector<CodeAmount> Lines;
    std::vector<TypeAmount> Overtime;
    std::vector<TypeAmount> Shift;
    std::vector<TypeAmount> RestDay;
    // CPF: wages of the run and contributions (positive; the rows store the employee's negative)
    Money Ow, Aw, AwSubject;
    Money CpfEmployee, CpfEmployer;  // paid, voluntary included
    Money VolEmployee, VolEmployer;  // the voluntary part
    bool PortionRow = false;         // the period's OW/AW portions go on this row
    Money OwPortionEe, OwPortionEr, AwPortionEe, AwPortionEr;
    Money BonusP;  // BONUSP paid in the run
    // totals of the header
    Money OtAmount, ShiftAmount, RestAmount;
    Money TotalAllowance, TotalDeduction, Gross, Nett, Sdf, Fwl;

    QString Period() const {
        return QStringLiteral("%1%2").arg(Year).arg(Month, 2, 10, QLatin1Char('0'));
    }
    QDate PeriodEnd() const;
};

// What the year-end records of the company need to know about one of the special employees.
struct EmployeeFacts {
    QString EmpNo;
    QString Name;
    QString IdNumber;
    QDate Hired;
    Money Gross2014, Bonus2014, Transport2014, Entertainment2014, Other2014, Commission2014,
        Cpf2014;
    Money
        FundTotal2014;  // community funds, each year's total rounded up to dollars, and other funds
    Money RefundEmployee, RefundEmployer, RefundWages;  // CPF paid above the AW ceiling
    Money OverseasFund2014, RentRecovered2014, Driver2014;
};

// Builds employee index (0-based) of a company with the given seed.
Employee MakeEmployee(std::uint64_t seed, int index);
// Builds the pay runs of an employee for the income year and the first months of the next.
std::vector<PayRun> MakePayRuns(const Employee& e, std::uint64_t seed, EmployeeFacts* facts);

// Rows that every table of one employee gets, written by the generator.
class EmployeeWriter {
public:
    explicit EmployeeWriter(Connection& c);
    ~EmployeeWriter();
    void Write(const Employee& e, const std::vector<PayRun>& runs);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Community fund deduction of a month for a fund code and the month's wages (negative).
Money CommunityFund(const QString& fundCode, Money wages);

}  // namespace ye::demo
