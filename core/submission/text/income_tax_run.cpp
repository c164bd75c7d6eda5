#include "submission/text/income_tax_run.h"

#include "app/datamodule4.h"
#include "ir8a/ir8a_service.h"
#include "submission/text/ir8a_file.h"
#include "submission/text/submission_data.h"
#include "submission/text/validation_log.h"

#include <QDir>

namespace ye::submission {

namespace {

const char* const kCancelled = "User cancels the process....";
const char* const kGenerated = "All files have been generated successfully.";

class RunFiles {
public:
    explicit RunFiles(OutputFiles& files, Prompter& prompter)
        : files_(files), prompter_(prompter) {}
    std::unique_ptr<OutputFile> Create(const QString& path) {
        written_ << path;
        return files_.Create(path);
    }
    // Removes the files this run created.
    void RemoveWritten() { Remove(written_); }
    void Remove(const QStringList& paths) {
        for (const QString& path : paths) {
            if (path.trimmed().isEmpty()) continue;
            if (!files_.Remove(path)) prompter_.Error(QStringLiteral("Cannot delete file ") + path);
        }
    }

private:
    OutputFiles& files_;
    Prompter& prompter_;
    QStringList written_;
};

}  // namespace

QString DefaultIncomeTaxFolder() {
    const QString folder = QDir::homePath() + QStringLiteral("/VORANSYS/QXR/IRAS/");
    QDir().mkpath(folder);
    return folder;
}

IncomeTaxFileNames DefaultIncomeTaxFileNames(const QString& folder, const QString& companyCode,
                                             const QString& assessmentYear) {
    auto name = [&](const char* prefix) {
        return folder + companyCode + QString::fromLatin1(prefix) + assessmentYear +
               QStringLiteral(".txt");
    };
    return {name("IRAS_IR8A_"), name("IRAS_IR8S_"), name("IRAS_App8A_"), name("IRAS_IR8ASUP_"),
            name("IRAS_APP8B_")};
}

IncomeTaxFileNames ChosenFolderFileNames(const QString& folder, const QString& companyCode) {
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
    if (r.IsEmpty()) return {};
    const bool paid = r.Text("PAID_1997_1998") == QLatin1String("T");
    return {paid, paid};
}

IncomeTaxResult GenerateIncomeTaxFiles(Connection& c, const SessionContext& session,
                                       Prompter& prompter, Progress& progress, const Clock& clock,
                                       OutputFiles& files, ErrorListing& listing,
                                       const IncomeTaxOptions& options) {
    IncomeTaxResult result;
    RunFiles runFiles(files, prompter);
    ValidationLog log(c, session.UserId);
    auto status = [&](const QString& text) {
        result.Status = text;
        progress.SetMessage(text);
    };
    bool logCleared = false;
    try {
        TDataModule4 data(c, session, prompter);
        if (data.Paypara1().IsEmpty())
            prompter.Warning(QStringLiteral("DataBase Year not defined !"));
        if (data.Ir8apara().IsEmpty()) prompter.Warning(QStringLiteral("IR8A Year not defined !"));
        Execute(c, QStringLiteral("UPDATE IRAS_ADDR SET POSTAL_CODE = ''"));
        log.Clear();
        logCleared = true;
        status(QStringLiteral("Prepare for writing........please wait"));

        ir8a::Ir8aRunOptions run;
        run.ExcludeIr21 = options.ExcludeIr21;
        run.NegateResults = options.NegateResults;
        run.TruncateToDollars = true;
        run.BatchKind = options.BatchIndicator;
        const ir8a::Ir8aRunResult computed = ir8a::ComputeIr8a(c, session, prompter, progress, run);
        result.AdjustedCount = computed.AdjustedCount;
        if (computed.State == ir8a::RunState::Failed) {
            result.Outcome = IncomeTaxOutcome::Failed;
        } else if (computed.State == ir8a::RunState::Stopped) {
            result.Outcome = IncomeTaxOutcome::Cancelled;
            status(QString::fromLatin1(kCancelled));
        } else {
            const Ir8aFileInput input = ReadIr8aFileInput(c, session, data, options.BatchIndicator,
                                                          options.NegateResults, clock.Today());
            status(QStringLiteral("Ready for writing..........") + options.Files.Ir8a);
            const auto out = runFiles.Create(options.Files.Ir8a);
            const WriteResult written =
                WriteIr8aFile(*out, options.Files.Ir8a, input, log, prompter, progress);
            if (written.Outcome == WriteOutcome::TooManyEmployees) {
                result.Outcome = IncomeTaxOutcome::Failed;
            } else {
                result.Ir8aCount = written.Count;
                if (written.Outcome == WriteOutcome::Cancelled) {
                    result.Outcome = IncomeTaxOutcome::Cancelled;
                    status(QString::fromLatin1(kCancelled));
                } else {
                    result.Outcome = IncomeTaxOutcome::Completed;
                    status(QString::fromLatin1(kGenerated));
                }
            }
        }
    } catch (const FileWriteError& e) {
        prompter.Error(e.Message);
        result.Outcome = IncomeTaxOutcome::Failed;
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        result.Outcome = IncomeTaxOutcome::Failed;
    } catch (const std::exception& e) {
        prompter.Error(QString::fromLocal8Bit(e.what()));
        result.Outcome = IncomeTaxOutcome::Failed;
    }
    progress.Close();
    result.Messages = log.Messages();
    // A run that did not complete never leaves a file that looks complete.
    if (result.Outcome != IncomeTaxOutcome::Completed) runFiles.RemoveWritten();

    // The final decision looks at the table, so messages of an interrupted run count too.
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
        runFiles.Remove(options.Files.All());
        prompter.Information(QStringLiteral("There are validation errors reported. Please resolve "
                                            "the problem to output the submission!"));
        if (result.Outcome == IncomeTaxOutcome::Completed)
            result.Outcome = IncomeTaxOutcome::ValidationErrors;
    }
    return result;
}

}  // namespace ye::submission
