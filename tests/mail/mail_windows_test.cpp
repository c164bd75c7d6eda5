// The mail profile window and the mail window, offscreen, driven by their buttons and menus.

#include "data/query.h"
#include "gui/mail/TFormMailEIras.h"
#include "gui/mail/TFormUserProfile.h"
#include "gui/reports/TReportPreview.h"
#include "tests/mail/mail_fixture.h"
#include "tests/mail/recording_transports.h"
#include "tests/mail/smtp_sink.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>

using namespace ye;
using namespace ye::gui;
using namespace ye::test;

namespace {

// Records each request to open a PDF: the program and file, plus the file's bytes read at that
// moment. The preview deletes its copies once the window closes, so the bytes must be read here.
class RecordingViewer : public PdfViewer {
public:
    // Starts nothing and returns true, so the window treats every open as a success.
    bool Open(const QString& program, const QString& file) override {
        Calls << program + " " + file;
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        Opened.push_back(f.readAll());
        return true;
    }
    // Each entry is the program and file joined by one space; the test splits on that space to get
    // the file back.
    QStringList Calls;
    std::vector<QByteArray> Opened;
};

// Adds helpers on top of MailCompany. They read the single profile row and build the context and
// services that the two windows take.
class MailWindows : public MailCompany {
protected:
    // Reads one column of the only EMAILPROFILE row. The column name is pasted into the SQL text,
    // so callers pass fixed names only.
    QString Profile(const char* column) {
        return SelectOne(Db(), QString("SELECT %1 FROM EMAILPROFILE").arg(column)).Text(column);
    }
    // The context shares the fixture's prompter, progress and clock, so every message a window
    // shows lands in prompter.Texts(); the last member is null.
    WindowContext Context() { return {Db(), session, prompter, progress, clock, nullptr}; }
    // Uses the default sender, encryptor and zip writer with the recording viewer. The window's
    // ini is kept under cfg/ in the scratch folder, so tests can prefill or read it.
    MailWindowServices WindowServices() {
        return {mail::DefaultMailSender(), mail::DefaultPdfEncryptor(), mail::DefaultZipWriter(),
                viewer, work.File("cfg/mpayslip.ini")};
    }
    RecordingViewer viewer;
};

}  // namespace

// Covers the profile window: a single profile only, saving when Login Required is ticked, saving
// on close mid-edit, and the password's stored form. It also checks the plain-login warning, and
// delete with confirmation followed by a new profile.
TEST_P(MailWindows, ProfileWindowKeepsOneProfileAndSavesOnTheWay) {
    {
        TFormUserProfile window(Db(), prompter);
        EXPECT_EQ(window.windowTitle(), "Voran Software : User Profile ");
        EXPECT_EQ(window.Field("IP")->text(), "127.0.0.1:1");
        EXPECT_EQ(window.Field("PWD")->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(window.Field("CLIENT_EMAIL")->isVisibleTo(&window));
        EXPECT_FALSE(window.Button("&Save")->isEnabled());
        // The fixture already holds a profile, so New is refused with a message and no row is
        // added.
        window.Button("&New")->click();
        EXPECT_EQ(prompter.Texts(),
                  QStringList({"System only allow one User Profile for administrator."}));
        EXPECT_EQ(SelectRows(Db(), "SELECT * FROM EMAILPROFILE").size(), 1u);

        // Ticking "Login Required" saves at once, without "&Save".
        window.LoginRequired()->click();
        // The click alone writes TRUE, and the window stays in Browse.
        EXPECT_EQ(Profile("LOGIN_REQUIRED"), "TRUE");
        EXPECT_EQ(window.RowState(), TFormUserProfile::State::Browse);
        EXPECT_TRUE(window.LoginRequired()->isChecked());

        // Closing in the middle of an edit saves it after the message.
        prompter.Clear();
        // Edit enables Save and disables New while the row is open.
        window.Button("&Edit")->click();
        EXPECT_TRUE(window.Button("&Save")->isEnabled());
        EXPECT_FALSE(window.Button("&New")->isEnabled());
        window.Field("DESC1")->setText("IR8A 2014");
        window.Memo("MEMO")->setPlainText("Dear $EMPLOYEE_NAME$");
        // Closing with unsaved edits shows one message and then saves, so both DESC1 and the memo
        // reach the table.
        window.Button("Close")->click();
        EXPECT_EQ(prompter.Texts(),
                  QStringList({"Data has not saved yet. System will save your last transaction."}));
        EXPECT_EQ(Profile("DESC1"), "IR8A 2014");
        EXPECT_EQ(Profile("MEMO"), "Dear $EMPLOYEE_NAME$");
        // The password as an earlier version stored it, in clear, is replaced by its
        // encrypted form.
        EXPECT_TRUE(Profile("PWD").startsWith("ENC1:")) << Profile("PWD").toStdString();
        // The field shows the clear text while the row holds the ENC1: form.
        EXPECT_EQ(window.Field("PWD")->text(), "smtp-secret");

        // "Allow unencrypted login": off, and its warning shown only while it is ticked.
        EXPECT_FALSE(window.AllowPlainLogin()->isChecked());
        EXPECT_TRUE(window.PlainLoginWarning()->isHidden());
        // Outside Edit the box is disabled. After Edit, a click ticks it and reveals the warning,
        // and Save stores T in PLAIN_LOGIN.
        EXPECT_FALSE(window.AllowPlainLogin()->isEnabled());
        window.Button("&Edit")->click();
        window.AllowPlainLogin()->click();
        EXPECT_FALSE(window.PlainLoginWarning()->isHidden());
        EXPECT_TRUE(window.PlainLoginWarning()->text().contains("unencrypted"));
        window.Button("&Save")->click();
        EXPECT_EQ(Profile("PLAIN_LOGIN"), "T");
    }
    {
        // A fresh window reads the saved row again.
        TFormUserProfile window(Db(), prompter);
        prompter.Clear();
        // Answers are used in order. The first Delete gets no and keeps the row; the second gets
        // yes and removes it; both ask the same question.
        prompter.QueueAnswers({false, true});
        window.Button("&Delete")->click();
        EXPECT_EQ(SelectRows(Db(), "SELECT * FROM EMAILPROFILE").size(), 1u);
        window.Button("&Delete")->click();
        EXPECT_EQ(prompter.Texts(), QStringList({"Are you sure want to delete this record ?",
                                                 "Are you sure want to delete this record ?"}));
        EXPECT_TRUE(SelectRows(Db(), "SELECT * FROM EMAILPROFILE").empty());
        // A new profile on the empty table starts with LOGIN_REQUIRED "FALSE".
        window.Button("&New")->click();
        EXPECT_EQ(window.RowState(), TFormUserProfile::State::Insert);
        EXPECT_FALSE(window.LoginRequired()->isChecked());
        window.Field("USERID")->setText("PAY");
        window.Button("&Save")->click();
        EXPECT_EQ(Profile("USERID"), "PAY");
        EXPECT_EQ(Profile("LOGIN_REQUIRED"), "FALSE");
        // Cancel after the save keeps the saved row, so exactly one profile remains once the
        // window is gone.
        window.Button("&Cancel")->click();
    }
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM EMAILPROFILE").size(), 1u);
}

// Covers the mail window on the SMTP page. It checks the listed employees, an empty selection,
// marking order, sorting by a column title, sending through the sink, range marking and the
// preview's temporary files.
TEST_P(MailWindows, MailWindowMarksInOrderAndMailsThem) {
    SmtpSink sink;
    ASSERT_TRUE(sink.Running());
    SetProfile("IP", sink.Address());
    SetQvn();
    WindowContext w = Context();
    TFormMailEIras window(w, WindowServices());
    EXPECT_EQ(window.windowTitle(), "Voran Software : Mail E - IRAS");
    EXPECT_EQ(window.StatusText(), "Ready to send");
    ASSERT_EQ(window.Pages()->count(), 2);
    EXPECT_EQ(window.Pages()->tabText(1), "SMTP");
    EXPECT_TRUE(window.Action("IRAS By SMTP")->isVisible());
    EXPECT_FALSE(window.Action("IRAS By Exchange Server")->isVisible());
    // E005 has no address and E006 has only a document of another year, so four employees are
    // listed.
    EXPECT_EQ(window.ListedEmployees(), QStringList({"A-01/7", "E001", "E003", "E004"}));

    // Nothing marked: nothing is sent.
    window.Button("SmtpIras")->click();
    EXPECT_EQ(prompter.Texts(), QStringList({"No employee has been selected."}));

    // Marks keep click order, not row order. Row 1 then row 0 gives E001 before A-01/7, and the
    // mails go out in that same order.
    window.ClickRow(1);
    window.ClickRow(0);
    EXPECT_EQ(window.Marks(), QStringList({"E001", "A-01/7"}));
    // A title click clears the marks and orders the list by that column.
    window.Grid()->horizontalHeader()->sectionClicked(2);
    EXPECT_TRUE(window.Marks().isEmpty());
    // After sorting by column 2 the rows are E003, E004, A-01/7, E001, so rows 3 and then 2 give
    // the same marks as before.
    EXPECT_EQ(window.ListedEmployees(), QStringList({"E003", "E004", "A-01/7", "E001"}));
    window.ClickRow(3);
    window.ClickRow(2);
    EXPECT_EQ(window.Marks(), QStringList({"E001", "A-01/7"}));
    prompter.Clear();
    window.Button("SmtpIras")->click();
    // A successful run shows one message, clears the marks and sets the status line.
    EXPECT_EQ(prompter.Texts(), QStringList({"Email Sending completed."}));
    EXPECT_TRUE(window.Marks().isEmpty());
    EXPECT_EQ(window.StatusText(), "Send Completed");
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Recipients, QStringList({"e001@example.com"}));
    EXPECT_EQ(messages[1].Recipients, QStringList({"a017@example.com"}));
    // The server label shows the address the run used.
    EXPECT_EQ(window.ServerText(), "Server:" + sink.Address());

    // Shift-click marks a range; the preview writes unprotected copies until the window closes.
    window.ClickRow(0);
    // True as the second argument is a shift-click, marking rows 0 through 2 inclusive.
    window.ClickRow(2, true);
    EXPECT_EQ(window.Marks(), QStringList({"E003", "E004", "A-01/7"}));
    // The current cell picks whom to preview. Row 2 is A-01/7, who has two documents, so the
    // viewer opens two files.
    window.Grid()->setCurrentCell(2, 1);
    window.Settings().PdfReader = "/usr/bin/true";
    window.Button("Preview")->click();
    ASSERT_EQ(viewer.Opened.size(), 2u);
    EXPECT_TRUE(viewer.Opened[0].startsWith("%PDF"));
    EXPECT_TRUE(viewer.Calls[0].startsWith("/usr/bin/true "));
    // The employee number appears in the file name in an escaped form, so its slash does not act
    // as a path separator.
    EXPECT_TRUE(viewer.Calls[0].endsWith("/A_2D01_2F7IR8A.pdf")) << viewer.Calls[0].toStdString();
    const QString previewFile = viewer.Calls[0].section(' ', 1);
    EXPECT_TRUE(QFile::exists(previewFile));
    // Closing the window deletes the unprotected copies. The ini under cfg/ then holds the SMTP
    // address but not the SMTP password.
    window.reject();
    EXPECT_FALSE(QFile::exists(previewFile));
    QFile ini(work.File("cfg/mpayslip.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains("SMTP=" + sink.Address())) << text.toStdString();
    EXPECT_FALSE(text.contains("smtp-secret"));
}

// With PROTOCAL 0 the second page sends through the RecordingMapi object, which records each call.
TEST_P(MailWindows, ExchangePageLogsOnSendsAndLogsOff) {
    SetProfile("PROTOCAL", "0");
    WindowContext w = Context();
    RecordingMapi mapi;
    MailWindowServices services = WindowServices();
    services.Mapi = &mapi;
    QStringList previews;
    // ShowPreview receives the checking report instead of showing it. Each call records the title,
    // zoom and page text.
    services.ShowPreview = [&](TReportPreview& preview) {
        previews << preview.windowTitle() + " " + QString::number(preview.Zoom()) + "% " +
                        preview.PageText();
    };
    TFormMailEIras window(w, services);
    ASSERT_EQ(window.Pages()->count(), 2);
    EXPECT_EQ(window.Pages()->tabText(1), "MS Exchange");
    for (const char* entry : {"IRAS By Exchange Server", "Password By Exchange Server",
                              "Login to MS Exchange", "Log off MS Exchange Server"})
        EXPECT_TRUE(window.Action(entry)->isVisible()) << entry;
    EXPECT_FALSE(window.Action("IRAS By SMTP")->isVisible());
    EXPECT_FALSE(window.Action("IRAS By Lotus Note")->isVisible());
    EXPECT_EQ(window.ExchangeText(), "MS Exchange Connection not connected.");

    // Log off with no session shows a message. A second login shows another message and keeps the
    // single session.
    window.Action("Log off MS Exchange Server")->trigger();
    window.Action("Login to MS Exchange")->trigger();
    EXPECT_EQ(window.ExchangeText(), "MS Exchange Connection Established");
    window.Action("Login to MS Exchange")->trigger();
    EXPECT_EQ(prompter.Texts(),
              QStringList({"User not logon into MS Exchange Server. MS Exchanges server "
                           "connection not yet established.",
                           "MS Exchanges server connection already established."}));

    // Nothing marked; then two employees by the page's document button.
    prompter.Clear();
    window.Button("ExchangeIras")->click();
    EXPECT_EQ(prompter.Texts(), QStringList({"No employee has been selected."}));
    prompter.Clear();
    window.ClickRow(1);  // E001
    window.ClickRow(0);  // A-01/7
    window.Button("ExchangeIras")->click();
    EXPECT_EQ(prompter.Texts(), QStringList({"IRAS Sending completed."}));
    ASSERT_EQ(mapi.Submitted.size(), 2u);
    EXPECT_EQ(mapi.Submitted[0].To, QStringList({"e001@example.com"}));
    // A-01/7 has two documents, so the second submitted message carries two attachments.
    EXPECT_EQ(mapi.Submitted[1].Attachments.size(), 2u);
    // One checking report per document run, shown at 73% zoom.
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].startsWith("Mail IRAS Checking Report 73% "))
        << previews[0].toStdString();
    EXPECT_TRUE(window.Marks().isEmpty());
    EXPECT_EQ(window.StatusText(), "Send Completed");

    // The password entry of the menu; then log off.
    prompter.Clear();
    // E003 has no password stored, yet the run still completes and submits a third message.
    window.ClickRow(2);  // E003
    window.Action("Password By Exchange Server")->trigger();
    EXPECT_EQ(prompter.Texts(), QStringList({"Password Sending completed."}));
    EXPECT_EQ(mapi.Submitted.size(), 3u);
    window.Action("Log off MS Exchange Server")->trigger();
    EXPECT_EQ(window.ExchangeText(), "MS Exchange Connection not connected.");
    // After log off, every session, store and initialisation has been released, and the Misuse
    // list stays empty.
    EXPECT_EQ(mapi.OpenSessions() + mapi.OpenStores() + mapi.Initialized(), 0);
    EXPECT_TRUE(mapi.Misuse.isEmpty()) << mapi.Misuse.join(",").toStdString();
}

// Closing the window with a session still open must end that session without showing any message.
TEST_P(MailWindows, ClosingTheWindowEndsTheExchangeSession) {
    SetProfile("PROTOCAL", "0");
    WindowContext w = Context();
    RecordingMapi mapi;
    MailWindowServices services = WindowServices();
    services.Mapi = &mapi;
    {
        TFormMailEIras window(w, services);
        window.Action("Login to MS Exchange")->trigger();
        ASSERT_TRUE(window.ExchangeOpen());
        EXPECT_EQ(mapi.OpenSessions(), 1);
        window.reject();
    }
    EXPECT_EQ(mapi.OpenSessions() + mapi.OpenStores() + mapi.Initialized(), 0);
    // The first four recorded calls belong to the login. The rest must be the release steps, in
    // exactly this order.
    EXPECT_EQ(mapi.Calls.mid(4), QStringList({"ReleaseStore", "Logoff(1)", "Uninitialize"}));
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
}

// With PROTOCAL 1 the page sends through RecordingNotes, and LOTUS_PASSWORD is passed to
// Initialize.
TEST_P(MailWindows, LotusPageSendsDocumentsAndPasswords) {
    SetProfile("PROTOCAL", "1");
    SetProfile("LOTUS_PASSWORD", "notes-secret");
    WindowContext w = Context();
    RecordingNotes notes;
    MailWindowServices services = WindowServices();
    services.Notes = &notes;
    int previews = 0;
    services.ShowPreview = [&](TReportPreview& preview) {
        ++previews;
        EXPECT_EQ(preview.windowTitle(), "Mail IRAS Checking Report");
    };
    TFormMailEIras window(w, services);
    ASSERT_EQ(window.Pages()->count(), 2);
    EXPECT_EQ(window.Pages()->tabText(1), "Lotus Notes");
    EXPECT_TRUE(window.Action("IRAS By Lotus Note")->isVisible());
    EXPECT_TRUE(window.Action("Password By Lotus Notes")->isVisible());
    EXPECT_FALSE(window.Action("Login to MS Exchange")->isVisible());

    window.ClickRow(1);  // E001
    window.Button("LotusIras")->click();
    // A document run on this page shows no completion message but does show one checking report,
    // unlike the password run below.
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(previews, 1);
    ASSERT_EQ(notes.Sent.size(), 1u);
    EXPECT_EQ(notes.Calls.mid(0, 2), QStringList({"OpenSession", "Initialize(notes-secret)"}));
    // Row 1 is clicked again because the send cleared the marks.
    window.ClickRow(1);
    window.Button("LotusPassword")->click();
    EXPECT_EQ(prompter.Texts(), QStringList({"Password Sending completed."}));
    EXPECT_EQ(notes.Sent.size(), 2u);

    // A failure keeps the report away.
    RecordingNotes failing;
    // FailAt makes the named step fail. The run then shows the configuration message, shows no
    // report and sends nothing.
    failing.FailAt("OpenDatabase");
    MailWindowServices failingServices = services;
    failingServices.Notes = &failing;
    // The second window shares the context and prompter but uses the failing object.
    TFormMailEIras second(w, failingServices);
    prompter.Clear();
    second.ClickRow(1);
    second.Action("IRAS By Lotus Note")->trigger();
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Please check Lotus Notes configuration on your PC."}));
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(failing.Sent.empty());
}

// On this system neither MS Exchange nor Lotus Notes exists: the window says so and sends nothing.
TEST_P(MailWindows, ShippedTransportsSayTheyAreNotAvailable) {
    // Mapi and Notes are left as WindowServices sets them, unlike the tests above.
    SetProfile("PROTOCAL", "0");
    WindowContext w = Context();
    int previews = 0;
    MailWindowServices services = WindowServices();
    services.ShowPreview = [&](TReportPreview&) { ++previews; };
    {
        TFormMailEIras window(w, services);
        window.Action("Login to MS Exchange")->trigger();
        EXPECT_FALSE(window.ExchangeOpen());
        window.ClickRow(1);
        window.Button("ExchangeIras")->click();
        window.ClickRow(1);
        window.Button("ExchangePassword")->click();
        // Three errors: the login and both sends each give the same unavailable text, and no other
        // message appears.
        EXPECT_EQ(prompter.Texts(PromptKind::Error),
                  QStringList({mail::ExchangeUnavailableText(), mail::ExchangeUnavailableText(),
                               mail::ExchangeUnavailableText()}));
        EXPECT_EQ(prompter.Texts().size(), 3);
        EXPECT_EQ(window.ExchangeText(), "MS Exchange Connection not connected.");
        EXPECT_TRUE(mail::ExchangeUnavailableText().contains("not available on this platform"));
    }
    // The same services with PROTOCAL 1 reach the other page, which gives its own unavailable text
    // for both sends.
    SetProfile("PROTOCAL", "1");
    prompter.Clear();
    {
        TFormMailEIras window(w, services);
        window.ClickRow(1);
        window.Button("LotusIras")->click();
        window.ClickRow(1);
        window.Action("Password By Lotus Notes")->trigger();
        EXPECT_EQ(prompter.Texts(PromptKind::Error),
                  QStringList({mail::NotesUnavailableText(), mail::NotesUnavailableText()}));
        EXPECT_EQ(prompter.Texts().size(), 2);
        EXPECT_TRUE(mail::NotesUnavailableText().contains("not available on this platform"));
    }
    // No checking report was shown, and nothing is left in the profile's data path.
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(LeftInDataPath().isEmpty());
}

// Covers the memo text kept as MPysMemo.txt in the folder named by PROFILE/TEMPDIR in the ini.
// Also checks the field editor, which lists the FIELD and FIELDDIS keys.
TEST_P(MailWindows, MessageTextIsKeptInTheWorkingFolderAndFieldNamesAreListed) {
    const QString folder = work.File("workfolder");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // Leaving the scope destroys the QSettings object, which writes its values before the
        // window reads the file.
        QSettings ini(work.File("cfg/mpayslip.ini"), QSettings::IniFormat);
        ini.setValue("PROFILE/TEMPDIR", folder);
        ini.setValue("FIELD/EMP_NO", "EMP_NO");
        ini.setValue("FIELDDIS/EMP_NO", "Employee No");
        ini.setValue("FIELDDIS/EMAIL_AC_NO", "Email Address");
    }
    {
        // The file is written and closed at the end of the scope, before the window opens and
        // loads it into the memo.
        QFile memo(folder + "/MPysMemo.txt");
        ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
        memo.write("Forms of 2014\nsent in March");
    }
    WindowContext w = Context();
    {
        TFormMailEIras window(w, WindowServices());
        EXPECT_EQ(window.Memo()->toPlainText(), "Forms of 2014\nsent in March");

        window.Button("FieldEditor")->click();
        auto* editor = window.findChild<QDialog*>("FieldEditor");
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->windowTitle(), "Field Editor");
        auto* list = editor->findChild<QTableWidget*>();
        ASSERT_NE(list, nullptr);
        QStringList rows;
        for (int i = 0; i < list->rowCount(); ++i)
            rows << list->item(i, 0)->text() + "/" + list->item(i, 1)->text() + "=" +
                        list->item(i, 2)->text();
        // Rows read group/key=value, sorted by group and then key, not in the order they were set.
        EXPECT_EQ(rows, QStringList({"FIELD/EMP_NO=EMP_NO", "FIELDDIS/EMAIL_AC_NO=Email Address",
                                     "FIELDDIS/EMP_NO=Employee No"}));
        editor->reject();

        window.Memo()->setPlainText("Call IRAS about E004");
        // Closing writes the edited memo back to the same file.
        window.reject();
    }
    QFile memo(folder + "/MPysMemo.txt");
    ASSERT_TRUE(memo.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(memo.readAll()), "Call IRAS about E004");
    // The kept file must grant no read or write right to group or others.
    EXPECT_EQ(QFile::permissions(folder + "/MPysMemo.txt") &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                   QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // A working folder that cannot be written: the text is not kept and closing goes on; a
    // missing file gives an empty text.
    {
        QSettings ini(work.File("cfg/mpayslip.ini"), QSettings::IniFormat);
        // This folder does not exist, so nothing can be written under it.
        ini.setValue("PROFILE/TEMPDIR", work.File("no/such/folder"));
    }
    {
        TFormMailEIras window(w, WindowServices());
        // No file can be read there, so the memo opens empty; closing still hides the window and
        // shows no error.
        EXPECT_TRUE(window.Memo()->toPlainText().isEmpty());
        window.Memo()->setPlainText("lost");
        window.reject();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_FALSE(QFile::exists(work.File("no/such/folder/MPysMemo.txt")));
    EXPECT_TRUE(prompter.Texts(PromptKind::Error).isEmpty());
}

YE_BOTH_STORES(MailWindows);
