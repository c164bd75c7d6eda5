/*
 * Runs statements with named parameters over a Connection and reads their results as Row values.
 * SqlQuery keeps the statement text and the bound values until Exec; the typed binds and Row's
 * typed readers go through the connection's Dialect, so a value round-trips unchanged on either
 * store. RowStream wraps a forward-only SqlQuery as a range that holds only the current row.
 * SelectRows, SelectOne and Execute are one-call shapes over SqlQuery::Run, and every read error
 * surfaces as DbError through FetchNext.
 */
#include "data/query.h"

#include "data/fetch.h"

#include <QSqlError>
#include <QSqlField>

namespace ye {

bool Row::IsNull(const QString& name) const {
    const int i = record_.indexOf(name);
    // A column the row does not have counts as NULL.
    return i < 0 || record_.value(i).isNull();
}

QVariant Row::Value(const QString& name) const {
    const int i = record_.indexOf(name);
    // A missing column gives an invalid QVariant, which the typed readers turn into 0, false, an
    // empty text or an unset date.
    return i < 0 ? QVariant() : record_.value(i);
}

QString Row::Text(const QString& name) const {
    return Dialect::ReadText(Value(name));
}
QString Row::EmployeeSuffix() const {
    // The keys are tried in this order, and the first one with a non-blank value names the
    // employee.
    for (const char* key : {"EMP_NO", "EMPCODE", "EMP_CODE"})
        if (Has(QLatin1String(key)) && !Text(QLatin1String(key)).isEmpty())
            return QStringLiteral(" (employee %1)").arg(Text(QLatin1String(key)));
    return {};
}

Money Row::Amount(const QString& name) const {
    const QVariant v = Value(name);
    // A text in an amount column that is neither blank nor a number is bad data, not 0.
    if (v.typeId() == QMetaType::QString && !v.toString().trimmed().isEmpty() &&
        !Money::Parse(v.toString())) {
        bool number = false;
        v.toString().toDouble(&number);
        if (!number)
            throw DbError(QStringLiteral("The value \"%1\" in column %2 is not a number")
                              .arg(v.toString(), name.toUpper()) +
                          EmployeeSuffix() + QLatin1Char('.'));
    }
    try {
        return Dialect::ReadMoney(v);
    } catch (const MoneyOverflow& e) {
        // A sum or a stored value too large for an amount: never a wrapped value.
        throw DbError(QStringLiteral("The value %1 in column %2 is out of range")
                          .arg(v.toString(), name.toUpper()) +
                      EmployeeSuffix() + QStringLiteral(": ") + QString::fromUtf8(e.what()) +
                      QLatin1Char('.'));
    }
}
double Row::Float(const QString& name) const {
    return Value(name).toDouble();
}
qint64 Row::Int(const QString& name) const {
    return Value(name).toLongLong();
}
QDate Row::Date(const QString& name) const {
    return Dialect::ReadDate(Value(name));
}
bool Row::Logical(const QString& name) const {
    return Dialect::ReadLogical(Value(name));
}

SqlQuery::SqlQuery(Connection& c) : c_(c), q_(c.Database()) {
    // Keeps numeric values at full precision instead of passing them through a double, so
    // ReadMoney can parse PostgreSQL NUMERIC values exactly.
    q_.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

void SqlQuery::SetForwardOnly() {
    q_.setForwardOnly(true);
}

bool SqlQuery::Prepare(const QString& sql) {
    // The previous statement's binds and prepared state are dropped, so a reused SqlQuery never
    // runs the new text with old values.
    sql_ = sql;
    error_.clear();
    binds_.clear();
    prepared_ = false;
    return true;
}

namespace {
QString Placeholder(const QString& name) {
    return name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
}
}  // namespace

SqlQuery& SqlQuery::Bind(const QString& name, const QVariant& value) {
    // A later bind of the same name replaces the earlier value; ":EMPCODE" and "EMPCODE" are the
    // same entry.
    binds_.insert(Placeholder(name), value);
    return *this;
}

SqlQuery& SqlQuery::BindText(const QString& name, const QString& value) {
    return Bind(name, c_.SqlDialect().BindText(value));
}

SqlQuery& SqlQuery::BindMoney(const QString& name, Money value) {
    return Bind(name, c_.SqlDialect().BindMoney(value));
}

SqlQuery& SqlQuery::BindDate(const QString& name, const QDate& value) {
    return Bind(name, c_.SqlDialect().BindDate(value));
}

SqlQuery& SqlQuery::BindLogical(const QString& name, bool value) {
    return Bind(name, c_.SqlDialect().BindLogical(value));
}

SqlQuery& SqlQuery::BindAll(const QVariantMap& params) {
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QVariant& v = it.value();
        // Checked before the type switch, because a Money value has its own meta-type that the
        // switch does not name.
        if (v.metaType() == QMetaType::fromType<Money>()) {
            BindMoney(it.key(), v.value<Money>());
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::QDate:
            BindDate(it.key(), v.toDate());
            break;
        case QMetaType::Bool:
            BindLogical(it.key(), v.toBool());
            break;
        case QMetaType::QString:
            BindText(it.key(), v.toString());
            break;
        default:
            Bind(it.key(), v);
            break;
        }
    }
    return *this;
}

bool SqlQuery::Exec() {
    error_.clear();
    bool ok = false;
    // With no binds the text runs unprepared, which allows DDL on PostgreSQL.
    if (binds_.isEmpty()) {
        ok = q_.exec(sql_);
    } else {
        // The statement is prepared once; later Execs reuse it with fresh values.
        if (!prepared_) {
            prepared_ = q_.prepare(sql_);
            if (!prepared_) {
                error_ = StoreErrorText(q_.lastError());
                return false;
            }
        }
        // Every stored value is bound again on each Exec, so a bind changed between Execs takes
        // effect.
        for (auto it = binds_.cbegin(); it != binds_.cend(); ++it)
            q_.bindValue(it.key(), it.value());
        ok = q_.exec();
    }
    if (!ok) error_ = StoreErrorText(q_.lastError());
    return ok;
}

void SqlQuery::Run(const QString& sql, const QVariantMap& params) {
    if (!Prepare(sql)) throw DbError(error_);
    BindAll(params);
    if (!Exec()) throw DbError(error_);
}

bool SqlQuery::Next() {
    try {
        return FetchNext(q_);
    } catch (const DbError& e) {
        error_ = e.Message;
        throw;
    }
}

RowStream::RowStream(Connection& c, const QString& sql, const QVariantMap& params)
    : q_(std::make_unique<SqlQuery>(c)) {
    q_->SetForwardOnly();
    q_->Run(sql, params);
}

RowStream::Iterator& RowStream::Iterator::operator++() {
    // At the end of the rows stream_ becomes null, which makes the iterator equal to end().
    if (stream_->q_->Next())
        row_ = stream_->q_->Current();
    else
        stream_ = nullptr;
    return *this;
}

RowStream::Iterator RowStream::begin() {
    Iterator it;
    it.stream_ = this;
    // Reads the first row at once; an empty result makes begin() equal to end().
    ++it;
    return it;
}

RowStream StreamRows(Connection& c, const QString& sql, const QVariantMap& params) {
    return RowStream(c, sql, params);
}

std::vector<Row> SelectRows(Connection& c, const QString& sql, const QVariantMap& params) {
    SqlQuery q(c);
    q.SetForwardOnly();
    q.Run(sql, params);
    std::vector<Row> rows;
    while (q.Next()) rows.push_back(q.Current());
    return rows;
}

Row SelectOne(Connection& c, const QString& sql, const QVariantMap& params) {
    SqlQuery q(c);
    // Not forward-only, and only the first row is read.
    q.Run(sql, params);
    if (q.Next()) return q.Current();
    return {};
}

int Execute(Connection& c, const QString& sql, const QVariantMap& params) {
    SqlQuery q(c);
    q.Run(sql, params);
    return q.RowsAffected();
}

}  // namespace ye
