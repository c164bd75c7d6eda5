#pragma once
// "Nationality Code Setup": the mapping of the payroll's nationality codes to IRAS codes
// (TFormCodeSetup), and the employee grid in which missing employee data are filled in
// (TFormCodeSetupNAT; the submission checks reconfigure it).

#include "setup/employee_grid.h"
#include "setup/nationality.h"

#include <QDialog>

class QLabel;
class QStandardItemModel;
class QTableView;

namespace ye::gui {

class TFormCodeSetup : public QDialog {
    Q_OBJECT
public:
    TFormCodeSetup(Connection& c, Prompter& prompter, QWidget* parent = nullptr);
    QTableView* Grid() const { return view_; }
    // Stores the pending change of the current row (if any).
    void SaveCurrentRow();
    bool HasPendingChange() const { return pendingRow_ >= 0; }
    // The IRAS codes offered in the drop-down list.
    QStringList IrasCodes() const;

protected:
    void reject() override;

private:
    void Load();
    Connection& c_;
    Prompter& prompter_;
    QStandardItemModel* model_;
    QTableView* view_;
    std::vector<IrasNationality> iras_;
    int pendingRow_ = -1;
};

class TFormCodeSetupNAT : public QDialog {
    Q_OBJECT
public:
    TFormCodeSetupNAT(Connection& c, Prompter& prompter, EmployeeGridSpec grid,
                      QWidget* parent = nullptr);
    EmployeeGridModel* Model() const { return model_; }
    QTableView* Grid() const { return view_; }
    QLabel* TextLabel() const { return text_; }

protected:
    void reject() override;

private:
    Connection& c_;
    Prompter& prompter_;
    EmployeeGridModel* model_;
    QTableView* view_;
    QLabel* text_;
    int currentRow_ = -1;
};

}  // namespace ye::gui
