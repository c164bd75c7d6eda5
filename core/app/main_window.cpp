/*
 * Helpers behind the year-end main window, each working on the company data connection and the
 * session context. The session carries state between calls: PrepareMainWindow fills CompanyName
 * and resets the printer and selection name, ApplySavedSelection writes SelectionClause,
 * SelectionName and SelectionDescription, and SelectionStatusText and EmployeesByNric read them
 * back. PrepareMainWindow, ClearAllEIrasRecords and DeleteEIrasWithoutEmployee catch DbError and
 * show it through the prompter. The remaining functions leave store errors to their caller.
 */
#include "app/main_window.h"

#include "app/login.h"
#include "app/query_clause.h"

namespace ye {

QString MainCaption(const SessionContext& session, const QString& companyName) {
    // The caption has two spaces before the bracket, because " INCOME. " is followed by " [".
    return session.AssessmentYearText + " ASSESSMENT" + " FOR YEAR " + session.IncomeYearText +
           " INCOME. " + " [" + companyName + "]";
}

QString YearCompanyName(Connection& c, const SessionContext& session) {
    const Row r = SelectOne(c, QStringLiteral("SELECT COMPANY FROM PAYPARA1 WHERE YEAR = :YEAR"),
                            {{"YEAR", session.IncomeYearText}});
    return r.Text("COMPANY");
}

void PrepareMainWindow(Connection& c, SessionContext& session, Prompter& prompter) {
    try {
        const Row year =
            SelectOne(c, QStringLiteral("SELECT COMPANY FROM PAYPARA1 WHERE YEAR = :YEAR"),
                      {{"YEAR", session.IncomeYearText}});
        // With PayrollCompanyFilter set, a found year row leaves CompanyName as it was. Only a
        // missing row clears it.
        if (year.IsEmpty()) {
            prompter.Warning("Unable to Locate Company Year " + session.IncomeYearText);
            session.CompanyName.clear();
        } else if (session.PayrollCompanyFilter.isEmpty()) {
            session.CompanyName = year.Text("COMPANY");
        }
        const Row para =
            SelectOne(c, QStringLiteral("SELECT YEAR FROM IR8APARA WHERE YEAR = :YEAR"),
                      {{"YEAR", session.IncomeYearText}});
        // A missing IRAS parameter row only warns: the window still opens.
        if (para.IsEmpty())
            prompter.Warning(
                QStringLiteral("IRAS Parameter not defined!. Please update the setup."));
    } catch (const DbError& e) {
        // A store error in either query skips the remaining checks, but the resets below still
        // run.
        prompter.Error(e.Message);
    }
    // The printer and selection name are reset whether or not the checks above succeeded.
    session.PrinterIndex = -1;
    session.SelectionName = QStringLiteral("ALL");
}

bool EIrasCommandsVisible(Connection& c, const SessionContext& session) {
    // The maintenance user sees the submenu without querying CUSTOM.
    if (session.UserId == MaintenanceUser) return true;
    const Row r = SelectOne(
        c,
        QStringLiteral("SELECT COUNT(*) AS N FROM CUSTOM WHERE PARAMETER = :A OR PARAMETER = :B"),
        {{"A", "E-PAYSLIP"}, {"B", "E-IR8A"}});
    // Rows with either parameter are counted, so one of the two is enough.
    return r.Int("N") > 0;
}

std::vector<LookupRow> SavedSelections(Connection& c) {
    std::vector<LookupRow> out;
    for (const Row& r :
         SelectRows(c, QStringLiteral("SELECT CODE, DESCRIPTION FROM QUERYHD ORDER BY CODE")))
        out.push_back({r.Text("CODE"), r.Text("DESCRIPTION")});
    return out;
}

std::vector<LookupRow> PayrollCompanies(Connection& c) {
    std::vector<LookupRow> out;
    for (const Row& r :
         SelectRows(c, QStringLiteral("SELECT CODE, COMPANY FROM Paypara2 ORDER BY CODE")))
        out.push_back({r.Text("CODE"), r.Text("COMPANY")});
    return out;
}

void ApplySavedSelection(Connection& c, SessionContext& session, const QString& code,
                         const QString& description, Prompter& prompter) {
    // Cleared first. A DbError thrown below leaves no selection clause, while SelectionName and
    // SelectionDescription keep their old values.
    session.SelectionClause = {};
    // TERM, HIRE and CONF are built-in date selections and are not read from QUERY rows.
    if (code == "TERM" || code == "HIRE" || code == "CONF") {
        QDate start, end;
        for (const Row& r : SelectRows(
                 c,
                 QStringLiteral(
                     "SELECT PGRP_TRX.START_DATE, PGRP_TRX.END_DATE FROM PGRP_TRX JOIN PGRP_HDR ON "
                     "PGRP_HDR.PAY_GROUP = PGRP_TRX.PAY_GROUP AND PGRP_HDR.YEAR = PGRP_TRX.YEAR "
                     "WHERE PGRP_TRX.PERIOD = :PERIOD"),
                 {{"PERIOD", session.LastPeriod}})) {
            const QDate s = r.Date("START_DATE");
            const QDate e = r.Date("END_DATE");
            // The loop keeps the widest range over every pay group's row for LastPeriod: the
            // earliest start and the latest end. Invalid dates are skipped. Example: 01/03–31/03
            // and 16/02–15/03 give 16/02–31/03. With no rows both dates stay invalid QDates.
            if (s.isValid() && (!start.isValid() || s < start)) start = s;
            if (e.isValid() && (!end.isValid() || e > end)) end = e;
        }
        session.SelectionClause = DateRangeSelection(c, code, start, end);
    } else {
        // A condition row that fails its checks gives "1 = 0", so the selection then picks no
        // employee.
        session.SelectionClause = BuildQueryClause(c, ConditionTable::QUERY, code, prompter);
    }
    session.SelectionName = code;
    session.SelectionDescription = description;
}

QString SelectionStatusText(const SessionContext& session) {
    // " (AR)" reflects the user's restriction clause, not the saved selection.
    return "Query : " + session.SelectionName +
           (session.UserQueryClause.IsEmpty() ? QString() : QStringLiteral(" (AR)"));
}

void ClearAllEIrasRecords(Connection& c, const SessionContext& session, Prompter& prompter) {
    // Cancelling returns before anything is deleted.
    if (!prompter.AskOkCancel(
            QStringLiteral("You are about to clear all records in E-IRAS database. Are you sure ?"),
            QStringLiteral("Clear confirmation..")))
        return;
    try {
        Execute(c, QStringLiteral("DELETE FROM E_IRAS WHERE YEAR = :YEAR"),
                {{"YEAR", session.IncomeYearText}});
        prompter.Information(QStringLiteral("Success"));
    } catch (const DbError& e) {
        prompter.Error(e.Message);
    }
}

void DeleteEIrasWithoutEmployee(Connection& c, Prompter& prompter) {
    try {
        // There is no confirmation and no year filter: blank EMPNO rows of every year go.
        Execute(c, QStringLiteral("DELETE FROM E_IRAS WHERE (EMPNO IS NULL) OR (EMPNO = '')"));
    } catch (const DbError& e) {
        prompter.Error(e.Message);
    }
}

std::vector<Row> EmployeesByNric(Connection& c, const SessionContext& session) {
    // The restriction and the selection are combined into one condition. Its params are copied so
    // that USERID can be added beside their placeholders.
    const SqlClause conditions = CombineClauses({session.UserQueryClause, session.SelectionClause});
    QVariantMap params = conditions.Params;
    params.insert("USERID", session.UserId);
    // The EMPSERV join with USERID limits the rows to the session user's EMPSERV rows.
    return SelectRows(
        c,
        QStringLiteral(
            "SELECT EMPLOYEE.NEW_IC, EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.PAY_GROUP, "
            "EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE "
            "FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
            "WHERE EMPSERV.USERID = :USERID") +
            AndText(conditions) + QStringLiteral(" ORDER BY EMPLOYEE.NEW_IC"),
        params);
}

}  // namespace ye
