#pragma once
// "Adjustment Employee Record" (TFormAdjList): the IR8A adjustment rows of the user's
// employees, with search and navigation; and "Adjustment" (TFormAdjustment), the editor of one
// row with its amounts, choices, company lookup and "&Query".

#include "records/adjustments.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ye::gui {

class TFormAdjustment : public QDialog {
    Q_OBJECT
public:
    // rows: the list's rows (the navigator moves among them); index: the row to edit, or -1
    // for a new row.
    TFormAdjustment(Connection& c, const SessionContext& session, Prompter& prompter,
                    Progress& progress, std::vector<records::AdjustmentListRow> rows, int index,
                    QWidget* parent = nullptr);
    QPushButton* Button(const QString& caption) const;
    QComboBox* EmployeeBox() const { return employee_; }
    QLabel* EmployeeName() const { return name_; }
    QComboBox* TypeBox() const { return type_; }
    QComboBox* BatchBox() const { return batch_; }
    QComboBox* CompanyBox() const { return company_; }
    QLineEdit* AmountBox(const QString& column) const;
    const records::Adjustment& Current() const { return current_; }
    bool Editing() const { return editing_; }
    // The index of the list row shown; -1 for a new row.
    int Index() const { return index_; }

    bool Save();
    void Cancel();
    void Query();
    void Move(int index);

private:
    void Show(const records::Adjustment& a);
    void Collect();
    void SetEditing(bool on);

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    std::vector<records::AdjustmentListRow> rows_;
    int index_ = -1;
    records::Adjustment current_;
    bool editing_ = false;
    bool filling_ = false;
    QComboBox* employee_;
    QLabel* name_;
    QComboBox* type_;
    QComboBox* batch_;
    QComboBox* company_;
    std::vector<std::pair<QString, QLineEdit*>> amounts_;
    QList<QPushButton*> buttons_;
    std::vector<std::pair<QString, QString>> employees_;  // number, name
};

class TFormAdjList : public QDialog {
    Q_OBJECT
public:
    TFormAdjList(Connection& c, const SessionContext& session, Prompter& prompter,
                 Progress& progress, QWidget* parent = nullptr);
    QTableWidget* Grid() const { return grid_; }
    QComboBox* SearchBy() const { return searchBy_; }
    QLineEdit* Lookup() const { return lookup_; }
    QPushButton* Button(const QString& caption) const;
    int CurrentRow() const;
    const std::vector<records::AdjustmentListRow>& Rows() const { return rows_; }

    // Runs the editor; replaced by tests, which drive it and close it.
    std::function<void(TFormAdjustment&)> RunEditor = [](TFormAdjustment& e) { e.exec(); };

    void Edit();
    void New();
    void Delete();
    void Reload();
    void MoveBy(int delta);

private:
    void Search(const QString& text);
    void OpenEditor(int index);

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    std::vector<records::AdjustmentListRow> rows_;
    QTableWidget* grid_;
    QComboBox* searchBy_;
    QLineEdit* lookup_;
    QList<QPushButton*> buttons_;
};

}  // namespace ye::gui
