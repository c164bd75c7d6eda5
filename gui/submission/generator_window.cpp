/*
 * Holds the progress window of a run, two adapters that send the checks' windows and the error
 * listing through the generator's hooks, and the steps of "&Generate" that do not depend on the
 * format. RunChecks runs the prechecks, with WindowChecks opening the mapping and repair windows,
 * and marks foreign addresses only if every check passed. RunInProgressWindow hides this window
 * and calls the given run with a TFormGenIRASTxt as its Progress, the test files or disk files,
 * and a PdfListing. It then shows the window again and writes the result's counters into the
 * labels. CreateCountLabels must run before ResetCounts or RunInProgressWindow, since both use the
 * label pointers, which start out null.
 */
#include "gui/submission/generator_window.h"

#include "gui/setup/TFormCodeSetup.h"
#include "submission/text/error_listing.h"
#include "submission/text/income_tax_run.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace ye::gui {

using namespace ye::submission;

TFormGenIRASTxt::TFormGenIRASTxt(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), status_(new QLabel(this)), bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setWindowTitle(QStringLiteral("Progress Indicator"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    setMinimumWidth(480);
    // During a run the click only raises a flag, which Step asks about at the next employee. Once
    // Finish has run, the same button, now "&Close", closes the dialog.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (finished_)
            QDialog::reject();
        else
            cancelRequested_ = true;
    });
}

void TFormGenIRASTxt::Show(int max, const QString& message) {
    // A count below zero is clamped, giving the range 0..0, which QProgressBar shows as a busy
    // indicator rather than a percentage.
    bar_->setRange(0, std::max(max, 0));
    bar_->setValue(0);
    SetMessage(message);
    show();
    // Lets the window paint before the computation takes over the thread.
    QApplication::processEvents();
}

void TFormGenIRASTxt::Reset() {
    bar_->setValue(0);
}

bool TFormGenIRASTxt::Step() {
    // This is where clicks on "&Cancel" and Esc reach their handlers during the run loop, so
    // cancelRequested_ can only change here.
    QApplication::processEvents();
    // The bar never passes its maximum: after Show(3, ...) and five Steps the value stays at 3.
    if (bar_->value() < bar_->maximum()) bar_->setValue(bar_->value() + 1);
    // stopped_ is never cleared, so every later loop of the same window stops at its first Step
    // without asking.
    if (stopped_) return false;
    if (!cancelRequested_) return true;
    if (prompter_.AskYesNo(QStringLiteral("Cancel the process.........."))) {
        // One answer for the whole run: the files still to write are not asked about again.
        stopped_ = true;
        return false;
    }
    // No forgets the request, so the run goes on and a later cancel asks again.
    cancelRequested_ = false;
    return true;
}

// The computation closes its bar when it ends; the window stays until the run is over.
void TFormGenIRASTxt::Close() {
    // Only rewinds the bar and leaves the window open; RunInProgressWindow hides it when the whole
    // run is over.
    bar_->setValue(0);
}

void TFormGenIRASTxt::SetMessage(const QString& message) {
    status_->setText(message);
    // Paints at once, because the event loop only runs inside Step and Show.
    status_->repaint();
}

QString TFormGenIRASTxt::Status() const {
    return status_->text();
}
int TFormGenIRASTxt::Position() const {
    return bar_->value();
}

// From here on, "&Close" and Esc close the dialog instead of asking to cancel.
void TFormGenIRASTxt::Finish() {
    finished_ = true;
    cancel_->setText(QStringLiteral("&Close"));
}

void TFormGenIRASTxt::reject() {
    if (finished_)
        QDialog::reject();
    else
        cancelRequested_ = true;  // Esc asks like "&Cancel"
}

namespace {

// The repair and mapping windows of the checks, opened through the generator's hooks.
class WindowChecks : public PrecheckWindows {
public:
    WindowChecks(GeneratorWindow& window, Connection& c, Prompter& prompter)
        : window_(window), c_(c), prompter_(prompter) {}
    // The list of unmapped codes is not passed on; the mapping window is opened with the
    // connection and prompter only.
    void OpenNationalityMapping(const std::vector<UnmappedCode>&) override {
        TFormCodeSetup dialog(c_, prompter_, &window_);
        window_.ShowMappingWindow(dialog);
    }
    void OpenEmployeeGrid(const EmployeeGridSpec& grid) override {
        TFormCodeSetupNAT dialog(c_, prompter_, grid, &window_);
        // The width of '0' in the grid's font is the unit for the column widths.
        const int charWidth = dialog.Grid()->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        // Each column gets its field's repair width plus one character: a width of 10 with a
        // 7-pixel '0' gives 77 pixels.
        for (int i = 0; i < static_cast<int>(grid.Columns.size()); ++i)
            dialog.Grid()->setColumnWidth(
                i, (RepairColumnWidth(grid.Columns[static_cast<size_t>(i)].Field) + 1) * charWidth);
        window_.ShowRepairWindow(dialog);
    }

private:
    GeneratorWindow& window_;
    Connection& c_;
    Prompter& prompter_;
};

// The listing as a PDF in the temporary folder, shown through the generator's hook.
class PdfListing : public ErrorListing {
public:
    PdfListing(GeneratorWindow& window, const SessionContext& session, Prompter& prompter)
        : window_(window), session_(session), prompter_(prompter) {}
    void PrintErrorListing(const QStringList& messages, const QDate& printDate) override {
        // An empty temporary folder in the session falls back to the system temporary path.
        const QString folder =
            session_.TempFolder.isEmpty() ? QDir::tempPath() + "/" : session_.TempFolder;
        const QString path = QDir(folder).filePath(
            QStringLiteral("IRASLINE_ERROR_LISTING_%1.pdf").arg(session_.UserId));
        QString error;
        // If writing fails, the error is shown and no report window opens.
        if (!WriteErrorListingPdf(path, messages, printDate, &error)) {
            prompter_.Error(error);
            return;
        }
        window_.ShowErrorReport(path, ErrorListingLines(messages, printDate));
    }

private:
    GeneratorWindow& window_;
    const SessionContext& session_;
    Prompter& prompter_;
};

}  // namespace

GeneratorWindow::GeneratorWindow(Connection& c, const SessionContext& session, Prompter& prompter,
                                 const Clock& clock, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), clock_(clock) {
    // By default the three hooks open their windows modally with exec(). The report is parented to
    // this window.
    ShowMappingWindow = [](TFormCodeSetup& dialog) { dialog.exec(); };
    ShowRepairWindow = [](TFormCodeSetupNAT& dialog) { dialog.exec(); };
    ShowErrorReport = [this](const QString& pdfPath, const QStringList& lines) {
        ErrorReportWindow report(pdfPath, lines, this);
        report.exec();
    };
}

QLineEdit* GeneratorWindow::AddFileRow(QGridLayout* grid, int row, const QString& label) {
    auto* edit = new QLineEdit(this);
    auto* caption = new QLabel(label, this);
    // With the edit as its buddy, the caption's mnemonic moves focus to the edit.
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

void GeneratorWindow::SetSupplementDefault(QCheckBox* box) {
    try {
        // If the database throws, the box keeps its current enabled and checked state and only the
        // message is shown.
        const SupplementChoice supplement = SupplementDefault(c_, session_);
        box->setEnabled(supplement.Enabled);
        box->setChecked(supplement.Checked);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
}

QList<QLabel*> GeneratorWindow::CreateCountLabels() {
    labelIr8a_ = new QLabel(this);
    labelIr8s_ = new QLabel(this);
    labelAp8a_ = new QLabel(this);
    labelIr8aSup_ = new QLabel(this);
    labelIr8ab_ = new QLabel(this);
    lblAmendment_ = new QLabel(this);
    lblBatch_ = new QLabel(this);
    // The labels get their texts before any run, so a new window shows zero counts and a hidden
    // batch note.
    ResetCounts();
    return {lblBatch_,     labelIr8a_,  labelIr8s_,   labelAp8a_,
            labelIr8aSup_, labelIr8ab_, lblAmendment_};
}

void GeneratorWindow::ResetCounts() {
    labelIr8a_->setText(QStringLiteral("Total IR8A Employee Count : 0 "));
    labelIr8s_->setText(QStringLiteral("Total IR8S Employee Count : 0 "));
    labelAp8a_->setText(QStringLiteral("Total  AP8A  Employee Count :0 "));
    labelIr8aSup_->setText(QStringLiteral("Total IR8A Supplement Employee Count : 0 "));
    labelIr8ab_->setText(QStringLiteral("Total   IR8AB Employee Count :  0"));
    lblAmendment_->setText(QStringLiteral("Amendment : 0"));
    lblBatch_->clear();
    lblBatch_->setVisible(false);
}

bool GeneratorWindow::RunChecks(PrecheckFormat format) {
    WindowChecks checks(*this, c_, prompter_);
    // If a precheck stops the run, the addresses are not marked.
    if (!RunSubmissionPrechecks(c_, session_, prompter_, checks, format)) return false;
    try {
        MarkForeignAddresses(c_, session_, format);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return false;
    }
    return true;
}

SubmissionResult GeneratorWindow::RunInProgressWindow(QPushButton* generate, const FileRun& run) {
    // Step calls processEvents, so without this a second click could start another run inside the
    // first.
    generate->setEnabled(false);
    // Hidden as a widget only: hiding the dialog itself would end its exec() and close the
    // window under the user's feet when the run is over.
    QWidget::setVisible(false);
    // The window lives on this stack frame. runWindow_ points to it only until the run returns and
    // is set back to null before the labels are filled.
    TFormGenIRASTxt window(prompter_, this);
    runWindow_ = &window;
    window.show();
    // Lets a caller reach the progress window before the run starts.
    if (OnRunWindow) OnRunWindow(window);
    DiskFiles disk;
    PdfListing listing(*this, session_, prompter_);
    // Files, when set, replaces the disk files for this run.
    const SubmissionResult result = run(window, Files ? *Files : disk, listing);
    window.Finish();
    window.hide();
    runWindow_ = nullptr;

    show();
    generate->setEnabled(true);
    // Each counter name is paired with the label it fills.
    const std::pair<const QString*, QLabel*> counters[] = {{&Ir8aCountLabel, labelIr8a_},
                                                           {&Ir8sCountLabel, labelIr8s_},
                                                           {&App8aCountLabel, labelAp8a_},
                                                           {&SupplementCountLabel, labelIr8aSup_},
                                                           {&Ir8abCountLabel, labelIr8ab_}};
    for (const auto& [label, widget] : counters)
        if (const auto count = result.Counter(*label))
            widget->setText(*label + QString::number(*count));
    lblAmendment_->setText(QStringLiteral("Amendment : ") + QString::number(result.AdjustedCount));
    lblBatch_->setText(result.BatchNote);
    // The batch note shows only when the run gave one.
    lblBatch_->setVisible(!result.BatchNote.isEmpty());
    return result;
}

ErrorReportWindow::ErrorReportWindow(const QString& pdfPath, const QStringList& lines,
                                     QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Error Report"));
    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    // A fixed-width font keeps the listing's columns lined up.
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(lines.join(QLatin1Char('\n')));
    auto* file = new QLabel(pdfPath, this);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* open = new QPushButton(QStringLiteral("&Open PDF"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(file, 1);
    buttons->addWidget(open);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addLayout(buttons);
    connect(open, &QPushButton::clicked, this,
            [pdfPath] { QDesktopServices::openUrl(QUrl::fromLocalFile(pdfPath)); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    setWindowState(Qt::WindowMaximized);
}

}  // namespace ye::gui
