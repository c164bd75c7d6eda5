/*
 * Builds SQL condition text from clauses: CombineClauses parenthesizes each non-empty clause,
 * joins them with the joiner and merges their parameters; WhereText and AndText prefix one clause
 * for appending to a statement.
 */
#include "data/clause.h"

#include <stdexcept>

namespace ye {

SqlClause CombineClauses(const std::vector<SqlClause>& clauses, const QString& joiner) {
    SqlClause out;
    QStringList parts;
    for (const auto& c : clauses) {
        if (c.IsEmpty()) continue;
        parts << QLatin1Char('(') + c.Text.trimmed() + QLatin1Char(')');
        for (auto it = c.Params.begin(); it != c.Params.end(); ++it) {
            const auto existing = out.Params.constFind(it.key());
            // One name bound to equal values merges into one entry; bound to different values it
            // throws.
            if (existing != out.Params.constEnd() && existing.value() != it.value())
                throw std::logic_error("two clauses bind parameter " + it.key().toStdString() +
                                       " differently");
            out.Params.insert(it.key(), it.value());
        }
    }
    // With every clause empty the result is empty too, so WhereText returns nothing.
    out.Text = parts.join(QLatin1Char(' ') + joiner + QLatin1Char(' '));
    return out;
}

QString WhereText(const SqlClause& clause) {
    return clause.IsEmpty() ? QString()
                            : QStringLiteral(" WHERE (") + clause.Text.trimmed() + QLatin1Char(')');
}

QString AndText(const SqlClause& clause) {
    return clause.IsEmpty() ? QString()
                            : QStringLiteral(" AND (") + clause.Text.trimmed() + QLatin1Char(')');
}

}  // namespace ye
