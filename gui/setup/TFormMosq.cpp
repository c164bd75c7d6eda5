/*
 * Shows FundContributionModel in a table with navigation buttons, a Generate action and row
 * deletion. SaveRow stores a row when the current row changes. SaveAll runs before Generate and
 * before closing, and a failed save stops either step. Generate asks the MosqSplitter to recompute
 * and then reloads the model. F4 or the context-menu request deletes the current row.
 */
#include "gui/setup/TFormMosq.h"

#include "gui/setup/setup_widgets.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ye::gui {

TFormMosq::TFormMosq(Connection& c, const SessionContext& session, Prompter& prompter,
                     const Clock& clock, MosqSplitter& splitter, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), splitter_(splitter),
      model_(new FundContributionModel(c, session, clock, this)), view_(new QTableView(this)),
      hint_(new QLabel(FundContributionHintText(), this)) {
    setWindowTitle("FUND CONTRIBUTION - ADJUST MOSQ");
    view_->setModel(model_);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->verticalHeader()->hide();
    // Column widths are multiples of the font's "X" width, so they scale with the font.
    const int ch = QFontMetrics(view_->font()).horizontalAdvance(QLatin1Char('X'));
    view_->setColumnWidth(FundContributionModel::EmpNoColumn, 15 * ch);
    view_->setColumnWidth(FundContributionModel::NameColumn, 40 * ch);
    auto* amounts = new AmountDelegate(view_);
    view_->setItemDelegateForColumn(FundContributionModel::MosqColumn, amounts);
    view_->setItemDelegateForColumn(FundContributionModel::MendakiColumn, amounts);
    // The event filter lets the dialog catch F4 before the table handles it.
    view_->installEventFilter(this);
    Reload();

    auto* bar = new QHBoxLayout;
    for (const char* caption : {"&First", "&Prior", "&Next", "&Last", "Generate", "&Close"}) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        bar->addWidget(b);
        // Button later finds these by their exact caption, including the & mnemonic, e.g.
        // "&First".
        buttons_ << b;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(hint_);
    layout->addLayout(bar);
    resize(860, 460);

    connect(Button("&First"), &QPushButton::clicked, this, [this] { MoveTo(0); });
    connect(Button("&Prior"), &QPushButton::clicked, this,
            [this] { MoveTo(view_->currentIndex().row() - 1); });
    connect(Button("&Next"), &QPushButton::clicked, this,
            [this] { MoveTo(view_->currentIndex().row() + 1); });
    connect(Button("&Last"), &QPushButton::clicked, this,
            [this] { MoveTo(model_->rowCount() - 1); });
    connect(Button("Generate"), &QPushButton::clicked, this, &TFormMosq::Generate);
    connect(Button("&Close"), &QPushButton::clicked, this, &TFormMosq::reject);
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { DeleteCurrent(); });
    // The row being left is saved, not the new one. Moving within the same row does not trigger
    // this.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) {
                if (previous.isValid()) model_->SaveRow(previous.row(), prompter_);
            });
}

// Returns nullptr when no caption matches exactly.
QPushButton* TFormMosq::Button(const QString& caption) const {
    for (auto* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

void TFormMosq::Reload() {
    try {
        model_->Load();
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    // After a load the cursor is placed on the MOSQ cell of the first row. An empty model leaves
    // no current index.
    if (model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(0, FundContributionModel::MosqColumn));
}

void TFormMosq::MoveTo(int row) {
    // Out-of-range rows are ignored, so Prior on the first row and Next on the last do nothing.
    if (row < 0 || row >= model_->rowCount()) return;
    // Keeps the current column when moving, and uses column 0 if there is no current cell.
    const int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
    view_->setCurrentIndex(model_->index(row, column));
}

void TFormMosq::Generate() {
    // Hand edits are stored first, so rows marked "Overwrite?" keep them.
    CommitGridEdit(view_);
    // If any save fails, the splitter is not run and the grid is not reloaded.
    if (!model_->SaveAll(prompter_)) return;
    splitter_.Generate(c_, session_, prompter_);
    Reload();
}

void TFormMosq::DeleteCurrent() {
    // Without a current cell, nothing is deleted.
    const QModelIndex current = view_->currentIndex();
    if (current.isValid()) model_->DeleteRow(current.row(), prompter_);
}

// Returning true swallows F4, so the table does not also handle it.
bool TFormMosq::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        DeleteCurrent();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Commits an open cell editor, then saves everything. A failed save keeps the window open.
void TFormMosq::reject() {
    CommitGridEdit(view_);
    if (!model_->SaveAll(prompter_)) return;
    QDialog::reject();
}

}  // namespace ye::gui
