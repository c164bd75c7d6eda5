#pragma once
// What the two "IRAS Generator" windows (Income Tax Format and Crimson Logic Format) share:
// the progress window of a run ("Progress Indicator", TFormGenIRASTxt), the "Error Report"
// window, the hooks through which the check windows and the listing are shown, the checks
// before a run, the run itself in the progress window and the counts afterwards.

#include "submission/submission_run.h"
#include "submission/text/prechecks.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ye::gui {

class TFormCodeSetup;
class TFormCodeSetupNAT;

// The progress window of a run: a status line, a bar and "&Cancel". A cancel (the button or
// Esc) is asked about at the next employee ("Cancel the process.........."): Yes stops the
// run: the loop ends and every later loop of the run stops without asking again; No forgets
// it.
class TFormGenIRASTxt : public QDialog, public Progress {
    Q_OBJECT
public:
    explicit TFormGenIRASTxt(Prompter& prompter, QWidget* parent = nullptr);
    void Show(int max, const QString& message) override;
    void Reset() override;
    bool Step() override;
    void Close() override;
    void SetMessage(const QString& message) override;

    // "&Cancel" while running; "&Close" once the run ended.
    QPushButton* CancelButton() const { return cancel_; }
    QString Status() const;
    int Position() const;
    bool CancelRequested() const { return cancelRequested_; }
    void Finish();

protected:
    void reject() override;

private:
    Prompter& prompter_;
    QLabel* status_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool cancelRequested_ = false;
    bool stopped_ = false;
    bool finished_ = false;
};

// The base of both generator windows: the connection, session, prompter and clock of the
// window, the hooks of the run and the steps of "&Generate" that do not depend on the format.
class GeneratorWindow : public QDialog {
    Q_OBJECT
public:
    // How the windows of the run are shown; tests replace them. The repair and mapping windows
    // are modal by default, and the listing is written as a PDF in the temporary folder and
    // shown in the "Error Report" window.
    std::function<void(TFormCodeSetup&)> ShowMappingWindow;
    std::function<void(TFormCodeSetupNAT&)> ShowRepairWindow;
    std::function<void(const QString& pdfPath, const QStringList& messages)> ShowErrorReport;
    // Where the run writes; disk files unless a test gives others.
    submission::OutputFiles* Files = nullptr;
    // The last run's progress window (alive while Generate runs).
    TFormGenIRASTxt* RunWindow() const { return runWindow_; }
    std::function<void(TFormGenIRASTxt&)> OnRunWindow;

    // The counts of the last run and "Amendment : N".
    QLabel* LabelIR8A() const { return labelIr8a_; }
    QLabel* LabelCountIR8S() const { return labelIr8s_; }
    QLabel* LabelCountAP8A() const { return labelAp8a_; }
    QLabel* LabelIR8ASUP() const { return labelIr8aSup_; }
    QLabel* LabelCountIR8AB() const { return labelIr8ab_; }
    QLabel* LblAmendment() const { return lblAmendment_; }
    // Above the counts: says that a zero-value update wrote an amendment batch; hidden
    // otherwise.
    QLabel* LblBatch() const { return lblBatch_; }

protected:
    GeneratorWindow(Connection& c, const SessionContext& session, Prompter& prompter,
                    const Clock& clock, QWidget* parent);

    // A row of the file grid: the caption (with the edit as its buddy) and the edit.
    QLineEdit* AddFileRow(QGridLayout* grid, int row, const QString& label);
    // The supplement box as the year's IRAS parameters want it; a database error is shown.
    void SetSupplementDefault(QCheckBox* box);
    // The data checks of the format with their windows, then the foreign addresses marked.
    // False when a check stopped the run or the database failed (its message shown).
    bool RunChecks(submission::PrecheckFormat format);

    // The count labels with their texts before any run, in their order on the window (the
    // batch note first, "Amendment : 0" last).
    QList<QLabel*> CreateCountLabels();
    // Their texts before any run again.
    void ResetCounts();

    // The run of the format's files, given the progress window, the files and the listing.
    using FileRun = std::function<submission::SubmissionResult(Progress&, submission::OutputFiles&,
                                                               submission::ErrorListing&)>;
    // "&Generate" disabled and this window hidden while the run goes on in the progress
    // window; both come back when it is over. Then the counters the run set stand after their
    // labels (a label whose counter the run did not set keeps its text), with "Amendment : N".
    submission::SubmissionResult RunInProgressWindow(QPushButton* generate, const FileRun& run);

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    const Clock& clock_;

private:
    TFormGenIRASTxt* runWindow_ = nullptr;
    QLabel* labelIr8a_ = nullptr;
    QLabel* labelIr8s_ = nullptr;
    QLabel* labelAp8a_ = nullptr;
    QLabel* labelIr8aSup_ = nullptr;
    QLabel* labelIr8ab_ = nullptr;
    QLabel* lblAmendment_ = nullptr;
    QLabel* lblBatch_ = nullptr;
};

// "Error Report": the listing of a run, maximised, with the PDF it was written to.
class ErrorReportWindow : public QDialog {
    Q_OBJECT
public:
    ErrorReportWindow(const QString& pdfPath, const QStringList& lines, QWidget* parent = nullptr);
};

}  // namespace ye::gui
