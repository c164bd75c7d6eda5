#pragma once
// "IR8A Form Dialog": the form print dialog of every IR8A report mode. It collects the
// employee range, the sort order, the picked employees, departments and cost centres, and the
// print and computation options; its action runs the IR8A computation, shows the counters and
// hands over to the report of the mode. The user's IR8A rows are deleted when it closes.

#include "gui/app/window_registry.h"
#include "reports/print_dialog.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace ye::gui {

class TQrFormMenu : public QDialog {
    Q_OBJECT
public:
    TQrFormMenu(Connection& c, SessionContext& session, Prompter& prompter, Progress& progress,
                int printMode, reports::ReportOutput& output,
                reports::SpreadsheetLauncher* launcher, QWidget* parent = nullptr);
    ~TQrFormMenu() override;

    int PrintMode() const { return mode_; }
    QString ActionLetter() const { return letter_; }
    // The options as the controls hold them.
    reports::PrintOptions Options() const;
    // "&Print", "Pre&view" or "&Generate": the shared action.
    reports::PrintActionResult RunAction();
    // Rebuilds both employee lookups in the sort order, keeping the chosen numbers.
    void RebuildEmployeeLists();

    // Controls, for the keyboard and for tests.
    QComboBox* EmployeeFrom() const { return from_; }
    QComboBox* EmployeeTo() const { return to_; }
    QComboBox* SortChoice() const { return sort_; }
    QComboBox* BatchChoice() const { return batch_; }
    QComboBox* FundChoice() const { return fund_; }
    QCheckBox* Box(const QString& caption) const;
    QLabel* OriginalCount() const { return original_; }
    QLabel* AmendedCount() const { return amended_; }
    QLabel* Ir21Count() const { return ir21_; }
    QPushButton* PrintButton() const { return print_; }
    QPushButton* PreviewButton() const { return preview_; }
    QPushButton* GenerateButton() const { return generate_; }
    QGroupBox* PrintOptionsGroup() const { return printGroup_; }
    QGroupBox* ComputationGroup() const { return computeGroup_; }
    QTabWidget* Pages() const { return pages_; }
    QTableWidget* EmployeeGrid() const { return employees_; }
    QTableWidget* DepartmentGrid() const { return departments_; }
    QTableWidget* CostCentreGrid() const { return costCentres_; }
    QLineEdit* EmployeeSearch() const { return search_; }
    QLineEdit* ExportLocation() const { return exportPath_; }
    // "Picked: ..." on the main page: how many rows each pick page holds.
    QString PickText() const;
    // "C&lear" of a pick page (1 EMPLOYEE, 2 DEPARTMENT, 3 COST CENTRE).
    QPushButton* ClearButton(int page) const;
    // F10: shows "Print Customised EA Form?" and "Print Department?".
    void ShowCustomisedBoxes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCheckBox* AddBox(QWidget* parent, const QString& caption, bool checked);
    void UpdateDependentBoxes();
    void FillGrid(QTableWidget* grid, const std::vector<reports::ListEntry>& rows);
    static QStringList Picked(const QTableWidget* grid);
    void Search(const QString& text);
    QHBoxLayout* ClearRow(QTableWidget* grid, QWidget* page);
    void ShowPickCounts();

    Connection& c_;
    SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    int mode_;
    reports::ReportOutput& output_;
    reports::SpreadsheetLauncher* launcher_;
    reports::PrintDialogLayout layout_;
    QString letter_;

    QTabWidget* pages_;
    QGroupBox* printGroup_;
    QGroupBox* computeGroup_;
    QList<QCheckBox*> boxes_;
    QCheckBox* presealed_;
    QCheckBox* supplementary_;
    QCheckBox* ir8e_;
    QCheckBox* employeeNumber_;
    QCheckBox* serviceYears_;
    QCheckBox* postalCode_;
    QCheckBox* currentYear_;
    QCheckBox* customised_;
    QCheckBox* department_;
    QCheckBox* signature_;
    QCheckBox* fundCents_;
    QCheckBox* noTruncate_;
    QCheckBox* staffExclusion_;
    QCheckBox* export_;
    QComboBox* batch_;
    QLabel* fundLabel_;
    QComboBox* fund_;
    QLabel* exportLabel_;
    QLineEdit* exportPath_;
    QPushButton* browse_;
    QLabel* sortLabel_;
    QComboBox* sort_;
    QComboBox* from_;
    QComboBox* to_;
    QLabel* original_;
    QLabel* amended_;
    QLabel* ir21_;
    QPushButton* print_;
    QPushButton* preview_;
    QPushButton* generate_;
    QTableWidget* employees_;
    QTableWidget* departments_;
    QTableWidget* costCentres_;
    QLineEdit* search_;
    QLabel* picks_;
    QList<QPushButton*> clearButtons_;
};

// Opens the dialog of the mode on the desktop, with the session's printer and the preview
// window.
void OpenPrintDialog(WindowContext& w, int printMode);

}  // namespace ye::gui
