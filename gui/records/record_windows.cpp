/*
 * Registers the record windows. Each handler builds a modal dialog from the window context and
 * runs it to completion. The linked-employee generation entry calls GenerateIfEmpty directly
 * instead of opening a window.
 */
#include "gui/records/record_windows.h"

#include "gui/records/TFormAdjustment.h"
#include "gui/records/TFormEmpRec.h"
#include "gui/records/TFormLinkEmployee.h"
#include "gui/records/TFormStock.h"
#include "records/linked_employees.h"

namespace ye::gui {

void RegisterRecordWindows(WindowRegistry& registry) {
    registry.Set(windows::LinkedEmployees, [](WindowContext& w) {
        TFormLinkEmployee dialog(w.Data, w.Session, w.Prompt, w.Parent);
        dialog.exec();
    });
    // Runs without any window of its own.
    registry.Set(windows::LinkedEmployeesGenerate,
                 [](WindowContext& w) { records::GenerateIfEmpty(w.Data, w.Session, w.Prompt); });
    registry.Set(windows::AdjustmentRecord, [](WindowContext& w) {
        TFormAdjList dialog(w.Data, w.Session, w.Prompt, w.Bar, w.Parent);
        dialog.exec();
    });
    registry.Set(windows::AdditionalEmployeeRecord, [](WindowContext& w) {
        TFormAddEmp dialog(w.Data, w.Session, w.Prompt, w.Bar, w.Parent);
        dialog.exec();
    });
    registry.Set(windows::StockOption, [](WindowContext& w) {
        TFormStock dialog(w.Data, w.Session, w.Prompt, w.Bar, w.Parent);
        dialog.exec();
    });
    registry.Set(windows::ImportShareOption, [](WindowContext& w) {
        TFormImportShare dialog(w.Data, w.Session, w.Prompt, w.Bar, w.Parent);
        dialog.exec();
    });
}

}  // namespace ye::gui
