/*
 * Builds a two-tab dialog for the income year's global allowance and for a global remark. The
 * constructor loads a GlobalAllowanceState through OpenGlobalAllowance, and Fill copies its Value
 * into the controls. Each control's change handler writes back into state_.Value unless filling_
 * is set, so updates made by the code are never taken as user edits. Save hands the whole state to
 * SaveGlobalAllowance, while Process reads the remark field and the three descriptions straight
 * from the widgets. On close, reject either saves a changed state, or restores Stored and refills
 * the controls before closing.
 */
#include "gui/setup/TFormGlobalUpdate.h"

#include "gui/setup/setup_widgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ye::gui {

namespace {
// Shows each choice's Caption and keeps its Stored value as item data, which Select and the change
// handlers match on.
QComboBox* ChoiceBox(const std::vector<ListChoice>& list, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const auto& c : list) box->addItem(c.Caption, c.Stored);
    return box;
}
// Selects the item whose data equals value. A value the list lacks is appended as its own entry,
// shown and stored as itself, so a stored code is kept rather than replaced by the first item.
void Select(QComboBox* box, const QString& value) {
    int i = box->findData(value);
    if (i < 0) {
        box->addItem(value, value);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}
}  // namespace

TFormGlobalUpdate::TFormGlobalUpdate(Connection& c, const SessionContext& session,
                                     Prompter& prompter, Progress& progress, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), progress_(progress),
      pages_(new QTabWidget(this)), yearly_(new QLineEdit(this)),
      method_(ChoiceBox(GlobalMethodChoices(), this)),
      group_(ChoiceBox(GlobalGroupChoices(), this)), field_(new QComboBox(this)),
      save_(new QPushButton("&Save", this)), process_(new QPushButton("Process", this)) {
    setWindowTitle("Global Employee Update ");
    // If opening fails, the error is shown and state_ keeps its default-constructed contents, so
    // the window still opens.
    try {
        state_ = OpenGlobalAllowance(c_, session_, prompter_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    // Allows up to five whole digits and up to two decimals, e.g. "12345.67", and also partial
    // text such as "" or "12." while typing.
    yearly_->setValidator(
        new QRegularExpressionValidator(QRegularExpression("^\\d{0,5}(\\.\\d{0,2})?$"), yearly_));
    yearly_->setAlignment(Qt::AlignRight);

    auto* allowance = new QWidget(this);
    auto* allowanceForm = new QFormLayout(allowance);
    allowanceForm->addRow("Yearly Amount", yearly_);
    allowanceForm->addRow("Method", method_);
    allowanceForm->addRow("Type payment", group_);
    allowanceForm->addRow(save_);

    // Remark fields are plain text items, and Process passes currentText rather than item data.
    field_->addItems(RemarkFields());
    auto* remark = new QWidget(this);
    auto* remarkForm = new QFormLayout(remark);
    remarkForm->addRow("Remark Field", field_);
    for (int i = 0; i < 3; ++i) {
        descriptions_[i] = new QLineEdit(this);
        // The three joined by blanks fit the 200 characters of the remark.
        descriptions_[i]->setMaxLength(66);
        remarkForm->addRow(QStringLiteral("Description %1").arg(i + 1), descriptions_[i]);
    }
    remarkForm->addRow(process_);
    pages_->addTab(allowance, "Global Allowance");
    pages_->addTab(remark, "Global Remark");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // With auto-default off, Enter in a field does not click Save, Process or Close.
    for (auto* b : {save_, process_, buttons->button(QDialogButtonBox::Close)})
        b->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addWidget(buttons);
    resize(560, 300);
    // Fill runs before the handlers are connected, so the initial values are not written back into
    // state_.
    Fill();

    connect(buttons, &QDialogButtonBox::rejected, this, &TFormGlobalUpdate::reject);
    connect(save_, &QPushButton::clicked, this, [this] { Save(); });
    connect(process_, &QPushButton::clicked, this, &TFormGlobalUpdate::Process);
    connect(yearly_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (filling_) return;
        // Text that ParseYearlyAmount rejects leaves the previous Yearly value unchanged.
        if (const auto m = ParseYearlyAmount(text)) state_.Value.Yearly = *m;
    });
    connect(method_, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!filling_) state_.Value.Method = method_->currentData().toString();
    });
    connect(group_, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!filling_) state_.Value.GroupId = group_->currentData().toString();
    });
}

// filling_ stays set across all three updates, so the handlers that setText and setCurrentIndex
// trigger ignore them.
void TFormGlobalUpdate::Fill() {
    filling_ = true;
    yearly_->setText(state_.Value.Yearly.Text(2));
    Select(method_, state_.Value.Method);
    Select(group_, state_.Value.GroupId);
    filling_ = false;
}

bool TFormGlobalUpdate::Save() {
    return SaveGlobalAllowance(c_, session_, state_, prompter_);
}

void TFormGlobalUpdate::Process() {
    ProcessGlobalRemark(c_, session_, field_->currentText(), descriptions_[0]->text(),
                        descriptions_[1]->text(), descriptions_[2]->text(), progress_, prompter_);
}

// Yes closes only when Save succeeds. No reverts Value to Stored and refills the controls before
// closing. When nothing changed, the dialog closes at once.
void TFormGlobalUpdate::reject() {
    if (state_.Changed()) {
        if (prompter_.AskYesNo("save record ?")) {
            if (!Save()) return;
        } else {
            state_.Value = state_.Stored;
            Fill();
        }
    }
    QDialog::reject();
}

}  // namespace ye::gui
