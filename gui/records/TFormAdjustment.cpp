/*
 * Two dialogs for manual IR8A adjustments. TFormAdjList shows the adjustment list in a grid with
 * search and paging; it opens TFormAdjustment on a chosen row or for a new one, and reloads the
 * list when the editor closes. TFormAdjustment shows one adjustment: the employee, company, IRAS
 * year and batch, plus one amount box per entry of records::AdjustmentFields. Show loads a record
 * into the controls with filling_ set, so the signals it causes do not count as edits. User edits
 * set editing_, and Save and navigation store through records::SaveAdjustment only while it is
 * set.
 */
#include "gui/records/TFormAdjustment.h"

#include "records/record_employees.h"

#include <algorithm>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ye::gui {

namespace {

QString ShownLabel(const char* label) {
    // "&&" shows one ampersand on a label.
    return QString::fromLatin1(label);
}

// A null date gives an empty string.
QString DateText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// autoDefault is off, so Enter in an amount box does not press a button. Each button is added to
// the list that Button searches by caption.
QPushButton* AddButton(QWidget* parent, QBoxLayout* row, QList<QPushButton*>& list,
                       const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    row->addWidget(b);
    list << b;
    return b;
}

}  // namespace

// rows_ is the list's copy, used for navigation. An index inside it opens that row; any other
// index starts a new adjustment. The company choice begins with an empty entry meaning none; if
// the company query fails, only that empty entry remains.
TFormAdjustment::TFormAdjustment(Connection& c, const SessionContext& session, Prompter& prompter,
                                 Progress& progress, std::vector<records::AdjustmentListRow> rows,
                                 int index, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), progress_(progress),
      rows_(std::move(rows)), employee_(new QComboBox(this)), name_(new QLabel(this)),
      type_(new QComboBox(this)), batch_(new QComboBox(this)), company_(new QComboBox(this)) {
    setWindowTitle("Adjustment");
    type_->addItems({"Current Year", "Last Year"});
    batch_->addItems({"Original", "Amendment"});
    company_->addItem(QString());
    try {
        // Each item shows "code  description" and carries the code as data, which is what Show
        // looks up and Collect reads.
        for (const auto& [code, desc] : records::AdjustmentCompanies(c))
            company_->addItem(code + QStringLiteral("  ") + desc, code);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }

    auto* top = new QFormLayout;
    top->addRow("Employee Code ", employee_);
    top->addRow("Employee Name  ", name_);
    top->addRow("Company ", company_);

    auto* box = new QGroupBox(this);
    auto* boxLayout = new QFormLayout(box);
    boxLayout->addRow("IRAS Year", type_);
    boxLayout->addRow("Batch Indicator", batch_);
    auto* note = new QLabel(
        "Important Note: You may input the adjustment in the event of the manual adjustment is "
        "required. \n-For Original,  \"The values will overwrite the system generated IR8A\"\n"
        "-For Amendment, \"The values input in this form will be the difference for the IR8A "
        "form previously submitted\n",
        box);
    note->setWordWrap(true);
    boxLayout->addRow(note);

    auto* pages = new QTabWidget(this);
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Accepts an optional minus, up to 12 digits and up to two decimals: "-1234.50" is accepted,
    // "1.234" is not. Empty text also matches, and Collect turns it into a default Money.
    const QRegularExpression amount(QStringLiteral("^-?\\d{0,12}(\\.\\d{0,2})?$"));
    int row = 0;
    for (const records::AdjustmentField& f : records::AdjustmentFields()) {
        auto* label = new QLabel(
            ShownLabel(f.Label).replace(QStringLiteral("&&"), QStringLiteral("&")), page);
        auto* edit = new QLineEdit(page);
        edit->setValidator(new QRegularExpressionValidator(amount, edit));
        edit->setAlignment(Qt::AlignRight);
        // Named after its column, so the box can also be found by that name.
        edit->setObjectName(QLatin1String(f.Column));
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        amounts_.emplace_back(QLatin1String(f.Column), edit);
        // textEdited fires only when the user types, not on setText, so Show does not mark the
        // record edited this way.
        connect(edit, &QLineEdit::textEdited, this, [this] { SetEditing(true); });
        ++row;
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    pages->addTab(scroll, "INCOME/DEDUCTION");

    auto* navigation = new QHBoxLayout;
    auto* first = AddButton(this, navigation, buttons_, "|<");
    auto* prior = AddButton(this, navigation, buttons_, "<");
    auto* next = AddButton(this, navigation, buttons_, ">");
    auto* last = AddButton(this, navigation, buttons_, ">|");
    navigation->addStretch(1);
    auto* actions = new QHBoxLayout;
    for (const char* caption : {"&Save", "&Cancel", "&Query", "&Close"})
        AddButton(this, actions, buttons_, caption);
    actions->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(box);
    layout->addWidget(pages, 1);
    layout->addLayout(navigation);
    layout->addLayout(actions);
    resize(760, 720);

    connect(Button("&Save"), &QPushButton::clicked, this, [this] { Save(); });
    connect(Button("&Cancel"), &QPushButton::clicked, this, &TFormAdjustment::Cancel);
    connect(Button("&Query"), &QPushButton::clicked, this, &TFormAdjustment::Query);
    connect(Button("&Close"), &QPushButton::clicked, this, &TFormAdjustment::reject);
    connect(first, &QPushButton::clicked, this, [this] { Move(0); });
    connect(prior, &QPushButton::clicked, this, [this] { Move(index_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { Move(index_ + 1); });
    connect(last, &QPushButton::clicked, this,
            [this] { Move(static_cast<int>(rows_.size()) - 1); });
    // activated fires only when the user makes a choice, not when Show sets the index.
    for (QComboBox* choice : {type_, batch_, company_})
        connect(choice, &QComboBox::activated, this, [this] { SetEditing(true); });
    // Index 0 is the empty entry, and index i above 0 is employees_[i-1]. Changes that Show makes
    // while refilling the list are ignored through filling_.
    connect(employee_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_) return;
        name_->setText(i > 0 ? employees_[static_cast<size_t>(i - 1)].second : QString());
        current_.EmpCode = i > 0 ? employees_[static_cast<size_t>(i - 1)].first : QString();
        SetEditing(true);
    });

    if (index >= 0 && index < static_cast<int>(rows_.size())) {
        Move(index);
    } else {
        // A new row: every employee the user may see can be chosen.
        try {
            for (const auto& e : records::UserEmployees(c_, session_))
                employees_.emplace_back(e.EmpNo, e.Name);
        } catch (const DbError& e) {
            prompter_.Error(e.Message);
        }
        records::Adjustment fresh;
        fresh.CompanyCode = session_.CompanyCode;
        Show(fresh);
        // Show clears editing_, so it is set again afterwards: a new record counts as pending and
        // is stored on Save even if nothing is typed.
        SetEditing(true);
    }
}

QPushButton* TFormAdjustment::Button(const QString& caption) const {
    for (auto* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

// Null for a column that has no box.
QLineEdit* TFormAdjustment::AmountBox(const QString& column) const {
    for (const auto& [name, edit] : amounts_)
        if (name == column) return edit;
    return nullptr;
}

// Ignored while Show is filling the controls.
void TFormAdjustment::SetEditing(bool on) {
    if (!filling_) editing_ = on;
}

// For a stored row (AutoInc set), employees_ is replaced by that employee alone, with the name
// taken from the rows_ entry that has the same AutoInc, or left empty if none does. The employee
// choice is then disabled.
void TFormAdjustment::Show(const records::Adjustment& a) {
    filling_ = true;
    current_ = a;
    employee_->clear();
    employee_->addItem(QString());
    if (a.AutoInc) {
        // A stored row keeps its employee: the lookup shows him alone and is disabled.
        QString name;
        for (const auto& r : rows_)
            if (r.AutoInc == *a.AutoInc) name = r.Name;
        employees_ = {{a.EmpCode, name}};
    }
    for (const auto& [no, name] : employees_) employee_->addItem(no);
    // An EmpCode not in the list selects the empty entry 0.
    int at = 0;
    for (size_t i = 0; i < employees_.size(); ++i)
        if (employees_[i].first == a.EmpCode) at = static_cast<int>(i) + 1;
    employee_->setCurrentIndex(at);
    name_->setText(at > 0 ? employees_[static_cast<size_t>(at - 1)].second : QString());
    employee_->setEnabled(!a.AutoInc);
    // "L" shows Last Year and anything else shows Current Year; "A" shows Amendment and anything
    // else shows Original. Collect writes these back as L/C and A/O.
    type_->setCurrentIndex(a.Type == QLatin1String("L") ? 1 : 0);
    batch_->setCurrentIndex(a.Batch == QLatin1String("A") ? 1 : 0);
    // A company code missing from the list is appended with the code as both text and data, so
    // Collect keeps it. An empty code selects the blank entry.
    const int company = company_->findData(a.CompanyCode);
    if (company >= 0) {
        company_->setCurrentIndex(company);
    } else if (a.CompanyCode.isEmpty()) {
        company_->setCurrentIndex(0);
    } else {
        company_->addItem(a.CompanyCode, a.CompanyCode);
        company_->setCurrentIndex(company_->count() - 1);
    }
    // Amounts are shown with two decimals; a column missing from the record shows a default Money.
    for (const auto& [column, edit] : amounts_) edit->setText(a.Amounts.value(column).Text(2));
    // editing_ is cleared after filling, so showing a record never leaves a pending edit.
    filling_ = false;
    editing_ = false;
}

// The employee code is not read here; the employee choice's handler keeps current_.EmpCode up to
// date. Unparsable amount text is stored as a default Money.
void TFormAdjustment::Collect() {
    current_.Type = type_->currentIndex() == 1 ? QStringLiteral("L") : QStringLiteral("C");
    current_.Batch = batch_->currentIndex() == 1 ? QStringLiteral("A") : QStringLiteral("O");
    current_.CompanyCode = company_->currentData().toString();
    for (const auto& [column, edit] : amounts_)
        current_.Amounts[column] = Money::Parse(edit->text()).value_or(Money());
}

// Returns true with nothing to store when nothing was edited. SaveAdjustment works on a copy that
// it may fill in, and current_ takes that copy only on success. On refusal editing_ stays set, so
// a later move or save tries again.
bool TFormAdjustment::Save() {
    if (!editing_) return true;
    Collect();
    records::Adjustment toStore = current_;
    if (!records::SaveAdjustment(c_, session_, prompter_, toStore)) return false;
    current_ = toStore;
    editing_ = false;
    return true;
}

// A stored row is reloaded from the database; if it is no longer there, the controls are left as
// they are. A new row is reset to blank with the same employee and the session's company, and it
// stays pending.
void TFormAdjustment::Cancel() {
    if (current_.AutoInc) {
        if (auto stored = records::LoadAdjustment(c_, *current_.AutoInc)) Show(*stored);
        return;
    }
    records::Adjustment fresh;
    fresh.CompanyCode = session_.CompanyCode;
    fresh.EmpCode = current_.EmpCode;
    Show(fresh);
    editing_ = true;  // a new row stays in insert state until saved or closed
}

// An employee is required; without one the user is told and the form is reset through Cancel. If
// QueryAdjustment returns false, the form is left unchanged.
void TFormAdjustment::Query() {
    if (current_.EmpCode.trimmed().isEmpty()) {
        prompter_.Error(QStringLiteral("Please select an Employee No."));
        Cancel();
        return;
    }
    Collect();
    records::Adjustment filled = current_;
    if (!records::QueryAdjustment(c_, session_, prompter_, progress_, filled)) return;
    // The row is stored with the computed amounts; the list row of a new one is known now.
    Show(filled);
}

// An index out of range is ignored, for example ">" on the last row. Pending edits are saved
// first, and a failed save keeps the current record. A row that cannot be loaded leaves both
// index_ and the display unchanged.
void TFormAdjustment::Move(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    if (!Save()) return;
    try {
        const auto stored = records::LoadAdjustment(c_, rows_[static_cast<size_t>(index)].AutoInc);
        if (!stored) return;
        index_ = index;
        Show(*stored);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
}

// The eight header labels match, in order, the eight texts that Reload puts in each row.
TFormAdjList::TFormAdjList(Connection& c, const SessionContext& session, Prompter& prompter,
                           Progress& progress, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), progress_(progress),
      grid_(new QTableWidget(0, 8, this)), searchBy_(new QComboBox(this)),
      lookup_(new QLineEdit(this)) {
    setWindowTitle("Adjustment Employee Record");
    grid_->setHorizontalHeaderLabels({"EMP_NO", "EMP_NAME", "PAY_GROUP", "DEPARTMENT_CODE",
                                      "COMPANY_CODE", "LAST_PAYMENT_DATE", "HIRED_DATE",
                                      "TERMINATION_DATE"});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    searchBy_->addItems({"EMP_NO", "EMP_NAME"});

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel("Search By ", this));
    search->addWidget(searchBy_);
    search->addWidget(new QLabel("Lookup", this));
    search->addWidget(lookup_, 1);
    auto* navigation = new QHBoxLayout;
    auto* first = AddButton(this, navigation, buttons_, "|<");
    auto* back10 = AddButton(this, navigation, buttons_, "<<");
    auto* prior = AddButton(this, navigation, buttons_, "<");
    auto* next = AddButton(this, navigation, buttons_, ">");
    auto* forward10 = AddButton(this, navigation, buttons_, ">>");
    auto* last = AddButton(this, navigation, buttons_, ">|");
    navigation->addStretch(1);
    auto* actions = new QHBoxLayout;
    for (const char* caption : {"&Edit", "&New", "&Delete", "&Close"})
        AddButton(this, actions, buttons_, caption);
    actions->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grid_, 1);
    layout->addLayout(navigation);
    layout->addLayout(actions);
    resize(900, 560);

    connect(Button("&Edit"), &QPushButton::clicked, this, &TFormAdjList::Edit);
    connect(Button("&New"), &QPushButton::clicked, this, &TFormAdjList::New);
    connect(Button("&Delete"), &QPushButton::clicked, this, &TFormAdjList::Delete);
    connect(Button("&Close"), &QPushButton::clicked, this, &TFormAdjList::reject);
    // Moving by the whole row count reaches the first or last row once MoveBy clamps it.
    connect(first, &QPushButton::clicked, this, [this] { MoveBy(-grid_->rowCount()); });
    connect(back10, &QPushButton::clicked, this, [this] { MoveBy(-10); });
    connect(prior, &QPushButton::clicked, this, [this] { MoveBy(-1); });
    connect(next, &QPushButton::clicked, this, [this] { MoveBy(1); });
    connect(forward10, &QPushButton::clicked, this, [this] { MoveBy(10); });
    connect(last, &QPushButton::clicked, this, [this] { MoveBy(grid_->rowCount()); });
    connect(lookup_, &QLineEdit::textEdited, this, &TFormAdjList::Search);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Edit(); });
    Reload();
}

QPushButton* TFormAdjList::Button(const QString& caption) const {
    for (auto* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

int TFormAdjList::CurrentRow() const {
    return grid_->currentRow();
}

// Keeps the cursor position, clamped to the new list: a cursor on row 7 with 5 rows left lands on
// row 4, and no current row (-1) lands on row 0. A load failure is reported and leaves an empty
// grid.
void TFormAdjList::Reload() {
    const int keep = grid_->currentRow();
    try {
        rows_ = records::LoadAdjustmentList(c_, session_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        rows_.clear();
    }
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const auto& row = rows_[static_cast<size_t>(r)];
        const QString texts[] = {row.EmpNo,           row.Name,
                                 row.PayGroup,        row.Department,
                                 row.CompanyCode,     DateText(row.LastPayment),
                                 DateText(row.Hired), DateText(row.Termination)};
        for (int col = 0; col < 8; ++col) grid_->setItem(r, col, new QTableWidgetItem(texts[col]));
    }
    if (!rows_.empty())
        grid_->setCurrentCell(std::clamp(keep, 0, static_cast<int>(rows_.size()) - 1), 0);
}

// Clamps to the list: from row 3, "<<" goes to row 0, not to -7.
void TFormAdjList::MoveBy(int delta) {
    if (rows_.empty()) return;
    grid_->setCurrentCell(
        std::clamp(grid_->currentRow() + delta, 0, static_cast<int>(rows_.size()) - 1), 0);
}

void TFormAdjList::Search(const QString& text) {
    // The first row whose chosen column begins with the text (case-sensitive); no move
    // when none does.
    const int column = searchBy_->currentIndex() == 1 ? 1 : 0;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        if (grid_->item(r, column)->text().startsWith(text, Qt::CaseSensitive)) {
            grid_->setCurrentCell(r, column);
            return;
        }
    }
}

// The inner scope destroys the editor before the list is reloaded. The editor works on a copy of
// rows_.
void TFormAdjList::OpenEditor(int index) {
    {
        TFormAdjustment editor(c_, session_, prompter_, progress_, rows_, index, this);
        RunEditor(editor);
    }
    Reload();
}

void TFormAdjList::Edit() {
    if (rows_.empty() || grid_->currentRow() < 0) return;
    OpenEditor(grid_->currentRow());
}

void TFormAdjList::New() {
    OpenEditor(-1);
}

// The question is asked before checking for a row, so a yes with an empty list deletes nothing. A
// failed delete is reported and the list is reloaded anyway.
void TFormAdjList::Delete() {
    if (!prompter_.AskYesNo(QStringLiteral("Delete Record?"))) return;
    const int r = grid_->currentRow();
    if (rows_.empty() || r < 0) return;
    try {
        records::DeleteAdjustment(c_, session_, rows_[static_cast<size_t>(r)].EmpNo,
                                  rows_[static_cast<size_t>(r)].AutoInc);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    Reload();
}

}  // namespace ye::gui
