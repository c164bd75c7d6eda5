// Files written beside their names, never through a link, owner-only; leftovers of killed
// processes (temporary files, the mail run's working folders) removed by the next run.

#include "mail/private_files.h"
#include "util/safe_files.h"
#include "tests/support/test_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ye;
using ye::test::TempDir;

namespace {

int ModeOf(const QString& path) {
    struct stat st {};
    // lstat reports a link's own mode rather than its target's. Masking with 07777 keeps
    // permission, setuid, setgid and sticky bits, and -1 means the path is missing.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 07777);
}

QByteArray Read(const QString& path) {
    QFile f(path);
    // The open result is not checked, so a missing file reads as empty bytes.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT_TRUE in a void helper records a fatal failure and returns from this helper only.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The tag of a process of this machine that has ended.
QString DeadProcessTag() {
    // Starts a short process and waits for it to finish, so its pid is known to have ended. The
    // pid then replaces whatever follows the last '-' of this process's own tag, keeping the host
    // part.
    QProcess p;
    p.start("sleep", {"0.1"});
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    const QString mine = ProcessTag();
    return mine.left(mine.lastIndexOf('-') + 1) + QString::number(pid);
}

// Sets umask 022 for each test, under which plain creation would give 0644 files and 0755 folders.
// Seeing 0600 and 0700 therefore shows the helpers narrow the modes themselves.
class Umask022 : public ::testing::Test {
protected:
    void SetUp() override { previous_ = ::umask(022); }
    void TearDown() override { ::umask(previous_); }
    // Holds the umask that SetUp replaced, so TearDown can restore it.
    mode_t previous_ = 022;
};

TEST_F(Umask022, AStagedFileTakesItsNameOnlyWhenCommittedOwnerOnly) {
    TempDir dir;
    const QString path = dir.File("IR8A.txt");
    Write(path, "earlier run\n");
    QString error;
    auto f = StagedFile::Create(path, &error);
    ASSERT_TRUE(f) << error.toStdString();
    ASSERT_TRUE(f->Write("new", 3, &error));
    // Writes go to a temporary file beside the name, so the target keeps its earlier bytes until
    // Commit.
    EXPECT_EQ(Read(path), QByteArray("earlier run\n"));
    EXPECT_TRUE(IsTemporaryFileName(QFileInfo(f->TemporaryPath()).fileName()));
    ASSERT_TRUE(f->Commit(&error)) << error.toStdString();
    EXPECT_EQ(Read(path), QByteArray("new"));
    EXPECT_EQ(ModeOf(path), 0600);
    // Counting hidden files too shows the dot-named temporary is gone after the commit.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // Dropped without a commit: the file stays as it was, no temporary file is left.
    {
        auto dropped = StagedFile::Create(path, &error);
        ASSERT_TRUE(dropped);
        ASSERT_TRUE(dropped->Write("half", 4, &error));
    }
    EXPECT_EQ(Read(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(Umask022, FoldersAreOwnerOnlyUnlessTheParentIsSharedOnPurpose) {
    TempDir dir;
    QString error;
    ASSERT_TRUE(MakeFolder(dir.File("a/b"), &error)) << error.toStdString();
    EXPECT_EQ(ModeOf(dir.File("a")), 0700);
    EXPECT_EQ(ModeOf(dir.File("a/b")), 0700);
    ASSERT_TRUE(CreatePrivateFile(dir.File("a/b/c.db"), &error));
    EXPECT_EQ(ModeOf(dir.File("a/b/c.db")), 0600);

    ASSERT_TRUE(QDir().mkpath(dir.File("shared")));
    // 02770 makes the parent group-shared with setgid. MakeFolder copies that mode to the child,
    // and a committed file there gets 0660 instead of 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.File("shared")).constData(), 02770), 0);
    ASSERT_TRUE(MakeFolder(dir.File("shared/run"), &error));
    EXPECT_EQ(ModeOf(dir.File("shared/run")), 02770);
    auto f = StagedFile::Create(dir.File("shared/IR8A.txt"), &error);
    ASSERT_TRUE(f && f->Commit(&error)) << error.toStdString();
    EXPECT_EQ(ModeOf(dir.File("shared/IR8A.txt")), 0660);
}

TEST(SafeFiles, ALinkAtTheNameIsRefusedAndItsTargetUntouched) {
    TempDir dir, elsewhere;
    const QString target = elsewhere.File("victim.txt");
    Write(target, "not yours");
    const QString link = dir.File("IR8A.txt");
    ASSERT_TRUE(QFile::link(target, link));
    QString error;
    // Creation fails at a link name with the SymbolicLinkRefusal text. CreatePrivateFile and
    // mail::WritePrivateFile refuse the same name.
    EXPECT_FALSE(StagedFile::Create(link, &error));
    EXPECT_EQ(error, SymbolicLinkRefusal(link));
    EXPECT_FALSE(CreatePrivateFile(link, &error));
    // Planted between the start and the end of the writing: refused at the end too.
    const QString late = dir.File("IR8S.txt");
    auto f = StagedFile::Create(late, &error);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Write("x", 1, &error));
    // The link appears only after Create and Write, so Commit must check the name again before
    // replacing it.
    ASSERT_TRUE(QFile::link(target, late));
    EXPECT_FALSE(f->Commit(&error));
    EXPECT_EQ(error, SymbolicLinkRefusal(late));
    QString why;
    EXPECT_FALSE(mail::WritePrivateFile(link, "secret", &why));
    EXPECT_EQ(why, SymbolicLinkRefusal(link));
    // After all four refusals the link's target still holds its own bytes.
    EXPECT_EQ(Read(target), QByteArray("not yours"));
}

TEST(SafeFiles, LeftoversOfDeadProcessesGoThoseOfLiveOnesStay) {
    TempDir dir;
    const QString dead = DeadProcessTag();
    const QString host = dead.left(dead.lastIndexOf('-'));
    // Temporary names take the form ".<name>~yearend-<tag>-<suffix>". Only this one carries this
    // host with an ended pid, so it alone is removed and the count is 1.
    const QString deadTemp = dir.File(".IR8A.txt~yearend-" + dead + "-abcdEFGH");
    // Process 1 runs (as another user: not ours to judge), another machine's cannot be judged.
    const QString liveTemp = dir.File(".IR8A.txt~yearend-" + host + "-1-abcdEFGH");
    // The dead pid under another host name is kept, because the host must match this machine
    // before a pid is judged.
    const QString otherHost = dir.File(".IR8A.txt~yearend-elsewhere.example-" +
                                       dead.mid(dead.lastIndexOf('-') + 1) + "-abcdEFGH");
    for (const QString& f : {deadTemp, liveTemp, otherHost}) Write(f, "partial");
    // The committed file beside the leftovers is not a temporary name and must survive.
    Write(dir.File("IR8A.txt"), "whole");
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path()), 1);
    EXPECT_FALSE(QFileInfo::exists(deadTemp));
    EXPECT_TRUE(QFileInfo::exists(liveTemp));
    EXPECT_TRUE(QFileInfo::exists(otherHost));
    EXPECT_EQ(Read(dir.File("IR8A.txt")), QByteArray("whole"));

    // The mail run's working folder of a killed run goes when the next run makes its own.
    const QString deadFolder = dir.File("yearend-" + dead + "-Ab12Cd");
    const QString liveFolder = dir.File("yearend-" + host + "-1-Ab12Cd");
    for (const QString& f : {deadFolder, liveFolder}) {
        ASSERT_TRUE(QDir().mkpath(f));
        Write(f + "/all.zip", "every employee's PDF");
    }
    {
        // Making the new run folder here removes the dead run's folder with its contents, while
        // the live one keeps its file. The scope ends before the TempDir does.
        mail::RunFolder folder(dir.Path().chopped(1));
        ASSERT_TRUE(folder.IsValid());
        EXPECT_TRUE(folder.Path().startsWith(dir.File("yearend-" + ProcessTag() + "-")))
            << folder.Path().toStdString();
        EXPECT_EQ(ModeOf(folder.Path()), 0700);
        EXPECT_FALSE(QFileInfo::exists(deadFolder));
        EXPECT_TRUE(QFileInfo::exists(liveFolder + "/all.zip"));
    }
}

}  // namespace
