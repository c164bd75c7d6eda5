// A unit of work that reads one state of the data and still writes (the year-end check runs the
// IR8A computation inside one that is never committed): what another connection commits
// meanwhile, a snapshot opened inside it, and the check beside another user's IR8A run.

#include "data/fetch.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "data/sharing.h"
#include "tests/reliability/cli_company.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::test;

namespace {

class OneStateTest : public CliCompanyFixture {};
YE_BOTH_STORES(OneStateTest);

qint64 PayRows(Connection& c) {
    return SelectOne(c, "SELECT COUNT(*) AS N FROM P_HTRX").Int("N");
}

TEST_P(OneStateTest, ASnapshotInsideTheUnitReadsTheStateOfItsFirstRead) {
    company->AddEmployees(3);
    auto mine = company->Open();
    auto other = company->Open();
    ASSERT_TRUE(mine && other);
    // The other connection gives up on a lock at once.
    SetBusyTimeout(*other, 0);
    const qint64 before = PayRows(*mine);
    ASSERT_GT(before, 0);
    {
        Transaction unit(*mine, Transaction::Reads::OneState);
        EXPECT_TRUE(mine->InTransaction());
        EXPECT_EQ(PayRows(*mine), before);
        Execute(*mine, "DELETE FROM ERRORLOG");  // the unit writes
        bool otherWrote = true;
        try {
            Execute(*other, "INSERT INTO P_HTRX (EMPCODE, PERIOD, CYCLE, BASIC) VALUES "
                            "('Z9999', '201407', 'E', 1)");
        } catch (const DbError& e) {
            // SQLite: the unit holds the write lock from its start.
            otherWrote = false;
            EXPECT_TRUE(e.Message.startsWith("The data are in use by another user or program"))
                << e.Message.toStdString();
        }
        EXPECT_EQ(otherWrote, GetParam() == StoreKind::Postgres);
        {
            ReadSnapshot snapshot(*mine);
            EXPECT_EQ(PayRows(*mine), before);
            // An inner unit is a savepoint of the outer one, also inside the snapshot.
            Transaction inner(*mine);
            InsertRow(*mine, "ERRORLOG", {{"USERID", "ANN"}, {"MSG", "inner"}});
            inner.Commit();
            snapshot.End();
        }
        // Ending the snapshot leaves the unit open.
        EXPECT_TRUE(mine->InTransaction());
        EXPECT_EQ(SelectRows(*mine, "SELECT * FROM ERRORLOG").size(), 1u);
        EXPECT_EQ(PayRows(*mine), before);
        if (GetParam() == StoreKind::Postgres) {
            // A row the other connection changed after the unit's first read cannot be
            // written: said as data in use, nothing half done.
            try {
                Execute(*mine, "UPDATE P_HTRX SET BASIC = 2 WHERE EMPCODE = 'Z9999'");
                Execute(*mine, "DELETE FROM P_HTRX WHERE EMPCODE = 'Z9999'");
                // Not seen by the unit at all: nothing to update or delete.
            } catch (const DbError& e) {
                ADD_FAILURE() << e.Message.toStdString();
            }
            Execute(*other, "UPDATE P_HTRX SET BASIC = 3 WHERE EMPCODE <> 'Z9999'");
            try {
                Execute(*mine, "UPDATE P_HTRX SET BASIC = 4 WHERE EMPCODE <> 'Z9999'");
                ADD_FAILURE() << "a row changed by the other connection was written over";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.Message.startsWith("The data are in use by another user or program"))
                    << e.Message.toStdString();
            }
        }
    }
    EXPECT_FALSE(mine->InTransaction());
    EXPECT_EQ(SelectRows(*mine, "SELECT * FROM ERRORLOG").size(), 0u);
    EXPECT_EQ(PayRows(*mine), GetParam() == StoreKind::Postgres ? before + 1 : before);
}

TEST_P(OneStateTest, ASnapshotIsRefusedInsideAUnitThatSeesEachCommit) {
    auto mine = company->Open();
    ASSERT_TRUE(mine);
    Transaction unit(*mine);
    Execute(*mine, "DELETE FROM ERRORLOG");
    if (GetParam() == StoreKind::Postgres) {
        try {
            ReadSnapshot snapshot(*mine);
            ADD_FAILURE() << "a snapshot inside a read-committed unit";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Message.startsWith("The data cannot be read as one state"))
                << e.Message.toStdString();
        }
    } else {
        // An SQLite transaction reads one state anyway.
        EXPECT_NO_THROW({
            ReadSnapshot snapshot(*mine);
            PayRows(*mine);
        });
    }
    // Either way the caller's unit goes on.
    EXPECT_TRUE(mine->InTransaction());
    InsertRow(*mine, "ERRORLOG", {{"USERID", "ANN"}, {"MSG", "after"}});
    unit.Commit();
    EXPECT_EQ(SelectRows(*mine, "SELECT * FROM ERRORLOG").size(), 1u);
}

TEST_P(OneStateTest, TheCheckBesideAnotherUsersIr8aRunBothComplete) {
    company->AddEmployees(300);
    // Both logins first, so that the check and the run themselves meet.
    ASSERT_EQ(company->Run({"employees"}, "master-pass").exitCode, 0);
    ASSERT_EQ(company->Run({"--user", "BOB", "employees"}, "bob-pass").exitCode, 0);
    auto db = company->Open();
    ASSERT_TRUE(db);
    const qint64 mbmf = SelectOne(*db, "SELECT COUNT(*) AS N FROM CONTR_FUND").Int("N");
    for (int round = 0; round < 2; ++round) {
        Execute(*db, "DELETE FROM IR8AR");
        auto check = company->Start({"check-year"}, "master-pass");
        auto run = company->Start({"--user", "BOB", "ir8a"}, "bob-pass");
        const CliRun a = CliCompany::Finish(*check);
        const CliRun b = CliCompany::Finish(*run);
        EXPECT_TRUE(a.exitCode == 0 || a.exitCode == 1) << a.err.toStdString();
        EXPECT_TRUE(a.out.contains("Employees paid in the year")) << a.out.toStdString();
        EXPECT_FALSE(a.err.contains("in use")) << a.err.toStdString();
        EXPECT_EQ(b.exitCode, 0) << b.err.toStdString();
        // The run's records are there; the check left none.
        EXPECT_EQ(
            SelectOne(*db, "SELECT COUNT(*) AS N FROM IR8AR WHERE USERID = 'MASTER'").Int("N"), 0)
            << "round " << round;
        EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) AS N FROM IR8AR WHERE USERID = 'BOB'").Int("N"),
                  300)
            << "round " << round;
        EXPECT_GE(SelectOne(*db, "SELECT COUNT(*) AS N FROM CONTR_FUND").Int("N"), mbmf);
    }
}

}  // namespace
