// A whole Income Tax Format run on both stores: the computation, the IR8A file, the
// validation log per user and the clean-up of files after errors, cancels and failures.

#include "submission/text/ir8a_file.h"
#include "submission/text/validation_log.h"
#include "tests/submission/submission_fixture.h"

#include <QDir>
#include <QFileInfo>

using namespace ye;
using namespace ye::submission;

namespace {

// Stands in for the printed error listing. It keeps every message, the print date and the number
// of calls, so a test can tell that nothing was printed.
class RecordingListing : public ErrorListing {
public:
    void PrintErrorListing(const QStringList& messages, const QDate& printDate) override {
        Printed << messages;
        Date = printDate;
        ++Times;
    }
    QStringList Printed;
    QDate Date;
    int Times = 0;
};

// Stops at the first step after the given status text was shown.
class StopAfterMessage : public SilentProgress {
public:
    explicit StopAfterMessage(QString after) : after_(std::move(after)) {}
    // Returns false at the first Step after the watched message was shown, and the run then
    // reports Cancelled. The base Step is still called first.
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

// Each Run calls GenerateIncomeTaxFiles on the fixture's database with the session, a recording
// prompter, a recording listing and a clock fixed at 10 February 2015, 09:00. The short overload
// uses silent progress and real disk files.
class IncomeTaxRunTest : public ye::test::SubmissionCompany {
protected:
    IncomeTaxResult Run(const IncomeTaxOptions& options, Progress& progress, OutputFiles& files) {
        return GenerateIncomeTaxFiles(Db(), session, prompter, progress, clock, files, listing,
                                      options);
    }
    IncomeTaxResult Run(const IncomeTaxOptions& options) {
        SilentProgress progress;
        DiskFiles files;
        return Run(options, progress, files);
    }

    ye::test::TempDir dir;
    RecordingPrompter prompter;
    RecordingListing listing;
    FixedClock clock{QDateTime(QDate(2015, 2, 10), QTime(9, 0))};
};
YE_BOTH_STORES(IncomeTaxRunTest);

TEST_P(IncomeTaxRunTest, ACleanRunKeepsItsFile) {
    const IncomeTaxOptions options = Options(dir.Path() + "out");
    // The folder is created first because a folder that does not exist makes the run fail when it
    // creates the file.
    ASSERT_TRUE(QDir().mkpath(dir.Path() + "out"));
    const IncomeTaxResult r = Run(options);
    EXPECT_EQ(r.Outcome, IncomeTaxOutcome::Completed) << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(r.Ir8aCount, 2);
    EXPECT_TRUE(r.Messages.isEmpty()) << r.Messages.join("|").toStdString();
    EXPECT_EQ(prompter.Texts(), QStringList({"-- COMPLETED PROCESS --"}));
    EXPECT_EQ(r.Status, "All files have been generated successfully.");
    EXPECT_EQ(listing.Times, 0);
    EXPECT_EQ(options.Files.Ir8a, dir.Path() + "out/ABC_IR8A.txt");

    const QByteArray bytes = ReadAll(options.Files.Ir8a);
    // Four records of 1200 characters plus CR LF, 1202 bytes each: the header record, one detail
    // for each of the two employees, and the closing record.
    ASSERT_EQ(bytes.size(), 4 * 1202);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes.mid(i * 1202 + 1200, 2), "\r\n") << "record " << i;
    EXPECT_EQ(bytes.left(22), "012014087199912345K  T");
    // 12 x 3000 salary, 12 x 600 CPF; the payer's registration number without its full stop.
    const QByteArray e001 = bytes.mid(1202, 1200);
    // A detail starts with 11 and then the ID number padded to 12. The offsets here are 0-based.
    // The CPF 7200 is written as 7 digits at 297 and the salary 36000 as 9 digits at 309.
    EXPECT_EQ(e001.mid(0, 14), "11S1234567D   ");
    EXPECT_EQ(e001.mid(250, 3), "301");
    EXPECT_EQ(e001.mid(297, 7), "0007200");
    EXPECT_EQ(e001.mid(309, 9), "000036000");
    EXPECT_EQ(e001.mid(566, 8), "ENGINEER");
    EXPECT_EQ(bytes.mid(1202 * 2 + 250, 3), "303");
    // After the record type and blanks come two 12-digit fields, each 72000.
    EXPECT_EQ(bytes.mid(3 * 1202, 31), "22     000000072000000000072000");
    // A clean run leaves no error-log rows for the session's user.
    EXPECT_TRUE(ErrorLog("ANN").isEmpty());
}

// A blank sex on E002 stops the output. The run prints the message with the clock's date, shows
// one prompt, logs the message under the user, and deletes every file that Options names.
TEST_P(IncomeTaxRunTest, AValidationMessageDeletesEveryNamedFile) {
    Execute(Db(), "UPDATE EMPLOYEE SET SEX = NULL WHERE EMP_NO = 'E002'");
    // dir.Path() ends in a separator, and chopping it puts the files straight into dir.
    const IncomeTaxOptions options = Options(dir.Path().chopped(1));
    for (const QString& f : options.Files.All()) Touch(f);  // files of an earlier run
    const IncomeTaxResult r = Run(options);
    EXPECT_EQ(r.Outcome, IncomeTaxOutcome::ValidationErrors);
    EXPECT_EQ(r.Messages, QStringList({"Employee No E002 Sex cannot be blank !"}));
    for (const QString& f : options.Files.All())
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_EQ(listing.Printed, QStringList({"Employee No E002 Sex cannot be blank !"}));
    EXPECT_EQ(listing.Date, QDate(2015, 2, 10));
    EXPECT_EQ(prompter.Texts(), QStringList({"There are validation errors reported. Please resolve "
                                             "the problem to output the submission!"}));
    EXPECT_EQ(ErrorLog("ANN"), QStringList({"Employee No E002 Sex cannot be blank !"}));
}

// Each run replaces only its own user's rows. CAT's hand-inserted row and ANN's messages therefore
// survive both of BOB's runs.
TEST_P(IncomeTaxRunTest, TwoUsersErrorLogsStayApart) {
    ASSERT_TRUE(QDir().mkpath(dir.Path() + "ann"));
    ASSERT_TRUE(QDir().mkpath(dir.Path() + "bob"));
    InsertRow(Db(), "ERRORLOG", {{"USERID", "CAT"}, {"MSG", "a message of CAT's own run"}});
    // ANN's run finds a header message (with its trailing blank) in the IR8A and the IR8S
    // header, the two files it starts, and E002's blank sex.
    Execute(Db(), "UPDATE IR8APARA SET AUTHORISED_PERSON = NULL WHERE YEAR = '2014'");
    Execute(Db(), "UPDATE EMPLOYEE SET SEX = NULL WHERE EMP_NO = 'E002'");
    Run(Options(dir.Path() + "ann"));
    const QString authorised =
        "Authorised person cannot be blank ! Please specify authorised person in Parameter Setup. ";
    const QStringList annMessages{authorised, "Employee No E002 Sex cannot be blank !", authorised};
    EXPECT_EQ(ErrorLog("ANN"), annMessages);

    // BOB sees only E001: his run logs the header messages under his own ID and leaves ANN's
    // rows.
    session.UserId = "BOB";
    Run(Options(dir.Path() + "bob"));
    EXPECT_EQ(ErrorLog("BOB"), QStringList({authorised, authorised}));
    EXPECT_EQ(ErrorLog("ANN"), annMessages);
    EXPECT_EQ(ErrorLog("CAT"), QStringList({"a message of CAT's own run"}));
    EXPECT_TRUE(ValidationLog::HasRows(Db(), "BOB"));
    // HasRows is per user, and DAN never ran.
    EXPECT_FALSE(ValidationLog::HasRows(Db(), "DAN"));

    // BOB's clean run empties his rows only.
    Execute(Db(), "UPDATE IR8APARA SET AUTHORISED_PERSON = 'Tan Boss' WHERE YEAR = '2014'");
    EXPECT_EQ(Run(Options(dir.Path() + "bob")).Outcome, IncomeTaxOutcome::Completed);
    EXPECT_TRUE(ErrorLog("BOB").isEmpty());
    EXPECT_EQ(ErrorLog("ANN"), annMessages);
}

TEST_P(IncomeTaxRunTest, AFailedWriteLeavesNoFile) {
    // FailingDiskFiles(failAt) makes the output fail at a point chosen by failAt. For each of 1, 2
    // and 4 the run fails, shows one no-space prompt naming the IR8A file, and leaves no partial
    // file.
    for (int failAt : {1, 2, 4}) {
        const IncomeTaxOptions options = Options(dir.Path().chopped(1));
        FailingDiskFiles files(failAt);
        SilentProgress progress;
        // The prompts of the previous pass are cleared, so each pass checks only its own.
        prompter.Clear();
        const IncomeTaxResult r = Run(options, progress, files);
        EXPECT_EQ(r.Outcome, IncomeTaxOutcome::Failed) << failAt;
        EXPECT_FALSE(QFileInfo::exists(options.Files.Ir8a)) << failAt;
        EXPECT_EQ(prompter.Texts(), QStringList({"Cannot write file " + options.Files.Ir8a +
                                                 ": No space left on device"}))
            << failAt;
    }
    // A folder that does not exist fails at the creation of the file.
    prompter.Clear();
    // The folder named missing is never created, so creating the file fails. There is exactly one
    // error prompt with the full path, and no completion prompt.
    const IncomeTaxResult r = Run(Options(dir.Path() + "missing"));
    EXPECT_EQ(r.Outcome, IncomeTaxOutcome::Failed);
    ASSERT_EQ(prompter.Texts(PromptKind::Error).size(), 1);
    EXPECT_TRUE(prompter.Texts(PromptKind::Error)[0].startsWith("Cannot create file " + dir.Path() +
                                                                "missing/ABC_IR8A.txt"));
    EXPECT_FALSE(prompter.Texts().contains("-- COMPLETED PROCESS --"));
}

TEST_P(IncomeTaxRunTest, ACancelledRunIsNotCompleted) {
    const IncomeTaxOptions options = Options(dir.Path().chopped(1));
    // Cancelled while the IR8A file is written: the file is finished, then deleted.
    {
        // The run stops at the first step after E001's status in the IR8A writer. One employee is
        // already counted, and a cancel shows no prompt.
        StopAfterMessage progress("IR8A Process Employee E001");
        DiskFiles files;
        const IncomeTaxResult r = Run(options, progress, files);
        EXPECT_EQ(r.Outcome, IncomeTaxOutcome::Cancelled);
        EXPECT_EQ(r.Ir8aCount, 1);
        EXPECT_EQ(r.Status, "User cancels the process....");
        EXPECT_FALSE(QFileInfo::exists(options.Files.Ir8a));
        EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
    }
    // Stopped inside the IR8A computation: no file is started.
    {
        Touch(options.Files.Ir8s);
        // StoppingProgress(1) stops the computation before any file is started, so Ir8aCount has
        // no value at all rather than 0.
        StoppingProgress progress(1);
        DiskFiles files;
        const IncomeTaxResult r = Run(options, progress, files);
        EXPECT_EQ(r.Outcome, IncomeTaxOutcome::Cancelled);
        EXPECT_FALSE(r.Ir8aCount.has_value());
        EXPECT_FALSE(QFileInfo::exists(options.Files.Ir8a));
        EXPECT_TRUE(QFileInfo::exists(options.Files.Ir8s));  // not this run's file
        EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
    }
}

TEST_P(IncomeTaxRunTest, NegatedResultsAndAmendedBatch) {
    // E001 gets an Appendix 8A row, and E002 gets an amendment-batch adjustment with a gross wage
    // of 40000, so the two runs below each use one of them.
    Insert("IRDX8A", {{"EMPCODE", "E001"},
                      {"YEAR", "2014"},
                      {"REC_ID", "O"},
                      {"LIFE_INSURANCE", QVariant::fromValue(Money::Dollars(250))},
                      {"S45", "Y"}});
    Insert("IR8A_ADJ", {{"IRYEAR", "2014"},
                        {"EMPCODE", "E002"},
                        {"TYPE", "C"},
                        {"BATCH_IND", "A"},
                        {"GROSSWAGE", QVariant::fromValue(Money::Dollars(40000))}});
    // Negated original batch: the amended E002 is left out, E001's Appendix 8A row is not read.
    IncomeTaxOptions options = Options(dir.Path().chopped(1));
    // Every amount is written negated. The 36000 salary becomes 3600 followed by }, the
    // overpunched 0, and the total in the closing record is treated the same way.
    options.NegateResults = true;
    IncomeTaxResult r = Run(options);
    ASSERT_EQ(r.Outcome, IncomeTaxOutcome::Completed) << r.Messages.join("|").toStdString();
    EXPECT_EQ(r.Ir8aCount, 1);
    QByteArray bytes = ReadAll(options.Files.Ir8a);
    ASSERT_EQ(bytes.size(), 3 * 1202);
    QByteArray detail = bytes.mid(1202, 1200);
    EXPECT_EQ(detail.mid(2, 9), "S1234567D");
    EXPECT_EQ(detail.mid(304, 5), "00000");      // insurance of the Appendix 8A row
    EXPECT_EQ(detail.mid(382, 1), " ");          // its section 45
    EXPECT_EQ(detail.mid(309, 9), "00003600}");  // negated salary, overpunched
    EXPECT_EQ(bytes.mid(2 * 1202 + 19, 12), "00000003600}");
    // Negative amounts go only in an amendment batch: the header says "A" though the
    // computation took the original batch's employees, and the indicators are "N".
    EXPECT_EQ(bytes.mid(221, 1), "A");
    EXPECT_EQ(detail.mid(381, 1), "N");
    // The result reports the amendment batch and ZeroValueBatchNote for the negated run.
    EXPECT_EQ(r.BatchIndicator, "A");
    EXPECT_EQ(r.BatchNote, ZeroValueBatchNote);

    // Amended batch: only E002, with his adjusted salary and the amended header.
    options.NegateResults = false;
    options.BatchIndicator = "A";
    r = Run(options);
    ASSERT_EQ(r.Outcome, IncomeTaxOutcome::Completed) << r.Messages.join("|").toStdString();
    EXPECT_EQ(r.Ir8aCount, 1);
    // The IR8A_ADJ row inserted above is the one adjusted employee, and its 40000 is the salary at
    // offset 309.
    EXPECT_EQ(r.AdjustedCount, 1);
    bytes = ReadAll(options.Files.Ir8a);
    ASSERT_EQ(bytes.size(), 3 * 1202);
    EXPECT_EQ(bytes.mid(221, 1), "A");
    detail = bytes.mid(1202, 1200);
    EXPECT_EQ(detail.mid(2, 9), "S7654321A");
    EXPECT_EQ(detail.mid(309, 9), "000040000");
    EXPECT_EQ(detail.mid(381, 1), "N");  // no benefit in kind: "N" in an amended batch
    EXPECT_TRUE(r.BatchNote.isEmpty());
}

}  // namespace

namespace {

// The whole file set: share rows in GRPID 1 and 7, benefits in kind, a refund and a
// supplementary bonus.
class IncomeTaxFileSetTest : public IncomeTaxRunTest {
protected:
    // Every Insert follows the base SetUp, which returns early when the test is skipped or already
    // failed. The rows give each optional writer work to do, including a 1500 SUPB allowance for
    // E002 in period 201403.
    void SetUp() override {
        IncomeTaxRunTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        Execute(Db(), "UPDATE IR8APARA SET PAID_1997_1998 = 'T' WHERE YEAR = '2014'");
        Insert("IRDX8A", {{"EMPCODE", "E001"},
                          {"YEAR", "2014"},
                          {"REC_ID", "O"},
                          {"COST_OF_HOME", 3200.0},
                          {"ADDR1", "8 NASSIM ROAD"},
                          {"POSTAL", "258372"}});
        Insert("IRREFUND", {{"EMPCODE", "E002"},
                            {"YEAR1", "2014"},
                            {"ADD_WAGES", 1000.0},
                            {"EE_REFUND", 100.0},
                            {"REFUND_EE_DATE", QDate(2015, 1, 20)}});
        Share("E001", 1, "B_EESOP", "199912345.K");
        Share("E002", 7, "A_ESOP", "199912345.K");
        Insert("ALLOWNCE", {{"ALLOW_CODE", "SUPB"}, {"YEAR", "2014"}, {"IS_TAX", 21.0}});
        Insert("P_DTRXAW", {{"EMPCODE", "E002"},
                            {"PERIOD", "201403"},
                            {"CYCLE", "E"},
                            {"ALLW_DED_CODE", "SUPB"},
                            {"AMOUNT", 1500.0}});
    }
    // Writes one APPD8B row with fixed prices and share counts. In the test below, GRPID 1 lands
    // in band file 1 and GRPID 7 in band file 2.
    void Share(const char* emp, int group, const char* type, const char* rcb) {
        Insert("APPD8B", {{"EMP_NO", emp},
                          {"YEAR", "2014"},
                          {"GRPID", group},
                          {"TYPE", type},
                          {"RCB_NO", rcb},
                          {"COMPY_NAME", "Run Co Pte Ltd"},
                          {"SHARE_TYPE", "ESOP"},
                          {"DATE_SOG", QDate(2012, 3, 1)},
                          {"DATE_ESO", QDate(2014, 6, 16)},
                          {"PRICE_SO", 1.25},
                          {"MKT_VAL_SOG", 1.5},
                          {"MKT_VAL_ESO", 2.48},
                          {"NUM_SHARE_ACQ", 1000.0},
                          {"EESOP", 980.0},
                          {"GROSS_NQTE", 250.0},
                          {"GROSS_SOG", 1230.0}});
    }
    // Every line is exactly its record length followed by CR LF.
    static void ExpectWholeRecords(const QString& path, int length, int records) {
        const QByteArray bytes = ReadAll(path);
        ASSERT_EQ(bytes.size(), records * (length + 2)) << path.toStdString();
        for (int i = 0; i < records; ++i)
            EXPECT_EQ(bytes.mid(i * (length + 2) + length, 2), "\r\n")
                << path.toStdString() << " record " << i + 1;
        // Counting every \n, not only the ones at record ends, also catches a line break inside a
        // record.
        EXPECT_EQ(bytes.count('\n'), records) << path.toStdString();
    }
    // Lists only the regular files in dir, sorted by name, so comparisons do not depend on the
    // file system's order.
    QStringList Files() const { return QDir(dir.Path()).entryList(QDir::Files, QDir::Name); }
};
YE_BOTH_STORES(IncomeTaxFileSetTest);

TEST_P(IncomeTaxFileSetTest, TheWholeFileSetWithItsCounters) {
    IncomeTaxOptions options = Options(dir.Path().chopped(1));
    // Supplement asks for the supplement file as well. The counters and WrittenFiles both follow
    // the order in which the writers run.
    options.Supplement = true;
    const IncomeTaxResult r = Run(options);
    ASSERT_EQ(r.Outcome, IncomeTaxOutcome::Completed)
        << r.Messages.join("|").toStdString() << prompter.Texts().join("|").toStdString();
    // Shares in GRPID 1 and 7: bands 1 and 2 only, named after the Appendix 8B base name.
    EXPECT_EQ(Files(), QStringList({"ABC_APP8B_1.TXT", "ABC_APP8B_2.TXT", "ABC_App8A.txt",
                                    "ABC_IR8A.txt", "ABC_IR8ASUP.txt", "ABC_IR8S.txt"}));
    const std::vector<std::pair<QString, int>> counters{
        {"Total IR8A Employee Count : ", 2},
        {"Total IR8S Employee Count : ", 1},
        {"Total AP8A Employee Count : ", 1},
        {"Total IR8AB Employee Count : ", 2},
        {"Total IR8A Supplement Employee Count : ", 1}};
    EXPECT_EQ(r.Counters, counters);
    const QString base = dir.Path();
    EXPECT_EQ(r.WrittenFiles, QStringList({base + "ABC_IR8A.txt", base + "ABC_IR8S.txt",
                                           base + "ABC_App8A.txt", base + "ABC_APP8B_1.TXT",
                                           base + "ABC_APP8B_2.TXT", base + "ABC_IR8ASUP.txt"}));
    // IR8A, IR8S and the supplement use 1200-character records, Appendix 8A uses 700, and each
    // Appendix 8B band uses 9300.
    ExpectWholeRecords(base + "ABC_IR8A.txt", 1200, 4);
    ExpectWholeRecords(base + "ABC_IR8S.txt", 1200, 2);
    ExpectWholeRecords(base + "ABC_App8A.txt", 700, 2);
    ExpectWholeRecords(base + "ABC_APP8B_1.TXT", 9300, 4);
    ExpectWholeRecords(base + "ABC_APP8B_2.TXT", 9300, 4);
    ExpectWholeRecords(base + "ABC_IR8ASUP.txt", 1200, 3);

    // Band 1 holds E001's EESOP row in section B; E002's ESOP row of GRPID 7 sits in band 2,
    // and each employee has an empty record in the other band's file.
    const QByteArray band1 = ReadAll(base + "ABC_APP8B_1.TXT");
    // Skipping 9302 bytes passes the header record. Offset 2231 of the first detail holds the
    // row's registration number, padded, with its full stop removed.
    EXPECT_EQ(band1.mid(9302 + 2231, 13), " 199912345K  ");
    EXPECT_EQ(band1.mid(2 * 9302 + 2, 9), "S7654321A");
    EXPECT_EQ(band1.mid(2 * 9302 + 9071, 44), QByteArray(44, '0'));
    const QByteArray band2 = ReadAll(base + "ABC_APP8B_2.TXT");
    // E002's GROSS_NQTE 250 and GROSS_SOG 1230 appear as two 9-digit cents fields: 25000 and
    // 123000.
    EXPECT_EQ(band2.mid(2 * 9302 + 106 + 121, 18), "000025000000123000");
    // IR8S: E002 with his refund; the supplement: E002's supplementary bonus of 2013.
    EXPECT_EQ(ReadAll(base + "ABC_IR8S.txt").mid(1202 + 2, 9), "S7654321A");
    const QByteArray supplement = ReadAll(base + "ABC_IR8ASUP.txt");
    EXPECT_EQ(supplement.mid(2, 4), "2013");
    // E002's 1500 SUPB allowance sits at offset 318 of his detail as 9 whole-dollar digits.
    EXPECT_EQ(supplement.mid(1202 + 318, 9), "000001500");
}

TEST_P(IncomeTaxFileSetTest, AValidationMessageOfAnyWriterDeletesEveryFileOfTheRun) {
    // Only the Appendix 8B writer finds fault: the registration number of a share row.
    Share("E002", 12, "C_CSOP", "1234567890123.X");
    // The five band files are touched beforehand, and the failed run removes them along with every
    // file it wrote.
    for (int band = 1; band <= 5; ++band) Touch(dir.Path() + QString("ABC_APP8B_%1.TXT").arg(band));
    const IncomeTaxResult r = Run(Options(dir.Path().chopped(1)));
    EXPECT_EQ(r.Outcome, IncomeTaxOutcome::ValidationErrors);
    EXPECT_EQ(r.Messages,
              QStringList({" Yayer id : 1234567890123X exceeds the Max length 12 chars"}));
    EXPECT_TRUE(Files().isEmpty()) << Files().join(" ").toStdString();
    EXPECT_TRUE(r.WrittenFiles.isEmpty());
}

// The second run writes only the IR8A file and band 1, and removes the four files from the first
// run that it no longer writes. A writer with no employees reports 0.
TEST_P(IncomeTaxFileSetTest, ASecondRunWithFewerFilesLeavesNoStaleFile) {
    IncomeTaxOptions options = Options(dir.Path().chopped(1));
    options.Supplement = true;
    ASSERT_EQ(Run(options).Outcome, IncomeTaxOutcome::Completed);
    ASSERT_EQ(Files().size(), 6);

    // Nothing left for IR8S, Appendix 8A, band 2 and the supplement.
    Execute(Db(), "DELETE FROM IRREFUND");
    Execute(Db(), "DELETE FROM IRDX8A");
    Execute(Db(), "DELETE FROM APPD8B WHERE GRPID = 7");
    Execute(Db(), "DELETE FROM P_DTRXAW");
    prompter.Clear();
    const IncomeTaxResult r = Run(options);
    ASSERT_EQ(r.Outcome, IncomeTaxOutcome::Completed) << r.Messages.join("|").toStdString();
    EXPECT_EQ(Files(), QStringList({"ABC_APP8B_1.TXT", "ABC_IR8A.txt"}));
    EXPECT_EQ(r.Counter("Total IR8S Employee Count : "), 0);
    EXPECT_EQ(r.Counter("Total AP8A Employee Count : "), std::nullopt);  // not attempted
    EXPECT_EQ(r.Counter("Total IR8A Supplement Employee Count : "), 0);
    EXPECT_EQ(r.Counter("Total IR8AB Employee Count : "), 1);  // E002 has no share left
}

// Even with Supplement off, the run removes a supplement file of that name left by the earlier
// run, so five files remain.
TEST_P(IncomeTaxFileSetTest, ARunNotAskedForTheSupplementRemovesAStaleOneOfItsName) {
    IncomeTaxOptions options = Options(dir.Path().chopped(1));
    options.Supplement = true;
    ASSERT_EQ(Run(options).Outcome, IncomeTaxOutcome::Completed);
    ASSERT_TRUE(Files().contains("ABC_IR8ASUP.txt")) << Files().join(" ").toStdString();
    options.Supplement = false;
    prompter.Clear();
    const IncomeTaxResult r = Run(options);
    ASSERT_EQ(r.Outcome, IncomeTaxOutcome::Completed) << r.Messages.join("|").toStdString();
    EXPECT_FALSE(Files().contains("ABC_IR8ASUP.txt")) << Files().join(" ").toStdString();
    EXPECT_EQ(Files().size(), 5);
}

// The IR8A writer has finished before the cancel in the IR8S writer, and its file is removed as
// well.
TEST_P(IncomeTaxFileSetTest, ACancelInALaterWriterLeavesNoFile) {
    StopAfterMessage progress("IR8S Process Employee E001");
    DiskFiles files;
    const IncomeTaxResult r = Run(Options(dir.Path().chopped(1)), progress, files);
    EXPECT_EQ(r.Outcome, IncomeTaxOutcome::Cancelled);
    EXPECT_EQ(r.Status, "User cancels the process....");
    EXPECT_TRUE(Files().isEmpty()) << Files().join(" ").toStdString();
}

}  // namespace
