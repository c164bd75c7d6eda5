// A store that fails part-way through a read (a damaged page) or stays locked by another
// program: every command stops with the engine's message and exit status 1, and writes no
// file; none reports a result computed from the rows read before the failure.

#include "app/startup.h"
#include "data/query.h"
#include "tests/reliability/cli_company.h"
#include "tests/support/cli_runner.h"
#include "tests/support/test_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ye;
using namespace ye::test;

namespace {

// The demo company of 300 employees on the embedded store, its MASTER password, and the
// commands as a user runs them.
class DamagedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariable("YEAREND_CLI").isEmpty());
        const CliResult demo =
            RunYearendCli({"--data-root", root.Path(), "demo", "--employees", "300"}, {});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
        const auto m = QRegularExpression(R"(\n\s+MASTER\s+(\S+))").match(demo.out);
        ASSERT_TRUE(m.hasMatch()) << demo.out.toStdString();
        password = m.captured(1);
        settings.DataRoot = root.Path();
        file = CompanyDatabaseFile(settings, "DEMO");
    }

    // Overwrites the middle leaf page of a table with bytes that are no b-tree page, as a
    // failing disk leaves it; the pages before it still read.
    void DamageMiddlePage(const QString& table) {
        int page = 0, pageSize = 0;
        {
            QString error;
            auto c = Connection::OpenSqlite(file, false, &error);
            ASSERT_TRUE(c) << error.toStdString();
            const std::vector<Row> leaves =
                SelectRows(*c,
                           "SELECT pageno FROM dbstat WHERE name = :T AND pagetype = 'leaf' "
                           "ORDER BY path",
                           {{"T", table.toLower()}});
            ASSERT_GE(leaves.size(), 3u) << table.toStdString();
            page = static_cast<int>(leaves[leaves.size() / 2].Int("pageno"));
            pageSize = static_cast<int>(SelectOne(*c, "PRAGMA page_size").Int("page_size"));
        }
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
        ASSERT_EQ(f.write(QByteArray(pageSize, '\xff')), pageSize);
    }

    // A command's arguments, with an output folder that must stay empty.
    struct Command {
        const char* name;
        QStringList args;
    };
    std::vector<Command> Commands() const {
        const QString out = outDir.Path();
        return {
            {"session", {"session"}},
            {"employees", {"employees"}},
            {"ir8a", {"ir8a"}},
            {"cpf-recalc", {"cpf-recalc"}},
            {"print", {"print", "1", "--pdf", out + "forms.pdf"}},
            {"export-xlsx", {"export-xlsx", out + "ir8a.xlsx"}},
            {"submit-text", {"submit-text", "--out", out}},
        };
    }
    CliResult Run(const QStringList& args) {
        return RunYearendCli(QStringList{"--data-root", root.Path(), "--company", "DEMO"} + args,
                             password);
    }

    TempDir root, outDir;
    StartupSettings settings;
    QString file, password;
};

TEST_F(DamagedStoreTest, ADamagedEmployeePageStopsEveryCommand) {
    DamageMiddlePage("EMPLOYEE");
    for (const Command& c : Commands()) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("database disk image is malformed"))
            << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("-- COMPLETED PROCESS --")) << c.name;
        EXPECT_FALSE(r.out.contains("Emp Size")) << c.name;
        EXPECT_TRUE(QDir(outDir.Path()).isEmpty()) << c.name;
    }
}

TEST_F(DamagedStoreTest, ADamagedPayHistoryPageStopsEveryCommandThatReadsIt) {
    DamageMiddlePage("P_HTRX");
    for (const Command& c : Commands()) {
        if (QString(c.name) == "session" || QString(c.name) == "employees") continue;
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("database disk image is malformed"))
            << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("-- COMPLETED PROCESS --")) << c.name;
        EXPECT_FALSE(r.out.contains("Ir8aRecordCount")) << c.name;
        EXPECT_TRUE(QDir(outDir.Path()).isEmpty()) << c.name;
    }
}

// Another program holds the write lock past the busy timeout (30 seconds): the login
// cannot prepare the user's employee rows, so the run stops there, says the data are in use,
// and writes nothing; before, it went on with no employees and finished "successfully".
class LockedStoreTest : public CliCompanyFixture {
protected:
    void SetUp() override {
        CliCompanyFixture::SetUp();
        if (IsSkipped() || HasFailure()) return;
        // The first login replaces the clear MASTER password by its hash; later logins only
        // read the user tables.
        const CliRun first = company->Run({"session"}, "master-pass");
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    }
};
YE_BOTH_STORES(LockedStoreTest);

TEST_P(LockedStoreTest, ALockHeldPastTheTimeoutStopsTheRunBeforeAnyFile) {
    // The wait is the settings file's BUSYTIMEOUT (seconds), not the 30 s default.
    company->WriteSettings("BUSYTIMEOUT=2");
    auto holder = company->Open();
    ASSERT_TRUE(holder);
    // Readers may go on; writers of EMPSERV wait for the holder.
    Transaction lock(*holder);
    if (GetParam() == StoreKind::Sqlite)
        Execute(*holder, "UPDATE PAYPARA1 SET COMPANY = COMPANY");
    else
        Execute(*holder, "LOCK TABLE EMPSERV IN EXCLUSIVE MODE");

    TempDir out;
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"submit-text", {"submit-text", "--out", out.Path()}},
    };
    for (const auto& c : cases) {
        QElapsedTimer waited;
        waited.start();
        const CliRun r = company->Run(c.args, "master-pass");
        EXPECT_LT(waited.elapsed(), 25000) << c.name << ": the 30 s default was used";
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("The data are in use by another user or program"))
            << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("Emp Size")) << c.name << ": " << r.out.toStdString();
        EXPECT_FALSE(r.err.contains("-- COMPLETED PROCESS --")) << c.name;
        EXPECT_TRUE(QDir(out.Path()).isEmpty()) << c.name;
    }
}

}  // namespace

namespace {

TEST_F(DamagedStoreTest, AFileThatIsNoDatabaseIsSaidToBeSo) {
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray start = original.read(4096 * 3);
    original.close();
    const struct {
        const char* name;
        QByteArray content;
        const char* err;
    } cases[] = {
        {"not a database", QByteArray(8192, 'x'), "file is not a database"},
        {"empty", QByteArray(), "the file is empty: it is not a database"},
        {"truncated", start, "database disk image is malformed"},
    };
    for (const auto& c : cases) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        const CliResult r = Run({"session"});
        EXPECT_NE(r.exitCode, 0) << c.name;
        EXPECT_TRUE(r.err.contains(c.err)) << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("lack the table")) << c.name;
        EXPECT_FALSE(r.out.contains("Emp Size")) << c.name;
    }
}

}  // namespace

namespace {

TEST(DemoReplaceTest, ACompanyDemoDidNotMakeIsReplacedOnlyWithYes) {
    TempDir root;
    const QStringList base{"--data-root", root.Path()};
    CliResult r = RunYearendCli(base + QStringList{"init-company", "ACME", "--name", "Acme"}, {});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    StartupSettings settings;
    settings.DataRoot = root.Path();
    const QString file = CompanyDatabaseFile(settings, "ACME");
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    r = RunYearendCli(base + QStringList{"--company", "ACME", "demo"}, {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Company ACME was not made by \"demo\" and is left as it is: " + file +
                         ". Give --yes to replace it with the generated company.\n");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    r = RunYearendCli(base + QStringList{"--company", "ACME", "--yes", "demo"}, {});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A company demo made is made again without asking.
    r = RunYearendCli(base + QStringList{"--company", "ACME", "demo"}, {});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

}  // namespace
