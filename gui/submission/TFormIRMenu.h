#pragma once
// "IRAS Generator - Income Tax Format" (TFormIRMenu): file names and folder, batch indicator
// and options, "&Generate" with its data checks, the run in the progress window "Progress
// Indicator" (TFormGenIRASTxt) and the counts afterwards.

#include "submission/text/income_tax_run.h"
#include "submission/text/prechecks.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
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

class TFormIRMenu : public QDialog {
    Q_OBJECT
public:
    TFormIRMenu(Connection& c, const SessionContext& session, Prompter& prompter,
                const Clock& clock, QWidget* parent = nullptr);

    // "...": the folder chooser; a chosen folder renames the five files.
    void ChangePath();
    // "&Generate": the checks, the run and the counts. Returns what the run did; nullopt when
    // a check stopped it.
    std::optional<submission::IncomeTaxResult> Generate();

    QLineEdit* Edit1() const { return edit1_; }
    QLineEdit* Edt8S() const { return edt8S_; }
    QLineEdit* Edt8a() const { return edt8a_; }
    QLineEdit* EdtSUPP() const { return edtSupp_; }
    QLineEdit* EditIR8AB() const { return editIr8ab_; }
    QComboBox* Batch() const { return batch_; }
    QComboBox* CpfFund() const { return cpf_; }
    QCheckBox* ChkIR21() const { return chkIr21_; }
    QCheckBox* ChkZero() const { return chkZero_; }
    QCheckBox* CheckBoxIr8a() const { return checkIr8a_; }
    QLabel* LabelIR8A() const { return labelIr8a_; }
    QLabel* LabelCountIR8S() const { return labelIr8s_; }
    QLabel* LabelCountAP8A() const { return labelAp8a_; }
    QLabel* LabelIR8ASUP() const { return labelIr8aSup_; }
    QLabel* LabelCountIR8AB() const { return labelIr8ab_; }
    QLabel* LblAmendment() const { return lblAmendment_; }
    QPushButton* GenerateButton() const { return generate_; }
    // What the last run did, and for a complete run the folder its files are in.
    QString StatusLine() const;
    submission::IncomeTaxFileNames FileNames() const;
    submission::IncomeTaxOptions Options() const;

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

private:
    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    const Clock& clock_;
    QLineEdit* edit1_;
    QLineEdit* edt8S_;
    QLineEdit* edt8a_;
    QLineEdit* edtSupp_;
    QLineEdit* editIr8ab_;
    QComboBox* batch_;
    QComboBox* cpf_;
    QCheckBox* chkIr21_;
    QCheckBox* chkZero_;
    QCheckBox* checkIr8a_;
    QLabel* labelIr8a_;
    QLabel* labelIr8s_;
    QLabel* labelAp8a_;
    QLabel* labelIr8aSup_;
    QLabel* labelIr8ab_;
    QLabel* lblAmendment_;
    QLabel* status_;
    QPushButton* generate_;
    TFormGenIRASTxt* runWindow_ = nullptr;
};

// "Error Report": the listing of a run, maximised, with the PDF it was written to.
class ErrorReportWindow : public QDialog {
    Q_OBJECT
public:
    ErrorReportWindow(const QString& pdfPath, const QStringList& lines, QWidget* parent = nullptr);
};

}  // namespace ye::gui
