#pragma once
// Selection clauses as values: text with placeholders plus its bound parameters. Combining
// clauses puts each in its own parentheses, so an OR inside one never leaks into another.

#include <QString>
#include <QVariantMap>
#include <vector>

namespace ye {

struct SqlClause {
    QString Text;        // a condition with :NAME placeholders; empty means "no condition"
    QVariantMap Params;  // values of its placeholders, keys without the colon

    bool IsEmpty() const { return Text.trimmed().isEmpty(); }
};

// "(a) AND (b)"; empty clauses are left out. Two clauses that bind one name to different
// values are a programming error (std::logic_error).
SqlClause CombineClauses(const std::vector<SqlClause>& clauses,
                         const QString& joiner = QStringLiteral("AND"));
// " WHERE (...)" / " AND (...)" to append to a statement; "" for an empty clause.
QString WhereText(const SqlClause& clause);
QString AndText(const SqlClause& clause);

}  // namespace ye
