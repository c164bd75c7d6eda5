#pragma once
// The demo data's own CPF calculator: the published contribution rates from 1 January 2014,
// their ceilings and rounding, for the pay history that the demo company carries. It is not
// the program's CPF recalculation; it only makes believable payroll figures and lets the
// tests check them.
//
// Rules (CPF Board, rates from 1 January 2014, private sector):
// - total wage (TW) of $50 or less: nothing; up to $500: employer only, rate x TW;
//   above $500 and below $750: employer rate x TW plus the employee part g x (TW - 500);
//   $750 and above: employer and employee rates x TW.
// - the month's total is rounded to the nearest dollar (50 cents up), the employee's share
//   drops its cents, the employer's share is the rest.
// - ordinary wages count up to $5,000 a month; additional wages up to $85,000 less the year's
//   ordinary wages subject to CPF.
// - a new age band applies from the month after the 50th, 55th, 60th and 65th birthday.
// - permanent residents in their 1st and 2nd year pay graduated rates in every age band: with
//   graduated employer rates (G/G) or the full employer rate (F/G). Source: CPF Board, "Guide
//   to CPF Contribution Rates from 1 January 2014", the G/G and F/G tables for the 1st and
//   2nd year of SPR status (shared/reference/cpf-2014.md lists the figures).

#include "util/money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace ye::demo {

inline constexpr int OrdinaryWageCeilingDollars = 5000;
inline constexpr int YearWageCeilingDollars = 85000;  // OW + AW, per calendar year and employer

// Which rate schedule applies to an employee in a month.
enum class CpfScheme {
    None,                 // no CPF (foreigners on a work pass)
    Full,                 // citizens, permanent residents from the 3rd year
    PrYear1Graduated,     // PR 1st year, graduated employer and employee rates (G/G)
    PrYear2Graduated,     // PR 2nd year, G/G
    PrYear1FullEmployer,  // PR 1st year, full employer and graduated employee rates (F/G)
    PrYear2FullEmployer   // PR 2nd year, F/G
};

// Rates in per mille of the wage.
struct CpfRates {
    int Employer = 0;   // employer rate (also the employer-only rate up to $500)
    int Employee = 0;   // employee rate from $750
    int Graduated = 0;  // employee part per mille of (TW - 500) between $500 and $750
};

// Both shares as positive whole-dollar amounts.
struct CpfShares {
    Money Employee;
    Money Employer;
    Money Total() const { return Employee + Employer; }
};

// Age band 1..5 (50 and below, above 50 to 55, above 55 to 60, above 60 to 65, above 65) for
// the month (year, month): whole months from the birth month, days ignored, so the band of
// the birthday month is still the lower one.
int CpfAgeBand(const QDate& dob, int year, int month);
// Year of permanent residence at (year, month): 1 up to 12 months after the approval month,
// 2 up to 24 months, 3 afterwards.
int PrYearAt(const QDate& approved, int year, int month);
// The scheme from the payroll's CPF class: CATEGORY when not empty, else FUND_LEVY. "CLASS1"
// is the full rate, "PR" (G/G) and "PR_ER" (F/G) go by the year of residence, anything else
// has no CPF.
CpfScheme SchemeFor(const QString& fundLevy, const QString& category, const QDate& prApproved,
                    int year, int month);
// The rates of a scheme and age band (1..5): the published tables of every scheme and age
// band; nullopt for an age band out of range.
std::optional<CpfRates> RatesOf(CpfScheme scheme, int ageBand);
// The month's contribution on total wage tw. Voluntary percentages (whole percent) raise the
// employee and employer rates from $750. A scheme without rates for the band gives nothing.
CpfShares CpfContribution(CpfScheme scheme, int ageBand, Money tw, int voluntaryEmployeePercent = 0,
                          int voluntaryEmployerPercent = 0);

}  // namespace ye::demo
