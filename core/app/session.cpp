/*
 * Decides whether a user may open a menu, either from two fixed ids or from the user's PASSTBL
 * row.
 */
#include "app/session.h"

#include "data/query.h"

namespace ye {

bool HasMenuRight(Connection& c, const QString& userId, const QString& menu) {
    const QString upper = userId.toUpper();
    if (upper == QLatin1String("MASTER") || upper == QLatin1String("VUDURAZE")) return true;
    // The lookup uses userId as passed, not upper-cased like the fixed-id test above.
    const Row row =
        SelectOne(c, QStringLiteral("SELECT ACCESS FROM PASSTBL WHERE ID = :ID AND MENU = :MENU"),
                  {{QStringLiteral("ID"), userId}, {QStringLiteral("MENU"), menu}});
    return !row.IsEmpty() && row.Logical(QStringLiteral("ACCESS"));
}

}  // namespace ye
