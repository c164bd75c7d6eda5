#pragma once
// The desktop's side of opening a company: the login dialog, the employee preparation, the
// IRAS Parameter Setup and the main window. Windows that later work replaces are stand-ins
// here: the login accepts the user "MASTER" and the main window shows the session figures.

#include "app/open_company.h"
#include "util/clock.h"

class QWidget;

namespace ye::gui {

class GuiFrontEnd : public CompanyFrontEnd {
public:
    GuiFrontEnd(Prompter& prompter, const Clock& clock) : prompter_(prompter), clock_(clock) {}
    bool RunLogin(Connection& data, SessionContext& session) override;
    void PrepareUserEmployees(Connection& data, SessionContext& session, Progress& progress) override;
    void OpenParameterSetup(Connection& data, SessionContext& session) override;
    void ShowMainWindow(Connection& data, SessionContext& session) override;

private:
    Prompter& prompter_;
    const Clock& clock_;
};

}  // namespace ye::gui
