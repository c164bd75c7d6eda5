// The mail profile window and the mail window, offscreen, driven by their buttons and menus.

#include "data/query.h"
#include "gui/mail/TFormMailEIras.h"
#include "gui/mail/TFormUserProfile.h"
#include "tests/mail/mail_fixture.h"
#include "tests/mail/smtp_sink.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace ye;
using namespace ye::gui;
using namespace ye::test;

namespace {

class RecordingViewer : public PdfViewer {
public:
    bool Open(const QString& program, const QString& file) override {
        Calls << program + " " + file;
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        Opened.push_back(f.readAll());
        return true;
    }
    QStringList Calls;
    std::vector<QByteArray> Opened;
};

class MailWindows : public MailCompany {
protected:
    QString Profile(const char* column) {
        return SelectOne(Db(), QString("SELECT %1 FROM EMAILPROFILE").arg(column)).Text(column);
    }
    WindowContext Context() { return {Db(), session, prompter, progress, clock, nullptr}; }
    MailWindowServices WindowServices() {
        return {mail::DefaultMailSender(), mail::DefaultPdfEncryptor(), mail::DefaultZipWriter(),
                viewer, work.File("cfg/mpayslip.ini")};
    }
    RecordingViewer viewer;
};

}  // namespace

TEST_P(MailWindows, ProfileWindowKeepsOneProfileAndSavesOnTheWay) {
    {
        TFormUserProfile window(Db(), prompter);
        EXPECT_EQ(window.windowTitle(), "Voran Software : User Profile ");
        EXPECT_EQ(window.Field("IP")->text(), "127.0.0.1:1");
        EXPECT_EQ(window.Field("PWD")->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(window.Field("CLIENT_EMAIL")->isVisibleTo(&window));
        EXPECT_FALSE(window.Button("&Save")->isEnabled());
        window.Button("&New")->click();
        EXPECT_EQ(prompter.Texts(),
                  QStringList({"System only allow one User Profile for administrator."}));
        EXPECT_EQ(SelectRows(Db(), "SELECT * FROM EMAILPROFILE").size(), 1u);

        // Ticking "Login Required" saves at once, without "&Save".
        window.LoginRequired()->click();
        EXPECT_EQ(Profile("LOGIN_REQUIRED"), "TRUE");
        EXPECT_EQ(window.RowState(), TFormUserProfile::State::Browse);
        EXPECT_TRUE(window.LoginRequired()->isChecked());

        // Closing in the middle of an edit saves it after the message.
        prompter.Clear();
        window.Button("&Edit")->click();
        EXPECT_TRUE(window.Button("&Save")->isEnabled());
        EXPECT_FALSE(window.Button("&New")->isEnabled());
        window.Field("DESC1")->setText("IR8A 2014");
        window.Memo("MEMO")->setPlainText("Dear $EMPLOYEE_NAME$");
        window.Button("Close")->click();
        EXPECT_EQ(prompter.Texts(),
                  QStringList({"Data has not saved yet. System will save your last transaction."}));
        EXPECT_EQ(Profile("DESC1"), "IR8A 2014");
        EXPECT_EQ(Profile("MEMO"), "Dear $EMPLOYEE_NAME$");
        EXPECT_EQ(Profile("PWD"), "smtp-secret");
    }
    {
        TFormUserProfile window(Db(), prompter);
        prompter.Clear();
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
        window.Button("&Cancel")->click();
    }
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM EMAILPROFILE").size(), 1u);
}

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
    EXPECT_EQ(window.ListedEmployees(), QStringList({"A-01/7", "E001", "E003", "E004"}));

    // Nothing marked: nothing is sent.
    window.Button("SmtpIras")->click();
    EXPECT_EQ(prompter.Texts(), QStringList({"No employee has been selected."}));

    window.ClickRow(1);
    window.ClickRow(0);
    EXPECT_EQ(window.Marks(), QStringList({"E001", "A-01/7"}));
    // A title click clears the marks and orders the list by that column.
    window.Grid()->horizontalHeader()->sectionClicked(2);
    EXPECT_TRUE(window.Marks().isEmpty());
    EXPECT_EQ(window.ListedEmployees(), QStringList({"E003", "E004", "A-01/7", "E001"}));
    window.ClickRow(3);
    window.ClickRow(2);
    EXPECT_EQ(window.Marks(), QStringList({"E001", "A-01/7"}));
    prompter.Clear();
    window.Button("SmtpIras")->click();
    EXPECT_EQ(prompter.Texts(), QStringList({"Email Sending completed."}));
    EXPECT_TRUE(window.Marks().isEmpty());
    EXPECT_EQ(window.StatusText(), "Send Completed");
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Recipients, QStringList({"e001@example.com"}));
    EXPECT_EQ(messages[1].Recipients, QStringList({"a017@example.com"}));
    EXPECT_EQ(window.ServerText(), "Server:" + sink.Address());

    // Shift-click marks a range; the preview writes unprotected copies until the window closes.
    window.ClickRow(0);
    window.ClickRow(2, true);
    EXPECT_EQ(window.Marks(), QStringList({"E003", "E004", "A-01/7"}));
    window.Grid()->setCurrentCell(2, 1);
    window.Settings().PdfReader = "/usr/bin/true";
    window.Button("Preview")->click();
    ASSERT_EQ(viewer.Opened.size(), 2u);
    EXPECT_TRUE(viewer.Opened[0].startsWith("%PDF"));
    EXPECT_TRUE(viewer.Calls[0].startsWith("/usr/bin/true "));
    EXPECT_TRUE(viewer.Calls[0].endsWith("/A017IR8A.pdf")) << viewer.Calls[0].toStdString();
    const QString previewFile = viewer.Calls[0].section(' ', 1);
    EXPECT_TRUE(QFile::exists(previewFile));
    window.reject();
    EXPECT_FALSE(QFile::exists(previewFile));
    QFile ini(work.File("cfg/mpayslip.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains("SMTP=" + sink.Address())) << text.toStdString();
    EXPECT_FALSE(text.contains("smtp-secret"));
}

YE_BOTH_STORES(MailWindows);
