#include "data/fetch.h"

#include "data/connection.h"

namespace ye {

bool FetchNext(QSqlQuery& q) {
    if (q.next()) return true;
    // The drivers end the rows with the error set when a fetch fails; a clean end leaves it
    // empty (exec clears it).
    if (q.lastError().type() != QSqlError::NoError) throw DbError(StoreErrorText(q.lastError()));
    return false;
}

QString StoreErrorText(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    const QString text = error.text();
    // SQLite (codes of at most four digits): SQLITE_BUSY (5) and SQLITE_LOCKED (6), also as
    // extended codes (the low byte); PostgreSQL (five-character SQLSTATE): lock_not_available
    // (lock_timeout), deadlock_detected and serialization_failure (a one-state unit of work
    // that would write a row another user changed after its first read).
    bool number = false;
    const int sqliteCode = code.size() <= 4 ? code.toInt(&number) : 0;
    const bool busy = (number && ((sqliteCode & 0xff) == 5 || (sqliteCode & 0xff) == 6)) ||
                      code == QLatin1String("55P03") || code == QLatin1String("40P01") ||
                      code == QLatin1String("40001") ||
                      text.contains(QLatin1String("database is locked"));
    if (!busy) return text;
    return QStringLiteral("The data are in use by another user or program; try again when "
                          "their work has finished. (") +
           text.trimmed() + QLatin1Char(')');
}

}  // namespace ye
