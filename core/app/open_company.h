#pragma once
// Opening a company ("&OK" of the company window): connect to its data, log in, check the
// user's access, prepare the user's employee rows, clean IRDX8A, make sure the year's IRAS
// parameters are complete and show the main window.

#include "app/session.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <memory>

namespace ye {

// What the front end supplies while a company is opened.
class CompanyFrontEnd {
public:
    virtual ~CompanyFrontEnd() = default;
    // The login dialog. Returns false when the login is not accepted; on acceptance the
    // session's UserId, rights and PrintDate are filled.
    virtual bool RunLogin(Connection& data, SessionContext& session) = 0;
    // Prepares the user's employee rows (age, service, latest progression). Returns false
    // when they could not be prepared (the message was shown): the opening stops there.
    virtual bool PrepareUserEmployees(Connection& data, SessionContext& session,
                                      Progress& progress) = 0;
    // The IRAS Parameter Setup, opened when the year's parameters are incomplete.
    virtual void OpenParameterSetup(Connection& data, SessionContext& session) = 0;
    // The main window, shown modally; returns when it closes.
    virtual void ShowMainWindow(Connection& data, SessionContext& session) = 0;
};

enum class OpenOutcome {
    Closed,        // the main window was shown and closed: back to the company list
    NotOpened,     // the company's data could not be opened (the error was shown)
    LoginRefused,  // the login was not accepted
    NoAccess,      // the user has no access to this program: the program ends
    Stopped        // a store error after the login stopped the opening (the error was shown)
};

struct OpenCompanyRequest {
    const StartupSettings* Settings = nullptr;
    QString CompanyCode;
    QString TempFolder;
};

// Runs the steps for one company. dataConnection receives the company data connection and
// keeps it after the main window closes (until the next company is opened).
OpenOutcome OpenCompany(const OpenCompanyRequest& request, CompanyFrontEnd& frontEnd,
                        Prompter& prompter, Progress& progress,
                        std::unique_ptr<Connection>& dataConnection);

// "Sorry, you do not have access for IRAS application." and the second line.
QString NoAccessMessage();

}  // namespace ye
