#pragma once
// "Report Printing": the Appendix 8B form of an employee range, with the boxes for the
// FORM8E heading, the revised copy and the order by name; its "&Preview" checks the share
// records for duplicates first. "Reports  Parameter": the employee range of the pay history
// report. Also the openers of the management reports that print at once.

#include "gui/app/window_registry.h"
#include "reports/appendix8b_report.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace ye::gui {

class TFormRPT : public QDialog {
    Q_OBJECT
public:
    TFormRPT(Connection& c, SessionContext& session, Prompter& prompter, const Clock& clock,
             reports::ReportOutput& output, QWidget* parent = nullptr);

    reports::Appendix8bOptions Options() const;
    reports::Appendix8bPrintResult Preview();

    QComboBox* EmployeeFrom() const { return from_; }
    QComboBox* EmployeeTo() const { return to_; }
    QCheckBox* Form8eBox() const { return form8e_; }
    QCheckBox* RevisedBox() const { return revised_; }
    QCheckBox* OrderByNameBox() const { return byName_; }
    QPushButton* PreviewButton() const { return preview_; }

private:
    Connection& c_;
    SessionContext& session_;
    Prompter& prompter_;
    const Clock& clock_;
    reports::ReportOutput& output_;
    QComboBox *from_, *to_;
    QCheckBox *form8e_, *revised_, *byName_;
    QPushButton* preview_;
};

// "Reports  Parameter": From and To employees and "P&rocess", which prints the pay history
// report of the range to the preview. Given a progress window it is the dialog of "E - Pay
// History": "P&rocess" is hidden and "Generate" stores each employee's report for mailing.
class TFormReportParameter : public QDialog {
    Q_OBJECT
public:
    TFormReportParameter(Connection& c, SessionContext& session, Prompter& prompter,
                         reports::ReportOutput& output, QWidget* parent = nullptr,
                         Progress* generating = nullptr);
    // False when the data could not be read (the error was shown).
    bool Process();
    // "Generate": the number of documents stored, -1 when it did not go through.
    int Generate();
    QComboBox* EmployeeFrom() const { return from_; }
    QComboBox* EmployeeTo() const { return to_; }
    QPushButton* ProcessButton() const { return process_; }
    QPushButton* GenerateButton() const { return generate_; }

private:
    Connection& c_;
    SessionContext& session_;
    Prompter& prompter_;
    reports::ReportOutput& output_;
    Progress* generating_;
    QComboBox *from_, *to_;
    QPushButton* process_;
    QPushButton* generate_;
};

// Registers "Report Printing", "Reports  Parameter" (and its "E - Pay History" form), "CPF
// Voluntary Report" and "CPF Excess/Short".
void RegisterReportWindows(WindowRegistry& registry);

}  // namespace ye::gui
