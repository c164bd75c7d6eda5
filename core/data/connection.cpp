#include "data/connection.h"

#include "data/fetch.h"
#include "util/safe_files.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ye {

namespace {
// How long a statement waits for a lock another user holds: long enough for another user's
// run to commit, short enough to tell the user soon that the data are in use.
const int DefaultBusyTimeoutMs = 30000;

QString NextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("ye-connection-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}
}  // namespace

Connection::Connection(StoreKind kind, QString name, QString description)
    : dialect_(kind), name_(std::move(name)), description_(std::move(description)) {}

Connection::~Connection() {
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Connection::Database() const {
    return QSqlDatabase::database(name_, false);
}

std::unique_ptr<Connection> Connection::OpenSqlite(const QString& file, bool create,
                                                   QString* error) {
    if (!create && !QFileInfo::exists(file)) {
        if (error) *error = QStringLiteral("Database file not found: %1").arg(file);
        return nullptr;
    }
    if (!create) {
        // Said as what it is, not as a company that lacks every table.
        const QFileInfo info(file);
        QString problem;
        if (!info.isReadable())
            problem = QStringLiteral("permission denied");
        else if (info.size() == 0)
            problem = QStringLiteral("the file is empty: it is not a database");
        if (!problem.isEmpty()) {
            if (error) *error = QStringLiteral("Database file %1: %2").arg(file, problem);
            return nullptr;
        }
    }
    if (create) {
        // A new database (and its folder) is its owner's only: payroll data.
        QString problem;
        if (!MakeFolder(QFileInfo(file).absolutePath(), &problem) ||
            (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink() &&
             !CreatePrivateFile(file, &problem))) {
            if (error) *error = problem;
            return nullptr;
        }
    }
    const QString name = NextConnectionName();
    std::unique_ptr<Connection> c(new Connection(StoreKind::Sqlite, name, file));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open()) {
            if (error) *error = db.lastError().text();
            return nullptr;
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        // Another user's write lock is waited for this long before a statement fails with the
        // "in use" message.
        q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(DefaultBusyTimeoutMs));
        // Grouped reads of a large company sort in memory with a 64 MB page cache.
        q.exec(QStringLiteral("PRAGMA cache_size = -65536"));
        q.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        // The file is read at the first statement: a file that is no database, or a damaged
        // one, is reported now with the engine's words.
        if (!create &&
            (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) || !q.next())) {
            if (error)
                *error = QStringLiteral("Database file %1: %2")
                             .arg(file, q.lastError().databaseText().isEmpty()
                                            ? q.lastError().text()
                                            : q.lastError().databaseText());
            return nullptr;
        }
        // Write-ahead log: readers see the state of their first read while another connection
        // commits, and a writer never waits for readers (an IR8A run reading and a CPF
        // recalculation committing go on side by side). Writers still take turns. A file
        // system that cannot keep the log's shared memory (some network shares) leaves the
        // store in its former mode, where readers and writers wait for each other.
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    return c;
}

std::unique_ptr<Connection> Connection::OpenSqliteMemory(QString* error) {
    const QString name = NextConnectionName();
    std::unique_ptr<Connection> c(
        new Connection(StoreKind::Sqlite, name, QStringLiteral(":memory:")));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        return nullptr;
    }
    return c;
}

std::unique_ptr<Connection> Connection::OpenPostgres(const ServerSettings& server,
                                                     const QString& schema, bool create,
                                                     QString* error) {
    const QString name = NextConnectionName();
    auto env = [](const char* key) { return qEnvironmentVariable(key); };
    const QString host = server.Host.isEmpty() ? env("PGHOST") : server.Host;
    const QString database = server.Database.isEmpty() ? env("PGDATABASE") : server.Database;
    const QString user = server.User.isEmpty() ? env("PGUSER") : server.User;
    const int port = server.Port > 0 ? server.Port : env("PGPORT").toInt();
    std::unique_ptr<Connection> c(new Connection(
        StoreKind::Postgres, name, QStringLiteral("postgres:%1/%2").arg(database, schema)));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (!host.isEmpty()) db.setHostName(host);
    if (port > 0) db.setPort(port);
    if (!database.isEmpty()) db.setDatabaseName(database);
    if (!user.isEmpty()) db.setUserName(user);
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        return nullptr;
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
    q.exec(QStringLiteral("SET lock_timeout = %1").arg(DefaultBusyTimeoutMs));
    if (!schema.isEmpty()) {
        const QString quoted = QLatin1Char('"') +
                               QString(schema).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                               QLatin1Char('"');
        if (create && !q.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(quoted))) {
            if (error) *error = q.lastError().text();
            return nullptr;
        }
        if (!create) {
            QSqlQuery check(db);
            check.prepare(
                QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = :S"));
            check.bindValue(QStringLiteral(":S"), schema);
            if (!check.exec() || !check.next()) {
                if (error) *error = QStringLiteral("Database schema not found: %1").arg(schema);
                return nullptr;
            }
        }
        if (!q.exec(QStringLiteral("SET search_path TO %1").arg(quoted))) {
            if (error) *error = q.lastError().text();
            return nullptr;
        }
    }
    return c;
}

bool Connection::HasTable(const QString& name) const {
    QSqlDatabase db = Database();
    QSqlQuery q(db);
    if (Kind() == StoreKind::Sqlite) {
        q.prepare(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = :N"));
    } else {
        q.prepare(QStringLiteral(
            "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
            "AND table_name = :N"));
    }
    q.bindValue(QStringLiteral(":N"), name.toLower());
    return q.exec() && q.next();
}

QStringList Connection::ColumnsOf(const QString& table) const {
    QStringList out;
    QSqlDatabase db = Database();
    QSqlQuery q(db);
    if (Kind() == StoreKind::Sqlite) {
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(:T)"));
        q.bindValue(QStringLiteral(":T"), table.toLower());
    } else {
        q.prepare(QStringLiteral(
            "SELECT column_name FROM information_schema.columns WHERE table_schema = "
            "current_schema() AND table_name = :T ORDER BY ordinal_position"));
        q.bindValue(QStringLiteral(":T"), table.toLower());
    }
    if (q.exec())
        while (q.next()) out << q.value(0).toString().toUpper();
    return out;
}

Transaction::Transaction(Connection& c, Reads reads) : c_(c), depth_(c.transactionDepth_) {
    QSqlDatabase db = c_.Database();
    if (depth_ == 0) {
        if (c_.Kind() == StoreKind::Sqlite) {
            // The write lock at once, waiting for another writer up to the busy timeout: with
            // the write-ahead log, a unit that first read and then wrote would be refused at
            // once when another connection committed in between. (Reads that must not take
            // the write lock are a ReadSnapshot.)
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
                throw DbError(StoreErrorText(q.lastError()));
        } else if (!db.transaction()) {
            throw DbError(StoreErrorText(db.lastError()));
        }
        if (reads == Reads::OneState && c_.Kind() == StoreKind::Postgres) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"))) {
                const QString message = StoreErrorText(q.lastError());
                db.rollback();
                throw DbError(message);
            }
        }
        open_ = true;
    } else {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SAVEPOINT ye_nested_%1").arg(depth_)))
            throw DbError(StoreErrorText(q.lastError()));
        open_ = true;
    }
    ++c_.transactionDepth_;
}

Transaction::~Transaction() {
    if (open_) {
        QSqlDatabase db = c_.Database();
        if (depth_ == 0) {
            db.rollback();
        } else {
            QSqlQuery q(db);
            q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ye_nested_%1").arg(depth_));
            q.exec(QStringLiteral("RELEASE SAVEPOINT ye_nested_%1").arg(depth_));
        }
    }
    --c_.transactionDepth_;
}

void Transaction::Commit() {
    QSqlDatabase db = c_.Database();
    if (depth_ > 0) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("RELEASE SAVEPOINT ye_nested_%1").arg(depth_))) {
            const QString message = StoreErrorText(q.lastError());
            q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ye_nested_%1").arg(depth_));
            q.exec(QStringLiteral("RELEASE SAVEPOINT ye_nested_%1").arg(depth_));
            open_ = false;
            throw DbError(message);
        }
        open_ = false;
        return;
    }
    if (!db.commit()) {
        const QString message = StoreErrorText(db.lastError());
        db.rollback();
        open_ = false;
        throw DbError(message);
    }
    open_ = false;
}

QString CompanySchemaName(const QString& companyCode) {
    return QStringLiteral("company_") + companyCode.trimmed().toLower();
}

}  // namespace ye
