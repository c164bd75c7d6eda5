/*
 * Helpers for several connections on one store, each choosing SQLite or PostgreSQL SQL by the
 * connection's kind. ReadSnapshot and PrivateCopies work together: PrivateCopies needs an open
 * transaction so its copies come from one state. ReadSnapshot raises and lowers the Connection's
 * transactionDepth_ so InTransaction counts the snapshot.
 */
#include "data/sharing.h"

#include "data/catalogue.h"
#include "data/fetch.h"
#include "data/query.h"

#include <QSqlDatabase>

namespace ye {

void SetBusyTimeout(Connection& c, int milliseconds) {
    QSqlQuery q(c.Database());
    // A negative time is taken as 0.
    const int ms = qMax(0, milliseconds);
    if (c.Kind() == StoreKind::Sqlite)
        q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
    else
        q.exec(QStringLiteral("SET lock_timeout = %1").arg(ms));
}

bool HasIndex(Connection& c, const QString& name) {
    QSqlQuery q(c.Database());
    if (c.Kind() == StoreKind::Sqlite)
        q.prepare(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type = 'index' AND lower(name) = :N"));
    else
        q.prepare(QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() "
                                 "AND indexname = :N"));
    // The name is bound in lower case; the SQLite query lowers the stored name too, so that match
    // ignores case.
    q.bindValue(QStringLiteral(":N"), name.toLower());
    if (!q.exec()) throw DbError(StoreErrorText(q.lastError()));
    return FetchNext(q);
}

QString CatalogueIndexName(Connection& c, const QString& table, int n) {
    // "CREATE [UNIQUE ]INDEX IF NOT EXISTS <name> ON ...": the name as the DDL gives it.
    const TableDef* def = FindTable(table);
    if (!def) return {};
    const QStringList statements = c.SqlDialect().CreateTableSql(*def);
    // Statement n + 1 is the n-th index, as statement 0 is the table: "CREATE UNIQUE INDEX IF NOT
    // EXISTS ix_a ON t (...)" gives "ix_a". An unknown table or an n past the last index gives an
    // empty name.
    if (n + 1 >= statements.size()) return {};
    const QStringList words = statements[n + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int at = words.indexOf(QStringLiteral("EXISTS"));
    return at >= 0 && at + 1 < words.size() ? words[at + 1] : QString();
}

void DeleteDuplicateRows(Connection& c, const QString& table, const QStringList& columns) {
    QStringList names, same, set;
    for (const QString& col : columns) {
        const QString name = QuoteName(col.toLower());
        names << name;
        same << QStringLiteral("a.%1 = b.%1").arg(name);
        set << name + QStringLiteral(" IS NOT NULL");
    }
    const QString t = QuoteName(table.toLower());
    // PostgreSQL pairs rows with a.x = b.x, never true for a NULL, and deletes each row that has
    // an equal one at a lower ctid. SQLite keeps the lowest rowid of each group among rows with no
    // NULL in those columns: rowids 1, 2 and 3 equal in every column lose 2 and 3.
    if (c.Kind() == StoreKind::Postgres)
        Execute(c, QStringLiteral("DELETE FROM %1 a USING %1 b WHERE %2 AND a.ctid > b.ctid")
                       .arg(t, same.join(QStringLiteral(" AND "))));
    else
        Execute(c,
                QStringLiteral("DELETE FROM %1 WHERE %2 AND rowid NOT IN (SELECT MIN(rowid) "
                               "FROM %1 WHERE %2 GROUP BY %3)")
                    .arg(t, set.join(QStringLiteral(" AND ")), names.join(QStringLiteral(", "))));
}

void LockForRefill(Connection& c, const QString& table) {
    if (c.Kind() != StoreKind::Postgres) return;
    // The mode conflicts with itself, so a second refill waits here; PostgreSQL keeps a table lock
    // until the transaction ends.
    Execute(c, QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE")
                   .arg(QuoteName(table.toLower())));
}

PrivateCopies::PrivateCopies(Connection& c, const QStringList& tables) : c_(c) {
    if (c.Kind() != StoreKind::Sqlite) return;
    // The copies are read inside a transaction so they all come from one state.
    if (!c.InTransaction())
        throw DbError(QStringLiteral("Private copies of tables need a snapshot of the data."));
    for (const QString& name : tables) {
        const TableDef* def = FindTable(name);
        if (!def) throw DbError(QStringLiteral("Unknown table %1").arg(name));
        QStringList statements = c.SqlDialect().CreateTableSql(*def);
        // "CREATE TABLE IF NOT EXISTS t (...)", then "CREATE [UNIQUE ]INDEX IF NOT EXISTS ix ON
        // t (...)": the table and its indexes (the keys of ON CONFLICT) in the temporary schema,
        // where an unqualified name is looked up first.
        statements[0].replace(QStringLiteral("CREATE TABLE IF NOT EXISTS "),
                              QStringLiteral("CREATE TEMP TABLE "));
        // The temporary table takes the stored table's name and shadows it for this connection;
        // its indexes are created in temp as well.
        for (int i = 1; i < statements.size(); ++i)
            statements[i].replace(QStringLiteral("INDEX IF NOT EXISTS "),
                                  QStringLiteral("INDEX temp."));
        // The columns the stored table has: an older layout may lack some.
        const QStringList stored = c.ColumnsOf(def->Name);
        QStringList columns;
        // Only columns that both the catalogue and the stored table have are copied; ColumnsOf is
        // compared in upper case.
        for (const ColumnDef& col : def->Columns)
            if (stored.contains(col.Name.toUpper())) columns << QuoteName(col.Name.toLower());
        const QString table = QuoteName(def->Name.toLower());
        Execute(c, statements[0]);
        made_ << table;
        for (int i = 1; i < statements.size(); ++i) Execute(c, statements[i]);
        Execute(c, QStringLiteral("INSERT INTO temp.%1 (%2) SELECT %2 FROM main.%1")
                       .arg(table, columns.join(QStringLiteral(", "))));
    }
}

PrivateCopies::~PrivateCopies() {
    QSqlQuery q(c_.Database());
    // Drops each copy made; a failed drop is not reported.
    for (const QString& table : made_) q.exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + table);
}

ReadSnapshot::ReadSnapshot(Connection& c) : c_(c) {
    QSqlDatabase db = c_.Database();
    // Joining an open transaction: on PostgreSQL only a repeatable-read or serializable one sees
    // one state, so any other level throws.
    if (c_.InTransaction()) {
        // An SQLite transaction reads one state anyway; a PostgreSQL one only when it is
        // repeatable read (or serializable).
        if (c_.Kind() == StoreKind::Postgres) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SHOW transaction_isolation")) || !FetchNext(q))
                throw DbError(StoreErrorText(q.lastError()));
            const QString level = q.value(0).toString();
            if (level != QLatin1String("repeatable read") && level != QLatin1String("serializable"))
                throw DbError(QStringLiteral(
                    "The data cannot be read as one state inside this unit of work: its reads "
                    "see other users' work as it is committed."));
        }
        joined_ = true;
        open_ = true;
        // Raising the depth makes InTransaction true for code inside the snapshot; End lowers it
        // again.
        ++c_.transactionDepth_;
        return;
    }
    if (!db.transaction()) throw DbError(StoreErrorText(db.lastError()));
    open_ = true;
    ++c_.transactionDepth_;
    if (c_.Kind() == StoreKind::Postgres) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"))) {
            // The message is kept before End rolls back the transaction just opened.
            const QString message = StoreErrorText(q.lastError());
            End();
            throw DbError(message);
        }
    }
}

ReadSnapshot::~ReadSnapshot() {
    End();
}

void ReadSnapshot::End() {
    // open_ makes End idempotent: the destructor after an explicit End does nothing.
    if (!open_) return;
    open_ = false;
    --c_.transactionDepth_;
    // The caller's unit of work goes on.
    if (joined_) return;
    // A joined snapshot has returned above; only a snapshot's own transaction reaches here, and it
    // is rolled back, never committed.
    QSqlDatabase db = c_.Database();
    // Nothing was to be written: taken back, anything that was is gone.
    db.rollback();
}

}  // namespace ye
