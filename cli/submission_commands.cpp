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
#include <functional>
#include <limits>

namespace ye::cli {

namespace {

using namespace ye::submission;

// The check windows cannot open here: opening the nationality mapping fills what the
// ready-made mapping knows (as the window does when it opens), and each list of employees
// that a repair window would show is printed on standard output.
class CliPrecheckWindows : public PrecheckWindows {
public:
    // Holds the context and connection by reference, so it must not outlive the RunInCompany
    // callback in Submit that creates it.
    CliPrecheckWindows(CliContext& ctx, Connection& c) : ctx_(ctx), c_(c) {}
    void OpenNationalityMapping(const std::vector<UnmappedCode>&) override {
        // The auto-fill runs first, so the list printed after it holds only the codes it could not
        // map. The vector passed in is not used; the unmapped codes are read again from the
        // connection.
        AutoFillNationalityCodes(c_, ctx_.Prompter);
        for (const UnmappedCode& code : UnmappedNationalityCodes(c_))
            ctx_.Out << "CODE=" << code.Code << "  DESC=" << code.Description << "\n";
        // Flushing writes the list out before the prechecks go on and print anything else.
        ctx_.Out.flush();
    }
    void OpenEmployeeGrid(const EmployeeGridSpec& grid) override {
        ctx_.Out << grid.Caption << ":\n";
        // The caption heads the block, and DescribeEmployees gives one output line per employee of
        // the grid spec.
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
    // printDate is passed through to ErrorListingLines, which lays out the listing; this class
    // only writes its lines and flushes.
    void PrintErrorListing(const QStringList& messages, const QDate& printDate) override {
        for (const QString& line : ErrorListingLines(messages, printDate)) out_ << line << "\n";
        out_.flush();
    }

private:
    QTextStream& out_;
};

// What submit-text and submit-crimson share: the options of the format's window, the
// checks before the run and the counts, files and end line after it. Options is the format's
// option struct.
template <class Options> struct SubmitFormat {
    using Names = decltype(Options::Files);
    // The command name, used as the prefix of the unknown-argument usage message.
    const char* Command;
    // Chooses the prechecks that RunSubmissionPrechecks and MarkForeignAddresses apply for this
    // format.
    PrecheckFormat Checks;
    // The file names without --out, and after "--out DIR".
    std::function<Names(const SessionContext&)> DefaultNames;
    // Called with the absolute path of the --out folder and the company code.
    Names (*ChosenNames)(const QString& folder, const QString& companyCode);
    // The generator; its SubmissionResult decides everything Submit prints after the run and its
    // exit status.
    SubmissionResult (*Run)(Connection&, const SessionContext&, Prompter&, Progress&, const Clock&,
                            OutputFiles&, ErrorListing&, const Options&);
    // Options only this format takes, read after --supplement: nullopt, or a usage error's
    // exit status.
    std::function<std::optional<int>(CliContext&, Options&)> TakeOwnOptions = nullptr;
};

// Reads every option before the company is opened, so a usage error returns before any connection
// or run lock is taken. Each option is removed from ctx.Args as it is read, and whatever is left
// afterwards is reported as unknown.
template <class Options> int Submit(CliContext& ctx, const SubmitFormat<Options>& format) {
    using Names = typename SubmitFormat<Options>::Names;
    Options options;
    const auto out = ctx.TakeOption("--out");
    // Only the single letters O and A are accepted, in upper case as typed.
    if (const auto batch = ctx.TakeOption("--batch")) {
        if (*batch != "O" && *batch != "A")
            return ctx.Usage("--batch takes O (original) or A (amendment)");
        options.BatchIndicator = *batch;
    }
    if (ctx.TakeFlag("--include-ir21")) options.ExcludeIr21 = false;
    if (ctx.TakeFlag("--negate")) options.NegateResults = true;
    const bool supplement = ctx.TakeFlag("--supplement");
    if (format.TakeOwnOptions)
        if (const auto status = format.TakeOwnOptions(ctx, options)) return *status;
    // Pairs each file-name option with a pointer to the member of Names it overrides, so one loop
    // reads all five.
    const struct {
        const char* option;
        QString Names::*name;
    } names[] = {{"--name-ir8a", &Names::Ir8a},
                 {"--name-ir8s", &Names::Ir8s},
                 {"--name-app8a", &Names::App8a},
                 {"--name-ir8asup", &Names::Ir8aSupplement},
                 {"--name-app8b", &Names::App8b}};
    // The typed names are applied only after the --out or default names are built inside the
    // company, because those need the company code; a typed name therefore replaces either
    // default.
    std::vector<std::pair<QString Names::*, QString>> typed;
    for (const auto& n : names)
        if (const auto value = ctx.TakeOption(n.option)) {
            // A value of only blanks is refused rather than used as a file name.
            if (value->trimmed().isEmpty())
                return ctx.Usage(QStringLiteral("%1 needs a file name").arg(n.option));
            typed.emplace_back(n.name, *value);
        }
    // Only the first leftover argument is named in the usage message.
    if (!ctx.Args.isEmpty())
        return ctx.Usage(QString::fromLatin1(format.Command) + ": unknown argument \"" +
                         ctx.Args.first() + "\"");

    return RunInCompany(ctx, [&](Connection& c, SessionContext& s) {
        // From the checks to the last file: the user's other runs wait.
        std::optional<UserRunLock> lock;
        // If the run lock is not taken, the command stops with ExitStopped before any check runs.
        if (!TakeRunLock(ctx, c, s, lock)) return int(ExitStopped);
        try {
            options.Files = out ? format.ChosenNames(QDir(*out).absolutePath(), s.CompanyCode)
                                : format.DefaultNames(s);
            // Each typed option replaces only its own member: "--name-ir8a x.txt" changes
            // Files.Ir8a and leaves the other four names alone.
            for (const auto& [member, value] : typed) options.Files.*member = value;
            const SupplementChoice choice = SupplementDefault(c, s);
            // --supplement is refused when SupplementDefault reports that the supplement is not
            // enabled for the year.
            if (supplement && !choice.Enabled) {
                ctx.Prompter.Error("The IR8A supplement is not paid this year (IRAS parameters): "
                                   "--supplement cannot be used.");
                return int(ExitStopped);
            }
            // The supplement is on when the year's default is checked or the flag asks for it;
            // nothing on the command line can turn a checked default off.
            options.Supplement = choice.Checked || supplement;

            CliPrecheckWindows windows(ctx, c);
            // The prechecks may call the two printers above; a false result stops the command
            // before any file is written.
            if (!RunSubmissionPrechecks(c, s, ctx.Prompter, windows, format.Checks))
                return int(ExitStopped);
            MarkForeignAddresses(c, s, format.Checks);
        } catch (const DbError& e) {
            ctx.Prompter.Error(e.Message);
            return int(ExitStopped);
        }
        DiskFiles files;
        CliErrorListing listing(ctx.Out);
        const SubmissionResult r =
            format.Run(c, s, ctx.Prompter, ctx.Progress, ctx.Clock, files, listing, options);
        if (!r.BatchNote.isEmpty()) ctx.Out << r.BatchNote << "\n";
        // Each counter is printed as its label followed directly by its count.
        for (const auto& [label, count] : r.Counters) ctx.Out << label << count << "\n";
        ctx.Out << "Amendment : " << r.AdjustedCount << "\n";
        for (const QString& file : r.WrittenFiles) ctx.Out << file << "\n";
        // The end line is printed only for a completed run, and only a completed run exits with
        // ExitOk.
        if (r.Outcome == IncomeTaxOutcome::Completed) ctx.Out << "-- COMPLETED PROCESS --\n";
        ctx.Out.flush();
        return r.Outcome == IncomeTaxOutcome::Completed ? int(ExitOk) : int(ExitStopped);
    });
}

// Income Tax Format: default names come from the default folder, the company code and the
// assessment year, and the format takes no options of its own.
int SubmitText(CliContext& ctx) {
    return Submit<IncomeTaxOptions>(ctx, {.Command = "submit-text",
                                          .Checks = PrecheckFormat::IncomeTax,
                                          .DefaultNames =
                                              [](const SessionContext& s) {
                                                  return DefaultIncomeTaxFileNames(
                                                      DefaultIncomeTaxFolder(), s.CompanyCode,
                                                      s.AssessmentYearText);
                                              },
                                          .ChosenNames = ChosenFolderFileNames,
                                          .Run = GenerateIncomeTaxFiles});
}

// "&Generate" of "IRAS Generator - Crimson Logic Format" without windows.
int SubmitCrimson(CliContext& ctx) {
    using namespace ye::submission::crimson;
    // Crimson Logic default names use only the default folder and the company code, not the
    // assessment year.
    return Submit<CrimsonOptions>(
        ctx, {.Command = "submit-crimson",
              .Checks = PrecheckFormat::CrimsonLogic,
              .DefaultNames =
                  [](const SessionContext& s) {
                      return DefaultCrimsonFileNames(DefaultCrimsonFolder(), s.CompanyCode);
                  },
              .ChosenNames = ChosenFolderCrimsonNames,
              .Run = GenerateCrimsonFiles,
              .TakeOwnOptions = [](CliContext& ctx, CrimsonOptions& options) -> std::optional<int> {
                  if (const auto fund = ctx.TakeOption("--fund-name")) {
                      if (fund->trimmed().isEmpty())
                          return ctx.Usage("--fund-name needs the name of the fund");
                      options.DesignatedFundName = *fund;
                  }
                  // nullopt lets Submit go on; a Usage status returned above becomes the command's
                  // exit status.
                  return std::nullopt;
              }});
}

// --record picks the line to check, 1 by default, and --from with --length picks a span of
// positions, the whole line by default.
int CheckFile(CliContext& ctx) {
    const auto record = ctx.TakeOption("--record");
    const auto from = ctx.TakeOption("--from");
    const auto length = ctx.TakeOption("--length");
    // All options are taken first, so the one argument left must be the file.
    if (ctx.Args.size() != 1) return ctx.Usage("check-file needs one FILE");
    // --from and --length must be given both or neither.
    if (from.has_value() != length.has_value())
        return ctx.Usage("check-file: --from and --length go together");
    const QString path = ctx.Args.first();
    // A number option that is no whole number is a mistake in the command line.
    int line = 1;
    int start = 1;
    int end = std::numeric_limits<int>::max();
    try {
        if (record) line = CheckerNumber(*record);
        if (from) {
            start = CheckerNumber(*from);
            const int count = CheckerNumber(*length);
            // Computed in 64 bits so that start plus length cannot overflow int. For example,
            // --from 10 --length 5 gives end 14, while --from 2000000000 --length 2000000000 gives
            // 3999999999, which is clamped to the largest int.
            const qint64 last = static_cast<qint64>(start) + count - 1;
            end = static_cast<int>(std::clamp<qint64>(last, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
        }
    } catch (const FileCheckError& e) {
        // CheckerNumber throws FileCheckError for text that is not a whole number, and here that
        // is reported as a usage error, not as a file error.
        return ctx.Usage(QStringLiteral("check-file: ") + e.Message);
    }
    try {
        const FileCheck check = CheckSubmissionFile(path, line, start, end);
        ctx.Out << "Result : " << check.Result << "\n"
                << RecordLengthText(check.RecordLength) << "\n";
        ctx.Out.flush();
        // Past the last line (or in an empty file) the checker shows an empty result and the
        // length of the last line read; that is no error.
        return int(ExitOk);
    } catch (const FileCheckError& e) {
        // Errors from reading or checking the file itself go through the prompter and end with
        // ExitStopped.
        ctx.Prompter.Error(e.Message);
        return int(ExitStopped);
    }
}

// Each RegisterCommand object binds a command name and its usage line to its handler.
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
