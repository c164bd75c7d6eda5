/*
 * The CrimsonLogic variant of the IRAS generator window, built on GeneratorWindow: five output
 * file fields, the CPF fund and batch choices, and option boxes. Options gathers the current
 * widget values into CrimsonOptions. Generate runs the shared data checks and then
 * GenerateCrimsonFiles inside the progress window. ChangePath replaces all five file names from
 * one chosen folder.
 */
#include "gui/submission/TFormGenerate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ye::gui {

using namespace ye::submission;
using namespace ye::submission::crimson;

TFormGenerate::TFormGenerate(Connection& c, const SessionContext& session, Prompter& prompter,
                             const Clock& clock, QWidget* parent)
    : GeneratorWindow(c, session, prompter, clock, parent) {
    setWindowTitle(QStringLiteral("IRAS Generator - Crimson Logic Format"));
    auto* files = new QGridLayout;
    edit1_ = AddFileRow(files, 0, QStringLiteral("IR8A"));
    edit2_ = AddFileRow(files, 1, QStringLiteral("IR8S"));
    edit3_ = AddFileRow(files, 2, QStringLiteral("Appendix 8A"));
    edit4_ = AddFileRow(files, 3, QStringLiteral("IR8A Supplement"));
    editIr8ab_ = AddFileRow(files, 4, QStringLiteral("IR8AB "));
    auto* button3 = new QPushButton(QStringLiteral("..."), this);
    button3->setToolTip(QStringLiteral("Change Path"));
    files->addWidget(button3, 0, 2);

    cpf_ = new QComboBox(this);
    // Each item carries a code in its data role; Options reads the code, not the caption.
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

    const QList<QLabel*> counts = CreateCountLabels();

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
    for (QLabel* label : counts) layout->addWidget(label);
    layout->addLayout(buttons);
    resize(640, 480);

    // The base class sets the supplement box's starting state, so the box must already exist at
    // this point.
    SetSupplementDefault(checkIr8a_);
    // Default names come from the default folder and the session's company code.
    const CrimsonFileNames names =
        DefaultCrimsonFileNames(DefaultCrimsonFolder(), session_.CompanyCode);
    edit1_->setText(names.Ir8a);
    edit2_->setText(names.Ir8s);
    edit3_->setText(names.App8a);
    edit4_->setText(names.Ir8aSupplement);
    editIr8ab_->setText(names.App8b);

    connect(button3, &QPushButton::clicked, this, &TFormGenerate::ChangePath);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(generate_, &QPushButton::clicked, this, [this] { Generate(); });
}

void TFormGenerate::ChangePath() {
    const QString folder = prompter_.ChooseFolder(QStringLiteral("Select directory"),
                                                  QFileInfo(edit1_->text()).path());
    // Cancelling the chooser leaves all five names untouched.
    if (folder.isEmpty()) return;
    // A chosen folder renames all five files at once, including names typed by hand.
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
    // The fund name is set only for the item with code "1", and then it is that item's caption;
    // with the CPF item chosen, the field keeps its default.
    if (cpf_->currentData().toString() == QLatin1String("1"))
        o.DesignatedFundName = cpf_->currentText();
    return o;
}

std::optional<CrimsonResult> TFormGenerate::Generate() {
    // When a check fails nothing runs and the caller gets nullopt, which marks the case apart from
    // any run result.
    if (!RunChecks(PrecheckFormat::CrimsonLogic)) return std::nullopt;
    const CrimsonResult result = RunInProgressWindow(
        generate_, [&](Progress& progress, OutputFiles& files, ErrorListing& listing) {
            // Options() is called inside the run, so it takes the widget values as they are when
            // Generate is pressed.
            return GenerateCrimsonFiles(c_, session_, prompter_, progress, clock_, files, listing,
                                        Options());
        });
    return result;
}

}  // namespace ye::gui
