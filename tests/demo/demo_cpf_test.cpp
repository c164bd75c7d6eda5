// The demo data's CPF calculator against the published 2014 rates and worked values.

#include "demo/demo_cpf.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::demo;

namespace {
Money C(std::int64_t cents) {
    return Money::Cents(cents);
}
Money D(std::int64_t dollars) {
    return Money::Dollars(dollars);
}
}  // namespace

TEST(DemoCpf, PublishedWorkedValuesAndBandEdges) {
    struct Case {
        const char* name;
        CpfScheme scheme;
        int band;
        Money tw;
        Money employee;
        Money employer;
    };
    const Case cases[] = {
        {"TW 50.00: nothing", CpfScheme::Full, 1, C(5000), D(0), D(0)},
        {"TW 50.01: employer only", CpfScheme::Full, 1, C(5001), D(0), D(8)},
        {"TW 500.00: employer 16%", CpfScheme::Full, 1, C(50000), D(0), D(80)},
        {"TW 501.66: employee part under a dollar", CpfScheme::Full, 1, C(50166), D(0), D(81)},
        {"TW 501.67: employee part a dollar", CpfScheme::Full, 1, C(50167), D(1), D(80)},
        {"TW 749.99: graduated", CpfScheme::Full, 1, C(74999), D(149), D(121)},
        {"TW 750.00: full rates", CpfScheme::Full, 1, C(75000), D(150), D(120)},
        {"TW 5,000", CpfScheme::Full, 1, D(5000), D(1000), D(800)},
        {"above 50 to 55, TW 1,000", CpfScheme::Full, 2, D(1000), D(185), D(140)},
        {"above 55 to 60, TW 600: 0.39 x 100", CpfScheme::Full, 3, D(600), D(39), D(63)},
        {"above 60 to 65, TW 1,000", CpfScheme::Full, 4, D(1000), D(75), D(70)},
        {"above 65, TW 1,000", CpfScheme::Full, 5, D(1000), D(50), D(65)},
        {"above 65, TW 400: employer 6.5%", CpfScheme::Full, 5, D(400), D(0), D(26)},
        {"PR year 1 G/G, TW 750: 67.50 rounds up", CpfScheme::PrYear1Graduated, 1, D(750), D(37),
         D(31)},
        {"PR year 1 G/G, TW 400: employer 4%", CpfScheme::PrYear1Graduated, 1, D(400), D(0), D(16)},
        {"PR year 2 G/G, TW 1,000", CpfScheme::PrYear2Graduated, 1, D(1000), D(150), D(90)},
        {"PR year 2 G/G, TW 600: 0.45 x 100", CpfScheme::PrYear2Graduated, 1, D(600), D(45), D(54)},
        {"PR year 1 F/G, TW 1,000", CpfScheme::PrYear1FullEmployer, 1, D(1000), D(50), D(160)},
        {"PR year 1 G/G, age band 2: no published rates", CpfScheme::PrYear1Graduated, 2, D(1000),
         D(0), D(0)},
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

TEST(DemoCpf, VoluntaryPercentagesRaiseTheFullRates) {
    const CpfShares s = CpfContribution(CpfScheme::Full, 1, D(5000), 1, 2);
    EXPECT_EQ(s.Employee, D(1050));
    EXPECT_EQ(s.Employer, D(900));
    // Below $750 the voluntary percentages do not apply.
    EXPECT_EQ(CpfContribution(CpfScheme::Full, 1, D(600), 1, 2).Employee, D(60));
}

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
    const QDate approved(2013, 1, 10);
    EXPECT_EQ(PrYearAt(approved, 2014, 1), 1);
    EXPECT_EQ(PrYearAt(approved, 2014, 2), 2);
    EXPECT_EQ(PrYearAt(approved, 2015, 2), 3);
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
