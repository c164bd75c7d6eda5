/*
 * Grid-cell editors and helpers for the setup windows. CaptionDelegate and AmountDelegate supply
 * the cell editors. CommitGridEdit pushes any editor still open back into the model.
 * OptionalDateEdit lets a date box stand for "no date". FrozenColumns lays a second table view
 * over the first columns of a grid, sharing its model, selection and delegate, and keeps the two
 * in step through scroll-bar signals, header signals and a resize filter on the viewport.
 */
#include "gui/setup/setup_widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>

namespace ye::gui {

QWidget* CaptionDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->addItems(captions_);
    return box;
}

void CaptionDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    // A cell whose text matches no caption, an empty one for instance, opens on the first caption
    // rather than on none.
    const int i = box->findText(index.data(Qt::EditRole).toString());
    box->setCurrentIndex(i < 0 ? 0 : i);
}

void CaptionDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    // The caption text itself is stored, not its position in the list.
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

void CommitGridEdit(QTableView* view) {
    // Cell editors are children of the viewport; the view ignores any widget that is not one.
    for (QWidget* w : view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden()) continue;  // an editor already closed, waiting to be deleted
        // commitData and closeEditor are protected slots of the view, so they are reached through
        // the meta-object system; committing before closing is what keeps the typed value.
        QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, w));
        QMetaObject::invokeMethod(
            view, "closeEditor", Q_ARG(QWidget*, w),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

QString AmountPattern() {
    // While typing, "-", "12." and "-12345.67" all match, but "123456" and "1.234" do not, so the
    // validator refuses the key that would make them.
    return QStringLiteral("^-?\\d{0,5}(\\.\\d{0,2})?$");
}

QWidget* AmountDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(AmountPattern()), edit));
    return edit;
}

namespace {
// The minimum date of every OptionalDateEdit; a box holding it shows the special value text
// instead of a date, which is how it reads as empty.
const QDate kEmptyDate(1899, 12, 30);
}

OptionalDateEdit::OptionalDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    // Qt shows the special value text only when the date equals the minimum, so the minimum has to
    // be the empty marker.
    setMinimumDate(kEmptyDate);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kEmptyDate);
}

void OptionalDateEdit::SetValue(const QDate& d) {
    // An invalid or null date becomes the marker, so SetValue(QDate()) empties the box.
    setDate(d.isValid() ? d : kEmptyDate);
}

QDate OptionalDateEdit::Value() const {
    // The marker maps back to a null date, so a real date on that day cannot be told apart from
    // empty.
    return date() == kEmptyDate ? QDate() : date();
}

void OptionalDateEdit::keyPressEvent(QKeyEvent* event) {
    // Delete empties the box.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        setDate(kEmptyDate);
        return;
    }
    QDateEdit::keyPressEvent(event);
}

FrozenColumns::FrozenColumns(QTableView* view)
    : QObject(view), view_(view), viewport_(view->viewport()), frozen_(new QTableView(view)) {
    // Because the model and selection model are shared, a row picked in either view is selected in
    // both.
    frozen_->setModel(view->model());
    frozen_->setSelectionModel(view->selectionModel());
    frozen_->setItemDelegate(view->itemDelegate());
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setSelectionBehavior(view->selectionBehavior());
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    frozen_->hide();
    // Vertical scrolling is linked both ways; setValue with the current value emits nothing, so
    // the pair does not loop.
    connect(view_->verticalScrollBar(), &QAbstractSlider::valueChanged,
            frozen_->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged,
            view_->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                // Only the frozen columns are copied across, and a width change moves the
                // overlay's right edge through Place.
                if (section < count_) {
                    frozen_->setColumnWidth(section, size);
                    Place();
                }
            });
    connect(view_->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { frozen_->setRowHeight(section, size); });
    viewport_->installEventFilter(this);
}

void FrozenColumns::SetCount(int columns) {
    // The count is clamped to the model's columns. With five columns, SetCount(8) gives 5 and
    // SetCount(-1) gives 0, which hides the overlay.
    count_ = qBound(0, columns, view_->model() ? view_->model()->columnCount() : 0);
    const int n = view_->model() ? view_->model()->columnCount() : 0;
    for (int c = 0; c < n; ++c) {
        frozen_->setColumnHidden(c, c >= count_);
        if (c < count_) frozen_->setColumnWidth(c, view_->columnWidth(c));
    }
    // Row sizes are copied so that the rows of both views line up; later row resizes arrive
    // through the sectionResized connection.
    frozen_->verticalHeader()->setMinimumSectionSize(view_->verticalHeader()->minimumSectionSize());
    frozen_->verticalHeader()->setDefaultSectionSize(view_->verticalHeader()->defaultSectionSize());
    frozen_->setVisible(count_ > 0);
    Place();
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::Resize && count_ > 0) Place();
    return QObject::eventFilter(watched, event);
}

void FrozenColumns::Place() {
    if (count_ == 0) return;
    int width = 0;
    // The overlay is as wide as the frozen columns together, e.g. 80 + 120 = 200 pixels for two
    // columns.
    for (int c = 0; c < count_; ++c) width += view_->columnWidth(c);
    frozen_->horizontalHeader()->setFixedHeight(view_->horizontalHeader()->height());
    // The overlay starts right of the row header and inside the frame, and it is tall enough to
    // cover the header row and the viewport.
    frozen_->setGeometry(view_->verticalHeader()->width() + view_->frameWidth(),
                         view_->frameWidth(), width,
                         view_->viewport()->height() + view_->horizontalHeader()->height());
    frozen_->raise();
}

}  // namespace ye::gui
