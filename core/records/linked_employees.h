#pragma once
// Linked employees: one person paid under two employee numbers in the year. Each EMPMERGE row
// says that the IR8A record of EMP_NO1 is added into that of EMP_NO2 by the IR8A run.

#include "app/session.h"
#include "data/query.h"
#include "util/prompter.h"

#include <optional>
#include <vector>

namespace ye::records {

struct LinkRow {
    QString EmpNo1, EmpNo2;  // merged away, receiving
    QDate Hired;             // HIRED_DATE to report for the person
    QString Name1, Name2;    // EMP_NAME of each, looked up (not stored)
};

// Every EMPMERGE row in EMP_NO1 order, names looked up in EMPLOYEE. Throws DbError.
std::vector<LinkRow> LoadLinks(Connection& c);

// "" when the row may be stored, else the refusal ("Duplicated From & To EmployeeNo#!").
QString CheckLink(const LinkRow& row);

// Replaces every EMPMERGE row by rows, in one transaction: on any failure the stored rows stay
// as they were. Refuses (message shown, false) when a row fails CheckLink or names an employee
// number that EMPLOYEE does not have. A store failure shows the engine's message; false.
bool SaveLinks(Connection& c, Prompter& prompter, const std::vector<LinkRow>& rows);

// "Clear All": every EMPMERGE row goes. Throws DbError.
void ClearLinks(Connection& c);

// The "Generate" step: every EMPMERGE row is replaced by the pairs found through a shared
// income tax number (blank numbers never pair): the leaver of the year hired last is linked
// with the employee hired last other than him. Shows "Link process done." with the count, or
// the message that nothing shares a number (no change then). The whole step is one
// transaction: a failure shows the engine's message and leaves the earlier rows. Returns the
// number of rows linked, or nullopt when it stopped on a message.
std::optional<int> GenerateLinkedEmployees(Connection& c, const SessionContext& session,
                                           Prompter& prompter);

// GenerateLinkedEmployees when EMPMERGE has no rows; nullopt when it did not run or stopped.
std::optional<int> GenerateIfEmpty(Connection& c, const SessionContext& session,
                                   Prompter& prompter);

}  // namespace ye::records
