// IR8A adjustment rows: the list, saving new and stored rows, "&Query" from a one-employee
// computation and deleting by AUTOINC.

#include "records/adjustments.h"
#include "tests/records/records_fixture.h"

using namespace ye;
using namespace ye::records;
using namespace ye::test;

namespace {

class AdjustTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        Code("GRAT", "71");
        Code("COMP", "72");
        Employee("Q1");
        Employee("Q2");
        Employee("Q9", {"BOB"});
        PayYear("Q1", "2000", "-400");
        Line("Q1", "201406", "GRAT", "1000.50");
        Line("Q1", "201406", "COMP", "2000");
    }
    QStringList AdjustRows() {
        return Dump("SELECT * FROM IR8A_ADJ ORDER BY AUTOINC",
                    {"IRYEAR", "EMPCODE", "TYPE", "BATCH_IND", "COMPANY_CODE", "$GROSSWAGE",
                     "$GRATUITY2", "$GRATUITYAMT", "$CPFEE", "$TOTAL"});
    }
};
YE_BOTH_STORES(AdjustTest);

TEST_P(AdjustTest, NewRowsNeedAnEmployeeAndKeepTheirDefaults) {
    Adjustment a;
    EXPECT_FALSE(SaveAdjustment(Db(), session, prompter, a));
    EXPECT_EQ(prompter.Texts(), QStringList{"Please select an Employee No."});
    EXPECT_TRUE(AdjustRows().isEmpty());

    a.EmpCode = "Q1";
    a.Amounts["GROSSWAGE"] = M("100.50");
    ASSERT_TRUE(SaveAdjustment(Db(), session, prompter, a));
    ASSERT_TRUE(a.AutoInc.has_value());
    Adjustment b;
    b.EmpCode = "Q1";
    b.Type = "L";
    b.Batch = "A";
    ASSERT_TRUE(SaveAdjustment(Db(), session, prompter, b));
    Adjustment c;
    c.EmpCode = "Q9";
    ASSERT_TRUE(SaveAdjustment(Db(), session, prompter, c));
    EXPECT_EQ(AdjustRows(), QStringList({"2014|Q1|C|O||100.50|0.00|0.00|0.00|0.00",
                                         "2014|Q1|L|A||0.00|0.00|0.00|0.00|0.00",
                                         "2014|Q9|C|O||0.00|0.00|0.00|0.00|0.00"}));
    // ANN's list holds her employees' rows only.
    const auto list = LoadAdjustmentList(Db(), session);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].EmpNo, "Q1");
    EXPECT_EQ(list[1].AutoInc, *b.AutoInc);

    // An edit keeps employee and year; deleting takes only the row of that AUTOINC.
    auto stored = LoadAdjustment(Db(), *a.AutoInc);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Amounts.value("GROSSWAGE"), M("100.50"));
    stored->Amounts["GROSSWAGE"] = M("7");
    stored->EmpCode = "Q2";
    ASSERT_TRUE(SaveAdjustment(Db(), session, prompter, *stored));
    EXPECT_EQ(DeleteAdjustment(Db(), session, "Q1", *b.AutoInc), 1);
    EXPECT_EQ(AdjustRows(), QStringList({"2014|Q1|C|O||7.00|0.00|0.00|0.00|0.00",
                                         "2014|Q9|C|O||0.00|0.00|0.00|0.00|0.00"}));
}

TEST_P(AdjustTest, QueryFillsTheRowFromTheEmployeesComputation) {
    // Another user's results must survive ANN's one-employee run.
    Insert("IR8AR", {{"USERID", "BOB"}, {"EMPCODE", "Q1"}, {"TYPE", "C"}, {"GROSSWAGE", V("1")}});
    Adjustment a;
    a.EmpCode = "Q1";
    a.Batch = "A";
    ASSERT_TRUE(QueryAdjustment(Db(), session, prompter, progress, a))
        << prompter.Texts().join("|").toStdString();
    ASSERT_TRUE(a.AutoInc.has_value());
    // GRATUITYAMT leaves out the compensation for loss of office, as the run does.
    EXPECT_EQ(AdjustRows(), QStringList{"2014|Q1|C|A||24000.00|2000.00|1000.00|4800.00|1000.00"});
    EXPECT_EQ(a.Amounts.value("GRATUITY1"), M("1000"));
    EXPECT_EQ(Dump("SELECT * FROM IR8AR ORDER BY USERID", {"USERID", "EMPCODE", "$GROSSWAGE"}),
              QStringList{"BOB|Q1|1.00"});

    // An employee without a computed record: nothing is copied, the row stays as it was.
    Adjustment b;
    b.EmpCode = "Q2";
    b.Amounts["GROSSWAGE"] = M("5");
    ASSERT_TRUE(SaveAdjustment(Db(), session, prompter, b));
    EXPECT_FALSE(QueryAdjustment(Db(), session, prompter, progress, b));
    EXPECT_EQ(b.Amounts.value("GROSSWAGE"), M("5"));
    EXPECT_EQ(AdjustRows().value(1), "2014|Q2|C|O||5.00|0.00|0.00|0.00|0.00");

    // No employee chosen.
    prompter.Clear();
    Adjustment none;
    EXPECT_FALSE(QueryAdjustment(Db(), session, prompter, progress, none));
    EXPECT_EQ(prompter.Texts(), QStringList{"Please select an Employee No."});
}

}  // namespace
