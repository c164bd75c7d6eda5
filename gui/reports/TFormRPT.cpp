/*
 * Runs two report dialogs and registers the report windows. TFormRPT prints Appendix 8B forms for
 * a range of employee numbers with its print options. TFormReportParameter either previews the pay
 * history report for a range or, when it is given a Progress, generates pay history documents.
 * Both dialogs fill their range boxes through FillRange. Two more reports open straight into the
 * preview without any dialog.
 */
#include "gui/reports/TFormRPT.h"

#include "gui/reports/report_output_gui.h"
#include "mail/eiras_documents.h"
#include "reports/management_reports.h"
#include "reports/print_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ye::gui {

using namespace ye::reports;

namespace {

// Fills both lookups with the user's employees under his restriction and the selection, by
// number, and presets them to the first and the last; false when they could not be read.
bool FillRange(Connection& c, const SessionContext& session, Prompter& prompter, QComboBox* from,
               QComboBox* to) {
    // Each item text is the code padded to 12 characters, then two spaces, then the name; the item
    // data holds the bare code. The "from" box keeps the first item as its current one.
    std::vector<ListEntry> rows;
    try {
        rows = GridEmployees(c, session);
    } catch (const DbError& e) {
        // On a read error both boxes are left as they were, and no range is preset.
        prompter.Error(e.Message);
        return false;
    }
    for (QComboBox* box : {from, to}) {
        box->clear();
        for (const ListEntry& e : rows)
            box->addItem(e.Code.leftJustified(12) + QStringLiteral("  ") + e.Name, e.Code);
    }
    if (!rows.empty()) to->setCurrentIndex(static_cast<int>(rows.size()) - 1);
    return true;
}

QComboBox* Lookup(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(false);
    // A width of 40 characters fits the 14-character code prefix and most of the name.
    box->setMinimumContentsLength(40);
    return box;
}

}  // namespace

TFormRPT::TFormRPT(Connection& c, SessionContext& session, Prompter& prompter, const Clock& clock,
                   ReportOutput& output, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), clock_(clock),
      output_(output), from_(Lookup(this)), to_(Lookup(this)),
      form8e_(new QCheckBox(QStringLiteral("Print FORM8E Heading"), this)),
      revised_(new QCheckBox(QStringLiteral("Print Revised Copy"), this)),
      byName_(new QCheckBox(QStringLiteral("Order By Name?"), this)),
      preview_(new QPushButton(QStringLiteral("&Preview"), this)) {
    setWindowTitle(QStringLiteral("Report Printing"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("From Employee :"), from_);
    form->addRow(QStringLiteral("To  Employee"), to_);
    auto* buttons = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addStretch();
    buttons->addWidget(preview_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(form8e_);
    layout->addWidget(revised_);
    layout->addWidget(byName_);
    layout->addLayout(buttons);
    preview_->setDefault(true);
    connect(preview_, &QPushButton::clicked, this, [this] { Preview(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    FillRange(c_, session_, prompter_, from_, to_);
}

Appendix8bOptions TFormRPT::Options() const {
    Appendix8bOptions o;
    // The employee codes come from the item data. With empty boxes there is no current item, so
    // both codes are empty.
    o.EmployeeFrom = from_->currentData().toString();
    o.EmployeeTo = to_->currentData().toString();
    o.Form8eHeading = form8e_->isChecked();
    o.RevisedCopy = revised_->isChecked();
    o.OrderByName = byName_->isChecked();
    o.ActionLetter = QStringLiteral("V");
    return o;
}

Appendix8bPrintResult TFormRPT::Preview() {
    ReportServices services{c_, session_, prompter_, output_, nullptr};
    // The wait cursor is shown while the forms are printed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Appendix8bPrintResult r = PrintAppendix8BForms(services, Options(), clock_.Today());
    QApplication::restoreOverrideCursor();
    return r;
}

TFormReportParameter::TFormReportParameter(Connection& c, SessionContext& session,
                                           Prompter& prompter, ReportOutput& output,
                                           QWidget* parent, Progress* generating)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), output_(output),
      generating_(generating), from_(Lookup(this)), to_(Lookup(this)),
      process_(new QPushButton(QStringLiteral("P&rocess"), this)),
      generate_(new QPushButton(QStringLiteral("Generate"), this)) {
    setWindowTitle(QStringLiteral("Reports  Parameter"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("From Employee :"), from_);
    form->addRow(QStringLiteral("To  Employee"), to_);
    auto* buttons = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addStretch();
    buttons->addWidget(process_);
    buttons->addWidget(generate_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Only one of Process and Generate is visible: Generate when a Progress was given, Process
    // otherwise. The visible one is the default button.
    process_->setVisible(!generating_);
    generate_->setVisible(generating_ != nullptr);
    (generating_ ? generate_ : process_)->setDefault(true);
    connect(process_, &QPushButton::clicked, this, [this] { Process(); });
    connect(generate_, &QPushButton::clicked, this, [this] { Generate(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    FillRange(c_, session_, prompter_, from_, to_);
}

bool TFormReportParameter::Process() {
    const QString from = from_->currentData().toString(), to = to_->currentData().toString();
    // Codes are compared as plain strings, so the range E9 to E10 is rejected, because "E10" sorts
    // before "E9".
    if (to.compare(from) < 0) {
        prompter_.Error(QStringLiteral("Invalid Employee No# range !"));
        return false;
    }
    TableReport report;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        report = PayHistoryReport(c_, session_, {from, to});
    } catch (const DbError& e) {
        // The cursor is restored before the error is shown, so the message does not appear under a
        // wait cursor.
        QApplication::restoreOverrideCursor();
        prompter_.Error(e.Message);
        return false;
    }
    QApplication::restoreOverrideCursor();
    output_.Preview(BuildTableDocument(report));
    return true;
}

// Returns -1 when there is no Progress or generation failed, and otherwise the number stored. The
// range order is not checked here.
int TFormReportParameter::Generate() {
    if (!generating_) return -1;
    // The button is disabled while generation runs.
    generate_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const mail::GenerationResult g = mail::GeneratePayHistoryDocuments(
        c_, session_, prompter_, *generating_, from_->currentData().toString(),
        to_->currentData().toString());
    QApplication::restoreOverrideCursor();
    generate_->setEnabled(true);
    return g.Ok ? g.Stored : -1;
}

void RegisterReportWindows(WindowRegistry& registry) {
    registry.Set(windows::Appendix8bReport, [](WindowContext& w) {
        GuiReportOutput output(w.Session, w.Prompt, w.Parent);
        TFormRPT dialog(w.Data, w.Session, w.Prompt, w.Today, output, w.Parent);
        // The output is created before the dialog and then parented to it, so previews open over
        // the dialog.
        output.SetParent(&dialog);
        dialog.exec();
    });
    registry.Set(windows::PayHistoryReport, [](WindowContext& w) {
        GuiReportOutput output(w.Session, w.Prompt, w.Parent);
        TFormReportParameter dialog(w.Data, w.Session, w.Prompt, output, w.Parent);
        output.SetParent(&dialog);
        dialog.exec();
    });
    // "E - Pay History": the IR8A computation with default options, then the dialog that
    // generates; the user's IR8AR rows made for it go when it closes.
    registry.Set(windows::PayHistoryGenerate, [](WindowContext& w) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const ir8a::RunState state =
            mail::ComputeForPayHistoryDocuments(w.Data, w.Session, w.Prompt, w.Bar);
        QApplication::restoreOverrideCursor();
        // The dialog opens only after a completed computation. The IR8AR rows are deleted whatever
        // the outcome.
        if (state == ir8a::RunState::Completed) {
            GuiReportOutput output(w.Session, w.Prompt, w.Parent);
            TFormReportParameter dialog(w.Data, w.Session, w.Prompt, output, w.Parent, &w.Bar);
            output.SetParent(&dialog);
            dialog.exec();
        }
        DeleteUserIr8ar(w.Data, w.Session, w.Prompt);
    });
    // The two reports print at once to the preview; a read error prints nothing.
    auto atOnce = [](WindowContext& w, bool variance) {
        TableReport report;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // The variance report also takes the progress bar. Both reports are called with
            // default options.
            report = variance ? CpfVarianceReport(w.Data, w.Session, w.Bar, {})
                              : VoluntaryReport(w.Data, w.Session, {});
        } catch (const DbError& e) {
            QApplication::restoreOverrideCursor();
            w.Prompt.Error(e.Message);
            return;
        }
        QApplication::restoreOverrideCursor();
        GuiReportOutput output(w.Session, w.Prompt, w.Parent);
        output.Preview(BuildTableDocument(report));
    };
    registry.Set(windows::VoluntaryReport, [atOnce](WindowContext& w) { atOnce(w, false); });
    registry.Set(windows::CpfVarianceReport, [atOnce](WindowContext& w) { atOnce(w, true); });
}

}  // namespace ye::gui
