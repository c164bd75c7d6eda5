#pragma once
// The desktop's side of opening a company: the login dialog, the employee preparation, the
// IRAS Parameter Setup and the main window.

#include "app/open_company.h"
#include "gui/app/window_registry.h"
#include "util/clock.h"

class QWidget;

namespace ye::gui {

class GuiFrontEnd : public CompanyFrontEnd {
public:
    GuiFrontEnd(const StartupSettings& settings, Prompter& prompter, Progress& progress,
                const Clock& clock, const WindowRegistry& registry)
        : settings_(settings), prompter_(prompter), progress_(progress), clock_(clock),
          registry_(registry) {}
    bool RunLogin(Connection& data, SessionContext& session) override;
    bool PrepareUserEmployees(Connection& data, SessionContext& session,
                              Progress& progress) override;
    void OpenParameterSetup(Connection& data, SessionContext& session) override;
    void ShowMainWindow(Connection& data, SessionContext& session) override;

private:
    const StartupSettings& settings_;
    Prompter& prompter_;
    Progress& progress_;
    const Clock& clock_;
    const WindowRegistry& registry_;
};

}  // namespace ye::gui
