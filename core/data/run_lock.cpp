/*
 * Serialises one user's runs with a lock that goes with the holding process. PostgreSQL takes a
 * session advisory lock on two hashtext keys and upserts the holder's start time and command into
 * RUNLOCK. Other stores take an exclusive flock on a per-user file beside the database, whose
 * single line holds the same details. Attempts repeat every PollMs up to the connection's busy
 * timeout, and a process-wide count per Connection address makes only the outermost UserRunLock
 * take and release the lock.
 */
#include "data/run_lock.h"

#include "data/query.h"
#include "util/safe_files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <QUrl>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <map>
#include <mutex>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ye {

namespace {

const int PollMs = 200;

QString& ProcessRunName() {
    static QString name;
    return name;
}

// Open locks per connection (the lock is re-entrant on one connection).
std::map<const Connection*, int>& Depths() {
    // Keyed by the Connection's address and read or changed only under DepthsMutex; the outermost
    // lock erases its entry when it releases.
    static std::map<const Connection*, int> depths;
    return depths;
}
std::mutex& DepthsMutex() {
    static std::mutex m;
    return m;
}
int& DepthOf(const Connection& c) {
    return Depths()[&c];
}

// The connection's busy timeout as the store keeps it (SetBusyTimeout), in milliseconds.
int BusyTimeoutMs(Connection& c) {
    // A failed query gives 0, which leaves a single attempt before the refusal.
    QSqlQuery q(c.Database());
    const bool sqlite = c.Kind() == StoreKind::Sqlite;
    if (!q.exec(sqlite ? QStringLiteral("PRAGMA busy_timeout")
                       : QStringLiteral("SELECT current_setting('lock_timeout')")) ||
        !q.next())
        return 0;
    if (sqlite) return q.value(0).toInt();
    // "0", "1500ms", "30s", "2min"
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+)\\s*(ms|s|min|h)?$"));
    const QRegularExpressionMatch m = pattern.match(q.value(0).toString().trimmed());
    if (!m.hasMatch()) return 0;
    const qint64 n = m.captured(1).toLongLong();
    const QString unit = m.captured(2);
    // Example: "1500ms" gives 1500, "30s" 30000, "2min" 120000 and a bare "5000" 5000; the result
    // is capped at one day (86,400,000) so the int cast cannot overflow.
    const qint64 ms = unit == QLatin1String("ms")    ? n
                      : unit == QLatin1String("min") ? n * 60000
                      : unit == QLatin1String("h")   ? n * 3600000
                      : unit.isEmpty()               ? n
                                                     : n * 1000;
    return static_cast<int>(qMin<qint64>(ms, 24 * 3600000));
}

QString LockFileName(const Connection& c, const QString& userId) {
    // Percent-encoding keeps characters such as '/' in the user ID out of the path: user "a b"
    // gives "<database>.run-a%20b.lock".
    return c.Description() + QStringLiteral(".run-") +
           QString::fromLatin1(QUrl::toPercentEncoding(userId)) + QStringLiteral(".lock");
}

QString Details(const QString& command) {
    // Tabs and newlines in the command become spaces, so the single tab separates time from
    // command and the details stay one line; both readers split at that tab.
    return QDateTime::currentDateTime().toString(QStringLiteral("HH:mm")) + QLatin1Char('\t') +
           QString(command)
               .replace(QLatin1Char('\t'), QLatin1Char(' '))
               .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Waits for try() up to timeoutMs.
template <typename Try> bool WaitFor(int timeoutMs, Try attempt) {
    // Tries at least once, even for a timeout of 0, and never sleeps past the deadline: with 500
    // ms it tries at about 0, 200, 400 and 500 ms, then gives up.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (attempt()) return true;
        if (waited.elapsed() >= timeoutMs) return false;
        QThread::msleep(static_cast<unsigned long>(
            qMin<qint64>(PollMs, qMax<qint64>(1, timeoutMs - waited.elapsed()))));
    }
}

// The key is the pair (schema hash, user hash), so one user ID in two company schemas takes two
// different locks; :U is the user ID.
const char* const KeySql = "hashtext(current_schema()), hashtext(:U)";

void EnsureRunLockTable(Connection& c) {
    try {
        Execute(c, QStringLiteral("CREATE TABLE IF NOT EXISTS RUNLOCK (USERID VARCHAR(40) NOT "
                                  "NULL PRIMARY KEY, STARTED VARCHAR(5), COMMAND VARCHAR(200))"));
    } catch (const DbError&) {
        // Two first runs at the same moment: the other one made it.
        SelectOne(c, QStringLiteral("SELECT COUNT(*) AS N FROM RUNLOCK"));
    }
}

}  // namespace

void SetProcessRunName(const QString& name) {
    ProcessRunName() = name;
}

QString RunInProgressText(const QString& userId, const QString& since, const QString& command) {
    if (since.isEmpty() && command.isEmpty())
        return QStringLiteral("Another run of user %1 is in progress").arg(userId);
    return QStringLiteral("Another run of user %1 is in progress (since %2, %3)")
        .arg(userId, since, command);
}

UserRunLock::UserRunLock(Connection& c, const QString& userId, const QString& run)
    : c_(c), userId_(userId) {
    {
        const std::lock_guard<std::mutex> guard(DepthsMutex());
        // A nested lock on a connection that already holds one only raises the count; outer_ stays
        // false, so its destructor only lowers it again.
        if (DepthOf(c_) > 0) {
            ++DepthOf(c_);
            return;
        }
    }
    const QString details = Details(ProcessRunName().isEmpty() ? run : ProcessRunName());
    const int timeoutMs = BusyTimeoutMs(c_);
    if (c_.Kind() == StoreKind::Postgres) {
        const QString trySql = QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(%1) THEN 1 "
                                              "ELSE 0 END AS OK")
                                   .arg(QLatin1String(KeySql));
        const bool taken = WaitFor(timeoutMs, [&] {
            return SelectOne(c_, trySql, {{"U", userId_}}).Int("OK") == 1;
        });
        // The holder's row is read only for the message; with no RUNLOCK row or table the short
        // text is used.
        if (!taken) {
            Row holder;
            try {
                holder = SelectOne(
                    c_, QStringLiteral("SELECT STARTED, COMMAND FROM RUNLOCK WHERE USERID = :U"),
                    {{"U", userId_}});
            } catch (const DbError&) {
                // No details kept yet: the message goes without them.
            }
            throw DbError(
                RunInProgressText(userId_, holder.Text("STARTED"), holder.Text("COMMAND")));
        }
        // Held before the row is written, so the catch below can release the advisory lock through
        // Release.
        Hold();
        // Inside a caller's transaction no RUNLOCK row is written, so a refused second run shows
        // no details or an earlier run's.
        if (!c_.InTransaction()) {
            try {
                EnsureRunLockTable(c_);
                // One row per user, overwritten by each outermost lock: STARTED is the HH:mm field
                // and COMMAND the rest, cut to 200 characters to fit its column.
                Execute(c_,
                        QStringLiteral("INSERT INTO RUNLOCK (USERID, STARTED, COMMAND) VALUES "
                                       "(:U, :S, :C) ON CONFLICT (USERID) DO UPDATE SET "
                                       "STARTED = EXCLUDED.STARTED, COMMAND = EXCLUDED.COMMAND"),
                        {{"U", userId_},
                         {"S", details.section(QLatin1Char('\t'), 0, 0)},
                         {"C", details.section(QLatin1Char('\t'), 1).left(200)}});
            } catch (const DbError&) {
                // A constructor that throws gets no destructor call, so the lock must be released
                // here.
                Release();
                throw;
            }
        }
        return;
    }
    // An in-memory database has no other user.
    if (c_.Description() == QLatin1String(":memory:")) {
        Hold();
        return;
    }
    const QString path = LockFileName(c_, userId_);
    const QByteArray native = QFile::encodeName(path);
    // O_CREAT makes the file on the first run, O_NOFOLLOW refuses a symbolic link at that path,
    // and O_CLOEXEC keeps the descriptor out of programs this process executes.
    fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                 static_cast<mode_t>(NewFileMode(QFileInfo(path).absolutePath())));
    if (fd_ < 0)
        throw DbError(QStringLiteral("The run lock %1 cannot be opened: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    const bool taken = WaitFor(timeoutMs, [&] { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; });
    if (!taken) {
        char buffer[512] = {};
        const ssize_t n = ::pread(fd_, buffer, sizeof buffer - 1, 0);
        ::close(fd_);
        fd_ = -1;
        const QString held = n > 0 ? QString::fromUtf8(buffer, n).trimmed() : QString();
        throw DbError(RunInProgressText(userId_, held.section(QLatin1Char('\t'), 0, 0),
                                        held.section(QLatin1Char('\t'), 1)));
    }
    const QByteArray bytes = details.toUtf8() + '\n';
    // Truncated first so a shorter line leaves no tail of the previous holder's; a failed write
    // only costs a later refusal its details.
    if (::ftruncate(fd_, 0) == 0) {
        const ssize_t written =
            ::pwrite(fd_, bytes.constData(), static_cast<size_t>(bytes.size()), 0);
        Q_UNUSED(written);  // the details serve the message only
    }
    Hold();
}

void UserRunLock::Hold() {
    outer_ = true;
    const std::lock_guard<std::mutex> guard(DepthsMutex());
    DepthOf(c_) = 1;
}

UserRunLock::~UserRunLock() {
    if (!outer_) {
        const std::lock_guard<std::mutex> guard(DepthsMutex());
        --DepthOf(c_);
        return;
    }
    Release();
}

void UserRunLock::Release() {
    if (!outer_) return;
    outer_ = false;
    {
        const std::lock_guard<std::mutex> guard(DepthsMutex());
        Depths().erase(&c_);
    }
    if (c_.Kind() == StoreKind::Postgres) {
        try {
            // Unlocks with the same key expression and user ID as the lock, so it releases the
            // very pair taken.
            SelectOne(
                c_,
                QStringLiteral("SELECT pg_advisory_unlock(%1) AS DONE").arg(QLatin1String(KeySql)),
                {{"U", userId_}});
        } catch (const DbError&) {
            // The session's end releases it anyway.
        }
        return;
    }
    if (fd_ >= 0) {
        ::close(fd_);  // releases the flock
        fd_ = -1;
    }
}

}  // namespace ye
