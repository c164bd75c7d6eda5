/*
 * Binds each setup window id in the registry to a function that builds its dialog from the window
 * context and runs it modally.
 */
#include "gui/setup/setup_windows.h"

#include "gui/setup/TFormAllowance.h"
#include "gui/setup/TFormGlobalUpdate.h"
#include "gui/setup/TFormIrasParameter.h"
#include "gui/setup/TFormMosq.h"
#include "gui/setup/TFormVoluntary.h"
#include "ir8a/ir8a_service.h"

namespace ye::gui {

void RegisterSetupWindows(WindowRegistry& registry) {
    registry.Set(windows::TaxLineSetup, [](WindowContext& w) {
        // The dialog lives on the lambda's stack, so it is destroyed as soon as exec returns.
        TFormAllowance dialog(w.Data, w.Session, w.Prompt, w.Parent);
        dialog.exec();
    });
    registry.Set(windows::IrasParameterSetup, [](WindowContext& w) {
        // The module object and, below, the splitter are built anew for each opening and live only
        // as long as the dialog that receives them.
        ir8a::Ir8aModuleCreation module;
        TFormIrasParameter dialog(w.Data, w.Session, w.Prompt, module, w.Parent);
        // The dialog is shown only when it reports itself opened; otherwise it is destroyed
        // without appearing.
        if (dialog.Opened()) dialog.exec();
    });
    registry.Set(windows::MosqSetup, [](WindowContext& w) {
        ir8a::Ir8aMosqSplitter splitter;
        TFormMosq dialog(w.Data, w.Session, w.Prompt, w.Today, splitter, w.Parent);
        dialog.exec();
    });
    registry.Set(windows::VoluntarySetup, [](WindowContext& w) {
        TFormVoluntary dialog(w.Data, w.Session, w.Prompt, w.Bar, w.Parent);
        dialog.exec();
    });
    registry.Set(windows::FundClass, [](WindowContext& w) {
        TFormFundClass dialog(w.Data, w.Session, w.Prompt, w.Parent);
        dialog.exec();
    });
    registry.Set(windows::GlobalUpdate, [](WindowContext& w) {
        TFormGlobalUpdate dialog(w.Data, w.Session, w.Prompt, w.Bar, w.Parent);
        dialog.exec();
    });
}

}  // namespace ye::gui
