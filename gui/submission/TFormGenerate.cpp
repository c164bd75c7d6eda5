#include "gui/submission/TFormGenerate.h"

#include "gui/setup/TFormCodeSetup.h"
#include "submission/text/error_listing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ye::gui {

using namespace ye::submission;
using namespace ye::submission::crimson;

namespace {

// The repair and mapping windows of the checks, opened through the dialog's hooks.
class GenerateChecks : public PrecheckWindows {
public:
    GenerateChecks(TFormGenerate& dialog, Connection& c, Prompter& prompter)
        : dialog_(dialog), c_(c), prompter_(prompter) {}
    void OpenNationalityMapping(const std::vector<UnmappedCode>&) override {
        TFormCodeSetup window(c_, prompter_, &dialog_);
        dialog_.ShowMappingWindow(window);
    }
    void OpenEmployeeGrid(const EmployeeGridSpec& grid) override {
        TFormCodeSetupNAT window(c_, prompter_, grid, &dialog_);
        const int charWidth = window.Grid()->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        for (int i = 0; i < static_cast<int>(grid.Columns.size()); ++i)
            window.Grid()->setColumnWidth(
                i, (RepairColumnWidth(grid.Columns[static_cast<size_t>(i)].Field) + 1) * charWidth);
        dialog_.ShowRepairWindow(window);
    }

private:
    TFormGenerate& dialog_;
    Connection& c_;
    Prompter& prompter_;
};

// The listing as a PDF in the temporary folder, shown in "Error Report".
class GenerateListing : public ErrorListing {
public:
    GenerateListing(TFormGenerate& dialog, const SessionContext& session, Prompter& prompter)
        : dialog_(dialog), session_(session), prompter_(prompter) {}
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
        dialog_.ShowErrorReport(path, ErrorListingLines(messages, printDate));
    }

private:
    TFormGenerate& dialog_;
    const SessionContext& session_;
    Prompter& prompter_;
};

QLineEdit* FileRow(QGridLayout* grid, int row, const QString& label, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    auto* caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

}  // namespace

TFormGenerate::TFormGenerate(Connection& c, const SessionContext& session, Prompter& prompter,
                             const Clock& clock, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), clock_(clock) {
    setWindowTitle(QStringLiteral("IRAS Generator - Crimson Logic Format"));
    auto* files = new QGridLayout;
    edit1_ = FileRow(files, 0, QStringLiteral("IR8A"), this);
    edit2_ = FileRow(files, 1, QStringLiteral("IR8S"), this);
    edit3_ = FileRow(files, 2, QStringLiteral("Appendix 8A"), this);
    edit4_ = FileRow(files, 3, QStringLiteral("IR8A Supplement"), this);
    editIr8ab_ = FileRow(files, 4, QStringLiteral("IR8AB "), this);
    auto* button3 = new QPushButton(QStringLiteral("..."), this);
    button3->setToolTip(QStringLiteral("Change Path"));
    files->addWidget(button3, 0, 2);

    cpf_ = new QComboBox(this);
    cpf_->addItem(QStringLiteral("CPF "), QStringLiteral("0"));
    cpf_->addItem(QStringLiteral("Designated Pension/Provident Fund"), QStringLiteral("1"));
    batch_ = new QComboBox(this);
    batch_->addItem(QStringLiteral("Original"), QStringLiteral("O"));
    batch_->addItem(QStringLiteral("Amendment"), QStringLiteral("A"));
    auto* cpfLabel = new QLabel(QStringLiteral("Name of CPF Fund"), this);
    cpfLabel->setBuddy(cpf_);
    auto* batchLabel = new QLabel(QStringLiteral("Batch Indicator"), this);
    batchLabel->setBuddy(batch_);
    files->addWidget(cpfLabel, 5, 0);
    files->addWidget(cpf_, 5, 1);
    files->addWidget(batchLabel, 6, 0);
    files->addWidget(batch_, 6, 1);

    checkIr8a_ = new QCheckBox(QStringLiteral("Generate  IR8A Supplement File ?"), this);
    checkResident_ = new QCheckBox(QStringLiteral("Auto Compute Residence Value"), this);
    checkResident_->setChecked(true);
    chkZero_ = new QCheckBox(QStringLiteral("Global update IRAS submission to zero values?"), this);
    chkIr21_ = new QCheckBox(QStringLiteral("Staffs Excludes From IR8A Submission Run ?"), this);
    chkIr21_->setChecked(true);

    labelIr8a_ = new QLabel(QStringLiteral("Total IR8A Employee Count : 0 "), this);
    labelIr8s_ = new QLabel(QStringLiteral("Total IR8S Employee Count : 0 "), this);
    labelAp8a_ = new QLabel(QStringLiteral("Total  AP8A  Employee Count :0 "), this);
    labelIr8aSup_ = new QLabel(QStringLiteral("Total IR8A Supplement Employee Count : 0 "), this);
    labelIr8ab_ = new QLabel(QStringLiteral("Total   IR8AB Employee Count :  0"), this);
    lblAmendment_ = new QLabel(QStringLiteral("Amendment : 0"), this);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    generate_ = new QPushButton(QStringLiteral("&Generate"), this);
    generate_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(generate_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    for (QCheckBox* box : {checkIr8a_, checkResident_, chkZero_, chkIr21_}) layout->addWidget(box);
    for (QLabel* label :
         {labelIr8a_, labelIr8s_, labelAp8a_, labelIr8aSup_, labelIr8ab_, lblAmendment_})
        layout->addWidget(label);
    layout->addLayout(buttons);
    resize(640, 480);

    try {
        const SupplementChoice supplement = SupplementDefault(c_, session_);
        checkIr8a_->setEnabled(supplement.Enabled);
        checkIr8a_->setChecked(supplement.Checked);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    const CrimsonFileNames names =
        DefaultCrimsonFileNames(DefaultCrimsonFolder(), session_.CompanyCode);
    edit1_->setText(names.Ir8a);
    edit2_->setText(names.Ir8s);
    edit3_->setText(names.App8a);
    edit4_->setText(names.Ir8aSupplement);
    editIr8ab_->setText(names.App8b);

    ShowMappingWindow = [](TFormCodeSetup& dialog) { dialog.exec(); };
    ShowRepairWindow = [](TFormCodeSetupNAT& dialog) { dialog.exec(); };
    ShowErrorReport = [this](const QString& pdfPath, const QStringList& lines) {
        ErrorReportWindow report(pdfPath, lines, this);
        report.exec();
    };

    connect(button3, &QPushButton::clicked, this, &TFormGenerate::ChangePath);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(generate_, &QPushButton::clicked, this, [this] { Generate(); });
}

void TFormGenerate::ChangePath() {
    const QString folder = prompter_.ChooseFolder(QStringLiteral("Select directory"),
                                                  QFileInfo(edit1_->text()).path());
    if (folder.isEmpty()) return;
    const CrimsonFileNames names = ChosenFolderCrimsonNames(folder, session_.CompanyCode);
    edit1_->setText(names.Ir8a);
    edit2_->setText(names.Ir8s);
    edit3_->setText(names.App8a);
    edit4_->setText(names.Ir8aSupplement);
    editIr8ab_->setText(names.App8b);
}

CrimsonOptions TFormGenerate::Options() const {
    CrimsonOptions o;
    o.Files = {edit1_->text(), edit2_->text(), edit3_->text(), edit4_->text(), editIr8ab_->text()};
    o.BatchIndicator = batch_->currentData().toString();
    o.ExcludeIr21 = chkIr21_->isChecked();
    o.NegateResults = chkZero_->isChecked();
    o.Supplement = checkIr8a_->isChecked();
    if (cpf_->currentData().toString() == QLatin1String("1"))
        o.DesignatedFundName = cpf_->currentText();
    return o;
}

std::optional<CrimsonResult> TFormGenerate::Generate() {
    GenerateChecks checks(*this, c_, prompter_);
    if (!RunSubmissionPrechecks(c_, session_, prompter_, checks, PrecheckFormat::CrimsonLogic))
        return std::nullopt;
    try {
        MarkForeignAddresses(c_, session_, PrecheckFormat::CrimsonLogic);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return std::nullopt;
    }

    generate_->setEnabled(false);
    // Hidden as a widget only, so that the dialog's exec() goes on after the run.
    QWidget::setVisible(false);
    TFormGenIRASTxt window(prompter_, this);
    window.show();
    if (OnRunWindow) OnRunWindow(window);
    DiskFiles disk;
    GenerateListing listing(*this, session_, prompter_);
    const CrimsonResult result = GenerateCrimsonFiles(c_, session_, prompter_, window, clock_,
                                                      Files ? *Files : disk, listing, Options());
    window.Finish();
    window.hide();

    show();
    generate_->setEnabled(true);
    const std::pair<QLabel*, const QString*> counters[] = {{labelIr8a_, &Ir8aCountLabel},
                                                           {labelIr8s_, &Ir8sCountLabel},
                                                           {labelAp8a_, &App8aCountLabel},
                                                           {labelIr8ab_, &Ir8abCountLabel},
                                                           {labelIr8aSup_, &SupplementCountLabel}};
    for (const auto& [label, caption] : counters)
        if (const auto n = result.Counter(*caption)) label->setText(*caption + QString::number(*n));
    lblAmendment_->setText(QStringLiteral("Amendment : ") + QString::number(result.AdjustedCount));
    return result;
}

}  // namespace ye::gui
