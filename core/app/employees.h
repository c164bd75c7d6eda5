#pragma once
// Which employees a user sees, and the per-user employee rows (EMPSERV) prepared at login:
// age, length of service and the latest salary progression.

#include "app/session.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <QStringList>

namespace ye {

// Age for the income year: (income year - year of birth) + birth month / 12, to 2 decimals
// (born March 1980 gives 34.25 for 2014; born December 1980 gives 35.00). A date of birth
// that is not set counts as 30 December 1899.
double AgeFigure(const QDate& dob, int incomeYear);
// Months of service: days / 365 x 12 to 4 decimals, where days runs from hire to
// termination when set, else to the year end inclusive; never below 0.
double ServiceMonths(const QDate& hired, const QDate& termination, const QDate& yearEnd);
// Years of service: months / 12 to 2 decimals.
double ServiceYears(double months);

// Fills the user's EMPSERV rows for every employee active in the income year. Stops after
// the current employee when the progress asks to; rows written until then stay. Returns
// false when the employee query failed (the engine's message and the statement are shown).
bool PrepareUserEmployees(Connection& c, const SessionContext& session, Progress& progress,
                          Prompter& prompter);

struct EmployeeQuery {
    QString Sql;
    QVariantMap Params;
};
// EMPLOYEE joined with the user's EMPSERV rows, with EMP_STATUS, OLD_SALARY,
// INCREMENT_SALARY, NEW_SALARY, LEN_OF_SVS_MTH_1 and LEN_OF_SVS_YRS_1 of EMPSERV. Callers
// append their conditions with AndText.
EmployeeQuery UserEmployeeQuery(const SessionContext& session);

// The employees counted as "Emp Size : ": the user's employees, under his restriction and
// the chosen selection (or, with a payroll company chosen, those paid by it in the year),
// that pass the year rule. EMP_NO order. Throws DbError.
QStringList VisibleEmployees(Connection& c, const SessionContext& session);

}  // namespace ye
