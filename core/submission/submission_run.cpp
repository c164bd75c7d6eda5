/*
 * Runs one submission under the user's run lock: it starts a staged file set, empties the
 * validation log, runs the IR8A computation, then calls the format's writers through a
 * SubmissionRunContext that records each file created. After the try block the run decides what
 * happens to the files. A run that did not complete discards the set and deletes its files. The
 * set is committed only when the run completed and the log table has no row for the user;
 * otherwise the error listing is printed and the run's files and the dialog's named files are
 * deleted.
 */
#include "submission/submission_run.h"

#include "data/run_lock.h"
#include "ir8a/ir8a_service.h"
#include "submission/text/ir8a_file.h"

namespace ye::submission {

namespace {

const char* const kCancelled = "User cancels the process....";
const char* const kGenerated = "All files have been generated successfully.";

}  // namespace

// Without the zero-value update, only exactly "O" stays original; any other choice, blank or
// lower-case "o" included, gives "A".
QString FileBatchIndicator(const QString& chosen, bool negateResults) {
    if (negateResults) return QStringLiteral("A");
    return chosen == QLatin1String("O") ? QStringLiteral("O") : QStringLiteral("A");
}

// SetCounter keeps labels unique, so the first match is the only one; an unknown label gives
// nullopt.
std::optional<int> SubmissionResult::Counter(const QString& label) const {
    for (const auto& [text, count] : Counters)
        if (text == label) return count;
    return std::nullopt;
}

SubmissionRunContext::SubmissionRunContext(Connection& c, const SessionContext& session,
                                           Prompter& prompter, Progress& progress,
                                           const Clock& clock, OutputFiles& files, MessageLog& log,
                                           TDataModule4& data, SubmissionResult& result)
    : c_(c), session_(session), prompter_(prompter), progress_(progress), clock_(clock),
      files_(files), log_(log), data_(data), result_(result) {}

void SubmissionRunContext::Status(const QString& text) {
    result_.Status = text;
    progress_.SetMessage(text);
}

std::unique_ptr<OutputFile> SubmissionRunContext::Create(const QString& path) {
    // A name that could not be created (a planted link) is not this run's to delete.
    std::unique_ptr<OutputFile> file = files_.Create(path);
    // files_.Create throws before these lines, so only names actually created are recorded. Each
    // name appears once in both lists, even when it is created twice.
    if (!created_.contains(path)) created_ << path;
    if (!result_.WrittenFiles.contains(path)) result_.WrittenFiles << path;
    return file;
}

void SubmissionRunContext::Remove(const QString& path) {
    // A blank name is skipped. The name leaves WrittenFiles now, but the file is deleted only at
    // Commit.
    if (path.trimmed().isEmpty()) return;
    result_.WrittenFiles.removeAll(path);
    files_.RemoveAtCommit(path);
}

void SubmissionRunContext::SetCounter(const QString& label, int count) {
    for (auto& [text, value] : result_.Counters)
        if (text == label) {
            value = count;
            return;
        }
    // A new label goes at the end, which keeps the order in which counters were first set.
    result_.Counters.emplace_back(label, count);
}

void SubmissionRunContext::RemoveCreated() {
    // Staged files are dropped first. Remove then deletes each created name on disk, which also
    // deletes a file of that name already in place, from this run or an earlier one.
    files_.Discard();
    RemoveFiles(created_);
    result_.WrittenFiles.clear();
}

void SubmissionRunContext::RemoveFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (path.trimmed().isEmpty()) continue;
        result_.WrittenFiles.removeAll(path);
        // A name that cannot be deleted is reported, and the loop goes on with the next.
        if (!files_.Remove(path)) prompter_.Error(QStringLiteral("Cannot delete file ") + path);
    }
}

SubmissionResult RunSubmissionFiles(Connection& c, const SessionContext& session,
                                    Prompter& prompter, Progress& progress, const Clock& clock,
                                    OutputFiles& files, ErrorListing& listing,
                                    const SubmissionRunOptions& options,
                                    const std::vector<SubmissionWriter>& writers) {
    // Outcome starts as Failed, so an exception before any outcome is set leaves the run failed.
    SubmissionResult result;
    result.BatchIndicator = FileBatchIndicator(options.BatchIndicator, options.NegateResults);
    if (options.NegateResults) result.BatchNote = ZeroValueBatchNote;
    ValidationLog log(c, session.UserId);
    std::optional<TDataModule4> data;
    std::optional<SubmissionRunContext> run;
    // Does what the context's Status does, but works before the context exists.
    auto status = [&](const QString& text) {
        result.Status = text;
        progress.SetMessage(text);
    };
    // The log table reflects this run only once this run has emptied it; until then the in-memory
    // flag decides.
    bool logCleared = false;
    // Held until the files are in place or removed: another run of the user neither replaces
    // the IR8AR rows being written out nor writes files beside these.
    std::optional<UserRunLock> lock;
    try {
        // Taken first: when the lock cannot be had, the catch marks the run failed before any
        // file, table or log is touched.
        lock.emplace(c, session.UserId, QStringLiteral("IRAS submission files"));
        // Begin comes before any writer creates a file, so every file of the run joins the staged
        // set.
        files.Begin();
        data.emplace(c, session, prompter);
        run.emplace(c, session, prompter, progress, clock, files, log, *data, result);
        if (data->Paypara1().IsEmpty())
            prompter.Warning(QStringLiteral("DataBase Year not defined !"));
        if (data->Ir8apara().IsEmpty()) prompter.Warning(QStringLiteral("IR8A Year not defined !"));
        // Blanks POSTAL_CODE on every IRAS_ADDR row before the computation and the writers run.
        Execute(c, QStringLiteral("UPDATE IRAS_ADDR SET POSTAL_CODE = ''"));
        log.Clear();
        logCleared = true;
        status(QStringLiteral("Prepare for writing........please wait"));

        ir8a::Ir8aRunOptions computation;
        computation.ExcludeIr21 = options.ExcludeIr21;
        computation.NegateResults = options.NegateResults;
        computation.TruncateToDollars = true;
        computation.BatchKind = options.BatchIndicator;
        // A file holds at most 9999 employees: a selection certain to exceed that stops
        // here, before the long computation, not after it.
        const bool tooMany =
            ir8a::CountCertainIr8aRecords(c, session, computation) > MaxSubmissionEmployees;
        // The error is shown and the computation is skipped; a Failed result with zero counts then
        // takes the usual failure path.
        if (tooMany)
            prompter.Error(
                QStringLiteral("The maximun number of employee is 9999. Program exit !"));
        const ir8a::Ir8aRunResult computed =
            tooMany ? ir8a::Ir8aRunResult{ir8a::RunState::Failed, 0, 0, 0}
                    : ir8a::ComputeIr8a(c, session, prompter, progress, computation);
        result.AdjustedCount = computed.AdjustedCount;
        if (computed.State == ir8a::RunState::Failed) {
            result.Outcome = SubmissionOutcome::Failed;
        } else if (computed.State == ir8a::RunState::Stopped) {
            result.Outcome = SubmissionOutcome::Cancelled;
            status(QString::fromLatin1(kCancelled));
        } else {
            result.Outcome = SubmissionOutcome::Completed;
            // Writers run in order while each returns Written. The first Failed or Cancelled ends
            // the loop, and the writers after it are not called.
            for (const SubmissionWriter& writer : writers) {
                const WriterOutcome w = writer(*run);
                if (w == WriterOutcome::Failed) {
                    result.Outcome = SubmissionOutcome::Failed;
                    break;
                }
                if (w == WriterOutcome::Cancelled) {
                    result.Outcome = SubmissionOutcome::Cancelled;
                    break;
                }
            }
            if (result.Outcome == SubmissionOutcome::Cancelled)
                status(QString::fromLatin1(kCancelled));
            else if (result.Outcome == SubmissionOutcome::Completed)
                status(QString::fromLatin1(kGenerated));
        }
    } catch (const FileWriteError& e) {
        prompter.Error(e.Message);
        result.Outcome = SubmissionOutcome::Failed;
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        result.Outcome = SubmissionOutcome::Failed;
    } catch (const std::exception& e) {
        prompter.Error(QString::fromLocal8Bit(e.what()));
        result.Outcome = SubmissionOutcome::Failed;
    }
    // The progress window is closed and the messages are taken on every path, including after a
    // caught exception.
    progress.Close();
    result.Messages = log.Messages();
    // A run that did not complete never leaves a file that looks complete.
    if (result.Outcome != SubmissionOutcome::Completed) {
        // run is empty when the exception came before it was built; then only the staged set is
        // dropped.
        files.Discard();
        if (run) run->RemoveCreated();
    }

    // The final decision looks at the table, so messages of an interrupted run count too.
    bool logHasRows = log.SubmissionErrorFlag();
    if (logCleared) {
        try {
            // The table is read so that messages logged by a run cut short still count. A failed
            // query counts as rows, so nothing is committed.
            logHasRows = ValidationLog::HasRows(c, session.UserId);
        } catch (const DbError& e) {
            prompter.Error(e.Message);
            logHasRows = true;
        }
    }
    // The whole set takes the place of the earlier files only now, complete and checked.
    if (!logHasRows && result.Outcome == SubmissionOutcome::Completed) {
        try {
            files.Commit();
        } catch (const FileWriteError& e) {
            prompter.Error(e.Message);
            result.Outcome = SubmissionOutcome::Failed;
            if (run) run->RemoveCreated();
        }
    }
    // A cancelled run with messages still prints the listing; a failed one does not. The print
    // date is the session's when valid, else today.
    if (logHasRows && result.Outcome != SubmissionOutcome::Failed)
        listing.PrintErrorListing(result.Messages,
                                  session.PrintDate.isValid() ? session.PrintDate : clock.Today());
    else if (result.Outcome == SubmissionOutcome::Completed)
        prompter.Information(QStringLiteral("-- COMPLETED PROCESS --"));
    // Uncommitted files are dropped and every created name is deleted on disk, so log rows also
    // remove files of those names left by an earlier run. The dialog's named files go too, even
    // when this run never wrote them.
    if (logHasRows) {
        files.Discard();
        if (run) {
            run->RemoveCreated();
            run->RemoveFiles(options.NamedFiles);
        } else {
            for (const QString& path : options.NamedFiles)
                if (!path.trimmed().isEmpty() && !files.Remove(path))
                    prompter.Error(QStringLiteral("Cannot delete file ") + path);
        }
        prompter.Information(QStringLiteral("There are validation errors reported. Please resolve "
                                            "the problem to output the submission!"));
        // Only Completed becomes ValidationErrors; Cancelled and Failed keep their outcome.
        if (result.Outcome == SubmissionOutcome::Completed)
            result.Outcome = SubmissionOutcome::ValidationErrors;
    }
    return result;
}

}  // namespace ye::submission
