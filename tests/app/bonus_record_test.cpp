// "Bonus Record": the grid of one employee's YTDEMPL rows and what saving it writes.

#include "app/bonus_record.h"
#include "data/query.h"
#include "tests/support/amounts.h"
#include "tests/support/test_store.h"

#include <gtest/gtest.h>

using namespace ye;
using ye::test::M;

namespace {

// Each test starts from income year 2014. E1 and E2 each have an "E" row for one December-2013
// period and two 2014 periods, and E1 also has a December-2014 "B" row.
class BonusRecordTest : public ye::test::TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // If the store is skipped or the base setup already failed, no rows are inserted.
        if (IsSkipped() || HasFailure()) return;
        session.IncomeYearText = "2014";
        for (const char* emp : {"E1", "E2"})
            for (const char* period : {"201312", "201401", "201412"})
                Insert("YTDEMPL", {{"EMPCODE", emp},
                                   {"PERIOD", period},
                                   {"CYCLE", "E"},
                                   {"CPFOWWAGE", 3000.0},
                                   {"BONUSP", 0.0}});
        // E1's second December-2014 row has CYCLE "B", so PERIOD alone does not tell it from the
        // "E" row and the CYCLE order shows.
        Insert("YTDEMPL", {{"EMPCODE", "E1"},
                           {"PERIOD", "201412"},
                           {"CYCLE", "B"},
                           {"CPFAWWAGE", 5000.0},
                           {"BONUSP", 5000.0}});
    }
    // Reads one amount of the single row keyed by employee, period and cycle, straight from the
    // store.
    Money Stored(const char* emp, const char* period, const char* cycle, const char* column) {
        return SelectOne(Db(),
                         "SELECT * FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C",
                         {{"E", emp}, {"P", period}, {"C", cycle}})
            .Amount(column);
    }
    // The amount columns come after the PERIOD and CYCLE columns, which sit at 0 and 1. The first
    // amount column is therefore grid column 2.
    int Column(const char* name) {
        return 2 + static_cast<int>(BonusRecordModel::AmountColumns().indexOf(name));
    }
    SessionContext session;
};
YE_BOTH_STORES(BonusRecordTest);

TEST_P(BonusRecordTest, EditedAmountsAreWrittenToTheirRowOnly) {
    BonusRecordModel model(Db(), session);
    model.Load("E1");
    // The rows of the income year in PERIOD, CYCLE order; December 2013 is not shown.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "201401");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "201412");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "B");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "E");
    // Amounts are shown with two decimals.
    EXPECT_EQ(model.data(model.index(1, Column("BONUSP"))).toString(), "5000.00");
    // The key columns cannot be edited.
    EXPECT_FALSE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);

    // Text that is not an amount changes nothing.
    EXPECT_FALSE(model.setData(model.index(1, Column("BONUSPEE")), "12a"));
    EXPECT_FALSE(model.AnyChanged());

    ASSERT_TRUE(model.setData(model.index(1, Column("BONUSPEE")), "-1000.01"));
    // "850.5" is stored as 850.50, which the check of the stored value shows.
    ASSERT_TRUE(model.setData(model.index(1, Column("BONUSPER")), "850.5"));
    EXPECT_TRUE(model.AnyChanged());
    model.Save();
    // Save clears the changed state.
    EXPECT_FALSE(model.AnyChanged());

    EXPECT_EQ(Stored("E1", "201412", "B", "BONUSPEE"), M("-1000.01"));
    EXPECT_EQ(Stored("E1", "201412", "B", "BONUSPER"), M("850.50"));
    // BONUSP, which was not edited, keeps its inserted value.
    EXPECT_EQ(Stored("E1", "201412", "B", "BONUSP"), M("5000"));
    // The other rows of the employee and the other employee's December row are untouched.
    EXPECT_EQ(Stored("E1", "201412", "E", "BONUSPEE"), Money());
    EXPECT_EQ(Stored("E2", "201412", "E", "BONUSPEE"), Money());
    EXPECT_EQ(Stored("E2", "201412", "E", "CPFOWWAGE"), M("3000"));

    // A reload shows what was stored.
    model.Load("E1");
    EXPECT_EQ(model.data(model.index(1, Column("BONUSPEE"))).toString(), "-1000.01");
}

}  // namespace
