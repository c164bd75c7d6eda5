#include "gui/submission/TFormIRMenu.h"

#include "gui/setup/TFormCodeSetup.h"
#include "submission/text/error_listing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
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
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (finished_)
            QDialog::reject();
        else
            cancelRequested_ = true;
    });
}

void TFormGenIRASTxt::Show(int max, const QString& message) {
    bar_->setRange(0, std::max(max, 0));
    bar_->setValue(0);
    SetMessage(message);
    show();
    QApplication::processEvents();
}

void TFormGenIRASTxt::Reset() {
    bar_->setValue(0);
}

bool TFormGenIRASTxt::Step() {
    QApplication::processEvents();
    if (bar_->value() < bar_->maximum()) bar_->setValue(bar_->value() + 1);
    if (stopped_) return false;
    if (!cancelRequested_) return true;
    if (prompter_.AskYesNo(QStringLiteral("Cancel the process.........."))) {
        // One answer for the whole run: the files still to write are not asked about again.
        stopped_ = true;
        return false;
    }
    cancelRequested_ = false;
    return true;
}

// The computation closes its bar when it ends; the window stays until the run is over.
void TFormGenIRASTxt::Close() {
    bar_->setValue(0);
}

void TFormGenIRASTxt::SetMessage(const QString& message) {
    status_->setText(message);
    status_->repaint();
}

QString TFormGenIRASTxt::Status() const {
    return status_->text();
}
int TFormGenIRASTxt::Position() const {
    return bar_->value();
}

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

class WindowChecks : public PrecheckWindows {
public:
    WindowChecks(TFormIRMenu& menu, Connection& c, Prompter& prompter)
        : menu_(menu), c_(c), prompter_(prompter) {}
    void OpenNationalityMapping(const std::vector<UnmappedCode>&) override {
        TFormCodeSetup dialog(c_, prompter_, &menu_);
        menu_.ShowMappingWindow(dialog);
    }
    void OpenEmployeeGrid(const EmployeeGridSpec& grid) override {
        TFormCodeSetupNAT dialog(c_, prompter_, grid, &menu_);
        const int charWidth = dialog.Grid()->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        for (int i = 0; i < static_cast<int>(grid.Columns.size()); ++i)
            dialog.Grid()->setColumnWidth(
                i, (RepairColumnWidth(grid.Columns[static_cast<size_t>(i)].Field) + 1) * charWidth);
        menu_.ShowRepairWindow(dialog);
    }

private:
    TFormIRMenu& menu_;
    Connection& c_;
    Prompter& prompter_;
};

class PdfListing : public ErrorListing {
public:
    PdfListing(TFormIRMenu& menu, const SessionContext& session, Prompter& prompter)
        : menu_(menu), session_(session), prompter_(prompter) {}
    void PrintErrorListing(const QStringList& messages, const QDate& printDate) override {
        const QString folder =
            session_.TempFolder.isEmpty() ? QDir::tempPath() + "/" : session_.TempFolder;
        const QString path = QDir(folder).filePath(
            QStringLiteral("IRASLINE_ERROR_LISTING_%1.pdf").arg(session_.UserId));
        QString error;
        if (!WriteErrorListingPdf(path, messages, printDate, &error)) {
            prompter_.Error(error);
            return;
        }
        menu_.ShowErrorReport(path, ErrorListingLines(messages, printDate));
    }

private:
    TFormIRMenu& menu_;
    const SessionContext& session_;
    Prompter& prompter_;
};

QLineEdit* AddFileRow(QGridLayout* grid, int row, const QString& label, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    auto* caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

}  // namespace

TFormIRMenu::TFormIRMenu(Connection& c, const SessionContext& session, Prompter& prompter,
                         const Clock& clock, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), clock_(clock) {
    setWindowTitle(QStringLiteral("IRAS Generator - Income Tax Format"));
    auto* files = new QGridLayout;
    edit1_ = AddFileRow(files, 0, QStringLiteral("IR8A"), this);
    edt8S_ = AddFileRow(files, 1, QStringLiteral("IR8S"), this);
    edt8a_ = AddFileRow(files, 2, QStringLiteral("Appendix 8A"), this);
    edtSupp_ = AddFileRow(files, 3, QStringLiteral("IR8A Supplement"), this);
    editIr8ab_ = AddFileRow(files, 4, QStringLiteral("IR8AB "), this);
    auto* button3 = new QPushButton(QStringLiteral("..."), this);
    button3->setToolTip(QStringLiteral("Change Path"));
    files->addWidget(button3, 0, 2);

    batch_ = new QComboBox(this);
    batch_->addItem(QStringLiteral("Original"), QStringLiteral("O"));
    batch_->addItem(QStringLiteral("Amendment"), QStringLiteral("A"));
    cpf_ = new QComboBox(this);
    cpf_->addItem(QStringLiteral("CPF "), QStringLiteral("0"));
    cpf_->addItem(QStringLiteral("Designated Pension/Provident Fund"), QStringLiteral("1"));
    auto* batchLabel = new QLabel(QStringLiteral("Batch Indicator"), this);
    batchLabel->setBuddy(batch_);
    auto* cpfLabel = new QLabel(QStringLiteral("Name of CPF Fund"), this);
    cpfLabel->setBuddy(cpf_);
    files->addWidget(batchLabel, 5, 0);
    files->addWidget(batch_, 5, 1);
    files->addWidget(cpfLabel, 6, 0);
    files->addWidget(cpf_, 6, 1);

    chkIr21_ = new QCheckBox(QStringLiteral("Staffs Excludes From IR8A Submission Run ?"), this);
    chkIr21_->setChecked(true);
    chkZero_ = new QCheckBox(QStringLiteral("Global update IRAS submission to zero values?"), this);
    chkZero_->setVisible(false);
    checkIr8a_ = new QCheckBox(QStringLiteral("Generate  IR8A Supplement File ?"), this);

    labelIr8a_ = new QLabel(QStringLiteral("Total IR8A Employee Count : 0 "), this);
    labelIr8s_ = new QLabel(QStringLiteral("Total IR8S Employee Count : 0 "), this);
    labelAp8a_ = new QLabel(QStringLiteral("Total  AP8A  Employee Count :0 "), this);
    labelIr8aSup_ = new QLabel(QStringLiteral("Total IR8A Supplement Employee Count : 0 "), this);
    labelIr8ab_ = new QLabel(QStringLiteral("Total   IR8AB Employee Count :  0"), this);
    auto* ir21 = new QLabel(QStringLiteral("Total   IR21 Employee Count :  0 NOT ACTIVE"), this);
    ir21->setVisible(false);
    lblAmendment_ = new QLabel(QStringLiteral("Amendment : 0"), this);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    generate_ = new QPushButton(QStringLiteral("&Generate"), this);
    generate_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(generate_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(chkIr21_);
    layout->addWidget(chkZero_);
    layout->addWidget(checkIr8a_);
    for (QLabel* label :
         {labelIr8a_, labelIr8s_, labelAp8a_, labelIr8aSup_, labelIr8ab_, ir21, lblAmendment_})
        layout->addWidget(label);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    resize(640, 460);

    try {
        const SupplementChoice supplement = SupplementDefault(c_, session_);
        checkIr8a_->setEnabled(supplement.Enabled);
        checkIr8a_->setChecked(supplement.Checked);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    const IncomeTaxFileNames names = DefaultIncomeTaxFileNames(
        DefaultIncomeTaxFolder(), session_.CompanyCode, session_.AssessmentYearText);
    edit1_->setText(names.Ir8a);
    edt8S_->setText(names.Ir8s);
    edt8a_->setText(names.App8a);
    edtSupp_->setText(names.Ir8aSupplement);
    editIr8ab_->setText(names.App8b);

    ShowMappingWindow = [](TFormCodeSetup& dialog) { dialog.exec(); };
    ShowRepairWindow = [](TFormCodeSetupNAT& dialog) { dialog.exec(); };
    ShowErrorReport = [this](const QString& pdfPath, const QStringList& lines) {
        ErrorReportWindow report(pdfPath, lines, this);
        report.exec();
    };

    connect(button3, &QPushButton::clicked, this, &TFormIRMenu::ChangePath);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(generate_, &QPushButton::clicked, this, [this] { Generate(); });
}

void TFormIRMenu::ChangePath() {
    const QString folder = prompter_.ChooseFolder(QStringLiteral("Select directory"),
                                                  QFileInfo(edit1_->text()).path());
    if (folder.isEmpty()) return;
    const IncomeTaxFileNames names = ChosenFolderFileNames(folder, session_.CompanyCode);
    edit1_->setText(names.Ir8a);
    edt8S_->setText(names.Ir8s);
    edt8a_->setText(names.App8a);
    edtSupp_->setText(names.Ir8aSupplement);
    editIr8ab_->setText(names.App8b);
}

IncomeTaxFileNames TFormIRMenu::FileNames() const {
    return {edit1_->text(), edt8S_->text(), edt8a_->text(), edtSupp_->text(), editIr8ab_->text()};
}

IncomeTaxOptions TFormIRMenu::Options() const {
    IncomeTaxOptions o;
    o.Files = FileNames();
    o.BatchIndicator = batch_->currentData().toString();
    o.ExcludeIr21 = chkIr21_->isChecked();
    o.NegateResults = chkZero_->isChecked();
    o.Supplement = checkIr8a_->isChecked();
    return o;
}

std::optional<IncomeTaxResult> TFormIRMenu::Generate() {
    WindowChecks checks(*this, c_, prompter_);
    if (!RunSubmissionPrechecks(c_, session_, prompter_, checks)) return std::nullopt;
    try {
        MarkForeignAddresses(c_, session_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return std::nullopt;
    }

    // The counts of an earlier run do not stand for this one, whatever becomes of it.
    labelIr8a_->setText(QStringLiteral("Total IR8A Employee Count : 0 "));
    labelIr8s_->setText(QStringLiteral("Total IR8S Employee Count : 0 "));
    labelAp8a_->setText(QStringLiteral("Total  AP8A  Employee Count :0 "));
    labelIr8aSup_->setText(QStringLiteral("Total IR8A Supplement Employee Count : 0 "));
    labelIr8ab_->setText(QStringLiteral("Total   IR8AB Employee Count :  0"));
    lblAmendment_->setText(QStringLiteral("Amendment : 0"));
    status_->clear();

    generate_->setEnabled(false);
    // Hidden as a widget only: hiding the dialog itself would end its exec() and close the
    // window under the user's feet when the run is over.
    QWidget::setVisible(false);
    TFormGenIRASTxt window(prompter_, this);
    runWindow_ = &window;
    window.show();
    if (OnRunWindow) OnRunWindow(window);
    DiskFiles disk;
    PdfListing listing(*this, session_, prompter_);
    const IncomeTaxResult result = GenerateIncomeTaxFiles(
        c_, session_, prompter_, window, clock_, Files ? *Files : disk, listing, Options());
    window.Finish();
    window.hide();
    runWindow_ = nullptr;

    show();
    generate_->setEnabled(true);
    const std::pair<const QString*, QLabel*> counters[] = {{&Ir8aCountLabel, labelIr8a_},
                                                           {&Ir8sCountLabel, labelIr8s_},
                                                           {&App8aCountLabel, labelAp8a_},
                                                           {&SupplementCountLabel, labelIr8aSup_},
                                                           {&Ir8abCountLabel, labelIr8ab_}};
    for (const auto& [label, widget] : counters)
        if (const auto count = result.Counter(*label))
            widget->setText(*label + QString::number(*count));
    lblAmendment_->setText(QStringLiteral("Amendment : ") + QString::number(result.AdjustedCount));
    switch (result.Outcome) {
    case IncomeTaxOutcome::Completed:
        status_->setText(result.Status + QStringLiteral(" Folder: ") +
                         QDir::toNativeSeparators(QFileInfo(edit1_->text()).absolutePath()));
        break;
    case IncomeTaxOutcome::ValidationErrors:
        status_->setText(QStringLiteral("Validation errors: no submission file was kept."));
        break;
    case IncomeTaxOutcome::Cancelled:
        status_->setText(result.Status + QStringLiteral(" No submission file was kept."));
        break;
    case IncomeTaxOutcome::Failed:
        status_->setText(QStringLiteral("The run failed: no submission file was kept."));
        break;
    }
    return result;
}

QString TFormIRMenu::StatusLine() const {
    return status_->text();
}

ErrorReportWindow::ErrorReportWindow(const QString& pdfPath, const QStringList& lines,
                                     QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Error Report"));
    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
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
