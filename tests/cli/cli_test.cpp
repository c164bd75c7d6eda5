// yearend-cli as a user runs it: command, exit code, standard output and standard error.

#include "tests/support/test_store.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using ye::test::TempDir;

namespace {

struct Result {
    int exitCode;
    QString out;
    QString err;
};

Result RunCli(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("YEAREND_INI");
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("YEAREND_CLI"), args);
    if (!p.waitForFinished(60000)) return {-1, {}, "timed out"};
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(CliTest, InitCompanyThenListAndOpen) {
    ASSERT_FALSE(qEnvironmentVariable("YEAREND_CLI").isEmpty());
    TempDir root;
    Result r = RunCli({"--data-root", root.Path(), "init-company", "ACME", "--name", "Acme Pte Ltd"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = RunCli({"--data-root", root.Path(), "init-company", "ZED", "--name", "Zed Trading"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Again with a new name: updates the row, keeps the tables.
    r = RunCli({"--data-root", root.Path(), "init-company", "ACME", "--name", "Acme Holdings"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    r = RunCli({"--data-root", root.Path(), "companies"});
    EXPECT_EQ(r.exitCode, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Code      Company Name"));
    EXPECT_TRUE(lines[1].startsWith("ACME      Acme Holdings"));
    EXPECT_TRUE(lines[2].startsWith("ZED       Zed Trading"));
    EXPECT_EQ(lines[3], "Total Staff : 0");

    r = RunCli({"--data-root", root.Path(), "--company", "ACME", "session"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Income year        : 2014"));
    EXPECT_TRUE(r.out.contains("Year of assessment : 2015"));
    EXPECT_TRUE(r.out.contains("IRAS parameters    : incomplete"));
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
        {"unknown command", {"--data-root", root.Path(), "frobnicate"}, 2, "unknown command \"frobnicate\""},
        {"code with a path", {"--data-root", root.Path(), "init-company", "../X", "--name", "X"}, 2,
         "company code \"../X\""},
        {"missing name", {"--data-root", root.Path(), "init-company", "ACME"}, 2, "needs --name"},
        {"no company list", {"--data-root", root.Path(), "companies"}, 2, "Database file not found:"},
        {"session without company", {"--data-root", root.Path(), "session"}, 2, "session needs --company"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(r.err.contains(c.err)) << c.name << ": " << r.err.toStdString();
    }
    const Result r = RunCli({"--data-root", root.Path(), "--company", "NOPE", "session"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith("Database file not found:")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(root.File("COMPANY/NOPE/NOPE.db")));
}

}  // namespace
