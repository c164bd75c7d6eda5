#pragma once
// Every difference between the SQLite and PostgreSQL stores lives here: column types,
// identifier quoting, how values of each column type are bound and read back.

#include "data/catalogue.h"
#include "util/money.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace ye {

enum class StoreKind { Sqlite, Postgres };

// A name needs quoting when it is not a plain identifier (AV/RENT_EMPLOYER, 2%BASE_SALARY,
// 1997_BONUS_PAYMENT) or is a reserved word (DESC). PostgreSQL folds unquoted names to lower
// case, so every table and column is created lower case and a quoted name is written lower
// case too; SQLite does not mind either way.
bool NameNeedsQuoting(const QString& name);
QString QuoteName(const QString& name);

class Dialect {
public:
    explicit Dialect(StoreKind kind) : kind_(kind) {}
    StoreKind Kind() const { return kind_; }

    QString ColumnTypeSql(const ColumnDef& column) const;
    // CREATE TABLE IF NOT EXISTS first, then its indexes, one statement per entry.
    QStringList CreateTableSql(const TableDef& table) const;

    // Values as the store wants them bound.
    QVariant BindText(const QString& text) const;  // trailing blanks removed
    QVariant BindMoney(Money m) const;
    QVariant BindDate(const QDate& d) const;  // NULL when not set
    QVariant BindLogical(bool b) const;

    // Values as read back from the store.
    static Money ReadMoney(const QVariant& v);
    static QDate ReadDate(const QVariant& v);
    static bool ReadLogical(const QVariant& v);
    static QString ReadText(const QVariant& v);  // trailing blanks removed

private:
    StoreKind kind_;
};

}  // namespace ye
