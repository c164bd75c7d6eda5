/*
 * Generates the income tax submission files: IR8A, IR8S, Appendix 8A, one Appendix 8B file per
 * share band, and the IR8A supplement. GenerateIncomeTaxFiles queues one writer per file and hands
 * them to RunSubmissionFiles. Each writer reads its input, writes through the run context, and
 * reports an outcome and a counter. The writers share one IncomeTaxData, filled by whichever
 * writer runs first. Files that end up without records, or that this run does not produce, are
 * removed so that none remain from an earlier run.
 */
#include "submission/text/income_tax_run.h"

#include "submission/employee_figures.h"
#include "submission/text/appendix8a_file.h"
#include "submission/text/appendix8b_file.h"
#include "submission/text/ir8a_file.h"
#include "submission/text/ir8s_file.h"
#include "submission/text/submission_data.h"
#include "util/safe_files.h"

#include <QDir>

namespace ye::submission {

namespace {

// What the writers of one run share, read once after the IR8A computation.
struct IncomeTaxData {
    // Set by the first Prepare, so later writers reuse the employees, figures and payer rather
    // than reading them again.
    bool Ready = false;
    std::vector<SubmissionEmployee> Employees;
    std::unique_ptr<EmployeeFigures> Figures;
    PayerParticulars Payer;

    // Figures serves the IR8S, Appendix 8A and Appendix 8B writers. Employees and Payer are shared
    // more widely.
    void Prepare(SubmissionRunContext& run) {
        if (Ready) return;
        Employees = ReadSubmissionEmployees(run.Db(), run.Session(), run.Data());
        Figures = std::make_unique<EmployeeFigures>(run.Db(), run.Session());
        Payer = ReadPayer(run.Session(), run.Data());
        Ready = true;
    }
};

// Both too many employees and a missing record count as a failed writer. The return after the
// switch covers values outside the enum.
WriterOutcome OutcomeOf(const WriteResult& written) {
    switch (written.Outcome) {
    case WriteOutcome::Written:
        return WriterOutcome::Written;
    case WriteOutcome::Cancelled:
        return WriterOutcome::Cancelled;
    case WriteOutcome::TooManyEmployees:
    case WriteOutcome::RecordMissing:
        return WriterOutcome::Failed;
    }
    return WriterOutcome::Failed;
}

// Creates the file, writes it with write, and deletes it again when it holds no record.
template <typename Write>
WriteResult WriteOrRemove(SubmissionRunContext& run, const QString& path, Write write) {
    // A zero-count file is removed only when it was fully written; a cancelled file stays as
    // written.
    const auto out = run.Create(path);
    const WriteResult written = write(*out);
    if (written.Outcome == WriteOutcome::Written && written.Count == 0) run.Remove(path);
    return written;
}

}  // namespace

QString DefaultIncomeTaxFolder() {
    // The folder is made under the home folder on every call, and MakeFolder is given no error
    // output.
    const QString folder = QDir::homePath() + QStringLiteral("/VORANSYS/QXR/IRAS/");
    MakeFolder(folder, nullptr);
    return folder;
}

IncomeTaxFileNames DefaultIncomeTaxFileNames(const QString& folder, const QString& companyCode,
                                             const QString& assessmentYear) {
    // No separator is added, so the folder must end with one, as the default does. For example,
    // "/h/", "ABC" and "2015" give "/h/ABCIRAS_IR8A_2015.txt". The braced list follows the
    // declaration order of IncomeTaxFileNames.
    auto name = [&](const char* prefix) {
        return folder + companyCode + QString::fromLatin1(prefix) + assessmentYear +
               QStringLiteral(".txt");
    };
    return {name("IRAS_IR8A_"), name("IRAS_IR8S_"), name("IRAS_App8A_"), name("IRAS_IR8ASUP_"),
            name("IRAS_APP8B_")};
}

IncomeTaxFileNames ChosenFolderFileNames(const QString& folder, const QString& companyCode) {
    // Here a "/" is added: folder "/h" and company "ABC" give "/h/ABC_IR8A.txt".
    auto name = [&](const char* suffix) {
        return folder + QStringLiteral("/") + companyCode + QString::fromLatin1(suffix);
    };
    return {name("_IR8A.txt"), name("_IR8S.txt"), name("_App8A.txt"), name("_IR8ASUP.txt"),
            name("_APP8B.txt")};
}

SupplementChoice SupplementDefault(Connection& c, const SessionContext& session) {
    const Row r =
        SelectOne(c, QStringLiteral("SELECT PAID_1997_1998 FROM IR8APARA WHERE YEAR = :YEAR"),
                  {{"YEAR", session.IncomeYearText}});
    // With no IR8APARA row for the year, the default choice stands. Otherwise both members are set
    // to whether PAID_1997_1998 is "T".
    if (r.IsEmpty()) return {};
    const bool paid = r.Text("PAID_1997_1998") == QLatin1String("T");
    return {paid, paid};
}

IncomeTaxResult GenerateIncomeTaxFiles(Connection& c, const SessionContext& session,
                                       Prompter& prompter, Progress& progress, const Clock& clock,
                                       OutputFiles& files, ErrorListing& listing,
                                       const IncomeTaxOptions& options) {
    const IncomeTaxFileNames& names = options.Files;
    const QString batch = FileBatchIndicator(options.BatchIndicator, options.NegateResults);
    // The writers capture names, batch and options by reference, so they must run before this
    // function returns, as RunSubmissionFiles does. The shared data lives as long as any writer's
    // copy of the pointer.
    auto shared = std::make_shared<IncomeTaxData>();
    std::vector<SubmissionWriter> writers;

    writers.push_back([&, shared](SubmissionRunContext& run) {
        shared->Prepare(run);
        const Ir8aFileInput input =
            ReadIr8aFileInput(run.Db(), run.Session(), run.Data(), shared->Employees, batch,
                              options.NegateResults, run.Time().Today());
        run.Status(QStringLiteral("Ready for writing..........") + names.Ir8a);
        // The IR8A file is kept even when it holds no record, unlike the files written through
        // WriteOrRemove.
        const auto out = run.Create(names.Ir8a);
        const WriteResult written =
            WriteIr8aFile(*out, names.Ir8a, input, run.Log(), run.Prompt(), run.ProgressWindow());
        // A rejected employee count leaves the counter unset; the writers below follow the same
        // rule.
        if (written.Outcome != WriteOutcome::TooManyEmployees)
            run.SetCounter(Ir8aCountLabel, written.Count);
        return OutcomeOf(written);
    });

    writers.push_back([&, shared](SubmissionRunContext& run) {
        shared->Prepare(run);
        const Ir8sFileInput input =
            ReadIr8sFileInput(*shared->Figures, shared->Employees, shared->Payer,
                              run.Session().IncomeYear, run.Time().Today());
        run.Status(QStringLiteral("Ready for writing..........") + names.Ir8s);
        const WriteResult written = WriteOrRemove(run, names.Ir8s, [&](OutputFile& out) {
            return WriteIr8sFile(out, names.Ir8s, input, run.Log(), run.Prompt(),
                                 run.ProgressWindow());
        });
        if (written.Outcome != WriteOutcome::TooManyEmployees)
            run.SetCounter(Ir8sCountLabel, written.Count);
        return OutcomeOf(written);
    });

    writers.push_back([&, shared](SubmissionRunContext& run) {
        shared->Prepare(run);
        // An Appendix 8A file of an earlier run never stays beside this run's files.
        run.Remove(names.App8a);
        // Without any benefit in kind, the writer succeeds with no file, since the old file was
        // already removed.
        if (!shared->Figures->AnyBenefitInKind()) return WriterOutcome::Written;
        const Appendix8aFileInput input =
            ReadAppendix8aFileInput(*shared->Figures, shared->Employees, shared->Payer,
                                    run.Session().IncomeYear, batch, run.Time().Today());
        run.Status(QStringLiteral("Ready for writing..........") + names.App8a);
        const WriteResult written = WriteOrRemove(run, names.App8a, [&](OutputFile& out) {
            return WriteAppendix8AFile(out, names.App8a, input, run.Log(), run.Prompt(),
                                       run.ProgressWindow());
        });
        if (written.Outcome != WriteOutcome::TooManyEmployees)
            run.SetCounter(App8aCountLabel, written.Count);
        return OutcomeOf(written);
    });

    writers.push_back([&, shared](SubmissionRunContext& run) {
        shared->Prepare(run);
        const Row& para = run.Data().Ir8apara();
        // Each band with shares gets its own file, and each sets the same counter label to its own
        // count. On too many employees, the remaining bands are skipped and no counter is set. A
        // cancel stops the loop after setting this band's counter.
        for (const ShareBand& band : ShareBands()) {
            const QString name = Appendix8bBandFileName(names.App8b, band.Number);
            if (shared->Figures->BandShares(band) == 0.0) {
                // No shares in the band: no file, and none left from an earlier run.
                run.Remove(name);
                continue;
            }
            const Appendix8bFileInput input = ReadAppendix8bFileInput(
                *shared->Figures, shared->Employees, shared->Payer, band, run.Session().IncomeYear,
                batch, para.Text("COMPANY_TYPE"), para.Date("ERIS_DATE"), run.Time().Today());
            const WriteResult written = WriteOrRemove(run, name, [&](OutputFile& out) {
                return WriteAppendix8BFile(out, name, input, run.Log(), run.Prompt(),
                                           run.ProgressWindow());
            });
            if (written.Outcome == WriteOutcome::TooManyEmployees) return WriterOutcome::Failed;
            run.SetCounter(Ir8abCountLabel, written.Count);
            if (written.Outcome == WriteOutcome::Cancelled) return WriterOutcome::Cancelled;
        }
        return WriterOutcome::Written;
    });

    if (!options.Supplement)
        // A supplement of an earlier run never stays beside this run's files.
        writers.push_back([&](SubmissionRunContext& run) {
            run.Remove(names.Ir8aSupplement);
            return WriterOutcome::Written;
        });
    else
        writers.push_back([&, shared](SubmissionRunContext& run) {
            shared->Prepare(run);
            const Ir8aFileInput input = ReadSupplementFileInput(
                run.Db(), run.Session(), run.Data(), shared->Employees, batch, run.Time().Today());
            run.Status(QStringLiteral("Ready for writing.......... ") + names.Ir8aSupplement);
            const WriteResult written =
                WriteOrRemove(run, names.Ir8aSupplement, [&](OutputFile& out) {
                    return WriteSupplementFile(out, names.Ir8aSupplement, input, run.Log(),
                                               run.Prompt(), run.ProgressWindow());
                });
            if (written.Outcome != WriteOutcome::TooManyEmployees)
                run.SetCounter(SupplementCountLabel, written.Count);
            return OutcomeOf(written);
        });

    SubmissionRunOptions run;
    run.BatchIndicator = options.BatchIndicator;
    run.ExcludeIr21 = options.ExcludeIr21;
    run.NegateResults = options.NegateResults;
    run.NamedFiles = names.All();
    // The band file names are added to names.All() because each band writes its own file beside
    // the base name.
    for (const ShareBand& band : ShareBands())
        run.NamedFiles << Appendix8bBandFileName(names.App8b, band.Number);
    IncomeTaxResult result =
        RunSubmissionFiles(c, session, prompter, progress, clock, files, listing, run, writers);
    // Ir8aCount repeats the IR8A counter for callers.
    result.Ir8aCount = result.Counter(Ir8aCountLabel);
    return result;
}

}  // namespace ye::submission
