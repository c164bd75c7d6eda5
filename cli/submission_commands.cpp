// The Income Tax Format run and the file checker without windows.

#include "cli/cli_context.h"
#include "setup/nationality.h"
#include "submission/crimson/crimson_run.h"
#include "submission/text/error_listing.h"
#include "submission/text/file_checker.h"
#include "submission/text/income_tax_run.h"
#include "submission/text/prechecks.h"

#include <QDir>
#include <algorithm>
#include <limits>

namespace ye::cli {

namespace {

using namespace ye::submission;

// The check windows cannot open here: opening the nationality mapping fills what the
// ready-made mapping knows (as the window does when it opens), and each list of employees
// that a repair window would show is printed on standard output.
class CliPrecheckWindows : public PrecheckWindows {
public:
    CliPrecheckWindows(CliContext& ctx, Connection& c) : ctx_(ctx), c_(c) {}
    void OpenNationalityMapping(const std::vector<UnmappedCode>&) override {
        AutoFillNationalityCodes(c_, ctx_.Prompter);
        for (const UnmappedCode& code : UnmappedNationalityCodes(c_))
            ctx_.Out << "CODE=" << code.Code << "  DESC=" << code.Description << "\n";
        ctx_.Out.flush();
    }
    void OpenEmployeeGrid(const EmployeeGridSpec& grid) override {
        ctx_.Out << grid.Caption << ":\n";
        for (const QString& line : DescribeEmployees(c_, grid)) ctx_.Out << line << "\n";
        ctx_.Out.flush();
    }

private:
    CliContext& ctx_;
    Connection& c_;
};

// The listing on standard output.
class CliErrorListing : public ErrorListing {
public:
    explicit CliErrorListing(QTextStream& out) : out_(out) {}
    void PrintErrorListing(const QStringList& messages, const QDate& printDate) override {
        for (const QString& line : ErrorListingLines(messages, printDate)) out_ << line << "\n";
        out_.flush();
    }

private:
    QTextStream& out_;
};

int SubmitText(CliContext& ctx) {
    IncomeTaxOptions options;
    const auto out = ctx.TakeOption("--out");
    if (const auto batch = ctx.TakeOption("--batch")) {
        if (*batch != "O" && *batch != "A")
            return ctx.Usage("--batch takes O (original) or A (amendment)");
        options.BatchIndicator = *batch;
    }
    if (ctx.TakeFlag("--include-ir21")) options.ExcludeIr21 = false;
    if (ctx.TakeFlag("--negate")) options.NegateResults = true;
    const bool supplement = ctx.TakeFlag("--supplement");
    const struct {
        const char* option;
        QString IncomeTaxFileNames::*name;
    } names[] = {{"--name-ir8a", &IncomeTaxFileNames::Ir8a},
                 {"--name-ir8s", &IncomeTaxFileNames::Ir8s},
                 {"--name-app8a", &IncomeTaxFileNames::App8a},
                 {"--name-ir8asup", &IncomeTaxFileNames::Ir8aSupplement},
                 {"--name-app8b", &IncomeTaxFileNames::App8b}};
    std::vector<std::pair<QString IncomeTaxFileNames::*, QString>> typed;
    for (const auto& n : names)
        if (const auto value = ctx.TakeOption(n.option)) {
            if (value->trimmed().isEmpty())
                return ctx.Usage(QStringLiteral("%1 needs a file name").arg(n.option));
            typed.emplace_back(n.name, *value);
        }
    if (!ctx.Args.isEmpty())
        return ctx.Usage("submit-text: unknown argument \"" + ctx.Args.first() + "\"");

    return RunInCompany(ctx, [&](Connection& c, SessionContext& s) {
        try {
            options.Files = out ? ChosenFolderFileNames(QDir(*out).absolutePath(), s.CompanyCode)
                                : DefaultIncomeTaxFileNames(DefaultIncomeTaxFolder(), s.CompanyCode,
                                                            s.AssessmentYearText);
            for (const auto& [member, value] : typed) options.Files.*member = value;
            const SupplementChoice choice = SupplementDefault(c, s);
            if (supplement && !choice.Enabled) {
                ctx.Prompter.Error("The IR8A supplement is not paid this year (IRAS parameters): "
                                   "--supplement cannot be used.");
                return int(ExitStopped);
            }
            options.Supplement = choice.Checked || supplement;

            CliPrecheckWindows windows(ctx, c);
            if (!RunSubmissionPrechecks(c, s, ctx.Prompter, windows)) return int(ExitStopped);
            MarkForeignAddresses(c, s);
        } catch (const DbError& e) {
            ctx.Prompter.Error(e.Message);
            return int(ExitStopped);
        }
        DiskFiles files;
        CliErrorListing listing(ctx.Out);
        const IncomeTaxResult r = GenerateIncomeTaxFiles(c, s, ctx.Prompter, ctx.Progress,
                                                         ctx.Clock, files, listing, options);
        for (const auto& [label, count] : r.Counters) ctx.Out << label << count << "\n";
        ctx.Out << "Amendment : " << r.AdjustedCount << "\n";
        for (const QString& file : r.WrittenFiles) ctx.Out << file << "\n";
        if (r.Outcome == IncomeTaxOutcome::Completed) ctx.Out << "-- COMPLETED PROCESS --\n";
        ctx.Out.flush();
        return r.Outcome == IncomeTaxOutcome::Completed ? int(ExitOk) : int(ExitStopped);
    });
}

// "&Generate" of "IRAS Generator - Crimson Logic Format" without windows.
int SubmitCrimson(CliContext& ctx) {
    using namespace ye::submission::crimson;
    CrimsonOptions options;
    const auto out = ctx.TakeOption("--out");
    if (const auto batch = ctx.TakeOption("--batch")) {
        if (*batch != "O" && *batch != "A")
            return ctx.Usage("--batch takes O (original) or A (amendment)");
        options.BatchIndicator = *batch;
    }
    if (ctx.TakeFlag("--include-ir21")) options.ExcludeIr21 = false;
    if (ctx.TakeFlag("--negate")) options.NegateResults = true;
    const bool supplement = ctx.TakeFlag("--supplement");
    if (const auto fund = ctx.TakeOption("--fund-name")) {
        if (fund->trimmed().isEmpty()) return ctx.Usage("--fund-name needs the name of the fund");
        options.DesignatedFundName = *fund;
    }
    const struct {
        const char* option;
        QString CrimsonFileNames::*name;
    } names[] = {{"--name-ir8a", &CrimsonFileNames::Ir8a},
                 {"--name-ir8s", &CrimsonFileNames::Ir8s},
                 {"--name-app8a", &CrimsonFileNames::App8a},
                 {"--name-ir8asup", &CrimsonFileNames::Ir8aSupplement},
                 {"--name-app8b", &CrimsonFileNames::App8b}};
    std::vector<std::pair<QString CrimsonFileNames::*, QString>> typed;
    for (const auto& n : names)
        if (const auto value = ctx.TakeOption(n.option)) {
            if (value->trimmed().isEmpty())
                return ctx.Usage(QStringLiteral("%1 needs a file name").arg(n.option));
            typed.emplace_back(n.name, *value);
        }
    if (!ctx.Args.isEmpty())
        return ctx.Usage("submit-crimson: unknown argument \"" + ctx.Args.first() + "\"");

    return RunInCompany(ctx, [&](Connection& c, SessionContext& s) {
        try {
            options.Files = out ? ChosenFolderCrimsonNames(QDir(*out).absolutePath(), s.CompanyCode)
                                : DefaultCrimsonFileNames(DefaultCrimsonFolder(), s.CompanyCode);
            for (const auto& [member, value] : typed) options.Files.*member = value;
            const SupplementChoice choice = SupplementDefault(c, s);
            if (supplement && !choice.Enabled) {
                ctx.Prompter.Error("The IR8A supplement is not paid this year (IRAS parameters): "
                                   "--supplement cannot be used.");
                return int(ExitStopped);
            }
            options.Supplement = choice.Checked || supplement;

            CliPrecheckWindows windows(ctx, c);
            if (!RunSubmissionPrechecks(c, s, ctx.Prompter, windows, PrecheckFormat::CrimsonLogic))
                return int(ExitStopped);
            MarkForeignAddresses(c, s, PrecheckFormat::CrimsonLogic);
        } catch (const DbError& e) {
            ctx.Prompter.Error(e.Message);
            return int(ExitStopped);
        }
        DiskFiles files;
        CliErrorListing listing(ctx.Out);
        const CrimsonResult r = GenerateCrimsonFiles(c, s, ctx.Prompter, ctx.Progress, ctx.Clock,
                                                     files, listing, options);
        for (const auto& [label, count] : r.Counters) ctx.Out << label << count << "\n";
        ctx.Out << "Amendment : " << r.AdjustedCount << "\n";
        for (const QString& file : r.WrittenFiles) ctx.Out << file << "\n";
        if (r.Outcome == IncomeTaxOutcome::Completed) ctx.Out << "-- COMPLETED PROCESS --\n";
        ctx.Out.flush();
        return r.Outcome == IncomeTaxOutcome::Completed ? int(ExitOk) : int(ExitStopped);
    });
}

int CheckFile(CliContext& ctx) {
    const auto record = ctx.TakeOption("--record");
    const auto from = ctx.TakeOption("--from");
    const auto length = ctx.TakeOption("--length");
    if (ctx.Args.size() != 1) return ctx.Usage("check-file needs one FILE");
    if (from.has_value() != length.has_value())
        return ctx.Usage("check-file: --from and --length go together");
    const QString path = ctx.Args.first();
    try {
        const int line = record ? CheckerNumber(*record) : 1;
        int start = 1;
        int end = std::numeric_limits<int>::max();
        if (from) {
            start = CheckerNumber(*from);
            const int count = CheckerNumber(*length);
            const qint64 last = static_cast<qint64>(start) + count - 1;
            end = static_cast<int>(std::clamp<qint64>(last, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
        }
        const FileCheck check = CheckSubmissionFile(path, line, start, end);
        ctx.Out << "Result : " << check.Result << "\n"
                << RecordLengthText(check.RecordLength) << "\n";
        ctx.Out.flush();
        // Past the last line (or in an empty file) the checker shows an empty result and the
        // length of the last line read; that is no error.
        return int(ExitOk);
    } catch (const FileCheckError& e) {
        ctx.Prompter.Error(e.Message);
        return int(ExitStopped);
    }
}

const RegisterCommand submitText("submit-text",
                                 "submit-text [--out DIR] [--batch O|A] [--include-ir21] "
                                 "[--negate] [--supplement] [--name-ir8a FILE] "
                                 "[--name-ir8s FILE] [--name-app8a FILE] [--name-ir8asup FILE] "
                                 "[--name-app8b FILE]   (Income Tax Format "
                                 "\"&Generate\")",
                                 SubmitText);
const RegisterCommand
    submitCrimson("submit-crimson",
                  "submit-crimson [--out DIR] [--batch O|A] [--include-ir21] [--negate] "
                  "[--supplement] [--fund-name TEXT] [--name-ir8a FILE] [--name-ir8s FILE] "
                  "[--name-app8a FILE] [--name-ir8asup FILE] [--name-app8b FILE]   (Crimson "
                  "Logic Format \"&Generate\")",
                  SubmitCrimson);
const RegisterCommand
    checkFile("check-file",
              "check-file FILE [--record N] [--from POS --length LEN]   (the IRAS file checker)",
              CheckFile);

}  // namespace
}  // namespace ye::cli
