/*
 * Names the CrimsonLogic output files and runs one generation through RunSubmissionFiles with five
 * writer closures in order: IR8A, IR8S, Appendix 8A (main then additional records), Appendix 8B,
 * supplement. The run input and employee figures are read lazily by the first writer that asks,
 * then kept in one optional and shared by the rest. Each writer announces its file, creates or
 * removes files through the run, records its counter and maps its own outcome type to a
 * WriterOutcome. A file whose writer succeeded with a count of 0 is removed again.
 */
#include "submission/crimson/crimson_run.h"

#include "submission/crimson/appendix8b_segments.h"
#include "submission/crimson/crimson_data.h"
#include "submission/crimson/ir8s_segments.h"
#include "submission/employee_figures.h"
#include "submission/submission_run.h"
#include "util/safe_files.h"

#include <QDir>

namespace ye::submission::crimson {

QString DefaultCrimsonFolder() {
    const QString folder = QDir::homePath() + QStringLiteral("/VORANSYS/QXR/CrimsonLogic/");
    MakeFolder(folder, nullptr);
    return folder;
}

CrimsonFileNames DefaultCrimsonFileNames(const QString& folder, const QString& companyCode) {
    // For example, folder "C:/x/" and code "AB" give "C:/x/AB_CS_IR8A.txt".
    auto name = [&](const char* suffix) {
        return folder + companyCode + QString::fromLatin1(suffix);
    };
    return {name("_CS_IR8A.txt"), name("_CS_IR8S.txt"), name("_CS_App8A.txt"),
            name("_CS_IR8ASUP.txt"), name("_CS_APP8B.txt")};
}

CrimsonFileNames ChosenFolderCrimsonNames(const QString& folder, const QString& companyCode) {
    // A drive root ("D:\") or the file system's root keeps the names of the default folder.
    const bool root =
        (folder.size() == 3 && folder[1] == QLatin1Char(':')) || QDir(folder).isRoot();
    // The suffixes are joined to the prefix: folder "C:/out" and code "AB" give
    // "C:/out/AB_IRAS_IR8A.txt"; folder "D:\" gives "D:\/AB_CS_IR8A.txt".
    auto name = [&](const char* suffix) {
        return folder + QStringLiteral("/") + companyCode + (root ? "_CS_" : "_IRAS_") +
               QString::fromLatin1(suffix);
    };
    return {name("IR8A.txt"), name("IR8S.txt"), name("App8A.txt"), name("IR8ASUP.txt"),
            name("APP8B.txt")};
}

QString AdditionalRecordName(const QString& app8aName) {
    // Either separator kind counts; with none, slash is -1.
    const auto slash =
        std::max(app8aName.lastIndexOf(QLatin1Char('/')), app8aName.lastIndexOf(QLatin1Char('\\')));
    const auto dot = app8aName.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral("_AdditionalRecord");
    // A dot missing, inside a folder name, or first in the last component means there is no
    // extension, so the suffix is appended: "C:/a.b/App8A" gives "C:/a.b/App8A_AdditionalRecord",
    // while "C:/x/App8A.txt" gives "C:/x/App8A_AdditionalRecord.txt".
    if (dot <= slash + 1) return app8aName + suffix;
    return app8aName.left(dot) + suffix + app8aName.mid(dot);
}

namespace {

// The run's files as the writers see them: created and removed through the run.
class RunFiles : public OutputFiles {
public:
    explicit RunFiles(SubmissionRunContext& run) : run_(run) {}
    std::unique_ptr<OutputFile> Create(const QString& path) override { return run_.Create(path); }
    // Reports success whatever the run's removal did.
    bool Remove(const QString& path) override {
        run_.Remove(path);
        return true;
    }

private:
    SubmissionRunContext& run_;
};

// Both Written and NotWritten map to Written; only TooManyEmployees fails the writer.
WriterOutcome Outcome(SegmentOutcome o) {
    if (o == SegmentOutcome::TooManyEmployees) return WriterOutcome::Failed;
    return o == SegmentOutcome::Cancelled ? WriterOutcome::Cancelled : WriterOutcome::Written;
}

WriterOutcome Outcome(FileOutcome o) {
    if (o == FileOutcome::TooManyEmployees) return WriterOutcome::Failed;
    return o == FileOutcome::Cancelled ? WriterOutcome::Cancelled : WriterOutcome::Written;
}

// The gateway refuses a message without any employee group: a file that got none is removed
// again, so neither it nor an earlier file of its name stays.
void RemoveIfNoGroup(SubmissionRunContext& run, const QString& path, bool written, int count) {
    if (written && count == 0) run.Remove(path);
}

// What the writers of one run share, read once after the IR8A computation.
struct RunData {
    CrimsonInput Input;
    std::unique_ptr<EmployeeFigures> Figures;
};

}  // namespace

CrimsonResult GenerateCrimsonFiles(Connection& c, const SessionContext& session, Prompter& prompter,
                                   Progress& progress, const Clock& clock, OutputFiles& files,
                                   ErrorListing& listing, const CrimsonOptions& options) {
    const CrimsonFileNames names = options.Files;
    // The Appendix 8A name stays the base of the additional-records name.
    const QString additional = AdditionalRecordName(names.App8a);
    // Empty until a writer first calls data(run); reading is deferred so it happens inside the
    // run, after the IR8A computation.
    std::optional<RunData> shared;
    auto data = [&](SubmissionRunContext& run) -> RunData& {
        if (!shared) {
            shared.emplace();
            shared->Input =
                ReadCrimsonInput(run.Db(), run.Session(), run.Data(),
                                 FileBatchIndicator(options.BatchIndicator, options.NegateResults),
                                 options.NegateResults, run.Time().Today());
            // Set after the read, because ReadCrimsonInput has no parameter for it.
            shared->Input.DesignatedFundName = options.DesignatedFundName;
            shared->Figures = std::make_unique<EmployeeFigures>(run.Db(), run.Session());
        }
        return *shared;
    };
    auto ready = [](SubmissionRunContext& run, const QString& name) {
        run.Status(QStringLiteral("Ready for writing..........") + name);
    };

    std::vector<SubmissionWriter> writers;
    writers.push_back([&](SubmissionRunContext& run) {
        const CrimsonInput& in = data(run).Input;
        ready(run, names.Ir8a);
        const auto out = run.Create(names.Ir8a);
        const SegmentResult r =
            WriteCrimsonIr8a(*out, in, run.Log(), run.Prompt(), run.ProgressWindow());
        // A writer that stopped on too many employees leaves its counter unset.
        if (r.Outcome != SegmentOutcome::TooManyEmployees) run.SetCounter(Ir8aCountLabel, r.Count);
        RemoveIfNoGroup(run, names.Ir8a, r.Outcome == SegmentOutcome::Written, r.Count);
        return Outcome(r.Outcome);
    });
    writers.push_back([&](SubmissionRunContext& run) {
        RunData& d = data(run);
        ready(run, names.Ir8s);
        // Routes the writer's Create and Remove through the run so the run keeps track of these
        // files.
        RunFiles out(run);
        const FileResult r =
            WriteCrimsonIr8s(out, names.Ir8s, d.Input, Ir8sEmployees(*d.Figures, d.Input),
                             run.Log(), run.Prompt(), run.ProgressWindow());
        if (r.Outcome != FileOutcome::TooManyEmployees) run.SetCounter(Ir8sCountLabel, r.Count);
        return Outcome(r.Outcome);
    });
    writers.push_back([&](SubmissionRunContext& run) {
        RunData& d = data(run);
        RunFiles out(run);
        // Computed once and used for both the main and additional-records files.
        const bool benefits = d.Figures->AnyBenefitInKind();
        // The main file ("O" rows) is written first, then the additional records ("P" rows) under
        // the derived name.
        for (const auto& [name, recordId] : {std::pair{names.App8a, QStringLiteral("O")},
                                             std::pair{additional, QStringLiteral("P")}}) {
            ready(run, name);
            const FileResult r = WriteCrimsonAppendix8a(
                out, name, d.Input, Appendix8aRowsOf(*d.Figures, d.Input, recordId), benefits,
                run.Log(), run.Prompt(), run.ProgressWindow());
            // The additional records' count replaces the first file's.
            if (r.Outcome == FileOutcome::Written || r.Outcome == FileOutcome::Cancelled)
                run.SetCounter(App8aCountLabel, r.Count);
            RemoveIfNoGroup(run, name, r.Outcome == FileOutcome::Written, r.Count);
            // Cancelled or TooManyEmployees on the main file stops here, so no additional-records
            // file is written; NotWritten goes on to the next file.
            if (r.Outcome != FileOutcome::Written && r.Outcome != FileOutcome::NotWritten)
                return Outcome(r.Outcome);
        }
        return WriterOutcome::Written;
    });
    writers.push_back([&](SubmissionRunContext& run) {
        RunData& d = data(run);
        ready(run, names.App8b);
        // Share records are read only here, since no other writer uses them.
        const Appendix8bInput shares =
            ReadAppendix8bInput(run.Db(), run.Session().IncomeYearText, *d.Figures, d.Input);
        RunFiles out(run);
        const Appendix8bResult r = WriteCrimsonAppendix8b(
            out, names.App8b, d.Input, shares, run.Log(), run.Prompt(), run.ProgressWindow());
        // Returns before the counter is touched; NotWritten also leaves the counter unset.
        if (r.Outcome == Appendix8bOutcome::TooManyEmployees) return WriterOutcome::Failed;
        if (r.Outcome != Appendix8bOutcome::NotWritten) run.SetCounter(Ir8abCountLabel, r.Count);
        RemoveIfNoGroup(run, names.App8b, r.Outcome == Appendix8bOutcome::Written, r.Count);
        // Written and NotWritten both count as success.
        return r.Outcome == Appendix8bOutcome::Cancelled ? WriterOutcome::Cancelled
                                                         : WriterOutcome::Written;
    });
    writers.push_back([&](SubmissionRunContext& run) {
        // With the supplement off, nothing is read or written for it.
        if (!options.Supplement) {
            // A supplement of an earlier run is not part of this one.
            run.Remove(names.Ir8aSupplement);
            return WriterOutcome::Written;
        }
        const CrimsonInput& in = data(run).Input;
        run.Status(QStringLiteral("Ready for writing.......... ") + names.Ir8aSupplement);
        const auto out = run.Create(names.Ir8aSupplement);
        const SegmentResult r =
            WriteCrimsonIr8aSupplement(*out, in, run.Log(), run.Prompt(), run.ProgressWindow());
        if (r.Outcome != SegmentOutcome::TooManyEmployees)
            run.SetCounter(SupplementCountLabel, r.Count);
        RemoveIfNoGroup(run, names.Ir8aSupplement, r.Outcome == SegmentOutcome::Written, r.Count);
        return Outcome(r.Outcome);
    });

    SubmissionRunOptions run;
    run.BatchIndicator = options.BatchIndicator;
    run.ExcludeIr21 = options.ExcludeIr21;
    run.NegateResults = options.NegateResults;
    // The additional-records name joins the five named files, so it is treated like them at the
    // end of the run.
    run.NamedFiles = names.All() << additional;
    return RunSubmissionFiles(c, session, prompter, progress, clock, files, listing, run, writers);
}

}  // namespace ye::submission::crimson
