/*
 * Edits the tax line and benefit-in-kind of pay codes in a grid over TaxLineModel, storing a row
 * when the cursor leaves it. Leaving a changed row calls SaveRow; an untouched new row is
 * cancelled instead, and a refused save puts the cursor back on that row. The moving_ flag marks
 * cursor moves and row removals the dialog makes itself, so the row-changed handler neither saves
 * nor bounces back in the middle of them. Grid keys pass through the event filter: Insert adds a
 * code, F4 deletes, Esc drops a row's edits, and Enter advances. Closing asks whether to save a
 * pending row.
 */
#include "gui/setup/TFormAllowance.h"

#include "gui/setup/setup_widgets.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace ye::gui {

namespace {
// withEmpty puts an empty caption first; choices A and B give "", A, B.
QStringList Captions(const std::vector<ListChoice>& list, bool withEmpty) {
    QStringList out;
    if (withEmpty) out << QString();
    for (const auto& c : list) out << c.Caption;
    return out;
}
}  // namespace

TFormAllowance::TFormAllowance(Connection& c, const SessionContext& session, Prompter& prompter,
                               QWidget* parent)
    : QDialog(parent), session_(session), prompter_(prompter),
      model_(new TaxLineModel(c, session, this)), view_(new QTableView(this)),
      search_(new QLineEdit(this)), searchLabel_(new QLabel("Search Code :", this)),
      byCode_(new QRadioButton("Code", this)),
      byDescription_(new QRadioButton("Description", this)), fixed_(new QSpinBox(this)),
      hint_(new QLabel(TaxLineHintText(), this)) {
    setWindowTitle("Allowance / Deduction Code Maintenance");
    model_->SetPrompter(&prompter_);
    // A failed setup check or load is shown, but the window still opens with whatever the model
    // holds.
    try {
        CheckCompanySetup(c, session, prompter_);
        model_->Load();
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on a click into the selected cell, the platform edit key, or any typed key.
    view_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->verticalHeader()->setDefaultSectionSize(22);
    view_->setColumnWidth(TaxLineModel::CodeColumn, 90);
    view_->setColumnWidth(TaxLineModel::DescriptionColumn, 240);
    view_->setColumnWidth(TaxLineModel::TaxColumn, 280);
    view_->horizontalHeader()->setStretchLastSection(true);
    // The tax column lists only the choices, while the benefit column also offers an empty first
    // entry.
    view_->setItemDelegateForColumn(TaxLineModel::TaxColumn,
                                    new CaptionDelegate(Captions(TaxLineChoices(), false), view_));
    view_->setItemDelegateForColumn(
        TaxLineModel::BenefitColumn,
        new CaptionDelegate(Captions(BenefitInKindChoices(), true), view_));
    // Key presses on the grid reach eventFilter before the view handles them.
    view_->installEventFilter(this);
    frozen_ = new FrozenColumns(view_);

    byCode_->setChecked(true);
    auto* sorted = new QGroupBox("Sorted by", this);
    auto* sortedLayout = new QHBoxLayout(sorted);
    sortedLayout->addWidget(byCode_);
    sortedLayout->addWidget(byDescription_);
    fixed_->setRange(0, 5);
    auto* top = new QHBoxLayout;
    top->addWidget(searchLabel_);
    top->addWidget(search_, 1);
    top->addWidget(sorted);
    top->addWidget(new QLabel("Fixed Col", this));
    top->addWidget(fixed_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    layout->addWidget(hint_);
    layout->addWidget(buttons);
    resize(900, 520);

    connect(buttons, &QDialogButtonBox::rejected, this, &TFormAllowance::reject);
    connect(search_, &QLineEdit::textEdited, this, &TFormAllowance::Search);
    connect(byCode_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SetOrder(TaxLineOrder::Code);
    });
    connect(byDescription_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SetOrder(TaxLineOrder::Description);
    });
    // The Fixed Col box, 0 to 5, sets how many columns FrozenColumns keeps.
    connect(fixed_, &QSpinBox::valueChanged, this, [this](int n) { frozen_->SetCount(n); });
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // Columns whose field name starts with "IS" are edited in place on a double-click; a
        // double-click on any other cell adds a new code.
        if (TaxLineModel::ColumnField(index.column()).startsWith("IS"))
            view_->edit(index);
        else
            AddCode();
    });
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { DeleteCurrent(); });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // The handler ignores moves the dialog makes itself (moving_), the first current
                // cell, and leaving a row with no changes.
                if (moving_ || !previous.isValid() || !model_->RowChanged(previous.row())) return;
                if (model_->IsUntouchedNew(previous.row())) {
                    const int row = previous.row();
                    // Cancelling is deferred to the event loop and checked again then: the row
                    // must still be untouched, and the cursor must not have returned to it.
                    QTimer::singleShot(0, this, [this, row] {
                        if (model_->IsUntouchedNew(row) && view_->currentIndex().row() != row)
                            model_->CancelRow(row);
                    });
                    return;
                }
                // SaveRow may report where the row was stored through stored; that value is not
                // used here.
                int stored = previous.row();
                if (model_->SaveRow(previous.row(), prompter_, &stored)) return;
                // Refused: the cursor goes back to the row so it can be corrected.
                const QPersistentModelIndex back = model_->index(previous.row(), previous.column());
                QTimer::singleShot(0, this, [this, back] {
                    if (!back.isValid()) return;
                    // With moving_ set, the handler ignores this move back, so it does not try to
                    // store the row again.
                    moving_ = true;
                    view_->setCurrentIndex(back);
                    moving_ = false;
                });
                Q_UNUSED(current);
            });
    // Starting on the first cell gives the first row change a valid previous index.
    if (model_->rowCount() > 0) view_->setCurrentIndex(model_->index(0, 0));
}

bool TFormAllowance::MoveTo(int row, int column) {
    const QModelIndex current = view_->currentIndex();
    // Only leaving a changed row for another row stores it; a refused save returns false and the
    // cursor stays.
    if (current.isValid() && current.row() != row && model_->RowChanged(current.row())) {
        if (model_->IsUntouchedNew(current.row())) {
            model_->CancelRow(current.row());
        } else {
            int stored = current.row();
            if (!model_->SaveRow(current.row(), prompter_, &stored)) return false;
        }
    }
    // An out-of-range row still stores the pending row, then leaves the cursor where it is and
    // returns true; Enter on the last cell of the last row ends here.
    if (row < 0 || row >= model_->rowCount()) return true;
    moving_ = true;
    view_->setCurrentIndex(model_->index(row, column));
    moving_ = false;
    return true;
}

void TFormAllowance::AddCode() {
    if (model_->ViewOnly()) return;
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && model_->RowChanged(current.row())) {
        // A new row without a code goes back to its code cell for editing instead of being saved.
        if (model_->IsNew(current.row()) && model_->Field(current.row(), "ALLOW_CODE").isEmpty()) {
            view_->edit(model_->index(current.row(), TaxLineModel::CodeColumn));
            return;
        }
        int stored = current.row();
        if (!model_->SaveRow(current.row(), prompter_, &stored)) return;
    }
    // A negative row means no row was added.
    const int row = model_->AddRow();
    if (row < 0) return;
    // The row being left was already stored above, so the handler is told to skip this move.
    moving_ = true;
    view_->setCurrentIndex(model_->index(row, TaxLineModel::CodeColumn));
    moving_ = false;
    view_->edit(model_->index(row, TaxLineModel::CodeColumn));
}

void TFormAllowance::DeleteCurrent() {
    if (model_->ViewOnly()) return;
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid()) return;
    // Removing the row moves the cursor; moving_ keeps the handler from storing or restoring
    // anything meanwhile.
    moving_ = true;
    model_->DeleteRow(current.row(), prompter_);
    moving_ = false;
}

void TFormAllowance::Search(const QString& text) {
    const int row = model_->Search(text);
    // The cursor keeps its column, and MoveTo stores a pending row first; if that is refused, the
    // cursor stays.
    if (row >= 0) MoveTo(row, view_->currentIndex().isValid() ? view_->currentIndex().column() : 0);
}

void TFormAllowance::SetOrder(TaxLineOrder order) {
    const int pending = model_->PendingRow();
    // A pending new row is not saved here and stays pending through the re-sort.
    if (pending >= 0 && !model_->IsNew(pending)) {
        int stored = pending;
        model_->SaveRow(pending, prompter_, &stored);
    }
    model_->SetOrder(order);
    searchLabel_->setText(order == TaxLineOrder::Code ? "Search Code :" : "Search Desc :");
    if (view_->currentIndex().isValid()) view_->scrollTo(view_->currentIndex());
}

bool TFormAllowance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = view_->currentIndex();
        switch (key->key()) {
        case Qt::Key_Insert:
            AddCode();
            return true;
        case Qt::Key_F4:
            DeleteCurrent();
            return true;
        case Qt::Key_Escape:
            // Esc drops the edits of the current row; with none it closes the window.
            if (current.isValid() && model_->RowChanged(current.row())) {
                moving_ = true;
                model_->CancelRow(current.row());
                moving_ = false;
                return true;
            }
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter moves to the next field, and past the last one to the next row.
            if (current.isValid()) {
                // At the last column, MoveTo goes to column 0 of the next row, storing the current
                // row first.
                if (current.column() + 1 < model_->columnCount())
                    view_->setCurrentIndex(model_->index(current.row(), current.column() + 1));
                else
                    MoveTo(current.row() + 1, 0);
            }
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormAllowance::reject() {
    moving_ = true;
    // With moving_ set, the handler ignores any cursor change during CommitGridEdit; the pending
    // row is read only afterwards.
    CommitGridEdit(view_);
    moving_ = false;
    int pending = model_->PendingRow();
    // An untouched new row is dropped without asking, and the pending row is read again because
    // another may remain.
    if (pending >= 0 && model_->IsUntouchedNew(pending)) {
        model_->CancelRow(pending);
        pending = model_->PendingRow();
    }
    if (pending >= 0) {
        if (prompter_.AskYesNo("Code Table Changed, Save ?")) {
            int stored = pending;
            // A refused save returns before QDialog::reject, so the window stays open on the row.
            if (!model_->SaveRow(pending, prompter_, &stored)) return;
        } else {
            // Removing a new row moves the cursor off it, which would store it.
            moving_ = true;
            model_->CancelRow(pending);
            moving_ = false;
        }
    }
    QDialog::reject();
}

}  // namespace ye::gui
