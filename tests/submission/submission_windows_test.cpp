// The Income Tax Format window, its progress window and repair windows, the error listing
// as a PDF, and the file checker window, offscreen.

#include "gui/app/window_registry.h"
#include "gui/setup/TFormCodeSetup.h"
#include "gui/submission/TFormCheckIRAS.h"
#include "gui/submission/TFormIRMenu.h"
#include "submission/text/error_listing.h"
#include "tests/submission/generator_window_fixture.h"
#include "tests/support/pdf_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace ye;
using namespace ye::submission;

namespace {

using ye::test::PdfText;

// The fixture adds nothing; YE_BOTH_STORES instantiates every TEST_P below for each store.
class SubmissionWindowTest : public ye::test::GeneratorWindowCompany {};
YE_BOTH_STORES(SubmissionWindowTest);

// The window takes its defaults from the session and the database. The output folder under home
// must already exist, and each default name joins that folder, the company code ABC and 2015.
TEST_P(SubmissionWindowTest, DefaultsNamesAndTheFolderChooser) {
    gui::TFormIRMenu window(Db(), session, prompter, clock);
    EXPECT_EQ(window.windowTitle(), "IRAS Generator - Income Tax Format");
    const QString folder = home.Path() + "VORANSYS/QXR/IRAS/";
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(window.Edit1()->text(), folder + "ABCIRAS_IR8A_2015.txt");
    EXPECT_EQ(window.Edt8S()->text(), folder + "ABCIRAS_IR8S_2015.txt");
    EXPECT_EQ(window.Edt8a()->text(), folder + "ABCIRAS_App8A_2015.txt");
    EXPECT_EQ(window.EdtSUPP()->text(), folder + "ABCIRAS_IR8ASUP_2015.txt");
    EXPECT_EQ(window.EditIR8AB()->text(), folder + "ABCIRAS_APP8B_2015.txt");
    EXPECT_EQ(window.Batch()->currentData().toString(), "O");
    EXPECT_EQ(window.CpfFund()->currentData().toString(), "0");
    EXPECT_TRUE(window.ChkIR21()->isChecked());
    EXPECT_FALSE(window.ChkZero()->isVisibleTo(&window));
    EXPECT_FALSE(window.ChkZero()->isChecked());
    EXPECT_EQ(window.LabelIR8A()->text(), "Total IR8A Employee Count : 0 ");
    // No PAID_1997_1998 "T": the supplement box is disabled and unchecked.
    EXPECT_FALSE(window.CheckBoxIr8a()->isEnabled());
    EXPECT_FALSE(window.CheckBoxIr8a()->isChecked());

    // An empty answer from the folder prompt leaves the names unchanged.
    prompter.QueuePaths({""});
    window.ChangePath();
    EXPECT_EQ(window.Edit1()->text(), folder + "ABCIRAS_IR8A_2015.txt");
    // A chosen folder switches to the short names ABC_<form>.txt. The folder is joined with a
    // slash even when it already ends in one, which gives the double slash.
    prompter.QueuePaths({"/data/out/"});
    window.ChangePath();
    EXPECT_EQ(window.FileNames().All(),
              QStringList({"/data/out//ABC_IR8A.txt", "/data/out//ABC_IR8S.txt",
                           "/data/out//ABC_App8A.txt", "/data/out//ABC_IR8ASUP.txt",
                           "/data/out//ABC_APP8B.txt"}));

    // PAID_1997_1998 'T' on the 2014 row enables and checks the supplement box. With no 2014 row
    // at all, the box is enabled but left unchecked.
    Execute(Db(), "UPDATE IR8APARA SET PAID_1997_1998 = 'T' WHERE YEAR = '2014'");
    gui::TFormIRMenu paid(Db(), session, prompter, clock);
    EXPECT_TRUE(paid.CheckBoxIr8a()->isEnabled());
    EXPECT_TRUE(paid.CheckBoxIr8a()->isChecked());
    Execute(Db(), "DELETE FROM IR8APARA WHERE YEAR = '2014'");
    gui::TFormIRMenu noRow(Db(), session, prompter, clock);
    EXPECT_TRUE(noRow.CheckBoxIr8a()->isEnabled());
    EXPECT_FALSE(noRow.CheckBoxIr8a()->isChecked());
}

TEST_P(SubmissionWindowTest, GenerateRepairsTheGenderThenWritesTheFile) {
    // Blanking E002's gender makes the run open the gender repair grid before it writes anything.
    Execute(Db(), "UPDATE EMPLOYEE SET SEX = NULL WHERE EMP_NO = 'E002'");
    gui::TFormIRMenu window(Db(), session, prompter, clock);
    // out.Path() ends with a separator; chopping it off keeps the joined names free of a doubled
    // slash.
    prompter.QueuePaths({out.Path().chopped(1)});
    window.ChangePath();
    // Drops the prompts recorded while choosing the folder, so later checks of Texts see only the
    // run.
    prompter.Clear();
    QStringList captions;
    // Stands in for showing the grid. It sets the one blank gender in row 0, column 2 to F, queues
    // Yes for the save question, and closes with reject, which makes the grid ask Save changes ?.
    window.ShowRepairWindow = [&](gui::TFormCodeSetupNAT& grid) {
        captions << grid.windowTitle() + " / " + grid.TextLabel()->text();
        ASSERT_EQ(grid.Model()->rowCount(), 1);
        EXPECT_EQ(grid.Model()->headerData(2, Qt::Horizontal).toString(), "GENDER");
        EXPECT_GT(grid.Grid()->columnWidth(1),
                  grid.Grid()->columnWidth(0));  // 40 against 12 characters
        grid.Model()->setData(grid.Model()->index(0, 2), "F");
        prompter.QueueAnswers({true});         // "Save changes ?"
        static_cast<QDialog&>(grid).reject();  // closing asks "Save changes ?"
    };
    int showsDuringRun = 0;
    // Counts how often the progress window appears, and checks that meanwhile the menu is hidden
    // and its Generate button disabled.
    window.OnRunWindow = [&](gui::TFormGenIRASTxt& run) {
        EXPECT_EQ(run.windowTitle(), "Progress Indicator");
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.GenerateButton()->isEnabled());
        ++showsDuringRun;
    };
    QTest::mouseClick(window.GenerateButton(), Qt::LeftButton);
    // The streamed status and prompts are printed only when the expectation fails.
    EXPECT_TRUE(window.StatusLine().startsWith("All files have been generated successfully."))
        << window.StatusLine().toStdString() << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(captions, QStringList({"Update Gender Dialog / Please fill the gender."}));
    EXPECT_EQ(showsDuringRun, 1);
    // Exactly two prompts: the grid's save question and the completion message.
    EXPECT_EQ(prompter.Texts(), QStringList({"Save changes ?", "-- COMPLETED PROCESS --"}));
    EXPECT_EQ(window.LabelIR8A()->text(), "Total IR8A Employee Count : 2");
    // No IR8S employee; no benefit in kind, share or supplement: those labels keep their text.
    EXPECT_EQ(window.LabelCountIR8S()->text(), "Total IR8S Employee Count : 0");
    EXPECT_EQ(window.LabelCountAP8A()->text(), "Total  AP8A  Employee Count :0 ");
    EXPECT_EQ(window.LabelCountIR8AB()->text(), "Total   IR8AB Employee Count :  0");
    EXPECT_EQ(window.LabelIR8ASUP()->text(), "Total IR8A Supplement Employee Count : 0 ");
    EXPECT_EQ(window.LblAmendment()->text(), "Amendment : 0");
    EXPECT_TRUE(window.GenerateButton()->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(out.Path() + "ABC_IR8A.txt"));

    // A repair window closed without a change stops the click with its message.
    Execute(Db(), "UPDATE EMPLOYEE SET SEX = NULL WHERE EMP_NO = 'E001'");
    window.ShowRepairWindow = [](gui::TFormCodeSetupNAT& grid) {
        static_cast<QDialog&>(grid).reject();
    };
    prompter.Clear();
    // The first run's file is removed, so its absence afterwards proves the stopped click wrote
    // nothing.
    ASSERT_TRUE(QFile::remove(out.Path() + "ABC_IR8A.txt"));
    QTest::mouseClick(window.GenerateButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Please fill in Gender to continue the IRAS submission!"}));
    EXPECT_FALSE(QFileInfo::exists(out.Path() + "ABC_IR8A.txt"));
}

TEST_P(SubmissionWindowTest, ValidationErrorsShowTheListingAsAPdf) {
    // A blank DOB is a validation error, not something a repair grid offers. The run therefore
    // logs it and writes a listing to TempFolder instead of keeping the file.
    Execute(Db(), "UPDATE EMPLOYEE SET DOB = NULL WHERE EMP_NO = 'E001'");
    session.TempFolder = out.Path();
    gui::TFormIRMenu window(Db(), session, prompter, clock);
    prompter.QueuePaths({out.Path().chopped(1)});
    window.ChangePath();
    prompter.Clear();
    QString pdf;
    QStringList shown;
    // Captures the listing's path and lines instead of showing them.
    window.ShowErrorReport = [&](const QString& path, const QStringList& lines) {
        pdf = path;
        shown = lines;
    };
    QTest::mouseClick(window.GenerateButton(), Qt::LeftButton);
    EXPECT_EQ(window.StatusLine(), "Validation errors: no submission file was kept.");
    EXPECT_EQ(pdf, out.Path() + "IRASLINE_ERROR_LISTING_ANN.pdf");
    // The listing is a title, the session's print date as dd/MM/yyyy, a blank line, then one line
    // per logged error.
    EXPECT_EQ(shown, QStringList({"IRASLINE ERROR LISTING", "Date :10/02/2015", "",
                                  "Employee E001 DOB cannot be blank!"}));
    // The PDF must carry the same lines that were handed to the hook.
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("IRASLINE ERROR LISTING")) << text.toStdString();
    EXPECT_TRUE(text.contains("Date :10/02/2015")) << text.toStdString();
    EXPECT_TRUE(text.contains("Employee E001 DOB cannot be blank!")) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out.Path() + "ABC_IR8A.txt"));
    EXPECT_EQ(prompter.Texts(), QStringList({"There are validation errors reported. Please resolve "
                                             "the problem to output the submission!"}));
}

TEST_P(SubmissionWindowTest, CancelAsksAndYesEndsTheRun) {
    gui::TFormIRMenu window(Db(), session, prompter, clock);
    prompter.QueuePaths({out.Path().chopped(1)});
    window.ChangePath();
    prompter.Clear();
    // Presses Cancel as soon as the progress window is shown, each time it is shown.
    window.OnRunWindow = [](gui::TFormGenIRASTxt& run) {
        EXPECT_EQ(run.CancelButton()->text(), "&Cancel");
        run.CancelButton()->click();
    };
    prompter.QueueAnswers({false});  // No: the request is forgotten and the run goes on
    QTest::mouseClick(window.GenerateButton(), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(out.Path() + "ABC_IR8A.txt"));
    // The confirm question is asked once; after No, the run completes and says so.
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Cancel the process..........", "-- COMPLETED PROCESS --"}));

    prompter.Clear();
    ASSERT_TRUE(QFile::remove(out.Path() + "ABC_IR8A.txt"));
    prompter.DefaultAnswer = true;  // Yes, at every question
    QTest::mouseClick(window.GenerateButton(), Qt::LeftButton);
    // With Yes, the run stops, keeps no file and never reaches the completion message.
    EXPECT_EQ(window.StatusLine(), "User cancels the process.... No submission file was kept.");
    EXPECT_FALSE(prompter.Texts().contains("-- COMPLETED PROCESS --"));
    EXPECT_TRUE(prompter.Texts().contains("Cancel the process.........."));
    EXPECT_FALSE(QFileInfo::exists(out.Path() + "ABC_IR8A.txt"));

    // The progress window: Esc asks like the button; after the run the button closes it.
    gui::TFormGenIRASTxt run(prompter);
    run.Show(3, "x");
    // Esc only records a cancel request. The question comes at the next Step, which returns false
    // once Yes is given.
    QTest::keyClick(&run, Qt::Key_Escape);
    EXPECT_TRUE(run.CancelRequested());
    prompter.QueueAnswers({true});
    EXPECT_FALSE(run.Step());
    EXPECT_TRUE(run.CancelRequested());
    // Finish turns Cancel into Close, which hides the window without asking.
    run.Finish();
    EXPECT_EQ(run.CancelButton()->text(), "&Close");
    run.CancelButton()->click();
    EXPECT_FALSE(run.isVisible());
}

// One cancel is one question: once answered Yes, the loops of the files still to write stop
// without asking again.
TEST(IncomeTaxRunWindowTest, OneCancelIsAskedOnce) {
    RecordingPrompter prompter;
    gui::TFormGenIRASTxt run(prompter);
    run.Show(3, "Ready for writing..........");
    // The click only records the request; the Yes queued next answers the question that the first
    // Step asks.
    run.CancelButton()->click();
    prompter.QueueAnswers({true});
    EXPECT_FALSE(run.Step());  // the IR8A loop
    EXPECT_FALSE(run.Step());  // the IR8S loop
    EXPECT_FALSE(run.Step());  // the Appendix 8A loop
    EXPECT_EQ(prompter.Texts(), QStringList({"Cancel the process.........."}));
}

// A run that fails shows no counts of the run before, and the status line says where the
// files of a complete run are.
TEST_P(SubmissionWindowTest, CountsOfAFailedRunAreResetAndTheStatusNamesTheFolder) {
    gui::TFormIRMenu window(Db(), session, prompter, clock);
    prompter.QueuePaths({out.Path().chopped(1)});
    window.ChangePath();
    // A full run comes first, so the labels hold counts that the failed run must clear.
    QTest::mouseClick(window.GenerateButton(), Qt::LeftButton);
    EXPECT_EQ(window.LabelIR8A()->text(), "Total IR8A Employee Count : 2");
    // The folder is named without its trailing separator and in the platform's native separators.
    EXPECT_EQ(window.StatusLine(), "All files have been generated successfully. Folder: " +
                                       QDir::toNativeSeparators(out.Path().chopped(1)));
    // The IR8A name now points into a folder that does not exist, so the run cannot create that
    // file and reports one error.
    window.Edit1()->setText(out.Path() + "no-such-folder/ABC_IR8A.txt");
    prompter.Clear();
    QTest::mouseClick(window.GenerateButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(PromptKind::Error).size(), 1)
        << prompter.Texts().join("|").toStdString();
    // The count returns to the window's initial text, trailing space included, rather than keeping
    // the 2 of the previous run.
    EXPECT_EQ(window.LabelIR8A()->text(), "Total IR8A Employee Count : 0 ");
    EXPECT_EQ(window.StatusLine(), "The run failed: no submission file was kept.");
}

TEST_P(SubmissionWindowTest, TheWindowStaysOpenAfterARunInsideItsOwnLoop) {
    // Hiding a modal dialog during "&Generate" must not end its exec(): the user gets the
    // window back with its counts.
    gui::TFormIRMenu window(Db(), session, prompter, clock);
    prompter.QueuePaths({out.Path().chopped(1)});
    window.ChangePath();
    bool visibleAfterRun = false;
    QString label;
    // The click is queued so it runs inside window.exec(). A second single shot, queued from
    // within the first, records visibility and the label after the run returns. It then accepts,
    // so exec() ends with Accepted.
    QTimer::singleShot(0, &window, [&] {
        QTest::mouseClick(window.GenerateButton(), Qt::LeftButton);
        QTimer::singleShot(0, &window, [&] {
            visibleAfterRun = window.isVisible();
            label = window.LabelIR8A()->text();
            window.accept();
        });
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_TRUE(visibleAfterRun);
    EXPECT_EQ(label, "Total IR8A Employee Count : 2");
}

// RegisterAllWindows must register both submission windows under their ids.
TEST_P(SubmissionWindowTest, TheRegistryOpensBothWindows) {
    gui::WindowRegistry registry;
    gui::RegisterAllWindows(registry);
    EXPECT_TRUE(registry.Has(gui::windows::IncomeTaxFormat));
    EXPECT_TRUE(registry.Has(gui::windows::FileChecker));
}

TEST(ErrorListingTest, ManyMessagesBreakIntoPages) {
    ye::test::TempDir dir;
    QStringList messages;
    // 120 messages numbered with three digits, E001 to E120, must need more than one page.
    for (int i = 1; i <= 120; ++i)
        messages << QString("Employee E%1 Sex cannot be blank !").arg(i, 3, 10, QChar('0'));
    // A message wider than the landscape page must not be cut at its edge.
    messages << "Employee E999 " + QString("word ").repeated(60) + "END.";
    QString error;
    const QString path = dir.File("listing.pdf");
    ASSERT_TRUE(WriteErrorListingPdf(path, messages, QDate(2015, 2, 10), &error))
        << error.toStdString();
    const int pages = ye::test::PdfPageCount(path);
    EXPECT_GE(pages, 2);
    const QString text = PdfText(path);
    // The title is printed at the top of every page, so its count equals the page count.
    EXPECT_EQ(text.count("IRASLINE ERROR LISTING"), pages);
    EXPECT_TRUE(text.contains("Employee E001 Sex cannot be blank !"));
    EXPECT_TRUE(text.contains("Employee E120 Sex cannot be blank !"));
    // The end of the long message must appear in the text, so the message was wrapped rather than
    // clipped.
    EXPECT_TRUE(text.contains("END.")) << text.toStdString();
    // A path inside a folder that does not exist fails and sets error.
    EXPECT_FALSE(WriteErrorListingPdf(dir.File("missing/listing.pdf"), messages, QDate(2015, 2, 10),
                                      &error));
    EXPECT_TRUE(error.startsWith("Cannot create file")) << error.toStdString();
}

TEST(FileCheckerWindowTest, CheckShowsTheCharactersAndTheLength) {
    ye::test::TempDir dir;
    QFile f(dir.File("A.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One record of 1200 characters: 17 visible ones plus 1183 spaces, then CRLF, which the
    // reported length leaves out.
    f.write(QByteArray("11S1234567D   TAN") + QByteArray(1183, ' ') + "\r\n");
    f.close();
    RecordingPrompter prompter;
    gui::TFormCheckIRAS window(prompter);
    EXPECT_EQ(window.windowTitle(), "IRAS Checker Dialog");
    EXPECT_EQ(window.EditStPos()->text(), "0");
    EXPECT_EQ(window.EditEndPos()->text(), "0");
    prompter.QueuePaths({dir.File("A.TXT")});
    window.ChooseFile();
    EXPECT_EQ(window.EditFILENAME()->text(), dir.File("A.TXT"));
    prompter.Clear();
    window.EdLine()->setText("1");
    // Positions are 1-based and inclusive: 3 to 14 gives S1234567D and three spaces, 12
    // characters.
    window.EditStPos()->setText("3");
    window.EditEndPos()->setText("14");
    window.Check();
    EXPECT_EQ(window.EditResult()->text(), "S1234567D   ");
    EXPECT_EQ(window.LblLEN()->text(), "Record Length : 1200");
    // A line that is not an integer clears the result and shows one message, while the last shown
    // length stays.
    window.EdLine()->setText("one");
    window.Check();
    EXPECT_EQ(window.EditResult()->text(), "");
    EXPECT_EQ(prompter.Texts(), QStringList({"Line: 'one' is not a valid integer value"}));
    EXPECT_EQ(window.LblLEN()->text(), "Record Length : 1200");
}

// A whole record is shown from its first character, and a value that is not a number is
// named by its field.
TEST(FileCheckerWindowTest, WholeRecordShowsFromItsStartAndBadValuesNameTheirField) {
    ye::test::TempDir dir;
    QFile f(dir.File("A.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This time 17 characters, 1182 spaces and Z make 1200, so Z is the last character.
    f.write(QByteArray("11S1234567D   TAN") + QByteArray(1182, ' ') + "Z\r\n");
    f.close();
    RecordingPrompter prompter;
    gui::TFormCheckIRAS window(prompter);
    window.show();
    window.EditFILENAME()->setText(dir.File("A.TXT"));
    window.EdLine()->setText("1");
    window.EditStPos()->setText("1");
    window.EditEndPos()->setText("1200");
    // The button is found by its text, so the click goes through its real connection instead of
    // calling Check directly.
    QPushButton* check = nullptr;
    for (auto* b : window.findChildren<QPushButton*>())
        if (b->text() == "Check") check = b;
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(window.EditResult()->text().size(), 1200);
    EXPECT_TRUE(window.EditResult()->text().endsWith("Z"));
    // The cursor at 0 shows the record from its first character, although it is far longer than
    // the field.
    EXPECT_EQ(window.EditResult()->cursorPosition(), 0);
    EXPECT_GE(window.EditResult()->width(),
              window.EditResult()->fontMetrics().horizontalAdvance(QString(100, '0')));
    EXPECT_TRUE(prompter.Texts().isEmpty());
    // Each case makes one position field non-numeric. The message names that field: Start Position
    // with a colon, End Position without one.
    const struct {
        QLineEdit* Edit;
        const char* Message;
    } cases[] = {{window.EditStPos(), "Start Position : '1x' is not a valid integer value"},
                 {window.EditEndPos(), "End Position '1x' is not a valid integer value"}};
    for (const auto& c : cases) {
        window.EditStPos()->setText("1");
        window.EditEndPos()->setText("2");
        c.Edit->setText("1x");
        prompter.Clear();
        window.Check();
        EXPECT_EQ(prompter.Texts(), QStringList({c.Message}));
        EXPECT_EQ(window.EditResult()->text(), "");
    }
}

}  // namespace
