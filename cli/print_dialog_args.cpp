/*
 * Turns the form print dialog's picks into print options. TakeDialogPicks pulls --batch and the
 * three pick lists out of the arguments before any company is opened. ApplyDialogPicks writes them
 * into the options once the session exists. SetEmployeeRange seeds the employee range from the
 * lookup list, then lets --from and --to override it.
 */
#include "cli/print_dialog_args.h"

namespace ye::cli {

QStringList CodesOf(const QString& list) {
    QStringList out;
    // Items are trimmed after the split, so "E001, ,E002" gives E001, an empty code and E002: only
    // items that are empty before trimming are dropped.
    for (const QString& code : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << code.trimmed();
    return out;
}

std::optional<int> TakeDialogPicks(CliContext& ctx, const QString& command, DialogPicks& picks) {
    picks.Batch = ctx.TakeOption("--batch");
    if (picks.Batch && *picks.Batch != "O" && *picks.Batch != "A")
        return ctx.Usage(command + ": --batch takes O (original) or A (amended)");
    picks.Employees = ctx.TakeOption("--employees");
    picks.Departments = ctx.TakeOption("--departments");
    picks.CostCentres = ctx.TakeOption("--cost-centres");
    return std::nullopt;
}

void ApplyDialogPicks(const DialogPicks& picks, bool includeIr21, reports::PrintOptions& o) {
    if (includeIr21) o.StaffExclusion.Checked = false;
    if (picks.Batch) o.BatchKind = *picks.Batch;
    if (picks.Employees) o.PickedEmployees = CodesOf(*picks.Employees);
    if (picks.Departments) o.PickedDepartments = CodesOf(*picks.Departments);
    if (picks.CostCentres) o.PickedCostCentres = CodesOf(*picks.CostCentres);
}

bool SetEmployeeRange(CliContext& ctx, Connection& c, const SessionContext& session, int sort,
                      const std::optional<QString>& from, const std::optional<QString>& to,
                      reports::PrintOptions& o) {
    // Both ends come from the lookup list in the given sort order; an empty list leaves whatever
    // range the options already hold.
    try {
        const auto list = reports::LookupEmployees(c, session, sort);
        if (!list.empty()) {
            o.EmployeeFrom = list.front().Code;
            o.EmployeeTo = list.back().Code;
        }
    } catch (const DbError& e) {
        // A read failure is shown through the prompter and returns before --from or --to are
        // applied.
        ctx.Prompter.Error(e.Message);
        return false;
    }
    if (from) o.EmployeeFrom = *from;
    if (to) o.EmployeeTo = *to;
    return true;
}

}  // namespace ye::cli
