#pragma once
// Employee selection conditions: the condition rows of PQUERY (a user's restriction), CQUERY
// (a user's exclusion) and QUERY (saved selections) turned into SQL conditions over EMPLOYEE
// and EMPSERV. Every value is bound; field, operator, brackets and joining words are checked
// against fixed lists. A row that fails a check makes the whole condition select no
// employee, and the reason is shown: a restriction fails closed, never open.

#include "data/clause.h"
#include "data/connection.h"
#include "util/prompter.h"

#include <QDate>
#include <vector>

namespace ye {

enum class ConditionTable { PQUERY, CQUERY, QUERY };

// One condition row, as stored in PQUERY, CQUERY and QUERY.
struct ConditionRow {
    int Id = 0;
    QString Status;  // opening brackets
    QString Field;   // column name
    QString Op;      // comparison; "%" means LIKE
    QString Value;
    QString Status2;   // closing brackets
    QString Relation;  // AND / OR joining to the next row
    QString Type;      // N, I number; D date; A or other: text
    QString Description;
};

// Columns that condition rows may name: EMPLOYEE columns, and the EMPSERV figures.
QStringList EmployeeConditionFields();
bool IsEmpservNumberField(const QString& field);
bool IsEmpservTextField(const QString& field);
// The comparison operators a condition row may use.
QStringList ConditionOperators();

// Rows of one code in ID order. Throws DbError.
std::vector<ConditionRow> ReadConditionRows(Connection& c, ConditionTable table,
                                            const QString& code);

// The condition of the rows (empty when there are none). Placeholders are named from
// paramPrefix. A row that fails the checks shows its reason and gives the condition "1 = 0".
// label names the condition in messages (a user ID or a query code).
SqlClause BuildConditionClause(const Connection& c, const std::vector<ConditionRow>& rows,
                               const QString& paramPrefix, const QString& label,
                               Prompter& prompter);
// Reads the rows of code in table and builds their condition.
SqlClause BuildQueryClause(Connection& c, ConditionTable table, const QString& code,
                           Prompter& prompter);

// "NOT (inner)"; empty when inner is empty (a user without exclusion rows has no exclusion).
SqlClause NotClause(const SqlClause& inner);
// The hide-wage restriction by a user's hidewage flag: "T" leaves out employees whose
// HIDE_WAGE is "T" (an empty or null HIDE_WAGE counts as not hidden); "Q" gives the user's
// exclusion; any other flag gives no condition.
SqlClause HideWageClause(const QString& flag, const SqlClause& userExclusion);
// The branch restriction that the "TALVERN" site setting adds to every employee query.
SqlClause TalvernClause();
// Text shown after "Query : " for the branch restriction.
QString TalvernClauseText();
// The saved selections TERM, HIRE and CONF: TERMINATION_DATE, HIRED_DATE or
// CONFIRM_DUE_DATE between start and end (both inclusive).
SqlClause DateRangeSelection(const Connection& c, const QString& code, const QDate& start,
                             const QDate& end);

}  // namespace ye
