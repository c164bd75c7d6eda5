// The IR8A computation without windows.

#include "cli/cli_context.h"
#include "ir8a/ir8a_service.h"

namespace ye::cli {

namespace {

// Each option is taken from Args before leftovers are refused; each flag only moves its option
// away from the Ir8aRunOptions default.
int RunIr8a(CliContext& ctx) {
    ir8a::Ir8aRunOptions options;
    if (const auto from = ctx.TakeOption("--from")) options.EmployeeFrom = *from;
    if (const auto to = ctx.TakeOption("--to")) options.EmployeeTo = *to;
    if (const auto batch = ctx.TakeOption("--batch")) {
        // The batch must be exactly O or A; lower case is refused.
        if (*batch != "O" && *batch != "A")
            return ctx.Usage("--batch takes O (original) or A (amended)");
        options.BatchKind = *batch;
    }
    if (ctx.TakeFlag("--include-ir21")) options.ExcludeIr21 = false;
    if (ctx.TakeFlag("--negate")) options.NegateResults = true;
    if (ctx.TakeFlag("--keep-fund-cents")) options.KeepFundCents = true;
    if (ctx.TakeFlag("--no-truncate")) options.TruncateToDollars = false;
    if (ctx.TakeFlag("--medisave")) options.MedisaveVariant = true;
    if (ctx.TakeFlag("--form-e")) options.NoGlobalAllowance = true;
    if (ctx.TakeFlag("--no-merge")) options.MergeAndAdjust = false;
    if (!ctx.Args.isEmpty())
        return ctx.Usage("ir8a: unknown argument \"" + ctx.Args.first() + "\"");
    // --from without --to, or the reverse, is refused; with both absent the run uses the default
    // range.
    if (options.EmployeeFrom.isEmpty() != options.EmployeeTo.isEmpty())
        return ctx.Usage("ir8a: --from and --to go together");
    return RunInCompany(ctx, [&](Connection& c, SessionContext& s) {
        const ir8a::Ir8aRunResult r = ir8a::ComputeIr8a(c, s, ctx.Prompter, ctx.Progress, options);
        // A failed run prints no counts; any other state that is not Completed prints the counts
        // and still stops.
        if (r.State == ir8a::RunState::Failed) return int(ExitStopped);
        ctx.Out << "Ir8aRecordCount=" << r.Ir8aRecordCount << " AdjustedCount=" << r.AdjustedCount
                << " Ir21Count=" << r.Ir21Count << "\n";
        return r.State == ir8a::RunState::Completed ? int(ExitOk) : int(ExitStopped);
    });
}

const RegisterCommand
    ir8a("ir8a",
         "ir8a [--from EMP --to EMP] [--batch O|A] [--include-ir21] [--negate] [--keep-fund-cents] "
         "[--no-truncate] [--medisave] [--form-e] [--no-merge]",
         RunIr8a);

}  // namespace
}  // namespace ye::cli
