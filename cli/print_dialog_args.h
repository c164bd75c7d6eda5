#pragma once
// What the commands that stand for the form print dialog ("print" and "e-iras") share: the
// batch and employee picks they take, and the employee range the dialog starts with.

#include "cli/cli_context.h"
#include "reports/print_dialog.h"

#include <optional>

namespace ye::cli {

// A comma list of codes ("E001, E002"), each trimmed, empty items dropped.
QStringList CodesOf(const QString& list);

// --batch O|A, --employees, --departments and --cost-centres (comma lists).
struct DialogPicks {
    std::optional<QString> Batch, Employees, Departments, CostCentres;
};
// Takes them from the arguments, in that order. A --batch other than O or A is a usage error
// of command: its exit status is returned.
std::optional<int> TakeDialogPicks(CliContext& ctx, const QString& command, DialogPicks& picks);
// Sets the picks, and the staff exclusion box unchecked for --include-ir21, in the options.
void ApplyDialogPicks(const DialogPicks& picks, bool includeIr21, reports::PrintOptions& o);

// The employee range as the dialog starts it (the first and last employee of the lookup list in
// the sort order), then --from and --to over it. False when the list could not be read (the
// error was shown).
bool SetEmployeeRange(CliContext& ctx, Connection& c, const SessionContext& session, int sort,
                      const std::optional<QString>& from, const std::optional<QString>& to,
                      reports::PrintOptions& o);

}  // namespace ye::cli
