/*
 * Shows one employee's monthly IR8S rows and CPF refund rows in two editable grids, and moves them
 * between the grids and the `ir8a` storage functions. Choosing an employee sets `empNo_` and
 * refills both grids from storage. Generate refills only the IR8S grid with computed months. Each
 * Save parses every cell first and writes nothing if one cell fails. Amounts are printed with two
 * decimals and dates as dd/MM/yyyy, the same text the parsers accept back. A refund row's record
 * number rides in its first cell's `Qt::UserRole` data, with 0 meaning the row was never saved.
 */
#include "gui/ir8a/TFormIr8s.h"

#include "app/main_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ye::gui {

namespace {
// Column codes in grid order. Only their count bounds the fill and parse loops, and their text
// names the column in parse errors.
const QStringList kIr8sColumns = {"PERIOD",     "CPFOWWAGE",  "CPFAWWAGE", "OWCPFEMPER",
                                  "OWCPFEMPEE", "AWCPFEMPER", "AWCPFEMPEE"};
const QStringList kRefundColumns = {"ADD_WAGES", "ADD_FROM_DATE", "ADD_TO_DATE",    "ADD_PAY_DATE",
                                    "EE_REFUND", "EE_INT",        "REFUND_EE_DATE", "ER_REFUND",
                                    "ER_INT",    "REFUND_ER_DATE"};

// The grids' headings, in the columns' order: words a payroll officer reads.
const QStringList kIr8sHeadings = {"Period",
                                   "Ordinary Wages",
                                   "Additional Wages",
                                   "Employer CPF on Ordinary Wages",
                                   "Employee CPF on Ordinary Wages",
                                   "Employer CPF on Additional Wages",
                                   "Employee CPF on Additional Wages"};
const QStringList kRefundHeadings = {"Additional Wages",
                                     "Wages From",
                                     "Wages To",
                                     "Paid On",
                                     "Employee Refund",
                                     "Employee Interest",
                                     "Refunded to Employee On",
                                     "Employer Refund",
                                     "Employer Interest",
                                     "Refunded to Employer On"};

// An invalid or null date shows as an empty cell, which `ParseDate` turns back into a null date,
// so a blank date survives a save.
QString DateText(const QDate& d) {
    return d.isValid() ? d.toString("dd/MM/yyyy") : QString();
}

// Starts with no rows and one column per heading. Rows are added by the Fill methods and by
// `InsertRefund`.
QTableWidget* Grid(const QStringList& headers, QWidget* parent) {
    auto* g = new QTableWidget(0, headers.size(), parent);
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return g;
}

// A cell that has no item reads as empty. Trimming lets " 12.50 " parse as an amount.
QString Cell(const QTableWidget* g, int r, int c) {
    return g->item(r, c) ? g->item(r, c)->text().trimmed() : QString();
}

// An empty cell is accepted as a default `Money` rather than rejected. Only non-empty text that
// `Money::Parse` refuses makes the whole save fail.
bool ParseMoney(const QString& text, Money* out) {
    if (text.isEmpty()) {
        *out = Money();
        return true;
    }
    const auto m = Money::Parse(text);
    if (!m) return false;
    *out = *m;
    return true;
}

// Empty text gives a null date and succeeds. Anything else must match dd/MM/yyyy and be a real
// date, so "31/02/2024" fails.
bool ParseDate(const QString& text, QDate* out) {
    if (text.isEmpty()) {
        *out = QDate();
        return true;
    }
    *out = QDate::fromString(text, "dd/MM/yyyy");
    return out->isValid();
}

// Auto-default is off so that Enter pressed while editing a grid cell does not trigger whichever
// button the dialog would treat as default.
QPushButton* Button(const QString& text, QWidget* parent, QHBoxLayout* row) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}
}  // namespace

TFormIr8s::TFormIr8s(Connection& c, const SessionContext& session, Prompter& prompter,
                     QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter),
      employees_(new QComboBox(this)), ir8s_(Grid(kIr8sHeadings, this)),
      refunds_(Grid(kRefundHeadings, this)) {
    setWindowTitle("IR8S FORM");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Employee", this));
    top->addWidget(employees_, 1);
    auto* previous = Button("&Previous", this, top);
    auto* next = Button("&Next", this, top);
    auto* ir8sButtons = new QHBoxLayout;
    auto* generate = Button("&Generate", this, ir8sButtons);
    auto* saveIr8s = Button("&Save IR8S", this, ir8sButtons);
    auto* deleteIr8s = Button("&Delete IR8S", this, ir8sButtons);
    ir8sButtons->addStretch(1);
    auto* refundButtons = new QHBoxLayout;
    auto* insert = Button("&Insert Refund", this, refundButtons);
    auto* saveRefunds = Button("Sa&ve Refunds", this, refundButtons);
    auto* deleteRefund = Button("De&lete Refund", this, refundButtons);
    auto* deleteAll = Button("Delete &All Refunds", this, refundButtons);
    refundButtons->addStretch(1);
    auto* close = Button("&Close", this, refundButtons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel("IR8S (dates as DD/MM/YYYY)", this));
    layout->addWidget(ir8s_, 2);
    layout->addLayout(ir8sButtons);
    layout->addWidget(new QLabel("Refunds of excess CPF contributions", this));
    layout->addWidget(refunds_, 1);
    layout->addLayout(refundButtons);
    resize(1100, 640);

    // A database error here leaves the employee list empty but still opens the dialog.
    try {
        for (const Row& r : EmployeesByNric(c_, session_))
            employees_->addItem(r.Text("EMP_NO") + "  " + r.Text("EMP_NAME"), r.Text("EMP_NO"));
        employees_->model()->sort(0);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    // The list is filled and sorted before this connection is made, so filling it triggers no
    // `ShowEmployee`. The first employee is shown explicitly at the end of the constructor.
    connect(employees_, &QComboBox::currentIndexChanged, this,
            [this](int i) { ShowEmployee(employees_->itemData(i).toString()); });
    // The index is clamped, so Previous on the first entry and Next on the last (for example index
    // 4 of 5 gives `min(4, 5)`) set the same index and nothing reloads.
    connect(previous, &QPushButton::clicked, this,
            [this] { employees_->setCurrentIndex(std::max(0, employees_->currentIndex() - 1)); });
    connect(next, &QPushButton::clicked, this, [this] {
        employees_->setCurrentIndex(
            std::min(employees_->count() - 1, employees_->currentIndex() + 1));
    });
    connect(generate, &QPushButton::clicked, this, &TFormIr8s::Generate);
    connect(saveIr8s, &QPushButton::clicked, this, [this] { SaveIr8s(); });
    connect(deleteIr8s, &QPushButton::clicked, this, &TFormIr8s::DeleteIr8s);
    connect(insert, &QPushButton::clicked, this, &TFormIr8s::InsertRefund);
    connect(saveRefunds, &QPushButton::clicked, this, [this] { SaveRefunds(); });
    connect(deleteRefund, &QPushButton::clicked, this, &TFormIr8s::DeleteRefund);
    connect(deleteAll, &QPushButton::clicked, this, &TFormIr8s::DeleteAllRefunds);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    if (employees_->count() > 0) ShowEmployee(employees_->itemData(0).toString());
}

// `empNo_` is set before reading, so even if a read throws, later saves and deletes target this
// employee while the grids keep what they last showed.
void TFormIr8s::ShowEmployee(const QString& empNo) {
    empNo_ = empNo;
    try {
        FillIr8s(ir8a::ReadIr8sMonths(c_, session_, empNo));
        FillRefunds(ir8a::ReadRefunds(c_, session_, empNo));
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
}

// The grid is emptied first, so an empty vector leaves it empty. The `values` array follows the
// heading order and has as many entries as there are columns.
void TFormIr8s::FillIr8s(const std::vector<ir8a::Ir8sMonth>& months) {
    ir8s_->setRowCount(0);
    for (const auto& m : months) {
        const int r = ir8s_->rowCount();
        ir8s_->insertRow(r);
        const QString values[] = {m.Period,
                                  m.CpfOwWage.Text(2),
                                  m.CpfAwWage.Text(2),
                                  m.OwCpfEmper.Text(2),
                                  m.OwCpfEmpee.Text(2),
                                  m.AwCpfEmper.Text(2),
                                  m.AwCpfEmpee.Text(2)};
        for (int c = 0; c < kIr8sColumns.size(); ++c)
            ir8s_->setItem(r, c, new QTableWidgetItem(values[c]));
    }
}

// Same fill as `FillIr8s`, plus the stored `RecNo` on column 0 so that a later save updates this
// record and a delete can find it.
void TFormIr8s::FillRefunds(const std::vector<ir8a::RefundRow>& rows) {
    refunds_->setRowCount(0);
    for (const auto& f : rows) {
        const int r = refunds_->rowCount();
        refunds_->insertRow(r);
        const QString values[] = {f.AddWages.Text(2),       DateText(f.AddFromDate),
                                  DateText(f.AddToDate),    DateText(f.AddPayDate),
                                  f.EeRefund.Text(2),       f.EeInt.Text(2),
                                  DateText(f.RefundEeDate), f.ErRefund.Text(2),
                                  f.ErInt.Text(2),          DateText(f.RefundErDate)};
        for (int c = 0; c < kRefundColumns.size(); ++c)
            refunds_->setItem(r, c, new QTableWidgetItem(values[c]));
        refunds_->item(r, 0)->setData(Qt::UserRole, f.RecNo);
    }
}

// Replaces only the IR8S grid with computed months and stores nothing. The user must press Save
// IR8S to keep them.
void TFormIr8s::Generate() {
    if (empNo_.isEmpty()) return;
    try {
        FillIr8s(ir8a::GenerateIr8sMonths(c_, session_, empNo_));
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
}

// Period is copied as text without checking. Columns 1 to 6 map in order onto the six amounts
// through `amounts[c - 1]`. The first unparsable cell sets `*error` and returns an empty vector,
// so callers must check `error`, not emptiness: an empty grid also gives an empty vector.
std::vector<ir8a::Ir8sMonth> TFormIr8s::Ir8sRows(QString* error) const {
    std::vector<ir8a::Ir8sMonth> months;
    for (int r = 0; r < ir8s_->rowCount(); ++r) {
        ir8a::Ir8sMonth m;
        m.Period = Cell(ir8s_, r, 0);
        Money* amounts[] = {&m.CpfOwWage,  &m.CpfAwWage,  &m.OwCpfEmper,
                            &m.OwCpfEmpee, &m.AwCpfEmper, &m.AwCpfEmpee};
        for (int c = 1; c < kIr8sColumns.size(); ++c)
            if (!ParseMoney(Cell(ir8s_, r, c), amounts[c - 1])) {
                *error =
                    QStringLiteral("%1 of %2 is not an amount.").arg(kIr8sColumns[c], m.Period);
                return {};
            }
        // The totals are derived rather than read from the grid. For example, 200.00 ordinary plus
        // 50.00 additional employee CPF gives an `EmployeeCpf` of 250.00.
        m.EmployeeCpf = m.OwCpfEmpee + m.AwCpfEmpee;
        m.EmployerCpf = m.OwCpfEmper + m.AwCpfEmper;
        months.push_back(m);
    }
    return months;
}

// Returns false for no employee, a parse error, a refusal text from `SaveIr8sMonths`, or a
// database error. Each failure is shown to the user except the first.
bool TFormIr8s::SaveIr8s() {
    if (empNo_.isEmpty()) return false;
    QString error;
    const auto months = Ir8sRows(&error);
    if (!error.isEmpty()) {
        prompter_.Warning(error);
        return false;
    }
    try {
        const QString refused = ir8a::SaveIr8sMonths(c_, session_, empNo_, months);
        if (!refused.isEmpty()) {
            prompter_.Warning(refused);
            return false;
        }
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return false;
    }
    return true;
}

// The grid is cleared only after the delete call returns, so a database error keeps the rows on
// screen.
void TFormIr8s::DeleteIr8s() {
    if (empNo_.isEmpty() || !prompter_.AskYesNo("Delete All IR8S record ? ")) return;
    try {
        ir8a::DeleteAllIr8s(c_, session_, empNo_);
        ir8s_->setRowCount(0);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
}

// Every cell gets an empty item so that `Cell` and `item(r, 0)` always find one. `RecNo` 0 marks
// the row as new. No employee is needed until it is saved.
void TFormIr8s::InsertRefund() {
    const int r = refunds_->rowCount();
    refunds_->insertRow(r);
    for (int c = 0; c < kRefundColumns.size(); ++c) refunds_->setItem(r, c, new QTableWidgetItem());
    refunds_->item(r, 0)->setData(Qt::UserRole, 0);
    refunds_->setCurrentCell(r, 0);
}

// `RecNo` falls back to 0 when column 0 has no item.
std::vector<ir8a::RefundRow> TFormIr8s::RefundRows(QString* error) const {
    std::vector<ir8a::RefundRow> rows;
    for (int r = 0; r < refunds_->rowCount(); ++r) {
        ir8a::RefundRow f;
        f.RecNo = refunds_->item(r, 0) ? refunds_->item(r, 0)->data(Qt::UserRole).toLongLong() : 0;
        // Exactly one of `amounts[c]` and `dates[c]` is non-null for each column: amounts at 0, 4,
        // 5, 7 and 8, dates at 1, 2, 3, 6 and 9. The null entry decides which parser runs.
        Money* amounts[] = {&f.AddWages, nullptr, nullptr,     nullptr,  &f.EeRefund,
                            &f.EeInt,    nullptr, &f.ErRefund, &f.ErInt, nullptr};
        QDate* dates[] = {nullptr, &f.AddFromDate,  &f.AddToDate, &f.AddPayDate, nullptr,
                          nullptr, &f.RefundEeDate, nullptr,      nullptr,       &f.RefundErDate};
        for (int c = 0; c < kRefundColumns.size(); ++c) {
            const bool ok = amounts[c] ? ParseMoney(Cell(refunds_, r, c), amounts[c])
                                       : ParseDate(Cell(refunds_, r, c), dates[c]);
            if (!ok) {
                *error = QStringLiteral("%1 of refund line %2 is not %3.")
                             .arg(kRefundColumns[c])
                             .arg(r + 1)
                             .arg(amounts[c] ? "an amount" : "a date (DD/MM/YYYY)");
                return {};
            }
        }
        rows.push_back(f);
    }
    return rows;
}

// All rows are parsed before any is saved, so one bad cell stores nothing.
bool TFormIr8s::SaveRefunds() {
    if (empNo_.isEmpty()) return false;
    QString error;
    auto rows = RefundRows(&error);
    if (!error.isEmpty()) {
        prompter_.Warning(error);
        return false;
    }
    try {
        // Rows are saved in grid order. A `DbError` stops the loop, and rows before the failing
        // one have already gone through `SaveRefund`.
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            // Warnings are only shown and never stop the save.
            for (const QString& w :
                 ir8a::RefundWarnings(rows[static_cast<size_t>(r)], session_.IncomeYearText))
                prompter_.Warning(w);
            ir8a::SaveRefund(c_, session_, empNo_, rows[static_cast<size_t>(r)]);
            // Copies the row's `RecNo`, as it stands after `SaveRefund`, back onto column 0, where
            // `RefundRows` and `DeleteRefund` read it.
            refunds_->item(r, 0)->setData(Qt::UserRole, rows[static_cast<size_t>(r)].RecNo);
        }
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return false;
    }
    return true;
}

// Works on the current row without checking `empNo_`.
void TFormIr8s::DeleteRefund() {
    const int r = refunds_->currentRow();
    if (r < 0 || !prompter_.AskYesNo("Delete record ?")) return;
    const qint64 recNo =
        refunds_->item(r, 0) ? refunds_->item(r, 0)->data(Qt::UserRole).toLongLong() : 0;
    try {
        // A row with `RecNo` 0 was never stored, so it is only removed from the grid. A database
        // error keeps the row.
        if (recNo > 0) ir8a::DeleteRefund(c_, recNo);
        refunds_->removeRow(r);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
}

// As with `DeleteIr8s`, the grid is emptied only after the delete call returns.
void TFormIr8s::DeleteAllRefunds() {
    if (empNo_.isEmpty() || !prompter_.AskYesNo("Delete All Refund record ? ")) return;
    try {
        ir8a::DeleteAllRefunds(c_, session_, empNo_);
        refunds_->setRowCount(0);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
}

}  // namespace ye::gui
