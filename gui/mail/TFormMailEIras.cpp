/*
 * Runs the dialog for mailing IRAS documents and passwords to employees chosen from a saved query.
 * `Reload` fills `list_` and the grid from the current formula and sort column. Row clicks and the
 * select commands keep `marks_`, a list of employee numbers that `PaintMarks` shows as yellow
 * rows. Each send goes through `RunServices` and a `mail::` function over `marks_`, then `EndRun`
 * clears the marks. `ApplyProtocol` shows only the tab and menu actions of the profile's protocol
 * (SMTP, Exchange or Lotus Notes). `settings_` is read when the dialog is built, may change during
 * the session (for example the PDF reader), and is written back with the memo in `done`.
 */
#include "gui/mail/TFormMailEIras.h"

#include "app/main_window.h"
#include "gui/mail/TFormUserProfile.h"
#include "gui/reports/TReportPreview.h"
#include "gui/reports/report_output_gui.h"
#include "mail/eiras_documents.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ye::gui {

namespace {
// Indexed like the grid's columns. Entry 0 is blank for the "Send To?" column, and entries 1 to 4
// are the order columns `SortByColumn` passes to `Reload`.
const char* const kColumns[] = {"", "EMP_NO", "EMP_NAME", "EMAIL_AC_NO", "DEPARTMENT_CODE"};
}

// The viewer runs apart from this process, so closing the dialog does not close it. The result is
// false only when the program cannot be started.
bool DetachedPdfViewer::Open(const QString& program, const QString& file) {
    return QProcess::startDetached(program, {file});
}

// `settings_` is read first because the memo text, `ServerText` and the preview folder depend on
// it.
TFormMailEIras::TFormMailEIras(WindowContext& w, const MailWindowServices& services)
    : QDialog(w.Parent), w_(w), services_(services), menu_(new QMenuBar(this)),
      query_(new QComboBox(this)), grid_(new QTableWidget(this)), pages_(new QTabWidget(this)),
      status_(new QLabel(QStringLiteral("Ready to send"), this)), bar_(new QProgressBar(this)),
      server_(new QLabel(this)), exchange_(new QLabel(this)), memo_(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Voran Software : Mail E - IRAS"));
    settings_ = mail::ReadMailSettings(services_.SettingsPath, w_.Session.UserId);

    // Each action is kept in `actions_` so that `Action` can find it by caption. `ApplyProtocol`
    // looks up these exact captions and dereferences the result, so a caption changed here must
    // change there too.
    auto addAction = [this](QMenu* menu, const QString& caption, auto slot) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, slot);
        actions_ << a;
        return a;
    };
    // An injected MAPI is used when one is given, otherwise the default. The connection's status
    // text goes straight into the `exchange_` label.
    exchangeConnection_ = std::make_unique<mail::ExchangeConnection>(
        services_.Mapi ? *services_.Mapi : mail::DefaultExchangeMapi(),
        [this](const QString& text) { exchange_->setText(text); });
    QMenu* admin = menu_->addMenu(QStringLiteral("Administrator"));
    QMenu* send = admin->addMenu(QStringLiteral("Send"));
    addAction(send, QStringLiteral("IRAS By SMTP"), [this] { SendIras(); });
    addAction(send, QStringLiteral("IRAS By Exchange Server"),
              [this] { SendByExchange(mail::MailKind::Documents); });
    addAction(send, QStringLiteral("IRAS By Lotus Note"),
              [this] { SendByLotusNotes(mail::MailKind::Documents); });
    addAction(send, QStringLiteral("Password By SMTP"), [this] { SendPasswords(); });
    addAction(send, QStringLiteral("Password By Exchange Server"),
              [this] { SendByExchange(mail::MailKind::Passwords); });
    addAction(send, QStringLiteral("Password By Lotus Notes"),
              [this] { SendByLotusNotes(mail::MailKind::Passwords); });
    QMenu* setting = admin->addMenu(QStringLiteral("Setting"));
    addAction(setting, QStringLiteral("User Profile"), [this] { UserProfile(); });
    addAction(setting, QStringLiteral("Login to MS Exchange"), [this] { LoginExchange(); });
    addAction(setting, QStringLiteral("Log off MS Exchange Server"), [this] { LogOffExchange(); });
    addAction(admin, QStringLiteral("Preview IRAS Report"), [this] { Preview(); });
    addAction(admin, QStringLiteral("View/Edit Password"), [this] { EditPasswords(); });
    addAction(admin, QStringLiteral("Generate password for all employees"),
              [this] { GeneratePasswords(); });
    addAction(admin, QStringLiteral("Exit"), [this] { reject(); });

    // Query panel.
    auto* queryRow = new QHBoxLayout;
    auto* queryLabel = new QLabel(QStringLiteral("Select Query"), this);
    queryLabel->setBuddy(query_);
    queryRow->addWidget(queryLabel);
    queryRow->addWidget(query_, 1);
    auto addButton = [this](QLayout* layout, const QString& name, const QString& caption,
                            auto slot) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        layout->addWidget(b);
        buttons_ << b;
        return b;
    };
    addButton(queryRow, "RefreshQuery", QStringLiteral("Refresh Query"),
              [this] { RefreshQuery(); });
    addButton(queryRow, "SelectAll", QStringLiteral("Select &All"), [this] { SelectAll(); });
    addButton(queryRow, "UnselectAll", QStringLiteral("Unselect All"), [this] { UnselectAll(); });
    addButton(queryRow, "FieldEditor", QStringLiteral("Field Editor"), [this] { FieldEditor(); });
    // The index of "ALL" is taken before `addItem`, so it is the new item's index. That query
    // becomes current when it exists, otherwise the combo stays on its first entry.
    try {
        int all = -1;
        for (const LookupRow& r : SavedSelections(w_.Data)) {
            if (r.Code == QLatin1String("ALL")) all = query_->count();
            query_->addItem(r.Code + QStringLiteral(" - ") + r.Description, r.Code);
        }
        if (all >= 0) query_->setCurrentIndex(all);
    } catch (const DbError& e) {
        w_.Prompt.Error(e.Message);
    }

    // The employee list.
    grid_->setColumnCount(5);
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Send To?"), QStringLiteral("Employee No"), QStringLiteral("Employee Name"),
         QStringLiteral("Email Address"), QStringLiteral("Dept. Code")});
    // Qt's own selection is off: marking is held in `marks_` and painted by `PaintMarks`, and
    // clicks reach `ClickRow`.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->verticalHeader()->setVisible(false);
    grid_->setColumnWidth(0, 70);
    grid_->setColumnWidth(1, 100);
    grid_->setColumnWidth(2, 200);
    grid_->setColumnWidth(3, 220);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Shift is read at the moment of the click to choose between marking a range and toggling one
    // row.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) {
        ClickRow(row, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFormMailEIras::SortByColumn);
    // This popup's Select All marks only the rows shown, whereas the button's `SelectAll` re-runs
    // the chosen query's clause.
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu popup(this);
        popup.addAction(QStringLiteral("Select All"), this, &TFormMailEIras::SelectAllListed);
        popup.addAction(QStringLiteral("Unselect All"), this, &TFormMailEIras::UnselectAll);
        popup.exec(grid_->viewport()->mapToGlobal(at));
    });

    // Pages.
    auto* option = new QWidget(pages_);
    auto* optionColumn = new QVBoxLayout(option);
    auto* optionRow = new QHBoxLayout;
    optionColumn->addLayout(optionRow);
    addButton(optionRow, "Profile", QStringLiteral("User Profile"), [this] { UserProfile(); });
    addButton(optionRow, "Preview", QStringLiteral("Preview"), [this] { Preview(); });
    addButton(optionRow, "EditPasswords", QStringLiteral("View/Edit Password"),
              [this] { EditPasswords(); });
    addButton(optionRow, "GeneratePasswords", QStringLiteral("Generate Password"),
              [this] { GeneratePasswords(); });
    addButton(optionRow, "OptionSelectAll", QStringLiteral("Select All"), [this] { SelectAll(); });
    addButton(optionRow, "OptionClear", QStringLiteral("Clear"), [this] { UnselectAll(); });
    addButton(optionRow, "Close", QStringLiteral("Close"), [this] { reject(); });
    // The stored message text, kept in the working folder between sessions.
    auto* memoLabel = new QLabel(QStringLiteral("&Message"), option);
    memoLabel->setBuddy(memo_);
    // The memo is created with the dialog as parent and moved onto the Option page here.
    memo_->setParent(option);
    memo_->setMaximumHeight(60);
    memo_->setPlainText(mail::ReadMailMemo(settings_.TempDir));
    optionColumn->addWidget(memoLabel);
    optionColumn->addWidget(memo_);
    pages_->addTab(option, QStringLiteral("Option"));

    // The three protocol pages are built but not added. `ApplyProtocol` adds at most one of them
    // after the Option tab.
    smtpPage_ = new QWidget(pages_);
    auto* smtpRow = new QHBoxLayout(smtpPage_);
    addButton(smtpRow, "SmtpIras", QStringLiteral("Send IRAS"), [this] { SendIras(); });
    // Both SMTP document buttons run the same `SendIras`.
    addButton(smtpRow, "SmtpIras2", QStringLiteral("Send IRAS Documents"), [this] { SendIras(); });
    addButton(smtpRow, "SmtpPassword", QStringLiteral("Send Password"),
              [this] { SendPasswords(); });
    exchangePage_ = new QWidget(pages_);
    auto* exchangeRow = new QHBoxLayout(exchangePage_);
    addButton(exchangeRow, "ExchangeIras", QStringLiteral("Send IRAS"),
              [this] { SendByExchange(mail::MailKind::Documents); });
    addButton(exchangeRow, "ExchangePassword", QStringLiteral("Send Password"),
              [this] { SendByExchange(mail::MailKind::Passwords); });
    lotusPage_ = new QWidget(pages_);
    auto* lotusRow = new QHBoxLayout(lotusPage_);
    addButton(lotusRow, "LotusIras", QStringLiteral("Send IRAS"),
              [this] { SendByLotusNotes(mail::MailKind::Documents); });
    addButton(lotusRow, "LotusPassword", QStringLiteral("Send Password"),
              [this] { SendByLotusNotes(mail::MailKind::Passwords); });

    // Status bar.
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(status_, 2);
    statusRow->addWidget(bar_, 1);
    statusRow->addWidget(server_, 2);
    statusRow->addWidget(exchange_, 2);
    // Range 0 to 1 at value 0. `EndRun` returns the bar to its minimum after each run.
    bar_->setRange(0, 1);
    bar_->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu_);
    layout->addLayout(queryRow);
    layout->addWidget(grid_, 1);
    layout->addWidget(pages_);
    layout->addLayout(statusRow);
    resize(760, 560);
    setFixedSize(size());

    // Must run after every action exists, because it dereferences `Action` results. The first load
    // uses the empty starting `formula_`, ordered by employee number.
    ApplyProtocol();
    server_->setText(ServerText());
    Reload(QStringLiteral("EMP_NO"));
}

TFormMailEIras::~TFormMailEIras() = default;

// Linear search for the first action whose text matches. Returns null when none does.
QAction* TFormMailEIras::Action(const QString& caption) const {
    for (auto* a : actions_)
        if (a->text() == caption) return a;
    return nullptr;
}

// Finds a button by the object name given in `addButton`. Returns null when none matches.
QPushButton* TFormMailEIras::Button(const QString& name) const {
    for (auto* b : buttons_)
        if (b->objectName() == name) return b;
    return nullptr;
}

QString TFormMailEIras::StatusText() const {
    return status_->text();
}

QString TFormMailEIras::ServerText() const {
    return QStringLiteral("Server:") + settings_.Smtp;
}

QString TFormMailEIras::ExchangeText() const {
    return exchange_->text();
}

bool TFormMailEIras::ExchangeOpen() const {
    return exchangeConnection_->IsOpen();
}

// If reading the profile fails or no profile exists, `protocol` stays empty, no protocol tab is
// shown and every send action is hidden.
void TFormMailEIras::ApplyProtocol() {
    QString protocol;
    try {
        if (const auto p = mail::ReadMailProfile(w_.Data)) protocol = p->Protocol;
    } catch (const DbError& e) {
        w_.Prompt.Error(e.Message);
    }
    while (pages_->count() > 1) pages_->removeTab(1);
    const bool smtp = protocol == QLatin1String(mail::protocols::Smtp);
    const bool exchange = protocol == QLatin1String(mail::protocols::Exchange);
    const bool lotus = protocol == QLatin1String(mail::protocols::LotusNotes);
    if (smtp) pages_->addTab(smtpPage_, QStringLiteral("SMTP"));
    if (exchange) pages_->addTab(exchangePage_, QStringLiteral("MS Exchange"));
    if (lotus) pages_->addTab(lotusPage_, QStringLiteral("Lotus Notes"));
    Action(QStringLiteral("IRAS By SMTP"))->setVisible(smtp);
    Action(QStringLiteral("Password By SMTP"))->setVisible(smtp);
    Action(QStringLiteral("IRAS By Exchange Server"))->setVisible(exchange);
    Action(QStringLiteral("Password By Exchange Server"))->setVisible(exchange);
    Action(QStringLiteral("Login to MS Exchange"))->setVisible(exchange);
    Action(QStringLiteral("Log off MS Exchange Server"))->setVisible(exchange);
    Action(QStringLiteral("IRAS By Lotus Note"))->setVisible(lotus);
    Action(QStringLiteral("Password By Lotus Notes"))->setVisible(lotus);
    // When Exchange is chosen but no session is open, the label states that it is not connected.
    if (exchange && !exchangeConnection_->IsOpen())
        exchange_->setText(QString::fromLatin1(mail::kExchangeNotConnected));
}

// `order_` is kept so that later reloads (such as after a zipped send) reuse the same order.
void TFormMailEIras::Reload(const QString& orderColumn) {
    order_ = orderColumn;
    try {
        list_ = mail::MailEmployeeList(w_.Data, w_.Session, formula_, order_);
    } catch (const DbError& e) {
        // On a query error the list, and with it the grid, becomes empty, and the message blames
        // the query formula.
        list_.clear();
        w_.Prompt.Error(
            QStringLiteral(
                "Please correct Query expert formula. Error found in query selection : ") +
            QStringLiteral("\r") + e.Message);
    }
    // `setRowCount` first cuts or extends the grid to the list's size. `setItem` then replaces
    // each cell's item, and the table deletes the old one.
    grid_->setRowCount(static_cast<int>(list_.size()));
    for (int i = 0; i < static_cast<int>(list_.size()); ++i) {
        const auto& r = list_[static_cast<size_t>(i)];
        const QStringList cells = {QString(), r.EmpNo, r.Name, r.Email, r.Department};
        for (int c = 0; c < cells.size(); ++c) grid_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    // Marks of employees no longer listed go.
    const QStringList listed = ListedEmployees();
    QStringList kept;
    for (const QString& m : marks_)
        if (listed.contains(m)) kept << m;
    marks_ = kept;
    PaintMarks();
}

// Indexes `list_` by grid row, so the two must have the same length, which `Reload` ensures.
// Unmarked cells get a default brush back, except column 0, which takes the button face colour.
void TFormMailEIras::PaintMarks() {
    const QColor face = palette().color(QPalette::Button);
    for (int i = 0; i < grid_->rowCount(); ++i) {
        const bool marked = marks_.contains(list_[static_cast<size_t>(i)].EmpNo);
        for (int c = 0; c < grid_->columnCount(); ++c) {
            QTableWidgetItem* item = grid_->item(i, c);
            if (!item) continue;
            if (c == 0) {
                item->setText(marked ? QStringLiteral("Yes") : QString());
                item->setBackground(marked ? QColor(Qt::yellow) : face);
            } else {
                item->setBackground(marked ? QColor(Qt::yellow) : QBrush());
                item->setForeground(marked ? QColor(Qt::black) : QBrush());
            }
        }
    }
}

QStringList TFormMailEIras::ListedEmployees() const {
    QStringList out;
    for (const auto& r : list_) out << r.EmpNo;
    return out;
}

// Rows outside `list_` are ignored.
void TFormMailEIras::ClickRow(int row, bool shift) {
    if (row < 0 || row >= static_cast<int>(list_.size())) return;
    // A shift-click marks every row from the last clicked one to this one, inclusive and in either
    // direction, and never unmarks. For example, last 2 and row 5 marks 2, 3, 4 and 5, while last
    // 2 and row 0 walks 2, 1, 0.
    if (shift && lastClicked_ >= 0) {
        const int step = row >= lastClicked_ ? 1 : -1;
        for (int i = lastClicked_; i != row + step; i += step) {
            const QString emp = list_[static_cast<size_t>(i)].EmpNo;
            if (!marks_.contains(emp)) marks_ << emp;
        }
    } else {
        // A plain click toggles the one row.
        const QString emp = list_[static_cast<size_t>(row)].EmpNo;
        if (marks_.contains(emp))
            marks_.removeAll(emp);
        else
            marks_ << emp;
    }
    // Set after both kinds of click, so the next shift-click ranges from here.
    lastClicked_ = row;
    grid_->setCurrentCell(row, 1);
    PaintMarks();
}

// Adds every listed employee to the existing marks without duplicating any.
void TFormMailEIras::SelectAllListed() {
    for (const auto& r : list_)
        if (!marks_.contains(r.EmpNo)) marks_ << r.EmpNo;
    PaintMarks();
}

void TFormMailEIras::UnselectAll() {
    marks_.clear();
    lastClicked_ = -1;
    PaintMarks();
}

// Uses the query chosen in the combo, even if Refresh Query has not been pressed for it. The marks
// are replaced by what `SelectAllMarks` returns.
void TFormMailEIras::SelectAll() {
    const QString code = query_->currentData().toString();
    try {
        const SqlClause clause = mail::MailSelectionClause(w_.Data, code, w_.Prompt);
        const QStringList chosen = mail::SelectAllMarks(w_.Data, w_.Session, clause, list_);
        marks_.clear();
        ShowProgress(w_.Bar, static_cast<int>(chosen.size()), QString());
        for (const QString& emp : chosen) {
            w_.Bar.SetMessage(QStringLiteral("Process Employee# ") + emp);
            // A false result from `StepProgress` stops the loop early and keeps the employees
            // marked so far.
            if (!StepProgress(w_.Bar)) break;
            marks_ << emp;
        }
        CloseProgress(w_.Bar);
    } catch (const DbError& e) {
        // The progress display is closed on the error path too, before the message is shown.
        CloseProgress(w_.Bar);
        w_.Prompt.Error(e.Message);
    }
    PaintMarks();
}

// A failed clause read leaves `formula_` empty, so the reload runs without a clause. The sort
// order is reset to employee number.
void TFormMailEIras::RefreshQuery() {
    const QString code = query_->currentData().toString();
    try {
        formula_ = mail::MailSelectionClause(w_.Data, code, w_.Prompt);
    } catch (const DbError& e) {
        w_.Prompt.Error(e.Message);
        formula_ = {};
    }
    Reload(QStringLiteral("EMP_NO"));
}

// Any header click clears the marks first. Column 0 does nothing more.
void TFormMailEIras::SortByColumn(int column) {
    UnselectAll();
    if (column <= 0 || column >= 5) return;  // "Send To?" only clears the marks
    Reload(QString::fromLatin1(kColumns[column]));
}

// Bundles the window's data, prompter, progress bar and clock with the injected sender, encryptor,
// zip writer and current settings for the `mail::` run functions.
mail::MailRunServices TFormMailEIras::RunServices() {
    mail::MailRunServices s{w_.Data,  w_.Session,       w_.Prompt,           w_.Bar,
                            w_.Today, services_.Sender, services_.Encryptor, services_.Zip,
                            settings_};
    // `processEvents` repaints the status label while a long send holds the event loop.
    s.Status = [this](const QString& text) {
        status_->setText(text);
        QCoreApplication::processEvents();
    };
    s.ShowReport = [this](const reports::Document& doc) { ShowCheckingReport(doc); };
    return s;
}

bool TFormMailEIras::CheckMarks() {
    if (!marks_.isEmpty()) return true;
    w_.Prompt.Information(QStringLiteral("No employee has been selected."));
    return false;
}

// The marks are cleared after every run, whatever its result, so a repeat send must re-mark the
// employees.
void TFormMailEIras::EndRun() {
    UnselectAll();
    bar_->setValue(bar_->minimum());
    server_->setText(ServerText());
}

// Every send returns an empty result when nothing is marked.
mail::MailRunResult TFormMailEIras::SendIras() {
    if (!CheckMarks()) return {};
    auto services = RunServices();
    bool qvn = false;
    // A failure to read `QvnSetting` stops the send before anything is mailed.
    try {
        qvn = mail::QvnSetting(w_.Data);
    } catch (const DbError& e) {
        w_.Prompt.Error(e.Message);
        return {};
    }
    // `QvnSetting` chooses between one mail per employee and a single zipped batch. Only the
    // zipped path reloads the list afterwards, keeping the current order.
    const mail::MailRunResult r = qvn ? mail::SendDocumentsPerEmployee(services, marks_, true)
                                      : mail::SendZippedDocuments(services, marks_);
    EndRun();
    if (!qvn) Reload(order_);
    return r;
}

mail::MailRunResult TFormMailEIras::SendPasswords() {
    if (!CheckMarks()) return {};
    auto services = RunServices();
    const mail::MailRunResult r = mail::SendPasswordsBySmtp(services, marks_);
    EndRun();
    return r;
}

// Uses the connection opened by Login to MS Exchange, which stays shared for the dialog's
// lifetime.
mail::MailRunResult TFormMailEIras::SendByExchange(mail::MailKind kind) {
    if (!CheckMarks()) return {};
    auto services = RunServices();
    const mail::MailRunResult r =
        mail::SendByExchange(services, *exchangeConnection_, marks_, kind);
    EndRun();
    return r;
}

mail::MailRunResult TFormMailEIras::SendByLotusNotes(mail::MailKind kind) {
    if (!CheckMarks()) return {};
    auto services = RunServices();
    // The injected Notes automation is used when one is given, otherwise the default.
    const mail::MailRunResult r = mail::SendByLotusNotes(
        services, services_.Notes ? *services_.Notes : mail::DefaultNotesAutomation(), marks_,
        kind);
    EndRun();
    return r;
}

void TFormMailEIras::LoginExchange() {
    mail::LoginToExchange(*exchangeConnection_, w_.Prompt);
}

void TFormMailEIras::LogOffExchange() {
    mail::LogOffExchange(*exchangeConnection_, w_.Prompt);
}

// Printing from the preview uses the session's printer index. An injected `ShowPreview` replaces
// the modal, maximized display.
void TFormMailEIras::ShowCheckingReport(const reports::Document& doc) {
    TReportPreview preview(
        doc,
        [this](const reports::Document& d) {
            PrintDocument(d, w_.Session.PrinterIndex, w_.Prompt);
        },
        this);
    preview.setWindowTitle(QStringLiteral("Mail IRAS Checking Report"));
    preview.SetZoom(73);
    if (services_.ShowPreview) {
        services_.ShowPreview(preview);
        return;
    }
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

// Previews the grid's current row, not the marked ones.
void TFormMailEIras::Preview() {
    const int row = grid_->currentRow();
    if (row < 0 || row >= static_cast<int>(list_.size())) return;
    // The reader program is asked for once. It stays in `settings_` and is written back in `done`.
    // A cancel or blank entry stops the preview.
    if (settings_.PdfReader.isEmpty()) {
        bool ok = false;
        const QString program = QInputDialog::getText(
            this, QStringLiteral("Acrobat Reader File Name"),
            QStringLiteral("Enter the path for the Acrobat Reader to view the form"),
            QLineEdit::Normal, QStringLiteral("xdg-open"), &ok);
        if (!ok || program.trimmed().isEmpty()) return;
        settings_.PdfReader = program.trimmed();
    }
    // The folder is created on first use and kept until `done`, so repeated previews share it.
    if (!previewFolder_) previewFolder_ = std::make_unique<mail::RunFolder>(settings_.TempDir);
    const QString emp = list_[static_cast<size_t>(row)].EmpNo;
    try {
        for (const mail::EirasRow& doc : mail::EirasDocumentsOf(w_.Data, w_.Session, emp)) {
            const QString path = previewFolder_->File(mail::DocumentFileName(emp, doc.Type));
            QString error;
            // A file that cannot be written is reported and skipped, and the remaining documents
            // are still tried.
            if (!mail::WritePrivateFile(path, doc.Report, &error)) {
                w_.Prompt.Error(error);
                continue;
            }
            // The path is recorded with the folder, so the copy is removed with it in `done`.
            previewFolder_->Files() << path;
            if (!services_.Viewer.Open(settings_.PdfReader, path))
                w_.Prompt.Error(QStringLiteral("The program cannot be started: ") +
                                settings_.PdfReader);
        }
    } catch (const DbError& e) {
        w_.Prompt.Error(e.Message);
    }
}

// Lists every employee shown, whether marked or not.
void TFormMailEIras::EditPasswords() {
    OpenChangePassword(w_, ListedEmployees());
}

void TFormMailEIras::GeneratePasswords() {
    mail::GenerateMailPasswords(w_.Data, w_.Prompt);
}

// The profile may change the protocol, so the tabs and actions are set again afterwards.
void TFormMailEIras::UserProfile() {
    OpenUserProfile(w_.Data, w_.Prompt, this);
    ApplyProtocol();
}

// Opens without blocking, deletes itself on close, and only shows the display names read from the
// settings file.
void TFormMailEIras::FieldEditor() {
    auto* editor = new QDialog(this);
    editor->setObjectName(QStringLiteral("FieldEditor"));
    editor->setWindowTitle(QStringLiteral("Field Editor"));
    editor->setAttribute(Qt::WA_DeleteOnClose);
    const std::vector<mail::MailFieldName> names = mail::ReadMailFieldNames(services_.SettingsPath);
    auto* list = new QTableWidget(static_cast<int>(names.size()), 3, editor);
    list->setHorizontalHeaderLabels(
        {QStringLiteral("Section"), QStringLiteral("Field"), QStringLiteral("Display Name")});
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->setVisible(false);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const auto& n = names[static_cast<size_t>(i)];
        list->setItem(i, 0, new QTableWidgetItem(n.Section));
        list->setItem(i, 1, new QTableWidgetItem(n.Field));
        list->setItem(i, 2, new QTableWidgetItem(n.DisplayName));
    }
    list->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(editor);
    if (names.empty())
        layout->addWidget(
            new QLabel(QStringLiteral("No display names are kept in the settings file."), editor));
    layout->addWidget(list);
    auto* close = new QPushButton(QStringLiteral("Close"), editor);
    connect(close, &QPushButton::clicked, editor, &QDialog::accept);
    layout->addWidget(close);
    editor->resize(420, 320);
    editor->open();
}

// `done` runs for accept, reject and window close alike, so the memo and settings are written on
// every exit.
void TFormMailEIras::done(int result) {
    // The message text is kept in the working folder; preview copies go with their folder; the
    // settings are kept (failures are ignored).
    mail::WriteMailMemo(settings_.TempDir, memo_->toPlainText());
    previewFolder_.reset();
    mail::WriteMailSettings(services_.SettingsPath, settings_);
    QDialog::done(result);
}

// The viewer lives on this stack frame while the modal dialog runs.
void OpenMailEIras(WindowContext& w) {
    DetachedPdfViewer viewer;
    TFormMailEIras dialog(w, {mail::DefaultMailSender(), mail::DefaultPdfEncryptor(),
                              mail::DefaultZipWriter(), viewer, mail::DefaultMailSettingsPath()});
    dialog.exec();
}

// If the rows cannot be read, the dialog is not shown.
void OpenChangePassword(WindowContext& w, const QStringList& employees) {
    std::vector<mail::PasswordRow> rows;
    try {
        rows = mail::MailPasswordRows(w.Data, employees, w.Today.Today());
    } catch (const DbError& e) {
        w.Prompt.Error(e.Message);
        return;
    }
    QDialog dialog(w.Parent);
    dialog.setWindowTitle(QStringLiteral("Change Password"));
    auto* grid = new QTableWidget(static_cast<int>(rows.size()), 3, &dialog);
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("EMP NO"), QStringLiteral("EMP NAME"), QStringLiteral("Password")});
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto& r = rows[static_cast<size_t>(i)];
        // The number and name cells are read-only, so only the password column can raise a save.
        auto* no = new QTableWidgetItem(r.EmpNo);
        no->setFlags(no->flags() & ~Qt::ItemIsEditable);
        auto* name = new QTableWidgetItem(r.Name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grid->setItem(i, 0, no);
        grid->setItem(i, 1, name);
        grid->setItem(i, 2, new QTableWidgetItem(r.Password));
    }
    grid->setColumnWidth(0, 100);
    grid->setColumnWidth(1, 280);
    grid->setColumnWidth(2, 140);
    // Connected after the grid is filled, so filling it saves nothing. Each finished edit of a
    // password cell saves at once.
    QObject::connect(grid, &QTableWidget::cellChanged, &dialog, [&](int row, int column) {
        if (column != 2) return;
        // Only the first 16 characters are saved. A 20-character entry stores its first 16, while
        // the cell still shows all 20.
        const QString password = grid->item(row, 2)->text().left(16);
        try {
            mail::SaveMailPassword(w.Data, grid->item(row, 0)->text(), password);
        } catch (const DbError& e) {
            w.Prompt.Error(e.Message);
        }
    });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid);
    auto* close = new QPushButton(QStringLiteral("Close"), &dialog);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(close);
    dialog.resize(580, 420);
    // An edit in progress is posted when the window closes: the editor losing the focus
    // commits it.
    QObject::connect(&dialog, &QDialog::finished, grid, [] {
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    });
    dialog.exec();
}

}  // namespace ye::gui
