#pragma once
// A grid cell edited with a drop-down list of codes; typing searches the list. The cell
// keeps the code (the text before the first blank of the chosen entry).

#include <QStyledItemDelegate>

namespace ye::gui {

class ComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // entries: "CODE  description" texts.
    ComboDelegate(QStringList entries, bool freeText, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), entries_(std::move(entries)), freeText_(freeText) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    QStringList entries_;
    bool freeText_;
};

}  // namespace ye::gui
