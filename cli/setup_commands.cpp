// Commands on the setup of the year: the closing checks of the IRAS parameters.

#include "cli/cli_context.h"
#include "data/query.h"
#include "setup/iras_parameters.h"

namespace ye::cli {

namespace {

// The checks the IRAS Parameter Setup runs when it closes, on the stored row of the income
// year: every message as the window shows it, questions included (nothing is asked or
// changed), up to the first that stops the save. Exit 1 when one stops it.
int SetupCheck(CliContext& ctx) {
    if (!ctx.Args.isEmpty()) return ctx.Usage("setup-check takes no arguments");
    return RunInCompany(ctx, [&](Connection& c, SessionContext& s) {
        std::optional<IrasParameters> row;
        try {
            row = ReadIrasParameters(c, s.IncomeYearText);
        } catch (const DbError& e) {
            ctx.Prompter.Error(e.Message);
            return int(ExitStopped);
        }
        if (!row) {
            // Opening the company has said "IRAS Parameter not defined!. Please update the setup.".
            ctx.Out << "IR8APARA " << s.IncomeYearText << ": no row for the year\n";
            return int(ExitStopped);
        }
        bool stops = false;
        for (const ParameterCheck& check : CheckIrasParameters(*row, s)) {
            if (check.Stops)
                ctx.Prompter.Error(check.Text);
            else
                ctx.Prompter.Warning(check.Text);
            stops = stops || check.Stops;
        }
        ctx.Out << "IR8APARA " << s.IncomeYearText << ": "
                << (stops ? "the save is refused" : "the parameters can be saved") << "\n";
        return int(stops ? ExitStopped : ExitOk);
    });
}

const RegisterCommand
    setupCheck("setup-check",
               "setup-check (the closing checks of the IRAS Parameter Setup on the year's row)",
               SetupCheck);

}  // namespace

}  // namespace ye::cli
