// IR8S rows from the payroll, and the refund rows' warnings.

#include "data/query.h"
#include "ir8a/ir8s.h"
#include "tests/support/test_store.h"
#include "tests/support/amounts.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::ir8a;

namespace {

using ye::test::M;

// Fixture with one default session, shared by the month, save and refund calls.
class Ir8sTest : public ye::test::TestCompany {
protected:
    SessionContext session;
};
YE_BOTH_STORES(Ir8sTest);

// E1 and E1B are merged numbers, so their year-to-date rows are summed per month.
TEST_P(Ir8sTest, MonthsFromYtdOfBothLinkedNumbersWithBonusAdjustments) {
    Insert("IR8APARA", {{"YEAR", "2014"},
                        {"PAID_1997_1998", "T"},
                        {"BONUS_PERIOD", "201403"},
                        {"BONUS_PAID_1999", "T"}});
    Insert("EMPMERGE", {{"EMP_NO1", "E1"}, {"EMP_NO2", "E1B"}});
    Insert("YTDEMPL", {{"EMPCODE", "E1"},
                       {"PERIOD", "201402"},
                       {"CYCLE", "E"},
                       {"CPFOWWAGE", 5000},
                       {"CPFAWWAGE", 3000},
                       {"OWCPFEMPER", 800},
                       {"OWCPFEMPEE", -1000},
                       {"AWCPFEMPER", 480},
                       {"AWCPFEMPEE", -600}});
    // The 1000.005 of E1B adds to E1's 5000 as 6000.01 in February.
    Insert("YTDEMPL",
           {{"EMPCODE", "E1B"}, {"PERIOD", "201402"}, {"CYCLE", "E"}, {"CPFOWWAGE", 1000.005}});
    Insert("YTDEMPL",
           {{"EMPCODE", "E1"}, {"PERIOD", "201405"}, {"CYCLE", "E"}, {"CPFOWWAGE", 5000}});
    // This bonus belongs to the earlier year and comes off February's 3000 of additional wages,
    // leaving 2000; the 201505 bonus, declared for 2014, shows as 700 in May.
    Insert("EMPBONUS", {{"EMPCODE", "E1"},
                        {"PERIOD", "201402"},
                        {"CYCLE", "B"},
                        {"BONUS", 1000}});  // earlier year's
    Insert("EMPBONUS", {{"EMPCODE", "E1"},
                        {"PERIOD", "201505"},
                        {"CYCLE", "B"},
                        {"BONUS", 700}});  // declared for 2014
    Insert("EMPBONUS",
           {{"EMPCODE", "E1"}, {"PERIOD", "201605"}, {"CYCLE", "B"}, {"BONUS", 99}});  // too late
    const auto months = GenerateIr8sMonths(Db(), session, "E1");
    // One entry per month of 2014, with January at index 0 even when it has no row.
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months[0].Period, "201401");
    EXPECT_EQ(months[0].CpfOwWage, Money());
    EXPECT_EQ(months[1].CpfOwWage, M("6000.01"));
    EXPECT_EQ(months[1].CpfAwWage, M("2000"));
    EXPECT_EQ(months[1].AwCpfEmpee, M("-600"));
    EXPECT_EQ(months[4].CpfAwWage, M("700"));

    // An empty string means the save succeeded.
    EXPECT_EQ(SaveIr8sMonths(Db(), session, "E1", months), "");
    EXPECT_EQ(ReadIr8sMonths(Db(), session, "E1").size(), 12u);
    auto wrong = months;
    wrong[0].Period = "201501";
    // A period outside 2014 is refused with a message, and none of the months are written.
    EXPECT_EQ(SaveIr8sMonths(Db(), session, "E1", wrong), "invalid Period !");
    EXPECT_EQ(ReadIr8sMonths(Db(), session, "E1")[0].Period, "201401");  // nothing written
}

// A row with additional wages and all three dates needs no warning; each refund field set later
// brings its own checks.
TEST_P(Ir8sTest, RefundRowsAreSavedWithTheirWarnings) {
    RefundRow r;
    r.AddWages = M("2000");
    r.AddFromDate = QDate(2014, 3, 1);
    r.AddToDate = QDate(2014, 3, 31);
    r.AddPayDate = QDate(2014, 4, 5);
    EXPECT_TRUE(RefundWarnings(r, "2014").isEmpty());
    r.ErRefund = M("100");
    EXPECT_EQ(RefundWarnings(r, "2014"),
              QStringList({"Refund given to employer Date cannot be blank !"}));
    // With the employer refund date set, the employee-date and interest checks are reported, in
    // this order.
    r.RefundErDate = QDate(2014, 4, 1);
    EXPECT_EQ(
        RefundWarnings(r, "2014"),
        QStringList(
            {"Employee Refund Date must be greater than or equal to Paid Date !",
             "Refund amt applicable to interest on employer contribution cannot be blank !"}));
    RefundRow dates;
    dates.AddWages = M("1");
    dates.AddFromDate = QDate(2013, 5, 1);
    dates.AddToDate = QDate(2013, 4, 1);
    dates.AddPayDate = QDate(2013, 3, 1);
    // Dates out of order and outside 2014 give three messages, in the order shown.
    EXPECT_EQ(
        RefundWarnings(dates, "2014"),
        QStringList({"To Date must be greater than From Date !", "Date must be within 2014 Year !",
                     "Paid Date must be greater than or equal to To date !"}));
    EXPECT_EQ(
        RefundWarnings({}, "2014"),
        QStringList({"Additional wages & From Date & To date & Payment Date must not be blank !"}));

    // The first save gives the row a positive RecNo; a save with that RecNo updates the row, so
    // one row remains with EeRefund 50.
    SaveRefund(Db(), session, "E1", r);
    EXPECT_GT(r.RecNo, 0);
    r.EeRefund = M("50");
    SaveRefund(Db(), session, "E1", r);
    const auto rows = ReadRefunds(Db(), session, "E1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].EeRefund, M("50"));
    EXPECT_EQ(rows[0].RefundErDate, QDate(2014, 4, 1));
    DeleteRefund(Db(), r.RecNo);
    EXPECT_TRUE(ReadRefunds(Db(), session, "E1").empty());
}

}  // namespace
