#pragma once
// One user's runs go one after the other. Every run that writes the user's result rows (IR8AR)
// and the files made from them holds the user's run lock from its start until its outputs are
// written: a second run of the same user ID (a second window, a second clerk sharing the ID,
// the command line beside the desktop) waits up to the busy timeout and then stops with
// "Another run of user X is in progress (since HH:MM, command)".
//
// PostgreSQL: a session advisory lock keyed on the company schema and the user; the holder's
// start and command are kept in RUNLOCK for the message. SQLite: an exclusive lock (flock) on
// the file "<database>.run-<user>.lock" beside the database, which holds the same details.
// Both locks go with the process that holds them: a killed run never blocks the next one.
//
// The lock is re-entrant on one connection: a run that holds it may call another that takes
// it (the IR8A computation takes it itself). The wait is the connection's busy timeout
// (SetBusyTimeout).

#include "data/connection.h"

#include <QString>

namespace ye {

// The name this process gives its runs in the lock ("yearend-cli submit-text"); without one
// (the desktop) each run names itself.
void SetProcessRunName(const QString& name);

class UserRunLock {
public:
    // Throws DbError with the message above when the lock stays taken for the busy timeout.
    // run names the run when the process has no name of its own.
    UserRunLock(Connection& c, const QString& userId, const QString& run);
    ~UserRunLock();
    UserRunLock(const UserRunLock&) = delete;
    UserRunLock& operator=(const UserRunLock&) = delete;

private:
    void Hold();
    void Release();
    Connection& c_;
    QString userId_;
    bool outer_ = false;
    int fd_ = -1;  // SQLite: the lock file
};

// The text of the refusal.
QString RunInProgressText(const QString& userId, const QString& since, const QString& command);

}  // namespace ye
