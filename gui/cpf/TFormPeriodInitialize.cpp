/*
 * Drives the CPF recalculation dialog and its two helper windows. On first show the dialog checks
 * that the income year exists in the database and closes itself when it does not. Process disables
 * the buttons and shows the run window, which receives the run, employee and end lines as the
 * CpfRunLog, then stores the result. A processed run accepts the dialog and, when it left memo
 * lines, opens a MEMO listing. RecalculationNote turns a result into the status bar text.
 */
#include "gui/cpf/TFormPeriodInitialize.h"

#include "data/connection.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ye::gui {

namespace {
// Lines kept in the window of a run; a long run shows its latest employees.
constexpr int MemoLineLimit = 2000;
}  // namespace

PayrollInitializationWindow::PayrollInitializationWindow(QWidget* parent)
    : QDialog(parent), caption_(new QLabel(this)), memo_(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Payroll Initialization"));
    memo_->setReadOnly(true);
    // The text box drops its oldest blocks beyond the limit, and lines_ is capped the same way in
    // EmployeeLine, so MemoLines matches what is shown.
    memo_->setMaximumBlockCount(MemoLineLimit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(memo_);
    resize(420, 320);
}

void PayrollInitializationWindow::RunStarted(const QString& caption) {
    // Each run starts empty: the queued, kept and shown lines all belong to one payroll run.
    pending_.clear();
    lines_.clear();
    memo_->clear();
    caption_->setText(caption);
}

void PayrollInitializationWindow::EmployeeLine(const QString& line) {
    // Lines are only queued here and reach the screen when RunEnded flushes. For example, 2500
    // lines keep the last 2000 in lines_.
    pending_ << line;
    lines_ << line;
    if (lines_.size() > MemoLineLimit) lines_.removeFirst();
}

void PayrollInitializationWindow::RunEnded(const QString& line) {
    EmployeeLine(line);
    Flush();
}

void PayrollInitializationWindow::Flush() {
    // One append per run: adding line by line would cost more than the run itself.
    if (!pending_.isEmpty()) memo_->appendPlainText(pending_.join(QLatin1Char('\n')));
    pending_.clear();
}

QString PayrollInitializationWindow::Caption() const {
    return caption_->text();
}
QStringList PayrollInitializationWindow::MemoLines() const {
    return lines_;
}

MemoListingWindow::MemoListingWindow(const QStringList& lines, QWidget* parent)
    : QDialog(parent), text_(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("MEMO"));
    text_->setReadOnly(true);
    text_->setPlainText(lines.join(QLatin1Char('\n')));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(560, 360);
}

QString MemoListingWindow::Text() const {
    return text_->toPlainText();
}

QString RecalculationNote(const cpf::CpfRecalcResult& result, const QDateTime& when) {
    if (result.Refused) return {};
    const QString at = when.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    // The noun follows the employee total in the stopped and error forms but the saved count in
    // the finished form. Stopped after 1 of 5 reads "employees", while finished with 1 saved reads
    // "employee".
    const QString employees =
        result.Employees == 1 ? QStringLiteral("employee") : QStringLiteral("employees");
    QString text;
    // Stopped is tested before Aborted, so a result with both flags reads as stopped.
    if (result.Stopped)
        text = QStringLiteral("CPF recalculation stopped after %1 of %2 %3 at %4")
                   .arg(result.Saved)
                   .arg(result.Employees)
                   .arg(employees, at);
    else if (result.Aborted)
        text = QStringLiteral("CPF recalculation ended by an error after %1 of %2 %3 at %4")
                   .arg(result.Saved)
                   .arg(result.Employees)
                   .arg(employees, at);
    else
        text =
            QStringLiteral("CPF recalculation finished for %1 %2 at %3")
                .arg(result.Saved)
                .arg(result.Saved == 1 ? QStringLiteral("employee") : QStringLiteral("employees"),
                     at);
    // Failures are added after any ending: two failed employees add "; 2 left as they were".
    if (!result.Failed.isEmpty())
        text += QStringLiteral("; %1 left as they were").arg(result.Failed.size());
    return text;
}

// Period is the income year followed by "01" and cycle is "E"; this file only exposes them through
// accessors.
TFormPeriodInitialize::TFormPeriodInitialize(Connection& data, SessionContext& session,
                                             Prompter& prompter, Progress& progress,
                                             QWidget* parent)
    : QDialog(parent), data_(data), session_(session), prompter_(prompter), progress_(progress),
      period_(session.IncomeYearText + QStringLiteral("01")), cycle_(QStringLiteral("E")),
      recalcWages_(new QCheckBox(QStringLiteral("Recalculate Ordinary/Additional Wages ?"), this)),
      clearVoluntary_(new QCheckBox(QStringLiteral("Clear  Voluntary record ?"), this)),
      excludeBonusp_(
          new QCheckBox(QStringLiteral("Excluding BONUSP  except for CPF Contribution "), this)),
      noBonuspInCpfMax_(
          new QCheckBox(QStringLiteral("Do not include BONUSP in the CPFMAX calculation?"), this)),
      process_(new QPushButton(QStringLiteral("&Process"), this)),
      cancel_(new QPushButton(QStringLiteral("&Cancel"), this)),
      runWindow_(new PayrollInitializationWindow(this)) {
    setWindowTitle(QStringLiteral("Period Initialize"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(
        QStringLiteral("                                  Process Pay Transaction"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    for (const char* text : {"This function will compute:", "1. Voluntary Contribution",
                             "2. Supplementary Bonus", "3. CPF contribution"})
        layout->addWidget(new QLabel(QString::fromLatin1(text), this));
    // These three start hidden until F10.
    for (QCheckBox* hidden : {recalcWages_, clearVoluntary_, excludeBonusp_}) {
        layout->addWidget(hidden);
        hidden->setVisible(false);
    }
    layout->addWidget(noBonuspInCpfMax_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(process_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    process_->setDefault(true);
    connect(process_, &QPushButton::clicked, this, &TFormPeriodInitialize::RecalculateCpf);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

cpf::CpfRecalcOptions TFormPeriodInitialize::Options() const {
    cpf::CpfRecalcOptions o;
    // isHidden rather than isVisible, so a box shown by F10 counts even while the dialog itself is
    // off screen.
    o.RecalcWages = !recalcWages_->isHidden() && recalcWages_->isChecked();
    o.ClearVoluntary = !clearVoluntary_->isHidden() && clearVoluntary_->isChecked();
    o.ExcludeBonusp = !excludeBonusp_->isHidden() && excludeBonusp_->isChecked();
    return o;
}

void TFormPeriodInitialize::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The year is checked on the first show only, not on every re-show.
    if (checkedYear_) return;
    checkedYear_ = true;
    bool hasYear = false;
    // A database error is reported and leaves hasYear false, so the dialog also closes with the
    // year message.
    try {
        hasYear = cpf::HasDatabaseYear(data_, session_.IncomeYearText);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    if (!hasYear) {
        // Closed once it is on screen, so that exec() returns.
        QTimer::singleShot(0, this, [this] {
            prompter_.Error(QStringLiteral("Database Year not defined ! "));
            reject();
        });
    }
}

void TFormPeriodInitialize::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10) {
        ShowHiddenOptions();
        return;
    }
    if (event->key() == Qt::Key_F11) {
        ClearBonusRecords();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormPeriodInitialize::ShowHiddenOptions() {
    for (QCheckBox* hidden : {recalcWages_, clearVoluntary_, excludeBonusp_})
        hidden->setVisible(true);
}

void TFormPeriodInitialize::ClearBonusRecords() {
    if (!prompter_.AskYesNo(QStringLiteral(
            "Are you sure you want to clear Bonus which affect the variance report?")))
        return;
    // On a database error the dialog stays open. On success it closes accepted while ran_ stays
    // false, so no status note follows.
    try {
        cpf::ClearEmpBonus(data_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return;
    }
    accept();
}

void TFormPeriodInitialize::RecalculateCpf() {
    // Both buttons stay disabled while the run blocks in this call, and are re-enabled before the
    // result is judged.
    process_->setEnabled(false);
    cancel_->setEnabled(false);
    runWindow_->show();
    result_ = cpf::RecalculateCpf(data_, session_, Options(), prompter_, progress_, runWindow_);
    runWindow_->hide();
    process_->setEnabled(true);
    cancel_->setEnabled(true);
    // A refused run keeps the dialog open and Ran false.
    if (result_.Refused) return;
    ran_ = true;
    // accept ends exec once this handler returns; the non-modal listing is shown after it.
    accept();
    if (!result_.MemoLines.isEmpty()) {
        // The listing outlives this dialog: it belongs to the window that opened it.
        listing_ = new MemoListingWindow(result_.MemoLines, parentWidget());
        // Deleted when closed; because listing_ is a QPointer, Listing returns null after that.
        listing_->setAttribute(Qt::WA_DeleteOnClose);
        listing_->show();
    }
}

}  // namespace ye::gui
