// A CPF recalculation that does not reach its end (killed, stopped by the user) leaves the
// year's CPF records part old, part new: the IR8A runs and the filing stop until a rerun
// finishes. One user's recalculation keeps the other employees' MEMO warnings.

#include "app/employees.h"
#include "check/year_end_check.h"
#include "cpf/cpf_recalc.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "ir8a/ir8a_service.h"
#include "tests/reliability/cli_company.h"

#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

using namespace ye;
using namespace ye::test;

namespace {

class RecalcRecordTest : public CliCompanyFixture {
protected:
    // The message of an unfinished recalculation started by the user, at any time.
    static bool IsUnfinishedMessage(const QString& text, const QString& user) {
        static const QRegularExpression message(
            QStringLiteral("^The CPF recalculation started at \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d "
                           "by (\\S+) did not finish: run it again before filing\\.$"));
        const auto m = message.match(text.trimmed());
        return m.hasMatch() && m.captured(1) == user;
    }
    static qint64 Count(Connection& c, const QString& sql) { return SelectOne(c, sql).Int("N"); }
    // A connection of MASTER's, his employee rows prepared, for the runs made in this process.
    void OpenAsMaster() {
        db = company->Open();
        ASSERT_TRUE(db);
        session.UserId = "MASTER";
        ASSERT_TRUE(PrepareUserEmployees(*db, session, quiet, prompter));
    }
    std::unique_ptr<Connection> db;
    SessionContext session;
    RecordingPrompter prompter;
    SilentProgress quiet;
};
YE_BOTH_STORES(RecalcRecordTest);

TEST_P(RecalcRecordTest, AKilledRecalculationStopsTheIr8aRunUntilARerunFinishes) {
    company->AddEmployees(1000);
    ASSERT_EQ(company->Run({"employees"}, "master-pass").exitCode, 0);
    ASSERT_EQ(company->Run({"ir8a"}, "master-pass").exitCode, 0);
    db = company->Open();
    ASSERT_TRUE(db);

    auto recalc = company->Start({"cpf-recalc"}, "master-pass");
    ASSERT_TRUE(recalc->waitForStarted());
    // Killed (as by kill -9) once it has started to change the records.
    bool started = false;
    for (int i = 0; i < 30000 && recalc->state() == QProcess::Running; ++i) {
        if (db->HasTable("CPFRECALC") &&
            Count(*db, "SELECT COUNT(*) AS N FROM CPFRECALC WHERE FINISHED IS NULL") > 0) {
            started = true;
            break;
        }
        QThread::msleep(2);
    }
    ASSERT_TRUE(started) << "the recalculation ended before it could be killed";
    recalc->kill();
    ASSERT_TRUE(recalc->waitForFinished(30000));
    ASSERT_EQ(recalc->exitStatus(), QProcess::CrashExit);

    const CliRun stopped = company->Run({"ir8a"}, "master-pass");
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(IsUnfinishedMessage(stopped.err, "MASTER")) << stopped.err.toStdString();
    EXPECT_FALSE(stopped.out.contains("Ir8aRecordCount")) << stopped.out.toStdString();
    // Nor are the forms printed.
    const CliRun print =
        company->Run({"print", "1", "--pdf", company->Home() + "forms.pdf"}, "master-pass");
    EXPECT_NE(print.exitCode, 0);
    EXPECT_TRUE(print.err.contains("did not finish: run it again before filing."))
        << print.err.toStdString();
    // The check goes on and names it first.
    const CliRun check = company->Run({"check-year"}, "master-pass");
    EXPECT_TRUE(check.out.contains("cpf-recalculation")) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains("did not finish: run it again before filing."))
        << check.out.toStdString();

    // Another user's finished rerun clears it for everyone.
    ASSERT_EQ(company->Run({"--user", "BOB", "employees"}, "bob-pass").exitCode, 0);
    const CliRun rerun = company->Run({"--user", "BOB", "cpf-recalc"}, "bob-pass");
    ASSERT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
    const CliRun after = company->Run({"ir8a"}, "master-pass");
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_TRUE(after.out.contains("Ir8aRecordCount=")) << after.out.toStdString();
}

TEST_P(RecalcRecordTest, AStoppedRecalculationStopsTheIr8aRunUntilARerunFinishes) {
    ASSERT_NO_FATAL_FAILURE(OpenAsMaster());
    const auto ir8a = [&] {
        prompter.Clear();
        return ir8a::ComputeIr8a(*db, session, prompter, quiet, ir8a::Ir8aRunOptions{}).State;
    };
    ASSERT_EQ(ir8a(), ir8a::RunState::Completed) << prompter.Texts().join("|").toStdString();

    cpf::CpfRecalcOptions options;
    options.GroupSize = 1;
    StoppingProgress stop(2);
    const cpf::CpfRecalcResult stopped = cpf::RecalculateCpf(*db, session, options, prompter, stop);
    ASSERT_TRUE(stopped.Stopped);
    EXPECT_EQ(ir8a(), ir8a::RunState::Failed);
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(IsUnfinishedMessage(prompter.Texts().first(), "MASTER"))
        << prompter.Texts().first().toStdString();

    const cpf::CpfRecalcResult rerun = cpf::RecalculateCpf(*db, session, options, prompter, quiet);
    ASSERT_FALSE(rerun.Stopped || rerun.Aborted || rerun.Refused);
    EXPECT_EQ(ir8a(), ir8a::RunState::Completed) << prompter.Texts().join("|").toStdString();
    // One row per recalculation, the last one finished.
    EXPECT_EQ(Count(*db, "SELECT COUNT(*) AS N FROM CPFRECALC WHERE YEAR = '2014'"), 2);
    EXPECT_EQ(Count(*db, "SELECT COUNT(*) AS N FROM CPFRECALC WHERE FINISHED IS NULL"), 1);
}

TEST_P(RecalcRecordTest, ARecalculationKeepsTheWarningsOfEmployeesOutsideItsSelection) {
    ASSERT_NO_FATAL_FAILURE(OpenAsMaster());
    // Another user's recalculation of E002 left its warning; this one is E001's alone.
    InsertRow(*db, "MEMO", {{"EMPCODE", "E002"}, {"MEMO", "E002 warning of another user"}});
    InsertRow(*db, "MEMO", {{"EMPCODE", "E001"}, {"MEMO", "E001 warning of an earlier run"}});
    session.SelectionClause = {"EMPLOYEE.EMP_NO = :ONLY", {{"ONLY", "E001"}}};
    const cpf::CpfRecalcResult r = cpf::RecalculateCpf(*db, session, {}, prompter, quiet);
    ASSERT_FALSE(r.Refused || r.Aborted) << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(r.Employees, 1);
    QStringList memo;
    for (const Row& row : SelectRows(*db, "SELECT EMPCODE, MEMO FROM MEMO ORDER BY EMPCODE"))
        memo << row.Text("EMPCODE") + ": " + row.Text("MEMO");
    // E001's earlier warning went with his rewritten records; E002's stays, and is not in
    // this run's listing.
    EXPECT_EQ(memo, QStringList{"E002: E002 warning of another user"});
    EXPECT_TRUE(r.MemoLines.isEmpty()) << r.MemoLines.join("|").toStdString();
}

}  // namespace
