// CPF rules: ceilings by period, ages, rate keys, rate rows and bands, and the contribution
// formulas with their rounding, checked against the published 2014 rates and worked values.

#include "cpf/cpf_rules.h"
#include "tests/cpf/cpf_rates.h"
#include "tests/support/amounts.h"
#include "tests/support/cpf_worked_values.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::cpf;
using ye::cpf::test::MakeRateRow;
using ye::cpf::test::PublishedRates2014;

namespace {

using ye::test::M;

// Builds the published rate rows filed under the given year and sorts them, because FindRateRow
// takes the first row whose age range holds the age, so an unsorted list could return a later
// band.
std::vector<RateRow> PublishedRows(const QString& year = "2015") {
    std::vector<RateRow> rows;
    for (const auto& p : PublishedRates2014) rows.push_back(MakeRateRow(p, year));
    SortRateRows(rows);
    return rows;
}

TEST(CpfRulesTest, PeriodLimitsFollowTheCeilingOfEachPeriod) {
    // Each case holds the expected value of all five ceiling names as decimal strings, parsed by
    // M, for one period and an optional termination date.
    struct Case {
        const char* name;
        const char* period;
        QDate termination;
        const char* ow;
        const char* owLimit;
        const char* owLimitGov;
        const char* owAw;
        const char* percent;
    };
    const Case cases[] = {
        {"200312", "200312", {}, "72000", "6000", "7000", "100000", "40"},
        {"2004", "200401", {}, "66000", "5500", "6000", "93500", "33"},
        {"2005", "200512", {}, "60000", "5000", "5500", "85000", "30"},
        {"200601", "200601", {}, "54000", "4500", "5000", "76500", "30"},
        {"201108", "201108", {}, "54000", "4500", "5000", "76500", "30"},
        {"201109", "201109", {}, "23333", "5000", "5500", "79333", "30"},
        {"201109 left Aug 2011", "201109", QDate(2011, 8, 31), "23333", "5000", "5500", "76500",
         "30"},
        {"201112 left Sep 2011", "201112", QDate(2011, 9, 1), "23333", "5000", "5500", "79333",
         "30"},
        {"201201", "201201", {}, "60000", "5000", "5500", "85000", "30"},
        {"201412", "201412", {}, "60000", "5000", "5500", "85000", "30"},
        {"201506", "201506", {}, "60000", "5000", "5500", "85000", "30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The termination date can change a result: in 201109 a leaver dated 31 Aug 2011 gets OWAW
        // 76500 instead of 79333, while one dated 1 Sep 2011 keeps 79333 even in 201112.
        EXPECT_EQ(PeriodLimit("OW", c.period, c.termination), M(c.ow));
        EXPECT_EQ(PeriodLimit("OWLIMIT", c.period, c.termination), M(c.owLimit));
        EXPECT_EQ(PeriodLimit("OWLIMITGOV", c.period, c.termination), M(c.owLimitGov));
        EXPECT_EQ(PeriodLimit("OWAW", c.period, c.termination), M(c.owAw));
        EXPECT_EQ(PeriodLimit("PERCENT", c.period, c.termination), M(c.percent));
    }
    // PeriodLimit with no termination date is called with two arguments; a name outside the five
    // above must throw CpfStop, and reaching the next line means it returned.
    try {
        PeriodLimit("OWMAX", "201401");
        ADD_FAILURE() << "an unknown name must stop";
    } catch (const CpfStop& stop) {
        EXPECT_EQ(stop.Message, "Invalid Parameter : OWMAX");
    }
}

// AgeAt counts whole months from the birth month to the period month and ignores the day, so 31
// March and 1 March give the same age; 1980-07 to 2014-01 is 33 years 6 months, 33.50, and one
// month is shown as .08.
TEST(CpfRulesTest, AgeCountsWholeMonthsAndTheBandChangesTheMonthAfterTheBirthday) {
    struct Case {
        const char* period;
        QDate date;
        double years;
    };
    const Case cases[] = {
        {"201403", QDate(1964, 3, 31), 50.00},  // 50th birthday in March: still 50.00
        {"201404", QDate(1964, 3, 1), 50.08},   // the month after
        {"201401", QDate(2013, 1, 31), 1.00},   // PR approved January 2013
        {"201402", QDate(2013, 1, 1), 1.08},
        {"201412", QDate(2014, 12, 31), 0.00},
        {"201401", QDate(1980, 7, 4), 33.50},
        {"201401", QDate(), 114.08},  // a date that is not set is December 1899
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(AgeAt(c.period, c.date), c.years) << c.period << " " << c.years;

    // With a birthday on 15 March 1964, March 2014 is still 50.00 and falls in the first age type;
    // April is 50.08 and moves to the second, because a range's upper bound holds its own value.
    const auto rows = PublishedRows();
    const QDate dob(1964, 3, 15);
    const RateRow* march = FindRateRow(rows, "2015", "S", AgeAt("201403", dob));
    const RateRow* april = FindRateRow(rows, "2015", "S", AgeAt("201404", dob));
    ASSERT_TRUE(march && april);
    EXPECT_EQ(march->AgeType, "1");
    EXPECT_EQ(april->AgeType, "2");
}

// RateKey maps categories to rate keys: PR and PR_ER split at 1.00 and 2.00 years, both bounds
// inclusive. PR_ER keeps the _ER suffix only in the first two years, and any unknown category,
// even "S", gives an empty key.
TEST(CpfRulesTest, RateKeysByCategoryAndYearsAsPermanentResident) {
    struct Case {
        const char* category;
        double prYears;
        const char* key;
    };
    const Case cases[] = {
        {"CLASS1", 0, "S"},     {"COW", 0, "COW"},         {"CSM", 0, "CSM"},
        {"NPE", 0, "NPE"},      {"PEN", 0, "PEN"},         {"PR", 0.5, "PR1"},
        {"PR", 1.00, "PR1"},    {"PR", 1.08, "PR2"},       {"PR", 2.00, "PR2"},
        {"PR", 2.08, "PR3"},    {"PR_ER", 1.00, "PR1_ER"}, {"PR_ER", 1.08, "PR2_ER"},
        {"PR_ER", 2.08, "PR3"}, {"NONE", 0, ""},           {"", 0, ""},
        {"S", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RateKey(c.category, c.prYears), c.key) << c.category << " " << c.prYears;

    // RateLookupYear gives the year after for periods in 2014 and 2015 but keeps 2013 for 201312.
    EXPECT_EQ(RateLookupYear("201401", "2014"), "2015");
    EXPECT_EQ(RateLookupYear("201412", "2014"), "2015");
    EXPECT_EQ(RateLookupYear("201501", "2015"), "2016");
    EXPECT_EQ(RateLookupYear("201506", "2015"), "2016");
    EXPECT_EQ(RateLookupYear("201312", "2013"), "2013");

    // Tables switch at period boundaries: 201009 on uses CpfNew2, 200707 to 201008 CpfNew, 200706
    // and earlier Cpf.
    EXPECT_EQ(RateTableFor("201412"), RateTable::CpfNew2);
    EXPECT_EQ(RateTableFor("201009"), RateTable::CpfNew2);
    EXPECT_EQ(RateTableFor("201008"), RateTable::CpfNew);
    EXPECT_EQ(RateTableFor("200707"), RateTable::CpfNew);
    EXPECT_EQ(RateTableFor("200706"), RateTable::Cpf);
}

// Ages at each upper bound stay in the lower age type; 50.00 is type 1, 50.08 type 2. A key with
// no row for that age, like PR2 at 51 or COW at any age in this set, gives nullptr.
TEST(CpfRulesTest, RateRowIsTheFirstWhoseAgeRangeHoldsTheAge) {
    const auto rows = PublishedRows();
    struct Case {
        const char* key;
        double age;
        const char* ageType;  // nullptr: no row
    };
    const Case cases[] = {
        {"S", 18.00, "1"}, {"S", 50.00, "1"}, {"S", 50.08, "2"},    {"S", 55.00, "2"},
        {"S", 55.08, "3"}, {"S", 60.00, "3"}, {"S", 65.00, "4"},    {"S", 65.08, "5"},
        {"S", 99.00, "5"}, {"PR2", 30, "1"},  {"PR2", 51, nullptr}, {"COW", 30, nullptr},
    };
    for (const auto& c : cases) {
        // FindRateRow matches the year, the key and the age range together.
        const RateRow* r = FindRateRow(rows, "2015", c.key, c.age);
        if (!c.ageType) {
            EXPECT_EQ(r, nullptr) << c.key << " " << c.age;
        } else {
            ASSERT_NE(r, nullptr) << c.key << " " << c.age;
            EXPECT_EQ(r->AgeType, c.ageType) << c.key << " " << c.age;
        }
    }
    EXPECT_EQ(FindRateRow(rows, "2016", "S", 30), nullptr);  // rows are filed by year
}

// Starting from the first published row, the test overrides bands 4 and 5. Band n reads index n-1
// of the row arrays, so Er[3]=17 and Ee[3]=21 feed band 4 as 0.17 and 0.21, and band 5 reads
// S5ErOw and S5AwEe, one stored as a fraction and one as a percentage.
TEST(CpfRulesTest, BandOfAWageAndTheRatesItReads) {
    RateRow row = MakeRateRow(PublishedRates2014[0], "2015");
    row.SalaryTo[3] = Money::Dollars(6000);
    row.SalaryTo[4] = Money::Dollars(8000);
    row.Er[3] = 17;
    row.Ee[3] = 21;
    row.AddEe[3] = Money::Dollars(3);
    row.MinusEr[3] = Money::Dollars(100);
    row.S5ErOw = 0.18;
    row.S5AwEe = 22;
    struct Case {
        const char* wage;
        int band;
        double r;
        double e;
    };
    const Case cases[] = {
        {"0", 0, 0, 0},
        {"50.00", 0, 0, 0},
        {"50.01", 1, 0.16, 0},
        {"500.00", 1, 0.16, 0},
        {"500.01", 2, 0.16, 0.6},
        {"750.00", 2, 0.16, 0.6},
        {"750.01", 3, 0.16, 0.20},
        {"6000.00", 3, 0.16, 0.20},
        {"6000.01", 4, 0.17, 0.21},
        {"8000.00", 4, 0.17, 0.21},
        {"8000.01", 5, 0.18, 0.22},
    };
    for (const auto& c : cases) {
        // Each band's upper salary bound is inclusive: 50.00 is band 0 and 50.01 band 1, and
        // 8000.00 is band 4 while 8000.01 goes to band 5.
        const Band b = ChooseBand(row, M(c.wage));
        EXPECT_EQ(b.Number, c.band) << c.wage;
        EXPECT_DOUBLE_EQ(b.R, c.r) << c.wage;
        EXPECT_DOUBLE_EQ(b.E, c.e) << c.wage;
        EXPECT_EQ(b.S5MaxWageEe, Money::Dollars(1000)) << c.wage;  // always read
    }
    // The add and minus amounts come from the same array index as band 4's rates.
    const Band b4 = ChooseBand(row, Money::Dollars(7000));
    EXPECT_EQ(b4.AddEe, Money::Dollars(3));
    EXPECT_EQ(b4.MinusEr, Money::Dollars(100));

    // Bands 3 and 4 without an employer rate fall through to the band below.
    row.Er[3] = 0;
    // With Er[3] zero, 7000 drops to band 3. With Er[2] also zero, both 7000 and 1000 drop to band
    // 2, so the fall-through can pass more than one band.
    EXPECT_EQ(ChooseBand(row, Money::Dollars(7000)).Number, 3);
    row.Er[2] = 0;
    EXPECT_EQ(ChooseBand(row, Money::Dollars(7000)).Number, 2);
    EXPECT_EQ(ChooseBand(row, Money::Dollars(1000)).Number, 2);
}

// Employee amounts are negative and employer amounts positive, so the total paid is Employer minus
// Employee; the worked table stores all three as positive dollars.
TEST(CpfRulesTest, PublishedWorkedValuesComeOutOfTheFormulas) {
    const auto rows = PublishedRows();
    for (const auto& c : ye::test::PublishedCpfWorkedValues2014) {
        SCOPED_TRACE(c.Name);
        const RateRow* row = FindRateRow(rows, "2015", c.RateKey, c.Age);
        ASSERT_NE(row, nullptr);
        const Money w = M(c.Wage);
        // An empty BackDated means no earlier wage or contribution is taken off.
        const Contribution got = CompulsoryContribution(ChooseBand(*row, w), w, {});
        EXPECT_EQ(got.Employee, Money::Dollars(-c.Employee));
        EXPECT_EQ(got.Employer, Money::Dollars(c.Employer));
        EXPECT_EQ(got.Employer - got.Employee, Money::Dollars(c.Total));
    }
}

TEST(CpfRulesTest, ProductsAreExactAndRoundedOnceAtTheRoundingEdges) {
    // Products ending in ...49995 or ...99995: rounding them to 1/10000 first would carry
    // them over the edge.
    struct Case {
        const char* name;
        int band;
        double r, e;
        const char* minusEe;
        const char* wage;
        int employee, employer;
    };
    const Case cases[] = {
        // 870.27 x 18.5% = 160.99995 (employee 160), x 14% = 121.8378; total 282.83775.
        {"full rates, 50-55", 3, 14, 18.5, "0", "870.27", 160, 123},
        {"band 5, 50-55", 5, 14, 18.5, "0", "870.27", 160, 123},
        // 69.23 x 6.5% = 4.49995 and 128.57 x 3.5% = 4.49995: 4.
        {"employer only, above 65", 1, 6.5, 0, "0", "69.23", 0, 4},
        {"employer only, PR 1st year 60-65", 1, 3.5, 0, "0", "128.57", 0, 4},
        // 0.375 x (533.33 - 500) = 12.49875; 6% x 533.33 = 31.9998; total 44.49855: 44.
        {"phase-in, PR 2nd year 55-60", 2, 6, 0.375, "500", "533.33", 12, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rates are given as percentages and passed through RateFraction, so 14 and 18.5 become
        // 0.14 and 0.185.
        Band b;
        b.Number = c.band;
        b.R = RateFraction(c.r);
        b.E = RateFraction(c.e);
        b.MinusEe = M(c.minusEe);
        // The employer share is the rounded total less the truncated employee share: 282.83775
        // rounds to 283, and 283 - 160 gives 123. In the phase-in case 44 - 12 gives 32.
        const Contribution got = BandContribution(b, M(c.wage));
        EXPECT_EQ(got.Employee, Money::Dollars(-c.employee));
        EXPECT_EQ(got.Employer, Money::Dollars(c.employer));
    }
    // The employee's share of the OW ceiling at the combined rates: 18.5% of 5,000 = 925.
    Band b3;
    b3.Number = 3;
    b3.R = 0.14;
    b3.E = 0.185;
    // 5000 x (0.14 + 0.185) = 1625 in total; the employer gets 1625 - 925 = 700.
    const Contribution ow = CombinedRateContribution(b3, Money::Dollars(5000), 0, 0);
    EXPECT_EQ(ow.Employee, Money::Dollars(-925));
    EXPECT_EQ(ow.Employer, Money::Dollars(700));

    // TruncDollars cuts toward zero, so -160.99995 gives -160, not -161. RoundWhole rounds half
    // away from zero, so -0.5 gives -1.
    EXPECT_EQ(ExactAmount::Product(M("870.27"), 0.185).TruncDollars(), Money::Dollars(160));
    EXPECT_EQ(ExactAmount::Product(M("-870.27"), 0.185).TruncDollars(), Money::Dollars(-160));
    EXPECT_EQ(ExactAmount::Product(M("1.00"), 0.5).RoundWhole(), Money::Dollars(1));
    EXPECT_EQ(ExactAmount::Product(M("-1.00"), 0.5).RoundWhole(), Money::Dollars(-1));
}

// The copy replaces the first three employer rates and the third employee rate with fraction
// forms. Wages 400, 600 and 3333.33 fall in bands 1, 2 and 3, so each replaced rate is used.
TEST(CpfRulesTest, RateStoredAsPercentageOrFractionGivesTheSameContribution) {
    RateRow percent = MakeRateRow(PublishedRates2014[0], "2015");
    RateRow fraction = percent;
    for (int n = 0; n < 3; ++n) fraction.Er[n] = 0.16;
    fraction.Ee[2] = 0.20;
    for (const char* wage : {"400.00", "600.00", "3333.33"}) {
        const Money w = M(wage);
        const Contribution a = CompulsoryContribution(ChooseBand(percent, w), w, {});
        const Contribution b = CompulsoryContribution(ChooseBand(fraction, w), w, {});
        EXPECT_EQ(a.Employee, b.Employee) << wage;
        EXPECT_EQ(a.Employer, b.Employer) << wage;
    }
    // RateFraction keeps 0.17 as it is and divides 17 by 100, while exactly 1 stays 1, read as a
    // fraction.
    EXPECT_DOUBLE_EQ(RateFraction(17), 0.17);
    EXPECT_DOUBLE_EQ(RateFraction(0.17), 0.17);
    EXPECT_DOUBLE_EQ(RateFraction(1), 1);
}

TEST(CpfRulesTest, BackDatedWageAndContributionsOfThePeriod) {
    const RateRow row = MakeRateRow(PublishedRates2014[0], "2015");
    // The fields are, in order, the back-dated wage, its employee share (negative) and its
    // employer share.
    const BackDated back{Money::Dollars(200), Money::Dollars(-40), Money::Dollars(32)};
    // Below 5,000.00 the back-dated wage is taken off: 36% of 800 is 288 (160 + 128).
    Contribution c =
        CompulsoryContribution(ChooseBand(row, Money::Dollars(1000)), Money::Dollars(1000), back);
    // The back-dated shares are added back after the 800 is charged: employee -(160 + 40) = -200,
    // employer 128 + 32 = 160.
    EXPECT_EQ(c.Employee, Money::Dollars(-200));
    EXPECT_EQ(c.Employer, Money::Dollars(160));
    // From 5,000.00 on the wage stays whole.
    c = CompulsoryContribution(ChooseBand(row, Money::Dollars(5000)), Money::Dollars(5000), back);
    // 5000 x 20% = 1000 plus 40 gives 1040; 5000 x 16% = 800 plus 32 gives 832.
    EXPECT_EQ(c.Employee, Money::Dollars(-1040));
    EXPECT_EQ(c.Employer, Money::Dollars(832));
}

TEST(CpfRulesTest, BandFiveAndPortionFormulas) {
    Band b5;
    b5.Number = 5;
    b5.R = 0.16;
    b5.E = 0.20;
    // Band 5: employee = -(whole dollars of w x e); employer = nearest dollar of (r+e) x w +
    // employee.
    Contribution c = BandContribution(b5, M("1112.50"));
    // 1112.50 x 0.20 = 222.5 truncates to 222; 1112.50 x 0.36 = 400.5 rounds to 401; 401 - 222 =
    // 179.
    EXPECT_EQ(c.Employee, Money::Dollars(-222));
    EXPECT_EQ(c.Employer, Money::Dollars(179));

    // Portions: band 1 cuts the employer share to whole dollars instead of rounding it.
    Band b1;
    b1.Number = 1;
    b1.R = 0.16;
    c = PortionContribution(b1, M("53.10"), 0, 0);  // 8.496
    EXPECT_EQ(c.Employer, Money::Dollars(8));
    EXPECT_EQ(c.Employee, Money());
    // With MinusEr at 100, a wage of 99 yields no employer share.
    b1.MinusEr = Money::Dollars(100);
    EXPECT_EQ(PortionContribution(b1, Money::Dollars(99), 0, 0).Employer, Money());

    Band b3;
    b3.Number = 3;
    b3.R = 0.16;
    b3.E = 0.20;
    // Band 3's portion formula gives the same amounts as band 5 for this wage and rates, and a
    // zero wage gives a zero employer share.
    c = PortionContribution(b3, M("1112.50"), 0, 0);
    EXPECT_EQ(c.Employee, Money::Dollars(-222));
    EXPECT_EQ(c.Employer, Money::Dollars(179));
    EXPECT_EQ(PortionContribution(b3, Money(), 0, 0).Employer, Money());

    // Bands 4 and 5 include the voluntary percentages: 5,000 at 20% + 2% and 16% + 20% + 3%.
    Band b4 = b3;
    b4.Number = 4;
    // The third argument adds to the total rate and the fourth to the employee rate: employee 5000
    // x 22% = 1100, total 5000 x 39% = 1950, employer 1950 - 1100 = 850.
    c = PortionContribution(b4, Money::Dollars(5000), 3, 2);
    EXPECT_EQ(c.Employee, Money::Dollars(-1100));
    EXPECT_EQ(c.Employer, Money::Dollars(850));
    // Without voluntary percentages the same band gives 20% and 16% of 5000.
    c = CombinedRateContribution(b3, Money::Dollars(5000), 0, 0);
    EXPECT_EQ(c.Employee, Money::Dollars(-1000));
    EXPECT_EQ(c.Employer, Money::Dollars(800));
}

TEST(CpfRulesTest, RatesApplyExactlyToTheTenThousandth) {
    // ApplyRate keeps four decimal places and rounds the exact product once, half away from zero,
    // with the same magnitude for a negative wage.
    EXPECT_EQ(ApplyRate(M("249.99"), 0.555), M("138.7445"));  // 138.74445, half away from zero
    EXPECT_EQ(ApplyRate(M("-249.99"), 0.555), M("-138.7445"));
    EXPECT_EQ(ApplyRate(M("100"), 0.07), M("7"));
    EXPECT_EQ(ApplyRate(M("749.99"), 18.5 / 100), M("138.7482"));  // 138.748150
    // 0.01 x 0.00004 = 0.0000004, below half of 1/10000, so it rounds to zero.
    EXPECT_EQ(ApplyRate(M("0.01"), 0.00004), M("0"));

    // Shares of a bonus in the period's CPF: whole dollars toward zero, 0 without wage.
    EXPECT_EQ(TruncShare(Money::Dollars(-1800), Money::Dollars(3000), Money::Dollars(8000)),
              Money::Dollars(-675));
    // TruncShare scales the amount by part over whole: -1800 x 3000 / 8000 = -675 exactly, and
    // -1000 x 1 / 3 = -333.33 cut toward zero to -333.
    EXPECT_EQ(TruncShare(Money::Dollars(-1000), Money::Dollars(1), Money::Dollars(3)),
              Money::Dollars(-333));
    // A zero whole returns zero instead of dividing.
    EXPECT_EQ(TruncShare(Money::Dollars(-1000), Money::Dollars(1), Money()), Money());
}

TEST(CpfRulesTest, StoppingMessagesNameTheYear) {
    // Both messages put the year at the start and again after "year:", and they end with the same
    // closing line.
    EXPECT_EQ(DatabaseYearMissingText("2014"),
              "2014 Database Year not defined !\n\nYou never define parameter on year: 2014\n"
              "Close this window and go to Parameter menu first!");
    EXPECT_EQ(ParametersMissingText("2015"),
              "2015 Parameters not defined !\n\nYou never define parameter on year: 2015\n"
              "Close this window and go to Parameter menu first!");
}

}  // namespace
