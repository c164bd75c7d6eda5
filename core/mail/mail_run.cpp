/*
 * Carries out the mail window's SMTP runs and the employee-list queries behind them, working only
 * through the services in MailRunServices (database, prompter, progress bar, sender, PDF
 * encryptor, zip writer, window settings). RunPerEmployee is the shared loop: it checks the marks
 * and the profile, builds each employee's mail, and hands it to a MailTransport. SmtpTransport is
 * the SMTP transport, and SmtpPerEmployee wires it to the loop and warns afterwards about
 * unencrypted delivery. SendZippedDocuments takes a separate path that packs every marked
 * employee's documents into one zip mailed to the profile's own address. Each run collects the
 * files it writes in a RunFolder so the ending steps can delete them. CheckingReport lists the
 * employees whose mail was accepted.
 */
#include "mail/mail_run.h"

#include "app/query_clause.h"
#include "data/dialect.h"
#include "data/sql_helpers.h"
#include "mail/eiras_documents.h"
#include "mail/private_files.h"
#include "reports/list_report.h"

#include <QLocale>
#include <algorithm>
#include <set>

namespace ye::mail {

namespace {

// The status callback is optional, so an unset Status simply shows nothing.
void SetStatus(MailRunServices& s, const QString& text) {
    if (s.Status) s.Status(text);
}

// Login comes from MailProfile::Login, which is true only for LOGIN_REQUIRED "TRUE". The connect
// timeout comes from the services, not from the profile.
SmtpServer ServerOf(const MailRunServices& s, const MailProfile& p) {
    SmtpServer server;
    server.Address = p.Ip;
    server.Login = p.Login();
    server.AllowPlainLogin = p.AllowPlainLogin;
    server.User = p.Name;
    server.Password = p.Password;
    server.ConnectTimeoutSeconds = s.ConnectTimeoutSeconds;
    return server;
}

// A login needs the password: one that cannot be read on this machine stops the run.
bool PasswordReadable(MailRunServices& s, const MailProfile& p) {
    // A profile without login never needs the password, so a PasswordProblem is ignored there.
    // With login required, a non-empty PasswordProblem is shown as an error and the run stops
    // before anything is sent.
    if (!p.Login() || p.PasswordProblem.isEmpty()) return true;
    s.Prompt.Error(p.PasswordProblem);
    return false;
}

// Said at the end of a run whose mails carried passwords or unprotected documents to a server
// that offered no encryption.
void SayUnencrypted(MailRunServices& s, const MailProfile& p, const QString& what) {
    s.Prompt.Warning(QStringLiteral("The mail server %1 offered no encrypted connection: the "
                                    "mails of this run went unencrypted, and the %2 they carry "
                                    "could be read on the network.")
                         .arg(p.Ip, what));
}

// The profile's values copied over the window settings at every run (the password stays in
// the profile).
void CopyProfileToSettings(MailRunServices& s, const MailProfile& p) {
    // The password is deliberately left out; it is used only through ServerOf.
    s.Settings.Smtp = p.Ip;
    s.Settings.Name = p.Name;
    s.Settings.Email = p.Email;
}

// For example, code 550, text "Mailbox unavailable" and recipient R give "Error #550, Mailbox
// unavailable Email# R".
QString SendFailureText(const SendResult& r, const QString& recipient) {
    return QStringLiteral("Error #") + QString::number(r.Code) + QStringLiteral(", ") + r.Text +
           QStringLiteral(" Email# ") + recipient;
}

std::optional<MailProfile> LoadProfile(MailRunServices& s) {
    return ReadMailProfile(s.Data);
}

// An empty selection shows an information message and stops the run before the profile is read.
bool HasMarks(MailRunServices& s, const QStringList& marks) {
    if (!marks.isEmpty()) return true;
    s.Prompt.Information(QStringLiteral("No employee has been selected."));
    return false;
}

// The std::set keeps each employee number once and sorted, so Sent comes out sorted whatever the
// marking order was.
void FinishSent(MailRunResult& r, const std::set<QString>& sent) {
    r.Sent = QStringList(sent.begin(), sent.end());
}

// Deletes the run's files; each that cannot be deleted is reported.
void DeleteRunFiles(MailRunServices& s, RunFolder& folder) {
    // DeleteFiles is called once, in the loop's initialiser. The loop then shows the same error
    // once for each file it reports as undeleted; for example, two files left behind give two
    // messages.
    for (int i = 0, n = static_cast<int>(folder.DeleteFiles().size()); i < n; ++i)
        s.Prompt.Error(QStringLiteral("Error in deleting file"));
}

// SMTP: a message of its own per employee, from the profile's sender.
class SmtpTransport : public MailTransport {
public:
    // Keeps a reference to the services, so the transport must not outlive them.
    explicit SmtpTransport(MailRunServices& s) : s_(s) {}
    bool Begin(const MailProfile& p) override {
        // A password that cannot be read ends the run before the first employee. The server
        // settings and the sender are then fixed once for the whole run.
        if (!PasswordReadable(s_, p)) return false;
        server_ = ServerOf(s_, p);
        from_ = p.Email;
        return true;
    }
    TransportOutcome Send(const EmployeeMail& mail) override {
        MailMessage message;
        message.From = from_;
        message.To = mail.Employee.Email;
        message.Subject = mail.Subject;
        message.Text = mail.Text;
        message.Attachments = mail.Attachments;
        const SendResult r = s_.Sender.Send(server_, message);
        if (r.Ok) {
            // One accepted mail sent without encryption is enough to set the flag. It is never
            // reset, and SmtpPerEmployee reads it after the run.
            if (!r.Encrypted) SentUnencrypted = true;
            return TransportOutcome::Sent;
        }
        if (r.Code == SmtpNotEncrypted) {
            // Every further mail would meet the same server: the run ends, nothing was sent.
            s_.Prompt.Error(r.Text);
            return TransportOutcome::Abort;
        }
        s_.Prompt.Error(SendFailureText(r, mail.Employee.Email));
        return TransportOutcome::Failed;
    }
    // Public so that SmtpPerEmployee can inspect it once RunPerEmployee has returned.
    bool SentUnencrypted = false;

private:
    MailRunServices& s_;
    SmtpServer server_;
    QString from_;
};

}  // namespace

MailRunResult RunPerEmployee(MailRunServices& s, const QStringList& marks,
                             const PerEmployeeRun& run, MailTransport& transport) {
    MailRunResult result;
    if (!HasMarks(s, marks)) {
        result.Stopped = true;
        return result;
    }
    // The profile is read only after the marks check, so an empty selection never touches
    // EMAILPROFILE. CheckMailProfile has already shown its own message when it returns false.
    const std::optional<MailProfile> profile = LoadProfile(s);
    if (!CheckMailProfile(profile, s.Prompt)) {
        result.Stopped = true;
        return result;
    }
    const MailProfile& p = *profile;
    CopyProfileToSettings(s, p);
    // The window's temporary folder follows the profile's data path, and the run's files are
    // written there.
    s.Settings.TempDir = p.DataPath;
    RunFolder folder(p.DataPath);
    if (!folder.IsValid()) {
        s.Prompt.Error(QStringLiteral("The working folder cannot be created: ") + p.DataPath);
        result.Stopped = true;
        return result;
    }
    // Begin runs after the folder exists but before Ran is set. A transport that refuses therefore
    // leaves Ran false and Stopped true.
    if (!transport.Begin(p)) {
        result.Stopped = true;
        return result;  // the run folder goes with its files
    }
    result.Ran = true;
    const QDate today = s.Today.Today();
    std::set<QString> sent;

    ShowProgress(s.Bar, static_cast<int>(marks.size()), QString());
    for (const QString& empNo : marks) {
        // Each mark is looked up again. A number that no longer exists stops the whole run at
        // once, keeping the employees already sent and skipping the ending steps.
        const Row row =
            SelectOne(s.Data, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :EMPNO"),
                      {{QStringLiteral("EMPNO"), empNo}});
        if (row.IsEmpty()) {
            CloseProgress(s.Bar);
            s.Prompt.Information(QStringLiteral("Employee ") + empNo +
                                 QStringLiteral(" can not located, execution aborted !"));
            result.Stopped = true;
            FinishSent(result, sent);
            return result;  // the run folder goes with its files
        }
        EmployeeMail mail;
        mail.Employee = MailEmployeeFrom(row);
        const MailEmployee& e = mail.Employee;
        SetStatus(s, QStringLiteral("Sending To Employee(") + empNo + QLatin1Char(')'));
        s.Bar.SetMessage(QStringLiteral("Sending To Employee(") + empNo + QLatin1Char(')'));

        bool skip = false;
        if (run.Kind == MailKind::Documents) {
            mail.Subject = p.Desc1.isEmpty() ? QStringLiteral("Mail IRAS") : p.Desc1;
            mail.Text = FillMailText(p.Memo, e, today);
            // Only when PDF encryption is on does a blank password matter. Answering Yes (cancel)
            // leaves the loop and still runs the ending steps. Answering No skips just this
            // employee, with no failure counted.
            if (e.Password.isEmpty() && s.Settings.EncryptPdf()) {
                if (s.Prompt.AskYesNo(QStringLiteral("Password for ") + empNo +
                                      QStringLiteral(" is blank. ") +
                                      QStringLiteral("Cancel Operation?")))
                    break;
                skip = true;
            }
            if (!skip) {
                // Every document of the income year becomes its own protected PDF. The first
                // document that fails counts one failure for the employee and withholds his whole
                // mail. An employee with no documents gets the mail text with no attachments.
                for (const EirasRow& doc : EirasDocumentsOf(s.Data, s.Session, empNo)) {
                    const QString name =
                        run.QvnNames
                            ? QvnDocumentFileName(empNo, doc.Type, s.Session.IncomeYearText)
                            : DocumentFileName(empNo, doc.Type);
                    const QString path = folder.File(name);
                    QString error;
                    // With ENCRYPTEDPDF "NO" the user password is empty.
                    const QString password = s.Settings.EncryptPdf() ? e.Password : QString();
                    if (!EncryptMailPdf(s.Encryptor, doc.Report, path, password, &error)) {
                        s.Prompt.Error(error + QStringLiteral(" Email# ") + e.Email);
                        ++result.Failures;
                        skip = true;
                        break;
                    }
                    // A file is registered in the folder only after it has been written, so the
                    // ending steps delete exactly what the run created.
                    folder.Files() << path;
                    mail.Attachments.push_back({name, path, QStringLiteral("application/pdf")});
                }
            }
        } else {
            mail.Subject = p.Desc2.isEmpty() ? QStringLiteral("IRAS Password") : p.Desc2;
            const QString name = PasswordFileName(empNo, s.Session.IncomeYearText);
            const QString path = folder.File(name);
            QString error;
            // The password text (Memo3 with its placeholders filled) goes into a UTF-8 file
            // attached to the mail. The mail body is Memo2.
            if (!WritePrivateFile(path, FillMailText(p.Memo3, e, today).toUtf8(), &error)) {
                s.Prompt.Error(error);
                ++result.Failures;
                skip = true;
            } else {
                folder.Files() << path;
                mail.Attachments.push_back({name, path, QStringLiteral("text/plain")});
                mail.Text = FillMailText(p.Memo2, e, today);
            }
        }
        if (!skip) {
            // Failed moves on to the next employee. Abort returns at once: no completion message,
            // no report and no file deletion here.
            switch (transport.Send(mail)) {
            case TransportOutcome::Sent:
                sent.insert(empNo);
                ++result.Mails;
                break;
            case TransportOutcome::Failed:
                ++result.Failures;
                break;
            case TransportOutcome::Abort:
                ++result.Failures;
                CloseProgress(s.Bar);
                result.Stopped = true;
                FinishSent(result, sent);
                return result;  // the run folder goes with its files
            }
        }
        // When StepProgress returns false the loop stops, but the ending steps still run for the
        // mails sent so far.
        if (!StepProgress(s.Bar)) break;
    }
    CloseProgress(s.Bar);

    // Ending steps.
    DeleteRunFiles(s, folder);
    FinishSent(result, sent);
    if (!run.Completed.isEmpty()) s.Prompt.Information(run.Completed);
    // The report is built from result.Sent, so only employees whose mail the server accepted
    // appear in it.
    if (run.Report && s.ShowReport)
        s.ShowReport(CheckingReport(s.Data, s.Session, result.Sent, today));
    SetStatus(s, QStringLiteral("Send Completed"));
    return result;
}

namespace {

MailRunResult SmtpPerEmployee(MailRunServices& s, const QStringList& marks, MailKind kind,
                              bool qvn) {
    SmtpTransport transport(s);
    PerEmployeeRun run;
    run.Kind = kind;
    // QVN file names apply only to documents. With QVN set, a password run only changes its
    // completion message. For example, QVN on with Passwords gives "Email Sending completed.",
    // while QVN off with Documents leaves Completed empty, so no message is shown. Report stays
    // false, so these SMTP runs end without the checking report.
    run.QvnNames = qvn && kind == MailKind::Documents;
    if (qvn)
        run.Completed = QStringLiteral("Email Sending completed.");
    else if (kind == MailKind::Passwords)
        run.Completed = QStringLiteral("Password Sending completed.");
    const MailRunResult result = RunPerEmployee(s, marks, run, transport);
    // Passwords always count as exposed. Documents count as exposed only when PDF encryption is
    // off. The profile is read again here because RunPerEmployee does not return it.
    const bool exposed = kind == MailKind::Passwords || !s.Settings.EncryptPdf();
    if (transport.SentUnencrypted && exposed)
        if (const auto p = LoadProfile(s))
            SayUnencrypted(s, *p,
                           kind == MailKind::Passwords ? QStringLiteral("passwords")
                                                       : QStringLiteral("unprotected documents"));
    return result;
}

}  // namespace

bool MailListOrderColumn(const QString& column) {
    static const QStringList allowed = {QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"),
                                        QStringLiteral("EMAIL_AC_NO"),
                                        QStringLiteral("DEPARTMENT_CODE")};
    return allowed.contains(column);
}

std::vector<MailListRow> MailEmployeeList(Connection& c, const SessionContext& session,
                                          const SqlClause& selection, const QString& orderColumn) {
    // The column is pasted into the SQL text, so only the four listed names reach it. Anything
    // else, for example "SALARY", falls back to EMP_NO. EMP_NO is appended as a second key so that
    // equal values keep a fixed order.
    const QString order = MailListOrderColumn(orderColumn) ? orderColumn : QStringLiteral("EMP_NO");
    // The user's restriction and the selection are combined inside the subquery, so they narrow
    // the employees before the mail-address filter.
    const SqlClause inner = CombineClauses({session.UserQueryClause, selection});
    QVariantMap params = inner.Params;
    params.insert(QStringLiteral("MAILUSER"), session.UserId);
    params.insert(QStringLiteral("MAILYEAR"), session.IncomeYearText);
    const QString sql =
        QStringLiteral(
            "SELECT EMPLOYEE.EMAIL_AC_NO, EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.EMP_NAME, "
            "EMPLOYEE.EMP_NO FROM EMPLOYEE WHERE EMPLOYEE.EMP_NO IN (SELECT EMPSERV.EMP_NO FROM "
            "EMPSERV, EMPLOYEE, E_IRAS WHERE EMPSERV.USERID = :MAILUSER AND EMPLOYEE.EMP_NO = "
            "EMPSERV.EMP_NO AND E_IRAS.EMPNO = EMPSERV.EMP_NO AND E_IRAS.YEAR = :MAILYEAR") +
        AndText(inner) + QStringLiteral(") AND EMPLOYEE.EMAIL_AC_NO <> '' ORDER BY EMPLOYEE.") +
        order + QStringLiteral(", EMPLOYEE.EMP_NO");
    std::vector<MailListRow> out;
    for (const Row& r : SelectRows(c, sql, params))
        out.push_back({r.Text(QStringLiteral("EMP_NO")), r.Text(QStringLiteral("EMP_NAME")),
                       r.Text(QStringLiteral("EMAIL_AC_NO")),
                       r.Text(QStringLiteral("DEPARTMENT_CODE"))});
    return out;
}

SqlClause MailSelectionClause(Connection& c, const QString& code, Prompter& prompter) {
    return BuildQueryClause(c, ConditionTable::QUERY, code, prompter);
}

QStringList SelectAllMarks(Connection& c, const SessionContext& session, const SqlClause& selection,
                           const std::vector<MailListRow>& list) {
    QVariantMap params = selection.Params;
    params.insert(QStringLiteral("MAILUSER"), session.UserId);
    std::set<QString> chosen;
    // This query ignores the document year and the mail address. Intersecting its result with the
    // displayed list keeps only listed employees, in list order.
    for (const Row& r : SelectRows(c,
                                   QStringLiteral("SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE, EMPSERV "
                                                  "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND "
                                                  "EMPSERV.USERID = :MAILUSER") +
                                       AndText(selection),
                                   params))
        chosen.insert(r.Text(QStringLiteral("EMP_NO")));
    QStringList marks;
    for (const MailListRow& row : list)
        if (chosen.count(row.EmpNo)) marks << row.EmpNo;
    return marks;
}

bool QvnSetting(Connection& c) {
    // True only when CustomSetting returns exactly "QVN".
    return CustomSetting(c, QStringLiteral("CUSTOMID1"), QStringLiteral("QVN")) ==
           QLatin1String("QVN");
}

MailRunResult SendDocumentsBySmtp(MailRunServices& s, const QStringList& marks) {
    bool qvn = false;
    try {
        // A database error while reading the setting is shown and stops the run before either
        // mailing starts.
        qvn = QvnSetting(s.Data);
    } catch (const DbError& e) {
        s.Prompt.Error(e.Message);
        MailRunResult r;
        r.Stopped = true;
        return r;
    }
    // With QVN each employee gets his own mail; otherwise every document goes in one zip to the
    // sender.
    return qvn ? SendDocumentsPerEmployee(s, marks, true) : SendZippedDocuments(s, marks);
}

MailRunResult SendDocumentsPerEmployee(MailRunServices& s, const QStringList& marks, bool qvn) {
    try {
        return SmtpPerEmployee(s, marks, MailKind::Documents, qvn);
    } catch (const DbError& e) {
        // The error may come from inside the loop, so the progress bar is closed here. The
        // returned result is a new one marked only as stopped.
        CloseProgress(s.Bar);
        s.Prompt.Error(e.Message);
        MailRunResult r;
        r.Stopped = true;
        return r;
    }
}

MailRunResult SendPasswordsBySmtp(MailRunServices& s, const QStringList& marks) {
    try {
        bool qvn = QvnSetting(s.Data);
        return SmtpPerEmployee(s, marks, MailKind::Passwords, qvn);
    } catch (const std::exception&) {
        CloseProgress(s.Bar);
        s.Prompt.Information(QStringLiteral("Please check SMTP server configuration on your PC."));
        MailRunResult r;
        r.Stopped = true;
        return r;
    }
}

MailRunResult SendZippedDocuments(MailRunServices& s, const QStringList& marks) {
    MailRunResult result;
    if (!HasMarks(s, marks)) {
        result.Stopped = true;
        return result;
    }
    try {
        const std::optional<MailProfile> profile = LoadProfile(s);
        if (!CheckMailProfile(profile, s.Prompt)) {
            result.Stopped = true;
            return result;
        }
        const MailProfile& p = *profile;
        if (!PasswordReadable(s, p)) {
            result.Stopped = true;
            return result;
        }
        CopyProfileToSettings(s, p);
        // A private folder of its own replaces the shared "IRAS" folder of the temporary folder.
        RunFolder folder{QString()};
        if (!folder.IsValid()) {
            s.Prompt.Error(QStringLiteral("The working folder cannot be created."));
            result.Stopped = true;
            return result;
        }
        result.Ran = true;
        MailMessage message;
        message.From = p.Email;
        message.To = p.Email;
        message.Subject = QStringLiteral("IRAS Document");
        // Memo goes out as stored, without FillMailText, because a single mail has no one employee
        // to fill it for.
        message.Text = p.Memo;  // as stored: no placeholders are filled

        std::set<QString> sent;
        std::vector<ZipEntry> entries;
        ShowProgress(s.Bar, static_cast<int>(marks.size()), QString());
        for (const QString& empNo : marks) {
            SetStatus(s, QStringLiteral("Process Employee(") + empNo + QLatin1Char(')'));
            s.Bar.SetMessage(QStringLiteral("Process Employee(") + empNo + QLatin1Char(')'));
            // Documents are only collected in memory here. An employee with none adds no entry and
            // is not recorded as sent.
            const std::vector<EirasRow> docs = EirasDocumentsOf(s.Data, s.Session, empNo);
            for (const EirasRow& doc : docs)
                entries.push_back(
                    {ZipEntryName(empNo, doc.Type, s.Session.IncomeYearText), doc.Report});
            if (!docs.empty()) sent.insert(empNo);
            if (!StepProgress(s.Bar)) break;
        }
        CloseProgress(s.Bar);
        SetStatus(s, QStringLiteral("Process Completed"));

        const QString zipName = QStringLiteral("IRAS_DOCUMENT.ZIP");
        const QString zipPath = folder.File(zipName);
        QString error;
        // The zip path is registered before writing, so a partly written archive is deleted too.
        folder.Files() << zipPath;
        if (!s.Zip.Write(zipPath, entries, &error)) {
            s.Prompt.Error(error);
            ++result.Failures;
        } else {
            message.Attachments.push_back({zipName, zipPath, QStringLiteral("application/zip")});
            const SendResult r = s.Sender.Send(ServerOf(s, p), message);
            if (r.Ok) {
                ++result.Mails;
                // The collected employees count as sent only after the server has accepted the
                // single mail. A refused mail leaves Sent empty.
                FinishSent(result, sent);
                // Here the warning comes straight after sending, since the zip's documents are
                // never protected.
                if (!r.Encrypted) SayUnencrypted(s, p, QStringLiteral("unprotected documents"));
            } else if (r.Code == SmtpNotEncrypted) {
                ++result.Failures;
                s.Prompt.Error(r.Text);
            } else {
                ++result.Failures;
                s.Prompt.Error(SendFailureText(r, p.Email));
            }
        }
        DeleteRunFiles(s, folder);
    } catch (const DbError& e) {
        CloseProgress(s.Bar);
        s.Prompt.Error(e.Message);
        result.Stopped = true;
    }
    return result;
}

reports::Document CheckingReport(Connection& c, const SessionContext& session,
                                 const QStringList& sent, const QDate& today) {
    reports::TextListReport report;
    report.Title = QStringLiteral("Mail IRAS Checking Report");
    // The English locale with "MMM yyyy" gives a month such as "Mar" and a four-digit year,
    // whatever the user's own locale.
    const QString month = QLocale(QLocale::English).toString(today, QStringLiteral("MMM yyyy"));
    report.Headings << session.CompanyName
                    << QStringLiteral("Mail IRAS Form ") + month + QLatin1Char(' ') +
                           QStringLiteral("successful send out employee listing")
                    << QStringLiteral("%1 %2 %3")
                           .arg(QStringLiteral("Employee No"), -16)
                           .arg(QStringLiteral("Employee Name"), -40)
                           .arg(QStringLiteral("Email Address"));
    // With nothing sent, no query runs and the report holds only its headings.
    if (!sent.isEmpty()) {
        const SqlClause in = AddCodeInList(sent, QStringLiteral("EMP_NO"), QString());
        for (const Row& r : SelectRows(c,
                                       QStringLiteral("SELECT EMP_NO, EMP_NAME, EMAIL_AC_NO, "
                                                      "TERMINATION_DATE FROM EMPLOYEE WHERE ") +
                                           in.Text + QStringLiteral(" ORDER BY EMP_NO"),
                                       in.Params))
            if (NotTerminatedBeforeMonth(r.Date(QStringLiteral("TERMINATION_DATE")), today))
                report.Lines << QStringLiteral("%1 %2 %3")
                                    .arg(r.Text(QStringLiteral("EMP_NO")), -16)
                                    .arg(r.Text(QStringLiteral("EMP_NAME")).left(40), -40)
                                    .arg(r.Text(QStringLiteral("EMAIL_AC_NO")));
    }
    return reports::BuildTextListDocument(report);
}

}  // namespace ye::mail
