#pragma once
// "Employee Voluntary Contribution Setup": one employee at a time, his voluntary CPF rows of
// the 24 periods. "Employee Fund Class": the CPF class actually applicable to employees.

#include "setup/voluntary.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace ye::gui {

class TFormVoluntary : public QDialog {
    Q_OBJECT
public:
    TFormVoluntary(Connection& c, const SessionContext& session, Prompter& prompter,
                   Progress& progress, QWidget* parent = nullptr);
    // Closing: the questions and checks of the window; it stays open when they say so.
    void reject() override;
    VoluntaryModel* Model() const { return model_; }
    QTableView* Grid() const { return view_; }
    QCheckBox* OnlyContributors() const { return onlyContributors_; }
    QComboBox* EmployeeBox() const { return byNumber_; }
    QComboBox* NameBox() const { return byName_; }
    QPushButton* Button(const QString& caption) const;
    // The employee shown, "" when the list is empty.
    QString CurrentEmployee() const;
    int EmployeeCount() const { return static_cast<int>(employees_.size()); }

    // Shows an employee of the list (stores pending edits of the one shown first).
    bool ShowEmployee(int index);
    void Add();
    void Delete();
    void AddAll();

private:
    void LoadEmployees();
    bool StorePending();

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    std::vector<VoluntaryEmployee> employees_;
    int current_ = -1;
    bool filling_ = false;
    VoluntaryModel* model_;
    QTableView* view_;
    QCheckBox* onlyContributors_;
    QComboBox* byNumber_;
    QComboBox* byName_;
    QList<QPushButton*> buttons_;
};

class TFormFundClass : public QDialog {
    Q_OBJECT
public:
    TFormFundClass(Connection& c, const SessionContext& session, Prompter& prompter,
                   QWidget* parent = nullptr);
    // Closing: the questions and checks of the window; it stays open when they say so.
    void reject() override;
    FundClassModel* Model() const { return model_; }
    QTableView* Grid() const { return view_; }

private:
    Prompter& prompter_;
    FundClassModel* model_;
    QTableView* view_;
};

}  // namespace ye::gui
