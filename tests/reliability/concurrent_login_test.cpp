// Two logins of one user at the same moment, and a company whose per-user employee rows were
// doubled by an older version: every employee keeps exactly one row per user.

#include "app/employees.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "data/schema.h"
#include "data/sharing.h"
#include "ir8a/ir8a_service.h"
#include "tests/reliability/cli_company.h"
#include "tests/support/small_company.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::test;

namespace {

class ConcurrentLoginTest : public CliCompanyFixture {};
YE_BOTH_STORES(ConcurrentLoginTest);

// Rows of EMPSERV per (user, employee) that occur more than once.
int DoubledRows(Connection& c) {
    return static_cast<int>(SelectRows(c, "SELECT USERID, EMP_NO FROM EMPSERV GROUP BY USERID, "
                                          "EMP_NO HAVING COUNT(*) > 1")
                                .size());
}

// Runs a callback once, when the IR8A run starts reading its pay sources (the CPF excess is
// read by then): the moment another user's commit would give a mix of old and new figures.
class SourcesHook : public SilentProgress {
public:
    std::function<void()> AtSources;
    bool Fired = false;
    void Show(int max, const QString& message) override {
        SilentProgress::Show(max, message);
        if (Fired || !AtSources || message != "Opening file in progress,please wait !") return;
        Fired = true;
        AtSources();
    }
};

// Fires a callback once, when the IR8A run shows the first window of its employee passes: its
// sources are read by then, and linked numbers and adjustments are applied only at the end.
class PassesHook : public SilentProgress {
public:
    std::function<void()> AtPasses;
    bool Fired = false;
    void Show(int max, const QString& message) override {
        SilentProgress::Show(max, message);
        if (Fired || !AtPasses || message != "Printing in progress") return;
        Fired = true;
        AtPasses();
    }
};

// Employee E001 of the small company, paid in March, with its CPF record; MASTER's employee
// rows prepared.
class Ir8aBesideOtherWork : public ConcurrentLoginTest {
protected:
    void SetUp() override {
        ConcurrentLoginTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        db = company->Open();
        ASSERT_TRUE(db);
        InsertRow(*db, "P_HTRX",
                  {{"EMPCODE", "E001"},
                   {"PERIOD", "201403"},
                   {"CYCLE", "E"},
                   {"BASIC", 5000},
                   {"GROSS_WAGE", 5000},
                   {"CPF_WAGE", 5000},
                   {"CPFEMPEE", 1000},
                   {"CPFEMPER", 800}});
        InsertRow(*db, "YTDEMPL",
                  {{"EMPCODE", "E001"},
                   {"PERIOD", "201403"},
                   {"CYCLE", "E"},
                   {"CPFOWWAGE", 5000},
                   {"OWCPFEMPEE", -1000},
                   {"OWCPFEMPER", 800}});
        session.UserId = "MASTER";
        SilentProgress quiet;
        ASSERT_TRUE(PrepareUserEmployees(*db, session, quiet, prompter));
    }
    // Computes MASTER's records and returns them, one text per row.
    QStringList Records(Progress& progress) {
        const ir8a::Ir8aRunResult r =
            ir8a::ComputeIr8a(*db, session, prompter, progress, ir8a::Ir8aRunOptions{});
        EXPECT_EQ(r.State, ir8a::RunState::Completed) << prompter.Texts().join("|").toStdString();
        QStringList rows;
        for (const Row& row : SelectRows(*db, "SELECT * FROM IR8AR WHERE USERID = 'MASTER' ORDER "
                                              "BY EMPCODE, TYPE")) {
            QStringList values;
            for (int i = 0; i < row.Record().count(); ++i)
                values << row.Record().fieldName(i) + "=" + row.Record().value(i).toString();
            rows << values.join(' ');
        }
        return rows;
    }
    // Runs the other user's work on a connection of its own; false (and *refused) when the
    // store refused it.
    bool OtherCommits(const std::function<void(Connection&)>& work, QString* refused) {
        auto other = company->Open();
        SetBusyTimeout(*other, 500);
        try {
            work(*other);
            return true;
        } catch (const DbError& e) {
            *refused = e.Message;
            return false;
        }
    }
    std::unique_ptr<Connection> db;
    SessionContext session;
    RecordingPrompter prompter;
};
YE_BOTH_STORES(Ir8aBesideOtherWork);

TEST_P(Ir8aBesideOtherWork, ARecalculationCommittedDuringAnIr8aRunIsSeenWhollyOrNotAtAll) {
    // What a recalculation commits: the pay run's wage and its CPF record, in one transaction.
    const auto recalculation = [](Connection& other) {
        Transaction t(other);
        Execute(other,
                "UPDATE P_HTRX SET GROSS_WAGE = 6000, CPFEMPEE = 1200 WHERE EMPCODE = 'E001'");
        Execute(other, "UPDATE YTDEMPL SET CPFOWWAGE = 6000, OWCPFEMPEE = -1200 WHERE EMPCODE = "
                       "'E001'");
        t.Commit();
    };
    SilentProgress quiet;
    const QStringList before = Records(quiet);

    SourcesHook hook;
    bool committed = false;
    QString refused;
    hook.AtSources = [&] { committed = OtherCommits(recalculation, &refused); };
    const QStringList during = Records(hook);
    ASSERT_TRUE(hook.Fired);
    // The commit goes through on both stores (the embedded one keeps a write-ahead log), and
    // the run's snapshot does not see it.
    EXPECT_TRUE(committed) << refused.toStdString();
    const QStringList after = Records(quiet);
    ASSERT_NE(before, after) << "the recalculation changes nothing the run reads";
    EXPECT_EQ(during, before) << "during: " << during.join("\n").toStdString()
                              << "\nafter: " << after.join("\n").toStdString();
}

TEST_P(Ir8aBesideOtherWork, LinksAndAdjustmentsAddedDuringTheRunAreNotApplied) {
    InsertRow(*db, "P_HTRX",
              {{"EMPCODE", "E002"},
               {"PERIOD", "201403"},
               {"CYCLE", "E"},
               {"BASIC", 3000},
               {"GROSS_WAGE", 3000}});
    SilentProgress quiet;
    const QStringList before = Records(quiet);
    // Another user links E002 to E001 and keys an adjustment of E001 while the run computes.
    const auto entries = [](Connection& other) {
        Transaction t(other);
        InsertRow(other, "EMPMERGE", {{"EMP_NO1", "E002"}, {"EMP_NO2", "E001"}});
        InsertRow(other, "IR8A_ADJ",
                  {{"IRYEAR", "2014"},
                   {"COMPANY_CODE", ""},
                   {"EMPCODE", "E001"},
                   {"TYPE", "C"},
                   {"BATCH_IND", "O"},
                   {"GROSSWAGE", 77777}});
        t.Commit();
    };
    PassesHook hook;
    bool committed = false;
    QString refused;
    hook.AtPasses = [&] { committed = OtherCommits(entries, &refused); };
    const QStringList during = Records(hook);
    ASSERT_TRUE(hook.Fired);
    ASSERT_TRUE(committed) << refused.toStdString();
    const QStringList after = Records(quiet);
    ASSERT_NE(before, after) << "the link and the adjustment change nothing";
    // The run applies the links and adjustments of the state it read its pay from.
    EXPECT_EQ(during, before) << "during: " << during.join("\n").toStdString()
                              << "\nafter: " << after.join("\n").toStdString();
}

TEST_P(ConcurrentLoginTest, TwoLoginsOfOneUserAtOnceLeaveOneRowPerEmployee) {
    company->AddEmployees(400);
    auto db = company->Open();
    ASSERT_TRUE(db);
    // Each round starts from a user without rows, so both logins have every row to add.
    for (int round = 0; round < 2; ++round) {
        Execute(*db, "DELETE FROM EMPSERV");
        // Both are also the company's first logins since the failed-login table went.
        Execute(*db, "DROP TABLE IF EXISTS LOGINFAIL");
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
