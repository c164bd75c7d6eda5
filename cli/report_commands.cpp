// The form print dialog without windows: its action written to a PDF file, and the
// spreadsheet export of the IR8A data.

#include "cli/cli_context.h"
#include "cli/print_dialog_args.h"
#include "ir8a/ir8a_service.h"
#include "reports/appendix8b_report.h"
#include "reports/management_reports.h"
#include "reports/print_dialog.h"
#include "reports/report_painter.h"
#include "reports/xlsx_export.h"

namespace ye::cli {

namespace {

using namespace ye::reports;

// Ties a command-line flag to the option box it checks, through a pointer to member. One table
// then serves for taking the flags, checking the boxes and validating them against the mode.
// printGroup chooses the dialog group the layout must have: print options when true, computation
// when false.
struct BoxFlag {
    const char* flag;
    OptionBox PrintOptions::*box;
    bool printGroup;  // the box belongs to the print options
};

// --presealed and --cpf-excess-only both point at the Presealed box, the first option box. Print
// allows --cpf-excess-only only in the IR8S mode and --presealed only outside it.
const BoxFlag kBoxFlags[] = {
    {"--presealed", &PrintOptions::Presealed, true},
    {"--cpf-excess-only", &PrintOptions::Presealed, true},
    {"--supplementary-only", &PrintOptions::SupplementaryOnly, true},
    {"--employee-number", &PrintOptions::EmployeeNumber, true},
    {"--no-service-years", &PrintOptions::NoServiceYears, true},
    {"--postal-code", &PrintOptions::PostalCode, true},
    {"--current-year-only", &PrintOptions::CurrentYearOnly, true},
    {"--customised", &PrintOptions::CustomisedForm, true},
    {"--department", &PrintOptions::Department, true},
    {"--remove-signature-statement", &PrintOptions::RemoveSignatureStatement, true},
    {"--keep-fund-cents", &PrintOptions::KeepFundCents, false},
    {"--no-truncate", &PrintOptions::NoTruncate, false},
};

// Only the listed modes pass; any other number is a usage error in Print.
bool KnownMode(int mode) {
    for (int m : {modes::Ir8a, modes::Ir8s, modes::Appendix8a, modes::CheckingReport,
                  modes::GrandTotal, modes::Medisave, modes::FormE, modes::Landscape, modes::EIr8a,
                  modes::EIr8s, modes::EAppendix8a, modes::EAppendix8b})
        if (m == mode) return true;
    return false;
}

// Whether the dialog of the mode lets the user change the box.
bool BoxAvailable(const PrintDialogLayout& l, const PrintOptions& o, OptionBox PrintOptions::*box,
                  bool printGroup) {
    // The group comes first: a box whose group the layout lacks is never available, whatever its
    // own Shown says.
    if (printGroup && !l.PrintOptionsGroup) return false;
    if (!printGroup && !l.ComputationGroup) return false;
    if (box == &PrintOptions::CustomisedForm || box == &PrintOptions::Department)
        return true;  // shown by F10
    if (box == &PrintOptions::RemoveSignatureStatement) return SignatureBoxShown(o);
    if (box == &PrintOptions::Presealed && !o.Presealed.Shown) return false;
    // KeepFundCents and NoTruncate count as available whenever the computation group is present,
    // whether or not their boxes are shown.
    return (o.*box).Shown || box == &PrintOptions::KeepFundCents ||
           box == &PrintOptions::NoTruncate;
}

// Every argument is taken and checked before the company is opened, so a usage error of this kind
// opens no session. Checks that need the layout together with the initial options wait inside
// RunInCompany.
int Print(CliContext& ctx) {
    if (ctx.Args.isEmpty() || ctx.Args.first().startsWith(QLatin1String("--")))
        return ctx.Usage("print: give the mode (1 IR8A forms, 2 IR8S forms, 3 Appendix 8A forms, 4 "
                         "IR8A checking report, 5 grand total checking report, 50 Medisave "
                         "report, 99 FORM E, 100 remuneration report)");
    bool isNumber = false;
    // The mode must come first and parse whole as an integer: "1" passes, while "1x" or an option
    // in first place is a usage error.
    const int mode = ctx.Args.takeFirst().toInt(&isNumber);
    if (!isNumber || !KnownMode(mode)) return ctx.Usage("print: unknown mode");
    const auto pdf = ctx.TakeOption("--pdf");
    if (!pdf || pdf->isEmpty()) return ctx.Usage("print: --pdf FILE is required");
    const auto from = ctx.TakeOption("--from");
    const auto to = ctx.TakeOption("--to");
    int sort = SortEmpNo;
    if (const auto s = ctx.TakeOption("--sort")) {
        bool ok = false;
        sort = s->toInt(&ok);
        // The bounds come from SortEmpNo and SortSection, which the usage message gives as 0 to 7.
        if (!ok || sort < SortEmpNo || sort > SortSection)
            return ctx.Usage("print: --sort takes 0 to 7");
    }
    DialogPicks picks;
    // A status back from TakeDialogPicks is a --batch usage error; nullopt means the picks were
    // taken.
    if (const auto status = TakeDialogPicks(ctx, "print", picks)) return *status;
    const auto exportFile = ctx.TakeOption("--export-xlsx");
    const bool noIr8e = ctx.TakeFlag("--no-ir8e");
    const bool includeIr21 = ctx.TakeFlag("--include-ir21");
    const bool designated = ctx.TakeFlag("--designated-fund");
    QStringList boxFlags;
    // Each table flag is taken whatever the mode. A flag foreign to the mode is therefore not an
    // unknown argument here; the mode check inside the session refuses it.
    for (const BoxFlag& b : kBoxFlags)
        if (ctx.TakeFlag(QString::fromLatin1(b.flag))) boxFlags << QString::fromLatin1(b.flag);
    if (!ctx.Args.isEmpty())
        return ctx.Usage("print: unknown argument \"" + ctx.Args.first() + "\"");

    const PrintDialogLayout layout = LayoutForMode(mode);
    return RunInCompany(ctx, [&](Connection& c, SessionContext& session) {
        // All requested boxes are checked before any is validated, so BoxAvailable judges the
        // signature box with the other checked boxes already in place.
        PrintOptions o = InitialOptions(mode, session);
        o.ActionLetter = QStringLiteral("G");
        o.SortIndex = sort;
        for (const BoxFlag& b : kBoxFlags)
            if (boxFlags.contains(QString::fromLatin1(b.flag))) (o.*(b.box)).Checked = true;
        // The first option box is the presealed form in the IR8A modes and the CPF-wages limit
        // of the IR8S form.
        const bool excessBox = mode == modes::Ir8s;
        // On top of BoxAvailable, the IR8S mode refuses --presealed and every other mode refuses
        // --cpf-excess-only. The first flag in table order that fails is named.
        for (const BoxFlag& b : kBoxFlags)
            if (boxFlags.contains(QString::fromLatin1(b.flag)) &&
                (!BoxAvailable(layout, o, b.box, b.printGroup) ||
                 (QLatin1String(b.flag) == QLatin1String("--presealed") && excessBox) ||
                 (QLatin1String(b.flag) == QLatin1String("--cpf-excess-only") && !excessBox)))
                return ctx.Usage(QStringLiteral("print: %1 is not an option of mode %2")
                                     .arg(QString::fromLatin1(b.flag))
                                     .arg(mode));
        if (noIr8e) {
            // --no-ir8e needs both the print options group and the IR8E heading in the layout; it
            // unchecks the heading box.
            if (!layout.PrintOptionsGroup || !layout.Ir8eHeading)
                return ctx.Usage(
                    QStringLiteral("print: --no-ir8e is not an option of mode %1").arg(mode));
            o.Ir8eHeading.Checked = false;
        }
        if (designated) {
            // A mode whose layout has no fund choice refuses --designated-fund; otherwise
            // FundChoice becomes 1.
            if (!layout.FundChoice)
                return ctx.Usage(
                    QStringLiteral("print: --designated-fund is not an option of mode %1")
                        .arg(mode));
            o.FundChoice = 1;
        }
        // --include-ir21 and --batch belong to the computation group, so modes without it refuse
        // them. When both are given, --include-ir21 is the one named.
        if ((includeIr21 || picks.Batch) && !layout.ComputationGroup)
            return ctx.Usage(
                QStringLiteral("print: %1 is not an option of mode %2")
                    .arg(includeIr21 ? QStringLiteral("--include-ir21") : QStringLiteral("--batch"))
                    .arg(mode));
        ApplyDialogPicks(picks, includeIr21, o);
        if (exportFile) {
            o.ExportSpreadsheet = true;
            o.ExportPath = *exportFile;
        }
        // The range is set after the picks, so --from and --to apply over the lookup list in the
        // chosen sort order.
        if (!SetEmployeeRange(ctx, c, session, sort, from, to, o)) return int(ExitStopped);

        PdfFileOutput output(*pdf, ctx.Prompter);
        ReportServices services{c, session, ctx.Prompter, output, nullptr};
        const PrintActionResult r = RunPrintAction(services, ctx.Progress, o);
        // As the dialog when it is freed: the user's IR8A rows go.
        const bool deleted = DeleteUserIr8ar(c, session, ctx.Prompter);
        // The delete above runs before this check, so a run that did not happen still clears the
        // user's rows. The counts are printed only when the run happened.
        if (!r.Ran) return int(ExitStopped);
        ctx.Out << "Original=" << r.OriginalCount << " Amendment=" << r.AmendedCount
                << " IR21=" << r.Ir21Count << " Pages=" << output.PageCount() << "\n";
        ctx.Out.flush();
        // OK needs all four: the run completed, the PDF was written, the rows were deleted, and no
        // error went through the prompter during the whole command.
        return r.State == ir8a::RunState::Completed && output.Written() && deleted &&
                       ctx.Prompter.Errors == 0
                   ? int(ExitOk)
                   : int(ExitStopped);
    });
}

// Computes IR8A as the IR8A mode would, with the staff exclusion box checked unless --include-ir21
// is given. The spreadsheet is then written from the computed rows. The user's run lock is taken
// before computing, and the rows are deleted whether or not the computation or the write
// succeeded.
int ExportXlsx(CliContext& ctx) {
    if (ctx.Args.isEmpty() || ctx.Args.first().startsWith(QLatin1String("--")))
        return ctx.Usage("export-xlsx: give the FILE");
    const QString file = ctx.Args.takeFirst();
    const auto batch = ctx.TakeOption("--batch");
    if (batch && *batch != "O" && *batch != "A")
        return ctx.Usage("export-xlsx: --batch takes O (original) or A (amended)");
    const bool includeIr21 = ctx.TakeFlag("--include-ir21");
    const bool keepFundCents = ctx.TakeFlag("--keep-fund-cents");
    const bool noTruncate = ctx.TakeFlag("--no-truncate");
    if (!ctx.Args.isEmpty())
        return ctx.Usage("export-xlsx: unknown argument \"" + ctx.Args.first() + "\"");
    return RunInCompany(ctx, [&](Connection& c, SessionContext& session) {
        PrintOptions o = InitialOptions(modes::Ir8a, session);
        if (batch) o.BatchKind = *batch;
        o.StaffExclusion.Checked = !includeIr21;
        o.KeepFundCents.Checked = keepFundCents;
        o.NoTruncate.Checked = noTruncate;
        o.ExportPath = file;
        // The lock is held in an optional declared inside this lambda, so it lasts until the
        // lambda returns.
        std::optional<UserRunLock> lock;
        if (!TakeRunLock(ctx, c, session, lock)) return int(ExitStopped);
        const ir8a::Ir8aRunResult run =
            ir8a::ComputeIr8a(c, session, ctx.Prompter, ctx.Progress, RunOptionsFor(o));
        bool ok = run.State == ir8a::RunState::Completed;
        if (ok) {
            // The written path comes from FILE and the session, and that path is the one the
            // message reports.
            const QString path = SpreadsheetPath(file, session);
            int rows = 0;
            QString error;
            ok = WriteIr8aSpreadsheet(c, session, o.BatchKind, path, &rows, &error);
            if (ok) {
                ctx.Prompter.Information(QStringLiteral("Excel file is exported. Filename : ") +
                                         path);
                ctx.Out << "Rows=" << rows << "\n";
                ctx.Out.flush();
            } else {
                ctx.Prompter.Error(error);
            }
        }
        // This runs after a failed computation or write too, and a failed delete also makes the
        // exit a stop.
        const bool deleted = DeleteUserIr8ar(c, session, ctx.Prompter);
        return ok && deleted ? int(ExitOk) : int(ExitStopped);
    });
}

int PrintAppendix8b(CliContext& ctx) {
    const auto pdf = ctx.TakeOption("--pdf");
    if (!pdf || pdf->isEmpty()) return ctx.Usage("print-app8b: --pdf FILE is required");
    const auto from = ctx.TakeOption("--from");
    const auto to = ctx.TakeOption("--to");
    Appendix8bOptions o;
    o.Form8eHeading = ctx.TakeFlag("--form8e");
    o.RevisedCopy = ctx.TakeFlag("--revised");
    o.OrderByName = ctx.TakeFlag("--order-by-name");
    o.ActionLetter = QStringLiteral("V");
    if (!ctx.Args.isEmpty())
        return ctx.Usage("print-app8b: unknown argument \"" + ctx.Args.first() + "\"");
    return RunInCompany(ctx, [&](Connection& c, SessionContext& session) {
        // The range starts as the dialog's: the first and last of the user's employees.
        try {
            const auto list = LookupEmployees(c, session, SortEmpNo);
            if (!list.empty()) {
                o.EmployeeFrom = list.front().Code;
                o.EmployeeTo = list.back().Code;
            }
        } catch (const DbError& e) {
            ctx.Prompter.Error(e.Message);
            return int(ExitStopped);
        }
        if (from) o.EmployeeFrom = *from;
        if (to) o.EmployeeTo = *to;
        // The duplicate listing goes to standard output instead of a file.
        class ListingOutput : public ReportOutput {
        public:
            ListingOutput(PdfFileOutput& pdf) : pdf_(pdf) {}
            bool Print(const Document& doc) override { return pdf_.Print(doc); }
            void Preview(const Document& doc) override {
                if (doc.Title == QLatin1String("A8B ERROR LISTING")) return;
                pdf_.Preview(doc);
            }

        private:
            PdfFileOutput& pdf_;
        };
        PdfFileOutput file(*pdf, ctx.Prompter);
        ListingOutput output(file);
        ReportServices services{c, session, ctx.Prompter, output, nullptr};
        // Today comes from ctx.Clock, so the date on the forms follows the context's clock.
        const Appendix8bPrintResult r = PrintAppendix8BForms(services, o, ctx.Clock.Today());
        if (!r.Ok) return int(ExitStopped);
        // Duplicates stop the run after their messages are listed.
        if (r.Duplicates) {
            ctx.Out << "A8B ERROR LISTING\n";
            for (const QString& line : r.Messages) ctx.Out << line << "\n";
            ctx.Out.flush();
            return int(ExitStopped);
        }
        ctx.Out << "Pages=" << file.PageCount() << "\n";
        ctx.Out.flush();
        // Zero pages is a stop reported as information rather than an error, so the Errors count
        // is left unchanged.
        if (r.Pages == 0) {
            ctx.Prompter.Information(
                QStringLiteral("There is no Appendix 8B record to print for this selection."));
            return int(ExitStopped);
        }
        return file.Written() && ctx.Prompter.Errors == 0 ? int(ExitOk) : int(ExitStopped);
    });
}

int Report(CliContext& ctx) {
    if (ctx.Args.isEmpty() || ctx.Args.first().startsWith(QLatin1String("--")))
        return ctx.Usage("report: give the report (voluntary, pay-history, cpf-variance)");
    const QString which = ctx.Args.takeFirst();
    if (which != "voluntary" && which != "pay-history" && which != "cpf-variance")
        return ctx.Usage("report: unknown report \"" + which + "\"");
    const auto pdf = ctx.TakeOption("--pdf");
    if (!pdf || pdf->isEmpty()) return ctx.Usage("report: --pdf FILE is required");
    ManagementRange range;
    if (const auto from = ctx.TakeOption("--from")) range.EmployeeFrom = *from;
    if (const auto to = ctx.TakeOption("--to")) range.EmployeeTo = *to;
    if (!ctx.Args.isEmpty())
        return ctx.Usage("report: unknown argument \"" + ctx.Args.first() + "\"");
    return RunInCompany(ctx, [&](Connection& c, SessionContext& session) {
        TableReport report;
        try {
            // Only the CPF variance report takes the progress object. A read failure in any of the
            // three leaves the PDF output unmade.
            if (which == "voluntary")
                report = VoluntaryReport(c, session, range);
            else if (which == "pay-history")
                report = PayHistoryReport(c, session, range);
            else
                report = CpfVarianceReport(c, session, ctx.Progress, range);
        } catch (const DbError& e) {
            // Nothing is printed over data that could not be read.
            ctx.Prompter.Error(e.Message);
            return int(ExitStopped);
        }
        PdfFileOutput output(*pdf, ctx.Prompter);
        output.Preview(BuildTableDocument(report));
        ctx.Out << "Pages=" << output.PageCount() << "\n";
        ctx.Out.flush();
        // Unlike print, the exit here rests only on whether the file was written, not on the
        // prompter's error count.
        return output.Written() ? int(ExitOk) : int(ExitStopped);
    });
}

const RegisterCommand
    print("print",
          "print MODE --pdf FILE [--from EMP] [--to EMP] [--sort 0-7] "
          "[--employees E1,E2] [--departments D1,D2] "
          "[--cost-centres C1,C2] [--presealed] [--cpf-excess-only] [--supplementary-only] "
          "[--current-year-only] [--no-ir8e] [--employee-number] "
          "[--no-service-years] [--postal-code] [--customised] [--department] "
          "[--remove-signature-statement] "
          "[--keep-fund-cents] [--no-truncate] [--include-ir21] [--batch O|A] "
          "[--designated-fund] [--export-xlsx FILE]",
          Print);
const RegisterCommand printApp8b("print-app8b",
                                 "print-app8b --pdf FILE [--from EMP] [--to EMP] [--form8e] "
                                 "[--revised] [--order-by-name]",
                                 PrintAppendix8b);
const RegisterCommand report("report",
                             "report voluntary|pay-history|cpf-variance --pdf FILE [--from EMP] "
                             "[--to EMP]",
                             Report);
const RegisterCommand exportXlsx(
    "export-xlsx",
    "export-xlsx FILE [--batch O|A] [--include-ir21] [--keep-fund-cents] [--no-truncate]",
    ExportXlsx);

}  // namespace
}  // namespace ye::cli
