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

private:
    Connection(StoreKind kind, QString name, QString description);
    Dialect dialect_;
    QString name_;
    QString description_;
};

// Rolls back unless committed. One per unit of work; nesting is not supported.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Throws DbError when the commit fails (the data then stay as they were).
    void Commit();

private:
    Connection& c_;
    bool open_ = false;
};

// Company schema name of a company code on PostgreSQL.
QString CompanySchemaName(const QString& companyCode);

}  // namespace ye
