// yearend-cli submit-text and check-file on the generated demo company: exit codes, messages
// and the files a run keeps or deletes.

#include "app/startup.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "tests/support/test_store.h"
#include "tests/support/cli_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ye;
using ye::test::TempDir;

namespace {

// One CLI run: its exit code and the full text of its standard output and standard error.
struct Result {
    int exitCode;
    QString out;
    QString err;
};

class SubmissionCliTest : public ::testing::Test {
protected:
    // Requires YEAREND_CLI to be set. It generates a 40-employee demo company under the temporary
    // root and takes the password from the output line beginning "  MASTER ". For example "
    // MASTER  abc " simplifies to "MASTER abc", whose second word is "abc".
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariable("YEAREND_CLI").isEmpty());
        const Result demo = Run({"--company", "DEMO", "demo", "--employees", "40"});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
        for (const QString& line : demo.out.split('\n'))
            if (line.startsWith("  MASTER ")) password = line.simplified().section(' ', 1, 1);
        ASSERT_FALSE(password.isEmpty()) << demo.out.toStdString();
        StartupSettings settings;
        settings.DataRoot = root.Path();
        QString error;
        // Opens the same company data directly, so tests can change rows before running the CLI.
        db = OpenCompanyData(settings, "DEMO", false, &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(QDir().mkpath(out.Path() + "files"));
    }

    // Every run gets --data-root first, the password read in SetUp, and HOME set to the temporary
    // home, so default output paths land under home.Path().
    Result Run(const QStringList& args) {
        const auto r = ye::test::RunYearendCli(QStringList{"--data-root", root.Path()} + args,
                                               password, 300000, {"HOME=" + home.Path()});
        return {r.exitCode, r.out, r.err};
    }
    // Runs submit-text for DEMO into out/files; extra arguments are appended after --out.
    Result Submit(const QStringList& args = {}) {
        return Run(QStringList{"--company", "DEMO", "submit-text", "--out", out.Path() + "files"} +
                   args);
    }
    QString Ir8aFile() const { return out.Path() + "files/DEMO_IR8A.txt"; }

    TempDir root;
    TempDir home;
    TempDir out;
    QString password;
    std::unique_ptr<Connection> db;
};

TEST_F(SubmissionCliTest, TheDemoCompanyGivesAFileOfWholeRecordsThatTheCheckerReads) {
    const Result r = Submit();
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("-- COMPLETED PROCESS --")) << r.err.toStdString();
    QString count;
    for (const QString& line : r.out.split('\n'))
        if (line.startsWith("Total IR8A Employee Count : ")) count = line.section(": ", 1);
    ASSERT_FALSE(count.isEmpty()) << r.out.toStdString();

    QFile f(Ir8aFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    // Splitting at LF gives the header, one detail per counted employee, the trailer, and the
    // empty piece after the final line break. A count of 40 would give 43 pieces.
    ASSERT_EQ(lines.size(), count.toInt() + 3);  // header, details, trailer and the empty end
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i + 1 < lines.size(); ++i) {
        // 1201 bytes are the 1200-byte record plus its CR; the split removed the LF.
        EXPECT_EQ(lines[i].size(), 1201) << "line " << i + 1;
        EXPECT_TRUE(lines[i].endsWith('\r')) << "line " << i + 1;
    }
    EXPECT_EQ(lines[0].left(1), "0");
    // The trailer's second to seventh bytes hold the same employee count the run printed.
    EXPECT_EQ(lines[lines.size() - 2].mid(1, 6).trimmed(), count.toLatin1());

    // check-file reads back the ID number of the first detail record, and the record length.
    Result check =
        Run({"check-file", Ir8aFile(), "--record", "2", "--from", "3", "--length", "12"});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    // Record, from and length are 1-based. Record 2, from 3 is lines[1].mid(2, 12).
    EXPECT_EQ(check.out,
              "Result : " + QString::fromLatin1(lines[1].mid(2, 12)) + "\nRecord Length : 1200\n");
    check = Run({"check-file", Ir8aFile(), "--record", "1", "--from", "1195", "--length", "20"});
    // A window of 20 from 1195 runs past byte 1200, so only bytes 1195 to 1200 come back: six
    // blanks.
    EXPECT_EQ(check.out, "Result : " + QString(6, ' ') + "\nRecord Length : 1200\n");
    // Past the last line the window shows an empty result and the last line's length, and
    // reports no error; an empty file has length 0.
    check = Run({"check-file", Ir8aFile(), "--record", "9999"});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out, "Result : \nRecord Length : 1200\n");
    QFile empty(out.Path() + "empty.txt");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    check = Run({"check-file", out.Path() + "empty.txt", "--record", "2"});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out, "Result : \nRecord Length : 0\n");
    // A missing file exits with code 1 and says it cannot open the file.
    check = Run({"check-file", out.Path() + "none.txt"});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_TRUE(check.err.startsWith("Cannot open file " + out.Path() + "none.txt"))
        << check.err.toStdString();
    // A number option that is no whole number is a usage error, before the file is read.
    for (const QStringList& bad : {QStringList{"--record", "x"}, QStringList{"--record", "abc"},
                                   QStringList{"--from", "1", "--length", "two"}}) {
        check = Run(QStringList{"check-file", Ir8aFile()} + bad);
        EXPECT_EQ(check.exitCode, 2) << bad.join(' ').toStdString();
        // The message names the offending value, here the last argument: "x", "abc" or "two".
        EXPECT_EQ(check.err,
                  "yearend-cli: check-file: '" + bad.last() + "' is not a valid integer value\n");
    }
}

TEST_F(SubmissionCliTest, TheDemoCompanyGivesTheWholeFileSet) {
    Execute(*db, "UPDATE IR8APARA SET PAID_1997_1998 = 'T' WHERE YEAR = '2014'");
    // With PAID_1997_1998 set to T for 2014 and --supplement, the run writes the four files below.
    const Result r = Submit({"--supplement"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QString dir = out.Path() + "files/";
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // The counters, the amendments, the files and the end of the run, one a line.
    QStringList files;
    // Lines that start with the output directory are the file names printed, in the order the
    // files were written.
    for (const QString& line : lines)
        if (line.startsWith(dir)) files << line;
    const struct {
        const char* name;
        int length;
    } expected[] = {{"DEMO_IR8A.txt", 1200},
                    {"DEMO_IR8S.txt", 1200},
                    {"DEMO_App8A.txt", 700},
                    {"DEMO_APP8B_1.TXT", 9300}};
    QStringList names;
    for (const auto& e : expected) names << dir + e.name;
    EXPECT_EQ(files, names) << r.out.toStdString();
    EXPECT_EQ(lines.last(), "-- COMPLETED PROCESS --");
    for (const char* counter : {"Total IR8A Employee Count : ", "Total IR8S Employee Count : ",
                                "Total AP8A Employee Count : ", "Total IR8AB Employee Count : ",
                                "Total IR8A Supplement Employee Count : "})
        EXPECT_EQ(lines.filter(counter).size(), 1) << counter << "\n" << r.out.toStdString();
    // Only the band 1 Appendix 8B file is written.
    EXPECT_FALSE(QFileInfo::exists(dir + "DEMO_APP8B_2.TXT"));

    // check-file reads back the ID number of the first detail record of each file.
    for (const auto& e : expected) {
        QFile f(dir + e.name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e.name;
        const QByteArray bytes = f.readAll();
        const int offset = 2;  // the ID number fills positions 3 to 14 in every file
        const Result check =
            Run({"check-file", dir + e.name, "--record", "2", "--from", "3", "--length", "12"});
        EXPECT_EQ(check.exitCode, 0) << e.name;
        // Record 2 starts after the first record and its CR LF. For IR8A, positions 3 to 14 begin
        // at byte 1200 + 2 + 2 = 1204.
        EXPECT_EQ(check.out,
                  "Result : " + QString::fromLatin1(bytes.mid(e.length + 2 + offset, 12)) +
                      "\nRecord Length : " + QString::number(e.length) + "\n")
            << e.name;
        EXPECT_NE(bytes.mid(e.length + 2 + offset, 12).trimmed(), "") << e.name;
    }
}

TEST_F(SubmissionCliTest, ValidationMessagesArePrintedAndTheFilesDeleted) {
    // A NULL authorised person makes the validation fail. The empty DEMO_IR8S.txt made next must
    // be deleted along with the files the run starts.
    Execute(*db, "UPDATE IR8APARA SET AUTHORISED_PERSON = NULL WHERE YEAR = '2014'");
    QFile old(out.Path() + "files/DEMO_IR8S.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    const Result r = Submit();
    EXPECT_EQ(r.exitCode, 1);
    // The error listing goes to standard output and the summary message to standard error.
    EXPECT_TRUE(r.out.startsWith("IRASLINE ERROR LISTING\nDate :")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\n\nAuthorised person cannot be blank ! Please specify authorised "
                               "person in Parameter Setup. \n"))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("There are validation errors reported. Please resolve the problem "
                               "to output the submission!"))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("-- COMPLETED PROCESS --"));
    EXPECT_FALSE(QFileInfo::exists(Ir8aFile()));
    EXPECT_FALSE(QFileInfo::exists(out.Path() + "files/DEMO_IR8S.txt"));
    // One message per file header started: IR8A, IR8S, Appendix 8A and the band 1 file.
    EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) AS N FROM ERRORLOG WHERE USERID = 'MASTER'").Int("N"),
              4);
    EXPECT_FALSE(QFileInfo::exists(out.Path() + "files/DEMO_APP8B_1.TXT"));
}

TEST_F(SubmissionCliTest, APrecheckPrintsTheEmployeesConcernedAndStops) {
    // Picks the lowest EMP_NO inside the period (hired before 2015, and never paid or last paid
    // from 2013 on), so the gender check will select it once its SEX is cleared.
    const QString emp =
        SelectOne(*db, "SELECT MIN(EMP_NO) AS E FROM EMPLOYEE WHERE HIRED_DATE < '2015-01-01' AND "
                       "(LAST_PAYMENT_DATE IS NULL OR LAST_PAYMENT_DATE >= '2013-01-01')")
            .Text("E");
    Execute(*db, "UPDATE EMPLOYEE SET SEX = NULL WHERE EMP_NO = :E", {{"E", emp}});
    const Result r = Submit();
    EXPECT_EQ(r.exitCode, 1);
    // Standard output starts with the window caption, then one line per employee. The cleared
    // gender shows as an empty GENDER value at the end.
    EXPECT_TRUE(r.out.startsWith("Update Gender Dialog:\nEMP_NO=" + emp + "  EMP_NAME="))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("  GENDER=\n")) << r.out.toStdString();
    EXPECT_EQ(r.err, "Please fill in Gender to continue the IRAS submission!\n");
    EXPECT_FALSE(QFileInfo::exists(Ir8aFile()));
}

TEST_F(SubmissionCliTest, AnUnmappedNationalityCodeIsPrintedAndStops) {
    // A NAT code with no N1CLAIM is unmapped, so only its CODE and DESC are printed and the run
    // exits 1.
    InsertRow(*db, "CODE", {{"CODE", "ZZ"}, {"CATEGORY", "NAT"}, {"DESC", "Zedland"}});
    const Result r = Submit();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "CODE=ZZ  DESC=Zedland\n");
    EXPECT_EQ(r.err, "Nationlity code not defined. Please setup the IRAS code!\n"
                     "Please setup the IRAS code to continue the IRAS submission!\n");
    EXPECT_FALSE(QFileInfo::exists(Ir8aFile()));
}

TEST_F(SubmissionCliTest, DefaultNamesAndUsage) {
    Result r = Run({"--company", "DEMO", "submit-text", "--batch", "A", "--name-ir8a",
                    out.Path() + "mine.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile mine(out.Path() + "mine.txt");
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    // With --batch A, the file's 222nd byte is A.
    EXPECT_EQ(mine.read(222).right(1), "A");
    // The default directory under HOME is created even when an explicit IR8A name is given.
    EXPECT_TRUE(QFileInfo(home.Path() + "VORANSYS/QXR/IRAS").isDir());

    r = Run({"--company", "DEMO", "submit-text"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.Path() + "VORANSYS/QXR/IRAS/DEMOIRAS_IR8A_2015.txt"))
        << r.out.toStdString();

    // An unknown batch letter, an unknown option and check-file without a file are all usage
    // errors, exit code 2.
    r = Run({"--company", "DEMO", "submit-text", "--batch", "X"});
    EXPECT_EQ(r.exitCode, 2);
    r = Run({"--company", "DEMO", "submit-text", "--bogus"});
    EXPECT_EQ(r.exitCode, 2);
    r = Run({"check-file"});
    EXPECT_EQ(r.exitCode, 2);
}

// submit-crimson: the demo company's whole CrimsonLogic file set, the counters and names.
TEST_F(SubmissionCliTest, CrimsonTheDemoCompanyGivesTheWholeFileSet) {
    const Result r = Run({"--company", "DEMO", "submit-crimson", "--out", out.Path() + "files",
                          "--fund-name", "Designated Pension/Provident Fund"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("-- COMPLETED PROCESS --")) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Total IR8A Employee Count : ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("-- COMPLETED PROCESS --\n")) << r.out.toStdString();
    QStringList written;
    for (const QString& line : r.out.split('\n'))
        if (line.startsWith(out.Path())) written << line;
    ASSERT_FALSE(written.isEmpty()) << r.out.toStdString();
    // The directory holds exactly the files printed, so no other file was written there.
    EXPECT_EQ(written.first(), out.Path() + "files/DEMO_IRAS_IR8A.txt");
    EXPECT_EQ(QDir(out.Path() + "files").entryList(QDir::Files).size(), written.size());
    for (const QString& name : written) {
        EXPECT_TRUE(QFileInfo(name).fileName().startsWith("DEMO_IRAS_")) << name.toStdString();
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QList<QByteArray> lines = f.readAll().split('\n');
        ASSERT_GT(lines.size(), 13) << name.toStdString();
        EXPECT_TRUE(lines.last().isEmpty()) << name.toStdString();
        // Every line is 255 bytes and CR LF, the UNB segment (162) padded like the others.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            ASSERT_TRUE(lines[i].endsWith('\r')) << name.toStdString() << " line " << i + 1;
            // 256 bytes are the 255-byte line plus CR.
            ASSERT_EQ(lines[i].size(), 256) << name.toStdString() << " line " << i + 1;
        }
        EXPECT_EQ(lines[0].left(3), "UNB");
        // The last line is "RES  ZZ" (7 bytes) plus 248 blanks, making 255.
        EXPECT_EQ(lines[lines.size() - 2], "RES  ZZ" + QByteArray(248, ' ') + "\r")
            << name.toStdString();
    }
    // check-file reads the lines as the gateway does: the first employee's NAD PE block is on
    // lines 31 to 33 (after the 13 header lines and 17 segments), its postal code at
    // positions 587-592 of the block, that is 77-82 of its third line.
    Result check = Run({"check-file", written.first(), "--record", "1"});
    ASSERT_EQ(check.exitCode, 0) << check.err.toStdString();
    // Record 1 is UNB, 153 blanks, "IR8A  " and 93 blanks: 3 + 153 + 6 + 93 = 255.
    EXPECT_EQ(check.out, "Result : UNB" + QString(153, ' ') + "IR8A  " + QString(93, ' ') +
                             "\nRecord Length : 255\n");
    check = Run({"check-file", written.first(), "--record", "31", "--from", "1", "--length", "8"});
    EXPECT_EQ(check.out, "Result : NAD  PE \nRecord Length : 255\n");
    check = Run({"check-file", written.first(), "--record", "33", "--from", "77", "--length", "6"});
    // mid(9) drops "Result : ", leaving the six bytes read: six digits or six blanks.
    const QString postal = check.out.section('\n', 0, 0).mid(9);
    EXPECT_TRUE(QRegularExpression("^([0-9]{6}| {6})$").match(postal).hasMatch())
        << check.out.toStdString();
    EXPECT_TRUE(check.out.endsWith("Record Length : 255\n")) << check.out.toStdString();
    // The designated fund's name stands in every FTX AEW line of an employee with CPF.
    QFile ir8a(written.first());
    ASSERT_TRUE(ir8a.open(QIODevice::ReadOnly));
    // The fund name given in mixed case stands upper-cased after 26 blanks.
    EXPECT_TRUE(ir8a.readAll().contains("FTX  AEW" + QByteArray(26, ' ') +
                                        "DESIGNATED PENSION/PROVIDENT FUND"));
}

TEST_F(SubmissionCliTest, CrimsonValidationMessagesDefaultNamesAndUsage) {
    QFile old(out.Path() + "files/DEMO_IRAS_App8A_AdditionalRecord.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // PAYER_ID X fails validation. The earlier empty App8A file must go too, leaving the directory
    // empty.
    Execute(*db, "UPDATE IR8APARA SET PAYER_ID = 'X' WHERE YEAR = '2014'");
    Result r = Run({"--company", "DEMO", "submit-crimson", "--out", out.Path() + "files"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("Invalid Payer ID Type!. Please select Payer ID Type in Parameter "
                               "Setup"))
        << r.out.toStdString();
    EXPECT_FALSE(r.err.contains("-- COMPLETED PROCESS --"));
    EXPECT_TRUE(QDir(out.Path() + "files").entryList(QDir::Files).isEmpty());

    Execute(*db, "UPDATE IR8APARA SET PAYER_ID = '7' WHERE YEAR = '2014'");
    // With no --out, the files go under HOME in the CrimsonLogic directory, named DEMO_CS_*.
    r = Run({"--company", "DEMO", "submit-crimson", "--batch", "A"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QString ir8a = home.Path() + "VORANSYS/QXR/CrimsonLogic/DEMO_CS_IR8A.txt";
    EXPECT_TRUE(r.out.contains("\n" + ir8a + "\n")) << r.out.toStdString();
    QFile f(ir8a);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // "RFF  AWZA " (10 bytes) plus 245 blanks fills the 255-byte line before CR LF.
    EXPECT_TRUE(f.readAll().contains("RFF  AWZA " + QByteArray(245, ' ') + "\r\n"));
    f.close();

    // The zero-value update of an original batch writes an amendment batch and says so.
    r = Run({"--company", "DEMO", "submit-crimson", "--negate"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The note comes first, before the counters. The same default name is overwritten, so f now
    // reads the negated batch.
    EXPECT_TRUE(r.out.startsWith("Zero-value update: the files are an amendment batch (Batch "
                                 "Indicator A)\nTotal IR8A Employee Count : "))
        << r.out.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray negated = f.readAll();
    EXPECT_TRUE(negated.contains("RFF  AWZA " + QByteArray(245, ' ') + "\r\n"));
    EXPECT_TRUE(negated.contains("MOA  128-")) << "no negated amount";

    // A bad batch letter, a blank fund name, an unknown option and an empty IR8S name all exit 2.
    for (const QStringList& args : {QStringList{"--batch", "X"}, QStringList{"--fund-name", " "},
                                    QStringList{"--bogus"}, QStringList{"--name-ir8s", ""}})
        EXPECT_EQ(Run(QStringList{"--company", "DEMO", "submit-crimson"} + args).exitCode, 2)
            << args.join(' ').toStdString();
}

}  // namespace
