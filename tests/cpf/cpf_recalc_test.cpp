// "&Process" of the CPF recalculation on small companies, on both stores: the YTDEMPL
// portions, voluntary and bonus columns, P_HTRX.CPF_WAGE, EMPBONUS and MEMO rows it leaves.

#include "tests/cpf/cpf_fixture.h"

#include "data/schema.h"

#include <QSqlDatabase>

using namespace ye;
using namespace ye::cpf;
using namespace ye::cpf::test;

namespace {

QVariant A(const char* text) {
    return QVariant::fromValue(M(text));
}

class CpfRecalcTest : public CpfCompany {};
YE_BOTH_STORES(CpfRecalcTest);

TEST_P(CpfRecalcTest, MonthAboveTheOrdinaryWageCeiling) {
    // Basic 10,000 and transport 500: OW 10,500, charged up to the 5,000 ceiling.
    AddEmployee("E001");
    AddRun("E001", "201401", "E", "10000", "-1000", "800", {{"CPF_WAGE", A("5000")}});
    AddLine("E001", "201401", "E", "TRANS", "500");
    AddYtd("E001", "201401", "E",
           {{"CPFOWWAGE", A("5000")},
            {"EMPLOYEECPF", A("-1000")},
            {"EMPLOYERCPF", A("800")},
            {"NSPRATE", A("50")},
            {"BONUSP", A("7")},
            {"ACTUAL_AW_PAID", A("0")}});
    // A run whose payroll deducted nothing.
    AddRun("E001", "201402", "E", "0", "0", "0", {{"CPF_WAGE", A("100")}});
    AddYtd("E001", "201402", "E", {{"CPFOWWAGE", A("0")}});

    CpfRecalcOptions options;
    options.RecalcWages = true;
    const CpfRecalcResult r = Recalc(options);
    EXPECT_EQ(r.Saved, 1);
    EXPECT_TRUE(r.Failed.isEmpty());
    EXPECT_TRUE(Prompter.Texts().isEmpty()) << Prompter.Texts().join("|").toStdString();

    ExpectAmounts(YtdRow("E001", "201401", "E"),
                  {{"CPFOWWAGE", "10500"},
                   {"CPFAWWAGE", "0"},
                   {"EMPLOYEECPF", "-1000"},
                   {"EMPLOYERCPF", "800"},
                   {"OWCPFEMPEE", "-1000"},
                   {"OWCPFEMPER", "800"},
                   {"AWCPFEMPEE", "0"},
                   {"AWCPFEMPER", "0"},
                   {"NSPRATE", "0"},
                   {"NSPDAILY", "0"},
                   {"BONUSP", "0"},
                   {"BONUSPEE", "0"},
                   {"BONUSPER", "0"}},
                  "January");
    const auto wages = SelectRows(Db(), "SELECT PERIOD, CPF_WAGE FROM P_HTRX ORDER BY PERIOD");
    ASSERT_EQ(wages.size(), 2u);
    EXPECT_EQ(wages[0].Amount("CPF_WAGE"), M("10500"));
    EXPECT_EQ(wages[1].Amount("CPF_WAGE"), Money());  // no CPF deducted: no CPF wage
}

TEST_P(CpfRecalcTest, WithoutTheHiddenOptionsThePayrollWagesStay) {
    AddEmployee("E001");
    AddRun("E001", "201401", "E", "10000", "-1000", "800", {{"CPF_WAGE", A("5000")}});
    AddYtd("E001", "201401", "E",
           {{"CPFOWWAGE", A("5000")}, {"EMPLOYEECPF", A("-990")}, {"EMPLOYERCPF", A("800")}});
    Recalc();
    ExpectAmounts(YtdRow("E001", "201401", "E"),
                  {{"CPFOWWAGE", "5000"},
                   {"EMPLOYEECPF", "-990"},
                   {"EMPLOYERCPF", "800"},
                   {"OWCPFEMPEE", "-990"},
                   {"OWCPFEMPER", "800"}},
                  "January");
    EXPECT_EQ(SelectOne(Db(), "SELECT CPF_WAGE FROM P_HTRX").Amount("CPF_WAGE"), M("5000"));
}

TEST_P(CpfRecalcTest, PeriodWithAnEndOfMonthAndABonusRun) {
    // December: salary 4,000 in "E", a bonus of 8,000 in "B". The whole period's portions land
    // on the "E" row: OW 4,000 at 36% (800 / 640), AW 8,000 at 36% (1,600 / 1,280).
    AddEmployee("E002");
    AddRun("E002", "201412", "E", "4000", "-800", "640");
    AddRun("E002", "201412", "B", "0", "-1600", "1280");
    AddLine("E002", "201412", "B", "BONUS", "8000");
    AddYtd("E002", "201412", "E",
           {{"CPFOWWAGE", A("4000")}, {"EMPLOYEECPF", A("-800")}, {"EMPLOYERCPF", A("640")}});
    AddYtd("E002", "201412", "B",
           {{"CPFAWWAGE", A("8000")},
            {"ACTUAL_AW_PAID", A("8000")},
            {"EMPLOYEECPF", A("-1600")},
            {"EMPLOYERCPF", A("1280")},
            {"AWCPFEMPEE", A("-5")}});
    Recalc();
    ExpectAmounts(YtdRow("E002", "201412", "E"),
                  {{"OWCPFEMPEE", "-800"},
                   {"OWCPFEMPER", "640"},
                   {"AWCPFEMPEE", "-1600"},
                   {"AWCPFEMPER", "1280"},
                   {"NSPRATE", "0"},
                   {"NSPDAILY", "0"}},
                  "end of month row");
    ExpectAmounts(YtdRow("E002", "201412", "B"),
                  {{"OWCPFEMPEE", "0"},
                   {"OWCPFEMPER", "0"},
                   {"AWCPFEMPEE", "0"},
                   {"AWCPFEMPER", "0"},
                   {"CPFAWWAGE", "8000"},
                   {"NSPRATE", "0"},
                   {"NSPDAILY", "0"}},
                  "bonus row");
}

TEST_P(CpfRecalcTest, NextYearBonusReportedForTheIncomeYear) {
    ReportNextYearBonuses();
    // The payroll's bonus of E003's February run: the recalculation writes its CPF columns and
    // keeps BONUS, which the IR8S reads for the bonus adjustment of additional wages.
    Insert("EMPBONUS",
           {{"EMPCODE", "E003"}, {"PERIOD", "201502"}, {"CYCLE", "B"}, {"BONUS", 3000.0}});
    // E003: the February 2015 bonus of 3,000 at the same key both ways: December's voluntary
    // amounts stay, EMPBONUS receives 36% of 3,000.
    AddEmployee("E003");
    // E004: a permanent resident in his first year by category; pair A by the CLASS1 key
    // (600 / 480), pair B by PR1 (5% / 4%: 150 / 120).
    AddEmployee("E004", {{"CATEGORY", "PR"}, {"PR_APPROVE_DATE", QDate(2014, 6, 20)}});
    for (const char* e : {"E003", "E004"}) {
        AddRun(e, "201412", "E", "4000", "-800", "640");
        AddYtd(e, "201412", "E",
               {{"CPFOWWAGE", A("4000")}, {"EMPLOYEECPF", A("-800")}, {"EMPLOYERCPF", A("640")}});
        AddRun(e, "201502", "E", "4000", "-800", "640");
        AddYtd(e, "201502", "E",
               {{"CPFOWWAGE", A("4000")}, {"EMPLOYEECPF", A("-800")}, {"EMPLOYERCPF", A("640")}});
        AddRun(e, "201502", "B", "0", "-600", "480");
        AddLine(e, "201502", "B", "BONUSPNY", "3000");
        AddYtd(e, "201502", "B",
               {{"CPFAWWAGE", A("3000")},
                {"ACTUAL_AW_PAID", A("3000")},
                {"EMPLOYEECPF", A("-600")},
                {"EMPLOYERCPF", A("480")}});
    }
    const CpfRecalcResult r = Recalc();
    EXPECT_EQ(r.Saved, 2);
    EXPECT_TRUE(Prompter.Texts(PromptKind::Error).isEmpty())
        << Prompter.Texts().join("|").toStdString();

    ExpectAmounts(
        YtdRow("E003", "201412", "E"),
        {{"NSPRATE", "0"}, {"NSPDAILY", "0"}, {"OWCPFEMPEE", "-800"}, {"OWCPFEMPER", "640"}},
        "E003 December");
    ExpectAmounts(
        YtdRow("E003", "201502", "B"),
        {{"BONUSP", "3000"}, {"BONUSPEE", "-600"}, {"BONUSPER", "0"}, {"AWCPFEMPEE", "0"}},
        "E003 bonus run");
    // February was paid at the compulsory rates: nothing voluntary, although the CPF on the
    // bonus alone (600 / 480) is less than the period's.
    ExpectAmounts(YtdRow("E003", "201502", "E"),
                  {{"OWCPFEMPEE", "-800"},
                   {"OWCPFEMPER", "640"},
                   {"AWCPFEMPEE", "-600"},
                   {"AWCPFEMPER", "480"},
                   {"NSPRATE", "0"},
                   {"NSPDAILY", "0"}},
                  "E003 February");

    // E004 in December: compulsory at PR1 (200 / 160), so 600 / 480 of what was paid is
    // voluntary; the bonus moves 480 - 120 and 600 - 150 more into December.
    ExpectAmounts(YtdRow("E004", "201412", "E"), {{"NSPRATE", "840"}, {"NSPDAILY", "-1050"}},
                  "E004 December");
    // February 2015 at PR1 on 7,000 (350 / 280) against 1,400 / 1,120 paid.
    ExpectAmounts(YtdRow("E004", "201502", "E"), {{"NSPRATE", "840"}, {"NSPDAILY", "-1050"}},
                  "E004 February");

    const auto bonus = SelectRows(Db(), "SELECT * FROM EMPBONUS ORDER BY EMPCODE");
    ASSERT_EQ(bonus.size(), 2u);
    EXPECT_EQ(bonus[0].Text("EMPCODE"), "E003");
    EXPECT_EQ(bonus[0].Text("PERIOD"), "201502");
    EXPECT_EQ(bonus[0].Text("CYCLE"), "B");
    EXPECT_EQ(bonus[0].Amount("ACT_AWCPFEMPEE"), M("-600"));
    EXPECT_EQ(bonus[0].Amount("ACT_AWCPFEMPER"), M("480"));
    EXPECT_EQ(bonus[0].Float("BONUS"), 3000.0);
    EXPECT_EQ(bonus[1].Amount("ACT_AWCPFEMPEE"), M("-150"));
    EXPECT_EQ(bonus[1].Amount("ACT_AWCPFEMPER"), M("120"));
}

TEST_P(CpfRecalcTest, NextYearMonthsAreLeftAloneUnlessBonusesAreReportedForTheIncomeYear) {
    Insert("PAYPARA1", {{"YEAR", "2015"}, {"COMPANY", "Lim Engineering Pte Ltd"}});
    AddEmployee("E003");
    AddRun("E003", "201502", "B", "0", "-600", "480");
    AddLine("E003", "201502", "B", "BONUSPNY", "3000");
    AddYtd("E003", "201502", "B",
           {{"CPFAWWAGE", A("3000")},
            {"ACTUAL_AW_PAID", A("3000")},
            {"EMPLOYEECPF", A("-600")},
            {"EMPLOYERCPF", A("480")},
            {"BONUSPEE", A("-1")}});
    Insert("EMPBONUS",
           {{"EMPCODE", "E003"}, {"PERIOD", "201502"}, {"CYCLE", "B"}, {"BONUS", 3000.0}});
    const QStringList before = YtdDump();
    Recalc();
    EXPECT_EQ(YtdDump(), before);
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM EMPBONUS").size(), 1u);
}

TEST_P(CpfRecalcTest, VoluntaryContributionsArePaidAboveTheCompulsoryAmounts) {
    // E005 pays 2% and his employer 3% above the compulsory 36% of 4,000 (800 / 640).
    AddEmployee("E005", {{"EE_VOLNTRY_FUND", 2.0}, {"ER_VOLNTRY_FUND", 3.0}});
    Insert("EMPVOL",
           {{"EMP_NO", "E005"}, {"PERIOD", "201403"}, {"EE_VOL", A("2")}, {"ER_VOL", A("3")}});
    AddRun("E005", "201403", "E", "4000", "-880", "760");
    AddYtd("E005", "201403", "E",
           {{"CPFOWWAGE", A("4000")}, {"EMPLOYEECPF", A("-880")}, {"EMPLOYERCPF", A("760")}});
    // E006 has no voluntary setup; his payroll deducted 50 / 60 too much.
    AddEmployee("E006");
    AddRun("E006", "201403", "E", "4000", "-850", "700");
    AddYtd("E006", "201403", "E",
           {{"CPFOWWAGE", A("4000")}, {"EMPLOYEECPF", A("-850")}, {"EMPLOYERCPF", A("700")}});
    // E007: a dollar either way is rounding, not voluntary.
    AddEmployee("E007");
    AddRun("E007", "201403", "E", "4000", "-801", "641");
    AddYtd("E007", "201403", "E",
           {{"CPFOWWAGE", A("4000")}, {"EMPLOYEECPF", A("-801")}, {"EMPLOYERCPF", A("641")}});
    // E008 has an employer percentage but no EMPVOL row for the month: a MEMO warning.
    AddEmployee("E008", {{"ER_VOLNTRY_FUND", 1.0}});
    AddRun("E008", "201403", "E", "4000", "-800", "640");
    AddYtd("E008", "201403", "E",
           {{"CPFOWWAGE", A("4000")}, {"EMPLOYEECPF", A("-800")}, {"EMPLOYERCPF", A("640")}});
    // E009 pays CPF under a category without a rate key: everything paid is voluntary.
    AddEmployee("E009", {{"FUND_LEVY", "NONE"}});
    AddRun("E009", "201403", "E", "2000", "-400", "320");
    AddYtd("E009", "201403", "E",
           {{"CPFOWWAGE", A("2000")}, {"EMPLOYEECPF", A("-400")}, {"EMPLOYERCPF", A("320")}});

    const CpfRecalcResult r = Recalc();
    ExpectAmounts(
        YtdRow("E005", "201403", "E"),
        {{"NSPRATE", "120"}, {"NSPDAILY", "-80"}, {"OWCPFEMPEE", "-880"}, {"OWCPFEMPER", "760"}},
        "E005");
    ExpectAmounts(YtdRow("E006", "201403", "E"), {{"NSPRATE", "60"}, {"NSPDAILY", "-50"}}, "E006");
    ExpectAmounts(YtdRow("E007", "201403", "E"), {{"NSPRATE", "0"}, {"NSPDAILY", "0"}}, "E007");
    ExpectAmounts(YtdRow("E008", "201403", "E"), {{"NSPRATE", "0"}, {"NSPDAILY", "0"}}, "E008");
    ExpectAmounts(YtdRow("E009", "201403", "E"), {{"NSPRATE", "320"}, {"NSPDAILY", "-400"}},
                  "E009");
    EXPECT_EQ(r.MemoLines, QStringList{"Warning !,Employee : E008 Voluntary not defined !"});
    EXPECT_EQ(SelectOne(Db(), "SELECT EMPCODE FROM MEMO").Text("EMPCODE"), "E008");

    // Clearing the voluntary records of periods without EMPVOL amounts: only E005 keeps his.
    CpfRecalcOptions clear;
    clear.ClearVoluntary = true;
    Recalc(clear);
    ExpectAmounts(YtdRow("E005", "201403", "E"), {{"NSPRATE", "120"}, {"NSPDAILY", "-80"}},
                  "E005 cleared");
    ExpectAmounts(YtdRow("E006", "201403", "E"), {{"NSPRATE", "0"}, {"NSPDAILY", "0"}},
                  "E006 cleared");
    ExpectAmounts(YtdRow("E009", "201403", "E"), {{"NSPRATE", "0"}, {"NSPDAILY", "0"}},
                  "E009 cleared");
}

TEST_P(CpfRecalcTest, PermanentResidentInHisSecondYear) {
    // Approved in June 2012: January 2014 is 1.58 years (PR2, 15% / 9%), June 2.00 (PR2),
    // July 2.08 (PR3, the full rates). The payroll deducted the full rates all year.
    AddEmployee("E010", {{"FUND_LEVY", "PR"}, {"PR_APPROVE_DATE", QDate(2012, 6, 15)}});
    for (const char* period : {"201401", "201406", "201407"}) {
        AddRun("E010", period, "E", "3000", "-600", "480");
        AddYtd("E010", period, "E",
               {{"CPFOWWAGE", A("3000")}, {"EMPLOYEECPF", A("-600")}, {"EMPLOYERCPF", A("480")}});
    }
    Recalc();
    // Compulsory 450 / 270 of 3,000: 150 / 210 were voluntary.
    ExpectAmounts(
        YtdRow("E010", "201401", "E"),
        {{"NSPRATE", "210"}, {"NSPDAILY", "-150"}, {"OWCPFEMPEE", "-600"}, {"OWCPFEMPER", "480"}},
        "January");
    ExpectAmounts(YtdRow("E010", "201406", "E"), {{"NSPRATE", "210"}, {"NSPDAILY", "-150"}},
                  "June");
    ExpectAmounts(YtdRow("E010", "201407", "E"), {{"NSPRATE", "0"}, {"NSPDAILY", "0"}}, "July");
}

TEST_P(CpfRecalcTest, BonusOnlyPeriodKeepsItsVoluntaryAmountsOnANewEndOfMonthRow) {
    // May: a bonus run alone, 5,000 with 1,100 / 880 deducted against 1,000 / 800 due. A stale
    // "E" row without its run is replaced by a row that only carries the voluntary amounts.
    AddEmployee("E011");
    AddRun("E011", "201405", "B", "0", "-1100", "880");
    AddLine("E011", "201405", "B", "BONUS", "5000");
    AddYtd("E011", "201405", "B",
           {{"CPFAWWAGE", A("5000")},
            {"ACTUAL_AW_PAID", A("5000")},
            {"EMPLOYEECPF", A("-1100")},
            {"EMPLOYERCPF", A("880")}});
    AddYtd("E011", "201405", "E",
           {{"OWCPFEMPEE", A("-999")}, {"BONUSPER", A("5")}, {"OTWAGE", A("12")}});
    Recalc();
    const Row e = YtdRow("E011", "201405", "E");
    ExpectAmounts(e,
                  {{"NSPRATE", "80"},
                   {"NSPDAILY", "-100"},
                   {"OWCPFEMPEE", "0"},
                   {"OWCPFEMPER", "0"},
                   {"AWCPFEMPEE", "0"},
                   {"BONUSPER", "0"},
                   {"OTWAGE", "0"}},
                  "voluntary row");
    ExpectAmounts(YtdRow("E011", "201405", "B"),
                  {{"AWCPFEMPEE", "-1000"},
                   {"AWCPFEMPER", "800"},
                   {"OWCPFEMPEE", "-100"},
                   {"OWCPFEMPER", "80"},
                   {"NSPRATE", "0"},
                   {"NSPDAILY", "0"}},
                  "bonus row");

    // Run again: the same outcome, the voluntary row is not lost.
    const QStringList once = YtdDump();
    Recalc();
    EXPECT_EQ(YtdDump(), once);
}

TEST_P(CpfRecalcTest, LeftoverRowsAndBonusRecordsOfProcessedRuns) {
    // E012: a mid-month run without CPF, and an "E" row whose run was deleted from the payroll.
    AddEmployee("E012");
    AddRun("E012", "201403", "M", "2000", "0", "0");
    AddYtd("E012", "201403", "M", {{"CPFOWWAGE", A("2000")}});
    AddYtd("E012", "201403", "E",
           {{"CPFOWWAGE", A("2000")}, {"EMPLOYEECPF", A("-400")}, {"EMPLOYERCPF", A("320")}});
    // A month without any run keeps its row.
    AddYtd("E012", "201404", "E", {{"CPFOWWAGE", A("2000")}, {"NSPRATE", A("9")}});
    // EMPBONUS rows of processed runs (with or without a run) keep their payroll columns and
    // lose their CPF columns; other cycles and months stay as they are.
    Insert("EMPBONUS", {{"EMPCODE", "E012"},
                        {"PERIOD", "201403"},
                        {"CYCLE", "S"},
                        {"BONUS", 100.0},
                        {"ACT_AWCPFEMPEE", A("-20")},
                        {"ACT_AWCPFEMPER", A("17")}});
    Insert("EMPBONUS",
           {{"EMPCODE", "E012"}, {"PERIOD", "201403"}, {"CYCLE", "C"}, {"BONUS", 200.0}});
    Insert("EMPBONUS",
           {{"EMPCODE", "E012"}, {"PERIOD", "201507"}, {"CYCLE", "B"}, {"BONUS", 300.0}});
    Insert("MEMO", {{"EMPCODE", "OLD"}, {"MEMO", "last year's warning"}});
    // E015: the mid-month run of an employee who stays is not charged (the payroll deducts
    // CPF at the end of the month), so what it deducted counts as voluntary, kept on an "E" row.
    AddEmployee("E015");
    AddRun("E015", "201403", "M", "2000", "-400", "320");
    AddYtd("E015", "201403", "M",
           {{"CPFOWWAGE", A("2000")}, {"EMPLOYEECPF", A("-400")}, {"EMPLOYERCPF", A("320")}});

    const CpfRecalcResult r = Recalc();
    EXPECT_FALSE(HasYtdRow("E012", "201403", "E"));
    ExpectAmounts(YtdRow("E012", "201403", "M"),
                  {{"CPFOWWAGE", "2000"}, {"NSPRATE", "0"}, {"OWCPFEMPEE", "0"}}, "E012 March");
    ExpectAmounts(YtdRow("E012", "201404", "E"), {{"CPFOWWAGE", "2000"}, {"NSPRATE", "9"}},
                  "E012 April");
    ExpectAmounts(YtdRow("E015", "201403", "E"), {{"NSPRATE", "320"}, {"NSPDAILY", "-400"}},
                  "E015 voluntary row");
    ExpectAmounts(YtdRow("E015", "201403", "M"), {{"NSPRATE", "0"}, {"NSPDAILY", "0"}},
                  "E015 March");
    const auto bonus = SelectRows(Db(), "SELECT * FROM EMPBONUS ORDER BY PERIOD, CYCLE");
    ASSERT_EQ(bonus.size(), 3u);
    EXPECT_EQ(bonus[0].Text("CYCLE"), "C");
    EXPECT_EQ(bonus[1].Text("CYCLE"), "S");
    EXPECT_EQ(bonus[1].Float("BONUS"), 100.0);
    EXPECT_TRUE(bonus[1].IsNull("ACT_AWCPFEMPEE"));
    EXPECT_TRUE(bonus[1].IsNull("ACT_AWCPFEMPER"));
    EXPECT_EQ(bonus[2].Text("PERIOD"), "201507");
    EXPECT_TRUE(r.MemoLines.isEmpty());
    // The warning of an employee this run did not recalculate is another run's: it stays.
    const auto memo = SelectRows(Db(), "SELECT * FROM MEMO");
    ASSERT_EQ(memo.size(), 1u);
    EXPECT_EQ(memo[0].Text("EMPCODE"), "OLD");
}

TEST_P(CpfRecalcTest, BonusShareOfAnIncomeYearBonusAndTheMissingCpfWarning) {
    // E013: June bonus run with a BONUSP bonus of 2,000 on top of 3,000 of salary in "E". His
    // key's rates are the full ones in band 5 (above 750), where the employer bonus share is
    // kept.
    Insert("CPFNEW2", {{"YEAR", "2015"},
                       {"CPF_CAT", "COW"},
                       {"CPF_AGE_TYPE", "1"},
                       {"AGE_FROM", 0.0},
                       {"AGE_TO", 0.0},
                       {"SALARY_TO1", A("50")},
                       {"SALARY_TO2", A("500")},
                       {"SALARY_TO3", A("750")},
                       {"SALARY_TO4", A("750")},
                       {"SALARY_TO5", A("750")},
                       {"S1_ER%", 16.0},
                       {"S2_ER%", 16.0},
                       {"S2_EE%", 0.6},
                       {"S2_MINUS_EE", A("500")},
                       {"S5_ER_OW", 16.0},
                       {"S5_AW_EE", 20.0}});
    AddEmployee("E013", {{"FUND_LEVY", "COW"}});
    AddRun("E013", "201406", "E", "3000", "-600", "480");
    AddYtd("E013", "201406", "E",
           {{"CPFOWWAGE", A("3000")}, {"EMPLOYEECPF", A("-600")}, {"EMPLOYERCPF", A("480")}});
    AddRun("E013", "201406", "B", "0", "-400", "320");
    AddLine("E013", "201406", "B", "BONUSP", "2000");
    AddYtd("E013", "201406", "B",
           {{"CPFAWWAGE", A("2000")},
            {"ACTUAL_AW_PAID", A("2000")},
            {"EMPLOYEECPF", A("-400")},
            {"EMPLOYERCPF", A("320")}});
    // E014: the same bonus, but YTDEMPL holds no CPF for the period while the run has a CPF wage.
    AddEmployee("E014");
    AddRun("E014", "201406", "B", "0", "0", "0", {{"CPF_WAGE", A("2000")}});
    AddLine("E014", "201406", "B", "BONUSP", "2000");
    AddYtd("E014", "201406", "B", {{"CPFAWWAGE", A("2000")}, {"ACTUAL_AW_PAID", A("2000")}});

    const CpfRecalcResult r = Recalc();
    // 36% of the 2,000 bonus: 400 / 320. The employee share goes to BONUSPEE, the amount to
    // BONUSP, and BONUSPER takes the bonus employer share, which the rules set to the size of
    // the employee's CPF on the bonus.
    ExpectAmounts(YtdRow("E013", "201406", "B"),
                  {{"BONUSP", "2000"}, {"BONUSPEE", "-400"}, {"BONUSPER", "400"}},
                  "E013 bonus run");
    ExpectAmounts(YtdRow("E013", "201406", "E"),
                  {{"BONUSP", "0"},
                   {"NSPRATE", "0"},
                   {"NSPDAILY", "0"},
                   {"OWCPFEMPEE", "-600"},
                   {"OWCPFEMPER", "480"},
                   {"AWCPFEMPEE", "-400"},
                   {"AWCPFEMPER", "320"}},
                  "E013 salary run");
    ExpectAmounts(YtdRow("E014", "201406", "B"),
                  {{"BONUSP", "2000"}, {"BONUSPEE", "0"}, {"BONUSPER", "0"}}, "E014 bonus run");
    EXPECT_EQ(
        r.MemoLines,
        QStringList{
            "Period : 201406. Unable to locate CPF Contribution in YTDEMPL !,Employee : E014 !"});

    // Excluding BONUSP leaves the employer share out; the employee share stays.
    CpfRecalcOptions exclude;
    exclude.ExcludeBonusp = true;
    Recalc(exclude);
    ExpectAmounts(YtdRow("E013", "201406", "B"),
                  {{"BONUSP", "2000"}, {"BONUSPEE", "-400"}, {"BONUSPER", "0"}}, "E013 excluded");
}

class RecordingLog : public CpfRunLog {
public:
    void RunStarted(const QString& caption) override { Lines << "[" + caption + "]"; }
    void EmployeeLine(const QString& line) override { Lines << line; }
    void RunEnded(const QString& line) override { Lines << line; }
    QStringList Lines;
};

TEST_P(CpfRecalcTest, EveryPayrollRunIsShownInOrderWithItsEmployees) {
    ReportNextYearBonuses();
    AddEmployee("E001");
    AddRun("E001", "201401", "B", "0", "0", "0");
    AddRun("E001", "201402", "3", "100", "0", "0");
    AddEmployee("E002");
    AddRun("E002", "201401", "B", "0", "0", "0");
    AddRun("E002", "201506", "S", "0", "0", "0");
    PrepareUserRows();
    RecordingLog log;
    const CpfRecalcResult r = RecalculateCpf(Db(), Session, {}, Prompter, Bar, &log);
    EXPECT_EQ(r.Saved, 2);
    // January: mid-month, end of month, bonus (both employees), special, then runs 1 to 5.
    const QStringList january{"[Process Mid Month Payroll Period : 201401]",
                              " - END OF PROCESS - ",
                              "[Process End Month Payroll Period : 201401]",
                              " - END OF PROCESS - ",
                              "[Process Bonus Run Payroll Period : 201401]",
                              "Employee Code [E001 ]  ok!",
                              "Employee Code [E002 ]  ok!",
                              " - END OF PROCESS - ",
                              "[Process Special Run Payroll Period : 201401]",
                              " - END OF PROCESS - ",
                              "[Process payroll cycle :1 Period : 201401]"};
    EXPECT_EQ(log.Lines.mid(0, january.size()), january);
    const int run3 = log.Lines.indexOf("[Process payroll cycle :3 Period : 201402]");
    ASSERT_GE(run3, 0);
    EXPECT_EQ(log.Lines.mid(run3 + 1, 2),
              QStringList({"Employee Code [E001 ]  ok!", " - END OF PROCESS - "}));
    // 12 months of 9 runs, then 6 months of the next year with 4 runs: a caption and an end
    // line each, and the four employee lines.
    EXPECT_EQ(log.Lines.size(), (12 * 9 + 6 * 4) * 2 + 4);
    EXPECT_EQ(log.Lines.mid(log.Lines.size() - 3),
              QStringList({"[Process Special Run Payroll Period : 201506]",
                           "Employee Code [E002 ]  ok!", " - END OF PROCESS - "}));
    EXPECT_FALSE(log.Lines.contains("[Process payroll cycle :1 Period : 201501]"));
    EXPECT_EQ(ProcessRunCaption("201403", QLatin1Char('D')),
              "Process payroll cycle :D Period : 201403");
}

TEST_P(CpfRecalcTest, MissingYearParametersStopBeforeAnythingChanges) {
    AddEmployee("E001");
    AddRun("E001", "201401", "E", "4000", "-880", "640");
    AddYtd("E001", "201401", "E",
           {{"CPFOWWAGE", A("4000")}, {"EMPLOYEECPF", A("-880")}, {"EMPLOYERCPF", A("640")}});
    Insert("MEMO", {{"EMPCODE", "OLD"}, {"MEMO", "kept"}});
    const QStringList before = YtdDump();

    Execute(Db(), "DELETE FROM IR8APARA");
    CpfRecalcResult r = Recalc();
    EXPECT_TRUE(r.Refused);
    EXPECT_EQ(Prompter.Texts(PromptKind::Error), QStringList{ParametersMissingText("2014")});
    EXPECT_EQ(YtdDump(), before);

    Prompter.Clear();
    Execute(Db(), "DELETE FROM PAYPARA1");
    r = Recalc();
    EXPECT_TRUE(r.Refused);
    EXPECT_EQ(Prompter.Texts(PromptKind::Error), QStringList{DatabaseYearMissingText("2014")});
    EXPECT_EQ(YtdDump(), before);
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM MEMO").size(), 1u);

    // A table that cannot be read.
    Prompter.Clear();
    Insert("PAYPARA1", {{"YEAR", "2014"}, {"RESTDAY_FUND", "O"}});
    Insert("IR8APARA", {{"YEAR", "2014"}});
    Execute(Db(), "DROP TABLE CPFNEW2");
    r = Recalc();
    EXPECT_TRUE(r.Aborted);
    const QStringList errors = Prompter.Texts(PromptKind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("error in opening file! ")) << errors[0].toStdString();
    EXPECT_EQ(YtdDump(), before);
    CreateCompanyTables(Db());
    Execute(Db(), "DELETE FROM PAYPARA1");
    Execute(Db(), "DELETE FROM IR8APARA");

    // Next-year bonuses reported, but the next year has no IRAS parameters while it has runs.
    Prompter.Clear();
    Insert("PAYPARA1", {{"YEAR", "2014"}, {"RESTDAY_FUND", "O"}});
    Insert("IR8APARA", {{"YEAR", "2014"}, {"BONUS_PAID_1999", "T"}});
    Insert("PAYPARA1", {{"YEAR", "2015"}});
    AddRun("E001", "201501", "E", "4000", "-880", "640");
    r = Recalc();
    EXPECT_TRUE(r.Refused);
    EXPECT_EQ(Prompter.Texts(PromptKind::Error), QStringList{ParametersMissingText("2015")});
    EXPECT_EQ(YtdDump(), before);
}

TEST_P(CpfRecalcTest, AFailingEmployeeIsLeftAsHeWasAndNamedWhileTheOthersGoOn) {
    for (const char* e : {"E001", "E002", "E003"}) {
        AddEmployee(e);
        AddRun(e, "201401", "E", "4000", "-880", "640");
        AddYtd(e, "201401", "E",
               {{"CPFOWWAGE", A("4000")}, {"EMPLOYEECPF", A("-880")}, {"EMPLOYERCPF", A("640")}});
        AddRun(e, "201402", "E", "4000", "-880", "640");
        AddYtd(e, "201402", "E",
               {{"CPFOWWAGE", A("4000")}, {"EMPLOYEECPF", A("-880")}, {"EMPLOYERCPF", A("640")}});
    }
    // The store refuses the second update of E002's February row.
    if (GetParam() == StoreKind::Sqlite) {
        Execute(Db(), "CREATE TRIGGER refuse_e002 BEFORE UPDATE ON ytdempl "
                      "WHEN NEW.empcode = 'E002' AND NEW.period = '201402' "
                      "BEGIN SELECT RAISE(ABORT, 'disk quota exceeded'); END");
    } else {
        Execute(Db(), "CREATE FUNCTION refuse_e002() RETURNS trigger AS $$ BEGIN "
                      "IF NEW.empcode = 'E002' AND NEW.period = '201402' THEN RAISE EXCEPTION "
                      "'disk quota exceeded'; "
                      "END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        Execute(Db(), "CREATE TRIGGER refuse_e002 BEFORE UPDATE ON ytdempl FOR EACH ROW EXECUTE "
                      "FUNCTION refuse_e002()");
    }
    const QStringList before = YtdDump();
    const CpfRecalcResult r = Recalc();
    EXPECT_EQ(r.Saved, 2);
    EXPECT_EQ(r.Failed, QStringList{"E002"});
    const QStringList errors = Prompter.Texts(PromptKind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Employee#E002 CPF records left as they were: "))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("disk quota exceeded")) << errors[0].toStdString();
    // E002's January row, written before the refused one, is as it was too.
    const QStringList after = YtdDump();
    for (int i = 0; i < after.size(); ++i) {
        if (after[i].startsWith("E002"))
            EXPECT_EQ(after[i], before[i]);
        else
            EXPECT_NE(after[i], before[i]);
    }
    ExpectAmounts(YtdRow("E003", "201402", "E"), {{"NSPDAILY", "-80"}, {"OWCPFEMPEE", "-880"}},
                  "E003");
}

TEST_P(CpfRecalcTest, StoppingKeepsTheEmployeesWrittenAndLeavesTheRest) {
    for (const char* e : {"E001", "E002", "E003"}) {
        AddEmployee(e);
        AddRun(e, "201401", "E", "4000", "-880", "640");
        AddYtd(e, "201401", "E",
               {{"CPFOWWAGE", A("4000")}, {"EMPLOYEECPF", A("-880")}, {"EMPLOYERCPF", A("640")}});
    }
    PrepareUserRows();
    StoppingProgress stopAtFirst(1);
    CpfRecalcOptions options;
    options.GroupSize = 2;
    const CpfRecalcResult r = RecalculateCpf(Db(), Session, options, Prompter, stopAtFirst);
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.Saved, 1);
    EXPECT_FALSE(stopAtFirst.Visible);
    ExpectAmounts(YtdRow("E001", "201401", "E"), {{"NSPDAILY", "-80"}}, "E001");
    ExpectAmounts(YtdRow("E002", "201401", "E"), {{"NSPDAILY", "0"}, {"OWCPFEMPEE", "0"}}, "E002");
    ExpectAmounts(YtdRow("E003", "201401", "E"), {{"NSPDAILY", "0"}, {"OWCPFEMPEE", "0"}}, "E003");
}

TEST_P(CpfRecalcTest, GroupsOfAnySizeGiveTheSameRows) {
    ReportNextYearBonuses();
    const char* const people[] = {"A1", "A2", "B1", "B2", "C1"};
    int n = 0;
    for (const char* e : people) {
        ++n;
        AddEmployee(e,
                    {{"EE_VOLNTRY_FUND", n % 2 ? 0.0 : 1.0}, {"DOB", QDate(1950 + 5 * n, 3, 10)}});
        for (int month = 1; month <= 12; ++month) {
            const QString p = QStringLiteral("2014%1").arg(month, 2, 10, QLatin1Char('0'));
            const QByteArray basic = QByteArray::number(2000 + 700 * n);
            AddRun(e, p, "E", basic.constData(), "-700", "600");
            AddYtd(e, p, "E",
                   {{"CPFOWWAGE", basic.toDouble()},
                    {"EMPLOYEECPF", A("-700")},
                    {"EMPLOYERCPF", A("600")}});
        }
        AddRun(e, "201412", "B", "0", "-900", "700");
        AddLine(e, "201412", "B", "BONUSP", "2500");
        AddYtd(e, "201412", "B",
               {{"CPFAWWAGE", A("2500")},
                {"ACTUAL_AW_PAID", A("2500")},
                {"EMPLOYEECPF", A("-900")},
                {"EMPLOYERCPF", A("700")}});
        AddRun(e, "201503", "B", "0", "-300", "240");
        AddLine(e, "201503", "B", "BONUSPNY", "1000");
    }
    const QStringList start = YtdDump();
    CpfRecalcOptions whole;
    whole.RecalcWages = true;
    Recalc(whole);
    const QStringList inOneGroup = YtdDump();
    EXPECT_NE(inOneGroup, start);

    // Back to the start, then in groups of two and of one.
    for (int size : {2, 1}) {
        Execute(Db(), "DELETE FROM YTDEMPL");
        Execute(Db(), "DELETE FROM EMPBONUS");
        for (const QString& line : start) {
            const QStringList f = line.split(' ');
            AddYtd(f[0], f[1], f[2],
                   {{"CPFOWWAGE", f[3]},
                    {"CPFAWWAGE", f[4]},
                    {"ACTUAL_AW_PAID", f[5]},
                    {"OWCPFEMPEE", f[6]},
                    {"OWCPFEMPER", f[7]},
                    {"AWCPFEMPEE", f[8]},
                    {"AWCPFEMPER", f[9]},
                    {"EMPLOYEECPF", f[10]},
                    {"EMPLOYERCPF", f[11]},
                    {"BONUSP", f[12]},
                    {"BONUSPEE", f[13]},
                    {"BONUSPER", f[14]},
                    {"NSPDAILY", f[15]},
                    {"NSPRATE", f[16]}});
        }
        CpfRecalcOptions grouped = whole;
        grouped.GroupSize = size;
        Recalc(grouped);
        EXPECT_EQ(YtdDump(), inOneGroup) << "groups of " << size;
    }
}

}  // namespace
