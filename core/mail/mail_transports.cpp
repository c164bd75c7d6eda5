// The MS Exchange and Lotus Notes runs of the mail window: the shared per-employee loop with
// their transports.

#include "data/connection.h"
#include "mail/mail_run.h"
#include "util/progress.h"

namespace ye::mail {

namespace {

// Every early exit returns this result: Stopped is set and every other member keeps its default.
MailRunResult StoppedRun() {
    MailRunResult r;
    r.Stopped = true;
    return r;
}

// MS Exchange: each employee's mail goes through the run's composer.
class ExchangeTransport : public MailTransport {
public:
    explicit ExchangeTransport(ExchangeComposer& composer) : composer_(composer) {}
    // Each employee gets one new message, and attachments are passed by path only.
    TransportOutcome Send(const EmployeeMail& mail) override {
        ExchangeMessage message;
        message.To = mail.Employee.Email;
        message.Subject = mail.Subject;
        message.Body = mail.Text;
        for (const MailAttachment& a : mail.Attachments) message.Attachments << a.Path;
        // A message the composer rejects is reported as Failed, not Abort.
        return composer_.Send(message) ? TransportOutcome::Sent : TransportOutcome::Failed;
    }

private:
    ExchangeComposer& composer_;
};

// Lotus Notes: a session of the run on the profile's mail database, one document per employee.
// Any failure ends the run.
class NotesTransport : public MailTransport {
public:
    NotesTransport(NotesAutomation& notes, Prompter& prompter)
        : notes_(notes), prompter_(prompter) {}
    // The automation is released whenever the transport is destroyed, including when an exception
    // leaves the try block in SendByLotusNotes.
    ~NotesTransport() override { notes_.Release(); }

    // The steps run in this order, and the first exception stops the rest and shows the
    // configuration hint. An unavailable Notes reports its reason as an error instead.
    bool Begin(const MailProfile& p) override {
        const QString unavailable = notes_.UnavailableReason();
        if (!unavailable.isEmpty()) {
            prompter_.Error(unavailable);
            return false;
        }
        try {
            notes_.OpenSession();
            // With a user name the session starts under that name; without one it starts with the
            // password alone.
            if (!p.LotusUser.isEmpty())
                notes_.InitializeUsingNotesUserName(p.LotusUser, p.LotusPassword);
            else
                notes_.Initialize(p.LotusPassword);
            notes_.GetDbDirectory(p.LotusServer);
            notes_.OpenDatabase(p.LotusFile, true);
            return true;
        } catch (const std::exception&) {
            prompter_.Information(QString::fromLatin1(kNotesCheckConfiguration));
            return false;
        }
    }

    TransportOutcome Send(const EmployeeMail& mail) override {
        try {
            // Each document is built as the SendTo and Subject items, then a rich-text Body styled
            // with the body font, then the lines, the attachments, a save and a send.
            notes_.CreateDocument();
            notes_.AppendItemValue(QStringLiteral("SendTo"), mail.Employee.Email);
            notes_.AppendItemValue(QStringLiteral("Subject"), mail.Subject);
            notes_.CreateRichTextItem(QStringLiteral("Body"));
            notes_.CreateRichTextStyle();
            notes_.SetNotesFont(kNotesBodyFont);
            notes_.AppendStyle();
            // The body keeps the lines of the text: one text and one new line each.
            if (!mail.Text.isEmpty())
                for (const QString& line : mail.Text.split(QLatin1Char('\n'))) {
                    notes_.AppendText(line);
                    notes_.AddNewLine(1, false);
                }
            for (const MailAttachment& a : mail.Attachments)
                notes_.EmbedObject(kNotesEmbedAttachment, QString(), a.Path,
                                   QStringLiteral("Booking"));
            // The document is saved before it is sent.
            notes_.Save(true, false);
            notes_.Send(false);
            return TransportOutcome::Sent;
        } catch (const std::exception&) {
            prompter_.Information(QString::fromLatin1(kNotesCheckConfiguration));
            return TransportOutcome::Abort;
        }
    }

private:
    NotesAutomation& notes_;
    Prompter& prompter_;
};

}  // namespace

MailRunResult SendByExchange(MailRunServices& s, ExchangeConnection& connection,
                             const QStringList& marks, MailKind kind) {
    // An empty selection stops before any logon is attempted.
    if (marks.isEmpty()) {
        s.Prompt.Information(QStringLiteral("No employee has been selected."));
        return StoppedRun();
    }
    try {
        // A logon is attempted only when the connection is not already open, and a failed logon
        // stops the run.
        if (!connection.IsOpen() && !connection.LogOn(s.Prompt)) return StoppedRun();
        ExchangeComposer composer(connection.Mapi(), s.Prompt);
        ExchangeTransport transport(composer);
        PerEmployeeRun run;
        run.Kind = kind;
        // The completion text depends on the kind, and only a Documents run asks for the report.
        run.Completed = kind == MailKind::Passwords ? QStringLiteral("Password Sending completed.")
                                                    : QStringLiteral("IRAS Sending completed.");
        run.Report = kind == MailKind::Documents;
        return RunPerEmployee(s, marks, run, transport);
    } catch (const DbError& e) {
        CloseProgress(s.Bar);
        s.Prompt.Error(e.Message);
    } catch (const std::exception&) {
        CloseProgress(s.Bar);
        s.Prompt.Information(QString::fromLatin1(kExchangeCheckConfiguration));
    }
    return StoppedRun();
}

MailRunResult SendByLotusNotes(MailRunServices& s, NotesAutomation& notes, const QStringList& marks,
                               MailKind kind) {
    try {
        NotesTransport transport(notes, s.Prompt);
        PerEmployeeRun run;
        run.Kind = kind;
        // Only a Passwords run sets a completion text here; for other kinds Completed keeps its
        // default.
        if (kind == MailKind::Passwords)
            run.Completed = QStringLiteral("Password Sending completed.");
        run.Report = kind == MailKind::Documents;
        return RunPerEmployee(s, marks, run, transport);
    } catch (const DbError& e) {
        CloseProgress(s.Bar);
        s.Prompt.Error(e.Message);
    } catch (const std::exception&) {
        CloseProgress(s.Bar);
        s.Prompt.Information(QString::fromLatin1(kNotesCheckConfiguration));
    }
    // Reached only after one of the handlers above has run.
    return StoppedRun();
}

}  // namespace ye::mail
