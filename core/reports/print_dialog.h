#pragma once
// What the form print dialog does, without its widgets: its captions and which controls each
// mode shows, the employee, department and cost-centre lists, and the action that runs the
// IR8A computation with the dialog's options and hands over to the report of the mode.

#include "app/session.h"
#include "ir8a/ir8a_run.h"
#include "reports/ir8a_report.h"
#include "reports/print_options.h"

#include <vector>

namespace ye::reports {

// Captions and visibility of the dialog's controls in a mode: the opener's settings, then the
// mode layout applied when the dialog is shown.
struct PrintDialogLayout {
    QString Caption;             // the window's caption
    QString FirstOptionCaption;  // the first option box
    QString StaffExclusionCaption;
    bool FirstOption = false, SupplementaryOnly = true, Ir8eHeading = false, EmployeeNumber = false,
         NoServiceYears = true, PostalCode = false, CurrentYearOnly = true, FundChoice = false;
    bool PrintOptionsGroup = true, ComputationGroup = true, SortChoice = true;
    bool PrintButton = true, PreviewButton = false, GenerateButton = false;
};
PrintDialogLayout LayoutForMode(int printMode);

// The options a dialog of the mode starts with: design defaults, the boxes' visibility as the
// mode sets it, the spreadsheet file in the session's temporary folder.
PrintOptions InitialOptions(int printMode, const SessionContext& session);

// Whether "Remove the "Signature not required" statement?" is shown.
bool SignatureBoxShown(const PrintOptions& options);

struct ListEntry {
    QString Code;  // EMP_NO, or the CODE of a department or cost centre
    QString Name;  // EMP_NAME, or the code's DESC
};
// The employee lookups (From, To): the user's employees under the selection (unless a
// payroll company is chosen) and his restriction, by name when sortIndex is not 0, else by
// number. Throws DbError.
std::vector<ListEntry> LookupEmployees(Connection& c, const SessionContext& session, int sortIndex);
// The "EMPLOYEE" page: the user's employees under his restriction and the selection, by number.
std::vector<ListEntry> GridEmployees(Connection& c, const SessionContext& session);
// The "DEPARTMENT" ('DEP') and "COST CENTRE" ('CST') pages: CODE rows of the category by code.
std::vector<ListEntry> CodeList(Connection& c, const QString& category);

// The run options the dialog's boxes give in its mode.
ir8a::Ir8aRunOptions RunOptionsFor(const PrintOptions& options);

struct PrintActionResult {
    bool Ran = false;  // false: refused before the run (reversed range)
    ir8a::RunState State = ir8a::RunState::Completed;
    int OriginalCount = 0;  // "Total  IR8A [original]  Employee Count      "
    int AmendedCount = 0;   // "Total  IR8A  (amendment)  Employee Count    "
    int Ir21Count = 0;      // "Total   IR21 Employee Count                       "
    bool Printed = false;   // the report of the mode was handed to the output
    int Documents = 0;      // generate modes: documents stored for mailing
};

// The counters the dialog shows once a run is done.
void FillCounters(const ir8a::Ir8aRunResult& run, PrintActionResult* result);

// The dialog's action ("&Print", "Pre&view", "&Generate"): checks the range, runs the IR8A
// computation and hands over to the report of the mode. A run the user stopped or that failed
// prints nothing. Modes whose reports this build lacks say so.
PrintActionResult RunPrintAction(ReportServices& services, Progress& progress,
                                 const PrintOptions& options);

// Deletes the user's IR8AR rows: they live only while a print dialog exists. The error, if
// any, is shown.
bool DeleteUserIr8ar(Connection& c, const SessionContext& session, Prompter& prompter);

}  // namespace ye::reports
