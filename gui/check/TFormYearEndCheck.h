#pragma once
// "Year-End Check": the totals of the check at the top, the findings in a list that sorts by
// any column, a double click on a finding opens the employee's record window, "Print" sends
// the printed check to the report output.

#include "app/session.h"
#include "check/year_end_check.h"
#include "reports/report_output.h"
#include "util/progress.h"
#include "util/prompter.h"

#include "gui/app/window_registry.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QSortFilterProxyModel;
class QTableView;

namespace ye::gui {

class TFormYearEndCheck : public QDialog {
    Q_OBJECT
public:
    // openEmployee opens the record window of an employee; false when there is none.
    TFormYearEndCheck(Connection& c, const SessionContext& session, Prompter& prompter,
                      Progress& progress, reports::ReportOutput& output,
                      std::function<bool(const QString&)> openEmployee, QWidget* parent = nullptr);

    // "Check": runs the check and shows its totals and findings.
    void RunCheck();
    // "Print": the printed check, through the report output (prints, then previews).
    void PrintCheck();
    // A double click on the finding in the row of the (sorted) list.
    void OpenFinding(int row);

    QPlainTextEdit* Totals() const { return totals_; }
    QTableView* Findings() const { return findings_; }
    QPushButton* CheckButton() const { return check_; }
    QPushButton* PrintButton() const { return print_; }
    const check::YearEndCheckResult& Result() const { return result_; }

private:
    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    reports::ReportOutput& output_;
    std::function<bool(const QString&)> openEmployee_;
    check::YearEndCheckResult result_;
    QPlainTextEdit* totals_;
    QTableView* findings_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* sorted_;
    QPushButton* check_;
    QPushButton* print_;
};

// Opens the window from the main window: printing goes to the session's printer and preview,
// a double click opens the employee's IR8S record.
void OpenYearEndCheck(WindowContext& w);

}  // namespace ye::gui
