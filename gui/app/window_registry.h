#pragma once
// The windows the main window opens, by name. Each area registers its own windows in
// RegisterAllWindows (window_registry.cpp); a name without a window opens a placeholder that
// says the window is not available yet.

#include "app/session.h"
#include "util/clock.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <QMap>
#include <functional>

class QWidget;

namespace ye::gui {

struct WindowContext {
    Connection& Data;
    SessionContext& Session;
    Prompter& Prompt;
    ye::Progress& Bar;
    const ye::Clock& Today;
    QWidget* Parent;
};

using WindowOpener = std::function<void(WindowContext&)>;

// Names of the windows (their captions; the print dialog by mode "IR8A Form Dialog (mode N)").
namespace windows {
inline const char* const TaxLineSetup = "Allowance / Deduction Code Maintenance";
inline const char* const IrasParameterSetup = "IRAS Parameter Setup";
inline const char* const LinkedEmployees = "Linked Employee data record";
inline const char* const LinkedEmployeesGenerate =
    "Linked Employee data record (generate when empty)";
inline const char* const PeriodInitialize = "Period Initialize";
inline const char* const AdditionalEmployeeRecord = "Additional Employee Record";
inline const char* const ModifyIr8s = "IR8S FORM";
inline const char* const MosqSetup = "FUND CONTRIBUTION - ADJUST MOSQ";
inline const char* const VoluntarySetup = "Employee Voluntary Contribution Setup";
inline const char* const FundClass = "Employee Fund Class";
inline const char* const StockOption = "Stock Option Data Entry";
inline const char* const GlobalUpdate = "Global Employee Update ";
inline const char* const VoluntaryReport = "CPF Voluntary Report";
inline const char* const PayHistoryReport = "Reports  Parameter";
inline const char* const PayHistoryGenerate = "Reports  Parameter (generate)";
inline const char* const Appendix8bReport = "Report Printing";
inline const char* const CpfVarianceReport = "CPF Excess/Short";
inline const char* const MailEIras = "Mail E - IRAS";
inline const char* const AdjustmentRecord = "Adjustment Employee Record";
inline const char* const IncomeTaxFormat = "IRAS Generator - Income Tax Format";
inline const char* const CrimsonLogicFormat = "IRAS Generator - Crimson Logic Format";
inline const char* const FileChecker = "IRAS Checker Dialog";
inline const char* const ImportShareOption = "Import Share option ";
inline const char* const NationalityCodeSetup = "Nationality Code Setup";
inline const char* const YearEndCheck = "Year-End Check";
// The print dialog in a mode.
QString PrintDialog(int printMode);
}  // namespace windows

class WindowRegistry {
public:
    void Set(const QString& name, WindowOpener opener) { openers_[name] = std::move(opener); }
    bool Has(const QString& name) const { return openers_.contains(name); }
    // Opens the window, or tells that it is not available yet.
    void Open(const QString& name, WindowContext& context) const;

private:
    QMap<QString, WindowOpener> openers_;
};

// Every window built so far.
void RegisterAllWindows(WindowRegistry& registry);

}  // namespace ye::gui
