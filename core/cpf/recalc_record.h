#pragma once
// The record of CPF recalculations (table CPFRECALC): a row is written, and committed, before
// a recalculation changes anything and gets its finish time only when every employee of its
// selection went through. A recalculation that was stopped, ended by an error or killed leaves
// the year's CPF records part old, part new; while the last one of the year is unfinished the
// IR8A results are not filed.

#include "app/session.h"
#include "data/connection.h"

#include <optional>

namespace ye::cpf {

struct RecalcRecord {
    qint64 Id = 0;
    QString Year;
    QString UserId;
    QString Started;   // "yyyy-MM-dd HH:mm:ss", local time
    QString Finished;  // empty while unfinished
    QString Selection;
    int Employees = 0;
};

// Records the start of a recalculation of the session's year over the given number of
// employees and commits it; returns its id. Throws DbError.
qint64 RecordRecalcStart(Connection& c, const SessionContext& session, int employees);
// Records that the recalculation went through to its end. Throws DbError.
void RecordRecalcFinish(Connection& c, qint64 id);
// The last recalculation of the year when it did not finish; nullopt when it did or when
// none was recorded. Throws DbError.
std::optional<RecalcRecord> UnfinishedRecalc(Connection& c, const QString& year);
// "The CPF recalculation started at 14/12/2026 18:30 by MASTER did not finish: run it again
// before filing."
QString UnfinishedRecalcText(const RecalcRecord& r);

}  // namespace ye::cpf
