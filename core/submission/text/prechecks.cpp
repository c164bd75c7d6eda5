/*
 * Runs the data checks that come before a submission. RunSubmissionPrechecks first has the user
 * map nationality codes that lack an IRAS code, then goes through the four checks from
 * EmployeeRepairChecks in order. For each check it counts the matching employees, opens a grid
 * window only when some match, and counts again after the window returns. Every check's condition
 * joins the period clause, the check's own selection and the optional user filter from
 * PrecheckEmployeeFilter. MarkForeignAddresses is a separate update over the same period.
 */
#include "submission/text/prechecks.h"

#include "data/dialect.h"
#include "data/query.h"

namespace ye::submission {

namespace {

// Paid in the year before the income year or later (or never), hired before the next year.
SqlClause CheckPeriod(const SessionContext& session) {
    // For income year 2015, DATE1 is 2014-01-01 and NEXT_DATE is 2016-01-01. An employee last paid
    // on 2013-12-31 is left out, while one hired on 2015-12-31 is included.
    return {QStringLiteral("(LAST_PAYMENT_DATE IS NULL OR LAST_PAYMENT_DATE >= :DATE1) AND "
                           "EMPLOYEE.HIRED_DATE < :NEXT_DATE"),
            {{"DATE1", QDate(session.IncomeYear - 1, 1, 1)},
             {"NEXT_DATE", QDate(session.IncomeYear + 1, 1, 1)}}};
}

// The selection text carries no parameters of its own, so it must be literal SQL.
EmployeeRepairCheck Check(const QString& caption, const QString& text,
                          std::vector<GridColumn> columns, const QString& selection,
                          const SessionContext& session, const SqlClause& filter,
                          const QString& stop) {
    EmployeeRepairCheck check;
    check.Grid.Caption = caption;
    check.Grid.Text = text;
    check.Grid.Columns = std::move(columns);
    check.Grid.Condition = CombineClauses({CheckPeriod(session), {selection, {}}, filter});
    check.StopMessage = stop;
    return check;
}

}  // namespace

// With neither clause set, an empty clause is returned. Otherwise the clauses are wrapped in a
// sub-select limited to the user's EMPSERV rows. The sub-select's user is bound as
// PRECHECK_USERID, so a USERID parameter in the selection is not overwritten by the insert below.
SqlClause PrecheckEmployeeFilter(const SessionContext& session) {
    if (session.UserQueryClause.IsEmpty() && session.SelectionClause.IsEmpty()) return {};
    const SqlClause selection = CombineClauses({session.UserQueryClause, session.SelectionClause});
    SqlClause filter;
    filter.Text =
        QStringLiteral(
            "EMPLOYEE.EMP_NO IN (SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE, EMPSERV "
            "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :PRECHECK_USERID") +
        AndText(selection) + QStringLiteral(")");
    filter.Params = selection.Params;
    filter.Params.insert(QStringLiteral("PRECHECK_USERID"), session.UserId);
    return filter;
}

// DESC is an SQL keyword, so the column name is quoted through the dialect.
std::vector<UnmappedCode> UnmappedNationalityCodes(Connection& c) {
    std::vector<UnmappedCode> out;
    for (const Row& r :
         SelectRows(c, QStringLiteral("SELECT CODE, CATEGORY, N1CLAIM, ") + QuoteName("DESC") +
                           QStringLiteral(" FROM CODE WHERE CATEGORY = 'NAT' AND N1CLAIM IS NULL "
                                          "ORDER BY CODE")))
        out.push_back({r.Text("CODE"), r.Text("DESC")});
    return out;
}

std::vector<EmployeeRepairCheck> EmployeeRepairChecks(const SessionContext& session,
                                                      const SqlClause& filter,
                                                      PrecheckFormat format) {
    const GridColumn empNo{"EMP_NO", "EMP_NO"};
    const GridColumn name{"EMP_NAME", "EMP_NAME"};
    std::vector<EmployeeRepairCheck> checks;
    checks.push_back(Check(
        QStringLiteral("Nationality Code Setup"), NationalitySetupText(),
        {empNo, name, {"NATIONAL_CODE", "NATIONAL_CODE", true, ColumnEditor::NationalityList}},
        QStringLiteral("(NATIONAL_CODE = 'SPR') OR (NATIONAL_CODE IS NULL)"), session, filter,
        QStringLiteral("Please setup the National code to continue the IRAS submission!")));
    // Selects employees with no INCOME_TAX_AC_NO whose NEW_IC does not start with 'S'. A NULL
    // NEW_IC makes the comparison unknown, so such rows are not selected.
    checks.push_back(
        Check(QStringLiteral("Update Fin Number Dialog"),
              QStringLiteral("Please fill the Employment FIN# Number."),
              {empNo, name, {"NEW_IC", "NEW_IC"}, {"INCOME_TAX_AC_NO", "FIN_NO", true}},
              QStringLiteral("INCOME_TAX_AC_NO IS NULL AND SUBSTRING(NEW_IC, 1, 1) <> 'S'"),
              session, filter,
              QStringLiteral(
                  "Please setup the Fin Number are updated to continue the IRAS submission!")));
    // The two formats differ here only in the capitalisation of the stop message.
    checks.push_back(
        Check(QStringLiteral("Update Gender Dialog"), QStringLiteral("Please fill the gender."),
              {empNo, name, {"SEX", "GENDER", true, ColumnEditor::GenderList}},
              QStringLiteral("SEX IS NULL"), session, filter,
              format == PrecheckFormat::CrimsonLogic
                  ? QStringLiteral("Please fill in gender to continue the IRAS submission!")
                  : QStringLiteral("Please fill in Gender to continue the IRAS submission!")));
    // Matches when all three address lines are NULL, or when the postal code is NULL.
    checks.push_back(
        Check(QStringLiteral("Update Address Dialog"),
              QStringLiteral("Please fill the Address and Postal Code."),
              {empNo,
               name,
               {"ADDR1", "ADDR1", true},
               {"ADDR2", "ADDR2", true},
               {"ADDR3", "ADDR3", true},
               {"POSTAL_CODE", "POSTAL_CODE", true}},
              QStringLiteral("(ADDR1 IS NULL AND ADDR2 IS NULL AND ADDR3 IS NULL) OR "
                             "(POSTAL_CODE IS NULL)"),
              session, filter,
              QStringLiteral("Please fill in Address to continue the IRAS submission!")));
    return checks;
}

// Any field not named here, such as NEW_IC or POSTAL_CODE, gets 16 characters.
int RepairColumnWidth(const QString& field) {
    if (field == QLatin1String("EMP_NO")) return 12;
    if (field == QLatin1String("EMP_NAME")) return 40;
    if (field == QLatin1String("NATIONAL_CODE")) return 9;
    return 16;
}

int CountEmployees(Connection& c, const SqlClause& condition) {
    return static_cast<int>(
        SelectOne(c, QStringLiteral("SELECT COUNT(*) AS N FROM EMPLOYEE") + WhereText(condition),
                  condition.Params)
            .Int("N"));
}

// Each employee becomes one line of "Title=value" pairs joined by two spaces, for example
// "EMP_NO=E001  EMP_NAME=TAN". Columns are selected as EMPLOYEE.-qualified quoted names but read
// back by their bare field name.
QStringList DescribeEmployees(Connection& c, const EmployeeGridSpec& grid) {
    QStringList columns;
    for (const auto& col : grid.Columns)
        columns << QStringLiteral("EMPLOYEE.") + QuoteName(col.Field);
    QStringList out;
    for (const Row& r :
         SelectRows(c,
                    QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM EMPLOYEE") + WhereText(grid.Condition) +
                        QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"),
                    grid.Condition.Params)) {
        QStringList values;
        for (const auto& col : grid.Columns) values << col.Title + "=" + r.Text(col.Field);
        out << values.join(QStringLiteral("  "));
    }
    return out;
}

bool RunSubmissionPrechecks(Connection& c, const SessionContext& session, Prompter& prompter,
                            PrecheckWindows& windows, PrecheckFormat format) {
    try {
        // Nationality codes are handled first and on their own. The window's return is followed by
        // a fresh query, so only codes still unmapped at that point stop the run.
        auto unmapped = UnmappedNationalityCodes(c);
        if (!unmapped.empty()) {
            prompter.Information(
                QStringLiteral("Nationlity code not defined. Please setup the IRAS code!"));
            windows.OpenNationalityMapping(unmapped);
            if (!UnmappedNationalityCodes(c).empty()) {
                prompter.Information(
                    QStringLiteral("Please setup the IRAS code to continue the IRAS submission!"));
                return false;
            }
        }
        for (const EmployeeRepairCheck& check :
             EmployeeRepairChecks(session, PrecheckEmployeeFilter(session), format)) {
            // A check with no matching employees opens no window.
            if (CountEmployees(c, check.Grid.Condition) == 0) continue;
            windows.OpenEmployeeGrid(check.Grid);
            // The condition is re-counted after the grid closes, so only rows the user left
            // unfixed stop the run, and the later checks are not reached.
            if (CountEmployees(c, check.Grid.Condition) > 0) {
                prompter.Information(check.StopMessage);
                return false;
            }
        }
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
    return true;
}

// Only sets IS_EA_OLD to 'F'; rows with a six-character postal code are not touched. Execute's
// result is the number of rows changed.
int MarkForeignAddresses(Connection& c, const SessionContext& session, PrecheckFormat format) {
    const SqlClause period = CheckPeriod(session);
    // With the CrimsonLogic format, "12345 " with a trailing blank has length 6 and is left alone.
    // With the IncomeTax format it trims to 5 and is marked.
    const QString length = format == PrecheckFormat::CrimsonLogic
                               ? QStringLiteral("LENGTH(POSTAL_CODE)")
                               : QStringLiteral("LENGTH(TRIM(POSTAL_CODE))");
    return Execute(c,
                   QStringLiteral("UPDATE EMPLOYEE SET IS_EA_OLD = 'F'") + WhereText(period) +
                       QStringLiteral(" AND (") + length +
                       QStringLiteral(" <> 6 OR POSTAL_CODE IS NULL)"),
                   period.Params);
}

}  // namespace ye::submission
