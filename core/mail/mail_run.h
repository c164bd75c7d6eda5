#pragma once
// The mail window's work without its widgets: the employee list and its selection, and the
// SMTP runs (documents per employee, the zipped documents to the sender, the passwords), with
// their shared rules: the profile check, the mail texts, the protected document files, the
// blank-password question and the ending steps.

#include "app/session.h"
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
};

struct MailRunResult {
    bool Ran = false;      // the run got past its checks
    bool Stopped = false;  // a message stopped it (no selection, profile, missing employee)
    QStringList Sent;      // employees whose mail the server accepted, sorted
    int Failures = 0;      // mails the server refused or that could not be made
    int Mails = 0;         // mails accepted
};

// "IRAS By SMTP": per employee with the QVN site setting, otherwise the zipped mailing.
MailRunResult SendDocumentsBySmtp(MailRunServices& s, const QStringList& marks);
// The SMTP document mailing per employee (the QVN site setting).
MailRunResult SendDocumentsPerEmployee(MailRunServices& s, const QStringList& marks, bool qvn);
// The zipped document mailing: one mail to the profile's own address.
MailRunResult SendZippedDocuments(MailRunServices& s, const QStringList& marks);
// "Password By SMTP".
MailRunResult SendPasswordsBySmtp(MailRunServices& s, const QStringList& marks);

// Whether the QVN site setting is on. Throws DbError.
bool QvnSetting(Connection& c);

// The checking report of a run: the employees sent, in EMP_NO order, not terminated before
// today's month. Throws DbError.
reports::Document CheckingReport(Connection& c, const SessionContext& session,
                                 const QStringList& sent, const QDate& today);

}  // namespace ye::mail
