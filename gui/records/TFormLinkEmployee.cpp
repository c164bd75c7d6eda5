/*
 * Edits the stored employee links: each grid row pairs an employee number with the number it is
 * linked to, plus a hired date, and the names beside both numbers are filled from the EMPLOYEE
 * table. Any user edit sets pending_, and the whole grid is then posted through SaveLinks when the
 * cursor leaves the row, a row is added or deleted, or the dialog closes and the user agrees to
 * save. filling_ is raised around every change the code makes itself, so the grid signals ignore
 * those changes. Clear All and Generate change the stored links and then reload the grid.
 */
#include "gui/records/TFormLinkEmployee.h"

#include "data/query.h"
#include "gui/setup/setup_widgets.h"
#include "gui/util/ComboDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ye::gui {

namespace {
// Used both to show and to parse hired dates, so a shown date such as 05/03/2020 reads back as the
// same day.
const char* const DateForm = "dd/MM/yyyy";
}

TFormLinkEmployee::TFormLinkEmployee(Connection& c, const SessionContext& session,
                                     Prompter& prompter, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter),
      grid_(new QTableWidget(0, 5, this)) {
    setWindowTitle("Linked Employee data record");
    grid_->setHorizontalHeaderLabels(
        {"Employee No ", "Name", "Linked  to Employee ", "Name", "Hired Date"});
    grid_->verticalHeader()->hide();
    grid_->installEventFilter(this);
    QStringList entries;
    // If this query fails, the error is shown and the lookup lists stay empty, so every looked-up
    // name comes out blank.
    try {
        for (const Row& r : SelectRows(
                 c, QStringLiteral("SELECT EMP_NO, EMP_NAME FROM EMPLOYEE ORDER BY EMP_NO"))) {
            names_.insert(r.Text("EMP_NO"), r.Text("EMP_NAME"));
            entries << r.Text("EMP_NO") + QStringLiteral("  ") + r.Text("EMP_NAME");
        }
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    auto* lookup = new ComboDelegate(entries, false, this);
    grid_->setItemDelegateForColumn(From, lookup);
    grid_->setItemDelegateForColumn(To, lookup);

    auto* buttons = new QHBoxLayout;
    for (const char* caption : {"Clear All", "Generate", "&Close"}) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        buttons_ << b;
    }
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(720, 480);

    connect(Button("Clear All"), &QPushButton::clicked, this, &TFormLinkEmployee::ClearAll);
    connect(Button("Generate"), &QPushButton::clicked, this, &TFormLinkEmployee::Generate);
    connect(Button("&Close"), &QPushButton::clicked, this, &TFormLinkEmployee::reject);
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // The name set below fires itemChanged again; filling_ stops that second call from looking
        // up the name of a name.
        if (filling_) return;
        pending_ = true;
        // The names beside the numbers are looked up, never typed.
        if (item->column() == From || item->column() == To) {
            filling_ = true;
            // The column right after a number column holds its name, and an unknown number gives
            // an empty name.
            grid_->item(item->row(), item->column() + 1)
                ->setText(names_.value(item->text().trimmed()));
            filling_ = false;
        }
    });
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                // Posts only when the cursor really moves to another row, away from a valid
                // previous row, with unsaved edits; if posting fails, the cursor goes back to the
                // previous row's first cell.
                if (filling_ || row == previousRow || previousRow < 0 || !pending_) return;
                if (!Post()) {
                    filling_ = true;
                    grid_->setCurrentCell(previousRow, From);
                    filling_ = false;
                }
            });
    Load();
}

QPushButton* TFormLinkEmployee::Button(const QString& caption) const {
    for (auto* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

void TFormLinkEmployee::Load() {
    try {
        ShowRows(records::LoadLinks(c_));
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        ShowRows({});
    }
}

void TFormLinkEmployee::ShowRows(const std::vector<records::LinkRow>& rows) {
    // Rebuilding raises itemChanged for each item set; filling_ keeps those signals from marking
    // the grid edited, and pending_ is cleared because the grid now matches what is stored.
    filling_ = true;
    grid_->setRowCount(0);
    for (const records::LinkRow& r : rows) {
        const int n = grid_->rowCount();
        grid_->insertRow(n);
        const QString texts[] = {r.EmpNo1, r.Name1, r.EmpNo2, r.Name2,
                                 r.Hired.toString(QLatin1String(DateForm))};
        for (int col = 0; col < 5; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            if (col == FromName || col == ToName)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(n, col, item);
        }
    }
    filling_ = false;
    pending_ = false;
}

std::vector<records::LinkRow> TFormLinkEmployee::Rows() const {
    std::vector<records::LinkRow> rows;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        auto text = [&](int col) {
            const QTableWidgetItem* item = grid_->item(r, col);
            return item ? item->text().trimmed() : QString();
        };
        // Blank hired text gives an invalid QDate; the two trailing fields, presumably the names,
        // are left empty because only numbers and dates are saved.
        if (text(From).isEmpty() && text(To).isEmpty()) continue;  // a blank new row
        rows.push_back({text(From),
                        text(To),
                        QDate::fromString(text(Hired), QLatin1String(DateForm)),
                        {},
                        {}});
    }
    return rows;
}

bool TFormLinkEmployee::Post() {
    if (!pending_) return true;
    // Commits the cell editor that is still open first, so its text is checked and saved too.
    CommitGridEdit(grid_);
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const QTableWidgetItem* item = grid_->item(r, Hired);
        const QString text = item ? item->text().trimmed() : QString();
        // Empty dates pass; only a non-empty text that fails to parse stops the post, and pending_
        // then stays set.
        if (!text.isEmpty() && !QDate::fromString(text, QLatin1String(DateForm)).isValid()) {
            prompter_.Error(QStringLiteral("'") + text + QStringLiteral("' is not a valid date"));
            return false;
        }
    }
    if (!records::SaveLinks(c_, prompter_, Rows())) return false;
    pending_ = false;
    return true;
}

void TFormLinkEmployee::AppendRow() {
    // No row is added while the current edits cannot be saved.
    if (!Post()) return;
    filling_ = true;
    const int n = grid_->rowCount();
    grid_->insertRow(n);
    for (int col = 0; col < 5; ++col) {
        auto* item = new QTableWidgetItem();
        // The name columns are read-only, as they are in ShowRows.
        if (col == FromName || col == ToName) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(n, col, item);
    }
    grid_->setCurrentCell(n, From);
    filling_ = false;
}

void TFormLinkEmployee::DeleteCurrentRow() {
    const int row = grid_->currentRow();
    if (row < 0) return;
    if (!prompter_.AskYesNo(QStringLiteral("Delete record ?"))) return;
    filling_ = true;
    grid_->removeRow(row);
    filling_ = false;
    // The removed row is saved at once rather than waiting for the cursor to move.
    pending_ = true;
    Post();
}

void TFormLinkEmployee::ClearAll() {
    try {
        records::ClearLinks(c_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    Load();
}

void TFormLinkEmployee::Generate() {
    records::GenerateLinkedEmployees(c_, session_, prompter_);
    Load();
}

void TFormLinkEmployee::reject() {
    // Answering Yes with edits that fail to save keeps the dialog open; answering No closes it and
    // drops the edits.
    if (pending_) {
        if (prompter_.AskYesNo(QStringLiteral("save record ?"))) {
            if (!Post()) return;
        }
    }
    QDialog::reject();
}

void TFormLinkEmployee::keyPressEvent(QKeyEvent* event) {
    // Escape goes through reject, so it gives the same save prompt as Close.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormLinkEmployee::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // F4 deletes the current row; Insert, or Down on the last row, appends a blank row.
        // Returning true stops the grid from also acting on the key.
        if (key->key() == Qt::Key_F4) {
            DeleteCurrentRow();
            return true;
        }
        if (key->key() == Qt::Key_Insert ||
            (key->key() == Qt::Key_Down && grid_->currentRow() == grid_->rowCount() - 1)) {
            AppendRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ye::gui
