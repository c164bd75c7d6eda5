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
    ASSERT_EQ(bytes.size(), 4 * 1202);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes.mid(i * 1202 + 1200, 2), "\r\n") << "record " << i;
    EXPECT_EQ(bytes.left(22), "012014087199912345K  T");
    // 12 x 3000 salary, 12 x 600 CPF; the payer's registration number without its full stop.
    const QByteArray e001 = bytes.mid(1202, 1200);
    EXPECT_EQ(e001.mid(0, 14), "11S1234567D   ");
    EXPECT_EQ(e001.mid(250, 3), "301");
    EXPECT_EQ(e001.mid(297, 7), "0007200");
    EXPECT_EQ(e001.mid(309, 9), "000036000");
    EXPECT_EQ(e001.mid(566, 8), "ENGINEER");
    EXPECT_EQ(bytes.mid(1202 * 2 + 250, 3), "303");
    EXPECT_EQ(bytes.mid(3 * 1202, 31), "22     000000072000000000072000");
    EXPECT_TRUE(ErrorLog("ANN").isEmpty());
}

TEST_P(IncomeTaxRunTest, AValidationMessageDeletesEveryNamedFile) {
    Execute(Db(), "UPDATE EMPLOYEE SET SEX = NULL WHERE EMP_NO = 'E002'");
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

TEST_P(IncomeTaxRunTest, TwoUsersErrorLogsStayApart) {
    ASSERT_TRUE(QDir().mkpath(dir.Path() + "ann"));
    ASSERT_TRUE(QDir().mkpath(dir.Path() + "bob"));
    InsertRow(Db(), "ERRORLOG", {{"USERID", "CAT"}, {"MSG", "a message of CAT's own run"}});
    // ANN's run finds a header message (with its trailing blank) and E002's blank sex.
    Execute(Db(), "UPDATE IR8APARA SET AUTHORISED_PERSON = NULL WHERE YEAR = '2014'");
    Execute(Db(), "UPDATE EMPLOYEE SET SEX = NULL WHERE EMP_NO = 'E002'");
    Run(Options(dir.Path() + "ann"));
    const QStringList annMessages{
        "Authorised person cannot be blank ! Please specify authorised person in Parameter Setup. ",
        "Employee No E002 Sex cannot be blank !"};
    EXPECT_EQ(ErrorLog("ANN"), annMessages);

    // BOB sees only E001: his run logs the header message under his own ID and leaves ANN's rows.
    session.UserId = "BOB";
    Run(Options(dir.Path() + "bob"));
    EXPECT_EQ(ErrorLog("BOB"), QStringList({annMessages[0]}));
    EXPECT_EQ(ErrorLog("ANN"), annMessages);
    EXPECT_EQ(ErrorLog("CAT"), QStringList({"a message of CAT's own run"}));
    EXPECT_TRUE(ValidationLog::HasRows(Db(), "BOB"));
    EXPECT_FALSE(ValidationLog::HasRows(Db(), "DAN"));

    // BOB's clean run empties his rows only.
    Execute(Db(), "UPDATE IR8APARA SET AUTHORISED_PERSON = 'Tan Boss' WHERE YEAR = '2014'");
    EXPECT_EQ(Run(Options(dir.Path() + "bob")).Outcome, IncomeTaxOutcome::Completed);
    EXPECT_TRUE(ErrorLog("BOB").isEmpty());
    EXPECT_EQ(ErrorLog("ANN"), annMessages);
}

TEST_P(IncomeTaxRunTest, AFailedWriteLeavesNoFile) {
    for (int failAt : {1, 2, 4}) {
        const IncomeTaxOptions options = Options(dir.Path().chopped(1));
        FailingDiskFiles files(failAt);
        SilentProgress progress;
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

    // Amended batch: only E002, with his adjusted salary and the amended header.
    options.NegateResults = false;
    options.BatchIndicator = "A";
    r = Run(options);
    ASSERT_EQ(r.Outcome, IncomeTaxOutcome::Completed) << r.Messages.join("|").toStdString();
    EXPECT_EQ(r.Ir8aCount, 1);
    EXPECT_EQ(r.AdjustedCount, 1);
    bytes = ReadAll(options.Files.Ir8a);
    ASSERT_EQ(bytes.size(), 3 * 1202);
    EXPECT_EQ(bytes.mid(221, 1), "A");
    detail = bytes.mid(1202, 1200);
    EXPECT_EQ(detail.mid(2, 9), "S7654321A");
    EXPECT_EQ(detail.mid(309, 9), "000040000");
    EXPECT_EQ(detail.mid(381, 1), "N");  // no benefit in kind: "N" in an amended batch
}

}  // namespace
