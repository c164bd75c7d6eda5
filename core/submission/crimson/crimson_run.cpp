#include "submission/crimson/crimson_run.h"

#include "app/datamodule4.h"
#include "ir8a/ir8a_service.h"
#include "submission/crimson/appendix8b_segments.h"
#include "submission/crimson/crimson_data.h"
#include "submission/crimson/ir8s_segments.h"
#include "submission/text/validation_log.h"

#include <QDir>

namespace ye::submission::crimson {

namespace {

const char* const kCancelled = "User cancels the process....";
const char* const kGenerated = "All files have been generated successfully.";

// The files a run created, so that an unfinished run removes them again.
class RunFiles : public OutputFiles {
public:
    RunFiles(OutputFiles& files, Prompter& prompter) : files_(files), prompter_(prompter) {}
    std::unique_ptr<OutputFile> Create(const QString& path) override {
        if (!written_.contains(path)) written_ << path;
        return files_.Create(path);
    }
    bool Remove(const QString& path) override {
        written_.removeAll(path);
        return files_.Remove(path);
    }
    // Removes each file, saying which could not be removed.
    void RemoveAll(const QStringList& paths) {
        for (const QString& path : paths) {
            if (path.trimmed().isEmpty()) continue;
            if (!Remove(path)) prompter_.Error(QStringLiteral("Cannot delete file ") + path);
        }
    }
    const QStringList& Written() const { return written_; }

private:
    OutputFiles& files_;
    Prompter& prompter_;
    QStringList written_;
};

}  // namespace

QString DefaultCrimsonFolder() {
    const QString folder = QDir::homePath() + QStringLiteral("/VORANSYS/QXR/CrimsonLogic/");
    QDir().mkpath(folder);
    return folder;
}

CrimsonFileNames DefaultCrimsonFileNames(const QString& folder, const QString& companyCode) {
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
    auto name = [&](const char* suffix) {
        return folder + QStringLiteral("/") + companyCode + (root ? "_CS_" : "_IRAS_") +
               QString::fromLatin1(suffix);
    };
    return {name("IR8A.txt"), name("IR8S.txt"), name("App8A.txt"), name("IR8ASUP.txt"),
            name("APP8B.txt")};
}

QString AdditionalRecordName(const QString& app8aName) {
    const auto slash =
        std::max(app8aName.lastIndexOf(QLatin1Char('/')), app8aName.lastIndexOf(QLatin1Char('\\')));
    const auto dot = app8aName.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral("_AdditionalRecord");
    if (dot <= slash + 1) return app8aName + suffix;
    return app8aName.left(dot) + suffix + app8aName.mid(dot);
}

CrimsonResult GenerateCrimsonFiles(Connection& c, const SessionContext& session, Prompter& prompter,
                                   Progress& progress, const Clock& clock, OutputFiles& files,
                                   ErrorListing& listing, const CrimsonOptions& options) {
    CrimsonResult result;
    RunFiles run(files, prompter);
    ValidationLog log(c, session.UserId);
    auto status = [&](const QString& text) {
        result.Status = text;
        progress.SetMessage(text);
    };
    auto ready = [&](const QString& name) {
        status(QStringLiteral("Ready for writing..........") + name);
    };
    const QString additional = AdditionalRecordName(options.Files.App8a);
    bool logCleared = false;
    bool cancelled = false;
    try {
        TDataModule4 data(c, session, prompter);
        if (data.Paypara1().IsEmpty())
            prompter.Warning(QStringLiteral("DataBase Year not defined !"));
        if (data.Ir8apara().IsEmpty()) prompter.Warning(QStringLiteral("IR8A Year not defined !"));
        Execute(c, QStringLiteral("UPDATE IRAS_ADDR SET POSTAL_CODE = ''"));
        log.Clear();
        logCleared = true;
        status(QStringLiteral("Prepare for writing........please wait"));

        ir8a::Ir8aRunOptions computation;
        computation.ExcludeIr21 = options.ExcludeIr21;
        computation.NegateResults = options.NegateResults;
        computation.TruncateToDollars = true;
        computation.BatchKind = options.BatchIndicator;
        const ir8a::Ir8aRunResult computed =
            ir8a::ComputeIr8a(c, session, prompter, progress, computation);
        result.AdjustedCount = computed.AdjustedCount;
        if (computed.State == ir8a::RunState::Failed) throw std::runtime_error("");
        if (computed.State == ir8a::RunState::Stopped) {
            cancelled = true;
        } else {
            CrimsonInput in = ReadCrimsonInput(c, session, data, options.BatchIndicator,
                                               options.NegateResults, clock.Today());
            in.DesignatedFundName = options.DesignatedFundName;
            // Each writer: false when the run is to end (cancelled or over the limit).
            auto segmentFile = [&](const QString& name, auto write, std::optional<int>& count) {
                ready(name);
                const auto out = run.Create(name);
                const SegmentResult r = write(*out);
                if (r.Outcome == SegmentOutcome::TooManyEmployees) throw std::runtime_error("");
                count = r.Count;
                if (r.Outcome == SegmentOutcome::Cancelled) cancelled = true;
                return !cancelled;
            };
            bool going = segmentFile(
                options.Files.Ir8a,
                [&](OutputFile& out) { return WriteCrimsonIr8a(out, in, log, prompter, progress); },
                result.Ir8aCount);
            auto fileResult = [&](const FileResult& r, std::optional<int>& count) {
                if (r.Outcome == FileOutcome::TooManyEmployees) throw std::runtime_error("");
                if (r.Outcome != FileOutcome::NotWritten) count = r.Count;
                if (r.Outcome == FileOutcome::Cancelled) cancelled = true;
                return !cancelled;
            };
            if (going) {
                ready(options.Files.Ir8s);
                const std::vector<Ir8sEmployee> ir8s = ReadIr8sEmployees(c, session, data, in);
                going = fileResult(
                    WriteCrimsonIr8s(run, options.Files.Ir8s, in, ir8s, log, prompter, progress),
                    result.Ir8sCount);
            }
            if (going) {
                // The Appendix 8A name stays the base of the additional-records name.
                const bool benefits = AnyBenefitInKind(c, session.UserId);
                ready(options.Files.App8a);
                going = fileResult(
                    WriteCrimsonAppendix8a(run, options.Files.App8a, in,
                                           ReadAppendix8aRows(c, session.IncomeYearText, "O"),
                                           benefits, log, prompter, progress),
                    result.App8aCount);
                if (going) {
                    ready(additional);
                    std::optional<int> additionalCount;
                    going = fileResult(
                        WriteCrimsonAppendix8a(run, additional, in,
                                               ReadAppendix8aRows(c, session.IncomeYearText, "P"),
                                               benefits, log, prompter, progress),
                        additionalCount);
                    // The second file's count replaces the first's.
                    if (additionalCount) result.App8aCount = additionalCount;
                }
            }
            if (going) {
                ready(options.Files.App8b);
                const Appendix8bInput shares = ReadAppendix8bInput(c, session.IncomeYearText, in);
                const Appendix8bResult r = WriteCrimsonAppendix8b(run, options.Files.App8b, in,
                                                                  shares, log, prompter, progress);
                if (r.Outcome == Appendix8bOutcome::TooManyEmployees) throw std::runtime_error("");
                if (r.Outcome != Appendix8bOutcome::NotWritten) result.App8bCount = r.Count;
                if (r.Outcome == Appendix8bOutcome::Cancelled) cancelled = true;
                going = !cancelled;
            }
            if (going && options.Supplement) {
                const QString name = options.Files.Ir8aSupplement;
                progress.SetMessage(QStringLiteral("Ready for writing.......... ") + name);
                result.Status = QStringLiteral("Ready for writing.......... ") + name;
                const auto out = run.Create(name);
                const SegmentResult r =
                    WriteCrimsonIr8aSupplement(*out, in, log, prompter, progress);
                if (r.Outcome == SegmentOutcome::TooManyEmployees) throw std::runtime_error("");
                result.SupplementCount = r.Count;
                if (r.Outcome == SegmentOutcome::Cancelled) cancelled = true;
            } else if (going) {
                // A supplement of an earlier run is not part of this one.
                run.RemoveAll({options.Files.Ir8aSupplement});
            }
        }
        if (cancelled) {
            result.Outcome = IncomeTaxOutcome::Cancelled;
            status(QString::fromLatin1(kCancelled));
        } else {
            result.Outcome = IncomeTaxOutcome::Completed;
            status(QString::fromLatin1(kGenerated));
        }
    } catch (const FileWriteError& e) {
        prompter.Error(e.Message);
        result.Outcome = IncomeTaxOutcome::Failed;
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        result.Outcome = IncomeTaxOutcome::Failed;
    } catch (const std::exception& e) {
        // An empty text: the message was shown where the run stopped.
        if (*e.what() != '\0') prompter.Error(QString::fromLocal8Bit(e.what()));
        result.Outcome = IncomeTaxOutcome::Failed;
    }
    progress.Close();
    result.Messages = log.Messages();
    // A run that did not complete never leaves a file that looks complete.
    if (result.Outcome != IncomeTaxOutcome::Completed) run.RemoveAll(run.Written());

    bool logHasRows = log.SubmissionErrorFlag();
    if (logCleared) {
        try {
            logHasRows = ValidationLog::HasRows(c, session.UserId);
        } catch (const DbError& e) {
            prompter.Error(e.Message);
            logHasRows = true;
        }
    }
    if (logHasRows && result.Outcome != IncomeTaxOutcome::Failed)
        listing.PrintErrorListing(result.Messages,
                                  session.PrintDate.isValid() ? session.PrintDate : clock.Today());
    else if (result.Outcome == IncomeTaxOutcome::Completed)
        prompter.Information(QStringLiteral("-- COMPLETED PROCESS --"));
    if (logHasRows) {
        run.RemoveAll(options.Files.All() << additional);
        prompter.Information(QStringLiteral("There are validation errors reported. Please resolve "
                                            "the problem to output the submission!"));
        if (result.Outcome == IncomeTaxOutcome::Completed)
            result.Outcome = IncomeTaxOutcome::ValidationErrors;
    }
    result.Written = run.Written();
    return result;
}

}  // namespace ye::submission::crimson
