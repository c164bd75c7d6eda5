/*
 * Holds two setup dialogs. TFormCodeSetup maps each nationality code to an IRAS code in a
 * three-column grid; only the third column can be edited, through a combo of the IRAS list.
 * Editing that column marks the row pending, and the row is stored when the cursor moves to
 * another row, or on close after a yes. TFormCodeSetupNAT shows an EmployeeGridModel built from an
 * EmployeeGridSpec, with combo editors for the nationality and gender columns. It saves a changed
 * row when the cursor leaves it, and on close asks whether to save or discard all changes.
 */
#include "gui/setup/TFormCodeSetup.h"

#include "gui/util/ComboDelegate.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace ye::gui {

TFormCodeSetup::TFormCodeSetup(Connection& c, Prompter& prompter, QWidget* parent)
    : QDialog(parent), c_(c), prompter_(prompter), model_(new QStandardItemModel(0, 3, this)),
      view_(new QTableView(this)) {
    setWindowTitle("Nationality Code Setup");
    model_->setHorizontalHeaderLabels({"CODE", "DESC", "IRASCODE"});
    // AutoFillNationalityCodes runs before Load, so Load reads the tables after it.
    AutoFillNationalityCodes(c_, prompter_);
    Load();
    view_->setModel(model_);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList entries;
    // Each entry starts with the IRAS code, followed by two spaces, the nationality and the
    // country in parentheses.
    for (const auto& n : iras_) entries << n.Code + "  " + n.Nationality + " (" + n.Country + ")";
    view_->setItemDelegateForColumn(2, new ComboDelegate(entries, false, view_));

    auto* text = new QLabel(NationalitySetupText(), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(view_, 1);
    layout->addWidget(buttons);
    resize(640, 480);

    connect(model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        // Only the IRASCODE column marks a row pending, and only the last edited row is
        // remembered.
        if (item->column() == 2) pendingRow_ = item->row();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                // The pending row is stored as soon as the cursor goes to any other row.
                if (pendingRow_ >= 0 && pendingRow_ != current.row()) SaveCurrentRow();
            });
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormCodeSetup::reject);
}

void TFormCodeSetup::Load() {
    try {
        iras_ = IrasNationalityList(c_);
        // Reloading rebuilds every row, so pendingRow_ is reset below even when the load fails.
        model_->removeRows(0, model_->rowCount());
        for (const auto& row : NationalityRows(c_)) {
            QList<QStandardItem*> items{new QStandardItem(row.Code),
                                        new QStandardItem(row.Description),
                                        new QStandardItem(row.IrasCode)};
            items[0]->setEditable(false);
            items[1]->setEditable(false);
            model_->appendRow(items);
        }
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    pendingRow_ = -1;
}

QStringList TFormCodeSetup::IrasCodes() const {
    QStringList codes;
    for (const auto& n : iras_) codes << n.Code;
    return codes;
}

void TFormCodeSetup::SaveCurrentRow() {
    if (pendingRow_ < 0) return;
    const int row = pendingRow_;
    // pendingRow_ is cleared before saving, so a failed save is not saved again or asked about on
    // close; the error is shown.
    pendingRow_ = -1;
    try {
        const QString stored =
            SaveNationalityMapping(c_, model_->item(row, 0)->text(), model_->item(row, 2)->text());
        // The blocker keeps itemChanged from firing when the stored code is written back, which
        // would mark the row pending again.
        const QSignalBlocker block(model_);
        // The cell shows the value SaveNationalityMapping returns in place of what was picked.
        model_->item(row, 2)->setText(stored);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
}

void TFormCodeSetup::reject() {
    if (pendingRow_ >= 0) {
        // Answering no only forgets the pending row; the dialog then closes.
        if (prompter_.AskYesNo("Save changes ?"))
            SaveCurrentRow();
        else
            pendingRow_ = -1;
    }
    QDialog::reject();
}

TFormCodeSetupNAT::TFormCodeSetupNAT(Connection& c, Prompter& prompter, EmployeeGridSpec grid,
                                     QWidget* parent)
    : QDialog(parent), c_(c), prompter_(prompter), model_(new EmployeeGridModel(c, grid, this)),
      view_(new QTableView(this)), text_(new QLabel(grid.Text, this)) {
    setWindowTitle(grid.Caption);
    try {
        model_->Load();
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    view_->setModel(model_);
    view_->verticalHeader()->hide();
    QStringList nationalities;
    try {
        // If the nationality list fails to load, the error is shown and the window opens with an
        // empty nationality combo.
        for (const auto& n : NationalityRows(c_)) nationalities << n.Code + "  " + n.Description;
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    for (int i = 0; i < static_cast<int>(grid.Columns.size()); ++i) {
        // Delegates are set by position, so grid.Columns must be in the model's column order.
        const auto editor = grid.Columns[static_cast<size_t>(i)].Editor;
        if (editor == ColumnEditor::NationalityList)
            view_->setItemDelegateForColumn(i, new ComboDelegate(nationalities, false, view_));
        if (editor == ColumnEditor::GenderList)
            view_->setItemDelegateForColumn(
                i, new ComboDelegate({"F  FEMALE", "M  MALE"}, false, view_));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(view_, 1);
    layout->addWidget(buttons);
    resize(900, 480);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // A failed save is shown, but the cursor still moves and currentRow_ follows it.
                if (previous.isValid() && model_->RowChanged(previous.row())) {
                    try {
                        model_->SaveRow(previous.row());
                    } catch (const DbError& e) {
                        prompter_.Error(e.Message);
                    }
                }
                currentRow_ = current.row();
            });
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormCodeSetupNAT::reject);
}

void TFormCodeSetupNAT::reject() {
    if (model_->AnyChanged()) {
        if (prompter_.AskYesNo("Save changes ?")) {
            try {
                // A failed SaveAll shows the error and returns before QDialog::reject, so the
                // window stays open.
                model_->SaveAll();
            } catch (const DbError& e) {
                prompter_.Error(e.Message);
                return;
            }
        } else {
            // Answering no drops every change in the model before the window closes.
            model_->DiscardChanges();
        }
    }
    QDialog::reject();
}

}  // namespace ye::gui
