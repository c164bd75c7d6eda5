#pragma once
// A connection to one store: an SQLite file or a schema of a PostgreSQL database. The
// connection is passed to whoever needs it; there is no global one.

#include "data/dialect.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <stdexcept>

namespace ye {

// Where a PostgreSQL server is. Empty fields fall back to the standard PG environment
// variables (PGHOST, PGPORT, PGDATABASE, PGUSER) and the password to PGPASSWORD or
// ~/.pgpass, which libpq reads itself; no password is ever stored by this program.
struct ServerSettings {
    QString Host;
    int Port = 0;
    QString Database;
    QString User;
};

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

class Connection {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (and when create is true, creates) an SQLite database file. Without create, a
    // missing file is an error "Database file not found: <path>".
    static std::unique_ptr<Connection> OpenSqlite(const QString& file, bool create, QString* error);
    // An in-memory SQLite database (tests).
    static std::unique_ptr<Connection> OpenSqliteMemory(QString* error);
    // Connects to a PostgreSQL database; when schema is not empty, every unqualified name
    // resolves in that schema (created first when create is true).
    static std::unique_ptr<Connection>
    OpenPostgres(const ServerSettings& server, const QString& schema, bool create, QString* error);

    StoreKind Kind() const { return dialect_.Kind(); }
    const Dialect& SqlDialect() const { return dialect_; }
    QSqlDatabase Database() const;
    QString Description() const { return description_; }

    // True when the table exists in this database (schema).
    bool HasTable(const QString& name) const;
    // Column names of a table, upper case.
    QStringList ColumnsOf(const QString& table) const;
    // True while a Transaction or a ReadSnapshot is open on this connection.
    bool InTransaction() const { return transactionDepth_ > 0; }

private:
    friend class Transaction;
    friend class ReadSnapshot;
    Connection(StoreKind kind, QString name, QString description);
    int transactionDepth_ = 0;  // open Transaction and ReadSnapshot guards on this connection
    Dialect dialect_;
    QString name_;
    QString description_;
};

// Rolls back unless committed. One per unit of work. A guard opened while another is open on
// the same connection is a savepoint inside it: its commit keeps its work inside the outer
// unit, which still decides (a read-only check runs the writing steps inside an outer guard
// that is never committed).
class Transaction {
public:
    // What the reads of an outermost unit see. Committed: the store's default (PostgreSQL
    // sees each statement's own moment; SQLite always sees one state). OneState: every read of
    // the unit sees one state of the data and the unit may still write, so a ReadSnapshot may
    // be opened inside it: SQLite takes the write lock at the start (waiting for another
    // writer up to the busy timeout); PostgreSQL is repeatable read, and a row that another
    // connection changed after the unit's first read cannot be written (the unit fails with
    // the "in use" message). A unit inside another takes the outer unit's reads.
    enum class Reads { Committed, OneState };
    explicit Transaction(Connection& c, Reads reads = Reads::Committed);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Throws DbError when the commit fails (the data then stay as they were).
    void Commit();

private:
    Connection& c_;
    bool open_ = false;
    int depth_ = 0;  // 0: the outermost guard; otherwise the savepoint's level
};

// Company schema name of a company code on PostgreSQL.
QString CompanySchemaName(const QString& companyCode);

}  // namespace ye
