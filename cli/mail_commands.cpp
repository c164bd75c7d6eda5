// Electronic delivery without windows: the employees' documents stored for mailing, their
// mail passwords, and the SMTP mailing of the mail window.

#include "app/main_window.h"
#include "cli/cli_context.h"
#include "cli/print_dialog_args.h"
#include "mail/eiras_documents.h"
#include "mail/mail_run.h"
#include "reports/print_dialog.h"

namespace ye::cli {

namespace {

using namespace ye::reports;

// The documents are stored, never printed or previewed.
class NoOutput : public ReportOutput {
public:
    // Print always reports success, so the run counts the documents as printed while only storing
    // them.
    bool Print(const Document&) override { return true; }
    void Preview(const Document&) override {}
};

// Pairs a command-line flag with the PrintOptions box it checks, through a pointer to member.
struct BoxFlag {
    const char* flag;
    OptionBox PrintOptions::*box;
};

// EIras takes these flags from Args in table order, then checks each given flag's box on the
// mode's options.
const BoxFlag kBoxFlags[] = {
    {"--employee-number", &PrintOptions::EmployeeNumber},
    {"--no-service-years", &PrintOptions::NoServiceYears},
    {"--postal-code", &PrintOptions::PostalCode},
    {"--keep-fund-cents", &PrintOptions::KeepFundCents},
    {"--no-truncate", &PrintOptions::NoTruncate},
};

// "E - Pay History": the IR8A computation with default options, then the pay history report of
// each employee of the range stored for mailing; the user's IR8AR rows and the E_IRAS rows
// without an employee go afterwards, as when its dialog closes.
int EIrasPayHistory(CliContext& ctx, Connection& c, SessionContext& session,
                    const std::optional<QString>& from, const std::optional<QString>& to) {
    // The lock lives until the function returns, so it covers the computation, the documents and
    // the deletes after them.
    std::optional<UserRunLock> lock;
    if (!TakeRunLock(ctx, c, session, lock)) return ExitStopped;
    const ir8a::RunState state =
        mail::ComputeForPayHistoryDocuments(c, session, ctx.Prompter, ctx.Progress);
    mail::GenerationResult g;
    // Documents are built only after a completed computation; otherwise g stays default-built and
    // only the deletes run.
    if (state == ir8a::RunState::Completed) {
        // The dialog's range starts from the first to the last of the user's employees.
        std::optional<std::vector<ListEntry>> list;
        try {
            // A DbError here is shown and leaves list as nullopt, so no documents are generated
            // but the deletes still run.
            list = GridEmployees(c, session);
        } catch (const DbError& e) {
            ctx.Prompter.Error(e.Message);
        }
        if (list) {
            // With no employees, first and last are empty strings, used where --from or --to is
            // absent.
            const QString first = list->empty() ? QString() : list->front().Code;
            const QString last = list->empty() ? QString() : list->back().Code;
            g = mail::GeneratePayHistoryDocuments(c, session, ctx.Prompter, ctx.Progress,
                                                  from.value_or(first), to.value_or(last));
            ctx.Out << "Documents=" << g.Stored << "\n";
            ctx.Out.flush();
        }
    }
    // The deletes run in every case; the exit code is ExitOk only when the documents' Ok and the
    // IR8AR delete both hold.
    const bool deleted = DeleteUserIr8ar(c, session, ctx.Prompter);
    DeleteEIrasWithoutEmployee(c, ctx.Prompter);
    return g.Ok && deleted ? int(ExitOk) : int(ExitStopped);
}

int EIras(CliContext& ctx) {
    // The kind must come first; a leading option such as --from counts as no kind given.
    if (ctx.Args.isEmpty() || ctx.Args.first().startsWith(QLatin1String("--")))
        return ctx.Usage("e-iras: give the kind (555, 101, 102, 103 or pay-history)");
    const QString kind = ctx.Args.takeFirst();
    // mode stays 0 only for pay-history.
    int mode = 0;
    if (kind == QLatin1String("555"))
        mode = modes::EIr8a;
    else if (kind == QLatin1String("101"))
        mode = modes::EIr8s;
    else if (kind == QLatin1String("102"))
        mode = modes::EAppendix8a;
    else if (kind == QLatin1String("103"))
        mode = modes::EAppendix8b;
    else if (kind != QLatin1String("pay-history"))
        return ctx.Usage("e-iras: unknown kind \"" + kind + "\"");
    const auto from = ctx.TakeOption("--from");
    const auto to = ctx.TakeOption("--to");
    DialogPicks picks;
    // TakeDialogPicks gives an exit status when it refuses the picks, and nothing when it took
    // them.
    if (const auto status = TakeDialogPicks(ctx, "e-iras", picks)) return *status;
    const bool includeIr21 = ctx.TakeFlag("--include-ir21");
    const bool designated = ctx.TakeFlag("--designated-fund");
    QStringList boxFlags;
    // Flags are kept by name so they can be checked against the mode's layout once the company is
    // open.
    for (const BoxFlag& b : kBoxFlags)
        if (ctx.TakeFlag(QString::fromLatin1(b.flag))) boxFlags << QString::fromLatin1(b.flag);
    if (!ctx.Args.isEmpty())
        return ctx.Usage("e-iras: unknown argument \"" + ctx.Args.first() + "\"");

    if (mode == 0) {
        // The pay history dialog has the employee range only.
        const bool other = picks.Batch || picks.Employees || picks.Departments ||
                           picks.CostCentres || includeIr21 || designated || !boxFlags.isEmpty();
        if (other) return ctx.Usage("e-iras: pay-history takes only --from and --to");
        return RunInCompany(ctx, [&](Connection& c, SessionContext& session) {
            return EIrasPayHistory(ctx, c, session, from, to);
        });
    }

    return RunInCompany(ctx, [&](Connection& c, SessionContext& session) {
        const PrintDialogLayout layout = LayoutForMode(mode);
        PrintOptions o = InitialOptions(mode, session);
        o.ActionLetter = QStringLiteral("G");
        for (const BoxFlag& b : kBoxFlags) {
            if (!boxFlags.contains(QString::fromLatin1(b.flag))) continue;
            OptionBox& box = o.*(b.box);
            // KeepFundCents and NoTruncate need the layout's computation group; every other box
            // needs the print options group and the box shown for this mode.
            const bool computation =
                b.box == &PrintOptions::KeepFundCents || b.box == &PrintOptions::NoTruncate;
            const bool available =
                computation ? layout.ComputationGroup : layout.PrintOptionsGroup && box.Shown;
            // Returned from the work, so RunInCompany gives ExitUsage even though the company was
            // already opened.
            if (!available)
                return ctx.Usage(QStringLiteral("e-iras: %1 is not an option of mode %2")
                                     .arg(QString::fromLatin1(b.flag))
                                     .arg(mode));
            box.Checked = true;
        }
        if (designated) {
            // --designated-fund is accepted only on a layout that has the fund choice.
            if (!layout.FundChoice)
                return ctx.Usage(
                    QStringLiteral("e-iras: --designated-fund is not an option of mode %1")
                        .arg(mode));
            o.FundChoice = 1;
        }
        ApplyDialogPicks(picks, includeIr21, o);
        // A range that cannot be set stops before any document is made.
        if (!SetEmployeeRange(ctx, c, session, SortEmpNo, from, to, o)) return int(ExitStopped);

        NoOutput output;
        ReportServices services{c, session, ctx.Prompter, output, nullptr};
        const PrintActionResult r = RunPrintAction(services, ctx.Progress, o);
        // As the dialog when it is freed, and the main window once an E- dialog has closed.
        const bool deleted = DeleteUserIr8ar(c, session, ctx.Prompter);
        DeleteEIrasWithoutEmployee(c, ctx.Prompter);
        // A run that did not start still had its deletes done just above.
        if (!r.Ran) return int(ExitStopped);
        ctx.Out << "Documents=" << r.Documents << "\n";
        ctx.Out.flush();
        // ExitOk needs a completed computation, a successful print and the IR8AR delete.
        return r.State == ir8a::RunState::Completed && r.Printed && deleted ? int(ExitOk)
                                                                            : int(ExitStopped);
    });
}

int EIrasClear(CliContext& ctx) {
    if (!ctx.Args.isEmpty())
        return ctx.Usage("e-iras-clear: unknown argument \"" + ctx.Args.first() + "\"");
    return RunInCompany(ctx, [&](Connection& c, SessionContext& session) {
        const int before = ctx.Prompter.Errors;
        // Counting the year's rows before and after gives how many the clear removed; success
        // needs no new error during the clear and none of the year's rows left.
        const int rows = static_cast<int>(
            SelectOne(c, QStringLiteral("SELECT COUNT(*) AS N FROM E_IRAS WHERE YEAR = :YEAR"),
                      {{QStringLiteral("YEAR"), session.IncomeYearText}})
                .Int(QStringLiteral("N")));
        ClearAllEIrasRecords(c, session, ctx.Prompter);
        const int after = static_cast<int>(
            SelectOne(c, QStringLiteral("SELECT COUNT(*) AS N FROM E_IRAS WHERE YEAR = :YEAR"),
                      {{QStringLiteral("YEAR"), session.IncomeYearText}})
                .Int(QStringLiteral("N")));
        ctx.Out << "Removed=" << (rows - after) << "\n";
        ctx.Out.flush();
        return ctx.Prompter.Errors == before && after == 0 ? int(ExitOk) : int(ExitStopped);
    });
}

int MailPasswords(CliContext& ctx) {
    // Without --generate nothing is done and the command is a usage error.
    if (!ctx.TakeFlag("--generate")) return ctx.Usage("mail-passwords: give --generate");
    if (!ctx.Args.isEmpty())
        return ctx.Usage("mail-passwords: unknown argument \"" + ctx.Args.first() + "\"");
    return RunInCompany(ctx, [&](Connection& c, SessionContext&) {
        const int changed = mail::GenerateMailPasswords(c, ctx.Prompter);
        // A negative count is GenerateMailPasswords' report of a stop.
        if (changed < 0) return int(ExitStopped);
        ctx.Out << "Passwords=" << changed << "\n";
        ctx.Out.flush();
        return int(ExitOk);
    });
}

int Mail(CliContext& ctx) {
    const auto employees = ctx.TakeOption("--employees");
    // A value from which CodesOf yields no code is refused before the company is opened.
    if (!employees || CodesOf(*employees).isEmpty())
        return ctx.Usage("mail: --employees A,B,... is required");
    const bool passwords = ctx.TakeFlag("--passwords");
    if (!ctx.Args.isEmpty())
        return ctx.Usage("mail: unknown argument \"" + ctx.Args.first() + "\"");
    const QStringList marks = CodesOf(*employees);
    return RunInCompany(ctx, [&](Connection& c, SessionContext& session) {
        std::vector<mail::MailListRow> list;
        try {
            list = mail::MailEmployeeList(c, session, session.SelectionClause,
                                          QStringLiteral("EMP_NO"));
        } catch (const DbError& e) {
            ctx.Prompter.Error(e.Message);
            return int(ExitStopped);
        }
        // Each marked employee must be in the user's mail list, read under the session selection
        // ordered by EMP_NO; the first one missing ends the command as a usage error before any
        // mail is sent.
        for (const QString& emp : marks) {
            const bool listed = std::any_of(list.begin(), list.end(),
                                            [&](const auto& r) { return r.EmpNo == emp; });
            if (!listed)
                return ctx.Usage("mail: employee \"" + emp +
                                 "\" is not in the mail list (no document of the year, no mail "
                                 "address, or not one of the user's employees)");
        }
        // The mail window's settings are read for the session's user from the default settings
        // path.
        mail::MailWindowSettings settings =
            mail::ReadMailSettings(mail::DefaultMailSettingsPath(), session.UserId);
        mail::MailRunServices services{c,
                                       session,
                                       ctx.Prompter,
                                       ctx.Progress,
                                       ctx.Clock,
                                       mail::DefaultMailSender(),
                                       mail::DefaultPdfEncryptor(),
                                       mail::DefaultZipWriter(),
                                       settings};
        // --passwords sends the mail passwords instead of the documents, to the same marked
        // employees.
        const mail::MailRunResult r = passwords ? mail::SendPasswordsBySmtp(services, marks)
                                                : mail::SendDocumentsBySmtp(services, marks);
        ctx.Out << "Mails=" << r.Mails << " Failures=" << r.Failures
                << " Sent=" << r.Sent.join(QLatin1Char(',')) << "\n";
        ctx.Out.flush();
        if (r.Stopped) return int(ExitStopped);
        // Only a run that sent no mail and had at least one failure stops; no mails and no
        // failures gives ExitOk.
        return r.Mails == 0 && r.Failures > 0 ? int(ExitStopped) : int(ExitOk);
    });
}

const RegisterCommand eIras("e-iras",
                            "e-iras 555|101|102|103|pay-history [--from EMP] [--to EMP] "
                            "[--employees E1,E2] [--departments D1,D2] [--cost-centres C1,C2] "
                            "[--employee-number] [--no-service-years] [--postal-code] "
                            "[--keep-fund-cents] [--no-truncate] [--include-ir21] [--batch O|A] "
                            "[--designated-fund]",
                            EIras);
// The synopsis asks for --yes, which the prompter uses to answer the clear's questions.
const RegisterCommand eIrasClear("e-iras-clear", "e-iras-clear (with --yes)", EIrasClear);
const RegisterCommand mailPasswords("mail-passwords", "mail-passwords --generate (with --yes)",
                                    MailPasswords);
const RegisterCommand mailCommand("mail", "mail --employees A,B,... [--passwords]", Mail);

}  // namespace
}  // namespace ye::cli
