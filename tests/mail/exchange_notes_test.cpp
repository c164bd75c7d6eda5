// The MS Exchange and Lotus Notes transports through recording stand-ins of the mail systems:
// the result-code messages and their wrapping, the window's session, the composer's rules, the
// document and password runs (protected PDFs, checking report, order), and a failure at each
// named call.

#include "data/query.h"
#include "tests/mail/mail_fixture.h"
#include "tests/mail/recording_transports.h"

using namespace ye;
using namespace ye::test;
using mail::MailKind;

// --- result codes and wrapping -------------------------------------------------------------

TEST(ExchangeMessages, LogonFailuresAreWrappedAt42Columns) {
    // Each case pairs a log-on result code with the lines its message box must show after wrapping
    // at 42 columns, and with the box kind; a cancel is the only case shown as a plain box.
    const struct {
        mail::MapiCode code;
        QStringList lines;
        PromptKind kind;
    } cases[] = {
        {8,
         {"The user had too many sessions open", "simultaneously. No session handle was",
          "returned."},
         PromptKind::Error},
        {0x80040111,
         {"The logon did not succeed, either because", "one or more of the parameters to Profile",
          "were invalid or because there were too", "many sessions open already."},
         PromptKind::Error},
        // Exactly 42 characters fit on the first line; a cancel is a plain box.
        {0x80040113,
         {"The user canceled the operation, typically", "by choosing the Cancel button in a dialog",
          "box."},
         PromptKind::Information},
        {0x8004011C,
         {"A service provider has not been", "configured, and therefore the operation",
          "did not complete."},
         PromptKind::Error},
        // The full stop after "mutex" would be the 43rd character.
        {0x80040401,
         {"MAPI serializes all logons through a", "mutex. This is returned if the another",
          "thread held the mutex."},
         PromptKind::Error},
        {0x80004005, {"The logon did not succeed"}, PromptKind::Error},
    };
    for (const auto& c : cases) {
        // The code is traced in hex, so a failing case names the code as the table writes it, for
        // example 80040113.
        SCOPED_TRACE(QString::number(c.code, 16).toStdString());
        RecordingPrompter prompter;
        mail::ShowLogonFailure(prompter, c.code);
        ASSERT_EQ(prompter.Entries().size(), 1u);
        EXPECT_EQ(prompter.Entries()[0].Kind, c.kind);
        EXPECT_EQ(prompter.Entries()[0].Text.split('\n'), c.lines);
        // A worked check of the limit: "The user canceled the operation, typically" is
        // 3+1+4+1+8+1+3+1+10+1+9 = 42 characters, so it just fits on the first line.
        for (const QString& line : c.lines) EXPECT_LE(line.size(), 42);
        // Nothing is lost but the blanks at the breaks.
        EXPECT_EQ(c.lines.join(' ').remove(' '), mail::MapiLogonMessage(c.code).remove(' '));
    }
}

// Initialisation codes have a table of their own. A code missing from it, including one that has a
// log-on message, falls back to the same generic text.
TEST(ExchangeMessages, InitialisationMessagesByCode) {
    const struct {
        mail::MapiCode code;
        const char* message;
    } cases[] = {
        {0x80040108, "May fail if system resources are exhausted."},
        {0x8004010E, "Not enough system resources were available to complete the operation."},
        {0x80040110,
         "The version of OLE installed on the workstation is not compatible with this version of "
         "MAPI."},
        {0x80040112,
         "MAPI sets up context specific to the current process.\nFailures may occur on Win16 if "
         "the number of processes exceeds a certain number,\nor on any system if available "
         "memory is exhausted."},
        {0x80040117, "The keys required by MAPI could not be initialized."},
        {0x80040605, "The MAPI profile provider has encountered an error."},
        {0x80070157, "Invalid parameter or flag!"},
        {0x80004005, "The MAPI Error!"},
        {0x80040111, "The MAPI Error!"},  // a log-on code means nothing here
    };
    // Messages here are compared unwrapped. Only the log-on box goes through the 42-column wrap in
    // these cases; the embedded line breaks of the 0x80040112 text come from the table.
    for (const auto& c : cases) EXPECT_EQ(mail::MapiInitializeMessage(c.code), c.message);
}

// The edge cases of the wrapper itself, called directly with the same width of 42 that the log-on
// box uses.
TEST(ExchangeMessages, WrapEdges) {
    const struct {
        QString text;
        QString wrapped;
    } cases[] = {
        {"", ""},
        {"Short.", "Short."},
        // A word longer than the line stands alone; wrapping goes on after it.
        {QString(50, 'x') + " and the rest", QString(50, 'x') + "\nand the rest"},
        // Line breaks of the text stay.
        {"one\ntwo", "one\ntwo"},
        // A break after a full stop without a blank.
        {QString(40, 'a') + ".bbbbbbbbbb", QString(40, 'a') + ".\nbbbbbbbbbb"},
    };
    // In the full-stop case, 40 letters plus the stop make 41 characters, so the line fits. Adding
    // the ten b's would reach 51, so the break falls right after the stop even though no blank
    // follows it.
    for (const auto& c : cases) EXPECT_EQ(mail::WrapMessage(c.text, 42), c.wrapped);
}

// --- the window's session ------------------------------------------------------------------

namespace {

// The connection is declared last because its constructor takes mapi and a lambda that appends to
// statuses. Members are built in declaration order, so moving it up would hand it members not yet
// constructed.
struct ExchangeFixture {
    RecordingMapi mapi;
    RecordingPrompter prompter;
    QStringList statuses;
    // Every status the connection reports lands in statuses, which lets the tests check both the
    // order and the text of status-bar changes.
    mail::ExchangeConnection connection{mapi, [this](const QString& s) { statuses << s; }};
};

}  // namespace

// Walks one window session through a log-off with nothing open, a log-on, a repeated log-on and a
// real log-off, checking the prompts, statuses and mail-system calls at each step.
TEST(ExchangeSession, LoginTwiceAndLogOff) {
    ExchangeFixture c;
    mail::LogOffExchange(c.connection, c.prompter);
    EXPECT_EQ(c.prompter.Texts(),
              QStringList({"User not logon into MS Exchange Server. MS Exchanges server "
                           "connection not yet established."}));
    c.prompter.Clear();
    mail::LoginToExchange(c.connection, c.prompter);
    EXPECT_TRUE(c.prompter.Texts().isEmpty()) << c.prompter.Texts().join("|").toStdString();
    EXPECT_TRUE(c.connection.IsOpen());
    EXPECT_EQ(c.statuses, QStringList({"MS Exchange Connection Established"}));
    EXPECT_EQ(c.mapi.Calls,
              QStringList({"Initialize", "Logon -> 1", "FindDefaultStore", "OpenStore"}));
    mail::LoginToExchange(c.connection, c.prompter);
    EXPECT_EQ(c.prompter.Texts(),
              QStringList({"MS Exchanges server connection already established."}));
    // The repeated log-on only prompts. It adds no mail-system call, so the call count stays at
    // the four made by the first log-on.
    EXPECT_EQ(c.mapi.Calls.size(), 4);  // no second log-on
    mail::LogOffExchange(c.connection, c.prompter);
    EXPECT_FALSE(c.connection.IsOpen());
    EXPECT_EQ(c.statuses.last(), "MS Exchange Connection not connected.");
    // Teardown runs in reverse order of setup: the store, then the session, then initialisation.
    EXPECT_EQ(c.mapi.Calls.mid(4), QStringList({"ReleaseStore", "Logoff(1)", "Uninitialize"}));
    // These three counters sum to zero only when every store, session and initialisation opened
    // has also been closed.
    EXPECT_EQ(c.mapi.OpenSessions() + c.mapi.OpenStores() + c.mapi.Initialized(), 0);
    EXPECT_TRUE(c.mapi.Misuse.isEmpty());
}

// For each call of the log-on sequence, an error code is injected at that call, and then, in a
// fresh fixture, a thrown breakdown at the same call.
TEST(ExchangeSession, FailureAtEachLogonCall) {
    const struct {
        const char* call;
        mail::MapiCode code;
        QStringList messages;
        // Statuses are expected only for failures after the log-on succeeded. Failures at
        // Initialize and Logon report nothing to the status bar.
        QStringList statuses;
    } cases[] = {
        {"Initialize",
         0x8004010E,
         {"Not enough system resources were available to complete the operation."},
         {}},
        {"Logon",
         0x8004011C,
         {"A service provider has not been\nconfigured, and therefore the operation\ndid not "
          "complete."},
         {}},
        {"FindDefaultStore",
         0x80004005,
         {"Can't perform \"Find Default MsgStore\""},
         {"MS Exchange Connection Failed"}},
        {"OpenStore",
         0x80004005,
         {"Can't perform \"Open Private Store\""},
         {"MS Exchange Connection Failed"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.call);
        ExchangeFixture c;
        // FailAt makes the named call return the given code instead of succeeding.
        c.mapi.FailAt(k.call, k.code);
        mail::LoginToExchange(c.connection, c.prompter);
        EXPECT_EQ(c.prompter.Texts(), k.messages);
        EXPECT_EQ(c.statuses, k.statuses);
        EXPECT_FALSE(c.connection.IsOpen());
        // Nothing stays open, so the next log-on starts afresh.
        EXPECT_EQ(c.mapi.OpenSessions() + c.mapi.OpenStores() + c.mapi.Initialized(), 0);
        // The last call is either the failed call itself, when there was nothing to undo (a
        // failure at Initialize), or Uninitialize, which ends the cleanup of the earlier steps.
        EXPECT_TRUE(c.mapi.Calls.last() == QString(k.call) + " failed" ||
                    c.mapi.Calls.last() == "Uninitialize")
            << c.mapi.Calls.join(",").toStdString();

        // A breakdown of the mail system at the same call.
        ExchangeFixture t;
        // ThrowAt makes the call throw instead of returning a code. Every call then ends in the
        // same configuration message, whatever step broke.
        t.mapi.ThrowAt(k.call);
        mail::LoginToExchange(t.connection, t.prompter);
        EXPECT_EQ(t.prompter.Texts(),
                  QStringList({"Please check MS Exchanges server configuration on your PC."}));
    }
    // The initialisation failure is an error box, the cancelled log-on a plain one.
    ExchangeFixture cancel;
    // The cancel code at Logon is shown as a plain information box, unlike the error box of the
    // other codes in the loop.
    cancel.mapi.FailAt("Logon", 0x80040113);
    mail::LoginToExchange(cancel.connection, cancel.prompter);
    ASSERT_EQ(cancel.prompter.Entries().size(), 1u);
    EXPECT_EQ(cancel.prompter.Entries()[0].Kind, PromptKind::Information);
}

// --- the composer ----------------------------------------------------------------------------

TEST(ExchangeComposerRules, RefusalsAttachmentsAndPlainBody) {
    TempDir dir;
    // A real file on disk, so the attachment's recorded bytes can be compared with what was
    // written.
    QFile file(dir.File("E001IR8A.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.6 sample");
    file.close();

    RecordingMapi mapi;
    RecordingPrompter prompter;
    {
        mail::ExchangeComposer composer(mapi, prompter);
        // A missing subject or missing recipient is refused before any mail-system call. A
        // recipient list holding only blanks and separators, as in the third call, counts as
        // missing.
        EXPECT_FALSE(composer.Send({"e001@example.com", "", "text", {}}));
        EXPECT_FALSE(composer.Send({"", "Subject", "text", {}}));
        EXPECT_FALSE(composer.Send({" ; ", "Subject", "text", {}}));
        EXPECT_EQ(prompter.Texts(), QStringList({"Subject is missing!", "Recipient To is missing!",
                                                 "Recipient To is missing!"}));
        // Refused messages do not even log on, since the call list stays empty.
        EXPECT_TRUE(mapi.Calls.isEmpty()) << "a refused message reaches nothing";

        // Two recipients, a file that exists and one that does not, a text of two lines.
        EXPECT_TRUE(composer.Send({"e001@example.com;boss@example.com",
                                   "Your IR8A",
                                   "Dear Tan\nRegards",
                                   {dir.File("E001IR8A.pdf"), dir.File("gone.pdf")}}));
        EXPECT_TRUE(composer.Send({"a017@example.com", "Your IR8A", "Dear Siti", {}}));
        // The absent gone.pdf adds no prompt, so the count is still the three refusals. It is also
        // dropped from the attachments: only E001IR8A.pdf appears in the call list.
        EXPECT_EQ(prompter.Texts().size(), 3);
        EXPECT_EQ(mapi.OpenSessions(), 1);  // the composer's own, kept for the run
    }
    // Leaving the scope destroys the composer, which logs off its own session, shown as the final
    // "Logoff(1)" in the call list.
    EXPECT_EQ(mapi.OpenSessions(), 0);
    EXPECT_EQ(mapi.OpenMessages(), 0);
    // Each message follows the same order: create, resolve recipients, attach, set subject and
    // body, submit, release. Both messages share the one log-on made for the first.
    EXPECT_EQ(mapi.Calls,
              QStringList({"Logon -> 1", "CreateMessage",
                           "ResolveRecipients(e001@example.com;boss@example.com)",
                           "AttachFile(E001IR8A.pdf)", "SetSubjectAndBody", "SaveAndSubmit",
                           "ReleaseMessage", "CreateMessage", "ResolveRecipients(a017@example.com)",
                           "SetSubjectAndBody", "SaveAndSubmit", "ReleaseMessage", "Logoff(1)"}));
    ASSERT_EQ(mapi.Submitted.size(), 2u);
    const SubmittedMessage& m = mapi.Submitted[0];
    // Submitted messages are of class IPM.Note. The text body is passed through unchanged, line
    // break included.
    EXPECT_EQ(m.MessageClass, "IPM.Note");
    EXPECT_EQ(m.To, QStringList({"e001@example.com", "boss@example.com"}));
    EXPECT_EQ(m.Subject, "Your IR8A");
    EXPECT_EQ(m.Body, "Dear Tan\nRegards");
    ASSERT_EQ(m.Attachments.size(), 1u);
    EXPECT_EQ(m.Attachments[0].Name, "E001IR8A.pdf");
    EXPECT_EQ(m.Attachments[0].Data, "%PDF-1.6 sample");
    EXPECT_TRUE(mapi.Misuse.isEmpty()) << mapi.Misuse.join(",").toStdString();
}

TEST(ExchangeComposerRules, WithoutASessionItSaysSoAndSendsNothing) {
    RecordingMapi mapi;
    RecordingPrompter prompter;
    // The trailing count limits the injected failure, so only the first Logon fails. That is what
    // lets the second Send below log on and go.
    mapi.FailAt("Logon", 0x80040111, 1);
    mail::ExchangeComposer composer(mapi, prompter);
    EXPECT_FALSE(composer.Send({"e001@example.com", "Your IR8A", "text", {}}));
    ASSERT_EQ(prompter.Texts().size(), 1);
    // A failed composer log-on shows the wrapped log-on message, whose first line ends at the
    // 42-column break.
    EXPECT_TRUE(prompter.Texts()[0].startsWith("The logon did not succeed, either because\n"));
    EXPECT_TRUE(mapi.Submitted.empty());
    // The next message logs on again and goes.
    EXPECT_TRUE(composer.Send({"e001@example.com", "Your IR8A", "text", {}}));
    EXPECT_EQ(mapi.Submitted.size(), 1u);
}

// --- runs on a company -----------------------------------------------------------------------

namespace {

class TransportRuns : public MailCompany {
protected:
    void SetUp() override {
        MailCompany::SetUp();
        // If the base setup skipped or failed, the profile writes are left out so the test ends on
        // the base's result.
        if (IsSkipped() || HasFailure()) return;
        // These profile values reappear verbatim as arguments in the expected Notes call list:
        // user name and password for initialisation, server for the database directory, and file
        // for the database.
        SetProfile("LOTUS_SERVER_NAME", "Mail01/Lim");
        SetProfile("LOTUS_FILE_NAME", "mail\\payroll.nsf");
        SetProfile("LOTUS_USER_NAME", "Payroll Office");
        SetProfile("LOTUS_PASSWORD", "notes-secret");
    }
    mail::MailRunServices RunServices() {
        mail::MailRunServices s = Services();
        // Each shown report is kept for inspection, and a "<report>" marker is added to the prompt
        // log so the tests can see where the report came among the messages.
        s.ShowReport = [this](const reports::Document& d) {
            reports << d;
            prompter.Information("<report>");
        };
        return s;
    }
    // The lines of the checking reports shown, below the headings.
    QStringList ReportLines(int index = 0) const {
        QStringList out;
        for (const auto& page : reports.at(index).Pages)
            for (const QString& text : page.AllTexts())
                if (text.contains("@example.com")) out << text.simplified();
        return out;
    }
    QString SaveAttachment(const QByteArray& data) {
        // Files are numbered from 1 by the pre-increment, as 1.pdf, 2.pdf and so on, so each saved
        // attachment gets its own path within a test.
        const QString path = work.File(QString::number(++saved) + ".pdf");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return path;
    }
    QList<reports::Document> reports;
    int saved = 0;
    RecordingMapi mapi;
    RecordingNotes notes;
};

}  // namespace

// E005 has no address, so it is refused with "Recipient To is missing!" and counted as a failure,
// while the other two employees are mailed. That gives two mails and one failure.
TEST_P(TransportRuns, ExchangeDocumentRunSkipsTheEmployeeWithoutAddress) {
    mail::ExchangeConnection connection(mapi);
    auto s = RunServices();
    // The run is handed a connection that is not yet open, so SendByExchange logs it on itself
    // before mailing.
    const mail::MailRunResult r =
        mail::SendByExchange(s, connection, {"A-01/7", "E005", "E001"}, MailKind::Documents);

    // The run opened the window's session first, and keeps it.
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_EQ(mapi.Calls.mid(0, 4),
              QStringList({"Initialize", "Logon -> 1", "FindDefaultStore", "OpenStore"}));
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Recipient To is missing!", "IRAS Sending completed.", "<report>"}));
    EXPECT_EQ(r.Sent, QStringList({"A-01/7", "E001"}));
    EXPECT_EQ(r.Mails, 2);
    EXPECT_EQ(r.Failures, 1);
    // A status is posted for every selected employee in the order given, including the refused
    // one, and then "Send Completed".
    EXPECT_EQ(statuses, QStringList({"Sending To Employee(A-01/7)", "Sending To Employee(E005)",
                                     "Sending To Employee(E001)", "Send Completed"}));

    ASSERT_EQ(mapi.Submitted.size(), 2u);
    const SubmittedMessage& siti = mapi.Submitted[0];
    const SubmittedMessage& tan = mapi.Submitted[1];
    EXPECT_EQ(siti.To, QStringList({"a017@example.com"}));
    EXPECT_EQ(tan.To, QStringList({"e001@example.com"}));
    EXPECT_EQ(tan.Subject, "Your IR8A");
    EXPECT_EQ(tan.Body, "Dear Mr Tan Ah Kow (E001)\nDate 05 March 2015");
    ASSERT_EQ(siti.Attachments.size(), 2u);
    // Attachment names escape each character of the employee number that is not a letter or digit
    // as an underscore and two hex digits of its code. So "A-01/7" becomes "A_2D01_2F7", and the
    // kind name IR8A is then appended.
    EXPECT_EQ(siti.Attachments[0].Name, "A_2D01_2F7IR8A.pdf");
    EXPECT_EQ(siti.Attachments[1].Name, "A_2D01_2F7.pdf");  // Appendix 8B has no kind name
    ASSERT_EQ(tan.Attachments.size(), 1u);
    EXPECT_EQ(tan.Attachments[0].Name, "E001IR8A.pdf");
    const struct {
        const RecordedAttachment* attachment;
        const char* password;
        const char* text;
    } cases[] = {{&siti.Attachments[0], "76543210", "Kind 1 of Siti Aminah"},
                 {&siti.Attachments[1], "76543210", "Kind 5 of Siti Aminah"},
                 {&tan.Attachments[0], "01234567", "Kind 1 of Tan Ah Kow"}};
    // Each attachment must be protected with its employee's password, and must open with that
    // password as the user password and show the expected text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attachment->Name.toStdString());
        const QString path = SaveAttachment(c.attachment->Data);
        ExpectMailProtection(path, c.password);
        const ToolResult opened = RunTool("pdftotext", {"-upw", c.password, path, "-"});
        EXPECT_EQ(opened.Exit, 0);
        EXPECT_TRUE(opened.Out.contains(c.text)) << opened.Out.toStdString();
    }

    // The checking report names the two employees submitted, in EMP_NO order.
    ASSERT_EQ(reports.size(), 1);
    // The checking report carries the company name and only the employees actually submitted. The
    // refused E005 does not appear.
    EXPECT_EQ(reports[0].Title, "Mail IRAS Checking Report");
    const QStringList all = reports[0].Pages.at(0).AllTexts();
    EXPECT_TRUE(all.contains("Lim Engineering Pte Ltd")) << all.join("|").toStdString();
    EXPECT_EQ(ReportLines(), QStringList({"A-01/7 Siti Aminah a017@example.com",
                                          "E001 Tan Ah Kow e001@example.com"}));
    // The composer's session is gone, the window's stays; no file is left.
    EXPECT_EQ(mapi.OpenSessions(), 1);
    // Attachments are built in the data path and must all be removed once the run ends.
    EXPECT_TRUE(LeftInDataPath().isEmpty()) << LeftInDataPath().join(",").toStdString();
    EXPECT_TRUE(mapi.Misuse.isEmpty()) << mapi.Misuse.join(",").toStdString();
}

// A password run followed by a document run on the same window session, with a blank password and
// a blank subject profile.
TEST_P(TransportRuns, ExchangePasswordRunAndBlankPasswordQuestion) {
    mail::ExchangeConnection connection(mapi);
    auto s = RunServices();
    mail::MailRunResult r =
        mail::SendByExchange(s, connection, {"E003", "E001"}, MailKind::Passwords);
    // The password mailing never asks about blank passwords.
    EXPECT_EQ(prompter.Texts(), QStringList({"Password Sending completed."}));
    // r.Sent lists E001 before E003, although E003's mail was submitted first (Submitted[0]), so
    // Sent is not in submission order.
    EXPECT_EQ(r.Sent, QStringList({"E001", "E003"}));
    ASSERT_EQ(mapi.Submitted.size(), 2u);
    EXPECT_EQ(mapi.Submitted[0].Subject, "Your password");
    EXPECT_EQ(mapi.Submitted[0].Body, "Dear Blank Pass, the password follows.");
    ASSERT_EQ(mapi.Submitted[1].Attachments.size(), 1u);
    EXPECT_EQ(mapi.Submitted[1].Attachments[0].Name, "E0012014.txt");
    EXPECT_EQ(mapi.Submitted[1].Attachments[0].Data, "Password: 01234567");
    // The blank password is still mailed: its attachment holds the prefix followed by nothing.
    EXPECT_EQ(mapi.Submitted[0].Attachments[0].Data, "Password: ");

    // A document run: No to the blank-password question skips E003 only; defaults subjects.
    SetProfile("DESC1", "");
    prompter.Clear();
    // The queued false answers the blank-password question that the document run asks about E003.
    prompter.QueueAnswers({false});
    mapi.Submitted.clear();
    r = mail::SendByExchange(s, connection, {"E003", "E001"}, MailKind::Documents);
    EXPECT_EQ(prompter.Texts(), QStringList({"Password for E003 is blank. Cancel Operation?",
                                             "IRAS Sending completed.", "<report>"}));
    ASSERT_EQ(mapi.Submitted.size(), 1u);
    EXPECT_EQ(mapi.Submitted[0].Subject, "Mail IRAS");
    EXPECT_EQ(ReportLines(0), QStringList({"E001 Tan Ah Kow e001@example.com"}));
    // The same session served both runs.
    EXPECT_EQ(mapi.Calls.count("Initialize"), 1);
}

// For each call of a message, the injected code makes the first employee's message fail at that
// call. The run must report the failure, carry on and still mail E001.
TEST_P(TransportRuns, ExchangeFailureAtEachCallOfAMessage) {
    const char* calls[] = {"CreateMessage", "ResolveRecipients", "AttachFile", "SetSubjectAndBody",
                           "SaveAndSubmit"};
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        RecordingMapi m;
        mail::ExchangeConnection connection(m);
        prompter.Clear();
        reports.clear();
        m.FailAt(call, 0x80040107, 1);  // the first employee's message only
        auto s = RunServices();
        const mail::MailRunResult r =
            mail::SendByExchange(s, connection, {"E004", "E001"}, MailKind::Documents);
        // Texts filtered by kind separate the one error box from the information prompts. The
        // error text names the failing call and the code in hex.
        EXPECT_EQ(prompter.Texts(PromptKind::Error),
                  QStringList({QString("MAPI_E_NOT_FOUND (%1, 0x80040107)").arg(call)}));
        EXPECT_EQ(prompter.Texts(PromptKind::Information),
                  QStringList({"IRAS Sending completed.", "<report>"}));
        EXPECT_EQ(r.Sent, QStringList({"E001"}));
        ASSERT_EQ(m.Submitted.size(), 1u);
        EXPECT_EQ(m.Submitted[0].To, QStringList({"e001@example.com"}));
        EXPECT_EQ(ReportLines(), QStringList({"E001 Tan Ah Kow e001@example.com"}));
        // A failure at any step of the message still releases the message that was created.
        EXPECT_EQ(m.OpenMessages(), 0);
        EXPECT_TRUE(LeftInDataPath().isEmpty());
    }
}

// A failed or broken log-on stops the whole run before anything is sent. A breakdown at
// CreateMessage also stops the run, whereas a returned code at that call, in the test above, only
// skips the employee.
TEST_P(TransportRuns, ExchangeLogonFailureOrBreakdownSendsNothing) {
    const struct {
        const char* call;
        bool breakdown;
        QString message;
    } cases[] = {
        {"Initialize", false, "The MAPI Error!"},
        {"Logon", false, "The logon did not succeed"},
        {"OpenStore", false, "Can't perform \"Open Private Store\""},
        {"Logon", true, "Please check MS Exchanges server configuration on your PC."},
        // The mail system breaking down in the middle of the run.
        {"CreateMessage", true, "Please check MS Exchanges server configuration on your PC."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + (c.breakdown ? " breakdown" : ""));
        RecordingMapi m;
        mail::ExchangeConnection connection(m);
        prompter.Clear();
        reports.clear();
        if (c.breakdown)
            m.ThrowAt(c.call);
        else
            m.FailAt(c.call, 0x80004005);
        auto s = RunServices();
        const mail::MailRunResult r =
            mail::SendByExchange(s, connection, {"E001"}, MailKind::Documents);
        EXPECT_EQ(prompter.Texts(), QStringList({c.message}));
        // Stopped marks a run that ended early. Nothing is reported, sent or left behind in the
        // data path.
        EXPECT_TRUE(r.Stopped);
        EXPECT_TRUE(r.Sent.isEmpty());
        EXPECT_TRUE(m.Submitted.empty());
        EXPECT_TRUE(reports.isEmpty());
        EXPECT_TRUE(LeftInDataPath().isEmpty());
    }
    // No marks: nothing is reached.
    RecordingMapi m;
    mail::ExchangeConnection connection(m);
    prompter.Clear();
    auto s = RunServices();
    // With no employee selected, the run only prompts and makes no mail-system call, not even
    // Initialize.
    mail::SendByExchange(s, connection, {}, MailKind::Passwords);
    EXPECT_EQ(prompter.Texts(), QStringList({"No employee has been selected."}));
    EXPECT_TRUE(m.Calls.isEmpty());
}

TEST_P(TransportRuns, LotusDocumentRunCallSequence) {
    // The memo's $EMPLOYEE_NAME$ placeholder is replaced per employee. Each memo line becomes one
    // AppendText followed by one AddNewLine, and the empty middle line is sent as an empty
    // AppendText.
    SetProfile("MEMO", "Dear $EMPLOYEE_NAME$\n\nRegards");
    auto s = RunServices();
    const mail::MailRunResult r =
        mail::SendByLotusNotes(s, notes, {"A-01/7", "E001"}, MailKind::Documents);
    // Unlike the Exchange run, the Lotus document run shows no completion message. The report is
    // the only prompt.
    EXPECT_EQ(prompter.Texts(), QStringList({"<report>"}));  // the report is the ending
    EXPECT_EQ(r.Sent, QStringList({"A-01/7", "E001"}));
    const QStringList expected = {
        "OpenSession",
        "InitializeUsingNotesUserName(Payroll Office, notes-secret)",
        "GetDbDirectory(Mail01/Lim)",
        "OpenDatabase(mail\\payroll.nsf, true)",
        "CreateDocument",
        "AppendItemValue(SendTo, a017@example.com)",
        "AppendItemValue(Subject, Your IR8A)",
        "CreateRichTextItem(Body)",
        "CreateRichTextStyle",
        "NotesFont(4)",
        "AppendStyle",
        "AppendText(Dear Siti Aminah)",
        "AddNewLine(1, false)",
        "AppendText()",
        "AddNewLine(1, false)",
        "AppendText(Regards)",
        "AddNewLine(1, false)",
        "EmbedObject(1454, \"\", A_2D01_2F7IR8A.pdf, Booking)",
        "EmbedObject(1454, \"\", A_2D01_2F7.pdf, Booking)",
        "Save(true, false)",
        "Send(false)",
        "CreateDocument",
    };
    // Only the session setup and the first employee's whole document are checked call by call; the
    // second document is checked through notes.Sent.
    EXPECT_EQ(notes.Calls.mid(0, expected.size()), expected);
    // The session is released at the end of the run.
    EXPECT_EQ(notes.Calls.last(), "Release");
    ASSERT_EQ(notes.Sent.size(), 2u);
    EXPECT_EQ(notes.Sent[1].Items.at("SendTo"), "e001@example.com");
    ASSERT_EQ(notes.Sent[1].Embedded.size(), 1u);
    const QString path = SaveAttachment(notes.Sent[1].Embedded[0].Data);
    ExpectMailProtection(path, "01234567");
    EXPECT_EQ(ReportLines(), QStringList({"A-01/7 Siti Aminah a017@example.com",
                                          "E001 Tan Ah Kow e001@example.com"}));
    EXPECT_TRUE(LeftInDataPath().isEmpty());
}

TEST_P(TransportRuns, LotusPasswordRunWithThePasswordAlone) {
    // With the user name blank, initialisation passes only the password, through Initialize
    // instead of InitializeUsingNotesUserName.
    SetProfile("LOTUS_USER_NAME", "");
    auto s = RunServices();
    const mail::MailRunResult r = mail::SendByLotusNotes(s, notes, {"E001"}, MailKind::Passwords);
    EXPECT_EQ(prompter.Texts(), QStringList({"Password Sending completed."}));
    EXPECT_EQ(r.Sent, QStringList({"E001"}));
    EXPECT_EQ(notes.Calls.mid(0, 2), QStringList({"OpenSession", "Initialize(notes-secret)"}));
    EXPECT_TRUE(notes.Calls.contains("AppendItemValue(Subject, Your password)"));
    EXPECT_TRUE(notes.Calls.contains("EmbedObject(1454, \"\", E0012014.txt, Booking)"));
    ASSERT_EQ(notes.Sent.size(), 1u);
    EXPECT_EQ(notes.Sent[0].Body, QStringList({"Dear Tan Ah Kow, the password follows."}));
    EXPECT_EQ(notes.Sent[0].Embedded.at(0).Data, "Password: 01234567");
    // A password run shows no checking report.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_P(TransportRuns, LotusFailureAtEachCallEndsTheRun) {
    // The call fails the nth time it is made: the session's calls at once; a document's calls
    // for the second employee (document mails have two lines of text, password mails one), so
    // that the first employee's mail was sent.
    const struct {
        // Each count gives the attempt that fails. Every mail makes two AppendItemValue calls,
        // SendTo and Subject, so attempt 3 is the second employee's first. Text calls fail at
        // attempt 3 for documents but 2 for passwords, because their mails have two lines and one
        // line.
        const char* call;
        int documents, passwords;
    } cases[] = {
        {"OpenSession", 1, 1},
        {"InitializeUsingNotesUserName", 1, 1},
        {"GetDbDirectory", 1, 1},
        {"OpenDatabase", 1, 1},
        {"CreateDocument", 2, 2},
        {"AppendItemValue", 3, 3},
        {"CreateRichTextItem", 2, 2},
        {"CreateRichTextStyle", 2, 2},
        {"NotesFont", 2, 2},
        {"AppendStyle", 2, 2},
        {"AppendText", 3, 2},
        {"AddNewLine", 3, 2},
        {"EmbedObject", 2, 2},
        {"Save", 2, 2},
        {"Send", 2, 2},
    };
    for (const auto& c : cases) {
        for (MailKind kind : {MailKind::Documents, MailKind::Passwords}) {
            const bool documents = kind == MailKind::Documents;
            SCOPED_TRACE(std::string(c.call) + (documents ? " documents" : " passwords"));
            RecordingNotes n;
            // Any failure ends the whole Lotus run with the configuration message, unlike an
            // Exchange message failure, which only skips that employee.
            const int nth = documents ? c.documents : c.passwords;
            // Here FailAt takes the attempt number, not a code.
            n.FailAt(c.call, nth);
            prompter.Clear();
            reports.clear();
            statuses.clear();
            auto s = RunServices();
            const mail::MailRunResult r =
                mail::SendByLotusNotes(s, n, {"E001", "E004", "A-01/7"}, kind);
            EXPECT_EQ(prompter.Texts(),
                      QStringList({"Please check Lotus Notes configuration on your PC."}));
            EXPECT_TRUE(r.Stopped);
            EXPECT_TRUE(reports.isEmpty());
            EXPECT_FALSE(statuses.contains("Send Completed"));
            EXPECT_EQ(n.Calls.last(), "Release");
            EXPECT_TRUE(LeftInDataPath().isEmpty()) << LeftInDataPath().join(",").toStdString();
            // When the first attempt fails, nothing is sent. Any later attempt belongs to the
            // second employee, so only E001, the first listed, went out.
            const QStringList sent = nth == 1 ? QStringList() : QStringList({"E001"});
            EXPECT_EQ(r.Sent, sent);
            EXPECT_EQ(static_cast<int>(n.Sent.size()), sent.size());
        }
    }
}

YE_BOTH_STORES(TransportRuns);
