// The IR8S, Appendix 8A, Appendix 8B and pay history documents stored for mailing: each
// employee's own form alone, none for an employee without the form, the dialog of "E - Pay
// History", and a mailing of the stored forms arriving protected at a real SMTP server.
//
// The small company (user MASTER, also the authorised person Tan Ah Kow on every form) with,
// for the income year 2014:
//   E001 Tan Ah Kow    CPF June: OW 4,000.00, employer 680.00, employee 800.00 (stored -800);
//                      an ERIS (SME) share record of Lim Holdings, gross gain 200.00;
//                      pay run June, gross 4,321.00
//   E002 Lim Mei Ling  CPF June: OW 2,500.00, employer 425.00, employee 500.00;
//                      a keyed car benefit of 1,000.60 (Appendix 8A item j and total: 1000.00,
//                      cents kept 1000.60), address 8 Tampines Street / Singapore 520008;
//                      pay run June, gross 2,345.00
//   E003, E006         a pay run each and nothing else (no CPF rows, benefits or shares)

#include "app/employees.h"
#include "app/login.h"
#include "gui/app/TFormMain.h"
#include "gui/app/window_registry.h"
#include "gui/reports/TFormRPT.h"
#include "gui/reports/TQrFormMenu.h"
#include "mail/eiras_documents.h"
#include "reports/management_reports.h"
#include "reports/print_dialog.h"
#include "tests/mail/mail_fixture.h"
#include "tests/mail/smtp_sink.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/small_company.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace ye;
using namespace ye::test;

namespace {

// Fills the small company and logs in as MASTER, so every generation and every stored row carries
// that user; the work directory is the session's temporary folder, which the tests expect to be
// empty after each generation.
class EirasForms : public TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        if (IsSkipped() || HasFailure()) return;
        FillSmallCompany(Db());
        // Gives each employee one pay run in the same period, with basic, gross and nett all
        // equal, so each pay history can be recognised by its own amount.
        const struct {
            const char* emp;
            const char* gross;
        } runs[] = {{"E001", "4321"}, {"E002", "2345"}, {"E003", "1111"}, {"E006", "999"}};
        for (const auto& r : runs)
            Insert("P_HTRX", {{"EMPCODE", r.emp},
                              {"PERIOD", "201406"},
                              {"CYCLE", "E"},
                              {"BASIC", V(r.gross)},
                              {"GROSS_WAGE", V(r.gross)},
                              {"NETT_WAGE", V(r.gross)}});
        // The employee share is stored with a minus sign, while the IR8S case below looks for the
        // positive figure on the form.
        Insert("YTDEMPL", {{"EMPCODE", "E001"},
                           {"PERIOD", "201406"},
                           {"CPFOWWAGE", V("4000")},
                           {"OWCPFEMPER", V("680")},
                           {"OWCPFEMPEE", V("-800")}});
        Insert("YTDEMPL", {{"EMPCODE", "E002"},
                           {"PERIOD", "201406"},
                           {"CPFOWWAGE", V("2500")},
                           {"OWCPFEMPER", V("425")},
                           {"OWCPFEMPEE", V("-500")}});
        Insert("IRDX8A", {{"EMPCODE", "E002"},
                          {"YEAR", "2014"},
                          {"REC_ID", "O"},
                          {"ADDR1", "8 Tampines Street"},
                          {"ADDR3", "Singapore"},
                          {"POSTAL", "520008"},
                          {"CAR_BENEFIT1", V("1000.60")}});
        // The only APPD8B row belongs to E001, so E001 alone is expected to get an Appendix 8B
        // document.
        Insert("APPD8B", {{"EMP_NO", "E001"},
                          {"YEAR", "2014"},
                          {"GRPID", 1},
                          {"INC_NO", 1},
                          {"TYPE", "B_EESOP"},
                          {"RCB_NO", "199901234K"},
                          {"COMPY_NAME", "Lim Holdings"},
                          {"SHARE_TYPE", "1"},
                          {"DATE_SOG", QDate(2013, 1, 2)},
                          {"DATE_ESO", QDate(2014, 6, 30)},
                          {"PRICE_SO", 1.0},
                          {"MKT_VAL_SOG", 1.5},
                          {"MKT_VAL_ESO", 2.0},
                          {"NUM_SHARE_ACQ", 100},
                          {"EESOP", V("50")},
                          {"GROSS_NQTE", V("50")},
                          {"GROSS_SOG", V("200")}});
        LoginService login(Db(), prompter, {{}, 0});
        // Both the login and the preparation of the user's employees must succeed, otherwise the
        // test stops before any document work.
        ASSERT_EQ(login.PressLogin("MASTER", "master-pass", QDate(2015, 1, 5), session),
                  LoginStep::Accepted);
        SilentProgress silent;
        ASSERT_TRUE(PrepareUserEmployees(Db(), session, silent, prompter));
        // Points the session's temporary folder at work, the directory that LeftInWork inspects
        // for leftovers.
        session.TempFolder = work.Path();
        // Cleared so that each test sees only the messages from its own steps.
        prompter.Clear();
    }

    reports::PrintActionResult Generate(int mode, bool postalCode = false, bool cents = false) {
        // Starts from the mode's initial options, then sets the range E001 to E006 and action
        // letter G, the letter the Generate button sets in the dialog test. The two flags tick the
        // postal-code and no-truncate boxes. Any print or preview would show up in
        // output.Documents.
        reports::PrintOptions o = reports::InitialOptions(mode, session);
        o.EmployeeFrom = "E001";
        o.EmployeeTo = "E006";
        o.ActionLetter = "G";
        o.PostalCode.Checked = postalCode;
        o.NoTruncate.Checked = cents;
        reports::ReportServices services{Db(), session, prompter, output, nullptr};
        return reports::RunPrintAction(services, progress, o);
    }
    QStringList Stored(const char* type) {
        // Lists in number order the employees holding a document of the given type, and checks
        // along the way that every such row is for the income year and user MASTER.
        QStringList out;
        for (const Row& r : SelectRows(
                 Db(), "SELECT EMPNO, YEAR, USERID FROM E_IRAS WHERE TYPE = :T ORDER BY EMPNO",
                 {{"T", type}})) {
            EXPECT_EQ(r.Text("YEAR"), "2014");
            EXPECT_EQ(r.Text("USERID"), "MASTER");
            out << r.Text("EMPNO");
        }
        return out;
    }
    // The stored PDF's text (pdftotext keeps the layout's spacing).
    QString StoredText(const QString& emp, const char* type) {
        // The bytes are written into texts rather than work, so extracting them never leaves a
        // file for LeftInWork to find.
        const Row r = SelectOne(Db(), "SELECT REPORT FROM E_IRAS WHERE EMPNO = :E AND TYPE = :T",
                                {{"E", emp}, {"T", type}});
        const QByteArray pdf = r.Value("REPORT").toByteArray();
        EXPECT_TRUE(pdf.startsWith("%PDF")) << emp.toStdString() << " " << type;
        const QString path = texts.File(emp + type + ".pdf");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(pdf);
        f.close();
        return RunTool("pdftotext", {"-layout", path, "-"}).Out;
    }
    QStringList LeftInWork() const {
        // Hidden entries are included, so a dot-file left by a generation also counts as a
        // leftover.
        return QDir(work.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Two separate directories: work must end up empty after each generation, while texts keeps
    // the extracted copies.
    TempDir work, texts;
    SessionContext session;
    RecordingPrompter prompter;
    SilentProgress progress;
    RecordingOutput output;
};

}  // namespace

TEST_P(EirasForms, EachKindStoresOnlyTheQualifyingEmployeesOwnForms) {
    // Mode EIr8s stores TYPE "2", EAppendix8a stores "3" and EAppendix8b stores "5"; each done
    // text must match the prompt exactly, spelling included.
    const struct {
        int mode;
        const char* type;
        const char* done;
        std::map<QString, QStringList> shows;  // employee -> texts on his document
        QStringList others;                    // texts on no document of the kind but their own
    } cases[] = {
        {reports::modes::EIr8s,
         "2",
         "IR8S Done",
         {{"E001", {"S8012345A", "4,000.00", "680.00", "800.00"}},
          {"E002", {"Lim Mei Ling", "S8098765B", "2,500.00", "425.00", "500.00"}}},
         {"4,000.00", "2,500.00", "S8012345A", "S8098765B", "Lim Mei Ling"}},
        {reports::modes::EAppendix8a,
         "3",
         "Appendic Done",
         {{"E002", {"Lim Mei Ling", "8 Tampines Street", "Singapore 520008", "1000.00"}}},
         {}},
        {reports::modes::EAppendix8b,
         "5",
         "Share option Done",
         {{"E001", {"S8012345A", "Lim Holdings", "199901234K", "200.00"}}},
         {}},
    };
    // The cases run in order on one store, and the Appendix 8A check after the loop relies on the
    // type 3 document stored here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        prompter.Clear();
        const reports::PrintActionResult r = Generate(c.mode);
        EXPECT_TRUE(r.Printed);
        EXPECT_EQ(prompter.Texts(), QStringList({c.done}));
        EXPECT_TRUE(output.Documents.empty()) << "nothing is printed or previewed";
        // Built from the map's keys, which std::map keeps sorted, so the order matches the ORDER
        // BY EMPNO in Stored.
        QStringList expected;
        for (const auto& [emp, shown] : c.shows) expected << emp;
        EXPECT_EQ(Stored(c.type), expected);
        // Documents counts the forms stored: two for IR8S (E001 and E002) and one for each
        // appendix.
        EXPECT_EQ(r.Documents, expected.size());
        std::map<QString, QString> text;
        for (const auto& [emp, shown] : c.shows) {
            text[emp] = StoredText(emp, c.type);
            for (const QString& s : shown)
                EXPECT_TRUE(text[emp].contains(s))
                    << emp.toStdString() << ": " << s.toStdString() << "\n"
                    << text[emp].toStdString();
        }
        // What identifies one employee stands on his document only.
        for (const auto& [emp, shown] : c.shows) {
            // For each pair of different employees, any text in others that belongs to the other
            // employee's list must be missing here; for IR8S, E002's "2,500.00" must not appear on
            // E001's form. Kinds with one employee or an empty others list check nothing.
            for (const auto& [other, theirs] : c.shows) {
                if (other == emp) continue;
                for (const QString& s : c.others) {
                    if (!theirs.contains(s)) continue;
                    EXPECT_FALSE(text[emp].contains(s))
                        << emp.toStdString() << " shows " << s.toStdString();
                }
            }
        }
        // Checked inside the loop, so a leftover file is tied to the kind that made it.
        EXPECT_TRUE(LeftInWork().isEmpty()) << LeftInWork().join(",").toStdString();
    }
    // The boxes of the dialog reach the Appendix 8A document: the postal code caption and the
    // cents; the second generation replaces the first.
    EXPECT_FALSE(StoredText("E002", "3").contains("POSTAL CODE"));
    prompter.Clear();
    EXPECT_EQ(Generate(reports::modes::EAppendix8a, true, true).Documents, 1);
    // After the second generation, E002 is still the only type 3 row.
    EXPECT_EQ(Stored("3"), QStringList({"E002"}));
    const QString kept = StoredText("E002", "3");
    // (pdftotext closes the caption's double blank up.)
    EXPECT_TRUE(kept.contains("Singapore POSTAL CODE : 520008")) << kept.toStdString();
    // With cents kept, the benefit reads 1000.60, and the cut-down 1000.00 no longer appears
    // anywhere.
    EXPECT_TRUE(kept.contains("1000.60")) << kept.toStdString();
    EXPECT_FALSE(kept.contains("1000.00"));
    // Every document of the three kinds stays; no file is left behind.
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM E_IRAS").size(), 4u);
    EXPECT_TRUE(LeftInWork().isEmpty());
}

TEST_P(EirasForms, PrintDialogGeneratesForThePickedEmployeesOnly) {
    {
        // Built in a nested scope, so the dialog is destroyed before the store checks that follow
        // it.
        gui::TQrFormMenu dialog(Db(), session, prompter, progress, reports::modes::EIr8s, output,
                                nullptr);
        EXPECT_EQ(dialog.windowTitle(), "IR8S Form Print Dialog");
        // In EIr8s mode the dialog offers Generate and hides Print.
        EXPECT_TRUE(dialog.GenerateButton()->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.PrintButton()->isVisibleTo(&dialog));
        // E002 picked on the "EMPLOYEE" page: E001's IR8S is not made.
        const auto e002 = dialog.EmployeeGrid()->findItems("E002", Qt::MatchExactly);
        ASSERT_EQ(e002.size(), 1);
        dialog.EmployeeGrid()->selectRow(e002[0]->row());
        dialog.GenerateButton()->click();
        EXPECT_EQ(dialog.ActionLetter(), "G");
        EXPECT_EQ(prompter.Texts(), QStringList({"IR8S Done"}));
    }
    EXPECT_EQ(Stored("2"), QStringList({"E002"}));
    EXPECT_TRUE(StoredText("E002", "2").contains("2,500.00"));
    // The user's IR8A rows went with the dialog.
    EXPECT_TRUE(SelectRows(Db(), "SELECT * FROM IR8AR").empty());
}

TEST_P(EirasForms, PayHistoryDialogGeneratesEachEmployeesReport) {
    // The computation for pay history documents must complete before the dialog is used; on
    // failure the prompter's texts are printed, joined with "|".
    ASSERT_EQ(mail::ComputeForPayHistoryDocuments(Db(), session, prompter, progress),
              ir8a::RunState::Completed)
        << prompter.Texts().join("|").toStdString();
    prompter.Clear();
    {
        // Scoped like the print dialog test, so the dialog is destroyed before the stored rows are
        // checked.
        gui::TFormReportParameter dialog(Db(), session, prompter, output, nullptr, &progress);
        EXPECT_EQ(dialog.windowTitle(), "Reports  Parameter");
        EXPECT_FALSE(dialog.ProcessButton()->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.GenerateButton()->isVisibleTo(&dialog));
        // The range boxes are chosen by item data, the employee number, rather than by the shown
        // text; a missing number would give index -1 and clear the box.
        dialog.EmployeeFrom()->setCurrentIndex(dialog.EmployeeFrom()->findData("E001"));
        dialog.EmployeeTo()->setCurrentIndex(dialog.EmployeeTo()->findData("E002"));
        dialog.GenerateButton()->click();
    }
    EXPECT_EQ(prompter.Texts(), QStringList({"Pay History Done"}));
    EXPECT_TRUE(output.Documents.empty());
    EXPECT_EQ(Stored("4"), QStringList({"E001", "E002"}));
    // Each document must show its own gross and not the other's: E001's shows 4,321.00 and lacks
    // 2,345.00.
    const QString one = StoredText("E001", "4"), two = StoredText("E002", "4");
    EXPECT_TRUE(one.contains("Tan Ah Kow")) << one.toStdString();
    EXPECT_TRUE(one.contains("4,321.00")) << one.toStdString();
    EXPECT_FALSE(one.contains("2,345.00"));
    EXPECT_FALSE(one.contains("Lim Mei Ling"));
    EXPECT_TRUE(two.contains("2,345.00")) << two.toStdString();
    EXPECT_FALSE(two.contains("4,321.00"));
    EXPECT_TRUE(LeftInWork().isEmpty());

    // A reversed range stores nothing; an employee without a pay run of the year gets no file.
    prompter.Clear();
    const mail::GenerationResult reversed =
        mail::GeneratePayHistoryDocuments(Db(), session, prompter, progress, "E006", "E001");
    EXPECT_FALSE(reversed.Ok);
    EXPECT_EQ(prompter.Texts(), QStringList({"Invalid Employee No# range !"}));
    QString error;
    const QString none = work.File("E004.pdf");
    // E004 has no pay run, so rendering returns false with an empty error, and no file is written;
    // having no document is an expected outcome, not an error.
    EXPECT_FALSE(reports::RenderPayHistoryDocument(Db(), session, "E004", none, &error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_FALSE(QFile::exists(none));
    // The refused calls leave the two earlier documents in place.
    EXPECT_EQ(Stored("4"), QStringList({"E001", "E002"}));
}

TEST_P(EirasForms, PayHistoryEntryOfTheMainWindowComputesGeneratesAndCleansUp) {
    // Seeds a row with an empty employee number for the entry to remove.
    Insert("E_IRAS", {{"EMPNO", ""}, {"YEAR", "2014"}, {"TYPE", "4"}, {"USERID", "MASTER"}});
    gui::WindowRegistry registry;
    gui::RegisterAllWindows(registry);
    FixedClock clock{QDateTime(QDate(2015, 3, 5), QTime(10, 0))};
    gui::TFormMain window(Db(), session, prompter, progress, clock, registry);
    window.Prepare();
    QAction* entry = window.Action("E - Pay History");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    // The dialog shows once the computation is done: the whole range is generated, then it is
    // closed.
    bool shown = false;
    // With zero delay, the lambda runs once the event loop is serviced, which happens when trigger
    // opens the modal dialog. It finds the dialog through activeModalWidget, checks that IR8A rows
    // already exist, generates, and rejects the dialog so that trigger returns. If no modal dialog
    // is active at that moment, shown stays false and the assert below fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<gui::TFormReportParameter*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = true;
        EXPECT_GT(SelectRows(Db(), "SELECT * FROM IR8AR").size(), 0u);
        dialog->GenerateButton()->click();
        dialog->reject();
    });
    prompter.Clear();
    entry->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(prompter.Texts(), QStringList({"Pay History Done"}));
    // All four employees with a pay run get a pay history document.
    EXPECT_EQ(Stored("4"), QStringList({"E001", "E002", "E003", "E006"}));
    // The user's IR8A rows and the row without an employee are gone.
    EXPECT_TRUE(SelectRows(Db(), "SELECT * FROM IR8AR").empty());
    EXPECT_TRUE(SelectRows(Db(), "SELECT * FROM E_IRAS WHERE EMPNO = '' OR EMPNO IS NULL").empty());
}

TEST_P(EirasForms, StoredFormsAreMailedProtected) {
    // Stores the IR8S, Appendix 8A and Appendix 8B documents first; each generation must report
    // Printed.
    for (int mode :
         {reports::modes::EIr8s, reports::modes::EAppendix8a, reports::modes::EAppendix8b})
        ASSERT_TRUE(Generate(mode).Printed) << prompter.Texts().join("|").toStdString();
    SmtpSink sink;
    ASSERT_TRUE(sink.Running());
    TempDir run;
    // Gives E001 and E002 a mail address and a mail password; each password later opens that
    // employee's attachments.
    Execute(Db(), "UPDATE EMPLOYEE SET EMAIL_AC_NO = :M, E_PASS = :P WHERE EMP_NO = 'E001'",
            {{"M", "e001@example.com"}, {"P", "01234567"}});
    Execute(Db(), "UPDATE EMPLOYEE SET EMAIL_AC_NO = :M, E_PASS = :P WHERE EMP_NO = 'E002'",
            {{"M", "e002@example.com"}, {"P", "76543210"}});
    // IP is the sink's address, and DATAPATH is the run directory, which must be empty once
    // sending ends; the MEMO uses the $EMPLOYEE_NAME$ placeholder.
    Insert("EMAILPROFILE", {{"USERID", "PAYROLL"},
                            {"NAME", "payroll"},
                            {"EMAIL", "payroll@example.com"},
                            {"IP", sink.Address()},
                            {"DATAPATH", run.Path()},
                            {"PROTOCAL", "2"},
                            {"DESC1", "Your forms"},
                            {"LOGIN_REQUIRED", "FALSE"},
                            {"MEMO", "Dear $EMPLOYEE_NAME$"}});
    // The attachment names expected below follow the QvnDocumentFileName form. For type 5, whose
    // kind name is empty, the kind part is blank, which gives the double underscore in
    // "ZRB_YA2014__E001.pdf".
    Insert("CUSTOM", {{"MODULE", "CUSTOMID1"}, {"PARAMETER", "QVN"}, {"PARAMETER_VALUE", "QVN"}});
    mail::MailWindowSettings settings;
    settings.TempDir = work.Path();
    settings.EncryptedPdf = "YES";
    FixedClock clock{QDateTime(QDate(2015, 3, 5), QTime(10, 0))};
    mail::MailRunServices services{Db(),
                                   session,
                                   prompter,
                                   progress,
                                   clock,
                                   mail::DefaultMailSender(),
                                   mail::DefaultPdfEncryptor(),
                                   mail::DefaultZipWriter(),
                                   settings};
    // A short connect timeout makes a sink that does not answer fail the test quickly.
    services.ConnectTimeoutSeconds = 5;
    prompter.Clear();
    // E002 is passed first, and the sink's messages are expected in that same order.
    const mail::MailRunResult r = mail::SendDocumentsBySmtp(services, {"E002", "E001"});
    EXPECT_EQ(prompter.Texts(), QStringList({"Email Sending completed."}));
    EXPECT_EQ(r.Mails, 2);
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Recipients, QStringList({"e002@example.com"}));
    EXPECT_EQ(messages[1].Recipients, QStringList({"e001@example.com"}));
    const struct {
        size_t message, attachment;
        const char* name;
        const char* password;
        const char* text;
    } cases[] = {{0, 0, "ZRB_YA2014_IR8S_E002.pdf", "76543210", "2,500.00"},
                 {0, 1, "ZRB_YA2014_AP8A_E002.pdf", "76543210", "1000.00"},
                 {1, 0, "ZRB_YA2014_IR8S_E001.pdf", "01234567", "4,000.00"},
                 {1, 1, "ZRB_YA2014__E001.pdf", "01234567", "Lim Holdings"}};
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the attachment index before Attachments is indexed, so a short list fails the
        // test instead of reading past the end.
        ASSERT_GT(messages[c.message].Attachments.size(), c.attachment);
        const SinkAttachment& a = messages[c.message].Attachments[c.attachment];
        EXPECT_EQ(a.Name, c.name);
        EXPECT_TRUE(a.Data.startsWith("%PDF-1.6"));
        const QString path = texts.File(QString("mailed%1.pdf").arg(++saved));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(a.Data);
        f.close();
        const ToolResult shown =
            RunTool("qpdf", {QString("--password=") + c.password, "--show-encryption", path});
        EXPECT_TRUE(shown.Out.contains("R = 4")) << shown.Out.toStdString();
        EXPECT_TRUE(shown.Out.contains("P = -1852")) << shown.Out.toStdString();
        EXPECT_TRUE(shown.Out.contains("AESv2")) << shown.Out.toStdString();
        // Without a password pdftotext must fail, which shows that opening the file needs the
        // password.
        EXPECT_NE(RunTool("pdftotext", {path, "-"}).Exit, 0);
        const ToolResult opened = RunTool("pdftotext", {"-upw", c.password, path, "-"});
        EXPECT_EQ(opened.Exit, 0);
        EXPECT_TRUE(opened.Out.contains(c.text)) << opened.Out.toStdString();
    }
    // E001 gets two attachments, IR8S and Appendix 8B, because E001 has no Appendix 8A document.
    EXPECT_EQ(messages[1].Attachments.size(), 2u);
    // The profile's data path must hold nothing after sending.
    EXPECT_TRUE(QDir(run.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Instantiates every EirasForms test on both stores.
YE_BOTH_STORES(EirasForms);
