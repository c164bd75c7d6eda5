#pragma once
// CPF contribution rules: the period-dependent ceilings, ages, rate keys, the rate row and
// wage band of a contribution and the contribution formulas with their rounding. Amounts are
// Money (dollars x 10000); rates are the stored floating values, where a rate above 1 is a
// percentage and a rate of at most 1 a fraction. Employee contributions are negative, as in
// the payroll tables.

#include "util/money.h"

#include <QDate>
#include <QString>
#include <stdexcept>
#include <vector>

namespace ye::cpf {

// An error that stops the whole recalculation; Message is shown to the user as it stands.
class CpfStop : public std::runtime_error {
public:
    explicit CpfStop(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// The stopping messages of a year without company parameters (PAYPARA1) and of a year
// without IRAS parameters (IR8APARA).
QString DatabaseYearMissingText(const QString& year);
QString ParametersMissingText(const QString& year);

// A period-dependent constant by name: OWLIMITGOV, OWLIMIT (monthly ordinary wage ceiling),
// OWAW (yearly ordinary plus additional wage ceiling), OW (yearly ordinary wage ceiling) and
// PERCENT. terminationDate only matters for OWAW of September to December 2011. Any other
// name throws CpfStop("Invalid Parameter : " + name).
Money PeriodLimit(const QString& name, const QString& period, const QDate& terminationDate = {});

// Years from the month of date to the month of period ("YYYYMM"), days ignored, rounded to
// two decimals: born in March 1964 gives 50.00 for "201403" and 50.08 for "201404". A date
// that is not set counts as December 1899.
double AgeAt(const QString& period, const QDate& date);
// An age or a count of years in hundredths, the precision at which ages are compared.
int Hundredths(double years);

// The rate table that holds the rates of a period.
enum class RateTable { Cpf, CpfNew, CpfNew2 };
RateTable RateTableFor(const QString& period);
QString RateTableName(RateTable table);

// The CPF_CAT a category is looked up with; "" when the category has no rate key (no
// compulsory contribution is computed for it). prYears are the years as permanent resident
// at the period (AgeAt of PR_APPROVE_DATE); they matter for "PR" and "PR_ER" only.
QString RateKey(const QString& category, double prYears);
// "PR1", "PR2", "PR3" by years as permanent resident; with employerOnly "PR1_ER", "PR2_ER"
// and, from the third year on, "PR3" (the third group has no employer-only key). Before the
// month of PR approval (negative years) there is no PR rate: "" (no CPF is due, as for a
// foreigner).
QString PrRateKey(double prYears, bool employerOnly);
// Whether a CPF_CAT is one that RateKey gives: "S", "COW", "CSM", "NPE", "PEN", "PR1", "PR2",
// "PR3", "PR1_ER", "PR2_ER".
bool IsRateKey(const QString& key);
// Whether a category is charged by the years as permanent resident ("PR", "PR_ER").
bool IsPrCategory(const QString& category);
// Whether a permanent resident's class applies before his PR approval: years below 0.
bool BeforePrApproval(double prYears);
// The published age band of an age: "50 and below", "above 50 to 55", "above 55 to 60",
// "above 60 to 65", "above 65" (ages at two decimals).
QString AgeBandText(double age);
// The YEAR under which the rate rows of a period are filed: "2015" for the periods of 2014,
// "2016" from January 2015 on, otherwise runYear.
QString RateLookupYear(const QString& period, const QString& runYear);

// One row of a CPFNEW or CPFNEW2 rate table. Index n of the band arrays is band n + 1.
struct RateRow {
    QString Year;
    QString Category;  // CPF_CAT
    QString AgeType;   // CPF_AGE_TYPE
    double AgeFrom = 0;
    double AgeTo = 0;  // 0: no upper end
    Money SalaryTo[5];
    double Er[4] = {0, 0, 0, 0};
    double Ee[4] = {0, 0, 0, 0};
    Money AddEr[4], AddEe[4], MinusEr[4], MinusEe[4];
    double S5ErOw = 0;
    double S5AwEe = 0;
    Money S5MaxWageEr, S5MaxWageEe;
};

// Sorts rows in the order of the rate table's index: YEAR, CPF_CAT, CPF_AGE_TYPE.
void SortRateRows(std::vector<RateRow>& rows);
// The row for an age among the rows of (year, key) in index order: rows whose AGE_FROM is
// above the age are skipped, the first whose AGE_TO is 0 or not below the age is taken.
// Ages compare at two decimals. nullptr when no row matches. rows must be sorted.
const RateRow* FindRateRow(const std::vector<RateRow>& rows, const QString& year,
                           const QString& key, double age);

// A rate as a fraction: 17 gives 0.17, 0.17 stays 0.17.
double RateFraction(double stored);

// The wage band of a rate row and its rates as fractions.
struct Band {
    int Number = 0;  // 0 to 5
    double R = 0;    // employer rate
    double E = 0;    // employee rate
    Money AddEr, AddEe, MinusEr, MinusEe;
    Money S5MaxWageEr, S5MaxWageEe;
};
// The band of a wage: band 5 above SALARY_TO5; band 4 above SALARY_TO4 and band 3 above
// SALARY_TO3 only when their employer rate is not 0; band 2 above SALARY_TO2; band 1 above
// SALARY_TO1; otherwise band 0 (no contribution). A wage equal to a limit stays in the lower
// band.
Band ChooseBand(const RateRow& row, Money wage);

// amount x rate, exact to 1/10000 (half away from zero). The rate is taken to nine decimals,
// so that 0.555 or 18.5 / 100 stored in binary do not move a product across a rounding edge.
Money ApplyRate(Money amount, double rate);

// An amount that holds products of amounts and rates exactly: dollars x 10^13, the product of
// an amount (x 10^4) and a rate taken to nine decimals (x 10^9). Contributions add their parts
// in it and round once at the end, so that a part such as 870.27 x 18.5% = 160.99995 stays
// below 161 instead of being carried over the dollar by an earlier rounding.
class ExactAmount {
public:
    ExactAmount() = default;
    explicit ExactAmount(Money m);
    // amount x rate, exact; the rate is a fraction (0.185), taken to nine decimals.
    static ExactAmount Product(Money amount, double rate);

    ExactAmount operator+(ExactAmount o) const;
    ExactAmount operator-() const;
    // The nearest whole dollar, halves away from zero.
    Money RoundWhole() const;
    // Whole dollars, toward zero.
    Money TruncDollars() const;

private:
    __int128 units_ = 0;
};

struct Contribution {
    Money Employee;  // negative or 0
    Money Employer;
};

// Back-dated CPF paid in the period for earlier periods.
struct BackDated {
    Money Wage;
    Money Employee;
    Money Employer;
};

// The contribution of a band on wage w, without back-dated amounts. Every product of a wage
// and a rate is exact (ExactAmount); the rounding below is the only one:
// band 5: employee = whole dollars of -(w x e) toward zero; employer = the nearest dollar of
// (r + e) x w + employee. Bands 2 to 4: the employee part (w - MINUS_EE) x e + ADD_EE and the
// employer part (w - MINUS_ER) x r + ADD_ER (each 0 when its rate is 0); the total rounded to
// the nearest dollar; the employee share is the employee part without cents, the employer
// share the total less it. Band 1: employer only, (w - MINUS_ER) x r to the nearest dollar.
// Band 0: nothing.
Contribution BandContribution(const Band& band, Money w);
// The compulsory contribution on wage w: below 5,000.00 the back-dated wage is taken off w
// first; the back-dated contributions are added to the result.
Contribution CompulsoryContribution(const Band& band, Money w, const BackDated& back);
// The contribution on a part w of the wage (the additional wages of a run). vr and ve are
// the voluntary employer and employee percentages (2 means 2%); bands 4 and 5 include them.
Contribution PortionContribution(const Band& band, Money w, double vr, double ve);
// The contribution at the combined rates of bands 4 and 5 on w: employee = -(whole dollars of
// (ve / 100 + e) x w); employer = the nearest dollar of (r + e + vr / 100) x w + employee.
Contribution CombinedRateContribution(const Band& band, Money w, double vr, double ve);

// Whole dollars, toward zero, of amount x numerator / denominator computed exactly; 0 when
// the denominator is 0.
Money TruncShare(Money amount, Money numerator, Money denominator);

}  // namespace ye::cpf
