// One user's runs one after the other, files that appear whole or not at all, never through a
// planted link, and owner-only modes: each through yearend-cli processes as a clerk runs them.

#include "app/startup.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "data/run_lock.h"
#include "data/sharing.h"
#include "tests/reliability/cli_company.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace ye;
using namespace ye::test;

namespace {

const char* const Password = "master-pass";

// name -> bytes of every file in the folder (hidden ones too).
std::map<QString, QByteArray> Contents(const QString& folder) {
    std::map<QString, QByteArray> out;
    for (const QString& name :
         QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(QDir(folder).filePath(name));
        f.open(QIODevice::ReadOnly);
        out[name] = f.readAll();
    }
    return out;
}

QStringList TemporaryFiles(const QString& folder) {
    return QDir(folder)
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(QRegularExpression("~yearend-"));
}

int ModeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 07777);
}

int Lines(const QByteArray& bytes) {
    return static_cast<int>(bytes.count('\n'));
}

// The company, ready for a submission, with its first login done (it hashes the clear MASTER
// password).
class RunFixture : public CliCompanyFixture {
protected:
    void SetUp() override {
        CliCompanyFixture::SetUp();
        if (IsSkipped() || HasFailure()) return;
        const CliRun first = company->Run({"session"}, Password);
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString() << first.out.toStdString();
    }
    // Adds employees and gives every employee what the submission's checks ask for.
    void AddSubmittableEmployees(int count) {
        if (count > 0) company->AddEmployees(count);
        auto c = company->Open();
        Execute(*c, "UPDATE EMPLOYEE SET NATIONAL_CODE = 'SG' WHERE NATIONAL_CODE IS NULL OR "
                    "NATIONAL_CODE = 'SPR'");
        Execute(*c, "UPDATE EMPLOYEE SET SEX = 'M' WHERE SEX IS NULL");
        Execute(*c, "UPDATE EMPLOYEE SET ADDR1 = '1 Main Road' WHERE ADDR1 IS NULL");
        Execute(*c, "UPDATE EMPLOYEE SET POSTAL_CODE = '123456' WHERE POSTAL_CODE IS NULL");
        Execute(*c, "UPDATE CODE SET N1CLAIM = '301' WHERE CATEGORY = 'NAT' AND N1CLAIM IS NULL");
        Execute(*c, "UPDATE IR8APARA SET COMPANY_TYPE = '6', PAYER_ID = '8'");
        Execute(*c, "DELETE FROM CODE WHERE (CATEGORY = 'NAT' AND CODE = 'SG') OR "
                    "(CATEGORY = 'OCU' AND CODE = 'CLERK')");
        InsertRow(
            *c, "CODE",
            {{"CODE", "SG"}, {"CATEGORY", "NAT"}, {"DESC", "SINGAPOREAN"}, {"N1CLAIM", "301"}});
        InsertRow(*c, "CODE", {{"CODE", "CLERK"}, {"CATEGORY", "OCU"}, {"DESC", "CLERK"}});
    }
    // True when another connection holds MASTER's run lock at this moment.
    bool Held(Connection& probe) {
        try {
            UserRunLock lock(probe, "MASTER", "probe");
            return false;
        } catch (const DbError&) {
            return true;
        }
    }
    // Waits until a process holds MASTER's run lock; false when it ended first.
    bool WaitUntilHeld(QProcess& p) {
        auto probe = company->Open();
        SetBusyTimeout(*probe, 0);
        while (p.state() != QProcess::NotRunning) {
            if (Held(*probe)) return true;
            QThread::msleep(20);
        }
        return false;
    }
};

class RunLockTest : public RunFixture {};
YE_BOTH_STORES(RunLockTest);

TEST_P(RunLockTest, AnotherRunOfTheUserWaitsTheBusyTimeoutThenStopsNamingTheHolder) {
    company->WriteSettings("BUSYTIMEOUT=1");
    TempDir out;
    auto holder = company->Open();
    ASSERT_TRUE(holder);
    {
        UserRunLock held(*holder, "MASTER", "yearend-cli submit-text");
        const QString since = QTime::currentTime().toString("HH:mm");
        const struct {
            const char* name;
            QStringList args;
        } cases[] = {
            {"ir8a", {"ir8a", "--from", "E001", "--to", "E002"}},
            {"submit-text", {"submit-text", "--out", out.Path()}},
            {"print", {"print", "4", "--pdf", out.File("forms.pdf")}},
            {"export-xlsx", {"export-xlsx", out.File("export.xlsx")}},
            {"adjust-query", {"adjust-query", "E001"}},
            {"check-year", {"check-year"}},
        };
        for (const auto& c : cases) {
            QElapsedTimer waited;
            waited.start();
            const CliRun r = company->Run(c.args, Password);
            EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.err.toStdString();
            // The minute may turn between taking the lock and the run's message.
            const QString expected = "Another run of user MASTER is in progress (since " + since +
                                     ", yearend-cli submit-text)";
            EXPECT_TRUE(r.err.contains(expected) ||
                        r.err.contains("Another run of user MASTER is in progress (since "))
                << c.name << ": " << r.err.toStdString();
            EXPECT_GE(waited.elapsed(), 1000) << c.name << ": it did not wait";
            EXPECT_FALSE(r.err.contains("-- COMPLETED PROCESS --")) << c.name;
            EXPECT_TRUE(Contents(out.Path()).empty()) << c.name;
        }
        // Another user is not held back.
        auto other = company->Open();
        SetBusyTimeout(*other, 0);
        EXPECT_NO_THROW(UserRunLock(*other, "ANN", "ir8a"));
    }
    // Released: the same run goes through.
    const CliRun r = company->Run({"ir8a", "--from", "E001", "--to", "E002"}, Password);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST_P(RunLockTest, ASubmissionAndAnIr8aRunOfTheSameUserAtOnceGoOneAfterTheOther) {
    AddSubmittableEmployees(400);
    TempDir out;
    auto submission = company->Start({"submit-text", "--out", out.Path()}, Password);
    ASSERT_TRUE(WaitUntilHeld(*submission)) << "the submission never held the run lock";
    // A second clerk with the same ID runs three employees meanwhile.
    auto range = company->Start({"ir8a", "--from", "X0001", "--to", "X0003"}, Password);
    const CliRun s = CliCompany::Finish(*submission);
    const CliRun r = CliCompany::Finish(*range);
    ASSERT_EQ(s.exitCode, 0) << s.err.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Ir8aRecordCount=3")) << r.out.toStdString();
    // The IR8A file holds every employee: the header, one line each and the trailer.
    QString ir8a;
    for (const auto& [name, bytes] : Contents(out.Path()))
        if (name.endsWith("_IR8A.txt")) ir8a = name;
    ASSERT_FALSE(ir8a.isEmpty()) << s.out.toStdString();
    const QByteArray bytes = Contents(out.Path())[ir8a];
    const QRegularExpression count("Total IR8A Employee Count : ([0-9]+)");
    const auto m = count.match(s.out);
    ASSERT_TRUE(m.hasMatch()) << s.out.toStdString();
    EXPECT_EQ(m.captured(1).toInt(), 400);
    EXPECT_EQ(Lines(bytes), m.captured(1).toInt() + 2);
}

TEST_P(RunLockTest, AKilledRunNeverHoldsTheLockOfTheNextOne) {
    AddSubmittableEmployees(400);
    company->WriteSettings("BUSYTIMEOUT=20");
    TempDir out;
    auto killed = company->Start({"submit-text", "--out", out.Path()}, Password);
    ASSERT_TRUE(WaitUntilHeld(*killed));
    ::kill(static_cast<pid_t>(killed->processId()), SIGKILL);
    killed->waitForFinished();
    const CliRun r = company->Run({"ir8a", "--from", "E001", "--to", "E003"}, Password);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Another run")) << r.err.toStdString();
}

// Files of a run: whole or not at all.
class WholeFilesTest : public RunFixture {};
INSTANTIATE_TEST_SUITE_P(Stores, WholeFilesTest, ::testing::Values(StoreKind::Sqlite),
                         [](const auto& info) { return std::string(StoreName(info.param)); });

TEST_P(WholeFilesTest, ASubmissionKilledWhileWritingLeavesThePreviousFilesByteIdentical) {
    AddSubmittableEmployees(1500);
    TempDir out;
    const CliRun first = company->Run({"submit-text", "--out", out.Path()}, Password);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString() << first.out.toStdString();
    const auto before = Contents(out.Path());
    ASSERT_GE(before.size(), 1u);
    // New figures: a run that completed would change the files.
    {
        auto c = company->Open();
        Execute(*c, "UPDATE P_HTRX SET BASIC = BASIC + 7");
    }
    auto second = company->Start({"submit-text", "--out", out.Path()}, Password);
    // Killed the moment it starts writing: a temporary file appears or a file changes.
    bool caught = false;
    while (second->state() != QProcess::NotRunning && !caught) {
        caught = !TemporaryFiles(out.Path()).isEmpty() || Contents(out.Path()) != before;
        if (!caught) QThread::usleep(500);
    }
    ASSERT_TRUE(caught) << "the run ended before it was caught writing";
    ::kill(static_cast<pid_t>(second->processId()), SIGKILL);
    second->waitForFinished();
    EXPECT_EQ(second->exitStatus(), QProcess::CrashExit);
    // Every earlier file as it was; besides them at most the killed run's temporary files.
    auto after = Contents(out.Path());
    for (const QString& temp : TemporaryFiles(out.Path())) after.erase(temp);
    EXPECT_TRUE(after == before) << "the files of the earlier run were changed";

    // The next run into the folder removes them and writes the new set whole.
    const CliRun third = company->Run({"submit-text", "--out", out.Path()}, Password);
    ASSERT_EQ(third.exitCode, 0) << third.err.toStdString();
    EXPECT_TRUE(TemporaryFiles(out.Path()).isEmpty())
        << TemporaryFiles(out.Path()).join(", ").toStdString();
    const auto done = Contents(out.Path());
    EXPECT_EQ(done.size(), before.size());
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(done.count(name)) << name.toStdString();
        EXPECT_EQ(done.at(name).size(), bytes.size()) << name.toStdString();
    }
    EXPECT_FALSE(done == before);
}

TEST_P(WholeFilesTest, ALinkPlantedInTheOutputFolderIsRefusedNamingIt) {
    AddSubmittableEmployees(0);
    TempDir out, elsewhere;
    const CliRun first = company->Run({"submit-text", "--out", out.Path()}, Password);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString() << first.out.toStdString();
    const auto names = Contents(out.Path());
    QString ir8a;
    for (const auto& [name, bytes] : names)
        if (name.endsWith("_IR8A.txt")) ir8a = name;
    ASSERT_FALSE(ir8a.isEmpty());
    const QString victim = elsewhere.File("another-users-file.txt");
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("not yours\n");
    }
    const struct {
        const char* name;
        QStringList args;
        QString link;
    } cases[] = {
        {"submit-text", {"submit-text", "--out", out.Path()}, out.File(ir8a)},
        {"report",
         {"report", "pay-history", "--pdf", out.File("forms.pdf")},
         out.File("forms.pdf")},
        {"export-xlsx", {"export-xlsx", out.File("export.xlsx")}, out.File("export.xlsx")},
    };
    for (const auto& c : cases) {
        for (const auto& [name, bytes] : Contents(out.Path())) QFile::remove(out.File(name));
        ASSERT_TRUE(QFile::link(victim, c.link)) << c.name;
        const CliRun r = company->Run(c.args, Password);
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("The file " + c.link + " is a symbolic link"))
            << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("-- COMPLETED PROCESS --")) << c.name;
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::ReadOnly));
        EXPECT_EQ(v.readAll(), QByteArray("not yours\n")) << c.name;
        // Nothing else of the run was put in place, and no temporary file stays.
        const auto left = Contents(out.Path());
        EXPECT_TRUE(QFileInfo(c.link).isSymLink()) << c.name;
        EXPECT_EQ(left.size(), 1u) << c.name;
        QFile::remove(c.link);
    }
}

// Owner-only modes whatever the umask; a folder with the set-group-ID bit is shared on purpose.
class PrivateModesTest : public RunFixture {
protected:
    void SetUp() override {
        previous_ = ::umask(022);
        RunFixture::SetUp();
    }
    void TearDown() override { ::umask(previous_); }
    mode_t previous_ = 022;
};
INSTANTIATE_TEST_SUITE_P(Stores, PrivateModesTest, ::testing::Values(StoreKind::Sqlite),
                         [](const auto& info) { return std::string(StoreName(info.param)); });

TEST_P(PrivateModesTest, DatabasesFilesAndFoldersAreTheOwnersOnlyUnderUmask022) {
    const StartupSettings& s = company->Settings();
    const QString database = CompanyDatabaseFile(s, "SMALL");
    EXPECT_EQ(ModeOf(database), 0600) << database.toStdString();
    EXPECT_EQ(ModeOf(QFileInfo(database).absolutePath()), 0700);
    EXPECT_EQ(ModeOf(s.DataRoot + "mcompany.db"), 0600);

    AddSubmittableEmployees(0);
    // The working folder the first run made in the clerk's home.
    EXPECT_EQ(ModeOf(company->Home() + "/VORANTMP"), 0700);

    TempDir out;
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"submit-text", {"submit-text", "--out", out.Path()}},
        {"submit-crimson", {"submit-crimson", "--out", out.Path()}},
        {"report", {"report", "pay-history", "--pdf", out.File("forms.pdf")}},
        {"export-xlsx", {"export-xlsx", out.File("export.xlsx")}},
    };
    for (const auto& c : cases) {
        const CliRun r = company->Run(c.args, Password);
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err.toStdString();
    }
    // The company has no IR8A record to file: the Income Tax Format IR8A is written with its
    // header and trailer, the CrimsonLogic message without any employee group is not.
    const auto files = Contents(out.Path());
    QStringList names;
    for (const auto& [name, bytes] : files) names << name;
    names.sort();
    EXPECT_EQ(names.join(QStringLiteral(", ")).toStdString(),
              "SMALL_IR8A.txt, export.xlsx, forms.pdf");
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(ModeOf(out.File(name)), 0600) << name.toStdString();

    // Shared on purpose: the clerks' group may read and write.
    TempDir parent;
    const QString shared = parent.File("shared/");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02770), 0);
    const CliRun r =
        company->Run({"report", "pay-history", "--pdf", shared + "forms.pdf"}, Password);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(ModeOf(shared + "forms.pdf"), 0660);
}

}  // namespace
