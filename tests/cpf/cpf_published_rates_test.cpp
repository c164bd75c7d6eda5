// The CPF recalculation against contributions worked by hand from the published 2014 rate
// tables, on both stores and with the rate tables the demo company writes: every scheme and
// age band, the wage bands, the ordinary wage ceiling, bonuses and the rounding edges. Also
// what it does when the rate table lacks a row, and with a PR class before the PR approval.

#include "demo/demo_generator.h"
#include "tests/cpf/cpf_fixture.h"
#include "tests/support/cpf_worked_values.h"

using namespace ye;
using namespace ye::cpf;
using namespace ye::cpf::test;

namespace {

QVariant A(const QString& text) {
    return QVariant::fromValue(*Money::Parse(text));
}

// A date of birth in each age band at June 2014 (ages 34.08, 52.42, 57.42, 62.42, 69.42) and a
// PR approval in each year of residence (0.75, 1.50 and 4.42 years).
QDate BirthInBand(int band) {
    static const QDate dob[] = {QDate(1980, 5, 1), QDate(1962, 1, 1), QDate(1957, 1, 1),
                                QDate(1952, 1, 1), QDate(1945, 1, 1)};
    return dob[band - 1];
}
QDate ApprovedForYear(int prYear) {
    static const QDate approved[] = {QDate(2013, 9, 1), QDate(2012, 12, 1), QDate(2010, 1, 1)};
    return approved[prYear - 1];
}

class CpfPublishedRatesTest : public CpfCompany {
protected:
    // The rate tables of the demo company instead of the fixture's rows.
    void UseDemoRateTables() {
        for (const char* table : {"CPFNEW2", "CPFNEW", "CPF"})
            Execute(Db(), QStringLiteral("DELETE FROM ") + QLatin1String(table));
        WriteDemoRateTables(Db());
    }

    // One end-of-month run in June 2014 whose payroll deducted the given CPF, with its YTDEMPL
    // row; aw is paid as a bonus (additional wage).
    void AddJuneRun(const QString& emp, const QString& ow, const QString& aw, const QString& ee,
                    const QString& er) {
        Insert("P_HTRX", {{"PERIOD", "201406"},
                          {"CYCLE", "E"},
                          {"EMPCODE", emp},
                          {"BASIC", A(ow)},
                          {"CPFEMPEE", A(ee)},
                          {"CPFEMPER", A(er)}});
        if (!Money::Parse(aw)->IsZero()) AddLine(emp, "201406", "E", "BONUS", aw.toLatin1());
        AddYtd(emp, "201406", "E",
               {{"CPFOWWAGE", A(ow)},
                {"CPFAWWAGE", A(aw)},
                {"ACTUAL_AW_PAID", A(aw)},
                {"EMPLOYEECPF", A(ee)},
                {"EMPLOYERCPF", A(er)}});
    }
};
YE_BOTH_STORES(CpfPublishedRatesTest);

TEST_P(CpfPublishedRatesTest, CompulsoryCpfOfEverySchemeAndAgeBandIsThePublishedOne) {
    // Each payroll paid the published contribution and $10 more of each share: the
    // recalculation must find exactly $10 voluntary on both sides. A compulsory amount a
    // dollar off shows as 9 or 11.
    UseDemoRateTables();
    int n = 0;
    QStringList names;
    for (const auto& c : ye::test::HandWorkedCpfCases2014) {
        const QString emp = QStringLiteral("C%1").arg(++n, 3, 10, QLatin1Char('0'));
        names << QString::fromLatin1(c.Name);
        QVariantMap columns{{"FUND_LEVY", c.FundLevy}, {"DOB", BirthInBand(c.AgeBand)}};
        if (c.PrYear > 0) columns.insert("PR_APPROVE_DATE", ApprovedForYear(c.PrYear));
        AddEmployee(emp, columns);
        AddJuneRun(emp, c.Ow, c.Aw, QString::number(-(c.Employee + 10)),
                   QString::number(c.Employer + 10));
    }
    const CpfRecalcResult r = Recalc();
    EXPECT_EQ(r.Saved, n);
    EXPECT_TRUE(r.MissingRates.isEmpty()) << r.MissingRates.join(",").toStdString();
    EXPECT_TRUE(r.MemoLines.isEmpty()) << r.MemoLines.join("\n").toStdString();
    for (int i = 0; i < n; ++i) {
        const QString emp = QStringLiteral("C%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        ExpectAmounts(YtdRow(emp, "201406", "E"), {{"NSPRATE", "10"}, {"NSPDAILY", "-10"}},
                      names[i].toUtf8().constData());
    }
}

TEST_P(CpfPublishedRatesTest, AMissingRateRowLeavesTheEmployeeAsHeWasAndIsListed) {
    // The fixture's rate table has the 2nd year PR rates for age 50 and below only.
    AddEmployee("E001");
    AddJuneRun("E001", "3000", "0", "-600", "480");
    AddEmployee(
        "E002",
        {{"FUND_LEVY", "PR"}, {"DOB", QDate(1962, 1, 1)}, {"PR_APPROVE_DATE", QDate(2012, 12, 1)}});
    AddJuneRun("E002", "2000", "0", "-300", "180");
    Execute(Db(), "UPDATE YTDEMPL SET NSPRATE = 7, BONUSP = 3 WHERE EMPCODE = 'E002'");
    AddRun("E002", "201407", "E", "2000", "-300", "180");
    const QStringList before = YtdDump();

    const CpfRecalcResult r = Recalc();
    EXPECT_EQ(r.MissingRates, QStringList{"E002"});
    EXPECT_EQ(r.Saved, 1);
    EXPECT_TRUE(r.Failed.isEmpty());
    // One line for the key and age band, at the first period it was needed.
    EXPECT_EQ(r.MemoLines,
              QStringList{"Employee : E002 ! No CPF rate row for class PR (CPF_CAT PR2), age 52.42 "
                          "(above 50 to 55), period 201406 (CPFNEW2 YEAR 2015): his CPF records "
                          "are left as they were"});
    // Nothing of his changed: no zero compulsory CPF, no row written or added.
    QStringList after = YtdDump();
    QStringList his, hisBefore;
    for (const QString& line : after)
        if (line.startsWith("E002")) his << line;
    for (const QString& line : before)
        if (line.startsWith("E002")) hisBefore << line;
    EXPECT_EQ(his, hisBefore);
    // The other employee is recalculated: 36% of 3,000 is 1,080 (600 / 480), nothing voluntary.
    ExpectAmounts(YtdRow("E001", "201406", "E"), {{"NSPRATE", "0"}, {"OWCPFEMPER", "480"}}, "E001");
}

TEST_P(CpfPublishedRatesTest, PrClassBeforeTheApprovalDateGetsNoPrRatesAndIsListed) {
    // Approved in mid-July 2014: June is before PR status, August is his 1st year.
    UseDemoRateTables();
    AddEmployee("E003", {{"FUND_LEVY", "PR"}, {"PR_APPROVE_DATE", QDate(2014, 7, 15)}});
    AddJuneRun("E003", "2000", "0", "-100", "80");
    AddRun("E003", "201408", "E", "2000", "-100", "80");
    AddYtd("E003", "201408", "E",
           {{"CPFOWWAGE", A("2000")}, {"EMPLOYEECPF", A("-100")}, {"EMPLOYERCPF", A("80")}});

    const CpfRecalcResult r = Recalc();
    EXPECT_EQ(r.Saved, 1);
    EXPECT_TRUE(r.MissingRates.isEmpty());
    EXPECT_EQ(r.MemoLines, QStringList{"Employee : E003 ! Fund class PR before the PR approval "
                                       "date 15/07/2014, period 201406: no PR rates, no "
                                       "compulsory CPF"});
    // June: nothing is compulsory, so all that was paid counts as voluntary.
    ExpectAmounts(YtdRow("E003", "201406", "E"), {{"NSPRATE", "80"}, {"NSPDAILY", "-100"}}, "June");
    // August, 1st year G/G: 9% of 2,000 (100 / 80), as paid.
    ExpectAmounts(YtdRow("E003", "201408", "E"), {{"NSPRATE", "0"}, {"NSPDAILY", "0"}}, "August");
}

}  // namespace
