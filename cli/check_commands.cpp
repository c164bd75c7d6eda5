// check-year: the year-end check of the running user's employees.

#include "check/year_end_check.h"
#include "check/year_end_report.h"
#include "cli/cli_context.h"
#include "reports/report_output.h"

namespace ye::cli {

namespace {

// --pdf is taken first, so it is the only argument accepted; the listing goes to standard output,
// and the exit code is ExitOk only when the check completed with no findings.
int CheckYear(CliContext& ctx) {
    const auto pdf = ctx.TakeOption("--pdf");
    // An empty value such as --pdf "" is refused here; a --pdf with no value after it stays in
    // Args and is refused below as unknown.
    if (pdf && pdf->isEmpty()) return ctx.Usage("check-year: --pdf needs a FILE");
    if (!ctx.Args.isEmpty())
        return ctx.Usage("check-year: unknown argument \"" + ctx.Args.first() + "\"");
    return RunInCompany(ctx, [&](Connection& c, SessionContext& session) {
        check::YearEndCheck yearCheck(c, session, ctx.Prompter, ctx.Progress);
        const check::YearEndCheckResult r = yearCheck.Run();
        if (!r.Ran) return int(ExitStopped);
        for (const QString& line : check::TotalLines(r)) ctx.Out << line << "\n";
        for (const check::Finding& f : r.Findings) ctx.Out << check::FindingLine(f) << "\n";
        ctx.Out.flush();
        if (pdf) {
            reports::PdfFileOutput output(*pdf, ctx.Prompter);
            output.Print(check::BuildYearEndCheckReport(r, session));
            // A PDF that was not written stops the command even when the check found nothing.
            if (!output.Written()) return int(ExitStopped);
        }
        // A check that did not complete stops the command even when it reported no findings.
        if (r.State != ir8a::RunState::Completed) return int(ExitStopped);
        return r.Findings.empty() ? int(ExitOk) : int(ExitStopped);
    });
}

const RegisterCommand checkYear("check-year", "check-year [--pdf FILE]", CheckYear);

}  // namespace
}  // namespace ye::cli
