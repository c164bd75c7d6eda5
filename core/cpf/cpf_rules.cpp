/*
 * Turns a pay period and an employee's dates into the ceilings, ages and rate keys of a
 * contribution, picks a rate row and wage band, and computes the employee and employer shares.
 * Periods are "YYYYMM" texts compared as strings, so text order is date order. Products of Money
 * and rates are held in ExactAmount as 128-bit integers at 10^13 units per dollar, so each formula
 * rounds once at its end, through DivideRounded or truncating division. A caller finds a row with
 * FindRateRow in rows sorted by SortRateRows, passes it to ChooseBand, and hands the Band to one
 * of the contribution functions.
 */
#include "cpf/cpf_rules.h"

#include "util/date.h"
#include "util/number.h"

#include <algorithm>
#include <cmath>

namespace ye::cpf {

namespace {

// Zero padding keeps the text comparable with periods. An unset date gives "189912", the same
// December 1899 that AgeAt uses, and it sorts before any real period.
QString YearMonth(const QDate& d) {
    if (!DateIsSet(d)) return QStringLiteral("189912");
    return QStringLiteral("%1%2")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'));
}

// The column of the ceiling table a period falls in.
int LimitColumn(const QString& period) {
    // Periods compare as text. The columns cover: up to 2003, 2004, 2005, 2006 to August 2011,
    // September to December 2011, and 2012 on. So "200607" and "201108" both give 3, "201110"
    // gives 4 and "201201" gives 5.
    if (period <= QLatin1String("200312")) return 0;
    const QString year = period.left(4);
    if (year == QLatin1String("2004")) return 1;
    if (year == QLatin1String("2005")) return 2;
    if (period < QLatin1String("201109")) return 3;
    if (period <= QLatin1String("201112")) return 4;
    return 5;
}

// Half away from zero of numerator / denominator, both exact.
__int128 DivideRounded(__int128 numerator, __int128 denominator) {
    // With a positive denominator, C++ truncating division leaves q rounded toward zero and r
    // carrying the numerator's sign, so the halfway test below only needs the size of r. Callers
    // pass RateScale or a multiple of it.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const __int128 q = numerator / denominator;
    const __int128 r = numerator % denominator;
    const __int128 twice = 2 * (r < 0 ? -r : r);
    // Halves move away from zero. 7 / 2 is 3 remainder 1, twice 2 >= 2, so 4. -7 / 2 is -3
    // remainder -1, so -4. 5 / 4 is 1 remainder 1, twice 2 < 4, so 1.
    if (twice >= denominator) return q + (numerator < 0 ? -1 : 1);
    return q;
}

// Times Money's 10^4 this gives the 10^13 units per dollar of ExactAmount.
constexpr std::int64_t RateScale = 1000000000;  // rates are taken to nine decimals

}  // namespace

QString DatabaseYearMissingText(const QString& year) {
    return year +
           QStringLiteral(" Database Year not defined !\n\nYou never define parameter on year: ") +
           year + QStringLiteral("\nClose this window and go to Parameter menu first!");
}

QString ParametersMissingText(const QString& year) {
    return year +
           QStringLiteral(" Parameters not defined !\n\nYou never define parameter on year: ") +
           year + QStringLiteral("\nClose this window and go to Parameter menu first!");
}

Money PeriodLimit(const QString& name, const QString& period, const QDate& terminationDate) {
    // Every table below has six entries, one per LimitColumn result, so col always indexes inside
    // them.
    const int col = LimitColumn(period);
    static const std::int64_t owLimitGov[] = {7000, 6000, 5500, 5000, 5500, 5500};
    static const std::int64_t owLimit[] = {6000, 5500, 5000, 4500, 5000, 5000};
    static const std::int64_t owAw[] = {100000, 93500, 85000, 76500, 79333, 85000};
    static const std::int64_t ow[] = {72000, 66000, 60000, 54000, 23333, 60000};
    static const std::int64_t percent[] = {40, 33, 30, 30, 30, 30};
    // The name is trimmed and upper-cased before matching, so " owaw" finds OWAW; the thrown
    // message shows the name as given.
    const QString key = name.trimmed().toUpper();
    if (key == QLatin1String("OWLIMITGOV")) return Money::Dollars(owLimitGov[col]);
    if (key == QLatin1String("OWLIMIT")) return Money::Dollars(owLimit[col]);
    // The leaver's 76500 equals the column-3 entry, the ceiling of 2006 to August 2011.
    if (key == QLatin1String("OWAW")) {
        // Employees who left before September 2011 keep the ceiling of before.
        if (col == 4 && DateIsSet(terminationDate) &&
            YearMonth(terminationDate) < QLatin1String("201109"))
            return Money::Dollars(76500);
        return Money::Dollars(owAw[col]);
    }
    if (key == QLatin1String("OW")) return Money::Dollars(ow[col]);
    // PERCENT comes back as Money::Dollars of the plain number (30 as 30.00), not as a fraction.
    if (key == QLatin1String("PERCENT")) return Money::Dollars(percent[col]);
    throw CpfStop(QStringLiteral("Invalid Parameter : ") + name);
}

double AgeAt(const QString& period, const QDate& date) {
    // Counts months since year zero; mid(4, 2) reads the month. For "201412" and a date in January
    // 2000: 24180 - 24001 = 179 months, 14.9167 years, 14.92.
    const int periodMonths = period.left(4).toInt() * 12 + period.mid(4, 2).toInt();
    const int dateMonths = DateIsSet(date) ? date.year() * 12 + date.month() : 1899 * 12 + 12;
    return RoundDecimals(2, (periodMonths - dateMonths) / 12.0);
}

int Hundredths(double years) {
    // llround rather than a cast: an age of 50 computed as 49.9999999 would truncate to 4999 and
    // drop into a lower band, while rounding gives 5000.
    return static_cast<int>(std::llround(years * 100.0));
}

RateTable RateTableFor(const QString& period) {
    // Checked from the newest start down: "201009" on gives CPFNEW2, "200707" to "201008" CPFNEW,
    // earlier periods CPF.
    if (period >= QLatin1String("201009")) return RateTable::CpfNew2;
    if (period >= QLatin1String("200707")) return RateTable::CpfNew;
    return RateTable::Cpf;
}

QString RateTableName(RateTable table) {
    switch (table) {
    case RateTable::Cpf:
        return QStringLiteral("CPF");
    case RateTable::CpfNew:
        return QStringLiteral("CPFNEW");
    case RateTable::CpfNew2:
        return QStringLiteral("CPFNEW2");
    }
    // Reached only for a value outside the enum's three members.
    return {};
}

bool IsRateKey(const QString& key) {
    static const char* const keys[] = {"S",   "COW", "CSM", "NPE",    "PEN",
                                       "PR1", "PR2", "PR3", "PR1_ER", "PR2_ER"};
    // Matching is exact and case-sensitive, in the form RateKey and PrRateKey produce.
    for (const char* k : keys)
        if (key == QLatin1String(k)) return true;
    return false;
}

bool IsPrCategory(const QString& category) {
    return category == QLatin1String("PR") || category == QLatin1String("PR_ER");
}

bool BeforePrApproval(double prYears) {
    return Hundredths(prYears) < 0;
}

QString AgeBandText(double age) {
    const int h = Hundredths(age);
    // A boundary belongs to the lower band: 50.00 is "50 and below", 50.01 is "above 50 to 55".
    if (h <= 5000) return QStringLiteral("50 and below");
    if (h <= 5500) return QStringLiteral("above 50 to 55");
    if (h <= 6000) return QStringLiteral("above 55 to 60");
    if (h <= 6500) return QStringLiteral("above 60 to 65");
    return QStringLiteral("above 65");
}

QString PrRateKey(double prYears, bool employerOnly) {
    const int h = Hundredths(prYears);
    // Compared in hundredths: 1.00 gives PR1, 1.01 and 2.00 give PR2, 2.01 gives PR3. A negative
    // value, such as a month before approval, gives an empty key.
    if (h < 0) return {};
    if (h <= 100) return employerOnly ? QStringLiteral("PR1_ER") : QStringLiteral("PR1");
    if (h <= 200) return employerOnly ? QStringLiteral("PR2_ER") : QStringLiteral("PR2");
    return QStringLiteral("PR3");
}

QString RateKey(const QString& category, double prYears) {
    // CLASS1 maps to "S", and the four listed categories are their own keys. Anything else,
    // including lower-case spellings, gives an empty key.
    if (category == QLatin1String("CLASS1")) return QStringLiteral("S");
    if (category == QLatin1String("COW") || category == QLatin1String("CSM") ||
        category == QLatin1String("NPE") || category == QLatin1String("PEN"))
        return category;
    if (category == QLatin1String("PR")) return PrRateKey(prYears, false);
    if (category == QLatin1String("PR_ER")) return PrRateKey(prYears, true);
    return {};
}

QString RateLookupYear(const QString& period, const QString& runYear) {
    // Text bounds on "YYYYMM": "201401" to "201412" read the 2015 rows and "201501" on read the
    // 2016 rows, so runYear only matters up to "201312".
    if (period >= QLatin1String("201401") && period <= QLatin1String("201412"))
        return QStringLiteral("2015");
    if (period >= QLatin1String("201501")) return QStringLiteral("2016");
    return runYear;
}

void SortRateRows(std::vector<RateRow>& rows) {
    // Stable, so rows with equal YEAR, CPF_CAT and CPF_AGE_TYPE keep their load order, which
    // decides which of them FindRateRow reaches first.
    std::stable_sort(rows.begin(), rows.end(), [](const RateRow& a, const RateRow& b) {
        if (a.Year != b.Year) return a.Year < b.Year;
        if (a.Category != b.Category) return a.Category < b.Category;
        return a.AgeType < b.AgeType;
    });
}

const RateRow* FindRateRow(const std::vector<RateRow>& rows, const QString& year,
                           const QString& key, double age) {
    const int ageH = Hundredths(age);
    // The search compares YEAR then CPF_CAT only, so it lands on the first row of (year, key), or
    // past them when there is none.
    auto it = std::lower_bound(rows.begin(), rows.end(), std::make_pair(year, key),
                               [](const RateRow& r, const auto& k) {
                                   if (r.Year != k.first) return r.Year < k.first;
                                   return r.Category < k.second;
                               });
    // The walk stops at the first row of another year or category. Inside the range the rows are
    // in CPF_AGE_TYPE order, not AGE_FROM order.
    for (; it != rows.end() && it->Year <= year && it->Category == key; ++it) {
        if (Hundredths(it->AgeFrom) > ageH) continue;
        // With rows 0 to 50 and 50 to 55, age 50.00 takes the first, since AGE_TO 50 is not below
        // it. Age 50.01 passes over the first and takes the second.
        if (Hundredths(it->AgeTo) == 0 || Hundredths(it->AgeTo) >= ageH) return &*it;
    }
    return nullptr;
}

double RateFraction(double stored) {
    // A stored 1 is not above 1 and stays 1, a rate of 100%. A stored 0.5 is taken as a fraction,
    // not as half a percent.
    return stored > 1 ? stored / 100.0 : stored;
}

Band ChooseBand(const RateRow& row, Money wage) {
    Band b;
    b.S5MaxWageEr = row.S5MaxWageEr;
    b.S5MaxWageEe = row.S5MaxWageEe;
    auto take = [&](int n) {
        b.Number = n;
        b.R = RateFraction(row.Er[n - 1]);
        b.E = RateFraction(row.Ee[n - 1]);
        b.AddEr = row.AddEr[n - 1];
        b.AddEe = row.AddEe[n - 1];
        b.MinusEr = row.MinusEr[n - 1];
        b.MinusEe = row.MinusEe[n - 1];
    };
    // Band 5 uses its own S5 rates and leaves the add and minus amounts at zero. Take limits 10,
    // 20, 30, 40, 50: a wage of 45 whose band-4 employer rate is 0 falls to the band-3 test, and
    // to band 2 if that rate is 0 too. A wage of 10 or less stays band 0 with zero rates.
    if (wage > row.SalaryTo[4]) {
        b.Number = 5;
        b.R = RateFraction(row.S5ErOw);
        b.E = RateFraction(row.S5AwEe);
    } else if (wage > row.SalaryTo[3] && row.Er[3] != 0) {
        take(4);
    } else if (wage > row.SalaryTo[2] && row.Er[2] != 0) {
        take(3);
    } else if (wage > row.SalaryTo[1]) {
        take(2);
    } else if (wage > row.SalaryTo[0]) {
        take(1);
    }
    return b;
}

Money ApplyRate(Money amount, double rate) {
    // The rate is scaled to nine decimals before multiplying. For 870.27 (raw 8702700) at 0.185 (k
    // 185000000) the result is 1609999.5 raw, rounded half away from zero to 161.0000; ExactAmount
    // would keep 160.99995.
    const __int128 k = std::llround(rate * static_cast<double>(RateScale));
    return Money::FromRaw(static_cast<std::int64_t>(
        DivideRounded(static_cast<__int128>(amount.Raw()) * k, RateScale)));
}

// A Money moves to the same 10^13 units per dollar as a product, so amounts and products add
// exactly.
ExactAmount::ExactAmount(Money m) : units_(static_cast<__int128>(m.Raw()) * RateScale) {}

ExactAmount ExactAmount::Product(Money amount, double rate) {
    ExactAmount a;
    // No rounding happens here: raw times the rate at nine decimals stays exact until RoundWhole
    // or TruncDollars.
    a.units_ =
        static_cast<__int128>(amount.Raw()) * std::llround(rate * static_cast<double>(RateScale));
    return a;
}

ExactAmount ExactAmount::operator+(ExactAmount o) const {
    ExactAmount a;
    a.units_ = units_ + o.units_;
    return a;
}

ExactAmount ExactAmount::operator-() const {
    ExactAmount a;
    a.units_ = -units_;
    return a;
}

Money ExactAmount::RoundWhole() const {
    // 10^4 Money units times 10^9 rate units per dollar. 160.99995 is held as 1609999500000000,
    // which rounds to 161 here.
    const __int128 perDollar = static_cast<__int128>(Money::Scale) * RateScale;
    return Money::Dollars(static_cast<std::int64_t>(DivideRounded(units_, perDollar)));
}

Money ExactAmount::TruncDollars() const {
    const __int128 perDollar = static_cast<__int128>(Money::Scale) * RateScale;
    // Integer division truncates toward zero, so 160.99995 gives 160 and -160.99995 gives -160.
    return Money::Dollars(static_cast<std::int64_t>(units_ / perDollar));
}

namespace {

// The part of a contribution at one rate: (w - minus) x rate + add, exact.
ExactAmount RatePart(Money w, Money minus, double rate, Money add) {
    // w - minus is not clamped here; PortionContribution checks w against minus before calling.
    return ExactAmount::Product(w - minus, rate) + ExactAmount(add);
}

// Employee and employer parts at their own rates: the total rounded once to the nearest
// dollar, the employee's share without its cents, the employer's share the rest.
Contribution SplitParts(ExactAmount eePart, ExactAmount erPart) {
    Contribution c;
    // Example: parts 160.99995 and 200.50 total 361.49995, rounded to 361; the employee share is
    // -160 and the employer share 361 - 160 = 201.
    const Money total = (eePart + erPart).RoundWhole();
    c.Employee = -eePart.TruncDollars();
    c.Employer = total + c.Employee;
    return c;
}

}  // namespace

Contribution BandContribution(const Band& band, Money w) {
    Contribution c;
    switch (band.Number) {
    case 5:
        // Multiplying -w keeps the employee share negative, and truncation toward zero drops its
        // cents: 1000.50 at 0.2 gives -200.10, kept as -200.
        c.Employee = ExactAmount::Product(-w, band.E).TruncDollars();
        c.Employer =
            (ExactAmount::Product(w, band.R + band.E) + ExactAmount(c.Employee)).RoundWhole();
        break;
    case 2:
    case 3:
    case 4:
        c = SplitParts(band.E != 0 ? RatePart(w, band.MinusEe, band.E, band.AddEe) : ExactAmount(),
                       band.R != 0 ? RatePart(w, band.MinusEr, band.R, band.AddEr) : ExactAmount());
        break;
    case 1:
        // Band 1 leaves the employee share at zero.
        c.Employer =
            band.R != 0 ? ExactAmount::Product(w - band.MinusEr, band.R).RoundWhole() : Money();
        break;
    // Band 0 and any other number leave both shares at zero.
    default:
        break;
    }
    return c;
}

Contribution CompulsoryContribution(const Band& band, Money w, const BackDated& back) {
    // The back-dated wage comes off only below 5,000.00: 4,000 with 1,000 back-dated is charged on
    // 3,000, while 6,000 is charged whole. The back-dated shares are added in both cases.
    if (w < Money::Dollars(5000)) w -= back.Wage;
    Contribution c = BandContribution(band, w);
    c.Employee += back.Employee;
    c.Employer += back.Employer;
    return c;
}

Contribution CombinedRateContribution(const Band& band, Money w, double vr, double ve) {
    Contribution c;
    // ve is a percentage and band.E a fraction: ve 2 with E 0.2 charges 22% of w.
    c.Employee = -ExactAmount::Product(w, ve / 100.0 + band.E).TruncDollars();
    c.Employer = (ExactAmount::Product(w, band.R + band.E + vr / 100.0) + ExactAmount(c.Employee))
                     .RoundWhole();
    return c;
}

Contribution PortionContribution(const Band& band, Money w, double vr, double ve) {
    Contribution c;
    switch (band.Number) {
    case 0:
    case 1:
        // Employer only, truncated to whole dollars here rather than rounded as in
        // BandContribution. A wage below MinusEr gives nothing, and band 0 has rate 0 from
        // ChooseBand, so it yields 0.
        if (w >= band.MinusEr)
            c.Employer = ExactAmount::Product(w - band.MinusEr, band.R).TruncDollars();
        break;
    case 2:
    case 3:
        // Each part counts only while w is above its own minus amount, so neither part goes
        // negative.
        c = SplitParts(
            w > band.MinusEe ? RatePart(w, band.MinusEe, band.E, band.AddEe) : ExactAmount(),
            w > band.MinusEr ? RatePart(w, band.MinusEr, band.R, band.AddEr) : ExactAmount());
        break;
    default:
        // Bands 4 and 5, and any number not listed, ignore the add and minus amounts and use the
        // combined rates with the voluntary percentages.
        c = CombinedRateContribution(band, w, vr, ve);
        break;
    }
    return c;
}

Money TruncShare(Money amount, Money numerator, Money denominator) {
    // A zero denominator gives 0 instead of dividing.
    if (denominator.IsZero()) return {};
    // amount x numerator / denominator in raw units, cut to whole dollars toward zero.
    const __int128 product = static_cast<__int128>(amount.Raw()) * numerator.Raw();
    // All three values are in dollars x 10^4, so dividing by denominator x 10^4 leaves dollars.
    // For example, 1000 x 1 / 3 gives 333.
    const __int128 perDollar = static_cast<__int128>(denominator.Raw()) * Money::Scale;
    return Money::Dollars(static_cast<std::int64_t>(product / perDollar));
}

}  // namespace ye::cpf
