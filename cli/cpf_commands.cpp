// "cpf-recalc": the "&Process" of "Period Initialize" for the logged-in user's employees.

#include "cli/cli_context.h"
#include "cpf/cpf_recalc.h"

namespace ye::cli {

namespace {

int RecalculateCpfCommand(CliContext& ctx) {
    cpf::CpfRecalcOptions options;
    options.RecalcWages = ctx.TakeFlag("--recalc-wages");
    options.ClearVoluntary = ctx.TakeFlag("--clear-voluntary");
    options.ExcludeBonusp = ctx.TakeFlag("--exclude-bonusp");
    if (!ctx.Args.isEmpty())
        return ctx.Usage("cpf-recalc: unexpected \"" + ctx.Args.join(' ') + "\"");
    return RunInCompany(ctx, [&](Connection& data, SessionContext& session) {
        const cpf::CpfRecalcResult r =
            cpf::RecalculateCpf(data, session, options, ctx.Prompter, ctx.Progress);
        // The MEMO listing: one line per warning, then the missing rate rows and the PR
        // classes charged before approval.
        for (const QString& line : r.MemoLines) ctx.Out << line << "\n";
        ctx.Out.flush();
        if (r.Refused || r.Aborted || r.Stopped || !r.Failed.isEmpty() || !r.MissingRates.isEmpty())
            return int(ExitStopped);
        return int(ExitOk);
    });
}

const RegisterCommand
    cpfRecalc("cpf-recalc",
              "cpf-recalc [--recalc-wages] [--clear-voluntary] [--exclude-bonusp]   (recalculates "
              "the year's CPF records of --user's employees, --query as selection; prints the MEMO "
              "lines)",
              RecalculateCpfCommand);

}  // namespace
}  // namespace ye::cli
