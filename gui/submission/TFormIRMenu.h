#pragma once
// "IRAS Generator - Income Tax Format" (TFormIRMenu): file names and folder, batch indicator
// and options, "&Generate" with its data checks, the run in the progress window "Progress
// Indicator" (TFormGenIRASTxt) and the counts afterwards. The parts it shares with the
// Crimson Logic Format window are in generator_window.h.

#include "gui/submission/generator_window.h"
#include "submission/text/income_tax_run.h"
#include "submission/text/prechecks.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ye::gui {

class TFormIRMenu : public GeneratorWindow {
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
    QPushButton* GenerateButton() const { return generate_; }
    // What the last run did, and for a complete run the folder its files are in.
    QString StatusLine() const;
    submission::IncomeTaxFileNames FileNames() const;
    submission::IncomeTaxOptions Options() const;

private:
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
    QLabel* status_;
    QPushButton* generate_;
};

}  // namespace ye::gui
