#pragma once
// What the main window "Year End Program" does with the session: caption, the checks when it
// is shown, the employee count, saved selections, payroll companies and the E-IRAS clean-ups.

#include "app/session.h"
#include "data/query.h"
#include "util/prompter.h"

namespace ye {

// "2015 ASSESSMENT FOR YEAR 2014 INCOME.  [X]".
QString MainCaption(const SessionContext& session, const QString& companyName);

// When the window is shown: the company name of the year ("Unable to Locate Company Year 2014"
// when PAYPARA1 has no row; the name is then empty) and the IRAS parameters ("IRAS Parameter
// not defined!. Please update the setup."). Resets the selection name and printer.
void PrepareMainWindow(Connection& c, SessionContext& session, Prompter& prompter);
// PAYPARA1.COMPANY of the income year ("" when missing). Throws DbError.
QString YearCompanyName(Connection& c, const SessionContext& session);

// The "E- IRAS (For Email / Web Report)" submenu is shown when CUSTOM holds a PARAMETER
// "E-PAYSLIP" or "E-IR8A", or for the maintenance user.
bool EIrasCommandsVisible(Connection& c, const SessionContext& session);

struct LookupRow {
    QString Code;
    QString Description;
};
// QUERYHD rows (CODE, DESCRIPTION) in CODE order.
std::vector<LookupRow> SavedSelections(Connection& c);
// Paypara2 rows (CODE, COMPANY) in CODE order.
std::vector<LookupRow> PayrollCompanies(Connection& c);

// "Query Selection" of a saved selection: SelectionClause from the QUERY rows of code, or for
// TERM, HIRE and CONF the date range of the last period over every pay group. Sets
// SelectionName and SelectionDescription.
void ApplySavedSelection(Connection& c, SessionContext& session, const QString& code,
                         const QString& description, Prompter& prompter);
// Third status panel: "Query : " + code, with " (AR)" when the user has a restriction.
QString SelectionStatusText(const SessionContext& session);

// "Clear All E-IRAS Records": asks, deletes the year's E_IRAS rows and says "Success".
void ClearAllEIrasRecords(Connection& c, const SessionContext& session, Prompter& prompter);
// E_IRAS rows without an employee number are deleted after each E- command.
void DeleteEIrasWithoutEmployee(Connection& c, Prompter& prompter);

// "Quick Search By NRIC": the user's employees under his restriction and selection, in
// NEW_IC order (NEW_IC, EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE, TERMINATION_DATE,
// LAST_PAYMENT_DATE).
std::vector<Row> EmployeesByNric(Connection& c, const SessionContext& session);

}  // namespace ye
