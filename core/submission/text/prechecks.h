#pragma once
// The data checks before a submission run: nationality codes without IRAS code, then four
// employee grids (nationality, FIN number, gender, address) in which the user fills in what
// is missing. Each stops the run while rows remain. Then every employee whose postal code is
// not six characters long is marked as having a foreign address.

#include "app/session.h"
#include "setup/employee_grid.h"
#include "util/prompter.h"

#include <vector>

namespace ye::submission {

// The employees of the user's restriction and selection, as a condition over EMPLOYEE (the
// clauses as they stand, inside a sub-select of the user's employees); empty when neither
// clause restricts anything.
SqlClause PrecheckEmployeeFilter(const SessionContext& session);

// NAT codes whose IRAS code was never set (N1CLAIM IS NULL), in CODE order. Throws DbError.
struct UnmappedCode {
    QString Code;
    QString Description;
};
std::vector<UnmappedCode> UnmappedNationalityCodes(Connection& c);

// The dialog the checks run for: the two formats differ in a text and in the postal code test.
enum class PrecheckFormat { IncomeTax, CrimsonLogic };

struct EmployeeRepairCheck {
    EmployeeGridSpec Grid;  // caption, text, columns and the employees that still need it
    QString StopMessage;    // shown when rows remain after the grid closed
};
// The four checks in their order. The employees are those paid in the year before the
// income year or later (or never) and hired before the next year, under filter.
std::vector<EmployeeRepairCheck>
EmployeeRepairChecks(const SessionContext& session, const SqlClause& filter,
                     PrecheckFormat format = PrecheckFormat::IncomeTax);
// Display widths of the grid columns in characters.
int RepairColumnWidth(const QString& field);

// Employees matching a grid's condition. Throws DbError.
int CountEmployees(Connection& c, const SqlClause& condition);
// Their EMP_NO and the grid's columns, one text per employee ("E001  NAME  ..."). Throws DbError.
QStringList DescribeEmployees(Connection& c, const EmployeeGridSpec& grid);

// The windows the checks open; each returns when the user closed it.
class PrecheckWindows {
public:
    virtual ~PrecheckWindows() = default;
    virtual void OpenNationalityMapping(const std::vector<UnmappedCode>& unmapped) = 0;
    virtual void OpenEmployeeGrid(const EmployeeGridSpec& grid) = 0;
};

// Runs the checks in order; false when one stopped the run (its message was shown). An
// engine error is shown and stops the run too.
bool RunSubmissionPrechecks(Connection& c, const SessionContext& session, Prompter& prompter,
                            PrecheckWindows& windows,
                            PrecheckFormat format = PrecheckFormat::IncomeTax);

// IS_EA_OLD := "F" for the employees of the checks' period whose postal code, trimmed (as
// stored for the CrimsonLogic format), is not six characters long (or is missing). Returns
// the rows changed. Throws DbError.
int MarkForeignAddresses(Connection& c, const SessionContext& session,
                         PrecheckFormat format = PrecheckFormat::IncomeTax);

}  // namespace ye::submission
