/*
 * Builds the login dialog and hands each press of "&Login" to the LoginService, which answers
 * whether to stay open, accept or log out. The dialog only records that answer in accepted_ and
 * closes to match. showEvent resets the password, the service and the print date on every showing,
 * so a dialog shown again starts fresh. An event filter on the ID and password edits selects their
 * whole text when they get focus or a click.
 */
#include "gui/app/TFormLogin.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace ye::gui {

namespace {
// Keeps the ID upper case as it is typed.
class UpperCaseValidator : public QRegularExpressionValidator {
public:
    // The pattern allows up to 8 characters and no lower-case letter. Because validate upper-cases
    // first, typing "master" becomes "MASTER" and passes.
    explicit UpperCaseValidator(QObject* parent)
        : QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^a-z]{0,8}")), parent) {}
    void fixup(QString& input) const override { input = input.toUpper(); }
    State validate(QString& input, int& pos) const override {
        input = input.toUpper();
        return QRegularExpressionValidator::validate(input, pos);
    }
};
}  // namespace

TFormLogin::TFormLogin(LoginService& login, SessionContext& session, const Clock& clock,
                       QWidget* parent)
    : QDialog(parent), service_(login), session_(session), clock_(clock), id_(new QLineEdit(this)),
      password_(new QLineEdit(this)), printDate_(new QDateEdit(this)),
      login_(new QPushButton("&Login", this)), logout_(new QPushButton("Log&out", this)) {
    setWindowTitle("Login Dialog");
    id_->setMaxLength(8);
    // The validator is parented to the ID edit, so it is deleted together with it.
    id_->setValidator(new UpperCaseValidator(id_));
    id_->setText("MASTER");
    password_->setEchoMode(QLineEdit::Password);
    printDate_->setDisplayFormat("dd/MM/yyyy");
    printDate_->setCalendarPopup(true);
    auto* form = new QFormLayout;
    form->addRow("ID :", id_);
    form->addRow("Password : ", password_);
    form->addRow("Print Date :", printDate_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(login_);
    buttons->addWidget(logout_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    login_->setDefault(true);
    login_->setAutoDefault(true);
    logout_->setAutoDefault(false);
    id_->installEventFilter(this);
    password_->installEventFilter(this);
    connect(login_, &QPushButton::clicked, this, &TFormLogin::PressLogin);
    connect(logout_, &QPushButton::clicked, this, [this] {
        accepted_ = false;
        reject();
    });
}

// Clears state before the base showEvent and sets focus after it. The preset ID can then be kept
// and only the password typed.
void TFormLogin::showEvent(QShowEvent* event) {
    password_->clear();
    service_.Reset();
    printDate_->setDate(clock_.Today());
    accepted_ = false;
    QDialog::showEvent(event);
    password_->setFocus();
}

bool TFormLogin::eventFilter(QObject* watched, QEvent* event) {
    // Clicking into the ID or password selects its whole text.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
        // The deferred call runs after QLineEdit has handled the focus or click itself, which
        // would otherwise place the cursor and drop the selection.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void TFormLogin::PressLogin() {
    // The ID is trimmed but the password is passed as typed.
    switch (service_.PressLogin(id_->text().trimmed(), password_->text(), printDate_->date(),
                                session_)) {
    // Stay keeps the dialog open for another attempt.
    case LoginStep::Stay:
        break;
    case LoginStep::Accepted:
        accepted_ = true;
        accept();
        break;
    case LoginStep::LoggedOut:
        accepted_ = false;
        reject();
        break;
    }
}

}  // namespace ye::gui
