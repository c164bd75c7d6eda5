/*
 * Keeps the CPFRECALC log of recalculations. RecordRecalcStart creates the table when needed and
 * commits a start row. RecordRecalcFinish stamps FINISHED on that row by its id. UnfinishedRecalc
 * reads the year's highest RECALC_ID row and returns it only while FINISHED is empty. Times are
 * stored as local "yyyy-MM-dd HH:mm:ss" text, and UnfinishedRecalcText turns them into the display
 * form of its message.
 */
#include "cpf/recalc_record.h"

#include "data/query.h"
#include "data/row_writer.h"
#include "data/schema.h"

#include <QDateTime>

namespace ye::cpf {

namespace {
const QString kTable = QStringLiteral("CPFRECALC");
const QString kStoredTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString Now() {
    return QDateTime::currentDateTime().toString(kStoredTime);
}
}  // namespace

qint64 RecordRecalcStart(Connection& c, const SessionContext& session, int employees) {
    EnsureTable(c, kTable);
    Transaction t(c);
    InsertRow(c, kTable,
              {{"YEAR", session.IncomeYearText},
               {"USERID", session.UserId},
               {"STARTED", Now()},
               {"SELECTION", session.SelectionName},
               {"EMPLOYEES", employees}});
    // The store assigns RECALC_ID, so the id is read back as the highest one of this user and
    // year, within the same transaction as the insert.
    const qint64 id =
        SelectOne(c,
                  QStringLiteral("SELECT MAX(RECALC_ID) AS ID FROM CPFRECALC WHERE USERID = :U "
                                 "AND YEAR = :Y"),
                  {{"U", session.UserId}, {"Y", session.IncomeYearText}})
            .Int("ID");
    t.Commit();
    return id;
}

void RecordRecalcFinish(Connection& c, qint64 id) {
    Transaction t(c);
    UpdateRows(c, kTable, {{"FINISHED", Now()}}, {{"RECALC_ID", id}});
    t.Commit();
}

std::optional<RecalcRecord> UnfinishedRecalc(Connection& c, const QString& year) {
    // A company where no recalculation ever started has no CPFRECALC table, and then none is
    // unfinished.
    if (!c.HasTable(kTable)) return std::nullopt;
    const Row r =
        SelectOne(c,
                  QStringLiteral("SELECT * FROM CPFRECALC WHERE YEAR = :Y AND RECALC_ID = (SELECT "
                                 "MAX(RECALC_ID) FROM CPFRECALC WHERE YEAR = :Y)"),
                  {{"Y", year}});
    // An empty row means nothing was recorded. Only unfinished rows get past this test, so
    // Finished is left empty in the result.
    if (r.IsEmpty() || !r.Text("FINISHED").isEmpty()) return std::nullopt;
    RecalcRecord out;
    out.Id = r.Int("RECALC_ID");
    out.Year = r.Text("YEAR");
    out.UserId = r.Text("USERID");
    out.Started = r.Text("STARTED");
    out.Selection = r.Text("SELECTION");
    out.Employees = static_cast<int>(r.Int("EMPLOYEES"));
    return out;
}

QString UnfinishedRecalcText(const RecalcRecord& r) {
    // A stored time that does not parse is shown as it was stored.
    const QDateTime started = QDateTime::fromString(r.Started, kStoredTime);
    const QString when =
        started.isValid() ? started.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : r.Started;
    return QStringLiteral("The CPF recalculation started at %1 by %2 did not finish: run it "
                          "again before filing.")
        .arg(when, r.UserId);
}

}  // namespace ye::cpf
