// The IR8A run on a small payroll: every column exact to the cent, on both stores.

#include "data/query.h"
#include "data/row_writer.h"
#include "ir8a/ir8a_run.h"
#include "ir8a/ir8a_service.h"
#include "tests/ir8a/steps_fixture.h"
#include "tests/support/test_store.h"
#include "tests/support/amounts.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::ir8a;

namespace {

using ye::test::M;

// Fixture for a 2014 payroll: it adds the year's parameters, a reference parameter row for year
// 9998, pay codes with their tax lines, two overtime types and one shift status, then runs the
// IR8A computation for a chosen user.
class Ir8aRunTest : public ye::test::Ir8aPayrollTest {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // A skipped or already failing base setup leaves the store alone, so no rows are added on
        // top of it.
        if (IsSkipped() || HasFailure()) return;
        Insert("PAYPARA1", {{"YEAR", "2014"}, {"COMPANY", "Run Co"}, {"RESTDAY_TAX", 1}});
        Insert(
            "IR8APARA",
            {{"YEAR", "2014"}, {"NSP1", "NSP"}, {"ALLW", 0}, {"INCLUDE1", "T"}, {"INCLUDE2", "T"}});
        // Reference row with INCLUDE2 set; the bonus test clears INCLUDE2 here to make a run with
        // a BONUSP employer share fail.
        Insert("IR8APARA", {{"YEAR", "9998"}, {"INCLUDE2", "T"}});
        const struct {
            const char* code;
            const char* line;
        } codes[] = {{"BON", "2"},     {"BONUSP", "2"}, {"DIRF", "3"},   {"COMM", "4"},
                     {"PCOMM", "41"},  {"PENS", "5"},   {"TRANS", "61"}, {"ENT", "62"},
                     {"OTH", "6"},     {"OSEA", "9"},   {"GRAT", "71"},  {"COMP", "72"},
                     {"NOTICE", "73"}, {"BIK", "12"},   {"NT", "0"},     {"OFUND", "99"},
                     {"CDAC", "0"},    {"MOSQ", "0"},   {"SUPB", "21"},  {"BAD8", "8"},
                     {"NSP", "0"},     {"VOLER", "10"}};
        // The line text is stored as the numeric IS_TAX, so "61" becomes 61.
        for (const auto& c : codes)
            Insert(
                "ALLOWNCE",
                {{"ALLOW_CODE", c.code}, {"YEAR", "2014"}, {"IS_TAX", QString(c.line).toDouble()}});
        Insert("PPARA_OT", {{"YEAR", "2014"}, {"OTTYPE", 1}, {"OT_DESC", "1.5x"}, {"IS_TAX", 1}});
        Insert("PPARA_OT",
               {{"YEAR", "2014"}, {"OTTYPE", 2}, {"OT_DESC", "ignored"}, {"IS_TAX", 3}});
        Insert("PPARA_SF",
               {{"YEAR", "2014"}, {"SHIFT_STATUS", 1}, {"SHIFT_DESC", "night"}, {"IS_TAX", 61}});
    }

    // Adds an employee with no termination or last-paid date unless one is given, passing the
    // users ANN and BOB to AddEmployee.
    void Employee(const char* no, QDate hired, QDate terminated = {}, QDate lastPaid = {}) {
        AddEmployee(no, hired, terminated, lastPaid, {"ANN", "BOB"});
    }

    // Runs the computation as the given user; a failed Create yields a Failed result with zero
    // counts, so callers can check State alone.
    Ir8aRunResult Run(const Ir8aRunOptions& options, const QString& user = "ANN") {
        SessionContext session;
        session.UserId = user;
        Ir8aRun run(Db(), session, prompter, progress);
        run.Options = options;
        if (!run.Create()) return {RunState::Failed, 0, 0, 0};
        return run.RunIr8aComputation();
    }
};
// Each test of this fixture runs once per store.
YE_BOTH_STORES(Ir8aRunTest);

// A full year at 3000 basic and 600 employee CPF, so CPFEE is 12 × 600 = 7200, plus lines on most
// tax lines.
TEST_P(Ir8aRunTest, TaxLinesTruncationAndFundsOfOneEmployee) {
    Employee("E1", {2010, 1, 1});
    PayYear("E1", "3000", "-600");
    // Commission adds the PCOMM of period 201502 as well: 1234.99 + 400 = 1634.99, truncated to
    // 1634.
    Line("E1", "201405", "COMM", "1234.99");
    Line("E1", "201401", "TRANS", "100.50");
    Line("E1", "201402", "TRANS", "-300");
    Line("E1", "201403", "OTH", "-50");
    Line("E1", "201404", "ENT", "250.75");
    // CDAC 1.20 and OFUND 10 + 5 make FUNDAMT 16.20, which rounds up to 17 when cents are not
    // kept; OTHER_FUND holds the 15 of OFUND.
    Line("E1", "201401", "CDAC", "-1.20");
    Line("E1", "201401", "OFUND", "-10");
    Line("E1", "201402", "OFUND", "-5");
    Line("E1", "201406", "GRAT", "5000");
    Line("E1", "201406", "COMP", "3000");
    Line("E1", "201407", "NOTICE", "-100");
    Line("E1", "201407", "BIK", "999");
    Line("E1", "201407", "BAD8", "10");
    Line("E1", "201408", "SUPB", "700");
    Line("E1", "201412", "BON", "2000");
    Line("E1", "201412", "NT", "55");
    Pay("E1", "201502", "0", "0");
    Line("E1", "201502", "PCOMM", "400");
    Insert(
        "P_DTRXOT",
        {{"EMPCODE", "E1"}, {"PERIOD", "201403"}, {"CYCLE", "E"}, {"OTTYPE", "1"}, {"OTAMT", 80}});
    Insert(
        "P_DTRXOT",
        {{"EMPCODE", "E1"}, {"PERIOD", "201403"}, {"CYCLE", "E"}, {"OTTYPE", "2"}, {"OTAMT", 70}});
    Insert("P_DTRXSF", {{"EMPCODE", "E1"},
                        {"PERIOD", "201403"},
                        {"CYCLE", "E"},
                        {"SHIFT_STATUS", 1},
                        {"SHIFTAMT", 20}});

    Ir8aRunOptions on;
    const Ir8aRunResult r = Run(on);
    // The prompter texts are printed on failure to show why the run stopped.
    EXPECT_EQ(r.State, RunState::Completed) << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(r.Ir8aRecordCount, 2);
    // Gross: 36000 basic + 80 OT (code 1) - 50 other allowance, then the negative transport
    // (120.50 - 300 + 20 shift = -179.50, truncated to -179) moves in.
    ExpectAmounts(Record("E1"),
                  {{"GROSSWAGE", "35851"},
                   {"BONUS", "2000"},
                   {"COMMISSIONAMT", "1634"},
                   {"TRANSAMT", "0"},
                   {"ENTERAMT", "250"},
                   {"OTHERAMT", "0"},
                   {"GRATUITY1", "5000"},
                   {"GRATUITY2", "3000"},
                   {"GRATUITY3", "-100"},
                   {"GRATUITYAMT", "4900"},
                   {"FUNDAMT", "17"},
                   {"OTHER_FUND", "15"},
                   {"CPFEE", "7200"},
                   {"VARIANCE", "0"},
                   {"NSPAMT", "0"},
                   {"TOTAL", "6784"}},
                  "truncated");
    EXPECT_EQ(Record("E1").Text("PAIDCPF"), "T");
    EXPECT_EQ(Record("E1").Text("ISCDAC"), "X");
    EXPECT_TRUE(Record("E1").IsNull("PAYMENT_IN_LIEU"));
    ExpectAmounts(Record("E1", "L"), {{"BONUS", "700"}, {"TOTAL", "700"}}, "supplementary");
    // Pay codes are taken in code order.
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Invalid Taxline=8. Employee#E1",
                           "Employee#E1 PAYITEM NOTICE Invalid negative amount!"}));
    EXPECT_EQ(
        SelectOne(Db(),
                  "SELECT RETRENCH_APPROVED FROM IRDX8A WHERE EMPCODE = 'E1' AND REC_ID = 'O'")
            .Text("RETRENCH_APPROVED"),
        "N");

    // Without truncation gross keeps the half dollar, 36030 - 179.50 = 35850.50, and the funds
    // keep 16.20.
    Ir8aRunOptions exact;
    exact.TruncateToDollars = false;
    exact.KeepFundCents = true;
    Run(exact);
    ExpectAmounts(Record("E1"),
                  {{"GROSSWAGE", "35850.50"},
                   {"COMMISSIONAMT", "1634.99"},
                   {"ENTERAMT", "250.75"},
                   {"FUNDAMT", "16.20"},
                   {"TOTAL", "6785.74"}},
                  "exact");
}

// Six months from July at 2000 basic; MOSQ is 3.00 for five months and 16.00 in December, 31 in
// all.
TEST_P(Ir8aRunTest, MbmfSplitFeedsTheFundColumns) {
    Employee("E2", {2014, 7, 1});
    for (int m = 7; m <= 12; ++m) {
        const QString period = QString("2014%1").arg(m, 2, 10, QChar('0'));
        Pay("E2", period, "2000", "-400");
        // By the 201403 split each 3.00 gives 1.50 + 1.50 and 16.00 gives 10.75 + 5.25, so
        // CODE1_AMT is 5 × 1.50 + 10.75 = 18.25 and CODE2_AMT 12.75.
        Line("E2", period, "MOSQ", m == 12 ? "-16.00" : "-3.00");
    }
    // A 2013 row shows that the run replaces only the run year's split.
    Insert("CONTR_FUND",
           {{"YEAR", "2013"}, {"EMP_NO", "E2"}, {"CATEGORY", "MOSQ"}, {"TOTAL_AMT", 5}});
    Run({});
    const Row fund =
        SelectOne(Db(), "SELECT * FROM CONTR_FUND WHERE YEAR = '2014' AND EMP_NO = 'E2'");
    ExpectAmounts(fund, {{"CODE1_AMT", "18.25"}, {"CODE2_AMT", "12.75"}, {"TOTAL_AMT", "31"}},
                  "split");
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM CONTR_FUND WHERE YEAR = '2013'").size(),
              1u);  // other years stay
    // MOSQ 18.25 and FUNDAMT 12.75 both round up to whole dollars, 19 and 13; GROSSWAGE is 6 ×
    // 2000.
    ExpectAmounts(Record("E2"),
                  {{"FUNDAMT", "13"}, {"MOSQ", "19"}, {"GROSSWAGE", "12000"}, {"CPFEE", "2400"}},
                  "rounded up");
    EXPECT_EQ(Record("E2").Text("ISMOSQ"), "X");
    Ir8aRunOptions cents;
    cents.KeepFundCents = true;
    Run(cents);
    ExpectAmounts(Record("E2"), {{"FUNDAMT", "12.75"}, {"MOSQ", "18.25"}}, "cents");

    // An overwritten split is kept as typed.
    Execute(Db(), "UPDATE CONTR_FUND SET ADJUST = 'T', CODE1_AMT = 1, CODE2_AMT = 2, TOTAL_AMT = 3 "
                  "WHERE YEAR = '2014'");
    EXPECT_EQ(Run({}).State, RunState::Completed);
    ExpectAmounts(Record("E2"), {{"FUNDAMT", "2"}, {"MOSQ", "1"}}, "overwritten");
    // A split whose parts do not add up to its total stops the run before anything changes.
    Execute(Db(), "UPDATE CONTR_FUND SET TOTAL_AMT = 4 WHERE YEAR = '2014'");
    // Clears earlier texts so only this run's message is compared.
    prompter.Clear();
    EXPECT_EQ(Run({}).State, RunState::Failed);
    EXPECT_EQ(prompter.Texts(), QStringList({"Employee# E2 Invalid MOSQ amount found!"}));
    ExpectAmounts(Record("E2"), {{"FUNDAMT", "2"}}, "left as it was");

    // "Generate" of the MOSQ window runs the same split.
    Execute(Db(), "DELETE FROM CONTR_FUND WHERE YEAR = '2014'");
    SessionContext session;
    // The splitter alone writes the same 18.25 and 12.75 split without an IR8A run.
    ASSERT_TRUE(Ir8aMosqSplitter().Generate(Db(), session, prompter));
    ExpectAmounts(SelectOne(Db(), "SELECT * FROM CONTR_FUND WHERE YEAR = '2014' AND EMP_NO = 'E2'"),
                  {{"CODE1_AMT", "18.25"}, {"CODE2_AMT", "12.75"}, {"TOTAL_AMT", "31"}},
                  "generated");
}

// With these settings the 201402 bonus goes to the earlier-year record "L"; the current CPFEE of
// 2100 equals 12 × 200 less the 400 of the 201402 BONUSPEE row plus the 100 of the 201503 row.
TEST_P(Ir8aRunTest, BonusPassesFollowTheYearsBonusSettings) {
    Execute(
        Db(),
        "UPDATE IR8APARA SET PAID_1997_1998 = 'T', BONUS_PERIOD = '201403', BONUS_PAID_1999 = 'T' "
        "WHERE YEAR = '2014'");
    Employee("E3", {2005, 1, 1});
    PayYear("E3", "1000", "-200");
    Line("E3", "201402", "BON", "2000");
    Line("E3", "201406", "BON", "1000");
    Line("E3", "201406", "BONUSP", "777");  // a BONUSP code is counted by the second pass only
    Insert("YTDEMPL", {{"EMPCODE", "E3"},
                       {"PERIOD", "201402"},
                       {"CYCLE", "B"},
                       {"BONUSP", 2000},
                       {"BONUSPEE", -400}});
    Insert("YTDEMPL", {{"EMPCODE", "E3"},
                       {"PERIOD", "201503"},
                       {"CYCLE", "B"},
                       {"BONUSP", 500},
                       {"BONUSPEE", -100}});
    Run({});
    ExpectAmounts(Record("E3"), {{"BONUS", "1500"}, {"CPFEE", "2100"}}, "current");
    ExpectAmounts(Record("E3", "L"), {{"BONUS", "2000"}, {"CPFEE", "400"}}, "earlier year");

    // An employer share of the BONUSP contribution without the option on the reference row
    // stops the run and leaves the previous rows.
    Execute(Db(), "UPDATE IR8APARA SET INCLUDE2 = NULL WHERE YEAR = '9998'");
    // A BONUSPER amount is an employer share; with INCLUDE2 cleared on the reference row it stops
    // the run.
    Insert("YTDEMPL", {{"EMPCODE", "E3"}, {"PERIOD", "201405"}, {"CYCLE", "B"}, {"BONUSPER", 50}});
    prompter.Clear();
    EXPECT_EQ(Run({}).State, RunState::Failed);
    EXPECT_EQ(
        prompter.Texts(),
        QStringList({"Please define the BONUSP's CPF Contribution option in the IRAS Parameter!"}));
    ExpectAmounts(Record("E3"), {{"BONUS", "1500"}}, "left as it was");
}

TEST_P(Ir8aRunTest, MedisaveEnding) {
    Employee("E1", {2010, 1, 1});
    Insert("P_HTRX", {{"EMPCODE", "E1"},
                      {"PERIOD", "201401"},
                      {"CYCLE", "E"},
                      {"BASIC", 1000},
                      {"CPFEMPEE", -200},
                      {"ANLV_BAL", 12.5}});
    Line("E1", "201401", "VOLER", "30");
    Ir8aRunOptions medisave;
    medisave.MedisaveVariant = true;
    Run(medisave);
    ExpectAmounts(Record("E1"),
                  {{"VARIANCE", "12"}, {"VOLEMPER", "12"}, {"LEAVEPAY", "30"}, {"FOOD", "0"}},
                  "medisave");
}

// E4 left before 2014 and is dropped; E3 is flagged IR21 and E2 has an amendment row of batch A.
TEST_P(Ir8aRunTest, SelectionOfEmployeesIr21BatchAndRange) {
    Employee("E1", {2010, 1, 1});
    Employee("E2", {2010, 1, 1});
    Employee("E3", {2010, 1, 1});
    Employee("E4", {2010, 1, 1}, {2013, 6, 30}, {2013, 6, 30});  // last paid before the year
    Employee("E5", {2010, 1, 1});                                // never paid, no date: processed
    for (const char* e : {"E1", "E2", "E3", "E4"}) PayYear(e, "1000", "-200");
    Insert("EMPMISC", {{"EMP_NO", "E3"}, {"IR21", "T"}});
    Insert("IR8A_ADJ", {{"IRYEAR", "2014"}, {"EMPCODE", "E2"}, {"TYPE", "C"}, {"BATCH_IND", "A"}});
    // Lists, in EMPCODE order, the employees of a user's type C rows in IR8AR.
    auto employees = [&](const QString& user = "ANN") {
        QStringList out;
        for (const Row& r : SelectRows(
                 Db(),
                 "SELECT EMPCODE FROM IR8AR WHERE USERID = :U AND TYPE = 'C' ORDER BY EMPCODE",
                 {{"U", user}}))
            out << r.Text("EMPCODE");
        return out;
    };
    Ir8aRunResult r = Run({});
    EXPECT_EQ(employees(), QStringList({"E1", "E2", "E5"}));
    // E3 is left out by default and counted in Ir21Count instead.
    EXPECT_EQ(r.Ir21Count, 1);
    Ir8aRunOptions withIr21;
    withIr21.ExcludeIr21 = false;
    r = Run(withIr21);
    EXPECT_EQ(employees(), QStringList({"E1", "E2", "E3", "E5"}));
    EXPECT_EQ(r.Ir21Count, 0);
    Ir8aRunOptions original;
    original.BatchKind = "O";
    // The original batch drops E2, which has an amendment row, while E3 is still left out for
    // IR21.
    Run(original);
    EXPECT_EQ(employees(), QStringList({"E1", "E5"}));
    Ir8aRunOptions amended;
    amended.BatchKind = "A";
    // The amendment batch takes only employees with an IR8A_ADJ row of that batch.
    Run(amended);
    EXPECT_EQ(employees(), QStringList({"E2"}));
    Execute(Db(), "DELETE FROM IR8A_ADJ");
    Run(amended);
    EXPECT_TRUE(employees().isEmpty());  // no adjustments: no rows
    Ir8aRunOptions range;
    range.EmployeeFrom = "E2";
    range.EmployeeTo = "E2";
    Run(range, "BOB");
    EXPECT_EQ(employees("BOB"), QStringList({"E2"}));
    EXPECT_TRUE(employees("ANN").isEmpty());  // the other user's rows are his own
    // A second run for the same user replaces his rows instead of adding to them, so one row
    // remains.
    Run(range, "BOB");
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM IR8AR WHERE USERID = 'BOB'").size(), 1u);
}

// An employee moved between two payroll companies of the group in July: a run for one
// payroll company ("Select Company") counts only the pay runs of that company.
TEST_P(Ir8aRunTest, ARunForOnePayrollCompanyCountsOnlyItsPayRuns) {
    Employee("E1", {2010, 1, 1});
    // Company A pays January to June at 1000 and company B July to December at 2000, so A's run
    // gives 6000 gross and 1200 CPF, B's 12000 and 2400.
    for (int m = 1; m <= 12; ++m) {
        const bool first = m <= 6;
        Insert("P_HTRX", {{"EMPCODE", "E1"},
                          {"PERIOD", QString("2014%1").arg(m, 2, 10, QChar('0'))},
                          {"CYCLE", "E"},
                          {"COMPANY", first ? "A" : "B"},
                          {"BASIC", first ? 1000.0 : 2000.0},
                          {"CPFEMPEE", first ? -200.0 : -400.0},
                          {"TOTAL_NPL", 0}});
    }
    // The February commission falls in A's months and the August one in B's.
    Line("E1", "201402", "COMM", "100");
    Line("E1", "201408", "COMM", "300");
    // Runs as ANN with Select Company on and the filter set to one payroll company.
    auto runFor = [&](const QString& company) {
        SessionContext session;
        session.UserId = "ANN";
        session.SelectCompanyEnabled = true;
        session.PayrollCompanyFilter = company;
        Ir8aRun run(Db(), session, prompter, progress);
        if (!run.Create()) return RunState::Failed;
        return run.RunIr8aComputation().State;
    };
    ASSERT_EQ(runFor("A"), RunState::Completed) << prompter.Texts().join("|").toStdString();
    ExpectAmounts(Record("E1"),
                  {{"GROSSWAGE", "6000"}, {"CPFEE", "1200"}, {"COMMISSIONAMT", "100"}},
                  "company A");
    ASSERT_EQ(runFor("B"), RunState::Completed) << prompter.Texts().join("|").toStdString();
    ExpectAmounts(Record("E1"),
                  {{"GROSSWAGE", "12000"}, {"CPFEE", "2400"}, {"COMMISSIONAMT", "300"}},
                  "company B");
}

// Negation flips the wage, CPF, commission and total columns, so 12 × 1000 becomes -12000, while
// FUNDAMT stays the positive 2 from the -2 CDAC line.
TEST_P(Ir8aRunTest, NegatedResultsKeepTheFundColumns) {
    Employee("E1", {2010, 1, 1});
    PayYear("E1", "1000", "-200");
    Line("E1", "201401", "CDAC", "-2");
    Line("E1", "201402", "COMM", "300");
    Ir8aRunOptions negate;
    negate.NegateResults = true;
    Run(negate);
    ExpectAmounts(Record("E1"),
                  {{"GROSSWAGE", "-12000"},
                   {"CPFEE", "-2400"},
                   {"COMMISSIONAMT", "-300"},
                   {"TOTAL", "-300"},
                   {"FUNDAMT", "2"}},
                  "negated");
}

// The first run writes E1's record; once the 2014 parameters are removed, the second run must fail
// without clearing CONTR_FUND or the record.
TEST_P(Ir8aRunTest, MissingYearParametersChangeNothing) {
    Employee("E1", {2010, 1, 1});
    PayYear("E1", "1000", "-200");
    Run({});
    Execute(Db(), "DELETE FROM IR8APARA WHERE YEAR = '2014'");
    Insert("CONTR_FUND",
           {{"YEAR", "2014"}, {"EMP_NO", "E1"}, {"CATEGORY", "MOSQ"}, {"TOTAL_AMT", 9}});
    prompter.Clear();
    EXPECT_EQ(Run({}).State, RunState::Failed);
    EXPECT_EQ(prompter.Texts(),
              QStringList(
                  {"Unable to locate IR8Apara Year Database!. Please setup the IRAS Parameter."}));
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM CONTR_FUND").size(), 1u);
    ExpectAmounts(Record("E1"), {{"GROSSWAGE", "12000"}}, "previous rows");
    // IRASDIAGNOSTIC holds a 34-line legend: a rule of 120 '=' first, "Variables :" third and a
    // rule of 116 '-' at index 19.
    const auto legend = SelectRows(Db(), "SELECT CONTENT FROM IRASDIAGNOSTIC ORDER BY SEQID");
    ASSERT_EQ(legend.size(), 34u);
    EXPECT_EQ(legend[0].Text("CONTENT"), QString(120, '='));
    EXPECT_EQ(legend[2].Text("CONTENT"), "Variables :");
    EXPECT_EQ(legend[19].Text("CONTENT"), QString(116, '-'));
}

// Yearly 1200 over 2014: a full year gives all of it under methods O and H, a start or end within
// the year gives a part, and an unknown method gives nothing.
TEST(GlobalAllowanceTest, ProratedByDaysOrMonths) {
    const Money yearly = Money::Dollars(1200);
    struct Case {
        const char* name;
        const char* method;
        QDate hired, left;
        const char* want;
    };
    const Case cases[] = {
        {"O whole year", "O", {2010, 1, 1}, {}, "1200"},
        {"O hired 1 July", "O", {2014, 7, 1}, {}, "602.64"},
        {"O left 31 March", "O", {2010, 1, 1}, {2014, 3, 31}, "293.60"},
        {"H whole year", "H", {2010, 1, 1}, {}, "1200"},
        {"H hired 15 July", "H", {2014, 7, 15}, {}, "517"},
        {"H left 10 March", "H", {2010, 1, 1}, {2014, 3, 10}, "210"},
        {"H hired and left in May", "H", {2014, 5, 5}, {2014, 5, 20}, "20"},
        {"unknown method", "X", {2010, 1, 1}, {}, "0"},
    };
    // On failure the computed amount is printed to four decimals next to the case name.
    for (const auto& c : cases)
        EXPECT_EQ(GlobalAllowance(yearly, c.method, "", 0, c.hired, c.left, 2014, false), M(c.want))
            << c.name << ": "
            << GlobalAllowance(yearly, c.method, "", 0, c.hired, c.left, 2014, false)
                   .Text(4)
                   .toStdString();
    // With "N" and 1 the allowance is zero, with "N" and 0 it is the full 1200; a final true flag
    // or a zero yearly amount also gives zero.
    EXPECT_EQ(GlobalAllowance(yearly, "O", "N", 1, {2010, 1, 1}, {}, 2014, false), Money());
    EXPECT_EQ(GlobalAllowance(yearly, "O", "N", 0, {2010, 1, 1}, {}, 2014, false), yearly);
    EXPECT_EQ(GlobalAllowance(yearly, "O", "", 0, {2010, 1, 1}, {}, 2014, true), Money());
    EXPECT_EQ(GlobalAllowance(Money(), "O", "", 0, {2010, 1, 1}, {}, 2014, false), Money());
}

// In every case the two parts add up to the amount; both periods split 3.00 equally but other
// amounts differently, and 3.25 gives the mosque part 1.62 and the rest 1.63.
TEST(MbmfSplitTest, MosquePartByPeriodAndAmount) {
    struct Case {
        const char* period;
        const char* amount;
        const char* mosque;
        const char* rest;
    };
    const Case cases[] = {{"201403", "3.00", "1.50", "1.50"},  {"201403", "16.00", "10.75", "5.25"},
                          {"201403", "12.50", "8.00", "4.50"}, {"201403", "5", "3.60", "1.40"},
                          {"201403", "3.50", "2.25", "1.25"},  {"201403", "3.25", "1.62", "1.63"},
                          {"200902", "11", "7.50", "3.50"},    {"200902", "8.50", "5.00", "3.50"},
                          {"200902", "4", "2.50", "1.50"},     {"200902", "3.00", "1.50", "1.50"}};
    for (const auto& c : cases) {
        const auto [mosque, rest] = MbmfSplit(c.period, M(c.amount));
        EXPECT_EQ(mosque, M(c.mosque)) << c.period << " " << c.amount;
        EXPECT_EQ(rest, M(c.rest)) << c.period << " " << c.amount;
    }
}

}  // namespace
