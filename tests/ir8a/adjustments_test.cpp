// The end of the IR8A run: linked employees, empty rows, negated results and the stored
// adjustments; and the one-employee action that copies computed amounts into an adjustment.

#include "ir8a/ir8a_service.h"
#include "tests/ir8a/steps_fixture.h"

using namespace ye;
using namespace ye::ir8a;
using namespace ye::test;

namespace {

// The fixture assigns seven pay codes to lines in SetUp; the tests below show what each one feeds:
// BON gives BONUS, GRAT gives GRATUITY1, COMP gives GRATUITY2, SHARE gives PROFIT, CDAC and MOSQ
// give the funds, and SUPB gives the supplementary "L" record.
class AdjustmentsTest : public Ir8aStepsTest {
protected:
    void SetUp() override {
        Ir8aStepsTest::SetUp();
        // If the base setup skipped or failed, no codes are added.
        if (IsSkipped() || HasFailure()) return;
        for (const auto& [code, line] :
             std::initializer_list<std::pair<const char*, const char*>>{{"BON", "2"},
                                                                        {"GRAT", "71"},
                                                                        {"COMP", "72"},
                                                                        {"SHARE", "11"},
                                                                        {"CDAC", "0"},
                                                                        {"MOSQ", "0"},
                                                                        {"SUPB", "21"}})
            Code(code, line);
    }
    // An adjustment of 2014 for the run's company (empty) unless told otherwise.
    void Adjustment(const char* emp, const char* type, const char* batch, QVariantMap amounts,
                    const char* year = "2014", const char* company = "") {
        // The key columns are inserted last, so they replace any same-named keys in the caller's
        // amounts.
        amounts.insert({{"IRYEAR", year},
                        {"COMPANY_CODE", company},
                        {"EMPCODE", emp},
                        {"TYPE", type},
                        {"BATCH_IND", batch}});
        Insert("IR8A_ADJ", amounts);
    }
};
// Each TEST_P below runs once per store kind.
YE_BOTH_STORES(AdjustmentsTest);

// A1 earns 3 × 3000 = 9000 and B1 earns 6 × 4000 = 24000; the link EMP_NO1 → EMP_NO2 folds A1's
// main record into B1, giving 33000 gross and CPF 1800 + 4800 = 6600.
TEST_P(AdjustmentsTest, LinkedEmployeeIsAddedIntoTheOtherNumber) {
    Employee("A1");
    Employee("B1");
    Employee("C1");
    Employee("D1");
    for (const char* period : {"201401", "201402", "201403"}) Pay("A1", period, "3000", "-600");
    Line("A1", "201401", "CDAC", "-2");
    Line("A1", "201402", "SUPB", "700");
    for (const char* period : {"201407", "201408", "201409", "201410", "201411", "201412"})
        Pay("B1", period, "4000", "-800");
    Line("B1", "201412", "BON", "1000");
    PayYear("C1", "1000", "0");
    PayYear("D1", "1000", "0");
    Insert("EMPMERGE", {{"EMP_NO1", "A1"}, {"EMP_NO2", "B1"}});
    Insert("EMPMERGE", {{"EMP_NO1", "C1"}, {"EMP_NO2", "Z1"}});  // no such employee
    Insert("EMPMERGE", {{"EMP_NO1", "D1"}, {"EMP_NO2", "D1"}});  // linked to himself

    const Ir8aRunResult r = Run();
    ASSERT_EQ(r.State, RunState::Completed);
    // The missing partner Z1 produces the run's only message, and the run still completes.
    EXPECT_EQ(prompter.Texts(), QStringList({"Unable to locate Empcode Z1"}));
    ExpectAmounts(Record("B1"),
                  {{"GROSSWAGE", "33000"},
                   {"CPFEE", "6600"},
                   {"BONUS", "1000"},
                   {"FUNDAMT", "2"},
                   {"TOTAL", "0"}},
                  "merged");
    // The merged record carries the flags that A1's CDAC line and the CPF payments produce.
    EXPECT_EQ(Record("B1").Text("ISCDAC"), "X");
    EXPECT_EQ(Record("B1").Text("PAIDCPF"), "T");
    // The supplementary record is not merged.
    EXPECT_EQ(Records(), QStringList({"A1/L/O", "B1/C/O", "C1/C/O", "D1/C/O"}));
    ExpectAmounts(Record("A1", "L"), {{"BONUS", "700"}}, "supplementary");
    ExpectAmounts(Record("C1"), {{"GROSSWAGE", "12000"}}, "unlinked");
    ExpectAmounts(Record("D1"), {{"GROSSWAGE", "12000"}}, "self");
    EXPECT_EQ(r.Ir8aRecordCount, 4);
    // The run writes a hired date back into the link row of A1.
    EXPECT_EQ(
        SelectOne(Db(), "SELECT HIRED_DATE FROM EMPMERGE WHERE EMP_NO1 = 'A1'").Date("HIRED_DATE"),
        QDate(2010, 1, 1));

    // Without merge and adjustments both numbers keep their records.
    Ir8aRunOptions apart;
    // Switching the merge off leaves each number with only its own pay.
    apart.MergeAndAdjust = false;
    Run(apart);
    ExpectAmounts(Record("A1"), {{"GROSSWAGE", "9000"}}, "apart");
    ExpectAmounts(Record("B1"), {{"GROSSWAGE", "24000"}}, "apart");
}

// F1 and F2 have no pay, only fund deductions, so their rows are dropped; N1 has 12 × 1000 of pay
// plus a 240 TEL benefit.
TEST_P(AdjustmentsTest, EmptyRowsAreDroppedAndNegationKeepsTheFunds) {
    Employee("F1");
    Employee("F2");
    Employee("N1");
    Pay("F1", "201401", "0", "0");
    Line("F1", "201401", "CDAC", "-20");  // FUNDAMT 20 alone
    Pay("F2", "201401", "0", "0");
    Line("F2", "201401", "MOSQ", "-3");  // MOSQ and FUNDAMT alone
    PayYear("N1", "1000", "-200");
    Line("N1", "201401", "MOSQ", "-16");
    Irdx("N1", "O", {{"TEL", V("240")}});

    Ir8aRunResult r = Run();
    EXPECT_EQ(Records(), QStringList({"N1/C/O"}));
    EXPECT_EQ(r.Ir8aRecordCount, 1);
    ExpectAmounts(Record("N1"), {{"MOSQ", "11"}, {"FUNDAMT", "6"}, {"VALUEINKIND", "240"}},
                  "plain");

    // Negation flips gross wage, CPF, value in kind and total, while MOSQ and FUNDAMT keep their
    // positive amounts.
    Ir8aRunOptions negate;
    negate.NegateResults = true;
    r = Run(negate);
    EXPECT_EQ(r.Ir8aRecordCount, 1);
    ExpectAmounts(Record("N1"),
                  {{"GROSSWAGE", "-12000"},
                   {"CPFEE", "-2400"},
                   {"VALUEINKIND", "-240"},
                   {"TOTAL", "-240"},
                   {"MOSQ", "11"},
                   {"FUNDAMT", "6"}},
                  "negated");
}

// Employee's second argument lists the users who may see the employee; unless a test names one,
// the run is ANN's.
TEST_P(AdjustmentsTest, OriginalAndAmendedRunsApplyTheAdjustments) {
    for (const char* emp : {"P1", "P2", "P3", "P4", "P6", "P8"}) Employee(emp, {"ANN", "BOB"});
    Employee("P5", {"BOB"});  // not visible to ANN
    PayYear("P1", "4000", "-800");
    PayYear("P2", "3000", "-600");
    PayYear("P4", "2000", "-400");
    PayYear("P5", "1000", "0");
    PayYear("P6", "1000", "0");
    PayYear("P8", "500", "0");
    Irdx("P1", "O", {{"FUND_PAID_EMPLOYER", V("70.50")}, {"ACCRUED_2", V("10.25")}});
    Adjustment("P1", "C", "O",
               {{"GROSSWAGE", V("50000.99")},
                {"BONUS", V("1000.50")},
                {"TRANSAMT", V("120.90")},
                {"FUNDAMT", V("3.75")},
                {"MOSQ", V("5.50")},
                {"VALUEINKIND", V("100.99")},
                {"GRATUITY1", V("1000.50")},
                {"GRATUITY2", V("2000")},
                {"GRATUITY3", V("300")},
                {"PROFIT", V("400.80")},
                {"PROFIT_BEFORE_2003", V("250.60")},
                {"PROFIT_AFTER_2003", V("999")},
                {"CPFEE", V("9000.40")},
                {"GRATUITYAMT", V("77777")},
                {"TOTAL", V("1")}});
    // P2's adjustment has batch "A", so only the amended run applies it.
    Adjustment("P2", "C", "A", {{"GROSSWAGE", V("36500")}});
    // P3 was not paid: the adjustment makes his record.
    Adjustment(
        "P3", "C", "O",
        {{"GROSSWAGE", V("1500.60")}, {"PROFIT", V("100")}, {"PROFIT_BEFORE_2003", V("250")}});
    // P5 is hidden from ANN, so ANN's run does not apply his adjustment.
    Adjustment("P5", "C", "O", {{"GROSSWAGE", V("777")}});
    // The 2014 adjustment for company OTHER and the 2013 adjustment below both miss the run, so P6
    // keeps his computed 12000.
    Adjustment("P6", "C", "O", {{"GROSSWAGE", V("1")}}, "2014", "OTHER");
    Adjustment("P6", "C", "O", {{"GROSSWAGE", V("2")}}, "2013");
    // P8 has an original and an amended adjustment.
    Adjustment("P8", "C", "O", {{"GROSSWAGE", V("800")}});
    Adjustment("P8", "L", "A", {{"BONUS", V("900")}});

    Ir8aRunOptions original;
    original.BatchKind = "O";
    Ir8aRunResult r = Run(original);
    ASSERT_EQ(r.State, RunState::Completed) << prompter.Texts().join("|").toStdString();
    // P1's adjusted record turns from "O" to "R", P3 gets a record only from his adjustment, and
    // neither P2 (batch "A") nor P5 (hidden) appears.
    EXPECT_EQ(Records(), QStringList({"P1/C/R", "P3/C/O", "P4/C/O", "P6/C/O", "P8/C/O"}));
    EXPECT_EQ(r.Ir8aRecordCount, 3);  // P1, P4, P6 before the adjustments
    EXPECT_EQ(r.AdjustedCount, 1);
    // Compensation for loss of office stays out of GRATUITYAMT; the total adds the overseas fund
    // and the accrued amount of the main row with their cents.
    ExpectAmounts(Record("P1"),
                  {{"GROSSWAGE", "50000"},
                   {"BONUS", "1000"},
                   {"TRANSAMT", "120"},
                   {"FUNDAMT", "3"},
                   {"MOSQ", "5.50"},
                   {"VALUEINKIND", "100"},
                   {"GRATUITY1", "1000"},
                   {"GRATUITY2", "2000"},
                   {"GRATUITY3", "300"},
                   {"GRATUITYAMT", "1300"},
                   {"PROFIT", "400"},
                   {"PROFIT_BEFORE_2003", "250"},
                   {"PROFIT_AFTER_2003", "400"},
                   {"CPFEE", "9000"},
                   {"TOTAL", "2000.75"}},
                  "P1");
    EXPECT_EQ(Record("P1").Text("PAIDCPF"), "T");  // not adjusted: kept as computed
    ExpectAmounts(Record("P3"),
                  {{"GROSSWAGE", "1500"},
                   {"PROFIT", "100"},
                   {"PROFIT_AFTER_2003", "100"},
                   {"PROFIT_BEFORE_2003", "0"},
                   {"TOTAL", "100"}},
                  "P3");
    ExpectAmounts(Record("P6"), {{"GROSSWAGE", "12000"}}, "P6");
    ExpectAmounts(Record("P8"), {{"GROSSWAGE", "800"}}, "P8");

    Ir8aRunOptions amended;
    amended.BatchKind = "A";
    r = Run(amended);
    // P8's original adjustment deletes the records of his amended run.
    EXPECT_EQ(Records(), QStringList({"P2/C/A"}));
    EXPECT_EQ(r.AdjustedCount, 1);
    // The adjustment gives only a gross wage, so CPF is 0 instead of P2's computed 600.
    ExpectAmounts(Record("P2"), {{"GROSSWAGE", "36500"}, {"CPFEE", "0"}}, "P2");

    // The adjustment of an employee BOB sees is his to apply.
    r = Run(original, "BOB");
    EXPECT_EQ(Records("BOB"),
              QStringList({"P1/C/R", "P3/C/O", "P4/C/O", "P5/C/R", "P6/C/O", "P8/C/O"}));
    EXPECT_EQ(r.AdjustedCount, 2);
    // Nor does a run limited to a range apply adjustments outside it.
    Ir8aRunOptions range = original;
    range.EmployeeFrom = "P4";
    range.EmployeeTo = "P4";
    Run(range);
    EXPECT_EQ(Records(), QStringList({"P4/C/O"}));
}

// Q1 is paid 12 × 2000 = 24000 with CPF 4800, and has a gratuity, a compensation and a share
// payment; Q3 was last paid in 2013.
TEST_P(AdjustmentsTest, ComputedAmountsAreCopiedIntoTheAdjustment) {
    Employee("Q1");
    Employee("Q2");
    Insert("EMPLOYEE", {{"EMP_NO", "Q3"},
                        {"HIRED_DATE", QDate(2010, 1, 1)},
                        {"LAST_PAYMENT_DATE", QDate(2013, 6, 30)}});
    Insert("EMPSERV", {{"EMP_NO", "Q3"}, {"USERID", "ANN"}});
    PayYear("Q1", "2000", "-400");
    Line("Q1", "201406", "GRAT", "1000.50");
    Line("Q1", "201406", "COMP", "2000");
    Line("Q1", "201407", "SHARE", "300.60");
    Irdx("Q1", "O", {{"TEL", V("100")}});
    PayYear("Q2", "1000", "0");
    Insert("EMPMERGE", {{"EMP_NO1", "Q1"}, {"EMP_NO2", "Q2"}});
    // This adjustment is overwritten by the copy: MOSQ becomes 0 and BATCH_IND stays "A".
    Adjustment("Q1", "C", "A", {{"GROSSWAGE", V("1")}, {"MOSQ", V("9")}});
    Adjustment("Q3", "C", "O", {{"GROSSWAGE", V("5")}});
    // Looks up the AUTOINC key of an employee's adjustment row, which is how the copy action
    // chooses its row.
    const auto autoInc = [&](const char* emp) {
        return SelectOne(Db(), "SELECT AUTOINC FROM IR8A_ADJ WHERE EMPCODE = :E", {{"E", emp}})
            .Int("AUTOINC");
    };
    // The earlier run's records must exist; the copy's own computation then leaves IR8A records
    // empty.
    Run();  // the user's earlier results
    ASSERT_FALSE(Records().isEmpty());

    SessionContext session;
    session.UserId = "ANN";
    ASSERT_TRUE(CopyComputedAmountsToAdjustment(Db(), session, prompter, progress, autoInc("Q1")))
        << prompter.Texts().join("|").toStdString();
    // Q1 alone, not merged into Q2 and without his own adjustment.
    const Row adj = SelectOne(Db(), "SELECT * FROM IR8A_ADJ WHERE EMPCODE = 'Q1'");
    // The copy cuts to dollars as the run does, except PROFIT, which keeps 300.60; the total 1400
    // equals gratuity 1000 + profit 300 + benefits 100.
    ExpectAmounts(adj,
                  {{"GROSSWAGE", "24000"},
                   {"CPFEE", "4800"},
                   {"GRATUITY1", "1000"},
                   {"GRATUITY2", "2000"},
                   {"GRATUITYAMT", "1000"},
                   {"PROFIT", "300.60"},
                   {"PROFIT_AFTER_2003", "300.60"},
                   {"VALUEINKIND", "100"},
                   {"MOSQ", "0"},
                   {"TOTAL", "1400"}},
                  "copied");
    EXPECT_EQ(adj.Text("BATCH_IND"), "A");
    EXPECT_TRUE(Records().isEmpty());  // the computation's rows are not kept

    // Q3 was last paid before the year: nothing is computed, nothing copied.
    EXPECT_FALSE(CopyComputedAmountsToAdjustment(Db(), session, prompter, progress, autoInc("Q3")));
    ExpectAmounts(SelectOne(Db(), "SELECT * FROM IR8A_ADJ WHERE EMPCODE = 'Q3'"),
                  {{"GROSSWAGE", "5"}}, "unchanged");
}

}  // namespace
