// The demo data's CPF calculator against the published 2014 rates and worked values.

#include "demo/demo_cpf.h"
#include "tests/support/cpf_worked_values.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::demo;

namespace {
// Whole-dollar Money, used for every expected share below.
Money D(std::int64_t dollars) {
    return Money::Dollars(dollars);
}

// The scheme and age band the demo calculator uses for a rate key and age of the table.
CpfScheme SchemeOf(const char* key) {
    // Only the keys PR1 and PR2 select PR graduated schemes; any other key falls back to Full.
    const QString k = QString::fromLatin1(key);
    if (k == "PR1") return CpfScheme::PrYear1Graduated;
    if (k == "PR2") return CpfScheme::PrYear2Graduated;
    return CpfScheme::Full;
}
int AgeBandOf(double age) {
    // Upper bounds are inclusive: an age of 50 is band 1, 55.5 is band 3, and anything over 65 is
    // band 5.
    return age <= 50 ? 1 : age <= 55 ? 2 : age <= 60 ? 3 : age <= 65 ? 4 : 5;
}
}  // namespace

TEST(DemoCpf, PublishedWorkedValues) {
    // Each published case is computed from its rate key, age and wage text, and both shares must
    // equal its whole-dollar figures.
    for (const auto& c : ye::test::PublishedCpfWorkedValues2014) {
        const CpfShares s = CpfContribution(SchemeOf(c.RateKey), AgeBandOf(c.Age),
                                            *Money::Parse(QString::fromLatin1(c.Wage)));
        EXPECT_EQ(s.Employee, D(c.Employee))
            << c.Name << ": employee " << s.Employee.Text().toStdString();
        EXPECT_EQ(s.Employer, D(c.Employer))
            << c.Name << ": employer " << s.Employer.Text().toStdString();
    }
}

TEST(DemoCpf, SchemesWithoutPublishedValues) {
    struct Case {
        const char* name;
        CpfScheme scheme;
        int band;
        Money tw;
        Money employee;
        Money employer;
    };
    // The second case expects 50 and 40 on a 1000 wage, i.e. 5% and 4%.
    const Case cases[] = {
        {"PR year 1 F/G, TW 1,000", CpfScheme::PrYear1FullEmployer, 1, D(1000), D(50), D(160)},
        {"PR year 1 G/G, age band 2: 4% + 5%", CpfScheme::PrYear1Graduated, 2, D(1000), D(50),
         D(40)},
        {"no CPF", CpfScheme::None, 1, D(3000), D(0), D(0)},
    };
    for (const auto& c : cases) {
        const CpfShares s = CpfContribution(c.scheme, c.band, c.tw);
        EXPECT_EQ(s.Employee, c.employee)
            << c.name << ": employee " << s.Employee.Text().toStdString();
        EXPECT_EQ(s.Employer, c.employer)
            << c.name << ": employer " << s.Employer.Text().toStdString();
    }
}

TEST(DemoCpf, HandWorkedCasesOfEverySchemeAndAgeBand) {
    for (const auto& c : ye::test::HandWorkedCpfCases2014) {
        const QString levy = QString::fromLatin1(c.FundLevy);
        // A fund levy of PR_ER picks the full-employer variant for PR years 1 and 2. Any other PR
        // year leaves the Full scheme.
        const bool fullEmployer = levy == "PR_ER";
        CpfScheme scheme = CpfScheme::Full;
        if (c.PrYear == 1)
            scheme = fullEmployer ? CpfScheme::PrYear1FullEmployer : CpfScheme::PrYear1Graduated;
        else if (c.PrYear == 2)
            scheme = fullEmployer ? CpfScheme::PrYear2FullEmployer : CpfScheme::PrYear2Graduated;
        // The month's wage subject to CPF: ordinary wages up to the ceiling, and the bonus.
        const Money ow = *Money::Parse(QString::fromLatin1(c.Ow));
        // Ordinary wages are capped at the ceiling before the additional wages are added, so only
        // the capped part counts towards the total wage.
        const Money tw =
            std::min(ow, D(OrdinaryWageCeilingDollars)) + *Money::Parse(QString::fromLatin1(c.Aw));
        const CpfShares s = CpfContribution(scheme, c.AgeBand, tw);
        EXPECT_EQ(s.Employee, D(c.Employee))
            << c.Name << ": employee " << s.Employee.Text().toStdString();
        EXPECT_EQ(s.Employer, D(c.Employer))
            << c.Name << ": employer " << s.Employer.Text().toStdString();
    }
}

TEST(DemoCpf, VoluntaryPercentagesRaiseTheFullRates) {
    // The last two arguments are voluntary percentages. 1050 and 900 are 21% and 18% of 5000.
    const CpfShares s = CpfContribution(CpfScheme::Full, 1, D(5000), 1, 2);
    EXPECT_EQ(s.Employee, D(1050));
    EXPECT_EQ(s.Employer, D(900));
    // Below $750 the voluntary percentages do not apply.
    EXPECT_EQ(CpfContribution(CpfScheme::Full, 1, D(600), 1, 2).Employee, D(60));
}

// Each birthday month keeps the old band and the next month switches: June 1964 stays band 1 in
// June 2014 and is band 2 in July. Born 31 March 1959 is band 2 in March 2014 and band 3 in April.
// The October and May birthdays show bands 4 and 5 the month after.
TEST(DemoCpf, AgeBandChangesTheMonthAfterTheBirthday) {
    const QDate dob(1964, 6, 18);
    EXPECT_EQ(CpfAgeBand(dob, 2014, 6), 1);
    EXPECT_EQ(CpfAgeBand(dob, 2014, 7), 2);
    EXPECT_EQ(CpfAgeBand(QDate(1959, 3, 31), 2014, 3), 2);
    EXPECT_EQ(CpfAgeBand(QDate(1959, 3, 31), 2014, 4), 3);
    EXPECT_EQ(CpfAgeBand(QDate(1954, 10, 1), 2014, 11), 4);
    EXPECT_EQ(CpfAgeBand(QDate(1949, 5, 9), 2014, 6), 5);
}

TEST(DemoCpf, SchemeFollowsTheClassAndTheYearOfResidence) {
    // With approval on 10 January 2013, January 2014 is still PR year 1, February 2014 starts year
    // 2 and February 2015 is year 3.
    const QDate approved(2013, 1, 10);
    EXPECT_EQ(PrYearAt(approved, 2014, 1), 1);
    EXPECT_EQ(PrYearAt(approved, 2014, 2), 2);
    EXPECT_EQ(PrYearAt(approved, 2015, 2), 3);
    // PR years 1 and 2 pick the graduated schemes, PR_ER picks the full-employer one, and year 3
    // is Full. A second argument of "NONE" yields None whatever the first, and a PR with no
    // approval date also yields None.
    EXPECT_EQ(SchemeFor("CLASS1", "", {}, 2014, 1), CpfScheme::Full);
    EXPECT_EQ(SchemeFor("PR", "", approved, 2014, 1), CpfScheme::PrYear1Graduated);
    EXPECT_EQ(SchemeFor("PR", "", approved, 2014, 2), CpfScheme::PrYear2Graduated);
    EXPECT_EQ(SchemeFor("PR_ER", "", approved, 2014, 1), CpfScheme::PrYear1FullEmployer);
    EXPECT_EQ(SchemeFor("PR", "", approved, 2015, 2), CpfScheme::Full);
    EXPECT_EQ(SchemeFor("NONE", "NONE", {}, 2014, 1), CpfScheme::None);
    EXPECT_EQ(SchemeFor("CLASS1", "NONE", {}, 2014, 1), CpfScheme::None)
        << "the category that applies wins";
    EXPECT_EQ(SchemeFor("PR", "", {}, 2014, 1), CpfScheme::None) << "a PR without an approval date";
}
