#pragma once
// "Additional Employee Record" (TFormAddEmp): the employees with IR8A details and Appendix 8A
// benefits of the year, with search, edit, new, delete and the benefit import; and the editor
// "Additional Employee record" (TFormEmpRec) of one employee's main and second-residence rows.

#include "records/benefit_record.h"
#include "util/progress.h"

#include <QDialog>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ye::gui {

class TFormEmpRec : public QDialog {
    Q_OBJECT
public:
    // empNo empty: new mode (the employee is chosen in the lookup).
    TFormEmpRec(Connection& c, const SessionContext& session, Prompter& prompter,
                const QString& empNo, const QString& empName, QWidget* parent = nullptr);

    QPushButton* Button(const QString& caption) const;
    QComboBox* EmployeeBox() const { return employee_; }
    QLabel* EmployeeName() const { return name_; }
    QTabWidget* Pages() const { return pages_; }
    QTabWidget* AddressPages() const { return addressPages_; }
    // The box of a column on the main row's pages, or on the second-residence sub-page.
    QWidget* Field(const QString& column, bool second = false) const;
    QCheckBox* AddressBox(bool second) const { return address_[second ? 1 : 0]; }
    QPushButton* CalculateButton(bool second) const { return calculate_[second ? 1 : 0]; }
    QString ChosenEmployee() const { return chosen_.EmpNo; }
    const std::optional<records::BenefitRow>& MainRow() const { return main_; }
    const std::optional<records::BenefitRow>& SecondRow() const { return second_; }

    // Picks an employee in new mode (as the lookup does).
    void ChooseEmployee(const QString& empNo);
    bool Save();
    void Cancel();
    void Calculate(bool second);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        QString Column;
        bool Second = false;
        QWidget* Widget = nullptr;
    };
    void BuildPages();
    QWidget* AddField(QWidget* page, QFormLayout* form, const QString& column,
                      const QString& caption, bool second);
    void ShowRows();
    void ShowRow(bool second);
    void FieldEdited(const Binding& b);
    void ApplyRules(bool second, const QString& column);
    void UpdateVisibility();
    std::optional<records::BenefitRow>* RowOf(bool second) { return second ? &second_ : &main_; }
    bool StartSecondRow();
    void AddressTicked(bool second, bool on);

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    bool newMode_;
    records::RecordEmployee chosen_;
    std::vector<records::RecordEmployee> lookup_;
    std::optional<records::BenefitRow> main_, second_;
    std::optional<records::BenefitRow> storedMain_, storedSecond_;
    bool filling_ = false;
    QComboBox* employee_;
    QLabel* name_;
    QTabWidget* pages_;
    QTabWidget* addressPages_ = nullptr;
    QCheckBox* address_[2] = {nullptr, nullptr};
    QPushButton* calculate_[2] = {nullptr, nullptr};
    std::vector<Binding> bindings_;
    std::map<QString, QLabel*> captions_;  // captions that hide with their boxes
    QList<QPushButton*> buttons_;
};

class TFormAddEmp : public QDialog {
    Q_OBJECT
public:
    TFormAddEmp(Connection& c, const SessionContext& session, Prompter& prompter,
                Progress& progress, QWidget* parent = nullptr);
    QTableWidget* Grid() const { return grid_; }
    QComboBox* SearchBy() const { return searchBy_; }
    QLineEdit* Lookup() const { return lookup_; }
    QPushButton* Button(const QString& caption) const;

    // Runs the editor; replaced by tests, which drive it and close it.
    std::function<void(TFormEmpRec&)> RunEditor = [](TFormEmpRec& e) { e.exec(); };

    void Edit();
    void New();
    void Delete();
    void Import();
    void Reload();

private:
    void Search(const QString& text);
    void OpenEditor(const QString& empNo, const QString& empName);

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    std::vector<records::RecordEmployee> rows_;
    QTableWidget* grid_;
    QComboBox* searchBy_;
    QLineEdit* lookup_;
    QList<QPushButton*> buttons_;
};

}  // namespace ye::gui
