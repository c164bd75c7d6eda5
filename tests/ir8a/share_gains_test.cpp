// Share option gains: the gains of a saved share record and the gains the IR8A run adds to the
// employee's record, on both stores.

#include "ir8a/share_gains.h"
#include "tests/ir8a/steps_fixture.h"

using namespace ye;
using namespace ye::ir8a;
using namespace ye::test;

namespace {

TEST(TruncText2Test, CutsTheWrittenValue) {
    const struct {
        double x;
        const char* want;
    } cases[] = {{1265.4299999999998, "1265.43"},
                 {-1265.4299999999998, "-1265.43"},
                 {-2.999, "-2.99"},
                 {99.995, "99.99"},
                 {0.1 + 0.2, "0.30"},
                 {0.004, "0"},
                 {1e-7, "0"},
                 {123456789.129, "123456789.12"},
                 {0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(TruncText2(c.x), M(c.want)) << c.x;
}

// Share inserts a stored APPD8B row in group 1; Exercise builds an unsaved record for S1 in 2014,
// granted 1 March 2012 and exercised 16 June 2014.
class ShareGainsTest : public Ir8aStepsTest {
protected:
    void Share(const char* emp, const char* year, const char* type, const char* shareType,
               QDate granted, const char* gross) {
        Insert("APPD8B", {{"EMP_NO", emp},
                          {"YEAR", year},
                          {"GRPID", 1},
                          {"TYPE", type},
                          {"SHARE_TYPE", shareType},
                          {"DATE_SOG", granted},
                          {"GROSS_SOG", V(gross)}});
    }
    ShareRecord Exercise(const char* type, const char* shareType, double price, double atGrant,
                         double atExercise, double shares) {
        ShareRecord r;
        r.EmpNo = "S1";
        r.Year = "2014";
        r.Type = type;
        r.ShareType = shareType;
        r.Granted = QDate(2012, 3, 1);
        r.Exercised = QDate(2014, 6, 16);
        r.Price = price;
        r.AtGrant = atGrant;
        r.AtExercise = atExercise;
        r.Shares = shares;
        return r;
    }
};
YE_BOTH_STORES(ShareGainsTest);

// Prices are kept to five decimals before the gains are worked out: for B_EESOP, (0.65432 -
// 0.12346) × 3333 = 1769.356 is cut to 1769.35, (1.11112 - 0.65432) × 3333 = 1522.514 to 1522.51,
// and the gross is their sum 3291.86.
TEST_P(ShareGainsTest, SavedRecordOfEachSectionKeepsFiveDecimalPrices) {
    const struct {
        const char* type;
        ShareSection section;
        double price, atGrant, atExercise, shares;
        double wantPrice, wantGrant, wantExercise;
        const char *section_, *notQualifying, *gross;
    } cases[] = {
        {"A_ESOP", ShareSection::EmployeeStockOption, 1.234567, 0, 2.5, 1000, 1.23457, 0, 2.5, "0",
         "1265.43", "1265.43"},
        {"B_EESOP", ShareSection::EnterpriseEmployee, 0.123456, 0.654321, 1.111119, 3333, 0.12346,
         0.65432, 1.11112, "1522.51", "1769.35", "3291.86"},
        {"C_CSOP", ShareSection::CompanyStockOption, 2.000016, 3.123454, 4.999996, 777, 2.00002,
         3.12345, 5.0, "1458.07", "872.90", "2330.97"},
        {"D_ERIS", ShareSection::StartUps, 0.123456, 0.55555, 1.800004, 10000, 0.12346, 0.55555,
         1.8, "12444.50", "4320.90", "16765.40"},
    };
    for (const auto& c : cases) {
        ShareRecord r = Exercise(c.type, "ESOP", c.price, c.atGrant, c.atExercise, c.shares);
        ASSERT_TRUE(SaveShareRecord(Db(), prompter, r, c.section)) << c.type;
        ASSERT_TRUE(r.IncNo.has_value());
        const Row row =
            SelectOne(Db(), "SELECT * FROM APPD8B WHERE INC_NO = :N", {{"N", *r.IncNo}});
        ASSERT_FALSE(row.IsEmpty()) << c.type;
        EXPECT_EQ(row.Text("TYPE"), c.type);
        EXPECT_DOUBLE_EQ(row.Float("PRICE_SO"), c.wantPrice) << c.type;
        EXPECT_DOUBLE_EQ(row.Float("MKT_VAL_SOG"), c.wantGrant) << c.type;
        EXPECT_DOUBLE_EQ(row.Float("MKT_VAL_ESO"), c.wantExercise) << c.type;
        EXPECT_EQ(row.Amount("GROSS_NQTE"), M(c.notQualifying)) << c.type;
        EXPECT_EQ(row.Amount("GROSS_SOG"), M(c.gross)) << c.type;
        // Only the column of the record's own section holds the section gain; the others stay
        // zero.
        EXPECT_EQ(row.Amount("EESOP"),
                  c.section == ShareSection::EnterpriseEmployee ? M(c.section_) : Money())
            << c.type;
        EXPECT_EQ(row.Amount("CSOP"),
                  c.section == ShareSection::CompanyStockOption ? M(c.section_) : Money())
            << c.type;
        // ERIS is read as a float and turned into money before comparing.
        EXPECT_EQ(Money::FromDouble(row.Float("ERIS")),
                  c.section == ShareSection::StartUps ? M(c.section_) : Money())
            << c.type;
    }
    EXPECT_TRUE(prompter.Texts().isEmpty());

    // A stored row saved again is updated in place.
    ShareRecord again = Exercise("A_ESOP", "ESOW", 1.5, 0, 2.5, 1000);
    ASSERT_TRUE(SaveShareRecord(Db(), prompter, again, ShareSection::EmployeeStockOption));
    // The first save has gross (2.5 - 1.5) × 1000; with 10 shares the same row is updated to 10.
    again.Shares = 10;
    const qint64 incNo = *again.IncNo;
    ASSERT_TRUE(SaveShareRecord(Db(), prompter, again, ShareSection::EmployeeStockOption));
    EXPECT_EQ(*again.IncNo, incNo);
    const Row updated = SelectOne(Db(), "SELECT * FROM APPD8B WHERE INC_NO = :N", {{"N", incNo}});
    EXPECT_EQ(updated.Amount("GROSS_SOG"), M("10"));
    EXPECT_EQ(updated.Text("SHARE_TYPE"), "ESOW");
    // Four rows from the cases plus this one.
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM APPD8B").size(), 5u);
}

// A record with shares but a blank plan type is refused with a prompt and gets no INC_NO.
TEST_P(ShareGainsTest, SharesWithoutPlanTypeAreNotSaved) {
    ShareRecord blank = Exercise("B_EESOP", "", 1, 1.2, 2, 100);
    EXPECT_FALSE(SaveShareRecord(Db(), prompter, blank, ShareSection::EnterpriseEmployee));
    EXPECT_EQ(prompter.Texts(), QStringList({"Invalid Blank Share Type!"}));
    EXPECT_FALSE(blank.IncNo.has_value());
    EXPECT_TRUE(SelectRows(Db(), "SELECT * FROM APPD8B").empty());
    // An unused slot (no shares) needs no plan type.
    ShareRecord slot = Exercise("B_EESOP", "", 0, 0, 0, 0);
    EXPECT_TRUE(SaveShareRecord(Db(), prompter, slot, ShareSection::EnterpriseEmployee));
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM APPD8B").size(), 1u);
}

TEST_P(ShareGainsTest, RunAddsGainsByGrantDateAndEmploymentInSingapore) {
    Code("SHARE", "11");
    for (const char* emp : {"S1", "S2", "S3"}) {
        Employee(emp);
        Pay(emp, "201401", "1000", "0");
    }
    Line("S1", "201401", "SHARE", "300");
    // S1 exercised employment in Singapore.
    Irdx("S1", "O", {{"ID_NOS", "E"}});
    // The after-2003 gains 999.99 and 1200.40 are each cut to whole dollars before adding, 999 +
    // 1200 = 2199, against 2200.39 with cents; PROFIT adds the 300 pay line to make 2499.
    Share("S1", "2014", "A_ESOP", "ESOW", {2001, 5, 1},
          "999.99");  // ESOW: after 2003 whatever the date
    // The before-2003 gains give 500 + 10 = 510, or 511.40 with cents, and are not added to
    // PROFIT.
    Share("S1", "2014", "A_ESOP", "ESOP", {2002, 6, 1}, "500.50");    // granted before 2003
    Share("S1", "2014", "B_EESOP", "ESOP", {2003, 1, 1}, "1200.40");  // on 1 January 2003: after
    Share("S1", "2014", "C_CSOP", "ESOP", {}, "10.90");               // no grant date: before
    Share("S1", "2014", "A_ESOP", "ESOP", {2005, 1, 1}, "0");
    // The 2013 row belongs to another year and adds nothing.
    Share("S1", "2013", "A_ESOP", "ESOP", {2005, 1, 1}, "777");
    // S2 did not exercise employment in Singapore, S3 has no main row: the gains granted before
    // 2003 add nothing.
    Irdx("S2", "O", {{"ID_NOS", "N"}});
    Share("S2", "2014", "A_ESOP", "ESOP", {2002, 1, 1}, "700");
    // The ERIS gain of 50.50 granted in 2010 gives S2 a PROFIT of 50.
    Share("S2", "2014", "D_ERIS", "ESOP", {2010, 1, 1}, "50.50");
    Share("S3", "2014", "A_ESOP", "ESOP", {2002, 1, 1}, "700");

    ASSERT_EQ(Run().State, RunState::Completed) << prompter.Texts().join("|").toStdString();
    ExpectAmounts(Record("S1"),
                  {{"PROFIT", "2499"},
                   {"PROFIT_AFTER_2003", "2199"},
                   {"PROFIT_BEFORE_2003", "510"},
                   {"TOTAL", "2499"}},
                  "S1");
    ExpectAmounts(Record("S2"),
                  {{"PROFIT", "50"}, {"PROFIT_AFTER_2003", "50"}, {"PROFIT_BEFORE_2003", "0"}},
                  "S2");
    ExpectAmounts(Record("S3"), {{"PROFIT", "0"}, {"PROFIT_BEFORE_2003", "0"}}, "S3");

    Ir8aRunOptions cents;
    cents.TruncateToDollars = false;
    Run(cents);
    ExpectAmounts(
        Record("S1"),
        {{"PROFIT", "2500.39"}, {"PROFIT_AFTER_2003", "2200.39"}, {"PROFIT_BEFORE_2003", "511.40"}},
        "S1 cents");
}

}  // namespace
