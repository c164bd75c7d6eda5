/*
 * Implements the desktop steps of opening a company. Login runs as a modal dialog whose acceptance
 * is the result, employee preparation goes to the shared routine with this front end's prompter,
 * and the setup and main windows share the stored prompter, progress, clock and registry.
 */
#include "gui/app/gui_front_end.h"

#include "app/employees.h"
#include "gui/app/TFormLogin.h"
#include "gui/app/TFormMain.h"

#include <QPrinterInfo>

namespace ye::gui {

bool GuiFrontEnd::RunLogin(Connection& data, SessionContext& session) {
    // The login service gets the maintenance password hash and the number of printers Qt reports,
    // narrowed to int.
    LoginService login(data, prompter_,
                       {settings_.MaintenancePasswordHash,
                        static_cast<int>(QPrinterInfo::availablePrinterNames().size())});
    TFormLogin dialog(login, session, clock_);
    dialog.exec();
    return dialog.Accepted();
}

bool GuiFrontEnd::PrepareUserEmployees(Connection& data, SessionContext& session,
                                       Progress& progress) {
    return ye::PrepareUserEmployees(data, session, progress, prompter_);
}

void GuiFrontEnd::OpenParameterSetup(Connection& data, SessionContext& session) {
    WindowContext context{data, session, prompter_, progress_, clock_, nullptr};
    registry_.Open(windows::IrasParameterSetup, context);
}

void GuiFrontEnd::ShowMainWindow(Connection& data, SessionContext& session) {
    TFormMain window(data, session, prompter_, progress_, clock_, registry_);
    window.Prepare();
    window.exec();
}

}  // namespace ye::gui
