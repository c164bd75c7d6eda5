// yearend-cli as a user runs it: command, exit code, standard output and standard error.

#include "app/passwords.h"
#include "app/startup.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "tests/support/small_company.h"
#include "tests/support/test_store.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include "tests/support/cli_runner.h"

#include <gtest/gtest.h>

using ye::test::TempDir;

namespace {

using Result = ye::test::CliResult;

// A null password leaves YEAREND_PASSWORD unset.
Result RunCli(const QStringList& args, const QString& password = {}) {
    return ye::test::RunYearendCli(args, password);
}

// Fills the company database that init-company made with the small company.
void FillCompany(const ye::StartupSettings& settings, const QString& code) {
    QString error;
    auto c = ye::OpenCompanyData(settings, code, false, &error);
    // An ASSERT inside a helper returns only from the helper, so the calling test goes on after a
    // failed open; the error text from OpenCompanyData goes into the failure message.
    ASSERT_TRUE(c) << error.toStdString();
    ye::test::FillSmallCompany(*c);
}

TEST(CliTest, InitCompanyThenListAndOpen) {
    // Stops the test when YEAREND_CLI is empty, so a missing setting shows as this one failure
    // rather than as every command below failing.
    ASSERT_FALSE(qEnvironmentVariable("YEAREND_CLI").isEmpty());
    TempDir root;
    Result r =
        RunCli({"--data-root", root.Path(), "init-company", "ACME", "--name", "Acme Pte Ltd"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = RunCli({"--data-root", root.Path(), "init-company", "ZED", "--name", "Zed Trading"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Again with a new name: updates the row, keeps the tables.
    r = RunCli({"--data-root", root.Path(), "init-company", "ACME", "--name", "Acme Holdings"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    r = RunCli({"--data-root", root.Path(), "companies"});
    EXPECT_EQ(r.exitCode, 0);
    // SkipEmptyParts drops blank lines, so the four lines are the header, one row per company and
    // the staff total.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Code      Company Name"));
    // The third init-company replaced the name in ACME's row rather than adding a second ACME row,
    // so the list still holds exactly two companies. The codes are padded to ten columns.
    EXPECT_TRUE(lines[1].startsWith("ACME      Acme Holdings"));
    EXPECT_TRUE(lines[2].startsWith("ZED       Zed Trading"));
    // No employees have been filled in yet at this point, so the total is 0.
    EXPECT_EQ(lines[3], "Total Staff : 0");

    // Points the settings at the same root the CLI used, so FillCompany writes into the database
    // that init-company created.
    ye::StartupSettings settings;
    settings.DataRoot = root.Path();
    FillCompany(settings, "ACME");
    // No --user is given, and the output below shows the session running as MASTER. Emp Size 4 is
    // the number of small-company employees that MASTER sees.
    r = RunCli({"--data-root", root.Path(), "--company", "ACME", "session"}, "master-pass");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(
        "Caption            : 2015 ASSESSMENT FOR YEAR 2014 INCOME.  [Small Co Pte Ltd]"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("User ID :MASTER\nEmp Size : 4\nQuery: ALL\n"))
        << r.out.toStdString();
}

TEST(CliTest, EmployeesPrintsWhatTheWindowCounts) {
    TempDir root;
    ASSERT_EQ(
        RunCli({"--data-root", root.Path(), "init-company", "SMALL", "--name", "Small"}).exitCode,
        0);
    ye::StartupSettings settings;
    settings.DataRoot = root.Path();
    FillCompany(settings, "SMALL");
    const QStringList base{"--data-root", root.Path(), "--company", "SMALL"};

    // ANN sees only E001, E003 and E006 of the small company. The listing ends with the count the
    // session would show.
    Result r = RunCli(base + QStringList{"--user", "ANN", "employees"}, "ann-pass");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "E001\nE003\nE006\nEmp Size : 3\n");
    // A saved query narrows ANN's three employees further, here to E003 alone.
    r = RunCli(base + QStringList{"--user", "ANN", "--query", "OLDIES", "employees"}, "ann-pass");
    EXPECT_EQ(r.out, "E003\nEmp Size : 1\n");
    r = RunCli(base + QStringList{"--query", "TERM", "employees"}, "master-pass");
    EXPECT_EQ(r.out, "E003\nEmp Size : 1\n") << r.err.toStdString();

    struct Case {
        const char* name;
        QStringList args;
        const char* password;
        int exitCode;
        const char* err;
    };
    // Login failures exit 1 and an unknown saved query exits 2. The err texts are compared whole,
    // as the program prints them.
    const Case cases[] = {
        {"wrong password", {"--user", "ANN", "employees"}, "nope", 1, "Invalid Pasword !\n"},
        {"unknown user", {"--user", "ZED", "employees"}, "x", 1, "Invalid ID !\n"},
        {"both menus denied",
         {"--user", "CAT", "employees"},
         "cat-pass",
         1,
         "Sorry, You do not have the access right to run the IRAS program!\n"},
        {"unknown query",
         {"--query", "NOPE", "employees"},
         "master-pass",
         2,
         "Query \"NOPE\" is not a saved selection.\n"},
    };
    for (const auto& c : cases) {
        r = RunCli(base + c.args, c.password);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        // A refused run must print no employee list at all.
        EXPECT_FALSE(r.out.contains("Emp Size")) << c.name;
    }
}

TEST(CliTest, Ir8aRunsAsTheUserAndPrintsTheCounters) {
    TempDir root;
    ASSERT_EQ(
        RunCli({"--data-root", root.Path(), "init-company", "SMALL", "--name", "Small"}).exitCode,
        0);
    ye::StartupSettings settings;
    settings.DataRoot = root.Path();
    FillCompany(settings, "SMALL");
    {
        // A month's pay each, so that every computed record holds an amount and is kept.
        QString error;
        auto c = ye::OpenCompanyData(settings, "SMALL", false, &error);
        ASSERT_TRUE(c) << error.toStdString();
        for (const char* emp : {"E001", "E002", "E003", "E004", "E005", "E006"})
            ye::InsertRow(
                *c, "P_HTRX",
                {{"EMPCODE", emp}, {"PERIOD", "201406"}, {"CYCLE", "E"}, {"BASIC", 1000}});
    }
    const QStringList base{"--data-root", root.Path(), "--company", "SMALL"};
    // The run inserts six pay rows, but MASTER gets four records, one for each employee his
    // session counts.
    Result r = RunCli(base + QStringList{"ir8a"}, "master-pass");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Ir8aRecordCount=4 AdjustedCount=0 Ir21Count=0\n");
    // The range E001 to E003 keeps E001 and E003 of ANN's E001, E003 and E006, giving 2 records.
    r = RunCli(base + QStringList{"--user", "ANN", "ir8a", "--from", "E001", "--to", "E003"},
               "ann-pass");
    EXPECT_EQ(r.out, "Ir8aRecordCount=2 AdjustedCount=0 Ir21Count=0\n") << r.err.toStdString();
    QString error;
    auto c = ye::OpenCompanyData(settings, "SMALL", false, &error);
    ASSERT_TRUE(c);
    // IR8AR rows are kept per USERID, so ANN's run leaves MASTER's four records in place.
    EXPECT_EQ(ye::SelectRows(*c, "SELECT * FROM IR8AR WHERE USERID = 'ANN'").size(), 2u);
    EXPECT_EQ(ye::SelectRows(*c, "SELECT * FROM IR8AR WHERE USERID = 'MASTER'").size(), 4u);

    // A batch other than O or A is an argument error with exit code 2.
    r = RunCli(base + QStringList{"ir8a", "--batch", "X"}, "master-pass");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("--batch takes O (original) or A (amended)"));
    // Without an IR8APARA row the run stops with exit code 1. The connection opened above is still
    // open and is reused here.
    ye::Execute(*c, "DELETE FROM IR8APARA");
    r = RunCli(base + QStringList{"ir8a"}, "master-pass");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(
        "Unable to locate IR8Apara Year Database!. Please setup the IRAS Parameter.\n"))
        << r.err.toStdString();
}

TEST(CliTest, InitCompanyOnTheServerStore) {
    // Skips when no PostgreSQL cluster is reachable, unless YEAREND_REQUIRE_PG is 1, in which case
    // the absence is a failure.
    if (!ye::test::PostgresAvailable()) {
        if (qEnvironmentVariable("YEAREND_REQUIRE_PG") == "1")
            FAIL() << "PostgreSQL test cluster not running";
        GTEST_SKIP() << "PostgreSQL test cluster not running: server-store case SKIPPED";
    }
    TempDir program;
    // An ini file with SERVERTYPE=REMOTE, passed with --ini, makes the CLI use the server store
    // instead of a --data-root directory.
    QFile ini(program.File("VORAN.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SETTING]\nSERVERTYPE=REMOTE\n");
    ini.close();
    // The code is P followed by a number below 1,000,000, so repeated runs against a shared server
    // seldom meet a code left behind.
    const QString code = QStringLiteral("P%1").arg(QRandomGenerator::global()->bounded(1000000));
    const QStringList base{"--ini", program.File("VORAN.ini")};
    Result r = RunCli(base + QStringList{"init-company", code, "--name", "Server Co"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ye::StartupSettings settings;
    // Remote must match the ini file so that FillCompany opens the same server company the CLI
    // created.
    settings.Remote = true;
    FillCompany(settings, code);
    r = RunCli(base + QStringList{"--company", code, "--user", "ANN", "employees"}, "ann-pass");
    EXPECT_EQ(r.out, "E001\nE003\nE006\nEmp Size : 3\n") << r.err.toStdString();
    r = RunCli(base + QStringList{"companies"});
    EXPECT_TRUE(r.out.contains(code)) << r.out.toStdString();
    QString error;
    auto list = ye::OpenCompanyList(settings, false, &error);
    ASSERT_TRUE(list) << error.toStdString();
    // Removes the company's schema and its mcompany row so that the server keeps nothing of this
    // run.
    ye::Execute(*list, "DROP SCHEMA IF EXISTS \"" + ye::CompanySchemaName(code) + "\" CASCADE");
    ye::Execute(*list, "DELETE FROM mcompany WHERE COMPANY_CODE = :C", {{"C", code}});
}

TEST(CliTest, HashPasswordMakesAHashTheMaintenanceLoginAccepts) {
    // The password reaches the command through YEAREND_PASSWORD; the hash is the whole of standard
    // output, trimmed.
    const Result r = RunCli({"hash-password"}, "1234abcd56");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString hash = r.out.trimmed();
    EXPECT_TRUE(hash.startsWith("$y$"));
    EXPECT_TRUE(ye::PasswordMatches(hash, "1234abcd56"));
    EXPECT_FALSE(ye::PasswordMatches(hash, "1234abcd57"));
    // An empty but non-null password sets the variable to nothing, and the command refuses it with
    // exit code 2.
    EXPECT_EQ(RunCli({"hash-password"}, "").exitCode, 2);
}

TEST(CliTest, BadInputGetsAClearErrorAndExitCode) {
    TempDir root;
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* err;
    };
    const Case cases[] = {
        {"no command", {"--data-root", root.Path()}, 2, "usage: yearend-cli"},
        {"unknown command",
         {"--data-root", root.Path(), "frobnicate"},
         2,
         "unknown command \"frobnicate\""},
        {"code with a path",
         {"--data-root", root.Path(), "init-company", "../X", "--name", "X"},
         2,
         "company code \"../X\""},
        {"missing name", {"--data-root", root.Path(), "init-company", "ACME"}, 2, "needs --name"},
        {"no company list",
         {"--data-root", root.Path(), "companies"},
         2,
         "Database file not found:"},
        {"session without company", {"--data-root", root.Path(), "session"}, 2, "needs --company"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(r.err.contains(c.err)) << c.name << ": " << r.err.toStdString();
    }
    // Naming an unknown company exits 2. The check on the file shows that opening does not create
    // a database for it.
    const Result r = RunCli({"--data-root", root.Path(), "--company", "NOPE", "session"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith("Database file not found:")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(root.File("COMPANY/NOPE/NOPE.db")));
}

}  // namespace
