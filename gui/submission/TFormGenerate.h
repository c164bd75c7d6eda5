#pragma once
// "IRAS Generator - Crimson Logic Format" (TFormGenerate): the CrimsonLogic twin of the Income
// Tax Format window. File names and folder, name of the CPF fund, batch indicator and options,
// "&Generate" with the same data checks, the run in the progress window "Progress Indicator"
// and the counts afterwards.

#include "gui/submission/generator_window.h"
#include "submission/crimson/crimson_run.h"

class QComboBox;

namespace ye::gui {

class TFormGenerate : public GeneratorWindow {
    Q_OBJECT
public:
    TFormGenerate(Connection& c, const SessionContext& session, Prompter& prompter,
                  const Clock& clock, QWidget* parent = nullptr);

    // "...": the folder chooser; a chosen folder renames the five files.
    void ChangePath();
    // "&Generate": the checks, the run and the counts; nullopt when a check stopped it.
    std::optional<submission::crimson::CrimsonResult> Generate();

    QLineEdit* Edit1() const { return edit1_; }
    QLineEdit* Edit2() const { return edit2_; }
    QLineEdit* Edit3() const { return edit3_; }
    QLineEdit* Edit4() const { return edit4_; }
    QLineEdit* EditIR8AB() const { return editIr8ab_; }
    QComboBox* WwDBComboBoxBATCH() const { return batch_; }
    QComboBox* WwDBComboBoxCPF() const { return cpf_; }
    QCheckBox* ChkIR21() const { return chkIr21_; }
    QCheckBox* ChkZero() const { return chkZero_; }
    QCheckBox* CheckBoxIr8a() const { return checkIr8a_; }
    QCheckBox* CheckBoxResident() const { return checkResident_; }
    QPushButton* GenerateButton() const { return generate_; }
    submission::crimson::CrimsonOptions Options() const;

private:
    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QLineEdit* edit3_;
    QLineEdit* edit4_;
    QLineEdit* editIr8ab_;
    QComboBox* batch_;
    QComboBox* cpf_;
    QCheckBox* chkIr21_;
    QCheckBox* chkZero_;
    QCheckBox* checkIr8a_;
    QCheckBox* checkResident_;
    QPushButton* generate_;
};

}  // namespace ye::gui
