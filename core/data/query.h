#pragma once
// Statements with named parameters (":EMPCODE") over a Connection, and typed access to the
// fields of the current row. Values are always bound, never spliced into the text.

#include "data/connection.h"
#include "util/money.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace ye {

// One row read from a store, fields by name (case-insensitive).
class Row {
public:
    Row() = default;
    explicit Row(QSqlRecord record) : record_(std::move(record)) {}
    bool Has(const QString& name) const { return record_.indexOf(name) >= 0; }
    bool IsNull(const QString& name) const;
    QVariant Value(const QString& name) const;
    QString Text(const QString& name) const;  // trailing blanks removed, "" for NULL
    // 0 for NULL; a text that is no number or a value beyond the range of amounts throws
    // DbError naming the column and the row's employee.
    Money Amount(const QString& name) const;
    double Float(const QString& name) const;  // 0 for NULL
    qint64 Int(const QString& name) const;    // 0 for NULL
    QDate Date(const QString& name) const;    // not set for NULL
    bool Logical(const QString& name) const;  // false for NULL
    const QSqlRecord& Record() const { return record_; }
    bool IsEmpty() const { return record_.isEmpty(); }

private:
    // " (employee E001)" when the row names its employee, for messages about its values.
    QString EmployeeSuffix() const;
    QSqlRecord record_;
};

class SqlQuery {
public:
    explicit SqlQuery(Connection& c);
    // Rows are read once, in order, and the driver keeps no copy of the rows read. On
    // PostgreSQL the connection then runs no other statement until the rows are read.
    void SetForwardOnly();

    // Sets the statement. It is sent to the store at the first Exec: prepared there when
    // values are bound (and reused by later Execs), run directly otherwise (PostgreSQL
    // cannot prepare DDL). Returns true; errors show at Exec.
    bool Prepare(const QString& sql);
    // Names with or without the leading colon.
    SqlQuery& Bind(const QString& name, const QVariant& value);
    SqlQuery& BindText(const QString& name, const QString& value);
    SqlQuery& BindMoney(const QString& name, Money value);
    SqlQuery& BindDate(const QString& name, const QDate& value);
    SqlQuery& BindLogical(const QString& name, bool value);
    // Binds every entry of params; a QDate, bool or Money-as-text value is converted for the
    // store like the typed binds.
    SqlQuery& BindAll(const QVariantMap& params);

    bool Exec();
    // Prepare, bind and execute in one, throwing DbError with the engine's message.
    void Run(const QString& sql, const QVariantMap& params = {});

    bool Next();
    Row Current() const { return Row(q_.record()); }
    int RowsAffected() const { return q_.numRowsAffected(); }
    QString LastError() const { return error_; }
    QString Sql() const { return sql_; }
    Connection& Conn() const { return c_; }

private:
    Connection& c_;
    QSqlQuery q_;
    QString sql_;
    QVariantMap binds_;
    bool prepared_ = false;
    QString error_;
};

// The rows of a select, read one at a time as a range: for (const Row& r : StreamRows(...)).
// Large sources are read this way so that only the current row is held. The loop must not
// run other statements on the connection (PostgreSQL streams the rows over it). Throws DbError.
class RowStream {
public:
    RowStream(Connection& c, const QString& sql, const QVariantMap& params);
    class Iterator {
    public:
        const Row& operator*() const { return row_; }
        Row& operator*() { return row_; }
        Iterator& operator++();
        bool operator!=(const Iterator& o) const { return stream_ != o.stream_; }

    private:
        friend class RowStream;
        RowStream* stream_ = nullptr;
        Row row_;
    };
    Iterator begin();
    Iterator end() { return {}; }

private:
    std::unique_ptr<SqlQuery> q_;
};
RowStream StreamRows(Connection& c, const QString& sql, const QVariantMap& params = {});

// All rows of a select, read at once.
std::vector<Row> SelectRows(Connection& c, const QString& sql, const QVariantMap& params = {});
// The first row of a select, or an empty row.
Row SelectOne(Connection& c, const QString& sql, const QVariantMap& params = {});
// Runs a change; returns rows affected. Throws DbError with the engine's message.
int Execute(Connection& c, const QString& sql, const QVariantMap& params = {});

}  // namespace ye
