/*
 * Builds the hub dialog: a grid of buttons, some with drop-down menus. Each entry is tied through
 * needs_ to the window name it opens, so ShowAvailability can enable only the entries whose window
 * the WindowRegistry has. Every opened window gets a WindowContext holding the shared connection,
 * session, prompter, progress and clock. Prepare fills the status panels and the E-IRAS menu's
 * visibility from the session. The Query entries change the session's selection and then call
 * Recount, which refreshes "Emp Size".
 */
#include "gui/app/TFormMain.h"

#include "app/employees.h"
#include "app/main_window.h"
#include "gui/app/TFormQueryGenerator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ye::gui {

TFormMain::TFormMain(Connection& data, SessionContext& session, Prompter& prompter,
                     Progress& progress, const Clock& clock, const WindowRegistry& registry,
                     QWidget* parent)
    : QDialog(parent), data_(data), session_(session), prompter_(prompter), progress_(progress),
      clock_(clock), registry_(registry), userPanel_(new QLabel(this)),
      sizePanel_(new QLabel(this)), queryPanel_(new QLabel(this)), notePanel_(new QLabel(this)) {
    setWindowTitle("Year End Program");
    auto* grid = new QGridLayout;

    // With a window name, clicking opens that window. Without one, the button only carries its
    // menu.
    AddButton("1.) Tax Line Setup", windows::TaxLineSetup);
    auto* settings = AddButton("2.) IRAS Settings");
    auto* settingsMenu = new QMenu(settings);
    // The entry is enabled by IrasParameterSetup, but a click goes through Parameters, which may
    // first open LinkedEmployeesGenerate.
    AddAction(
        settingsMenu, "Parameters", [this] { Parameters(); }, windows::IrasParameterSetup);
    AddWindowAction(settingsMenu, "Linked Employee Setup", windows::LinkedEmployees);
    settings->setMenu(settingsMenu);
    AddButton("3.) Recalculate CPF *", windows::PeriodInitialize);

    auto* report = AddButton("4.) IR8A Report");
    auto* reportMenu = new QMenu(report);
    AddWindowAction(reportMenu, "&IR8A Report", windows::PrintDialog(1));
    AddWindowAction(reportMenu, "IR8A &Checking Report", windows::PrintDialog(4));
    AddWindowAction(reportMenu, "Grand Total IR8A Checking Report ", windows::PrintDialog(5));
    // FORM E stays hidden until F9 is pressed.
    formE_ = AddWindowAction(reportMenu, "FORM E", windows::PrintDialog(99));
    formE_->setVisible(false);
    AddWindowAction(reportMenu, "Employee Medisave Report", windows::PrintDialog(50));
    AddWindowAction(reportMenu, "IR8A Checking Report Landscape format", windows::PrintDialog(100));
    // The submenu's own entries sit in eIrasMenu_, and reportMenu holds only its menu action.
    // Prepare later sets that action's visibility.
    eIrasMenu_ = reportMenu->addMenu("E- IRAS (For Email / Web Report)");
    eIrasMenuAction_ = eIrasMenu_->menuAction();
    AddWindowAction(eIrasMenu_, "E - IR8A Report", windows::PrintDialog(555));
    AddWindowAction(eIrasMenu_, "E - IR8S Report", windows::PrintDialog(101));
    AddWindowAction(eIrasMenu_, "E - Appendix 8A", windows::PrintDialog(102));
    AddWindowAction(eIrasMenu_, "E - Appendix 8B", windows::PrintDialog(103));
    AddAction(
        eIrasMenu_, "E - Pay History", [this] { PayHistoryGenerate(); },
        windows::PayHistoryGenerate);
    AddWindowAction(eIrasMenu_, "Mail E - IRAS", windows::MailEIras);
    // Has no window name, so it never enters needs_ and stays enabled.
    AddAction(eIrasMenu_, "Clear All E-IRAS Records", [this] { ClearAllEIras(); });
    AddWindowAction(reportMenu, "IR8A Adjustment", windows::AdjustmentRecord);
    AddWindowAction(reportMenu, "Year-End Check", windows::YearEndCheck);
    report->setMenu(reportMenu);

    auto* submission = AddButton("5.) e-Submission");
    auto* submissionMenu = new QMenu(submission);
    AddWindowAction(submissionMenu, "Income Tax Format", windows::IncomeTaxFormat);
    AddWindowAction(submissionMenu, "Crimson Logic Format", windows::CrimsonLogicFormat);
    AddWindowAction(submissionMenu, "IRAS File Checker", windows::FileChecker);
    submission->setMenu(submissionMenu);

    AddButton("Appendix 8A", windows::PrintDialog(3));
    AddButton("IR8S Report", windows::PrintDialog(2));
    AddButton("Benefits In Kind", windows::AdditionalEmployeeRecord);
    AddButton("Modify IR8S ", windows::ModifyIr8s);
    AddButton("MOSQ Setup", windows::MosqSetup);
    auto* voluntary = AddButton("Voluntary CPF Setup");
    auto* voluntaryMenu = new QMenu(voluntary);
    AddWindowAction(voluntaryMenu, "Singaporean", windows::VoluntarySetup);
    AddWindowAction(voluntaryMenu, "PR", windows::FundClass);
    voluntary->setMenu(voluntaryMenu);
    AddButton("Shares Option", windows::StockOption);
    AddButton("Global Allowance", windows::GlobalUpdate);

    auto* reports = AddButton("Reports");
    auto* reportsMenu = new QMenu(reports);
    AddWindowAction(reportsMenu, "&Voluntary Report", windows::VoluntaryReport);
    AddWindowAction(reportsMenu, "&Pay History Report By Employee", windows::PayHistoryReport);
    AddWindowAction(reportsMenu, "Appendix 8B Report", windows::Appendix8bReport);
    // Uses the literal window name "Bonus Record". It stays hidden until F9 is pressed.
    modifyBonus_ = AddWindowAction(reportsMenu, "Modify Bonus Record", "Bonus Record");
    modifyBonus_->setVisible(false);
    reports->setMenu(reportsMenu);

    // Added without a window, so its click handler and its needs_ entry are set up here. The
    // button is disabled while OpenWindow runs.
    auto* excess = AddButton("CPF Excess/Short");
    needs_.insert(excess, windows::CpfVarianceReport);
    connect(excess, &QPushButton::clicked, this, [this, excess] {
        excess->setEnabled(false);
        OpenWindow(windows::CpfVarianceReport);
        excess->setEnabled(true);
    });

    auto* query = AddButton("&Query");
    auto* queryMenu = new QMenu(query);
    AddAction(queryMenu, "Query Expert", [this] { QueryExpert(); });
    AddAction(queryMenu, "Query Selection", [this] { QuerySelection(); });
    AddAction(queryMenu, "Adhoc Query", [this] { AdhocQuery(); });
    // Kept so that Prepare can hide it when the session does not allow company selection.
    selectCompany_ = AddAction(queryMenu, "Select Company", [this] { SelectCompany(); });
    AddAction(queryMenu, "Quick Search By NRIC", [this] { QuickSearchByNric(); });
    query->setMenu(queryMenu);

    // Lays the buttons out column by column in five rows. Index 5 ("Appendix 8A") goes to row 0,
    // column 1. The 16 buttons fill four columns, and the last column holds only "&Query".
    for (int i = 0; i < buttons_.size(); ++i) grid->addWidget(buttons_[i], i % 5, i / 5);
    // Must run after every entry is added, because it reads needs_ and the finished menus.
    ShowAvailability();

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(userPanel_, 1);
    status->addWidget(sizePanel_, 1);
    status->addWidget(queryPanel_, 1);
    // The note panel gets twice the stretch of each of the other three panels.
    status->addWidget(notePanel_, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new QLabel("* Compulsory", this));
    layout->addWidget(status);
}

QPushButton* TFormMain::AddButton(const QString& caption, const QString& window) {
    auto* b = new QPushButton(caption, this);
    // Keeps Enter from clicking whichever button has focus.
    b->setAutoDefault(false);
    b->setMinimumWidth(190);
    if (!window.isEmpty()) {
        connect(b, &QPushButton::clicked, this, [this, window] { OpenWindow(window); });
        needs_.insert(b, window);
    }
    buttons_ << b;
    return b;
}

// run is moved into the slot. Every action is also kept in actions_ so Action can find it by
// caption.
QAction* TFormMain::AddAction(QMenu* menu, const QString& caption, std::function<void()> run,
                              const QString& window) {
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    actions_ << a;
    if (!window.isEmpty()) needs_.insert(a, window);
    return a;
}

QAction* TFormMain::AddWindowAction(QMenu* menu, const QString& caption, const QString& window) {
    return AddAction(
        menu, caption, [this, window] { OpenWindow(window); }, window);
}

QString TFormMain::NotAvailableTip() {
    return QStringLiteral("Not available in this version yet");
}

// The first pass enables each entry in needs_ by whether its window is registered. The second pass
// reads those states: a menu button is enabled if any entry is enabled, is not a separator, and is
// not an empty submenu. For example, "Voluntary CPF Setup" is enabled when VoluntarySetup or
// FundClass is registered. The E-IRAS submenu's action is never in needs_ and its menu has
// entries, so it always keeps "4.) IR8A Report" enabled.
void TFormMain::ShowAvailability() {
    // An entry is offered when its window is registered; a button with a menu is offered
    // while one of its entries is.
    for (auto it = needs_.begin(); it != needs_.end(); ++it) {
        const bool has = registry_.Has(it.value());
        if (auto* a = qobject_cast<QAction*>(it.key())) {
            a->setEnabled(has);
            a->setToolTip(has ? QString() : NotAvailableTip());
        } else if (auto* b = qobject_cast<QPushButton*>(it.key())) {
            b->setEnabled(has);
            b->setToolTip(has ? QString() : NotAvailableTip());
        }
    }
    for (QPushButton* b : buttons_) {
        QMenu* menu = b->menu();
        if (!menu) continue;
        bool any = false;
        for (QAction* a : menu->actions())
            any = any || (a->isEnabled() && (a->menu() == nullptr || !a->menu()->isEmpty()) &&
                          !a->isSeparator());
        b->setEnabled(any);
        b->setToolTip(any ? QString() : NotAvailableTip());
    }
}

void TFormMain::ShowStatusNote(const QString& text) {
    notePanel_->setText(text);
}

QString TFormMain::StatusNoteText() const {
    return notePanel_->text();
}

// The match is exact, including '&' and spaces. "Modify IR8S " needs its trailing space, and the
// query button is "&Query".
QPushButton* TFormMain::Button(const QString& caption) const {
    for (auto* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

QAction* TFormMain::Action(const QString& caption) const {
    for (auto* a : actions_)
        if (a->text() == caption) return a;
    return nullptr;
}

// PrepareMainWindow runs before the title and panels are read from the session. Setting the
// default locale affects all later QLocale formatting in the program.
void TFormMain::Prepare() {
    selectCompany_->setVisible(session_.SelectCompanyEnabled);
    PrepareMainWindow(data_, session_, prompter_);
    setWindowTitle(MainCaption(session_, session_.CompanyName));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Singapore));
    userPanel_->setText("User ID :" + session_.UserId);
    queryPanel_->setText("Query: " + session_.SelectionName);
    Recount();
    bool eIras = false;
    try {
        // If this check fails, the error is shown and the E-IRAS menu stays hidden.
        eIras = EIrasCommandsVisible(data_, session_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    eIrasMenuAction_->setVisible(eIras);
}

// On a DbError the count becomes 0 and the panel shows "Emp Size : 0".
void TFormMain::Recount() {
    try {
        count_ = static_cast<int>(VisibleEmployees(data_, session_).size());
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        count_ = 0;
    }
    sizePanel_->setText("Emp Size : " + QString::number(count_));
}

QString TFormMain::UserPanelText() const {
    return userPanel_->text();
}
QString TFormMain::SizePanelText() const {
    return sizePanel_->text();
}
QString TFormMain::QueryPanelText() const {
    return queryPanel_->text();
}

// After registry_.Open returns, the E- print dialogs 555, 101, 102 and 103 and PayHistoryGenerate
// trigger DeleteEIrasWithoutEmployee.
void TFormMain::OpenWindow(const QString& name) {
    WindowContext context{data_, session_, prompter_, progress_, clock_, this};
    registry_.Open(name, context);
    const bool eCommand = name == windows::PrintDialog(555) || name == windows::PrintDialog(101) ||
                          name == windows::PrintDialog(102) || name == windows::PrintDialog(103) ||
                          name == windows::PayHistoryGenerate;
    if (eCommand) DeleteEIrasWithoutEmployee(data_, prompter_);
}

// If EMPMERGE has no rows and the generator is registered, the generator opens first.
// IrasParameterSetup opens afterwards in every case, even after a DbError.
void TFormMain::Parameters() {
    try {
        const Row merged = SelectOne(data_, "SELECT COUNT(*) AS N FROM EMPMERGE");
        if (merged.Int("N") == 0 && registry_.Has(windows::LinkedEmployeesGenerate))
            OpenWindow(windows::LinkedEmployeesGenerate);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    OpenWindow(windows::IrasParameterSetup);
}

void TFormMain::PayHistoryGenerate() {
    OpenWindow(windows::PayHistoryGenerate);
}

void TFormMain::ClearAllEIras() {
    ClearAllEIrasRecords(data_, session_, prompter_);
}

void TFormMain::QuerySelection() {
    // The clause is cleared first. A cancel or an error therefore returns with no clause, while
    // the panel and the count are left unchanged.
    session_.SelectionClause = {};
    std::vector<LookupRow> rows;
    try {
        rows = SavedSelections(data_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return;
    }
    LookupSpec lookup{"Query Selection", {"CODE", "DESCRIPTION"}, {}, false};
    for (const auto& r : rows) lookup.Rows.push_back({r.Code, r.Description});
    const auto chosen = Chooser(lookup, this);
    if (!chosen) return;
    // The chooser's index maps straight onto rows, because the lookup rows were built in the same
    // order.
    const LookupRow& row = rows[static_cast<size_t>(*chosen)];
    try {
        ApplySavedSelection(data_, session_, row.Code, row.Description, prompter_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return;
    }
    queryPanel_->setText(SelectionStatusText(session_));
    Recount();
}

// The filter is cleared first. Choosing a row sets the filter, code, name and title together.
// Cancelling leaves the filter empty and reads the year's company name back.
void TFormMain::SelectCompany() {
    if (!session_.SelectCompanyEnabled) return;
    session_.PayrollCompanyFilter.clear();
    std::vector<LookupRow> rows;
    try {
        rows = PayrollCompanies(data_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return;
    }
    LookupSpec lookup{"Select Company", {"Company", "CODE"}, {}, false};
    for (const auto& r : rows) lookup.Rows.push_back({r.Description, r.Code});
    const auto chosen = Chooser(lookup, this);
    if (chosen) {
        const LookupRow& row = rows[static_cast<size_t>(*chosen)];
        session_.PayrollCompanyFilter = row.Code;
        session_.CompanyCode = row.Code;
        session_.CompanyName = row.Description;
        setWindowTitle(row.Description);
    } else {
        try {
            session_.CompanyName = YearCompanyName(data_, session_);
        } catch (const DbError& e) {
            prompter_.Error(e.Message);
        }
        setWindowTitle(session_.CompanyName);
    }
    Recount();
}

void TFormMain::QuickSearchByNric() {
    LookupSpec lookup{"Quick Search By NRIC",
                      {"NEW_IC", "EMP_NO", "EMP_NAME", "PAY_GROUP", "HIRED_DATE",
                       "TERMINATION_DATE", "LAST_PAYMENT_DATE"},
                      {},
                      true};
    try {
        for (const Row& r : EmployeesByNric(data_, session_)) {
            // Each date column is shown as dd/MM/yyyy.
            auto date = [&](const char* col) { return r.Date(col).toString("dd/MM/yyyy"); };
            lookup.Rows.push_back({r.Text("NEW_IC"), r.Text("EMP_NO"), r.Text("EMP_NAME"),
                                   r.Text("PAY_GROUP"), date("HIRED_DATE"),
                                   date("TERMINATION_DATE"), date("LAST_PAYMENT_DATE")});
        }
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return;
    }
    // The choice is ignored, so this lookup is only for viewing.
    Chooser(lookup, this);
}

void TFormMain::QueryExpert() {
    TFormQueryGenerator dialog(data_, session_, prompter_, this);
    dialog.exec();
    // Recounts however the dialog closed, since "&Close" there accepts.
    Recount();
}

void TFormMain::AdhocQuery() {
    TFormAdhocQuery dialog(data_, session_, prompter_, this);
    // Only Apply accepts the ad-hoc dialog, and Apply sets the session's selection.
    if (dialog.exec() == QDialog::Accepted) {
        queryPanel_->setText("Query: " + session_.SelectionName);
        Recount();
    }
}

QString TFormMain::CloseQuestion() {
    return QStringLiteral("Close the Year End Program and return to the company list ?");
}

// F9 reveals the hidden entries for the rest of the window's life. F10 opens the import only if it
// is registered. Esc without modifiers asks before closing. Any other key goes to QDialog.
void TFormMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F9) {
        modifyBonus_->setVisible(true);
        formE_->setVisible(true);
        return;
    }
    if (event->key() == Qt::Key_F10) {
        if (registry_.Has(windows::ImportShareOption)) OpenWindow(windows::ImportShareOption);
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // A stray Esc, meant for a dialog that has just closed, must not end the session.
        if (prompter_.AskYesNo(CloseQuestion())) reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ye::gui
