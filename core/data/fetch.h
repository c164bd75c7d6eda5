#pragma once
// Reading rows without mistaking a failed read for the end of the rows, and the store's error
// texts as the user sees them.

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace ye {

// QSqlQuery::next() that tells a failed read from the end of the rows: false at the end,
// DbError with the engine's message when the store failed part-way (a damaged page, a lock
// held past the busy timeout). The rows read before such a failure are never the result.
bool FetchNext(QSqlQuery& q);

// The engine's message of an error, with "The data are in use by another user or program;
// try again when their work has finished." in front when the store gave up waiting for a lock.
QString StoreErrorText(const QSqlError& error);

}  // namespace ye
