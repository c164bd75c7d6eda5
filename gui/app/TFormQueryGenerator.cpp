/*
 * ConditionGrid edits a list of ConditionRow in a table. The brackets, field, operator and And/Or
 * of each row are combo boxes, and only the value is a plain item. Rows reads them back as text.
 * TFormQueryGenerator lists the saved selections, loads one into the grid when it is highlighted,
 * checks the rows with BuildConditionClause before storing them, and can delete a code.
 * TFormAdhocQuery uses the same grid: Apply builds the clause and puts it into the session without
 * storing anything.
 */
#include "gui/app/TFormQueryGenerator.h"

#include "app/main_window.h"
#include "app/query_store.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ye::gui {

namespace {
// Column indices of the grid. Count (6) is the column total passed to the table.
enum Col { Open, Field, Op, Value, Close, Relation, Count };

QComboBox* Combo(const QStringList& items, bool editable, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setEditable(editable);
    return box;
}
}  // namespace

ConditionGrid::ConditionGrid(QWidget* parent)
    : QWidget(parent), table_(new QTableWidget(0, Count, this)) {
    table_->setHorizontalHeaderLabels({"(", "Field", "Operator", "Value", ")", "And/Or"});
    table_->horizontalHeader()->setSectionResizeMode(Value, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    auto* add = new QPushButton("&Add Line", this);
    auto* remove = new QPushButton("&Remove Line", this);
    connect(add, &QPushButton::clicked, this, &ConditionGrid::AddRow);
    connect(remove, &QPushButton::clicked, this, &ConditionGrid::RemoveCurrentRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    layout->addLayout(buttons);
}

void ConditionGrid::SetRow(int r, const ConditionRow& row) {
    // setCurrentText on a non-editable combo selects only an existing item. An unknown stored
    // value leaves the first item selected.
    auto* open = Combo({"", "(", "((", "((("}, false, table_);
    open->setCurrentText(row.Status.trimmed());
    auto* field = Combo(EmployeeConditionFields(), false, table_);
    field->setCurrentText(row.Field.trimmed().toUpper());
    auto* op = Combo({"=", "<>", "<", ">", "<=", ">=", "%"}, false, table_);
    // A stored LIKE is shown as "%", and Rows hands "%" back.
    op->setCurrentText(row.Op.trimmed().toUpper() == "LIKE" ? "%" : row.Op.trimmed());
    auto* close = Combo({"", ")", "))", ")))"}, false, table_);
    close->setCurrentText(row.Status2.trimmed());
    auto* relation = Combo({"", "AND", "OR"}, false, table_);
    relation->setCurrentText(row.Relation.trimmed().toUpper());
    table_->setCellWidget(r, Open, open);
    table_->setCellWidget(r, Field, field);
    table_->setCellWidget(r, Op, op);
    // The value is a plain item so it can be typed directly in the cell.
    table_->setItem(r, Value, new QTableWidgetItem(row.Value));
    table_->setCellWidget(r, Close, close);
    table_->setCellWidget(r, Relation, relation);
}

void ConditionGrid::SetRows(const std::vector<ConditionRow>& rows) {
    // Emptying the table first drops the old cell widgets, so every row gets fresh combos.
    table_->setRowCount(0);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) SetRow(r, rows[static_cast<size_t>(r)]);
}

std::vector<ConditionRow> ConditionGrid::Rows() const {
    std::vector<ConditionRow> rows;
    // Returns the combo's text, otherwise the item's text, otherwise empty when a cell has
    // neither.
    auto text = [&](int r, int c) {
        if (auto* box = qobject_cast<QComboBox*>(table_->cellWidget(r, c)))
            return box->currentText();
        return table_->item(r, c) ? table_->item(r, c)->text() : QString();
    };
    for (int r = 0; r < table_->rowCount(); ++r) {
        ConditionRow row;
        // Ids come from position and start at 1, so removing a row renumbers the rows after it.
        row.Id = r + 1;
        row.Status = text(r, Open);
        row.Field = text(r, Field);
        row.Op = text(r, Op);
        row.Value = text(r, Value);
        row.Status2 = text(r, Close);
        row.Relation = text(r, Relation);
        row.Type = ConditionTypeOf(row.Field);
        rows.push_back(row);
    }
    return rows;
}

// A new row defaults to EMP_NO with "=", empty brackets and no relation, and the cursor is placed
// in its Value cell.
void ConditionGrid::AddRow() {
    const int r = table_->rowCount();
    table_->insertRow(r);
    ConditionRow blank;
    blank.Field = "EMP_NO";
    blank.Op = "=";
    SetRow(r, blank);
    table_->setCurrentCell(r, Value);
}

void ConditionGrid::RemoveCurrentRow() {
    // currentRow is -1 when no row is current, and then nothing is removed.
    if (table_->currentRow() >= 0) table_->removeRow(table_->currentRow());
}

TFormQueryGenerator::TFormQueryGenerator(Connection& c, SessionContext& session, Prompter& prompter,
                                         QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), codes_(new QListWidget(this)),
      code_(new QLineEdit(this)), description_(new QLineEdit(this)),
      grid_(new ConditionGrid(this)) {
    setWindowTitle("Query Generator");
    code_->setMaxLength(8);
    description_->setMaxLength(30);
    auto* form = new QFormLayout;
    form->addRow("Code", code_);
    form->addRow("Description", description_);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(grid_, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(codes_);
    body->addLayout(right, 1);
    auto* newButton = new QPushButton("&New", this);
    auto* saveButton = new QPushButton("&Save", this);
    auto* deleteButton = new QPushButton("&Delete", this);
    auto* closeButton = new QPushButton("&Close", this);
    for (auto* b : {newButton, saveButton, deleteButton, closeButton}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(900, 480);

    connect(codes_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        // List items read "CODE  DESCRIPTION", so the first space-separated section is the code;
        // "ABC  Staff" gives "ABC".
        if (!text.isEmpty()) LoadCode(text.section(QLatin1Char(' '), 0, 0));
    });
    // "&New" leaves one blank row ready for input.
    connect(newButton, &QPushButton::clicked, this, [this] {
        code_->clear();
        description_->clear();
        grid_->SetRows({});
        grid_->AddRow();
        code_->setFocus();
    });
    connect(saveButton, &QPushButton::clicked, this, [this] { SaveCurrent(); });
    connect(deleteButton, &QPushButton::clicked, this, &TFormQueryGenerator::DeleteCurrent);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    Reload();
}

void TFormQueryGenerator::Reload() {
    // If SavedSelections throws, the list stays empty after the clear.
    codes_->clear();
    try {
        for (const auto& r : SavedSelections(c_)) codes_->addItem(r.Code + "  " + r.Description);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
}

void TFormQueryGenerator::LoadCode(const QString& code) {
    try {
        // If no saved selection matches, the description keeps its previous text.
        for (const auto& r : SavedSelections(c_))
            if (r.Code == code) description_->setText(r.Description);
        code_->setText(code);
        grid_->SetRows(ReadConditionRows(c_, ConditionTable::QUERY, code));
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
}

// The code is trimmed and upper-cased before every check and before it is stored. TERM, HIRE and
// CONF are refused.
bool TFormQueryGenerator::SaveCurrent() {
    const QString code = code_->text().trimmed().toUpper();
    if (code.isEmpty()) {
        prompter_.Warning("Please key in the query code.");
        return false;
    }
    if (code == "TERM" || code == "HIRE" || code == "CONF") {
        prompter_.Warning(
            QStringLiteral("The code %1 is kept for the pay period selection.").arg(code));
        return false;
    }
    const auto rows = grid_->Rows();
    // Check the rows the way a selection will use them, before anything is stored.
    RecordingPrompter check;
    const SqlClause clause = BuildConditionClause(c_, rows, "QU", code, check);
    if (!check.Texts().isEmpty()) {
        prompter_.Warning(check.Texts().first());
        return false;
    }
    Q_UNUSED(clause);
    try {
        // Saves under the session's company code and then refreshes the list.
        SaveSavedSelection(c_, code, description_->text().trimmed(), session_.CompanyCode, rows);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return false;
    }
    Reload();
    return true;
}

// An empty code returns silently. After a failed delete the fields are still cleared and the list
// reloaded.
void TFormQueryGenerator::DeleteCurrent() {
    const QString code = code_->text().trimmed().toUpper();
    if (code.isEmpty()) return;
    if (!prompter_.AskYesNo(QStringLiteral("Delete the query %1 ?").arg(code))) return;
    try {
        DeleteSavedSelection(c_, code);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    code_->clear();
    description_->clear();
    grid_->SetRows({});
    Reload();
}

TFormAdhocQuery::TFormAdhocQuery(Connection& c, SessionContext& session, Prompter& prompter,
                                 QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter),
      grid_(new ConditionGrid(this)) {
    setWindowTitle("Adhoc Query");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The Ok button, renamed Apply, runs Apply instead of accepting directly, so rows that fail
    // the check keep the dialog open.
    buttons->button(QDialogButtonBox::Ok)->setText("&Apply");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(buttons);
    // Starts with one blank row.
    grid_->AddRow();
    resize(760, 260);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormAdhocQuery::Apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// On success the clause becomes the session's selection under the name "AD-HOC" with no
// description. Accepting then lets the caller update its query panel and count.
void TFormAdhocQuery::Apply() {
    RecordingPrompter check;
    const SqlClause clause = BuildConditionClause(c_, grid_->Rows(), "AH", "AD-HOC", check);
    if (!check.Texts().isEmpty()) {
        prompter_.Warning(check.Texts().first());
        return;
    }
    session_.SelectionClause = clause;
    session_.SelectionName = "AD-HOC";
    session_.SelectionDescription.clear();
    accept();
}

}  // namespace ye::gui
