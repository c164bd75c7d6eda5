#pragma once
// The login of a user into an opened company: passwords, rights, restriction clauses,
// printer and print date. The login dialog and the command line both drive it.

#include "app/session.h"
#include "util/prompter.h"

namespace ye {

struct LoginSettings {
    // yescrypt hash of the maintenance login's password ([SETTING] MAINTENANCEPASSWORD of
    // VORAN.ini); empty: the maintenance login is refused like any unknown ID.
    QString MaintenancePasswordHash;
    int PrinterCount = 0;  // printers installed on this machine
};

enum class LoginStep {
    Stay,      // a message was shown; the dialog stays open for another try
    Accepted,  // the session holds the user's rights and restrictions
    LoggedOut  // the dialog closes without a login (fourth try)
};

class LoginService {
public:
    LoginService(Connection& c, Prompter& prompter, LoginSettings settings);
    // When the dialog is shown: the attempt counter starts at 1.
    void Reset() { attempt_ = 1; }
    int Attempt() const { return attempt_; }
    // One press of "&Login".
    LoginStep PressLogin(const QString& id, const QString& password, const QDate& printDate,
                         SessionContext& session);

private:
    bool IsMasterPassword(const QString& id, const QString& password);
    LoginStep Establish(const QString& id, const QString& password, SessionContext& session);
    void UpgradeStoredPassword(const QString& table, const QString& stored, const QString& clear,
                               const QString& id);

    Connection& c_;
    Prompter& prompter_;
    LoginSettings settings_;
    int attempt_ = 1;
};

inline const char* const MaintenanceUser = "VUDURAZE";

}  // namespace ye
