#pragma once
// IR8A adjustments (IR8A_ADJ): per employee and income year, the IR8A amounts to report
// instead of the computed ones (batch "O") or for an amended submission (batch "A").

#include "app/session.h"
#include "data/query.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <QMap>
#include <optional>
#include <vector>

namespace ye::records {

struct AdjustmentListRow {
    QString EmpNo, Name, PayGroup, Department, CompanyCode;
    QDate LastPayment, Hired, Termination;
    qint64 AutoInc = 0;
};

// One grid row per IR8A_ADJ row of the year of an employee the user may see (under his
// restriction and the chosen selection), in EMP_NO order. Throws DbError.
std::vector<AdjustmentListRow> LoadAdjustmentList(Connection& c, const SessionContext& session);

struct AdjustmentField {
    const char* Label;  // as the editor shows it
    const char* Column;
};
// The amounts of the editor's page "INCOME/DEDUCTION", in order.
const std::vector<AdjustmentField>& AdjustmentFields();

struct Adjustment {
    std::optional<qint64> AutoInc;  // empty for a new row
    QString EmpCode, Year;
    QString Type = QStringLiteral("C");   // "C" current year, "L" last year
    QString Batch = QStringLiteral("O");  // "O" original, "A" amendment
    QString CompanyCode;
    QMap<QString, Money> Amounts;  // by column; also GRATUITYAMT and TOTAL
};

// The row by AUTOINC; nullopt when there is none. Throws DbError.
std::optional<Adjustment> LoadAdjustment(Connection& c, qint64 autoInc);

// Stores the row (a new one gets its AUTOINC). A new row without an employee is refused with
// "Please select an Employee No."; a new row takes IRYEAR of the session. An existing row keeps
// its employee and year. A store failure shows the engine's message and leaves the stored row
// as it was. True when stored.
bool SaveAdjustment(Connection& c, const SessionContext& session, Prompter& prompter,
                    Adjustment& a);

// "&Query": the employee alone is computed (without merge and adjustments); when he has a
// computed record its amounts are copied into the row, which is then stored. The user's IR8AR
// rows are deleted afterwards; other users' rows are not touched. True when copied and stored.
bool QueryAdjustment(Connection& c, const SessionContext& session, Prompter& prompter,
                     Progress& progress, Adjustment& a);

// "&Delete": the row of that employee, year and AUTOINC. Returns the rows deleted.
int DeleteAdjustment(Connection& c, const SessionContext& session, const QString& empNo,
                     qint64 autoInc);

// The CODE rows of CATEGORY 'COM': code and description, in code order. Throws DbError.
std::vector<std::pair<QString, QString>> AdjustmentCompanies(Connection& c);

}  // namespace ye::records
