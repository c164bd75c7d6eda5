#pragma once
// Several users on one store at the same time: how long a statement waits for another user's
// lock, reads that see one state of the data, and shared tables that one run at a time
// empties and fills again.

#include "data/connection.h"

#include <QStringList>

namespace ye {

// How long a statement of this connection waits for a lock another connection holds before
// it fails with the "in use" message (SQLite busy timeout, PostgreSQL lock_timeout). 0:
// SQLite fails at once, PostgreSQL waits without limit.
void SetBusyTimeout(Connection& c, int milliseconds);

// True when an index of that name exists in the company database (schema). Throws DbError.
bool HasIndex(Connection& c, const QString& name);

// The name the catalogue's DDL gives the n-th index of a table (0 is the key, then the
// further orders).
QString CatalogueIndexName(Connection& c, const QString& table, int n);

// Deletes every row but one of each group of rows equal in the given columns (the first row
// stored is kept); rows with a NULL in them are no duplicates, as in a unique index.
void DeleteDuplicateRows(Connection& c, const QString& table, const QStringList& columns);

// Taken first in a transaction that empties a shared table and fills it again: a second such
// transaction waits until the first commits, instead of adding its rows beside the first
// one's. PostgreSQL only; SQLite writers take turns anyway.
void LockForRefill(Connection& c, const QString& table);

// For a unit that reads one state and whose writes are never kept (the year-end check), on
// SQLite: inside a ReadSnapshot, each named catalogue table is copied, as the snapshot reads
// it, into a temporary table of this connection that takes its place for every statement of
// the connection until the copies are dropped when this object goes. The unit's writes to them
// are its own and never take the store's write lock: other users commit meanwhile. PostgreSQL:
// nothing (a unit's writes lock only the rows written there). Throws DbError.
class PrivateCopies {
public:
    PrivateCopies(Connection& c, const QStringList& tables);
    ~PrivateCopies();
    PrivateCopies(const PrivateCopies&) = delete;
    PrivateCopies& operator=(const PrivateCopies&) = delete;

private:
    Connection& c_;
    QStringList made_;
};

// The selects between its start and End see one state of the data: work that another
// connection commits meanwhile (a CPF recalculation) is seen wholly or not at all. SQLite: a
// read transaction (the other connection's commit waits for End, up to the busy timeout);
// PostgreSQL: a repeatable-read, read-only transaction. Nothing may be written in between
// (but into PrivateCopies); its end takes back anything that was.
// Ended when destroyed. Opened inside a unit of work of the caller (a Transaction), it reads in
// that unit, which must itself see one state (Transaction::Reads::OneState on PostgreSQL;
// otherwise DbError), and its end leaves that unit open.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Connection& c);  // throws DbError
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    void End();

private:
    Connection& c_;
    bool open_ = false;
    bool joined_ = false;  // inside the caller's unit of work, which it leaves open
};

}  // namespace ye
