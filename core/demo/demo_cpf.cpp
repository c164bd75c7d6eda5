/*
 * Picks a CPF rate schedule from an employee's class and permanent-residence year, and an age band
 * from the birth date. It then looks up per-mille rates and splits one month's contribution into
 * employee and employer shares. Cents times per-mille rates stay in integer units of 1/100000
 * dollar until a single rounding at the end.
 */
#include "demo/demo_cpf.h"

namespace ye::demo {

namespace {
// Amounts in cents times rates in per mille give units of 1/100000 dollar, exact in 64 bits.
constexpr std::int64_t UnitsPerDollar = 100000;

std::int64_t Cents(Money m) {
    return m.Raw() / 100;
}
// Adding half a dollar before the integer division rounds half up for non-negative units:
// 5,050,000 units ($50.50) gives (5,050,000 + 50,000) / 100,000 = 51.
Money RoundedDollars(std::int64_t units) {
    return Money::Dollars((units + UnitsPerDollar / 2) / UnitsPerDollar);
}
// Integer division drops the cents, so 9,999,999 units give 99.
Money TruncatedDollars(std::int64_t units) {
    return Money::Dollars(units / UnitsPerDollar);
}

// Only calendar months count, so a date of 15 June 1964 and (2014, 6) give 600.
int MonthsBetween(const QDate& from, int year, int month) {
    return (year * 12 + month) - (from.year() * 12 + from.month());
}
}  // namespace

int CpfAgeBand(const QDate& dob, int year, int month) {
    const int months = MonthsBetween(dob, year, month);
    // 600 months is the 50th-birthday month and stays in band 1; band 2 starts at 601.
    if (months <= 50 * 12) return 1;
    if (months <= 55 * 12) return 2;
    if (months <= 60 * 12) return 3;
    if (months <= 65 * 12) return 4;
    return 5;
}

int PrYearAt(const QDate& approved, int year, int month) {
    const int months = MonthsBetween(approved, year, month);
    // The approval month itself gives 0 months and counts as year 1.
    if (months <= 12) return 1;
    if (months <= 24) return 2;
    return 3;
}

CpfScheme SchemeFor(const QString& fundLevy, const QString& category, const QDate& prApproved,
                    int year, int month) {
    const QString cls = category.isEmpty() ? fundLevy : category;
    if (cls == QLatin1String("CLASS1")) return CpfScheme::Full;
    if (cls == QLatin1String("PR") || cls == QLatin1String("PR_ER")) {
        // A PR class without a valid approval date gets no CPF.
        if (!prApproved.isValid()) return CpfScheme::None;
        const bool fullEmployer = cls == QLatin1String("PR_ER");
        switch (PrYearAt(prApproved, year, month)) {
        case 1:
            return fullEmployer ? CpfScheme::PrYear1FullEmployer : CpfScheme::PrYear1Graduated;
        case 2:
            return fullEmployer ? CpfScheme::PrYear2FullEmployer : CpfScheme::PrYear2Graduated;
        default:
            return CpfScheme::Full;
        }
    }
    return CpfScheme::None;
}

std::optional<CpfRates> RatesOf(CpfScheme scheme, int ageBand) {
    // Employer, employee, graduated employee part (per mille), by age band: 50 and below,
    // above 50 to 55, above 55 to 60, above 60 to 65, above 65.
    static const CpfRates full[5] = {
        {160, 200, 600}, {140, 185, 555}, {105, 130, 390}, {70, 75, 225}, {65, 50, 150}};
    // Permanent residents in the 1st year: employee 5% (0.15 x (TW - 500) below $750); G/G
    // employer 4%, 3.5% above 60.
    static const int year1GraduatedEmployer[5] = {40, 40, 40, 35, 35};
    // Permanent residents in the 2nd year: employee and graduated part by age band; G/G
    // employer 9%, 9%, 6%, 3.5%, 3.5%.
    static const CpfRates year2Graduated[5] = {
        {90, 150, 450}, {90, 150, 450}, {60, 125, 375}, {35, 75, 225}, {35, 50, 150}};
    // Bounds are checked before i indexes the five-entry tables.
    if (ageBand < 1 || ageBand > 5) return std::nullopt;
    const int i = ageBand - 1;
    switch (scheme) {
    case CpfScheme::None:
        return CpfRates{};
    case CpfScheme::Full:
        return full[i];
    case CpfScheme::PrYear1Graduated:
        return CpfRates{year1GraduatedEmployer[i], 50, 150};
    case CpfScheme::PrYear2Graduated:
        return year2Graduated[i];
    case CpfScheme::PrYear1FullEmployer:
        return CpfRates{full[i].Employer, 50, 150};
    case CpfScheme::PrYear2FullEmployer:
        return CpfRates{full[i].Employer, year2Graduated[i].Employee, year2Graduated[i].Graduated};
    }
    return std::nullopt;
}

CpfShares CpfContribution(CpfScheme scheme, int ageBand, Money tw, int voluntaryEmployeePercent,
                          int voluntaryEmployerPercent) {
    const auto rates = RatesOf(scheme, ageBand);
    // None is excluded here because RatesOf returns all-zero rates for it, not nullopt.
    if (!rates || scheme == CpfScheme::None) return {};
    const std::int64_t cents = Cents(tw);
    if (cents <= 50 * 100) return {};
    // Employer only: a $400 wage in band 1 gives 40,000 x 160 = 6,400,000 units, so $64.
    if (cents <= 500 * 100) return {Money(), RoundedDollars(cents * rates->Employer)};
    if (cents < 750 * 100) {
        // A $600 wage in band 1 gives an employee part of 10,000 x 600 = 6,000,000 units. The
        // total is 9,600,000 + 6,000,000 units, which is $156. The employee pays $60 and the
        // employer $96.
        const std::int64_t employee = (cents - 500 * 100) * rates->Graduated;
        const Money total = RoundedDollars(cents * rates->Employer + employee);
        const Money ee = TruncatedDollars(employee);
        return {ee, total - ee};
    }
    // Whole percent times 10 gives per mille, matching the table rates.
    const int employeeRate = rates->Employee + voluntaryEmployeePercent * 10;
    const int employerRate = rates->Employer + voluntaryEmployerPercent * 10;
    const Money total = RoundedDollars(cents * (employeeRate + employerRate));
    // The employer's share is the total less the truncated employee share, so it absorbs the
    // rounding.
    const Money ee = TruncatedDollars(cents * employeeRate);
    return {ee, total - ee};
}

}  // namespace ye::demo
