/*
 * Runs the company chooser that starts the program. It lists the companies of the company list
 * with their total staff, selects the first row, and selects the first company whose code begins
 * with the typed text. OK or a double-click hides the window and passes the chosen code, the
 * settings and the temporary folder prepared at construction to ye::OpenCompany; the window comes
 * back when that call returns, unless access is refused, which closes it. Run keeps its own event
 * loop until the dialog finishes, so hiding this window or closing others does not end the
 * program.
 */
#include "gui/app/TFormCompany.h"

#include "util/safe_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ye::gui {

TFormCompany::TFormCompany(const StartupSettings& settings, CompanyFrontEnd& frontEnd,
                           Prompter& prompter, Progress& progress, QWidget* parent)
    : QDialog(parent), settings_(settings), frontEnd_(frontEnd), prompter_(prompter),
      progress_(progress), model_(new CompanyListModel(this)), grid_(new QTableView(this)),
      search_(new QLineEdit(this)), searchNote_(new QLabel(this)), totalStaff_(new QLabel(this)),
      ok_(new QPushButton("&OK", this)), exit_(new QPushButton("Exit", this)) {
    // Without an error pointer any failure to create the VORANTMP folder goes unreported here.
    MakeFolder(settings_.ProgramFolder + "VORANTMP", nullptr);
    setWindowTitle(ProgramTitle());

    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(false);
    // Column 1 takes the spare width; the other columns keep their own.
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();

    auto* searchLabel = new QLabel("Search", this);
    searchLabel->setBuddy(search_);
    auto* top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(search_, 1);
    top->addWidget(searchNote_);

    auto* totalLabel = new QLabel("Total Staff", this);
    totalStaff_->setFrameShape(QFrame::Panel);
    totalStaff_->setFrameShadow(QFrame::Sunken);
    totalStaff_->setMinimumWidth(80);
    totalStaff_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(totalLabel);
    bottom->addWidget(totalStaff_);
    bottom->addStretch(1);
    bottom->addWidget(ok_);
    bottom->addWidget(exit_);
    ok_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
    resize(560, 420);

    connect(search_, &QLineEdit::textChanged, this, &TFormCompany::Search);
    connect(grid_, &QTableView::doubleClicked, this, [this] { OpenCompany(); });
    connect(ok_, &QPushButton::clicked, this, &TFormCompany::OpenCompany);
    connect(exit_, &QPushButton::clicked, this, [this] {
        // The open company data and the company list are released before the dialog finishes.
        data_.reset();
        list_.reset();
        accept();
    });

    // The list is loaded before the temporary folder is prepared, so a list error is shown before
    // any temporary-folder warning.
    Reload();

    QString warning;
    tempFolder_ = PrepareTempFolder(QDir::homePath(), &warning);
    if (!warning.isEmpty()) prompter_.Warning(warning);

    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The title carries the date the program file was last modified, day first.
    if (program.exists())
        setWindowTitle(ProgramTitle() + " " + program.lastModified().date().toString("dd/MM/yyyy"));
    // The clerk types the company code first.
    search_->setFocus();
}

TFormCompany::~TFormCompany() = default;

int TFormCompany::Run() {
    // Not exec(): hiding a dialog ends its exec() loop, and this window hides while a company
    // is open, so the program would end as soon as the main window or the login dialog closed.
    // No window is visible for a moment between the login dialog and the main window; that
    // must not end the program either.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QEventLoop loop;
    // finished carries the dialog's result code, which exit passes on as Run's return value.
    connect(this, &QDialog::finished, &loop, &QEventLoop::exit);
    show();
    return loop.exec();
}

bool TFormCompany::Reload() {
    // The previous list is released before it is opened again.
    list_.reset();
    QString error;
    list_ = OpenCompanyList(settings_, false, &error);
    std::vector<CompanyEntry> companies;
    bool ok = list_ != nullptr;
    if (!list_) {
        prompter_.Error(error);
    } else {
        try {
            companies = ReadCompanyList(*list_);
        } catch (const DbError& e) {
            prompter_.Error(e.Message);
            ok = false;
        }
    }
    // After an error companies stays empty, so the grid and the total show an empty list instead
    // of the old figures.
    totalStaff_->setText(QString::number(TotalStaffOf(companies)));
    model_->SetCompanies(std::move(companies));
    // SelectRow ignores row 0 when the list is empty.
    SelectRow(0);
    return ok;
}

void TFormCompany::SelectRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    grid_->selectRow(row);
    grid_->setCurrentIndex(model_->index(row, 0));
}

void TFormCompany::Search(const QString& text) {
    searchNote_->clear();
    // Emptying the search box keeps the current selection.
    if (text.isEmpty()) return;
    // Each keystroke searches again with the whole text, so typing "B" after "A" looks up codes
    // beginning with "AB".
    const int row = model_->FindByCodePrefix(text);
    if (row < 0) {
        searchNote_->setText(QStringLiteral("No company code begins with \"%1\"").arg(text));
        return;
    }
    SelectRow(row);
}

void TFormCompany::keyPressEvent(QKeyEvent* event) {
    // The list is read-only, so Esc has no edit to cancel; it must not end the program the way
    // a dialog's Esc would. "Exit" and the close box do that.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

QString TFormCompany::SearchNoteText() const {
    return searchNote_->text();
}

QString TFormCompany::CurrentCode() const {
    const QModelIndex i = grid_->currentIndex();
    if (!i.isValid()) return {};
    // The view's row indexes the model's companies directly, as the grid shows the model without a
    // proxy.
    return model_->Companies()[static_cast<size_t>(i.row())].Code;
}

QString TFormCompany::TotalStaffText() const {
    return totalStaff_->text();
}

void TFormCompany::OpenCompany() {
    const QString code = CurrentCode();
    if (code.isEmpty()) {
        prompter_.Warning("Please choose a company.");
        return;
    }
    // The chooser stays hidden while ye::OpenCompany runs and is shown again for any outcome but
    // NoAccess.
    hide();
    OpenCompanyRequest request{&settings_, code, tempFolder_};
    const OpenOutcome outcome = ye::OpenCompany(request, frontEnd_, prompter_, progress_, data_);
    if (outcome == OpenOutcome::NoAccess) {
        // The chooser marks that it closed itself, releases data and list, and reject finishes the
        // dialog, which ends Run's loop.
        ended_ = true;
        data_.reset();
        list_.reset();
        reject();
        return;
    }
    show();
}

}  // namespace ye::gui
