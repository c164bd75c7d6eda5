/*
 * The Income Tax Format variant of the IRAS generator window, built on GeneratorWindow like the
 * CrimsonLogic one. Its widgets feed IncomeTaxOptions through FileNames and Options. Generate runs
 * the shared checks, clears the counts and the status line, and runs GenerateIncomeTaxFiles in the
 * progress window. It then writes one status sentence chosen by the run's outcome, which
 * StatusLine reads back.
 */
#include "gui/submission/TFormIRMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ye::gui {

using namespace ye::submission;

TFormIRMenu::TFormIRMenu(Connection& c, const SessionContext& session, Prompter& prompter,
                         const Clock& clock, QWidget* parent)
    : GeneratorWindow(c, session, prompter, clock, parent) {
    setWindowTitle(QStringLiteral("IRAS Generator - Income Tax Format"));
    auto* files = new QGridLayout;
    edit1_ = AddFileRow(files, 0, QStringLiteral("IR8A"));
    edt8S_ = AddFileRow(files, 1, QStringLiteral("IR8S"));
    edt8a_ = AddFileRow(files, 2, QStringLiteral("Appendix 8A"));
    edtSupp_ = AddFileRow(files, 3, QStringLiteral("IR8A Supplement"));
    editIr8ab_ = AddFileRow(files, 4, QStringLiteral("IR8AB "));
    auto* button3 = new QPushButton(QStringLiteral("..."), this);
    button3->setToolTip(QStringLiteral("Change Path"));
    files->addWidget(button3, 0, 2);

    // The item codes "O" and "A" are what Options passes as the batch indicator.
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
    // The box is hidden but still read by Options, so NegateResults stays false unless code ticks
    // the box.
    chkZero_->setVisible(false);
    checkIr8a_ = new QCheckBox(QStringLiteral("Generate  IR8A Supplement File ?"), this);

    QList<QLabel*> counts = CreateCountLabels();
    // This label is also hidden; it only holds its place in the list of count labels.
    auto* ir21 = new QLabel(QStringLiteral("Total   IR21 Employee Count :  0 NOT ACTIVE"), this);
    ir21->setVisible(false);
    counts.insert(counts.size() - 1, ir21);  // before "Amendment : 0"
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    // The status text is selectable, so the folder path in it can be copied.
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
    for (QLabel* label : counts) layout->addWidget(label);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    resize(640, 460);

    SetSupplementDefault(checkIr8a_);
    const IncomeTaxFileNames names = DefaultIncomeTaxFileNames(
        DefaultIncomeTaxFolder(), session_.CompanyCode, session_.AssessmentYearText);
    edit1_->setText(names.Ir8a);
    edt8S_->setText(names.Ir8s);
    edt8a_->setText(names.App8a);
    edtSupp_->setText(names.Ir8aSupplement);
    editIr8ab_->setText(names.App8b);

    connect(button3, &QPushButton::clicked, this, &TFormIRMenu::ChangePath);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(generate_, &QPushButton::clicked, this, [this] { Generate(); });
}

void TFormIRMenu::ChangePath() {
    const QString folder = prompter_.ChooseFolder(QStringLiteral("Select directory"),
                                                  QFileInfo(edit1_->text()).path());
    // Cancelling the folder chooser leaves all five names as they were.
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
    if (!RunChecks(PrecheckFormat::IncomeTax)) return std::nullopt;

    // The counts of an earlier run do not stand for this one, whatever becomes of it.
    ResetCounts();
    // The counts and status are cleared only after the checks pass, so a run stopped by a check
    // keeps the earlier counts and status.
    status_->clear();

    const IncomeTaxResult result = RunInProgressWindow(
        generate_, [&](Progress& progress, OutputFiles& files, ErrorListing& listing) {
            // Options() is evaluated inside the run, so it holds the widget values as they are
            // when Generate is pressed.
            return GenerateIncomeTaxFiles(c_, session_, prompter_, progress, clock_, files, listing,
                                          Options());
        });
    switch (result.Outcome) {
    case IncomeTaxOutcome::Completed:
        // A completed run names the folder of the IR8A file with native separators, e.g.
        // "C:/out/IR8A.txt" gives "C:\out" on Windows.
        status_->setText(result.Status + QStringLiteral(" Folder: ") +
                         QDir::toNativeSeparators(QFileInfo(edit1_->text()).absolutePath()));
        break;
    case IncomeTaxOutcome::ValidationErrors:
        // Every outcome other than Completed says that no submission file was kept.
        status_->setText(QStringLiteral("Validation errors: no submission file was kept."));
        break;
    case IncomeTaxOutcome::Cancelled:
        // A cancelled run keeps the run's own status text in front of the notice.
        status_->setText(result.Status + QStringLiteral(" No submission file was kept."));
        break;
    case IncomeTaxOutcome::Failed:
        status_->setText(QStringLiteral("The run failed: no submission file was kept."));
        break;
    }
    // The result is returned whatever its outcome; only a failed check gives nullopt.
    return result;
}

QString TFormIRMenu::StatusLine() const {
    return status_->text();
}

}  // namespace ye::gui
