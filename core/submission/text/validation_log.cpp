/*
 * Keeps one user's ERRORLOG rows: a run clears them, then each logged message is inserted at once
 * and mirrored in memory with a raised flag. The static reads also see rows left by earlier runs.
 */
#include "submission/text/validation_log.h"

#include "data/query.h"

namespace ye::submission {

ValidationLog::ValidationLog(Connection& c, QString userId) : c_(c), userId_(std::move(userId)) {}

void ValidationLog::Clear() {
    Execute(c_, QStringLiteral("DELETE FROM ERRORLOG WHERE USERID=:USERID"), {{"USERID", userId_}});
    flag_ = false;
    messages_.clear();
}

void ValidationLog::LogSubmissionError(const QString& message) {
    // MSG is a memo: the message keeps its trailing blanks, so it is bound as it stands.
    SqlQuery q(c_);
    q.Prepare(QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES (:USERID, :MSG)"));
    q.BindText(QStringLiteral("USERID"), userId_);
    q.Bind(QStringLiteral("MSG"), QVariant(message));
    // The memory copy and the flag change only after the insert succeeds, so a thrown DbError
    // leaves them as they were.
    if (!q.Exec()) throw DbError(q.LastError());
    messages_ << message;
    flag_ = true;
}

bool ValidationLog::HasRows(Connection& c, const QString& userId) {
    return SelectOne(c, QStringLiteral("SELECT COUNT(*) AS N FROM ERRORLOG WHERE USERID=:USERID"),
                     {{"USERID", userId}})
               .Int("N") > 0;
}

QStringList ValidationLog::StoredMessages(Connection& c, const QString& userId) {
    QStringList out;
    // There is no ORDER BY, so rows come in whatever order the store returns.
    for (const Row& r :
         SelectRows(c, QStringLiteral("SELECT MSG FROM ERRORLOG WHERE USERID=:USERID"),
                    {{"USERID", userId}}))
        out << r.Value("MSG").toString();
    return out;
}

}  // namespace ye::submission
