/*
 * Declares TFormStock, the share option entry dialog, and TFormImportShare, the file-import window
 * it opens. The widget getters return the controls that the dialog itself drives. Save, New,
 * Delete, Recalculate and ShowEmployee are the same actions its buttons call.
 */
#pragma once
// "Stock Option Data Entry" (TFormStock): one employee's Appendix 8B share option groups, a
// page per section and the remark; and "Import Share option " (TFormImportShare).

#include "records/record_employees.h"
#include "records/share_records.h"

#include <QDialog>
#include <functional>
#include <QSet>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace ye::gui {

class TFormImportShare;

class TFormStock : public QDialog {
    Q_OBJECT
public:
    TFormStock(Connection& c, const SessionContext& session, Prompter& prompter, Progress& progress,
               QWidget* parent = nullptr);
    QPushButton* Button(const QString& caption) const;
    QComboBox* CodeBox() const { return code_; }
    QComboBox* NameBox() const { return name_; }
    QSpinBox* PageNumber() const { return page_; }
    QCheckBox* PopulateRcb() const { return populate_; }
    QTabWidget* Pages() const { return tabs_; }
    // page must be 0 to 3; no check is made.
    QTableWidget* Grid(int page) const { return grids_[page]; }
    // n must be 0 or 1.
    QLineEdit* Remark(int n) const { return remarks_[n]; }
    QString CurrentEmployee() const;
    int RowsShown() const { return static_cast<int>(rows_.size()); }
    bool Pending() const { return !dirty_.isEmpty(); }

    bool Save();
    void New();
    void Delete();
    void Recalculate();
    // "Import": the "Import Share option " window; the page is shown again after it.
    void Import();
    // Runs the import window (tests replace it).
    std::function<void(TFormImportShare&)> RunImportDialog;
    bool ShowEmployee(int index);
    void reject() override;

private:
    void LoadEmployees();
    void ShowPage();
    void CellEdited(int row, int column);
    bool LeavePage();

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    std::vector<records::RecordEmployee> employees_;
    // Index into employees_ and into both combo boxes, or -1 when no employee is listed.
    int current_ = -1;
    // The tab and group whose rows are in rows_. LeavePage restores these when a save is refused.
    int shownPage_ = 0;
    int shownGroup_ = 1;
    std::vector<ir8a::ShareRecord> rows_;
    // Row indexes into rows_ that were edited and not yet stored.
    QSet<int> dirty_;
    // Set while the dialog changes its own widgets, so their signal handlers return at once.
    bool filling_ = false;
    QComboBox* code_;
    QComboBox* name_;
    QSpinBox* page_;
    QCheckBox* populate_;
    QTabWidget* tabs_;
    QTableWidget* grids_[4] = {};
    QLineEdit* remarks_[2] = {};
    QList<QPushButton*> buttons_;
};

class TFormImportShare : public QDialog {
    Q_OBJECT
public:
    TFormImportShare(Connection& c, const SessionContext& session, Prompter& prompter,
                     Progress& progress, QWidget* parent = nullptr);
    QLineEdit* FileName() const { return file_; }
    QPushButton* Button(const QString& caption) const;
    void Import();

private:
    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    QLineEdit* file_;
    QList<QPushButton*> buttons_;
};

}  // namespace ye::gui
