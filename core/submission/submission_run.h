#pragma once
// The run control that both submission formats share. A run empties the user's validation
// log, runs the IR8A computation with the dialog's options, then calls its writers in order;
// each writer creates its files through the run, sets its counters and logs its validation
// messages. At the end either every file stays ("-- COMPLETED PROCESS --") or, when any
// validation message was logged, the error listing is printed and every file of the run is
// deleted (each file the run created, every band included, and the names shown in the
// dialog). A run that is stopped, cancelled or fails leaves none of the files it wrote.
// The files of a run are staged beside their final names and put in place together only when
// the run completes without a validation message, so a run killed before that leaves the
// earlier files as they were; the run holds the user's run lock from start to end.
//
// A format supplies only its list of writers (RunSubmissionFiles); the Income Tax Format's is
// GenerateIncomeTaxFiles.

#include "app/datamodule4.h"
#include "app/session.h"
#include "submission/output_file.h"
#include "submission/text/validation_log.h"
#include "util/clock.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ye::submission {

enum class SubmissionOutcome {
    Completed,         // every file written, no validation message
    ValidationErrors,  // messages were logged: the listing was printed, the files deleted
    Cancelled,         // the user stopped the computation or a writer
    Failed             // an error ended the run (its message was shown)
};

struct SubmissionResult {
    SubmissionOutcome Outcome = SubmissionOutcome::Failed;
    std::optional<int> Ir8aCount;  // IR8A detail records, once that file was written
    // The counters as the writers set them, in the order first set: the label's text (such
    // as "Total IR8S Employee Count : ") and the count. A later value replaces an earlier one.
    std::vector<std::pair<QString, int>> Counters;
    // The files the run wrote and kept, in the order they were created.
    QStringList WrittenFiles;
    int AdjustedCount = 0;  // IR8A records changed by adjustments in the computation
    QStringList Messages;   // the validation messages of the run, in order
    QString Status;         // the progress window's last status text
    // The batch indicator the files' headers carry ("O" or "A", FileBatchIndicator), and
    // ZeroValueBatchNote when the zero-value update made them an amendment batch.
    QString BatchIndicator = QStringLiteral("O");
    QString BatchNote;

    std::optional<int> Counter(const QString& label) const;
};

// How the front end prints the "IRASLINE ERROR LISTING".
class ErrorListing {
public:
    virtual ~ErrorListing() = default;
    virtual void PrintErrorListing(const QStringList& messages, const QDate& printDate) = 0;
};

// The batch indicator of the files. The zero-value update ("Global update IRAS submission to
// zero values?") exists to cancel what was filed, and the tax authority takes negative amounts
// only in an amendment batch: with it every file is an amendment ("A"), whatever the dialog's
// choice; the computation still selects and negates with the dialog's choice.
QString FileBatchIndicator(const QString& chosen, bool negateResults);
// What the run's counters say after a zero-value update.
inline const QString ZeroValueBatchNote =
    QStringLiteral("Zero-value update: the files are an amendment batch (Batch Indicator A)");

struct SubmissionRunOptions {
    // "O" original, "A" amendment: the computation's batch option (the files carry
    // FileBatchIndicator of it).
    QString BatchIndicator = QStringLiteral("O");
    bool ExcludeIr21 = true;
    bool NegateResults = false;
    // The names shown in the dialog: deleted with the run's own files after validation errors,
    // also when the run did not write them.
    QStringList NamedFiles;
};

// What a writer sees of the run.
class SubmissionRunContext {
public:
    SubmissionRunContext(Connection& c, const SessionContext& session, Prompter& prompter,
                         Progress& progress, const Clock& clock, OutputFiles& files,
                         MessageLog& log, TDataModule4& data, SubmissionResult& result);

    Connection& Db() { return c_; }
    const SessionContext& Session() const { return session_; }
    Prompter& Prompt() { return prompter_; }
    Progress& ProgressWindow() { return progress_; }
    const Clock& Time() const { return clock_; }
    MessageLog& Log() { return log_; }
    TDataModule4& Data() { return data_; }

    // The progress window's status text.
    void Status(const QString& text);
    // Creates a file and records it as this run's; it replaces the file of that name when
    // the run completes. Throws FileWriteError.
    std::unique_ptr<OutputFile> Create(const QString& path);
    // Deletes a file when the run completes: an empty file of this run (dropped now), or one of
    // the same name left by an earlier run.
    void Remove(const QString& path);
    void SetCounter(const QString& label, int count);

    // For the run control.
    const QStringList& Created() const { return created_; }
    void RemoveCreated();
    void RemoveFiles(const QStringList& paths);

private:
    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    const Clock& clock_;
    OutputFiles& files_;
    MessageLog& log_;
    TDataModule4& data_;
    SubmissionResult& result_;
    QStringList created_;
};

enum class WriterOutcome {
    Written,    // the writer's files are complete
    Cancelled,  // the user confirmed a cancel: the file being written was finished, the run ends
    Failed      // the writer ended the run (its message was shown)
};
using SubmissionWriter = std::function<WriterOutcome(SubmissionRunContext&)>;

// The run: log emptied, computation, writers in order (a cancel or failure ends the run),
// final decision.
SubmissionResult RunSubmissionFiles(Connection& c, const SessionContext& session,
                                    Prompter& prompter, Progress& progress, const Clock& clock,
                                    OutputFiles& files, ErrorListing& listing,
                                    const SubmissionRunOptions& options,
                                    const std::vector<SubmissionWriter>& writers);

}  // namespace ye::submission
