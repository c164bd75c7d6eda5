/*
 * Edits a grid cell with an editable combo box that holds a blank entry followed by the "CODE
 * description" entries. Typed text is searched anywhere in the entries. setEditorData selects the
 * entry whose first word equals the cell's code. setModelData stores the first word of the chosen
 * text back into the cell.
 */
#include "gui/util/ComboDelegate.h"

#include <QComboBox>
#include <QCompleter>

namespace ye::gui {

QWidget* ComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    // The blank first entry lets the user clear the cell.
    box->addItem(QString());
    box->addItems(entries_);
    box->setEditable(true);
    // Typed text is never added to the list of entries.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->completer()->setFilterMode(Qt::MatchContains);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    return box;
}

void ComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    const QString code = index.data(Qt::EditRole).toString();
    for (int i = 0; i < box->count(); ++i) {
        // Only the text before the first blank is compared. An empty code matches the blank entry,
        // so index 0 is selected.
        if (box->itemText(i).section(QLatin1Char(' '), 0, 0) == code) {
            box->setCurrentIndex(i);
            return;
        }
    }
    // A code that no entry has is shown as the typed text.
    box->setEditText(code);
}

void ComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    const QString text = box->currentText().trimmed();
    // For example, "SG  Singapore" gives "SG".
    QString code = text.section(QLatin1Char(' '), 0, 0);
    // With freeText_ false, non-empty text that is not exactly an entry is stored whole: "AB CD"
    // is stored, not "AB".
    if (!freeText_ && !entries_.contains(text) && !text.isEmpty()) {
        // A typed code is kept as typed; the caller decides whether it is valid.
        code = text;
    }
    model->setData(index, code, Qt::EditRole);
}

}  // namespace ye::gui
