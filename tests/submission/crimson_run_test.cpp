// A whole CrimsonLogic run on both stores: the file names, the computation and the segment
// files of a small company, and the clean-up after validation messages, cancels, failures and
// a second run.

#include "submission/crimson/crimson_run.h"
#include "submission/text/validation_log.h"
#include "tests/submission/submission_fixture.h"

#include <QDir>
#include <QFileInfo>

using namespace ye;
using namespace ye::submission;
using namespace ye::submission::crimson;

namespace {

// Keeps every message sent to the error listing, ignoring the date, so a test can compare them
// with the run's messages.
class RecordingListing : public ErrorListing {
public:
    void PrintErrorListing(const QStringList& messages, const QDate&) override {
        Printed << messages;
    }
    QStringList Printed;
};

// Progress that asks the run to stop on the first Step after the message after_ was set, so a run
// cancels at a chosen point; every earlier Step lets it go on.
class StopAfterMessage : public SilentProgress {
public:
    explicit StopAfterMessage(QString after) : after_(std::move(after)) {}
    bool Step() override {
        SilentProgress::Step();
        return !seen_;
    }
    void SetMessage(const QString& message) override {
        SilentProgress::SetMessage(message);
        if (message == after_) seen_ = true;
    }

private:
    QString after_;
    bool seen_ = false;
};

TEST(CrimsonNames, DefaultAndChosenFolders) {
    const CrimsonFileNames d = DefaultCrimsonFileNames("/home/u/VORANSYS/QXR/CrimsonLogic/", "ABC");
    EXPECT_EQ(d.All(), QStringList({"/home/u/VORANSYS/QXR/CrimsonLogic/ABC_CS_IR8A.txt",
                                    "/home/u/VORANSYS/QXR/CrimsonLogic/ABC_CS_IR8S.txt",
                                    "/home/u/VORANSYS/QXR/CrimsonLogic/ABC_CS_App8A.txt",
                                    "/home/u/VORANSYS/QXR/CrimsonLogic/ABC_CS_IR8ASUP.txt",
                                    "/home/u/VORANSYS/QXR/CrimsonLogic/ABC_CS_APP8B.txt"}));
    EXPECT_EQ(ChosenFolderCrimsonNames("/data/out", "ABC").All(),
              QStringList({"/data/out/ABC_IRAS_IR8A.txt", "/data/out/ABC_IRAS_IR8S.txt",
                           "/data/out/ABC_IRAS_App8A.txt", "/data/out/ABC_IRAS_IR8ASUP.txt",
                           "/data/out/ABC_IRAS_APP8B.txt"}));
    EXPECT_EQ(ChosenFolderCrimsonNames("D:\\", "ABC").Ir8a, "D:\\/ABC_CS_IR8A.txt");
    EXPECT_EQ(ChosenFolderCrimsonNames("/", "ABC").App8b, "//ABC_CS_APP8B.txt");
    // The additional records take their name from the Appendix 8A base name, once.
    EXPECT_EQ(AdditionalRecordName("/o/ABC_CS_App8A.txt"), "/o/ABC_CS_App8A_AdditionalRecord.txt");
    // The dot in the folder name is not taken as an extension, so the suffix goes at the very end.
    EXPECT_EQ(AdditionalRecordName("/o.d/app8a"), "/o.d/app8a_AdditionalRecord");
}

class CrimsonRunTest : public ye::test::SubmissionCompany {
protected:
    // Options whose files are named for company code ABC in folder; the tests pass the temp folder
    // without its trailing / so the IRAS names are used.
    CrimsonOptions Crimson(const QString& folder) {
        CrimsonOptions o;
        o.Files = ChosenFolderCrimsonNames(folder, "ABC");
        return o;
    }
    // Runs with the fixture's database, session, prompter, clock and listing; only the progress
    // and the file layer change from test to test.
    CrimsonResult Run(const CrimsonOptions& options, Progress& progress, OutputFiles& files) {
        return GenerateCrimsonFiles(Db(), session, prompter, progress, clock, files, listing,
                                    options);
    }
    // The usual run: no cancel, and real files on disk.
    CrimsonResult Run(const CrimsonOptions& options) {
        SilentProgress progress;
        DiskFiles files;
        return Run(options, progress, files);
    }
    // Inserts one share row for emp in year 2014; two rows that differ only in grpid make a
    // duplicate transaction.
    void Share(const char* emp, const char* type, int grpid = 1) {
        Insert("APPD8B", {{"EMP_NO", emp},
                          {"YEAR", "2014"},
                          {"GRPID", grpid},
                          {"TYPE", type},
                          {"SHARE_TYPE", "ESOW"},
                          {"COMPY_NAME", "Run Co Holdings"},
                          {"RCB_NO", "199912345K"},
                          {"DATE_SOG", QDate(2012, 1, 1)},
                          {"DATE_ESO", QDate(2014, 6, 1)},
                          {"PRICE_SO", 1.5},
                          {"MKT_VAL_SOG", 1.5},
                          {"MKT_VAL_ESO", 2.5},
                          {"NUM_SHARE_ACQ", 1000.0},
                          {"GROSS_NQTE", QVariant::fromValue(Money::Dollars(1000))},
                          {"GROSS_SOG", QVariant::fromValue(Money::Dollars(0))}});
    }
    // The names of the files in the temp folder, sorted by name.
    QStringList Files() const { return QDir(dir.Path()).entryList(QDir::Files, QDir::Name); }
    // The file's lines without their CR LF; the last, empty piece after the final CR LF is
    // left out. Every line of a CrimsonLogic file is 255 bytes.
    static QStringList Lines(const QString& path) {
        QStringList lines = QString::fromLatin1(ReadAll(path)).split("\r\n");
        // The file must end in CR LF, which leaves an empty last piece that is then dropped.
        EXPECT_EQ(lines.last(), "") << path.toStdString();
        lines.removeLast();
        for (const QString& line : lines) EXPECT_EQ(line.size(), 255) << line.toStdString();
        return lines;
    }
    // A segment of up to 255 bytes as its line holds it.
    static QString L(const QString& segment) { return segment.leftJustified(255); }

    ye::test::TempDir dir;
    RecordingPrompter prompter;
    RecordingListing listing;
    // A fixed clock, so that the header dates do not depend on when the test runs.
    FixedClock clock{QDateTime(QDate(2015, 2, 10), QTime(9, 0))};
};
YE_BOTH_STORES(CrimsonRunTest);

// Both employees get IR8A groups and E002's share row one Appendix 8B group; only the IR8A and
// Appendix 8B files are written, in that order in WrittenFiles.
TEST_P(CrimsonRunTest, ACleanRunWritesTheSegmentFiles) {
    Share("E002", "A_ESOP");
    CrimsonOptions options = Crimson(dir.Path().chopped(1));
    options.DesignatedFundName = "Designated Pension/Provident Fund";
    const CrimsonResult r = Run(options);
    ASSERT_EQ(r.Outcome, IncomeTaxOutcome::Completed)
        << r.Messages.join("|").toStdString() << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(r.Counter(Ir8aCountLabel), 2);
    EXPECT_EQ(r.Counter(Ir8abCountLabel), 1);
    EXPECT_FALSE(r.Counter(SupplementCountLabel).has_value());
    EXPECT_EQ(r.Counter(Ir8sCountLabel), 0);  // nobody to report: no IR8S file
    EXPECT_EQ(prompter.Texts(), QStringList({"-- COMPLETED PROCESS --"}));
    EXPECT_EQ(r.Status, "All files have been generated successfully.");
    EXPECT_EQ(Files(), QStringList({"ABC_IRAS_APP8B.txt", "ABC_IRAS_IR8A.txt"}));
    EXPECT_EQ(r.WrittenFiles, QStringList({options.Files.Ir8a, options.Files.App8b}));

    // Lines of 255 bytes: the header's NAD SE (409 bytes) takes lines 11 and 12, each
    // employee's NAD PE block (595 bytes) three lines, so a group of 58 segments is 60 lines.
    const QStringList ir8a = Lines(options.Files.Ir8a);
    // 13 header lines, two groups of 60 lines, 14 lines of totals and RES ZZ as the last line.
    ASSERT_EQ(ir8a.size(), 13 + 2 * 60 + 14 + 1);
    EXPECT_EQ(ir8a[10], "NAD  SE 199912345K  " + QString(235, ' '));
    EXPECT_EQ(ir8a[11], L(QString(4, ' ') + QString("RUN CO PTE LTD").leftJustified(60) +
                          QString(10, ' ') + QString("HR@RUN.SG").leftJustified(50)));
    EXPECT_EQ(ir8a[12], L("COM  62345678"));
    EXPECT_EQ(ir8a[13], L("LIN  1   "));
    EXPECT_EQ(ir8a[13 + 11], L("RFF  AWWN  "));
    EXPECT_EQ(ir8a[13 + 19].mid(76, 9), "238823   ");  // block positions 587-595: postal code
    EXPECT_EQ(ir8a[13 + 20], L("MOA  128" + QString("36000").leftJustified(13)));  // 12 x 3000
    EXPECT_EQ(ir8a[13 + 22], L("MOA  368" + QString("7200").leftJustified(13)));   // 12 x 600
    EXPECT_EQ(ir8a[13 + 59], L("FTX  AEW" + QString(26, ' ') +
                               QString("DESIGNATED PENSION/PROVIDENT FUND").leftJustified(60)));
    EXPECT_EQ(ir8a[13 + 60 + 3], L("RFF  AWO303"));
    EXPECT_EQ(ir8a[13 + 2 * 60 + 1], L("RFF  AWY2     "));
    // The totals block adds the two employees' 36000 each: 72000.
    EXPECT_EQ(ir8a[13 + 2 * 60 + 2], L("MOA  353" + QString("72000").leftJustified(13)));
    EXPECT_EQ(ir8a[13 + 2 * 60 + 14], L("RES  ZZ"));

    const QStringList app8b = Lines(options.Files.App8b);
    // trimmed drops the blanks that pad the line after IRA8B.
    EXPECT_EQ(app8b[0].trimmed(), "UNB" + QString(153, ' ') + "IRA8B");
    EXPECT_EQ(app8b[14], L("LIN  1     LN1"));
    EXPECT_EQ(app8b[17], L("RFF  AWO303"));
    EXPECT_TRUE(app8b.contains(L("MOA  302" + QString("1000").leftJustified(10))));
    EXPECT_TRUE(app8b.contains(L("MOA  719" + QString("1000.00").leftJustified(15))));
    // A clean run leaves nothing in the ANN error log.
    EXPECT_TRUE(ErrorLog("ANN").isEmpty());
}

// A blank sex fails validation: the message goes into the result, the error listing and the ANN
// log, and every file in the folder, those of an earlier run included, is removed.
TEST_P(CrimsonRunTest, AValidationMessageDeletesEveryFileOfTheRun) {
    Execute(Db(), "UPDATE EMPLOYEE SET SEX = NULL WHERE EMP_NO = 'E002'");
    Share("E001", "B_EESOP");
    CrimsonOptions options = Crimson(dir.Path().chopped(1));
    options.Supplement = true;
    Touch(AdditionalRecordName(options.Files.App8a));  // files of an earlier run
    Touch(options.Files.Ir8s);
    const CrimsonResult r = Run(options);
    EXPECT_EQ(r.Outcome, IncomeTaxOutcome::ValidationErrors);
    EXPECT_EQ(r.Messages, QStringList({"Employee No E002 Sex cannot be blank !"}));
    EXPECT_EQ(listing.Printed, r.Messages);
    EXPECT_TRUE(Files().isEmpty()) << Files().join("|").toStdString();
    EXPECT_EQ(prompter.Texts(), QStringList({"There are validation errors reported. Please resolve "
                                             "the problem to output the submission!"}));
    EXPECT_EQ(ErrorLog("ANN"), r.Messages);
}

TEST_P(CrimsonRunTest, DuplicateShareRecordsOfTheSelectionOnly) {
    Share("E002", "A_ESOP", 1);
    Share("E002", "A_ESOP", 2);  // the same transaction entered twice
    CrimsonOptions options = Crimson(dir.Path().chopped(1));
    CrimsonResult r = Run(options);
    EXPECT_EQ(r.Outcome, IncomeTaxOutcome::ValidationErrors);
    // The duplicate is reported for E002's Section A; the run writes nothing and gives no IR8AB
    // count.
    EXPECT_EQ(r.Messages, QStringList({"Employee No E002 Section A (EEBR) - Duplicate sub-record "
                                       "exists. Please combine the same transaction in one "
                                       "record."}));
    EXPECT_FALSE(r.Counter(Ir8abCountLabel).has_value());
    EXPECT_TRUE(Files().isEmpty());

    // BOB does not see E002: no message, and no share records of his employees either.
    session.UserId = "BOB";
    // Under BOB the run sees only E001, so the duplicate rows fall outside the selection.
    r = Run(options);
    EXPECT_EQ(r.Outcome, IncomeTaxOutcome::Completed) << r.Messages.join("|").toStdString();
    EXPECT_EQ(r.Counter(Ir8aCountLabel), 1);
    EXPECT_EQ(r.Counter(Ir8abCountLabel), 0);
    EXPECT_FALSE(QFileInfo::exists(options.Files.App8b));  // no employee group: no file
}

// The first run writes IR8A and Appendix 8B; the second, with the share rows deleted and no
// supplement, leaves only IR8A, so the first run's Appendix 8B file is removed.
TEST_P(CrimsonRunTest, TwoRunsInARowLeaveTheFilesOfTheSecond) {
    Share("E001", "C_CSOP");
    CrimsonOptions options = Crimson(dir.Path().chopped(1));
    options.Supplement = true;
    Touch(options.Files.Ir8aSupplement);  // a supplement of an earlier run
    CrimsonResult first = Run(options);
    ASSERT_EQ(first.Outcome, IncomeTaxOutcome::Completed);
    // No prior-year bonus: a supplement without any employee group is not written, and the
    // earlier one is gone.
    EXPECT_EQ(first.Counter(SupplementCountLabel), 0);
    EXPECT_EQ(Files(), QStringList({"ABC_IRAS_APP8B.txt", "ABC_IRAS_IR8A.txt"}));

    Execute(Db(), "DELETE FROM APPD8B");
    options.Supplement = false;
    const CrimsonResult r = Run(options);
    ASSERT_EQ(r.Outcome, IncomeTaxOutcome::Completed);
    EXPECT_EQ(Files(), QStringList({"ABC_IRAS_IR8A.txt"}));
    EXPECT_EQ(r.WrittenFiles, QStringList({options.Files.Ir8a}));
}

// The zero-value update cancels what was filed: the original batch's employees, negated,
// in files whose every header says amendment.
TEST_P(CrimsonRunTest, ZeroValueUpdateWritesAnAmendmentBatch) {
    Share("E002", "A_ESOP");
    CrimsonOptions options = Crimson(dir.Path().chopped(1));
    // NegateResults writes every amount negated and makes the batch an amendment: RFF AWZA in IR8A
    // and AWLA in Appendix 8B.
    options.NegateResults = true;
    const CrimsonResult r = Run(options);
    ASSERT_EQ(r.Outcome, IncomeTaxOutcome::Completed) << r.Messages.join("|").toStdString();
    EXPECT_EQ(r.Counter(Ir8aCountLabel), 2);
    EXPECT_EQ(r.BatchIndicator, "A");
    EXPECT_EQ(r.BatchNote, ZeroValueBatchNote);
    const QStringList ir8a = Lines(options.Files.Ir8a);
    ASSERT_EQ(ir8a.size(), 13 + 2 * 60 + 14 + 1);
    EXPECT_EQ(ir8a[7], L("RFF  AWZA "));
    EXPECT_EQ(ir8a[13 + 20], L("MOA  128" + QString("-36000").leftJustified(13)));
    EXPECT_EQ(ir8a[13 + 22], L("MOA  368" + QString("-7200").leftJustified(13)));
    EXPECT_EQ(ir8a[13 + 2 * 60 + 2], L("MOA  353" + QString("-72000").leftJustified(13)));
    const QStringList app8b = Lines(options.Files.App8b);
    EXPECT_EQ(app8b[7], L("RFF  AWLA"));

    // Without the zero-value update the original batch stays original.
    options.NegateResults = false;
    const CrimsonResult original = Run(options);
    ASSERT_EQ(original.Outcome, IncomeTaxOutcome::Completed);
    // Without the update the indicator is O and the note is empty.
    EXPECT_EQ(original.BatchIndicator, "O");
    EXPECT_TRUE(original.BatchNote.isEmpty());
    EXPECT_EQ(Lines(options.Files.Ir8a)[7], L("RFF  AWZO "));
    EXPECT_EQ(Lines(options.Files.Ir8a)[13 + 20],
              L("MOA  128" + QString("36000").leftJustified(13)));
}

// An amendment run of E001 only: E002's share records give the Appendix 8B message no
// employee group, so no Appendix 8B file is written and the earlier one is removed.
TEST_P(CrimsonRunTest, AmendmentRunWithoutShareRecordsWritesNoAppendix8b) {
    Share("E002", "A_ESOP");
    // An amendment row of type C, batch A, for E001 with gross wage 40000, which the IR8A group
    // writes in MOA 128.
    Insert("IR8A_ADJ", {{"IRYEAR", "2014"},
                        {"EMPCODE", "E001"},
                        {"TYPE", "C"},
                        {"BATCH_IND", "A"},
                        {"GROSSWAGE", QVariant::fromValue(Money::Dollars(40000))}});
    CrimsonOptions options = Crimson(dir.Path().chopped(1));
    // Batch A reports only the employees with amendment rows, here E001 alone.
    options.BatchIndicator = "A";
    // An Appendix 8B file from an earlier run, which this run removes.
    Touch(options.Files.App8b);
    const CrimsonResult r = Run(options);
    ASSERT_EQ(r.Outcome, IncomeTaxOutcome::Completed) << r.Messages.join("|").toStdString();
    EXPECT_EQ(r.Counter(Ir8aCountLabel), 1);
    EXPECT_EQ(r.Counter(Ir8abCountLabel), 0);
    EXPECT_EQ(Files(), QStringList({"ABC_IRAS_IR8A.txt"}));
    EXPECT_EQ(r.WrittenFiles, QStringList({options.Files.Ir8a}));
    const QStringList ir8a = Lines(options.Files.Ir8a);
    EXPECT_EQ(ir8a[7], L("RFF  AWZA "));
    EXPECT_EQ(ir8a[13 + 20], L("MOA  128" + QString("40000").leftJustified(13)));
}

// Two cancels and three write failures, each of which leaves nothing on disk.
TEST_P(CrimsonRunTest, CancelledOrFailedRunsLeaveNoFile) {
    Share("E001", "A_ESOP");
    const CrimsonOptions options = Crimson(dir.Path().chopped(1));
    {
        // Stops right after E001's IR8A step, so E001 is counted, but no file is kept and no
        // prompt is shown.
        StopAfterMessage progress("IR8A Process Employee E001");
        DiskFiles files;
        const CrimsonResult r = Run(options, progress, files);
        EXPECT_EQ(r.Outcome, IncomeTaxOutcome::Cancelled);
        EXPECT_EQ(r.Counter(Ir8aCountLabel), 1);
        EXPECT_EQ(r.Status, "User cancels the process....");
        EXPECT_TRUE(Files().isEmpty());
        EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
    }
    {
        // Cancelling this late still removes the files the run had already written.
        StopAfterMessage progress("Process Employee E001");  // inside the Appendix 8B loop
        DiskFiles files;
        const CrimsonResult r = Run(options, progress, files);
        EXPECT_EQ(r.Outcome, IncomeTaxOutcome::Cancelled);
        EXPECT_TRUE(Files().isEmpty());
    }
    // Each failAt makes the writes fail at a different point; each failure gives exactly one
    // prompt, ending with the system's no-space text, and leaves no file.
    for (int failAt : {1, 40, 200}) {
        FailingDiskFiles files(failAt);
        SilentProgress progress;
        // Cleared so that only this run's prompt is counted.
        prompter.Clear();
        const CrimsonResult r = Run(options, progress, files);
        EXPECT_EQ(r.Outcome, IncomeTaxOutcome::Failed) << failAt;
        EXPECT_TRUE(Files().isEmpty()) << failAt;
        ASSERT_EQ(prompter.Texts().size(), 1) << failAt;
        EXPECT_TRUE(prompter.Texts()[0].endsWith(": No space left on device")) << failAt;
    }
}

}  // namespace
