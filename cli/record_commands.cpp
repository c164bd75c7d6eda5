// Record maintenance without windows: the two imports, the linked-employee step, the share
// recalculation and the adjustment editor's "&Query" for one employee.

#include "cli/cli_context.h"
#include "records/adjustments.h"
#include "records/benefit_import.h"
#include "records/import_file.h"
#include "records/linked_employees.h"
#include "records/record_employees.h"
#include "records/share_records.h"

namespace ye::cli {

namespace {

// Prints every progress text the window would show, one a line.
class PrintingProgress : public SilentProgress {
public:
    // Keeps the base class's handling of each message and adds a line to the stream. Only a
    // reference is held, so the stream must outlive this object.
    explicit PrintingProgress(QTextStream& out) : out_(out) {}
    void SetMessage(const QString& message) override {
        SilentProgress::SetMessage(message);
        out_ << message << "\n";
    }

private:
    QTextStream& out_;
};

// Accepts exactly one leftover argument that is not an option. It must therefore run after the
// command has taken all its own options from ctx.Args, or a leftover option fails it. On failure
// the usage status goes to *exit and nullopt comes back.
std::optional<QString> OneFileArgument(CliContext& ctx, const QString& command, int* exit) {
    if (ctx.Args.size() != 1 || ctx.Args.first().startsWith(QLatin1String("--"))) {
        *exit = ctx.Usage(command + " takes one FILE");
        return std::nullopt;
    }
    return ctx.Args.first();
}

// The options both imports take: --check and --encoding NAME.
struct ImportArguments {
    QString File;
    bool Check = false;
    records::ImportEncoding Encoding = records::ImportEncoding::Utf8;
};

// --check and --encoding are taken before OneFileArgument, since that check needs them gone from
// ctx.Args. An encoding name that ImportEncodingFromName does not know stops with the usage status
// in *exit. Without --encoding the file is read as UTF-8.
std::optional<ImportArguments> TakeImportArguments(CliContext& ctx, const QString& command,
                                                   int* exit) {
    ImportArguments a;
    a.Check = ctx.TakeFlag("--check");
    if (const auto name = ctx.TakeOption("--encoding")) {
        const auto encoding = records::ImportEncodingFromName(*name);
        if (!encoding) {
            *exit = ctx.Usage(command + ": unknown encoding \"" + *name +
                              "\" (utf-8, latin-1 or windows-1252)");
            return std::nullopt;
        }
        a.Encoding = *encoding;
    }
    const auto file = OneFileArgument(ctx, command, exit);
    if (!file) return std::nullopt;
    a.File = *file;
    return a;
}

// The listing of a check: problems to standard error, the rest to standard output.
// Returns the exit code: 1 with a fault or a problem.
int PrintListing(CliContext& ctx, const QString& fileFault, const records::ImportListing& l) {
    // A fault with the file itself outranks the listing: none of the listing is printed.
    if (!fileFault.isEmpty()) {
        ctx.Prompter.Error(fileFault + QStringLiteral(" Nothing was imported."));
        return ExitStopped;
    }
    for (const QString& text : l.SkippedLines()) ctx.Out << text << "\n";
    for (const QString& text : l.Warnings()) ctx.Out << text << "\n";
    if (l.ProblemCount() > 0) {
        // Standard output is flushed first, so skipped lines and warnings come before the problems
        // when both streams share a terminal.
        ctx.Out.flush();
        for (const QString& text : l.Problems()) ctx.Prompter.Error(text);
        ctx.Prompter.Error(
            QStringLiteral("%1 problems; nothing was imported.").arg(l.ProblemCount()));
        return ExitStopped;
    }
    return ExitOk;
}

// With --template only the template is written, no company is opened, and any other argument is a
// usage error. Otherwise the file is always checked first; --check stops after the changes and
// counts, and only a clean check reaches the write.
int ImportBenefits(CliContext& ctx) {
    int exit = ExitOk;
    if (const auto path = ctx.TakeOption("--template")) {
        if (!ctx.Args.isEmpty())
            return ctx.Usage("import-benefits --template FILE takes nothing else");
        QString error;
        if (!records::WriteBenefitTemplate(*path, &error)) {
            ctx.Prompter.Error(QStringLiteral("Unable to write ") + *path + ": " + error);
            return ExitStopped;
        }
        ctx.Out << "Template=" << *path << "\n";
        return ExitOk;
    }
    const auto args = TakeImportArguments(ctx, "import-benefits", &exit);
    if (!args) return exit;
    return RunInCompany(ctx, [&](Connection& c, SessionContext& s) {
        const auto check = records::CheckBenefitFile(c, s, args->File, args->Encoding);
        // A file fault or any problem in the check stops here, so the write below never runs over
        // a file that failed its check.
        if (const int code = PrintListing(ctx, check.FileFault, check.Listing); code != ExitOk)
            return code;
        if (args->Check) {
            for (const QString& text : check.Listing.Changes()) ctx.Out << text << "\n";
            ctx.Out << "Updated=" << check.Updated << " Inserted=" << check.Inserted
                    << " Skipped=" << check.Skipped << " Cleared=" << check.Cleared
                    << " (check only, nothing written)\n";
            return int(ExitOk);
        }
        PrintingProgress progress(ctx.Out);
        const auto r = records::WriteBenefitFile(c, s, progress, args->File, args->Encoding);
        // The write can still fail on its own. Its file fault is shown if there is one; otherwise
        // all its problems are shown, joined one a line.
        if (!r.Done) {
            ctx.Prompter.Error(r.FileFault.isEmpty()
                                   ? r.Listing.Problems().join("\n") + " Nothing was imported."
                                   : r.FileFault);
            return int(ExitStopped);
        }
        ctx.Out << "Updated=" << r.Updated << " Inserted=" << r.Inserted << " Skipped=" << r.Skipped
                << " Cleared=" << r.Cleared << "\n";
        return int(ExitOk);
    });
}

// Unlike the benefit import, the separate check runs only with --check. The import itself reports
// through the prompter, and its counts cover lines, groups and not-appended rows only.
int ImportShares(CliContext& ctx) {
    int exit = ExitOk;
    const auto args = TakeImportArguments(ctx, "import-shares", &exit);
    if (!args) return exit;
    return RunInCompany(ctx, [&](Connection& c, SessionContext& s) {
        if (args->Check) {
            const auto check = records::CheckShareFile(c, s, args->File, args->Encoding);
            if (const int code = PrintListing(ctx, check.FileFault, check.Listing); code != ExitOk)
                return code;
            for (const QString& text : check.Listing.Changes()) ctx.Out << text << "\n";
            ctx.Out << "Imported=" << check.Lines << " Groups=" << check.Groups
                    << " NotAppended=" << check.NotAppended << " Updated=" << check.Updated
                    << " Inserted=" << check.Inserted << " Removed=" << check.Removed
                    << " (check only, nothing written)\n";
            return int(ExitOk);
        }
        PrintingProgress progress(ctx.Out);
        // Errors is counted before the import, so that only errors raised during it turn a
        // finished import into a stop.
        const int before = ctx.Prompter.Errors;
        const auto r =
            records::ImportShareRecords(c, s, ctx.Prompter, progress, args->File, args->Encoding);
        if (!r.Done) return int(ExitStopped);
        ctx.Out << "Imported=" << r.Lines << " Groups=" << r.Groups
                << " NotAppended=" << r.NotAppended << "\n";
        return ctx.Prompter.Errors > before ? int(ExitStopped) : int(ExitOk);
    });
}

int LinkEmployees(CliContext& ctx) {
    const bool ifEmpty = ctx.TakeFlag("--if-empty");
    if (!ctx.Args.isEmpty())
        return ctx.Usage("link-employees: unknown argument \"" + ctx.Args.first() + "\"");
    return RunInCompany(ctx, [&](Connection& c, SessionContext& s) {
        // --if-empty leaves existing links alone. When EMPMERGE already has rows, their count is
        // printed as Linked and nothing is generated.
        if (ifEmpty) {
            const Row n = SelectOne(c, QStringLiteral("SELECT COUNT(*) AS N FROM EMPMERGE"));
            if (n.Int("N") > 0) {
                ctx.Out << "Linked=" << n.Int("N") << "\n";
                return int(ExitOk);
            }
        }
        const auto count = records::GenerateLinkedEmployees(c, s, ctx.Prompter);
        // No count from the generation stops the run with nothing listed.
        if (!count) return int(ExitStopped);
        // The stored links are read back and listed one a line, with the hire date as
        // day/month/year, followed by the count the generation returned.
        for (const records::LinkRow& row : records::LoadLinks(c))
            ctx.Out << row.EmpNo1 << " -> " << row.EmpNo2 << " "
                    << row.Hired.toString(QStringLiteral("dd/MM/yyyy")) << "\n";
        ctx.Out << "Linked=" << *count << "\n";
        return int(ExitOk);
    });
}

int ShareRecalc(CliContext& ctx) {
    if (!ctx.Args.isEmpty())
        return ctx.Usage("share-recalc: unknown argument \"" + ctx.Args.first() + "\"");
    return RunInCompany(ctx, [&](Connection& c, SessionContext& s) {
        QStringList employees;
        for (const auto& e : records::UserEmployees(c, s)) {
            // Only employees within the income year are recalculated. One whose valid last payment
            // falls before the year start, or who was hired after the year end, is left out; an
            // invalid last payment never excludes.
            if ((e.LastPayment.isValid() && e.LastPayment < s.YearStart) || e.Hired > s.YearEnd)
                continue;
            employees << e.EmpNo;
        }
        const int before = ctx.Prompter.Errors;
        const auto r = records::RecalculateShares(c, s, ctx.Prompter, ctx.Progress, employees);
        ctx.Out << "Rows=" << r.Rows << " Refused=" << r.Refused << "\n";
        // An empty employee list is a stop even though RecalculateShares was called; so is any
        // error raised during the recalculation.
        return employees.isEmpty() || ctx.Prompter.Errors > before ? int(ExitStopped) : int(ExitOk);
    });
}

int AdjustQuery(CliContext& ctx) {
    if (ctx.Args.size() != 1 || ctx.Args.first().startsWith(QLatin1String("--")))
        return ctx.Usage("adjust-query takes one employee number");
    const QString wanted = ctx.Args.first();
    return RunInCompany(ctx, [&](Connection& c, SessionContext& s) {
        // The number is matched only among the employees the user can see. Find returns the
        // employee number used for every query below.
        const records::VisibleEmployeeIndex visible(records::UserEmployees(c, s));
        const auto empNo = visible.Find(wanted);
        if (!empNo) {
            ctx.Prompter.Error(QStringLiteral("Invalid Employee#"));
            return int(ExitStopped);
        }
        // The employee's first current-year row of the year, else a new one.
        records::Adjustment a;
        // Ordering by AUTOINC picks the oldest current-year row of the income year. When there is
        // no such row, the new adjustment carries only the employee and the company.
        const Row first =
            SelectOne(c,
                      QStringLiteral("SELECT AUTOINC FROM IR8A_ADJ WHERE EMPCODE = :E AND "
                                     "IRYEAR = :Y AND TYPE = 'C' ORDER BY AUTOINC"),
                      {{"E", *empNo}, {"Y", s.IncomeYearText}});
        if (!first.IsEmpty()) {
            if (auto stored = records::LoadAdjustment(c, first.Int("AUTOINC"))) a = *stored;
        } else {
            a.EmpCode = *empNo;
            a.CompanyCode = s.CompanyCode;
        }
        // QueryAdjustment fills a in place; false means there is no computed IR8A record to draw
        // from.
        if (!records::QueryAdjustment(c, s, ctx.Prompter, ctx.Progress, a)) {
            ctx.Out << "No computed IR8A record for " << *empNo << "\n";
            return int(ExitStopped);
        }
        ctx.Out << "AUTOINC=" << *a.AutoInc << " EMPCODE=" << a.EmpCode << " TYPE=" << a.Type
                << " BATCH_IND=" << a.Batch << " COMPANY_CODE=" << a.CompanyCode << "\n";
        QStringList columns;
        // The columns are every adjustment field in AdjustmentFields order, then GRATUITYAMT and
        // TOTAL. Each is printed at two decimals, and a column absent from Amounts prints a
        // default value's text.
        for (const auto& f : records::AdjustmentFields()) columns << QLatin1String(f.Column);
        columns << QStringLiteral("GRATUITYAMT") << QStringLiteral("TOTAL");
        for (const QString& column : columns)
            ctx.Out << column << "=" << a.Amounts.value(column).Text(2) << "\n";
        return int(ExitOk);
    });
}

// Each registration adds the command to Commands(), which main searches by name. The second text
// is the synopsis that --help prints.
const RegisterCommand importBenefits(
    "import-benefits",
    "import-benefits FILE [--check] [--encoding utf-8|windows-1252] | --template FILE",
    ImportBenefits);
const RegisterCommand importShares("import-shares",
                                   "import-shares FILE [--check] [--encoding utf-8|windows-1252]",
                                   ImportShares);
const RegisterCommand linkEmployees("link-employees", "link-employees [--if-empty]", LinkEmployees);
const RegisterCommand shareRecalc("share-recalc", "share-recalc", ShareRecalc);
const RegisterCommand adjustQuery("adjust-query", "adjust-query EMP", AdjustQuery);

}  // namespace
}  // namespace ye::cli
