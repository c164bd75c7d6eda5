/*
 * Shows a lookup spec as a read-only table in which one whole row can be selected. A search box
 * jumps to the first row whose first column starts with the typed text. ShowLookup runs the dialog
 * modally and returns the current row. In Browse mode there is only a Close button, double-click
 * does not choose, and ShowLookup always returns nullopt.
 */
#include "gui/util/LookupDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ye::gui {

LookupDialog::LookupDialog(const LookupSpec& lookup, QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(this)), search_(new QLineEdit(this)) {
    setWindowTitle(lookup.Caption);
    table_->setColumnCount(lookup.Headers.size());
    table_->setHorizontalHeaderLabels(lookup.Headers);
    table_->setRowCount(static_cast<int>(lookup.Rows.size()));
    // Cells past the header count are dropped. Short rows leave cells without items.
    for (int r = 0; r < static_cast<int>(lookup.Rows.size()); ++r)
        for (int c = 0; c < lookup.Rows[static_cast<size_t>(r)].size() && c < lookup.Headers.size();
             ++c)
            table_->setItem(r, c, new QTableWidgetItem(lookup.Rows[static_cast<size_t>(r)][c]));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->resizeColumnsToContents();
    // Preselecting the first row lets OK choose it without a click.
    if (!lookup.Rows.empty()) table_->selectRow(0);

    auto* buttons = new QDialogButtonBox(
        lookup.Browse ? QDialogButtonBox::Close : QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    auto* searchLabel = new QLabel("Search", this);
    searchLabel->setBuddy(search_);
    layout->addWidget(searchLabel);
    layout->addWidget(search_);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(600, 420);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (!lookup.Browse) connect(table_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        for (int r = 0; r < table_->rowCount(); ++r) {
            // Cells of short rows may have no item, hence the null check. An empty search matches
            // any row whose first cell has an item, so clearing the box selects that row again.
            if (table_->item(r, 0) &&
                table_->item(r, 0)->text().startsWith(text, Qt::CaseInsensitive)) {
                table_->selectRow(r);
                table_->scrollToItem(table_->item(r, 0));
                // Only the first match is selected. With no match the selection stays as it was.
                return;
            }
        }
    });
    search_->setFocus();
}

int LookupDialog::ChosenRow() const {
    return table_->currentRow();
}

std::optional<int> ShowLookup(const LookupSpec& lookup, QWidget* parent) {
    LookupDialog dialog(lookup, parent);
    // currentRow() is -1 when no row is current, which also gives nullopt.
    if (dialog.exec() != QDialog::Accepted || lookup.Browse || dialog.ChosenRow() < 0)
        return std::nullopt;
    return dialog.ChosenRow();
}

}  // namespace ye::gui
