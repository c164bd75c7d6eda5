#pragma once
// "Login Dialog": ID (upper case, at most 8 characters, preset MASTER), password, print date;
// "&Login" (default) and "Log&out" (Alt+L and Alt+O). The fourth press of "&Login" closes it
// without a login.

#include "app/login.h"
#include "util/clock.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace ye::gui {

class TFormLogin : public QDialog {
    Q_OBJECT
public:
    TFormLogin(LoginService& login, SessionContext& session, const Clock& clock,
               QWidget* parent = nullptr);
    bool Accepted() const { return accepted_; }

    QLineEdit* IdEdit() const { return id_; }
    QLineEdit* PasswordEdit() const { return password_; }
    QDateEdit* PrintDateEdit() const { return printDate_; }
    QPushButton* LoginButton() const { return login_; }
    QPushButton* LogoutButton() const { return logout_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PressLogin();

    LoginService& service_;
    SessionContext& session_;
    const Clock& clock_;
    QLineEdit* id_;
    QLineEdit* password_;
    QDateEdit* printDate_;
    QPushButton* login_;
    QPushButton* logout_;
    bool accepted_ = false;
};

}  // namespace ye::gui
