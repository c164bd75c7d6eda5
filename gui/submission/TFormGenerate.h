#pragma once
// "IRAS Generator - Crimson Logic Format" (TFormGenerate): the CrimsonLogic twin of the Income
// Tax Format window. File names and folder, name of the CPF fund, batch indicator and options,
// "&Generate" with the same data checks, the run in the progress window "Progress Indicator"
// and the counts afterwards.

#include "gui/submission/TFormIRMenu.h"
#include "submission/crimson/crimson_run.h"

namespace ye::gui {

class TFormGenerate : public QDialog {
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
    QLabel* LabelIR8A() const { return labelIr8a_; }
    QLabel* LabelCountIR8S() const { return labelIr8s_; }
    QLabel* LabelCountAP8A() const { return labelAp8a_; }
    QLabel* LabelIR8ASUP() const { return labelIr8aSup_; }
    QLabel* LabelCountIR8AB() const { return labelIr8ab_; }
    QLabel* LblAmendment() const { return lblAmendment_; }
    QPushButton* GenerateButton() const { return generate_; }
    submission::crimson::CrimsonOptions Options() const;

    // As in the Income Tax Format window: tests replace the windows of the run.
    std::function<void(TFormCodeSetup&)> ShowMappingWindow;
    std::function<void(TFormCodeSetupNAT&)> ShowRepairWindow;
    std::function<void(const QString& pdfPath, const QStringList& messages)> ShowErrorReport;
    submission::OutputFiles* Files = nullptr;
    std::function<void(TFormGenIRASTxt&)> OnRunWindow;

private:
    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    const Clock& clock_;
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
    QLabel* labelIr8a_;
    QLabel* labelIr8s_;
    QLabel* labelAp8a_;
    QLabel* labelIr8aSup_;
    QLabel* labelIr8ab_;
    QLabel* lblAmendment_;
    QPushButton* generate_;
};

}  // namespace ye::gui
