// Two logins of one user at the same moment, and a company whose per-user employee rows were
// doubled by an older version: every employee keeps exactly one row per user.

#include "app/employees.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "data/schema.h"
#include "data/sharing.h"
#include "tests/reliability/cli_company.h"
#include "tests/support/small_company.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::test;

namespace {

class ConcurrentLoginTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        QString why;
        company = CliCompany::Create(GetParam(), &why);
        if (!company) {
            if (GetParam() == StoreKind::Postgres && !PostgresAvailable() &&
                qEnvironmentVariable("YEAREND_REQUIRE_PG") != "1")
                GTEST_SKIP() << why.toStdString();
            FAIL() << why.toStdString();
        }
    }
    std::unique_ptr<CliCompany> company;
};
YE_BOTH_STORES(ConcurrentLoginTest);

// Rows of EMPSERV per (user, employee) that occur more than once.
int DoubledRows(Connection& c) {
    return static_cast<int>(SelectRows(c, "SELECT USERID, EMP_NO FROM EMPSERV GROUP BY USERID, "
                                          "EMP_NO HAVING COUNT(*) > 1")
                                .size());
}

TEST_P(ConcurrentLoginTest, TwoLoginsOfOneUserAtOnceLeaveOneRowPerEmployee) {
    company->AddEmployees(400);
    auto db = company->Open();
    ASSERT_TRUE(db);
    // Each round starts from a user without rows, so both logins have every row to add.
    for (int round = 0; round < 2; ++round) {
        Execute(*db, "DELETE FROM EMPSERV");
        auto first = company->Start({"employees"}, "master-pass");
        auto second = company->Start({"employees"}, "master-pass");
        const CliRun a = CliCompany::Finish(*first);
        const CliRun b = CliCompany::Finish(*second);
        ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
        ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
        EXPECT_TRUE(a.out.endsWith("Emp Size : 404\n")) << a.out.right(40).toStdString();
        EXPECT_TRUE(b.out.endsWith("Emp Size : 404\n")) << b.out.right(40).toStdString();
        EXPECT_EQ(DoubledRows(*db), 0) << "round " << round;
        EXPECT_EQ(
            SelectOne(*db, "SELECT COUNT(*) AS N FROM EMPSERV WHERE USERID = 'MASTER'").Int("N"),
            404)
            << "round " << round;
    }
}

TEST_P(ConcurrentLoginTest, TwoUsersFirstIr8aRunsAtOnceBothComplete) {
    // A retrenchment payment (tax line 72) makes each run add the employee's IRDX8A row: two
    // first runs at once must not both insert it.
    company->AddEmployees(400);
    auto db = company->Open();
    ASSERT_TRUE(db);
    InsertRow(*db, "ALLOWNCE", {{"YEAR", "2014"}, {"ALLOW_CODE", "RETR"}, {"IS_TAX", 72}});
    {
        Transaction t(*db);
        for (const Row& r : SelectRows(*db, "SELECT EMPCODE FROM P_HTRX"))
            InsertRow(*db, "P_DTRXAW",
                      {{"EMPCODE", r.Text("EMPCODE")},
                       {"PERIOD", "201406"},
                       {"CYCLE", "E"},
                       {"ALLW_DED_CODE", "RETR"},
                       {"AMOUNT", 500}});
        t.Commit();
    }
    // Both logins first, so that the runs themselves meet.
    ASSERT_EQ(company->Run({"employees"}, "master-pass").exitCode, 0);
    ASSERT_EQ(company->Run({"--user", "BOB", "employees"}, "bob-pass").exitCode, 0);
    auto master = company->Start({"ir8a"}, "master-pass");
    auto bob = company->Start({"--user", "BOB", "ir8a"}, "bob-pass");
    const CliRun a = CliCompany::Finish(*master);
    const CliRun b = CliCompany::Finish(*bob);
    EXPECT_EQ(a.exitCode, 0) << a.err.toStdString();
    EXPECT_EQ(b.exitCode, 0) << b.err.toStdString();
    EXPECT_FALSE(a.err.contains("UNIQUE") || b.err.contains("unique")) << a.err.toStdString();
    EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) AS N FROM IRDX8A WHERE YEAR = '2014' AND REC_ID = "
                             "'O' AND RETRENCH_APPROVED = 'N'")
                  .Int("N"),
              400);
    EXPECT_TRUE(SelectRows(*db, "SELECT EMPCODE FROM IRDX8A GROUP BY EMPCODE, YEAR, REC_ID "
                                "HAVING COUNT(*) > 1")
                    .empty());
    for (const char* user : {"MASTER", "BOB"})
        EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) AS N FROM IR8AR WHERE USERID = :U", {{"U", user}})
                      .Int("N"),
                  400)
            << user;
}

class RepairTest : public TestCompany {};
YE_BOTH_STORES(RepairTest);

TEST_P(RepairTest, AnOlderCompanyWithDoubledRowsIsRepairedAtLogin) {
    // An older database: no unique key on EMPSERV, and two rows for E001 and three for E003
    // of MASTER; ANN's single row of E001 is not a duplicate.
    FillSmallCompany(Db());
    Execute(Db(), "DROP INDEX " + CatalogueIndexName(Db(), "EMPSERV", 1));
    for (const char* emp : {"E001", "E001", "E003", "E003", "E003"})
        Insert("EMPSERV", {{"EMP_NO", emp}, {"USERID", "MASTER"}, {"AGE", 1}});
    Insert("EMPSERV", {{"EMP_NO", "E001"}, {"USERID", "ANN"}});

    SessionContext session;
    session.UserId = "MASTER";
    RecordingPrompter prompter;
    SilentProgress progress;
    ASSERT_TRUE(PrepareUserEmployees(Db(), session, progress, prompter))
        << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(DoubledRows(Db()), 0);
    EXPECT_EQ(VisibleEmployees(Db(), session), QStringList({"E001", "E002", "E003", "E006"}));
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM EMPSERV WHERE USERID = 'ANN'").size(), 1u);
    // The key is back: a second row for a user and employee is refused by the store.
    EXPECT_THROW(Insert("EMPSERV", {{"EMP_NO", "E001"}, {"USERID", "MASTER"}}), DbError);
    // A second preparation finds the key and changes nothing.
    ASSERT_TRUE(PrepareUserEmployees(Db(), session, progress, prompter));
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM EMPSERV WHERE USERID = 'MASTER'").size(), 4u);
}

}  // namespace
