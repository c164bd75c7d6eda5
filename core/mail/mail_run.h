#pragma once
// The mail window's work without its widgets: the employee list and its selection, and the
// runs: SMTP (documents per employee, the zipped documents to the sender, the passwords), MS
// Exchange and Lotus Notes (documents and passwords). The per-employee runs share one loop: the
// profile check, the mail texts, the protected document files, the password file, the
// blank-password question, the ending steps and the checking report; the transport is the part
// that differs.

#include "app/session.h"
#include "mail/exchange.h"
#include "mail/lotus_notes.h"
#include "mail/mail_profile.h"
#include "mail/mail_settings.h"
#include "mail/mail_texts.h"
#include "mail/pdf_encrypt.h"
#include "mail/smtp.h"
#include "mail/zip_archive.h"
#include "reports/page_model.h"
#include "util/clock.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <functional>

namespace ye::mail {

struct MailListRow {
    QString EmpNo, Name, Email, Department;
};

// The columns the list can be ordered by (the titles' columns): EMP_NO, EMP_NAME, EMAIL_AC_NO,
// DEPARTMENT_CODE.
bool MailListOrderColumn(const QString& column);

// The employee list: the user's employees (under his restriction) that have a document of the
// income year and a mail address, narrowed by the saved selection's condition, ordered by
// column. Throws DbError.
std::vector<MailListRow> MailEmployeeList(Connection& c, const SessionContext& session,
                                          const SqlClause& selection, const QString& orderColumn);
// The condition of a saved selection ("Refresh Query", "Select &All"): the QUERY rows of the
// code; empty for a code without rows.
SqlClause MailSelectionClause(Connection& c, const QString& code, Prompter& prompter);
// "Select &All": of the listed employees, those the saved selection's condition selects among
// the user's employees, in list order. Throws DbError.
QStringList SelectAllMarks(Connection& c, const SessionContext& session, const SqlClause& selection,
                           const std::vector<MailListRow>& list);

struct MailRunServices {
    Connection& Data;
    const SessionContext& Session;
    Prompter& Prompt;
    Progress& Bar;
    const Clock& Today;
    MailSender& Sender;
    PdfEncryptor& Encryptor;
    ZipWriter& Zip;
    MailWindowSettings& Settings;
    std::function<void(const QString&)> Status = {};  // the first status panel
    int ConnectTimeoutSeconds = 30;
    // Shows the checking report of a run ("Mail IRAS Checking Report"); unset: not shown.
    std::function<void(const reports::Document&)> ShowReport = {};
};

struct MailRunResult {
    bool Ran = false;      // the run got past its checks
    bool Stopped = false;  // a message stopped it (no selection, profile, missing employee)
    QStringList Sent;      // employees whose mail the server accepted, sorted
    int Failures = 0;      // mails the server refused or that could not be made
    int Mails = 0;         // mails accepted
};

enum class MailKind { Documents, Passwords };

// One employee's mail as the shared loop makes it: the filled text, the subject and the files
// written for him in the run's folder.
struct EmployeeMail {
    MailEmployee Employee;
    QString Subject, Text;
    std::vector<MailAttachment> Attachments;
};

enum class TransportOutcome {
    Sent,    // the mail system accepted the mail
    Failed,  // not sent (the reason was shown); the run goes on with the next employee
    Abort,   // not sent (the reason was shown); the run ends without its ending steps
};

// What differs between the transports of a per-employee run.
class MailTransport {
public:
    virtual ~MailTransport() = default;
    // After the profile check, before the first employee; false ends the run without its ending
    // steps (the reason was shown).
    virtual bool Begin(const MailProfile&) { return true; }
    virtual TransportOutcome Send(const EmployeeMail& mail) = 0;
};

struct PerEmployeeRun {
    MailKind Kind = MailKind::Documents;
    bool QvnNames = false;  // document files named "ZRB_YA..." (the QVN site setting)
    QString Completed;      // the completion message of the ending steps ("" none)
    bool Report = false;    // the checking report at the end
};

// The per-employee loop shared by every transport: the marks checked, CheckMailProfile, the
// profile copied over the window settings, then for each marked employee in the order marked his
// mail (documents: the blank-password question and the protected document files; passwords: the
// password file), handed to the transport; then the ending steps (the run's files deleted, the
// completion message, the checking report, "Send Completed"). An employee joins the sent list
// only when the transport accepted his mail. Throws DbError and what the transport throws; the
// run's files go in every case.
MailRunResult RunPerEmployee(MailRunServices& s, const QStringList& marks,
                             const PerEmployeeRun& run, MailTransport& transport);

// "IRAS By SMTP": per employee with the QVN site setting, otherwise the zipped mailing.
MailRunResult SendDocumentsBySmtp(MailRunServices& s, const QStringList& marks);
// The SMTP document mailing per employee (the QVN site setting).
MailRunResult SendDocumentsPerEmployee(MailRunServices& s, const QStringList& marks, bool qvn);
// The zipped document mailing: one mail to the profile's own address.
MailRunResult SendZippedDocuments(MailRunServices& s, const QStringList& marks);
// "Password By SMTP".
MailRunResult SendPasswordsBySmtp(MailRunServices& s, const QStringList& marks);

// "IRAS By Exchange Server" and "Password By Exchange Server": the window's session opened
// first when it is not open (a failed log-on sends nothing), then one message per employee
// through the run's composer; "Password Sending completed.", or "IRAS Sending completed." and the
// checking report. An exception from the mail system shows "Please check MS Exchanges server
// configuration on your PC.".
MailRunResult SendByExchange(MailRunServices& s, ExchangeConnection& connection,
                             const QStringList& marks, MailKind kind);
// "IRAS By Lotus Note" and "Password By Lotus Notes": a Lotus Notes session of the run with the
// profile's Lotus Notes settings, one Notes document per employee; "Password Sending completed."
// or the checking report. Any failure of Lotus Notes shows "Please check Lotus Notes
// configuration on your PC." and ends the run without its ending steps.
MailRunResult SendByLotusNotes(MailRunServices& s, NotesAutomation& notes, const QStringList& marks,
                               MailKind kind);

// Whether the QVN site setting is on. Throws DbError.
bool QvnSetting(Connection& c);

// The checking report of a run: the employees sent, in EMP_NO order, not terminated before
// today's month. Throws DbError.
reports::Document CheckingReport(Connection& c, const SessionContext& session,
                                 const QStringList& sent, const QDate& today);

}  // namespace ye::mail
