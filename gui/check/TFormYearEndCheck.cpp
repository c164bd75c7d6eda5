/*
 * Runs the year-end check and shows it in a dialog. RunCheck stores the result, writes its totals
 * into a read-only text box and fills a three-column model that a sort proxy presents to the
 * table. PrintCheck sends a report built from the stored result. A double click maps the sorted
 * row back to the employee number and calls the opener callback. OpenYearEndCheck wires the dialog
 * to a GUI report output and opens an IR8S record window per employee.
 */
#include "gui/check/TFormYearEndCheck.h"

#include "check/year_end_report.h"
#include "gui/ir8a/TFormIr8s.h"
#include "gui/reports/report_output_gui.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace ye::gui {

TFormYearEndCheck::TFormYearEndCheck(Connection& c, const SessionContext& session,
                                     Prompter& prompter, Progress& progress,
                                     reports::ReportOutput& output,
                                     std::function<bool(const QString&)> openEmployee,
                                     QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), progress_(progress),
      output_(output), openEmployee_(std::move(openEmployee)) {
    setWindowTitle(QStringLiteral("Year-End Check"));
    auto* layout = new QVBoxLayout(this);
    totals_ = new QPlainTextEdit(this);
    totals_->setReadOnly(true);
    totals_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    totals_->setMinimumHeight(220);
    layout->addWidget(totals_);

    model_ = new QStandardItemModel(0, 3, this);
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("Employee"), QStringLiteral("Kind"), QStringLiteral("What to fix")});
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    findings_ = new QTableView(this);
    findings_->setModel(sorted_);
    findings_->setSortingEnabled(true);
    // By employee until the user sorts by another column.
    findings_->sortByColumn(0, Qt::AscendingOrder);
    findings_->setSelectionBehavior(QAbstractItemView::SelectRows);
    findings_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    findings_->horizontalHeader()->setStretchLastSection(true);
    findings_->verticalHeader()->hide();
    // The index comes from the proxy, so its row is a sorted row; OpenFinding reads through
    // sorted_ for the same reason.
    connect(findings_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenFinding(index.row()); });
    layout->addWidget(findings_, 1);

    auto* buttons = new QHBoxLayout;
    check_ = new QPushButton(QStringLiteral("Check"), this);
    print_ = new QPushButton(QStringLiteral("Print"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // Print stays off until a check has run, and RunCheck turns it off again when a check does not
    // run.
    print_->setEnabled(false);
    buttons->addWidget(check_);
    buttons->addWidget(print_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(check_, &QPushButton::clicked, this, &TFormYearEndCheck::RunCheck);
    connect(print_, &QPushButton::clicked, this, &TFormYearEndCheck::PrintCheck);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    check_->setDefault(true);
    resize(980, 640);
}

void TFormYearEndCheck::RunCheck() {
    check::YearEndCheck yearCheck(c_, session_, prompter_, progress_);
    result_ = yearCheck.Run();
    // Old findings are removed before the result is judged, so a run that did not happen leaves an
    // empty list rather than stale rows.
    model_->removeRows(0, model_->rowCount());
    if (!result_.Ran) {
        totals_->clear();
        print_->setEnabled(false);
        return;
    }
    QStringList lines = check::TotalLines(result_);
    if (result_.Findings.empty()) lines << QStringLiteral("Nothing needs attention.");
    totals_->setPlainText(lines.join(QLatin1Char('\n')));
    for (const check::Finding& f : result_.Findings) {
        QList<QStandardItem*> row{new QStandardItem(f.EmpNo),
                                  new QStandardItem(check::KindName(f.Kind)),
                                  new QStandardItem(f.Text)};
        // The full text also goes into the tooltip, since a long entry can be cut off at the
        // window's width.
        row[2]->setToolTip(f.Text);
        model_->appendRow(row);
    }
    findings_->resizeColumnToContents(0);
    findings_->resizeColumnToContents(1);
    print_->setEnabled(true);
}

void TFormYearEndCheck::PrintCheck() {
    // Nothing is printed until a run has produced a result.
    if (!result_.Ran) return;
    reports::SendReport(output_, check::BuildYearEndCheckReport(result_, session_),
                        QStringLiteral("P"));
}

void TFormYearEndCheck::OpenFinding(int row) {
    if (row < 0 || row >= sorted_->rowCount()) return;
    const QString emp = sorted_->index(row, 0).data().toString();
    // Empty employee cells and a missing callback are ignored; the callback's return value is not
    // used here.
    if (emp.isEmpty() || !openEmployee_) return;
    openEmployee_(emp);
}

void OpenYearEndCheck(WindowContext& w) {
    GuiReportOutput output(w.Session, w.Prompt, w.Parent);
    QWidget* over = w.Parent;
    TFormYearEndCheck dialog(
        w.Data, w.Session, w.Prompt, w.Bar, output,
        [&w, &over](const QString& emp) {
            TFormIr8s record(w.Data, w.Session, w.Prompt, over);
            record.ShowEmployee(emp);
            record.exec();
            return true;
        },
        w.Parent);
    // Report windows are parented to the check dialog, so they appear over it rather than over the
    // main window.
    output.SetParent(&dialog);
    over = &dialog;
    dialog.exec();
}

}  // namespace ye::gui
