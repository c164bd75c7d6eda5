/*
 * Edits one employee's share option records: the employee is picked through two combo boxes that
 * share one index, a group number comes from the spin box, and a tab chooses a section. Each of
 * the four grid tabs shows one section, and the fifth tab holds the remarks of the group's first
 * row. ShowPage loads the rows into rows_ and fills the widgets while filling_ is set, so the
 * signal handlers ignore what it changes. CellEdited parses a typed cell into rows_ and marks the
 * row in dirty_, and Save stores the marked rows. Every move to another employee, group or tab
 * goes through LeavePage, which saves first and, if the save is refused, puts the tab and spin box
 * back. TFormImportShare only picks a file and hands it to the importer.
 */
#include "gui/records/TFormStock.h"

#include "gui/setup/setup_widgets.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ye::gui {

namespace {

// One grid column: the record field name that Shown and Take look up, its header text, and whether
// its cells are created without the editable flag.
struct GridColumn {
    const char* Column;
    const char* Title;  // "~" starts a new line
    bool ReadOnly = false;
};

// The columns of the four section pages with their titles.
std::vector<GridColumn> PageColumns(int page) {
    // The entries are in grid column order, and CellEdited maps a column index back to its field
    // through this same list, so the order here must match the headers built in the constructor.
    // All pages share these first seven columns; the pages have 11, 12, 12 and 12 columns.
    std::vector<GridColumn> cols{{"RCB_NO", "RCB No"},
                                 {"COMPY_NAME", "Company name"},
                                 {"SHARE_TYPE", "Plan Type"},
                                 {"DATE_SOG", "ESOP/ESOW~Granted Date"},
                                 {"DATE_ESO", "Date of ~Exercise of ~Stock Option"},
                                 {"PRICE_SO", "Exercise ~Price of ~Stock Option"},
                                 {"MKT_VAL_SOG", "Mkt Value ~at Time of Stock ~Option Grant $"}};
    if (page == 0) {
        cols.push_back({"MKT_VAL_ESO", "Mkt Value ~at Time of ~Exercise of Stock Option $"});
        cols.push_back({"NUM_SHARE_ACQ", "Number of ~Shares Acquired"});
        cols.push_back({"GROSS_NQTE", "Gross Amt Not ~Qualifying for ~Tax Exemption $", true});
        cols.push_back({"GROSS_SOG", "Gross Amt ~of Stock ~Option Gain $", true});
    } else if (page == 1) {
        cols.push_back({"MKT_VAL_ESO", "Mkt Value ~at Time of Exercise~ of Stock Option $"});
        cols.push_back({"NUM_SHARE_ACQ", "Number of ~Shares ~Acquired"});
        cols.push_back({"EESOP", "EESOP Scheme $", true});
        cols.push_back({"GROSS_NQTE", "Gross Amt ~Not Qualifying ~for Tax Exemption $", true});
        cols.push_back({"GROSS_SOG", "Gross Amt ~of Stock ~Option Gain $", true});
    } else {
        cols.push_back({"MKT_VAL_ESO", "Mkt Value ~at Time of Exercise ~of Stock Option $"});
        cols.push_back({"NUM_SHARE_ACQ", "Number of ~Shares Acquired"});
        // Page 2 shows a read-only CSOP amount; page 3 shows an editable ERIS amount in the same
        // position.
        if (page == 2)
            cols.push_back({"CSOP", "CSOP Scheme $", true});
        else
            cols.push_back({"ERIS", "ERIS(Start Up)$"});
        cols.push_back({"GROSS_NQTE", "Gross Amt Not ~Qualifying for~ Tax Exemption $", true});
        cols.push_back({"GROSS_SOG", "Gross Amt of ~Stock Option Gain $", true});
    }
    return cols;
}

// Formats one field for its cell. Dates use dd/MM/yyyy, and an invalid date gives an empty text.
// Prices use five decimals, so 1.5 shows as "1.50000". Shares use no decimals, and money amounts
// use two. An unknown column gives an empty text.
QString Shown(const ir8a::ShareRecord& r, const QString& column) {
    auto date = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    auto price = [](double v) { return QString::number(v, 'f', 5); };
    if (column == QLatin1String("RCB_NO")) return r.RcbNo;
    if (column == QLatin1String("COMPY_NAME")) return r.CompanyName;
    if (column == QLatin1String("SHARE_TYPE")) return r.ShareType;
    if (column == QLatin1String("DATE_SOG")) return date(r.Granted);
    if (column == QLatin1String("DATE_ESO")) return date(r.Exercised);
    if (column == QLatin1String("PRICE_SO")) return price(r.Price);
    if (column == QLatin1String("MKT_VAL_SOG")) return price(r.AtGrant);
    if (column == QLatin1String("MKT_VAL_ESO")) return price(r.AtExercise);
    if (column == QLatin1String("NUM_SHARE_ACQ")) return QString::number(r.Shares, 'f', 0);
    if (column == QLatin1String("EESOP")) return r.Eesop.Text(2);
    if (column == QLatin1String("CSOP")) return r.Csop.Text(2);
    if (column == QLatin1String("ERIS")) return r.Eris.Text(2);
    if (column == QLatin1String("GROSS_NQTE")) return r.GrossNotQualifying.Text(2);
    if (column == QLatin1String("GROSS_SOG")) return r.Gross.Text(2);
    return {};
}

// Writes a typed cell into the record; false when the text is no valid value.
bool Take(ir8a::ShareRecord& r, const QString& column, const QString& text) {
    // Surrounding blanks are dropped before the value is stored or parsed, so " ESOP " is stored
    // as "ESOP".
    const QString t = text.trimmed();
    if (column == QLatin1String("RCB_NO"))
        r.RcbNo = t;
    else if (column == QLatin1String("COMPY_NAME"))
        r.CompanyName = t;
    else if (column == QLatin1String("SHARE_TYPE"))
        r.ShareType = t;
    else if (column == QLatin1String("DATE_SOG") || column == QLatin1String("DATE_ESO")) {
        // A text that does not parse fails. A parse with no date stores an invalid QDate, which
        // clears the date and shows as an empty cell.
        bool ok = true;
        const auto d = records::ParseShortDate(t, &ok);
        if (!ok) return false;
        (column == QLatin1String("DATE_SOG") ? r.Granted : r.Exercised) = d.value_or(QDate());
    } else {
        bool ok = t.isEmpty();
        const double v = ok ? 0.0 : t.toDouble(&ok);
        if (!ok) return false;
        if (column == QLatin1String("PRICE_SO"))
            r.Price = v;
        else if (column == QLatin1String("MKT_VAL_SOG"))
            r.AtGrant = v;
        else if (column == QLatin1String("MKT_VAL_ESO"))
            r.AtExercise = v;
        else if (column == QLatin1String("NUM_SHARE_ACQ"))
            r.Shares = v;
        else if (column == QLatin1String("ERIS"))
            r.Eris = Money::FromDouble(v);
    }
    return true;
}

// With autoDefault off, Enter in a grid or combo box does not press this button. The list is what
// Button searches by caption, and the caption includes the '&' mnemonic.
QPushButton* AddButton(QWidget* parent, QBoxLayout* row, QList<QPushButton*>& list,
                       const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    row->addWidget(b);
    list << b;
    return b;
}

}  // namespace

TFormStock::TFormStock(Connection& c, const SessionContext& session, Prompter& prompter,
                       Progress& progress, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), progress_(progress),
      code_(new QComboBox(this)), name_(new QComboBox(this)), page_(new QSpinBox(this)),
      populate_(new QCheckBox("Populate RCB No", this)), tabs_(new QTabWidget(this)) {
    setWindowTitle("Stock Option Data Entry");
    // The code box can be typed in, and NoInsert keeps typed text out of the item list, so its
    // indexes stay aligned with employees_.
    code_->setEditable(true);
    code_->setInsertPolicy(QComboBox::NoInsert);
    page_->setRange(1, 999);
    const auto& pages = records::SharePages();
    for (int p = 0; p < 4; ++p) {
        const auto cols = PageColumns(p);
        auto* grid = new QTableWidget(0, static_cast<int>(cols.size()), this);
        QStringList titles;
        for (const GridColumn& col : cols)
            titles << QString::fromLatin1(col.Title).replace(QLatin1Char('~'), QLatin1Char('\n'));
        grid->setHorizontalHeaderLabels(titles);
        grid->verticalHeader()->hide();
        // Column 2 is SHARE_TYPE on every page, and this delegate offers the two plan types.
        grid->setItemDelegateForColumn(2, new CaptionDelegate({"ESOP", "ESOW"}, grid));
        grids_[p] = grid;
        tabs_->addTab(grid, QLatin1String(pages[static_cast<size_t>(p)].Caption));
        connect(grid, &QTableWidget::cellChanged, this, &TFormStock::CellEdited);
        // Moving the cursor to another row stores the dirty rows. Moves inside one row and the
        // refills done by ShowPage do not.
        connect(grid, &QTableWidget::currentCellChanged, this,
                [this](int row, int, int previous, int) {
                    if (!filling_ && row != previous && previous >= 0 && !dirty_.isEmpty()) Save();
                });
    }
    auto* remarkPage = new QWidget(this);
    auto* remarkForm = new QFormLayout(remarkPage);
    for (int n = 0; n < 2; ++n) {
        remarks_[n] = new QLineEdit(remarkPage);
        remarks_[n]->setMaxLength(100);
        remarkForm->addRow(n == 0 ? "Remark 1" : "Remark 2", remarks_[n]);
        // A remark edit writes into the first row of the group and marks row 0 dirty. With no rows
        // the edit is dropped, and ShowPage also disables both fields in that case.
        connect(remarks_[n], &QLineEdit::textEdited, this, [this, n](const QString& text) {
            if (rows_.empty()) return;
            (n == 0 ? rows_[0].Remark1 : rows_[0].Remark2) = text;
            dirty_.insert(0);
        });
    }
    tabs_->addTab(remarkPage, QLatin1String(pages[4].Caption));

    auto* top = new QHBoxLayout;
    auto* lookups = new QFormLayout;
    lookups->addRow("Employee Code ", code_);
    lookups->addRow("Employee Name ", name_);
    top->addLayout(lookups, 1);
    auto* pageBox = new QFormLayout;
    pageBox->addRow("Next Page No", page_);
    pageBox->addRow(populate_);
    top->addLayout(pageBox);
    auto* navigation = new QHBoxLayout;
    auto* first = AddButton(this, navigation, buttons_, "|<");
    auto* prior = AddButton(this, navigation, buttons_, "<");
    auto* next = AddButton(this, navigation, buttons_, ">");
    auto* last = AddButton(this, navigation, buttons_, ">|");
    navigation->addStretch(1);
    auto* actions = new QHBoxLayout;
    for (const char* caption : {"&Save", "&New", "&Delete", "&Recalculate", "Import", "&Close"})
        AddButton(this, actions, buttons_, caption);
    actions->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(navigation);
    layout->addWidget(tabs_, 1);
    layout->addLayout(actions);
    resize(1100, 520);

    connect(Button("&Save"), &QPushButton::clicked, this, [this] { Save(); });
    connect(Button("&New"), &QPushButton::clicked, this, &TFormStock::New);
    connect(Button("&Delete"), &QPushButton::clicked, this, &TFormStock::Delete);
    connect(Button("&Recalculate"), &QPushButton::clicked, this, &TFormStock::Recalculate);
    connect(Button("Import"), &QPushButton::clicked, this, &TFormStock::Import);
    connect(Button("&Close"), &QPushButton::clicked, this, &TFormStock::reject);
    // ShowEmployee ignores indexes outside the list, so "<" on the first employee and ">" on the
    // last do nothing.
    connect(first, &QPushButton::clicked, this, [this] { ShowEmployee(0); });
    connect(prior, &QPushButton::clicked, this, [this] { ShowEmployee(current_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { ShowEmployee(current_ + 1); });
    connect(last, &QPushButton::clicked, this,
            [this] { ShowEmployee(static_cast<int>(employees_.size()) - 1); });
    // The combo item indexes equal indexes into employees_, because LoadEmployees adds items to
    // both boxes in list order.
    connect(code_, &QComboBox::activated, this, [this](int i) {
        if (!filling_) ShowEmployee(i);
    });
    connect(code_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (filling_) return;
        const QString typed = code_->currentText().trimmed();
        if (typed.isEmpty() || typed == CurrentEmployee()) return;
        // MatchFixedString is an exact, case-insensitive match, so "e001" finds "E001".
        const int i = code_->findText(typed, Qt::MatchFixedString);
        if (i < 0) {
            prompter_.Error(QStringLiteral("Invalid Employee#"));
            return;
        }
        ShowEmployee(i);
    });
    connect(name_, &QComboBox::activated, this, [this](int i) {
        if (!filling_) ShowEmployee(i);
    });
    connect(page_, &QSpinBox::valueChanged, this, [this](int value) {
        if (filling_) return;
        if (!LeavePage()) return;
        // Group numbers above 5 only warn; the page is still shown.
        if (value > 5) prompter_.Warning(records::GroupAboveFiveText());
        ShowPage();
    });
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (filling_) return;
        if (!LeavePage()) return;
        ShowPage();
    });
    LoadEmployees();
}

// Matches the full caption, including '&', and returns nullptr when no button has that caption.
QPushButton* TFormStock::Button(const QString& caption) const {
    for (auto* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

QString TFormStock::CurrentEmployee() const {
    return current_ >= 0 ? employees_[static_cast<size_t>(current_)].EmpNo : QString();
}

void TFormStock::LoadEmployees() {
    employees_.clear();
    try {
        // Skips employees whose last payment is before the year start and employees hired after
        // the year end. An employee without a last payment date is kept.
        for (auto& e : records::UserEmployees(c_, session_)) {
            // The year rule of the employee lists.
            if ((e.LastPayment.isValid() && e.LastPayment < session_.YearStart) ||
                e.Hired > session_.YearEnd)
                continue;
            employees_.push_back(std::move(e));
        }
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    // Clearing and filling the combo boxes fires their signals, and filling_ keeps those signals
    // from reaching ShowEmployee.
    filling_ = true;
    code_->clear();
    name_->clear();
    for (const auto& e : employees_) {
        code_->addItem(e.EmpNo);
        name_->addItem(e.Name);
    }
    filling_ = false;
    // With no employees, current_ is -1, and ShowPage shows an empty page without querying.
    if (employees_.empty()) {
        current_ = -1;
        ShowPage();
        return;
    }
    ShowEmployee(0);
}

// Returns true when nothing is dirty or every dirty row was stored. When a save is refused, the
// tab and group are reset to the shown ones while filling_ is set, so their handlers do not run
// again, and the caller cancels its move.
bool TFormStock::LeavePage() {
    if (dirty_.isEmpty() || Save()) return true;
    // The row stays in the page it was typed in.
    filling_ = true;
    tabs_->setCurrentIndex(shownPage_);
    page_->setValue(shownGroup_);
    filling_ = false;
    return false;
}

bool TFormStock::ShowEmployee(int index) {
    if (index < 0 || index >= static_cast<int>(employees_.size())) return false;
    if (!LeavePage()) return false;
    current_ = index;
    filling_ = true;
    code_->setCurrentIndex(index);
    name_->setCurrentIndex(index);
    // A new employee always starts at group 1. Setting it while filling_ is set keeps the spin box
    // handler from loading a page twice.
    page_->setValue(1);
    filling_ = false;
    ShowPage();
    return true;
}

void TFormStock::ShowPage() {
    filling_ = true;
    shownPage_ = tabs_->currentIndex();
    shownGroup_ = page_->value();
    // Any unsaved edits are thrown away here, so callers that must keep them call LeavePage or
    // Save first.
    dirty_.clear();
    rows_.clear();
    const auto& page = records::SharePages()[static_cast<size_t>(shownPage_)];
    if (current_ >= 0) {
        try {
            rows_ = records::LoadSharePage(c_, session_, CurrentEmployee(), shownGroup_,
                                           QLatin1String(page.Type));
        } catch (const DbError& e) {
            prompter_.Error(e.Message);
        }
    }
    // Tab indexes 0 to 3 are grids; index 4 is the remarks page.
    if (shownPage_ < 4) {
        QTableWidget* grid = grids_[shownPage_];
        const auto cols = PageColumns(shownPage_);
        grid->setRowCount(static_cast<int>(rows_.size()));
        for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
            for (int col = 0; col < static_cast<int>(cols.size()); ++col) {
                auto* item = new QTableWidgetItem(
                    Shown(rows_[static_cast<size_t>(r)],
                          QLatin1String(cols[static_cast<size_t>(col)].Column)));
                if (cols[static_cast<size_t>(col)].ReadOnly)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                grid->setItem(r, col, item);
            }
    } else {
        remarks_[0]->setText(rows_.empty() ? QString() : rows_[0].Remark1);
        remarks_[1]->setText(rows_.empty() ? QString() : rows_[0].Remark2);
        remarks_[0]->setEnabled(!rows_.empty());
        remarks_[1]->setEnabled(!rows_.empty());
    }
    filling_ = false;
}

void TFormStock::CellEdited(int row, int column) {
    // Ignores edits made by ShowPage, edits on the remarks page, and rows beyond rows_.
    if (filling_ || shownPage_ >= 4 || row >= static_cast<int>(rows_.size())) return;
    const auto cols = PageColumns(shownPage_);
    const QString name = QLatin1String(cols[static_cast<size_t>(column)].Column);
    QTableWidgetItem* item = grids_[shownPage_]->item(row, column);
    ir8a::ShareRecord& r = rows_[static_cast<size_t>(row)];
    // Take changes nothing on failure, so the cell is rewritten from the unchanged record.
    // filling_ keeps that rewrite from re-entering this method.
    if (!Take(r, name, item->text())) {
        prompter_.Error(QStringLiteral("'") + item->text() +
                        QStringLiteral("' is not a valid value"));
        filling_ = true;
        item->setText(Shown(r, name));
        filling_ = false;
        return;
    }
    dirty_.insert(row);
}

bool TFormStock::Save() {
    if (dirty_.isEmpty()) return true;
    CommitGridEdit(shownPage_ < 4 ? grids_[shownPage_] : nullptr);
    const auto section = records::SharePages()[static_cast<size_t>(shownPage_)].Section;
    // The dirty set is copied only after the commit call. Rows are stored in no particular order.
    const QList<int> rows = dirty_.values();
    for (int row : rows) {
        try {
            // On a refusal or a database error, the rows already stored leave dirty_ and the rest
            // stay marked, so the page is not reloaded.
            if (!ir8a::SaveShareRecord(c_, prompter_, rows_[static_cast<size_t>(row)], section))
                return false;
        } catch (const DbError& e) {
            prompter_.Error(e.Message);
            return false;
        }
        dirty_.remove(row);
    }
    // The cursor position is taken before ShowPage rebuilds the grid, then restored while filling_
    // is set, so the move does not trigger another save.
    const int keepRow = shownPage_ < 4 ? grids_[shownPage_]->currentRow() : -1;
    const int keepColumn = shownPage_ < 4 ? grids_[shownPage_]->currentColumn() : -1;
    ShowPage();
    if (keepRow >= 0) {
        filling_ = true;
        grids_[shownPage_]->setCurrentCell(keepRow, keepColumn);
        filling_ = false;
    }
    return true;
}

void TFormStock::New() {
    // The typed employee code must still match the shown employee; a code typed but not yet
    // confirmed is rejected.
    if (code_->currentText().trimmed() != CurrentEmployee() || current_ < 0) {
        prompter_.Error(QStringLiteral("Invalid Employee#  !"));
        return;
    }
    if (!LeavePage()) return;
    filling_ = true;
    // The new group is shown on the first section tab. filling_ keeps the tab handler from loading
    // a page before the group is created.
    tabs_->setCurrentIndex(0);
    filling_ = false;
    try {
        records::CreateShareGroup(c_, session_, CurrentEmployee(), page_->value(),
                                  populate_->isChecked());
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    ShowPage();
}

void TFormStock::Delete() {
    // Deletes the whole group number shown for the employee. The following reload also drops any
    // unsaved edits on the page.
    if (!prompter_.AskYesNo(QStringLiteral("Delete the record?"))) return;
    if (current_ < 0) return;
    try {
        records::DeleteShareGroup(c_, session_, CurrentEmployee(), page_->value());
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    ShowPage();
}

void TFormStock::Recalculate() {
    if (!LeavePage()) return;
    QStringList employees;
    // Covers every employee in the year-filtered list, not only the shown one.
    for (const auto& e : employees_) employees << e.EmpNo;
    try {
        records::RecalculateShares(c_, session_, prompter_, progress_, employees);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    filling_ = true;
    tabs_->setCurrentIndex(0);
    filling_ = false;
    ShowPage();
}

void TFormStock::reject() {
    // Unsaved rows ask before closing. "Yes" with a refused save keeps the dialog open; "No" drops
    // the edits.
    if (!dirty_.isEmpty()) {
        if (prompter_.AskYesNo(QStringLiteral("Save record?"))) {
            if (!Save()) return;
        } else {
            dirty_.clear();
        }
    }
    QDialog::reject();
}

TFormImportShare::TFormImportShare(Connection& c, const SessionContext& session, Prompter& prompter,
                                   Progress& progress, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), progress_(progress),
      file_(new QLineEdit(QStringLiteral("C:\\VORANSYS\\QXR\\TAX.CSV"), this)) {
    setWindowTitle("Import Share option ");
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Import Filename", this));
    row->addWidget(file_, 1);
    auto* choose = AddButton(this, row, buttons_, "...");
    auto* actions = new QHBoxLayout;
    AddButton(this, actions, buttons_, "&Import");
    AddButton(this, actions, buttons_, "&Close");
    actions->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(actions);
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString f =
            prompter_.ChooseOpenFile(QStringLiteral("Import Share option "), file_->text(),
                                     QStringLiteral("CSV, XLSX (*.csv *.CSV *.xlsx *.XLSX);;TXT "
                                                    "(*.TXT *.txt);;ALL (*)"));
        // An empty result means the file chooser was cancelled, so the file name is left as it
        // was.
        if (!f.isEmpty()) file_->setText(f);
    });
    connect(Button("&Import"), &QPushButton::clicked, this, &TFormImportShare::Import);
    connect(Button("&Close"), &QPushButton::clicked, this, &TFormImportShare::reject);
}

QPushButton* TFormImportShare::Button(const QString& caption) const {
    for (auto* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

void TFormStock::Import() {
    {
        TFormImportShare dialog(c_, session_, prompter_, progress_, this);
        if (RunImportDialog)
            RunImportDialog(dialog);
        else
            dialog.exec();
    }
    ShowPage();
}

// Passes the file name exactly as typed, and the window stays open afterward.
void TFormImportShare::Import() {
    records::ImportShareRecords(c_, session_, prompter_, progress_, file_->text());
}

}  // namespace ye::gui
