/*
 * Holds two dialogs. TFormVoluntary pages through a list of employees and shows each one's
 * voluntary contribution periods through VoluntaryModel. TFormFundClass edits fund classes row by
 * row through FundClassModel. In TFormVoluntary, current_ indexes employees_, and both lookup
 * combos list the same employees in the same order, so a combo index equals an employee index.
 * Changing employee, Add, Add All, switching the filter and closing each call StorePending first,
 * and a failed save blocks that step. TFormFundClass saves the row the cursor leaves and asks
 * about a pending row on close.
 */
#include "gui/setup/TFormVoluntary.h"

#include "gui/setup/setup_widgets.h"
#include "gui/util/ComboDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ye::gui {

namespace {
// Editable combos with a case-insensitive, starts-with completion popup. NoInsert keeps typed text
// from becoming a new item, which would break the index match with employees_.
QComboBox* LookupBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    box->completer()->setFilterMode(Qt::MatchStartsWith);
    box->setMinimumContentsLength(16);
    return box;
}
}  // namespace

TFormVoluntary::TFormVoluntary(Connection& c, const SessionContext& session, Prompter& prompter,
                               Progress& progress, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), progress_(progress),
      model_(new VoluntaryModel(c, session, this)), view_(new QTableView(this)),
      onlyContributors_(new QCheckBox("Show  employees who contributed voluntary Fund ?", this)),
      byNumber_(LookupBox(this)), byName_(LookupBox(this)) {
    setWindowTitle("Employee Voluntary Contribution Setup");
    view_->setModel(model_);
    view_->verticalHeader()->hide();
    const int ch = QFontMetrics(view_->font()).horizontalAdvance(QLatin1Char('X'));
    view_->setColumnWidth(VoluntaryModel::PeriodColumn, 10 * ch);

    auto* lookups = new QFormLayout;
    lookups->addRow("Employee #", byNumber_);
    lookups->addRow("Name", byName_);
    auto* navigation = new QHBoxLayout;
    auto* actions = new QHBoxLayout;
    auto add = [this](QHBoxLayout* row, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        row->addWidget(b);
        buttons_ << b;
        return b;
    };
    auto* first = add(navigation, "|<");
    auto* prior = add(navigation, "<");
    auto* next = add(navigation, ">");
    auto* last = add(navigation, ">|");
    navigation->addStretch(1);
    auto* addButton = add(actions, "Add");
    auto* deleteButton = add(actions, "Delete");
    auto* addAll = add(actions, "&Add All");
    actions->addStretch(1);
    auto* close = add(actions, "&Close");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(onlyContributors_);
    layout->addLayout(lookups);
    layout->addLayout(navigation);
    layout->addWidget(view_, 1);
    layout->addLayout(actions);
    resize(520, 640);

    connect(first, &QPushButton::clicked, this, [this] { ShowEmployee(0); });
    connect(prior, &QPushButton::clicked, this, [this] { ShowEmployee(current_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { ShowEmployee(current_ + 1); });
    connect(last, &QPushButton::clicked, this, [this] { ShowEmployee(EmployeeCount() - 1); });
    connect(addButton, &QPushButton::clicked, this, &TFormVoluntary::Add);
    connect(deleteButton, &QPushButton::clicked, this, &TFormVoluntary::Delete);
    connect(addAll, &QPushButton::clicked, this, &TFormVoluntary::AddAll);
    connect(close, &QPushButton::clicked, this, &TFormVoluntary::reject);
    // Pending edits are stored before the list is rebuilt for the new filter. If saving fails, the
    // list is not reloaded.
    connect(onlyContributors_, &QCheckBox::toggled, this, [this](bool) {
        if (!StorePending()) return;
        LoadEmployees();
    });
    for (QComboBox* box : {byNumber_, byName_}) {
        // Because both combos hold the employees in list order, the chosen index is used directly
        // as the employee index.
        connect(box, &QComboBox::activated, this, [this](int index) {
            if (!filling_) ShowEmployee(index);
        });
    }
    LoadEmployees();
}

QPushButton* TFormVoluntary::Button(const QString& caption) const {
    for (auto* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

// Returns an empty string when no employee is selected, that is when current_ is -1.
QString TFormVoluntary::CurrentEmployee() const {
    return current_ >= 0 ? employees_[static_cast<size_t>(current_)].EmpNo : QString();
}

// On a database error the list is emptied, so no stale employees stay selectable.
void TFormVoluntary::LoadEmployees() {
    try {
        employees_ = VoluntaryEmployees(c_, session_, onlyContributors_->isChecked());
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        employees_.clear();
    }
    // filling_ brackets the rebuild of both combos so their handlers ignore it.
    filling_ = true;
    byNumber_->clear();
    byName_->clear();
    for (const auto& e : employees_) {
        byNumber_->addItem(e.EmpNo.toUpper());
        byName_->addItem(e.Name.toUpper());
    }
    filling_ = false;
    // current_ is reset so an old index never points into the new list. An empty list loads the
    // model with an empty employee number and leaves current_ at -1.
    current_ = -1;
    if (employees_.empty()) {
        try {
            model_->Load(QString());
        } catch (const DbError& e) {
            prompter_.Error(e.Message);
        }
        return;
    }
    ShowEmployee(0);
}

bool TFormVoluntary::StorePending() {
    // An edit in the grid is posted before the grid changes employee or closes.
    CommitGridEdit(view_);
    return model_->Save(prompter_);
}

// Returns false for an index out of range, a failed save or a load error. On a load error,
// current_ and both combos already point at the new employee.
bool TFormVoluntary::ShowEmployee(int index) {
    if (index < 0 || index >= EmployeeCount()) return false;
    if (!StorePending()) return false;
    current_ = index;
    filling_ = true;
    byNumber_->setCurrentIndex(index);
    byName_->setCurrentIndex(index);
    filling_ = false;
    try {
        model_->Load(employees_[static_cast<size_t>(index)].EmpNo);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return false;
    }
    return true;
}

void TFormVoluntary::Add() {
    // After saving pending edits, periods are added for the current employee, who is then reloaded
    // through ShowEmployee. A database error is shown, but the reload still runs.
    if (current_ < 0 || !StorePending()) return;
    try {
        AddVoluntaryPeriods(c_, session_, employees_[static_cast<size_t>(current_)]);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    ShowEmployee(current_);
}

void TFormVoluntary::Delete() {
    if (current_ < 0) return;
    // No StorePending here. After confirmation, the periods are deleted and the grid is reloaded,
    // each step showing its own database error.
    if (!prompter_.AskYesNo("Delete record ?")) return;
    try {
        DeleteVoluntaryPeriods(c_, session_, CurrentEmployee());
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    try {
        model_->Load(CurrentEmployee());
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
}

void TFormVoluntary::AddAll() {
    if (!StorePending()) return;
    try {
        // Afterwards the current employee, if there is one, is reloaded to show the added rows.
        AddAllVoluntary(c_, session_, progress_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    if (current_ >= 0) ShowEmployee(current_);
}

void TFormVoluntary::reject() {
    if (!StorePending()) return;
    QDialog::reject();
}

TFormFundClass::TFormFundClass(Connection& c, const SessionContext& session, Prompter& prompter,
                               QWidget* parent)
    : QDialog(parent), prompter_(prompter), model_(new FundClassModel(c, session, this)),
      view_(new QTableView(this)) {
    setWindowTitle("Employee Fund Class");
    // The model gets the prompter before Load, so the load can use it.
    model_->SetPrompter(&prompter_);
    try {
        model_->Load();
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    view_->setModel(model_);
    view_->verticalHeader()->hide();
    const int ch = QFontMetrics(view_->font()).horizontalAdvance(QLatin1Char('X'));
    // One width per column, in "X" widths. FundClassModel::ColumnCount must not exceed these four
    // entries.
    const int widths[] = {12, 43, 10, 11};
    for (int i = 0; i < FundClassModel::ColumnCount; ++i) view_->setColumnWidth(i, widths[i] * ch);
    QStringList classes;
    for (const auto& fc : model_->Classes())
        classes << QStringLiteral("%1  %2").arg(fc.Class, -8).arg(fc.Description);
    view_->setItemDelegateForColumn(FundClassModel::ActualColumn,
                                    new ComboDelegate(classes, false, view_));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(buttons);
    resize(760, 480);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormFundClass::reject);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) {
                if (previous.isValid()) model_->SaveRow(previous.row(), prompter_);
            });
}

// Commits an open cell editor first. If the model reports a pending row, Yes saves it and a failed
// save keeps the window open, while No discards that row's edits before closing.
void TFormFundClass::reject() {
    CommitGridEdit(view_);
    const int pending = model_->PendingRow();
    if (pending >= 0) {
        if (prompter_.AskYesNo("Save changes ?")) {
            if (!model_->SaveRow(pending, prompter_)) return;
        } else {
            model_->DiscardRow(pending);
        }
    }
    QDialog::reject();
}

}  // namespace ye::gui
