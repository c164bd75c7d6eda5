#pragma once
// Small editors shared by the setup windows: a drop-down of captions, an amount cell, a date
// box that can be empty, and columns kept fixed while a grid scrolls sideways.

#include <QDateEdit>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ye::gui {

// A grid cell chosen from a fixed list of captions; the model receives the caption.
class CaptionDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CaptionDelegate(QStringList captions, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), captions_(std::move(captions)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    QStringList captions_;
};

// A grid cell holding an amount of at most five digits before and two after the point.
class AmountDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

// Posts the value of a cell editor that is still open in the grid.
void CommitGridEdit(QTableView* view);

// The pattern of such an amount while it is typed.
QString AmountPattern();

// A date box shown "DD/MM/YYYY" that can be empty (a date that is not set).
class OptionalDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit OptionalDateEdit(QWidget* parent = nullptr);
    void SetValue(const QDate& d);
    // A null date when empty.
    QDate Value() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Keeps the first columns of a grid in place while it scrolls sideways: a second view over
// the same model and selection lies on top of them.
class FrozenColumns : public QObject {
    Q_OBJECT
public:
    explicit FrozenColumns(QTableView* view);
    void SetCount(int columns);
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    QTableView* view_;
    QWidget* viewport_;
    QTableView* frozen_;
    int count_ = 0;
};

}  // namespace ye::gui
