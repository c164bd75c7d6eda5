#pragma once
// "Global Employee Update ": page "Global Allowance" (the yearly global allowance of the
// income year) and page "Global Remark" (a remark written to every selected employee).

#include "setup/global_update.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ye::gui {

class TFormGlobalUpdate : public QDialog {
    Q_OBJECT
public:
    TFormGlobalUpdate(Connection& c, const SessionContext& session, Prompter& prompter,
                      Progress& progress, QWidget* parent = nullptr);
    // Closing: the questions and checks of the window; it stays open when they say so.
    void reject() override;
    QTabWidget* Pages() const { return pages_; }
    QLineEdit* YearlyAmount() const { return yearly_; }
    QComboBox* Method() const { return method_; }
    QComboBox* TypePayment() const { return group_; }
    QComboBox* RemarkField() const { return field_; }
    QLineEdit* Description(int n) const { return descriptions_[n - 1]; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* ProcessButton() const { return process_; }
    const GlobalAllowanceState& State() const { return state_; }

    bool Save();
    void Process();

private:
    void Fill();

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    GlobalAllowanceState state_;
    bool filling_ = false;
    QTabWidget* pages_;
    QLineEdit* yearly_;
    QComboBox* method_;
    QComboBox* group_;
    QComboBox* field_;
    QLineEdit* descriptions_[3];
    QPushButton* save_;
    QPushButton* process_;
};

}  // namespace ye::gui
