/*
 * Maps window names to opener functions and fills the map at startup. Open looks the name up and
 * calls the opener with the caller's context, or shows an information message naming the window
 * when nothing is registered. RegisterAllWindows sets some openers inline and hands the setup,
 * record and report areas to their own registration functions. Because Set overwrites, a later
 * registration of a name replaces an earlier one.
 */
#include "gui/app/window_registry.h"

#include "gui/app/TFormBonusRecord.h"
#include "gui/app/TFormMain.h"
#include "gui/check/TFormYearEndCheck.h"
#include "gui/cpf/TFormPeriodInitialize.h"
#include "gui/records/record_windows.h"
#include "gui/mail/TFormMailEIras.h"
#include "gui/ir8a/TFormIr8s.h"
#include "gui/reports/TFormRPT.h"
#include "gui/reports/TQrFormMenu.h"
#include "gui/setup/TFormCodeSetup.h"
#include "gui/setup/setup_windows.h"
#include "gui/submission/TFormCheckIRAS.h"
#include "gui/submission/TFormGenerate.h"
#include "gui/submission/TFormIRMenu.h"

namespace ye::gui {

// The mode is part of the name: mode 50 gives "IR8A Form Dialog (mode 50)", so each mode
// registered below is its own entry.
QString windows::PrintDialog(int printMode) {
    return QStringLiteral("IR8A Form Dialog (mode %1)").arg(printMode);
}

void WindowRegistry::Open(const QString& name, WindowContext& context) const {
    const auto it = openers_.constFind(name);
    if (it == openers_.constEnd()) {
        // The name is trimmed only in the message. Lookup uses it as given, so a name with a
        // trailing space such as GlobalUpdate must match exactly.
        context.Prompt.Information(
            QStringLiteral("\"%1\" is not available in this version yet.").arg(name.trimmed()));
        return;
    }
    (*it)(context);
}

void RegisterAllWindows(WindowRegistry& registry) {
    registry.Set(windows::NationalityCodeSetup, [](WindowContext& w) {
        TFormCodeSetup dialog(w.Data, w.Prompt, w.Parent);
        dialog.exec();
    });
    registry.Set("Bonus Record", [](WindowContext& w) { OpenBonusRecord(w); });
    RegisterSetupWindows(registry);
    RegisterRecordWindows(registry);
    registry.Set(windows::ModifyIr8s, [](WindowContext& w) {
        TFormIr8s dialog(w.Data, w.Session, w.Prompt, w.Parent);
        dialog.exec();
    });
    // Only these modes get an opener; any other mode reaches the not-available message in Open.
    for (int mode : {1, 2, 3, 4, 5, 50, 99, 100, 555})
        registry.Set(windows::PrintDialog(mode),
                     [mode](WindowContext& w) { OpenPrintDialog(w, mode); });
    RegisterReportWindows(registry);
    registry.Set(windows::PeriodInitialize, [](WindowContext& w) {
        TFormPeriodInitialize dialog(w.Data, w.Session, w.Prompt, w.Bar, w.Parent);
        dialog.exec();
        // The note is shown only when the parent really is the main window and a run was
        // processed.
        if (auto* main = qobject_cast<TFormMain*>(w.Parent); main && dialog.Ran())
            main->ShowStatusNote(RecalculationNote(dialog.LastResult(), w.Today.Now()));
    });
    registry.Set(windows::IncomeTaxFormat, [](WindowContext& w) {
        TFormIRMenu dialog(w.Data, w.Session, w.Prompt, w.Today, w.Parent);
        dialog.exec();
    });
    registry.Set(windows::CrimsonLogicFormat, [](WindowContext& w) {
        TFormGenerate dialog(w.Data, w.Session, w.Prompt, w.Today, w.Parent);
        dialog.exec();
    });
    registry.Set(windows::MailEIras, [](WindowContext& w) { OpenMailEIras(w); });
    registry.Set(windows::YearEndCheck, [](WindowContext& w) { OpenYearEndCheck(w); });
    registry.Set(windows::FileChecker, [](WindowContext& w) {
        TFormCheckIRAS dialog(w.Prompt, w.Parent);
        dialog.exec();
    });
}

}  // namespace ye::gui
