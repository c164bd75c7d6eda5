#include "gui/reports/TQrFormMenu.h"

#include "gui/reports/report_output_gui.h"
#include "reports/xlsx_export.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ye::gui {

using namespace ye::reports;

namespace {

QTableWidget* PickGrid(const QStringList& headers, const QList<int>& widths, QWidget* parent) {
    auto* g = new QTableWidget(0, headers.size(), parent);
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::MultiSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int charWidth = g->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < widths.size(); ++i) g->setColumnWidth(i, widths[i] * charWidth + 12);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void FillLookup(QComboBox* box, const std::vector<ListEntry>& rows) {
    box->clear();
    for (const ListEntry& e : rows)
        box->addItem(e.Code.leftJustified(12) + QStringLiteral("  ") + e.Name, e.Code);
}

void Choose(QComboBox* box, const QString& empNo) {
    const int i = box->findData(empNo);
    if (i >= 0) box->setCurrentIndex(i);
}

}  // namespace

TQrFormMenu::TQrFormMenu(Connection& c, SessionContext& session, Prompter& prompter,
                         Progress& progress, int printMode, ReportOutput& output,
                         SpreadsheetLauncher* launcher, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), progress_(progress),
      mode_(printMode), output_(output), launcher_(launcher), layout_(LayoutForMode(printMode)),
      pages_(new QTabWidget(this)) {
    setWindowTitle(layout_.Caption);
    const PrintOptions defaults = InitialOptions(printMode, session);

    // Page "MAIN".
    auto* main = new QWidget(pages_);
    printGroup_ = new QGroupBox("Print Options", main);
    auto* printLayout = new QVBoxLayout(printGroup_);
    presealed_ = AddBox(printGroup_, layout_.FirstOptionCaption, false);
    supplementary_ =
        AddBox(printGroup_, "Print Supplimentary Forms Only (if applicable)  ?", false);
    ir8e_ = AddBox(printGroup_, "To print  IR8E Heading  ?", true);
    employeeNumber_ = AddBox(printGroup_, "Print Employee Number on IR8A Form ?", false);
    serviceYears_ = AddBox(printGroup_, "Do not Print the Service Years?", false);
    postalCode_ = AddBox(printGroup_, "Print (POSTAL CODE )  ?", false);
    currentYear_ = AddBox(printGroup_, "Print Current Year IR8A Forms Only ?", false);
    customised_ = AddBox(printGroup_, "Print Customised EA Form?", false);
    department_ = AddBox(printGroup_, "Print Department?", false);
    signature_ = AddBox(printGroup_, "Remove the \"Signature not required\" statement?", false);
    for (QCheckBox* b : {presealed_, supplementary_, ir8e_, employeeNumber_, serviceYears_,
                         postalCode_, currentYear_, customised_, department_, signature_})
        printLayout->addWidget(b);
    presealed_->setVisible(layout_.FirstOption);
    supplementary_->setVisible(layout_.SupplementaryOnly);
    ir8e_->setVisible(layout_.Ir8eHeading);
    employeeNumber_->setVisible(layout_.EmployeeNumber);
    serviceYears_->setVisible(layout_.NoServiceYears);
    postalCode_->setVisible(layout_.PostalCode);
    currentYear_->setVisible(layout_.CurrentYearOnly);
    customised_->setVisible(false);
    department_->setVisible(false);
    signature_->setVisible(false);
    printGroup_->setVisible(layout_.PrintOptionsGroup);

    computeGroup_ = new QGroupBox("Computation Options", main);
    auto* computeLayout = new QVBoxLayout(computeGroup_);
    fundCents_ = AddBox(computeGroup_, "Do not round the CDAC/SINDA/MOSQ/EUCF Fund?", false);
    noTruncate_ = AddBox(computeGroup_,
                         "Do not round down to the nearest dollar in the IR8A Report? ", false);
    staffExclusion_ = AddBox(computeGroup_, layout_.StaffExclusionCaption, true);
    computeLayout->addWidget(fundCents_);
    computeLayout->addWidget(noTruncate_);
    computeLayout->addWidget(staffExclusion_);
    auto* choices = new QFormLayout;
    batch_ = new QComboBox(computeGroup_);
    batch_->addItem("Original record", "O");
    batch_->addItem("Amended record", "A");
    choices->addRow("Batch Indicator?", batch_);
    fundLabel_ = new QLabel("Name of CPF Fund", computeGroup_);
    fund_ = new QComboBox(computeGroup_);
    fund_->addItems(FundChoiceTexts());
    choices->addRow(fundLabel_, fund_);
    fundLabel_->setVisible(layout_.FundChoice);
    fund_->setVisible(layout_.FundChoice);
    computeLayout->addLayout(choices);
    export_ = AddBox(computeGroup_, "Export IRAS data to excel?", false);
    computeLayout->addWidget(export_);
    auto* exportRow = new QHBoxLayout;
    exportLabel_ = new QLabel("File Location", computeGroup_);
    exportPath_ = new QLineEdit(defaults.ExportPath, computeGroup_);
    browse_ = new QPushButton("...", computeGroup_);
    browse_->setAutoDefault(false);
    exportRow->addWidget(exportLabel_);
    exportRow->addWidget(exportPath_, 1);
    exportRow->addWidget(browse_);
    computeLayout->addLayout(exportRow);
    computeGroup_->setVisible(layout_.ComputationGroup);

    auto* selection = new QGroupBox("Selection", main);
    auto* selectionLayout = new QFormLayout(selection);
    sort_ = new QComboBox(selection);
    sort_->addItems({"Emp No", "Employee Name", "Department ", "Category", "Nric No",
                     "Income Tax Ref No", "Cost Centre", "Section"});
    sortLabel_ = new QLabel("Sorted  By", selection);
    selectionLayout->addRow(sortLabel_, sort_);
    sortLabel_->setVisible(layout_.SortChoice);
    sort_->setVisible(layout_.SortChoice);
    from_ = new QComboBox(selection);
    to_ = new QComboBox(selection);
    selectionLayout->addRow("Employee", from_);
    selectionLayout->addRow("To", to_);

    picks_ = new QLabel(main);

    auto* counters = new QGridLayout;
    original_ = new QLabel("0", main);
    amended_ = new QLabel("0", main);
    ir21_ = new QLabel("0", main);
    counters->addWidget(new QLabel("Total  IR8A [original]  Employee Count      ", main), 0, 0);
    counters->addWidget(original_, 0, 1);
    counters->addWidget(new QLabel("Total  IR8A  (amendment)  Employee Count    ", main), 1, 0);
    counters->addWidget(amended_, 1, 1);
    counters->addWidget(new QLabel("Total   IR21 Employee Count                       ", main), 2,
                        0);
    counters->addWidget(ir21_, 2, 1);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(printGroup_);
    left->addWidget(computeGroup_);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(selection);
    right->addWidget(picks_);
    right->addLayout(counters);
    right->addStretch(1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    main->setLayout(columns);
    pages_->addTab(main, "MAIN");

    // Pages of picks.
    auto* employeePage = new QWidget(pages_);
    auto* employeeLayout = new QVBoxLayout(employeePage);
    auto* searchRow = new QHBoxLayout;
    search_ = new QLineEdit(employeePage);
    searchRow->addWidget(new QLabel("Search ", employeePage));
    searchRow->addWidget(search_, 1);
    employeeLayout->addLayout(searchRow);
    employees_ = PickGrid({"Employee No", "Employee Name"}, {12, 40}, employeePage);
    employeeLayout->addWidget(employees_, 1);
    employeeLayout->addLayout(ClearRow(employees_, employeePage));
    pages_->addTab(employeePage, "EMPLOYEE");
    auto* departmentPage = new QWidget(pages_);
    auto* departmentLayout = new QVBoxLayout(departmentPage);
    departments_ = PickGrid({"Code", "Description"}, {8, 40}, departmentPage);
    departmentLayout->addWidget(departments_, 1);
    departmentLayout->addLayout(ClearRow(departments_, departmentPage));
    pages_->addTab(departmentPage, "DEPARTMENT");
    auto* costCentrePage = new QWidget(pages_);
    auto* costCentreLayout = new QVBoxLayout(costCentrePage);
    costCentres_ = PickGrid({"Code", "Description"}, {8, 40}, costCentrePage);
    costCentreLayout->addWidget(costCentres_, 1);
    costCentreLayout->addLayout(ClearRow(costCentres_, costCentrePage));
    pages_->addTab(costCentrePage, "COST CENTRE");
    for (QTableWidget* grid : {employees_, departments_, costCentres_})
        connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { ShowPickCounts(); });

    // Buttons.
    print_ = new QPushButton("&Print", this);
    preview_ = new QPushButton("Pre&view", this);
    generate_ = new QPushButton("&Generate", this);
    auto* close = new QPushButton("&Close", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {print_, preview_, generate_, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    print_->setVisible(layout_.PrintButton);
    preview_->setVisible(layout_.PreviewButton);
    generate_->setVisible(layout_.GenerateButton);
    for (QPushButton* b : {print_, preview_, generate_}) {
        b->installEventFilter(this);
        connect(b, &QPushButton::pressed, this, [this, b] {
            letter_ = b == print_ ? "P" : b == preview_ ? "V" : "G";
        });
        connect(b, &QPushButton::clicked, this, [this] { RunAction(); });
    }
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);

    connect(presealed_, &QCheckBox::toggled, this, [this] { UpdateDependentBoxes(); });
    connect(export_, &QCheckBox::toggled, this, [this] { UpdateDependentBoxes(); });
    connect(browse_, &QPushButton::clicked, this, [this] {
        const QString file = prompter_.ChooseSaveFile("File Location", exportPath_->text(),
                                                      "Excel workbook (*.xlsx)");
        if (!file.isEmpty()) exportPath_->setText(SpreadsheetPath(file, session_));
    });
    connect(sort_, &QComboBox::currentIndexChanged, this, [this] { RebuildEmployeeLists(); });
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { Search(t); });
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] { ShowCustomisedBoxes(); });
    UpdateDependentBoxes();

    // Creation and showing: the lists, the range from the first to the last employee.
    try {
        FillGrid(employees_, GridEmployees(c_, session_));
        FillGrid(departments_, CodeList(c_, QStringLiteral("DEP")));
        FillGrid(costCentres_, CodeList(c_, QStringLiteral("CST")));
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    RebuildEmployeeLists();
    if (from_->count() > 0) {
        from_->setCurrentIndex(0);
        to_->setCurrentIndex(to_->count() - 1);
    }
    pages_->setCurrentIndex(0);
    ShowPickCounts();
    resize(960, 640);
}

QHBoxLayout* TQrFormMenu::ClearRow(QTableWidget* grid, QWidget* page) {
    auto* row = new QHBoxLayout;
    auto* clear = new QPushButton("C&lear", page);
    clear->setAutoDefault(false);
    clear->setToolTip("Unpick every row of this page");
    connect(clear, &QPushButton::clicked, grid, &QTableWidget::clearSelection);
    row->addStretch(1);
    row->addWidget(clear);
    clearButtons_ << clear;
    return row;
}

void TQrFormMenu::ShowPickCounts() {
    // A pick narrows the forms; a clerk must see that one is standing before he prints.
    const struct {
        int Tab;
        const char* Caption;
        const QTableWidget* Grid;
    } pages[] = {{1, "EMPLOYEE", employees_},
                 {2, "DEPARTMENT", departments_},
                 {3, "COST CENTRE", costCentres_}};
    QStringList parts;
    for (const auto& p : pages) {
        const int n = static_cast<int>(p.Grid->selectionModel()->selectedRows().size());
        pages_->setTabText(p.Tab, n == 0 ? QString::fromLatin1(p.Caption)
                                         : QStringLiteral("%1 (%2)").arg(p.Caption).arg(n));
        if (n > 0)
            parts << QStringLiteral("%1 %2").arg(n).arg(
                p.Tab == 1   ? (n == 1 ? "employee" : "employees")
                : p.Tab == 2 ? (n == 1 ? "department" : "departments")
                             : (n == 1 ? "cost centre" : "cost centres"));
    }
    picks_->setText(parts.isEmpty() ? QStringLiteral("Picked: none (all employees of the range)")
                                    : QStringLiteral("Picked: ") + parts.join(", "));
}

QString TQrFormMenu::PickText() const {
    return picks_->text();
}

QPushButton* TQrFormMenu::ClearButton(int page) const {
    return page >= 1 && page <= clearButtons_.size() ? clearButtons_[page - 1] : nullptr;
}

TQrFormMenu::~TQrFormMenu() {
    DeleteUserIr8ar(c_, session_, prompter_);
}

QCheckBox* TQrFormMenu::AddBox(QWidget* parent, const QString& caption, bool checked) {
    auto* b = new QCheckBox(caption, parent);
    b->setChecked(checked);
    boxes_ << b;
    return b;
}

QCheckBox* TQrFormMenu::Box(const QString& caption) const {
    for (QCheckBox* b : boxes_)
        if (b->text() == caption) return b;
    return nullptr;
}

void TQrFormMenu::UpdateDependentBoxes() {
    PrintOptions o;
    o.PrintMode = mode_;
    o.Presealed.Checked = presealed_->isChecked();
    signature_->setVisible(SignatureBoxShown(o));
    const bool exporting = export_->isChecked();
    exportLabel_->setVisible(exporting);
    exportPath_->setVisible(exporting);
    browse_->setVisible(exporting);
}

void TQrFormMenu::ShowCustomisedBoxes() {
    customised_->setVisible(true);
    department_->setVisible(true);
}

void TQrFormMenu::FillGrid(QTableWidget* grid, const std::vector<ListEntry>& rows) {
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(rows[static_cast<size_t>(r)].Code));
        grid->setItem(r, 1, new QTableWidgetItem(rows[static_cast<size_t>(r)].Name));
    }
}

QStringList TQrFormMenu::Picked(const QTableWidget* grid) {
    QStringList out;
    for (const QModelIndex& i : grid->selectionModel()->selectedRows(0)) out << i.data().toString();
    return out;
}

void TQrFormMenu::Search(const QString& text) {
    if (text.isEmpty()) return;
    for (int col : {0, 1})
        for (int r = 0; r < employees_->rowCount(); ++r)
            if (employees_->item(r, col)->text().startsWith(text, Qt::CaseInsensitive)) {
                employees_->selectionModel()->setCurrentIndex(employees_->model()->index(r, 0),
                                                              QItemSelectionModel::NoUpdate);
                employees_->scrollToItem(employees_->item(r, 0));
                return;
            }
}

void TQrFormMenu::RebuildEmployeeLists() {
    const QString from = from_->currentData().toString();
    const QString to = to_->currentData().toString();
    try {
        const auto rows = LookupEmployees(c_, session_, sort_->currentIndex());
        FillLookup(from_, rows);
        FillLookup(to_, rows);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return;
    }
    Choose(from_, from);
    Choose(to_, to);
}

PrintOptions TQrFormMenu::Options() const {
    PrintOptions o = InitialOptions(mode_, session_);
    o.ActionLetter = letter_;
    o.EmployeeFrom = from_->currentData().toString();
    o.EmployeeTo = to_->currentData().toString();
    o.SortIndex = sort_->currentIndex();
    o.PickedEmployees = Picked(employees_);
    o.PickedDepartments = Picked(departments_);
    o.PickedCostCentres = Picked(costCentres_);
    o.Presealed.Checked = presealed_->isChecked();
    o.SupplementaryOnly.Checked = supplementary_->isChecked();
    o.Ir8eHeading.Checked = ir8e_->isChecked();
    o.EmployeeNumber.Checked = employeeNumber_->isChecked();
    o.NoServiceYears.Checked = serviceYears_->isChecked();
    o.PostalCode.Checked = postalCode_->isChecked();
    o.CurrentYearOnly.Checked = currentYear_->isChecked();
    o.CustomisedForm.Checked = customised_->isChecked();
    o.Department.Checked = department_->isChecked();
    o.RemoveSignatureStatement.Checked = signature_->isChecked();
    o.KeepFundCents.Checked = fundCents_->isChecked();
    o.NoTruncate.Checked = noTruncate_->isChecked();
    o.StaffExclusion.Checked = staffExclusion_->isChecked();
    o.BatchKind = batch_->currentData().toString();
    o.FundChoice = fund_->currentIndex();
    o.ExportSpreadsheet = export_->isChecked();
    o.ExportPath = exportPath_->text();
    return o;
}

PrintActionResult TQrFormMenu::RunAction() {
    const PrintOptions options = Options();
    print_->setEnabled(false);
    preview_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor goes back to normal while the preview or a message waits for the user.
    struct CursorBack : ReportOutput {
        ReportOutput& inner;
        explicit CursorBack(ReportOutput& o) : inner(o) {}
        bool Print(const Document& d) override { return inner.Print(d); }
        void Preview(const Document& d) override {
            QApplication::restoreOverrideCursor();
            inner.Preview(d);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } cursorBack(output_);
    ReportServices services{c_, session_, prompter_, cursorBack, launcher_};
    const PrintActionResult result = RunPrintAction(services, progress_, options);
    if (result.Ran) {
        original_->setText(QString::number(result.OriginalCount));
        amended_->setText(QString::number(result.AmendedCount));
        ir21_->setText(QString::number(result.Ir21Count));
    }
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    print_->setEnabled(true);
    preview_->setEnabled(true);
    return result;
}

bool TQrFormMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == print_)
            letter_ = QStringLiteral("P");
        else if (watched == preview_)
            letter_ = QStringLiteral("V");
        else if (watched == generate_)
            letter_ = QStringLiteral("G");
    }
    return QDialog::eventFilter(watched, event);
}

void TQrFormMenu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10) {
        ShowCustomisedBoxes();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter runs the action with the button that last had the focus; before any, as a preview.
        RunAction();
        return;
    }
    QDialog::keyPressEvent(event);
}

void OpenPrintDialog(WindowContext& w, int printMode) {
    GuiReportOutput output(w.Session, w.Prompt, w.Parent);
    DesktopSpreadsheetLauncher launcher(w.Prompt);
    TQrFormMenu dialog(w.Data, w.Session, w.Prompt, w.Bar, printMode, output, &launcher, w.Parent);
    output.SetParent(&dialog);
    dialog.exec();
}

}  // namespace ye::gui
