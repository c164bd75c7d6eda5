#pragma once
// The login of a user into an opened company: passwords, rights, restriction clauses,
// printer and print date. The login dialog and the command line both drive it.

#include "app/session.h"
#include "util/prompter.h"

#include <functional>

namespace ye {

struct LoginSettings {
    // yescrypt hash of the maintenance login's password ([SETTING] MAINTENANCEPASSWORD of
    // VORAN.ini); empty: the maintenance login is refused like any unknown ID.
    QString MaintenancePasswordHash;
    int PrinterCount = 0;  // printers installed on this machine
    // Waits the given number of seconds before a login attempt of an ID that failed five
    // times or more in a row; empty: the thread sleeps.
    std::function<void(int seconds)> Wait = nullptr;
};

// Failed logins of one ID in a row, kept in the company's store (table LOGINFAIL) so that
// every program and process sees them; a successful login clears them. From the fifth on,
// each attempt first waits LoginDelaySeconds.
inline constexpr int LoginFailuresBeforeDelay = 5;
// 1, 2, 4, 8, 16, then 30 seconds at most.
int LoginDelaySeconds(int failures);
int LoginFailures(Connection& c, const QString& id);  // throws DbError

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
    LoginStep Attempt(const QString& id, const QString& password, SessionContext& session);
    void UpgradeStoredPassword(const QString& table, const QString& stored, const QString& clear,
                               const QString& id);

    Connection& c_;
    Prompter& prompter_;
    LoginSettings settings_;
    int attempt_ = 1;
};

inline const char* const MaintenanceUser = "VUDURAZE";

}  // namespace ye
