// The SMTP runs of the mail window against a real SMTP server started by the test: the
// per-employee document mails with their protected PDFs, the zipped mailing to the sender,
// the password mails, the refusals and failures, and the working folder left empty.

#include "data/query.h"
#include "tests/mail/mail_fixture.h"
#include "tests/mail/smtp_sink.h"

#include "mail/profile_secret.h"
#include "mail/smtp.h"

#include <zip.h>

using namespace ye;
using namespace ye::test;

namespace {

// Sets (or, with "", removes) an environment variable for the scope of a test.
class ScopedEnv {
public:
    // Saves both the old value and whether the variable existed at all, so the destructor can tell
    // "unset" from "set to empty".
    ScopedEnv(const char* name, const QString& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        // An empty value removes the variable instead of setting it to an empty string; the
        // StartTls test relies on this to name no CA file.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv() {
        // A variable that existed gets its old bytes back, and one that did not is removed again,
        // whatever the test did in between.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Kept as a pointer, not copied; every caller here passes a string literal, which outlives the
    // object.
    const char* name_;
    QByteArray old_;
    bool had_;
};

// What a run says when its passwords or unprotected documents went unencrypted.
QString Unencrypted(const SmtpSink& sink, const QString& what) {
    // Tests compare whole prompt lists with EXPECT_EQ, so this text must match the product's
    // warning word for word; what is "unprotected documents" or "passwords".
    return "The mail server " + sink.Address() +
           " offered no encrypted connection: the mails of this run went unencrypted, and the " +
           what + " they carry could be read on the network.";
}

// Adds to MailCompany only a way to put received attachments on disk for qpdf and pdftotext.
class SmtpMailing : public MailCompany {
protected:
    // The attachment written to a file, for qpdf and pdftotext.
    QString Save(const SinkAttachment& a) {
        // The counter gives each saved attachment its own file (1.pdf, 2.pdf, and so on) within a
        // test, so a later save never overwrites one still being checked.
        const QString path = work.File(QString::number(++saved) + ".pdf");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(a.Data);
        return path;
    }
    int saved = 0;
};

}  // namespace

TEST_P(SmtpMailing, PerEmployeeDocumentsArriveProtectedInTheOrderMarked) {
    // The sink offers AUTH here, which is what makes the Authenticated check below meaningful.
    SmtpSink sink({"--auth", "payroll:smtp-secret"});
    ASSERT_TRUE(sink.Running());
    SetProfile("IP", sink.Address());
    // Without this call the same SendDocumentsBySmtp sends a single zip to the sender instead, as
    // the zipped test shows.
    SetQvn();
    auto services = Services();
    const mail::MailRunResult r = mail::SendDocumentsBySmtp(services, {"A-01/7", "E001"});

    EXPECT_EQ(prompter.Texts(), QStringList({"Email Sending completed."}));
    // Mails counts mails sent, one per employee here, even though A-01/7 carries two documents.
    EXPECT_EQ(r.Sent, QStringList({"A-01/7", "E001"}));
    EXPECT_EQ(r.Mails, 2);
    // The first status names the first employee tried, and the last marks the end of the run.
    EXPECT_EQ(statuses.first(), "Sending To Employee(A-01/7)");
    EXPECT_EQ(statuses.last(), "Send Completed");
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Recipients, QStringList({"a017@example.com"}));
    EXPECT_EQ(messages[1].Recipients, QStringList({"e001@example.com"}));
    const SinkMessage& m = messages[1];
    EXPECT_EQ(m.MailFrom, "payroll@example.com");
    EXPECT_EQ(m.From, "payroll@example.com");
    EXPECT_EQ(m.To, "e001@example.com");
    EXPECT_EQ(m.Subject, "Your IR8A");
    // The sink returns the raw text with CRLF line ends, which are turned into LF before
    // comparing; the body has E001's name and number filled in.
    EXPECT_EQ(QString(m.Text).replace("\r\n", "\n").trimmed(),
              "Dear Mr Tan Ah Kow (E001)\nDate 05 March 2015");
    EXPECT_FALSE(m.Date.isEmpty());
    // The Message-ID's domain matches the sender's address.
    EXPECT_TRUE(m.MessageId.endsWith("@example.com>")) << m.MessageId.toStdString();
    // LOGIN_REQUIRED "FALSE": no AUTH, although the server offers it.
    EXPECT_FALSE(m.Authenticated);

    ASSERT_EQ(messages[0].Attachments.size(), 2u);
    // A-01/7 appears in escaped form, keeping "-" and "/" out of the file names. The second name
    // has nothing between two underscores where the first has IR8A.
    EXPECT_EQ(messages[0].Attachments[0].Name, "ZRB_YA2014_IR8A_A_2D01_2F7.pdf");
    EXPECT_EQ(messages[0].Attachments[1].Name, "ZRB_YA2014__A_2D01_2F7.pdf");
    ASSERT_EQ(m.Attachments.size(), 1u);
    EXPECT_EQ(m.Attachments[0].Name, "ZRB_YA2014_IR8A_E001.pdf");
    EXPECT_EQ(m.Attachments[0].Encoding, "base64");

    // Each PDF is paired with the password that must open it and a text only its content has;
    // A-01/7's two documents share one password.
    const struct {
        const SinkAttachment* attachment;
        const char* password;
        const char* text;
    } cases[] = {{&messages[0].Attachments[0], "76543210", "Kind 1 of Siti Aminah"},
                 {&messages[0].Attachments[1], "76543210", "Kind 5 of Siti Aminah"},
                 {&m.Attachments[0], "01234567", "Kind 1 of Tan Ah Kow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attachment->Name.toStdString());
        EXPECT_TRUE(c.attachment->Data.startsWith("%PDF-1.6"));
        const QString path = Save(*c.attachment);
        ExpectMailProtection(path, c.password);
        // Without a password pdftotext must fail; with the employee's password as user password it
        // must open the file and show the expected text.
        EXPECT_NE(RunTool("pdftotext", {path, "-"}).Exit, 0);
        const ToolResult opened = RunTool("pdftotext", {"-upw", c.password, path, "-"});
        EXPECT_EQ(opened.Exit, 0);
        EXPECT_TRUE(opened.Out.contains(c.text)) << opened.Out.toStdString();
    }
    // Every file the run wrote into the data path must be gone, and the leftovers are printed if
    // not.
    EXPECT_TRUE(LeftInDataPath().isEmpty()) << LeftInDataPath().join(",").toStdString();
}

// E004's address is the one the sink rejects, so only that employee fails and the run goes on to
// E001 over TLS with a login.
TEST_P(SmtpMailing, RejectedRecipientIsReportedAndTheNextStillArrivesWithAuth) {
    ThrowawayCertificate cert;
    ASSERT_TRUE(cert.Made());
    // Names the throwaway certificate as CA file before the sink starts, and keeps it for the
    // whole test, so the TLS connection is accepted.
    ScopedEnv ca("YEAREND_SMTP_CA_FILE", cert.Cert());
    SmtpSink sink({"--auth", "payroll:smtp-secret", "--reject", "rejected@example.com", "--tls",
                   cert.Cert(), cert.Key()});
    ASSERT_TRUE(sink.Running());
    SetProfile("IP", sink.Address());
    SetProfile("LOGIN_REQUIRED", "TRUE");
    SetQvn();
    auto services = Services();
    const mail::MailRunResult r = mail::SendDocumentsBySmtp(services, {"E004", "E001"});

    const QStringList errors = prompter.Texts(PromptKind::Error);
    ASSERT_EQ(errors.size(), 1) << prompter.Texts().join("|").toStdString();
    EXPECT_TRUE(errors[0].startsWith("Error #")) << errors[0].toStdString();
    // The error starts with "Error #" and ends with " Email# " followed by the address that
    // failed.
    EXPECT_TRUE(errors[0].endsWith(" Email# rejected@example.com")) << errors[0].toStdString();
    EXPECT_EQ(prompter.Texts(PromptKind::Information), QStringList({"Email Sending completed."}));
    EXPECT_EQ(r.Sent, QStringList({"E001"}));
    // The failure is counted, not fatal: the completion message still appears.
    EXPECT_EQ(r.Failures, 1);
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Recipients, QStringList({"e001@example.com"}));
    EXPECT_TRUE(messages[0].Authenticated);
    EXPECT_TRUE(messages[0].Tls);
    EXPECT_EQ(messages[0].AuthLogin, "payroll");
    // The server refuses a wrong password: nothing is sent and the employee is not listed.
    SetProfile("PWD", "wrong");
    prompter.Clear();
    // Same services with the wrong password; the sink still holds only the earlier message.
    const mail::MailRunResult refused = mail::SendDocumentsBySmtp(services, {"E001"});
    EXPECT_TRUE(refused.Sent.isEmpty());
    EXPECT_EQ(prompter.Texts(PromptKind::Error).size(), 1);
    EXPECT_EQ(sink.Messages().size(), 1u);
    EXPECT_TRUE(LeftInDataPath().isEmpty());
}

// A line break inside an address, or a value that is no address, fails only that employee. E003
// gets a password first so that the blank-password question does not come up.
TEST_P(SmtpMailing, HeaderBreaksAndBadAddressesAreOneEmployeesFailure) {
    SmtpSink sink;
    ASSERT_TRUE(sink.Running());
    SetProfile("IP", sink.Address());
    SetQvn();
    // Written into the headers as it stands, this value would add a Bcc line.
    Execute(Db(), "UPDATE EMPLOYEE SET EMAIL_AC_NO = :A WHERE EMP_NO = 'E004'",
            {{"A", "victim@example.com\r\nBcc: all@example.com"}});
    Execute(Db(), "UPDATE EMPLOYEE SET EMAIL_AC_NO = :A WHERE EMP_NO = 'E003'",
            {{"A", "not an address"}});
    Execute(Db(), "UPDATE EMPLOYEE SET E_PASS = '33334444' WHERE EMP_NO = 'E003'");
    auto services = Services();
    // One error each for E004 and E003, and only E001 is mailed.
    mail::MailRunResult r = mail::SendDocumentsBySmtp(services, {"E004", "E003", "E001"});
    EXPECT_EQ(prompter.Texts(PromptKind::Error).size(), 2)
        << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(r.Sent, QStringList({"E001"}));
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].Recipients, QStringList({"e001@example.com"}));

    // A subject with a line break refuses every mail of the run, and says so for each.
    SetProfile("DESC1", "IR8A\r\nBcc: all@example.com");
    prompter.Clear();
    r = mail::SendDocumentsBySmtp(services, {"E001", "A-01/7"});
    EXPECT_EQ(prompter.Texts(PromptKind::Error).size(), 2);
    EXPECT_TRUE(r.Sent.isEmpty());
    // Still only the single mail from the first run.
    EXPECT_EQ(sink.Messages().size(), 1u);
    EXPECT_TRUE(LeftInDataPath().isEmpty());
}

TEST_P(SmtpMailing, BlankPasswordAsksAndUnprotectedPdfsWhenEncryptionIsOff) {
    SmtpSink sink;
    ASSERT_TRUE(sink.Running());
    SetProfile("IP", sink.Address());
    SetQvn();
    auto services = Services();
    // No skips only E003.
    prompter.QueueAnswers({false});
    // E003's blank password brings up the question before anything is sent for E003.
    mail::MailRunResult r = mail::SendDocumentsBySmtp(services, {"E003", "E001"});
    EXPECT_EQ(prompter.Texts(), QStringList({"Password for E003 is blank. Cancel Operation?",
                                             "Email Sending completed."}));
    EXPECT_EQ(r.Sent, QStringList({"E001"}));
    EXPECT_EQ(sink.Messages().size(), 1u);

    // Yes ends the loop; the ending steps still follow.
    prompter.Clear();
    prompter.QueueAnswers({true});
    // Yes also stops E001, which comes after E003, so nothing is sent, yet the completion message
    // still appears.
    r = mail::SendDocumentsBySmtp(services, {"E003", "E001"});
    EXPECT_EQ(prompter.Texts(), QStringList({"Password for E003 is blank. Cancel Operation?",
                                             "Email Sending completed."}));
    EXPECT_TRUE(r.Sent.isEmpty());
    EXPECT_EQ(sink.Messages().size(), 1u);
    EXPECT_TRUE(LeftInDataPath().isEmpty());

    // ENCRYPTEDPDF "NO": no question, and the PDFs open without a password.
    settings.EncryptedPdf = "NO";
    prompter.Clear();
    // No blank-password question this time, because the PDFs carry no password.
    r = mail::SendDocumentsBySmtp(services, {"E003", "E001"});
    // The server offers no encryption: the run says what went unprotected.
    EXPECT_EQ(prompter.Texts(), QStringList({"Email Sending completed.",
                                             Unencrypted(sink, "unprotected documents")}));
    // E003 was passed first, yet Sent lists E001 first, so Sent does not follow the order passed
    // in.
    EXPECT_EQ(r.Sent, QStringList({"E001", "E003"}));
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 3u);
    // Index 0 is E001's mail from the first run, and indexes 1 and 2 are this run's.
    for (size_t i : {1u, 2u}) {
        ASSERT_EQ(messages[i].Attachments.size(), 1u);
        const QString path = Save(messages[i].Attachments[0]);
        // No -upw option: the files must open without any password.
        const ToolResult opened = RunTool("pdftotext", {path, "-"});
        EXPECT_EQ(opened.Exit, 0);
        EXPECT_TRUE(opened.Out.contains("Kind 1 of")) << opened.Out.toStdString();
    }
}

TEST_P(SmtpMailing, ZippedMailingIsOneMailToTheSenderWithTheDeflatedDocuments) {
    SmtpSink sink;
    ASSERT_TRUE(sink.Running());
    SetProfile("IP", sink.Address());
    // No SetQvn here, and the same call sends one zip to the sender.
    auto services = Services();
    const mail::MailRunResult r = mail::SendDocumentsBySmtp(services, {"E001", "A-01/7"});
    // The warning is the only prompt; this run shows no completion message.
    EXPECT_EQ(prompter.Texts(), QStringList({Unencrypted(sink, "unprotected documents")}));
    EXPECT_EQ(r.Sent, QStringList({"A-01/7", "E001"}));
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const SinkMessage& m = messages[0];
    EXPECT_EQ(m.MailFrom, "payroll@example.com");
    // The only recipient is the sender's own address.
    EXPECT_EQ(m.Recipients, QStringList({"payroll@example.com"}));
    EXPECT_EQ(m.Subject, "IRAS Document");
    EXPECT_TRUE(m.Text.contains("$EMPLOYEE_NAME$")) << "placeholders stay as typed";
    ASSERT_EQ(m.Attachments.size(), 1u);
    EXPECT_EQ(m.Attachments[0].Name, "IRAS_DOCUMENT.ZIP");

    // libzip reads from a file, so the attachment is written out and closed, which flushes it,
    // before zip_open.
    const QString zipPath = work.File("got.zip");
    QFile f(zipPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(m.Attachments[0].Data);
    f.close();
    int err = 0;
    zip_t* z = zip_open(zipPath.toLocal8Bit().constData(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        names << QString::fromUtf8(st.name);
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
        // The buffer is sized to the entry's uncompressed size, so one zip_fread call reads the
        // whole entry.
        QByteArray data(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* entry = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        ASSERT_NE(entry, nullptr);
        zip_fread(entry, data.data(), st.size);
        zip_fclose(entry);
        // Unprotected: the stored bytes themselves.
        EXPECT_TRUE(data.startsWith("%PDF")) << st.name;
        EXPECT_FALSE(data.contains("/Encrypt")) << st.name;
    }
    zip_close(z);
    // Entries follow the order passed in, E001 first, unlike Sent; A-01/7 again brings two
    // documents.
    EXPECT_EQ(names, QStringList({"SGP6700_IR8A_E001_2014_2014.PDF",
                                  "SGP6700_IR8A_A_2D01_2F7_2014_2014.PDF",
                                  "SGP6700__A_2D01_2F7_2014_2014.PDF"}));
    EXPECT_TRUE(LeftInDataPath().isEmpty());
}

TEST_P(SmtpMailing, PasswordMailsCarryThePasswordFile) {
    SmtpSink sink;
    ASSERT_TRUE(sink.Running());
    SetProfile("IP", sink.Address());
    auto services = Services();
    // The password mailing never asks about blank passwords.
    const mail::MailRunResult r = mail::SendPasswordsBySmtp(services, {"E001", "E003"});
    // The password mailing has its own completion text, followed by the warning that the passwords
    // went over the network unencrypted.
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Password Sending completed.", Unencrypted(sink, "passwords")}));
    EXPECT_EQ(r.Sent, QStringList({"E001", "E003"}));
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Subject, "Your password");
    EXPECT_EQ(messages[0].Text.trimmed(), "Dear Tan Ah Kow, the password follows.");
    ASSERT_EQ(messages[0].Attachments.size(), 1u);
    // The file name joins the employee number and the year.
    EXPECT_EQ(messages[0].Attachments[0].Name, "E0012014.txt");
    EXPECT_EQ(messages[0].Attachments[0].Data, "Password: 01234567");
    ASSERT_EQ(messages[1].Attachments.size(), 1u);
    // E003's blank password still gets a file, with nothing after the label.
    EXPECT_EQ(messages[1].Attachments[0].Data, "Password: ");
    EXPECT_TRUE(LeftInDataPath().isEmpty());
}

TEST_P(SmtpMailing, ChecksStopTheRunBeforeAnythingIsSent) {
    SmtpSink sink;
    ASSERT_TRUE(sink.Running());
    SetProfile("IP", sink.Address());
    SetQvn();
    auto services = Services();
    struct Case {
        const char* column;
        const char* message;
    };
    const Case cases[] = {
        {"DATAPATH", "Please define DATA PATH in user profile."},
        {"EMAIL", "Please define EMAIL ACCOUNT in user profile."},
        {"IP", "Please define IP in user profile."},
        {"NAME", "Please define USER NAME in user profile."},
        {"USERID", "Please define USER ID in user profile."},
    };
    // No column is restored between cases, so each case runs with every earlier column still
    // blank, and the order of this list matters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        SetProfile(c.column, "");
        for (int run = 0; run < 3; ++run) {
            prompter.Clear();
            // All three mailings, documents, passwords and zipped, must stop on the same check
            // with the same single message.
            const mail::MailRunResult r = run == 0 ? mail::SendDocumentsBySmtp(services, {"E001"})
                                          : run == 1
                                              ? mail::SendPasswordsBySmtp(services, {"E001"})
                                              : mail::SendZippedDocuments(services, {"E001"});
            EXPECT_TRUE(r.Stopped);
            EXPECT_EQ(prompter.Texts(), QStringList({c.message}));
        }
    }
    Execute(Db(), "DELETE FROM EMAILPROFILE");
    prompter.Clear();
    // With the profile gone, that check speaks first.
    EXPECT_TRUE(mail::SendDocumentsBySmtp(services, {"E001"}).Stopped);
    EXPECT_EQ(prompter.Texts(), QStringList({"Please define user profile."}));
    prompter.Clear();
    // The profile is still missing here, so the check for an empty selection comes before the
    // profile check.
    EXPECT_TRUE(mail::SendDocumentsBySmtp(services, {}).Stopped);
    EXPECT_EQ(prompter.Texts(), QStringList({"No employee has been selected."}));
    // None of the stopped runs reached the server.
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_P(SmtpMailing, MissingEmployeeAbortsAndAnUnreachableServerFailsEachEmployee) {
    // No sink is started, so the profile keeps the fixture's address.
    SetQvn();
    auto services = Services();
    // 127.0.0.1:1 accepts no connection.
    mail::MailRunResult r = mail::SendDocumentsBySmtp(services, {"E001", "A-01/7"});
    const QStringList errors = prompter.Texts(PromptKind::Error);
    // The unreachable server fails each employee on its own, two errors for two employees; the run
    // does not stop at the first.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("Error #7, ")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith(" Email# e001@example.com"));
    EXPECT_TRUE(r.Sent.isEmpty());
    EXPECT_TRUE(LeftInDataPath().isEmpty());

    prompter.Clear();
    // An unknown employee number aborts the whole run before E001, which comes after it, is tried.
    r = mail::SendDocumentsBySmtp(services, {"GHOST", "E001"});
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Employee GHOST can not located, execution aborted !"}));
    EXPECT_TRUE(LeftInDataPath().isEmpty());
}

YE_BOTH_STORES(SmtpMailing);

TEST_P(SmtpMailing, ALoginIsNeverSentOverAnUnencryptedConnection) {
    // The server offers AUTH without encryption (or a man in the middle took STARTTLS away).
    SmtpSink sink({"--auth", "payroll:smtp-secret"});
    ASSERT_TRUE(sink.Running());
    SetProfile("IP", sink.Address());
    SetProfile("LOGIN_REQUIRED", "TRUE");
    auto services = Services();
    // The expected refusal is built by the mail code itself from the server address.
    const QString refused = mail::NotEncryptedText(sink.Address());
    // The zipped run leaves out SetQvn; the per-employee document run and the password run call
    // it.
    const struct {
        const char* name;
        bool qvn;
        bool passwords;
    } runs[] = {{"zipped documents", false, false},
                {"documents per employee", true, false},
                {"passwords", true, true}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        // Each iteration starts with an empty CUSTOM table, and only runs marked qvn call SetQvn.
        Execute(Db(), "DELETE FROM CUSTOM");
        if (run.qvn) SetQvn();
        prompter.Clear();
        const mail::MailRunResult r = run.passwords
                                          ? mail::SendPasswordsBySmtp(services, {"A-01/7", "E001"})
                                          : mail::SendDocumentsBySmtp(services, {"A-01/7", "E001"});
        // Once, and the run ends: no employee is tried after the first.
        EXPECT_EQ(prompter.Texts(PromptKind::Error), QStringList({refused}));
        EXPECT_TRUE(r.Sent.isEmpty());
        EXPECT_TRUE(sink.Messages().empty());
        // The sink logged no login at all.
        EXPECT_EQ(sink.AuthLog(), "");
        EXPECT_TRUE(LeftInDataPath().isEmpty());
    }
    // Only the profile's "Allow unencrypted login" lets the login go in clear.
    SetProfile("PLAIN_LOGIN", "T");
    prompter.Clear();
    const mail::MailRunResult r = mail::SendDocumentsBySmtp(services, {"E001"});
    // The last loop run called SetQvn, so these are protected PDFs and no warning about
    // unprotected documents appears.
    EXPECT_EQ(prompter.Texts(), QStringList({"Email Sending completed."}));
    EXPECT_EQ(r.Sent, QStringList({"E001"}));
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_TRUE(sink.Messages()[0].Authenticated);
    EXPECT_FALSE(sink.Messages()[0].Tls);
    // The sink records that the login came over a connection without TLS.
    EXPECT_TRUE(sink.AuthLog().contains("tls=False")) << sink.AuthLog().toStdString();
}

TEST_P(SmtpMailing, StartTlsCarriesTheLoginToAServerOfTheCompanysCaFileOnly) {
    ThrowawayCertificate cert;
    ASSERT_TRUE(cert.Made());
    SmtpSink sink({"--auth", "payroll:smtp-secret", "--tls", cert.Cert(), cert.Key()});
    ASSERT_TRUE(sink.Running());
    SetProfile("IP", sink.Address());
    SetProfile("LOGIN_REQUIRED", "TRUE");
    SetQvn();
    auto services = Services();
    {
        // Not in the system's store, and no CA file names it: neither login nor mail.
        ScopedEnv none("YEAREND_SMTP_CA_FILE", "");
        const mail::MailRunResult r = mail::SendDocumentsBySmtp(services, {"E001"});
        const QStringList errors = prompter.Texts(PromptKind::Error);
        ASSERT_EQ(errors.size(), 1) << prompter.Texts().join("|").toStdString();
        EXPECT_TRUE(errors[0].startsWith("Error #")) << errors[0].toStdString();
        EXPECT_TRUE(r.Sent.isEmpty());
        EXPECT_TRUE(sink.Messages().empty());
        // The certificate check fails before any login reaches the server.
        EXPECT_EQ(sink.AuthLog(), "");
    }
    ScopedEnv ca("YEAREND_SMTP_CA_FILE", cert.Cert());
    prompter.Clear();
    mail::MailRunResult r = mail::SendDocumentsBySmtp(services, {"E001"});
    EXPECT_EQ(prompter.Texts(), QStringList({"Email Sending completed."}));
    EXPECT_EQ(r.Sent, QStringList({"E001"}));
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_TRUE(sink.Messages()[0].Tls);
    EXPECT_TRUE(sink.Messages()[0].Authenticated);
    EXPECT_EQ(sink.Messages()[0].AuthLogin, "payroll");
    // One login line for the one mail.
    EXPECT_EQ(sink.AuthLog().trimmed().split('\n').size(), 1);
    EXPECT_TRUE(sink.AuthLog().contains("tls=True")) << sink.AuthLog().toStdString();
    // Passwords over the encrypted connection: nothing to warn about.
    prompter.Clear();
    r = mail::SendPasswordsBySmtp(services, {"E001"});
    EXPECT_EQ(prompter.Texts(), QStringList({"Email Sending completed."}));
    EXPECT_EQ(sink.Messages().size(), 2u);
}

TEST_P(SmtpMailing, TheSmtpPasswordIsKeptEncryptedWithTheUsersOwnKey) {
    // The profile as an earlier version left it: the password in clear.
    auto stored = [&] { return SelectOne(Db(), "SELECT PWD FROM EMAILPROFILE").Text("PWD"); };
    // Before any save the stored value is the clear password, and ReadMailProfile still accepts
    // it.
    ASSERT_EQ(stored(), "smtp-secret");
    auto p = mail::ReadMailProfile(Db());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Password, "smtp-secret");
    // Saving writes the password back with the "ENC1:" prefix, and reading it again gives the
    // clear password.
    mail::SaveMailProfile(Db(), *p);
    EXPECT_TRUE(stored().startsWith("ENC1:")) << stored().toStdString();
    EXPECT_FALSE(stored().contains("smtp-secret"));
    EXPECT_EQ(mail::ReadMailProfile(Db())->Password, "smtp-secret");
    const QFileInfo key(mail::MailKeyFile());
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.size(), 32);
    // The key must be 32 bytes, readable and writable by its owner only. The User flags are masked
    // out because Qt reports them for the current user alongside the Owner ones.
    EXPECT_EQ(key.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner);
    // The folder holding the key grants nothing to group or others.
    EXPECT_EQ(QFileInfo(key.absolutePath()).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                   QFile::WriteOther | QFile::ExeOther),
              QFileDevice::Permissions());

    // On another machine (no key, or another one) the password must be entered again: a run
    // with a login says so and sends nothing.
    const QString moved = key.absoluteFilePath() + ".elsewhere";
    // With the key moved away, the saved password cannot be read back.
    ASSERT_TRUE(QFile::rename(key.absoluteFilePath(), moved));
    SmtpSink sink({"--auth", "payroll:smtp-secret"});
    ASSERT_TRUE(sink.Running());
    SetProfile("IP", sink.Address());
    SetProfile("LOGIN_REQUIRED", "TRUE");
    // Allowing the plain login keeps the refusal of an unencrypted connection from being the error
    // this run reports.
    SetProfile("PLAIN_LOGIN", "T");
    SetQvn();
    auto services = Services();
    const mail::MailRunResult r = mail::SendDocumentsBySmtp(services, {"E001"});
    const QStringList errors = prompter.Texts(PromptKind::Error);
    ASSERT_EQ(errors.size(), 1) << prompter.Texts().join("|").toStdString();
    EXPECT_TRUE(errors[0].endsWith("Enter the SMTP password again in the mail profile."))
        << errors[0].toStdString();
    EXPECT_TRUE(r.Sent.isEmpty());
    EXPECT_TRUE(sink.Messages().empty());
    // Puts the key back where it was for what runs after this test.
    EXPECT_TRUE(QFile::rename(moved, key.absoluteFilePath()));
}
