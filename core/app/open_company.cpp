/*
 * Opens one company in a fixed order of steps and reports how it ended as an OpenOutcome, with
 * dialogs supplied by the CompanyFrontEnd. Each failing step returns early, so later steps rely on
 * earlier ones. The data must open and hold every required table before the login, and the login
 * must succeed before rights are checked. The user's employee rows must be prepared before the
 * main window is shown. The connection is handed back through dataConnection, which the caller
 * keeps after the main window closes.
 */
#include "app/open_company.h"

#include "data/query.h"
#include "data/schema.h"
#include "mail/smtp.h"

#include <QFileInfo>

namespace ye {

QString NoAccessMessage() {
    return QStringLiteral(
        "Sorry, you do not have access for IRAS application.\nThe application will terminated.");
}

namespace {
// The year's IRAS parameters are complete when the person, designation and e-mail address
// are filled in (an empty text counts as missing, as a NULL does).
bool YearParametersComplete(Connection& c, const QString& yearText) {
    // TRIM inside COALESCE makes NULL, '' and blank text such as '  ' all count as missing.
    const Row row = SelectOne(c,
                              QStringLiteral("SELECT YEAR FROM IR8APARA WHERE YEAR = :YEAR "
                                             "AND COALESCE(TRIM(AUTHORISED_PERSON), '') <> '' "
                                             "AND COALESCE(TRIM(DESIGNATION), '') <> '' "
                                             "AND COALESCE(TRIM(EMAIL_ADDR), '') <> ''"),
                              {{QStringLiteral("YEAR"), yearText}});
    return !row.IsEmpty();
}
}  // namespace

OpenOutcome OpenCompany(const OpenCompanyRequest& request, CompanyFrontEnd& frontEnd,
                        Prompter& prompter, Progress& progress,
                        std::unique_ptr<Connection>& dataConnection) {
    const StartupSettings& settings = *request.Settings;
    const QString code = request.CompanyCode;

    // Reset first, so a failed opening leaves no connection to a previous company.
    dataConnection.reset();
    QString error;
    auto data = OpenCompanyData(settings, code, false, &error);
    if (!data) {
        prompter.Error(error);
        return OpenOutcome::NotOpened;
    }
    // Checked before the connection is kept. On failure the new connection is released with data,
    // and dataConnection stays empty.
    const QStringList missing = MissingCompanyTables(*data);
    if (!missing.isEmpty()) {
        prompter.Error(QStringLiteral("The data of company %1 lack the table(s): %2")
                           .arg(code, missing.join(", ")));
        return OpenOutcome::NotOpened;
    }
    dataConnection = std::move(data);
    Connection& c = *dataConnection;

    SessionContext session;
    session.TempFolder = request.TempFolder;
    mail::SetSmtpCaFileSetting(settings.SmtpCaFile);
    session.DataFolder = DataFolderOf(settings, code);

    // A refused login keeps the opened connection in dataConnection.
    if (!frontEnd.RunLogin(c, session)) return OpenOutcome::LoginRefused;

    session.CompanyCode = code;
    // ProgramFolder is joined without a separator, so it must already end with one.
    session.SelectCompanyEnabled =
        QFileInfo::exists(settings.ProgramFolder + QStringLiteral("COMDLL.DLL"));

    try {
        // Either right is enough; access is refused only when the user has neither.
        if (!HasMenuRight(c, session.UserId, QStringLiteral("PayHistory1")) &&
            !HasMenuRight(c, session.UserId, QStringLiteral("Processitem"))) {
            prompter.Error(NoAccessMessage());
            return OpenOutcome::NoAccess;
        }
        const Row company =
            SelectOne(c, QStringLiteral("SELECT COMPANY FROM PAYPARA1 WHERE YEAR = :YEAR"),
                      {{QStringLiteral("YEAR"), session.IncomeYearText}});
        // A missing year row gives the Text of an empty Row here, with no warning.
        session.CompanyName = company.Text(QStringLiteral("COMPANY"));
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return OpenOutcome::Stopped;
    }

    progress.Show(0, QStringLiteral("Initialing login...."));
    const bool prepared = frontEnd.PrepareUserEmployees(c, session, progress);
    // The progress is closed before the result is tested, so it never stays on screen after a
    // failure.
    progress.Close();
    // Without the user's employee rows every run would see no employee, or stale ones, and
    // report an empty result as done.
    if (!prepared) return OpenOutcome::Stopped;

    try {
        // An error here is only shown and the opening goes on.
        Execute(c, QStringLiteral("UPDATE IRDX8A SET FURNITURE_INDICATOR = '' "
                                  "WHERE RESIDENCE_VALUE = 0 OR RESIDENCE_VALUE IS NULL"));
    } catch (const DbError& e) {
        prompter.Error(e.Message);
    }

    // A DbError leaves complete false, so the setup is opened rather than skipped.
    bool complete = false;
    try {
        complete = YearParametersComplete(c, session.IncomeYearText);
    } catch (const DbError& e) {
        prompter.Error(e.Message);
    }
    // The parameters are not checked again after the setup; the main window opens either way.
    if (!complete) frontEnd.OpenParameterSetup(c, session);

    frontEnd.ShowMainWindow(c, session);
    return OpenOutcome::Closed;
}

}  // namespace ye
