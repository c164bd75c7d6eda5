/*
 * Backs the global employee update window. The choice lists and the amount parser feed the
 * allowance fields. OpenGlobalAllowance reads the income year's IR8APARA values into a state whose
 * Value and Stored copies track unsaved edits, and SaveGlobalAllowance writes Value back, first
 * starting the year's row through StartYearParameters when it is absent. ProcessGlobalRemark does
 * not use that state: it selects the user's employees and writes one joined remark into each
 * employee's IRDX8A row inside a single transaction.
 */
#include "setup/global_update.h"

#include "data/catalogue.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "setup/fund_contribution.h"
#include "setup/iras_parameters.h"

namespace ye {

// The second element of each pair is the value stored in METHOD; "NA" stores an empty string.
const std::vector<ListChoice>& GlobalMethodChoices() {
    static const std::vector<ListChoice> list = {
        {"Calendar Day/365 * Yearly Amount", "O"},
        {"Yearly Amount = Yearly Amount/12 * No of Service Months", "H"},
        {"NA", ""},
    };
    return list;
}

const std::vector<ListChoice>& GlobalGroupChoices() {
    static const std::vector<ListChoice> list = {
        {"Normal staff (Excludes Casual worker)", "N"},
        {"NA", ""},
    };
    return list;
}

// A blank field gives a default Money instead of nullopt, so clearing the field is accepted; any
// other text must pass ParseFundAmount's digit limits or yields nullopt.
std::optional<Money> ParseYearlyAmount(const QString& text) {
    if (text.trimmed().isEmpty()) return Money();
    return ParseFundAmount(text);
}

GlobalAllowanceState OpenGlobalAllowance(Connection& c, const SessionContext& session,
                                         Prompter& prompter) {
    GlobalAllowanceState s;
    const Row r = SelectOne(
        c, QStringLiteral("SELECT ALLW, METHOD, GROUPID FROM IR8APARA WHERE YEAR = :YEAR"),
        {{"YEAR", session.IncomeYearText}});
    if (r.IsEmpty()) {
        prompter.Warning(QStringLiteral("Company Year not found!"));
        // The returned state keeps RowExists false and default values; nothing is written until a
        // save.
        return s;
    }
    s.RowExists = true;
    // Value and Stored start equal, so Changed() stays false until the user edits a field.
    s.Value = s.Stored = {r.Amount("ALLW"), r.Text("METHOD"), r.Text("GROUPID")};
    return s;
}

bool SaveGlobalAllowance(Connection& c, const SessionContext& session, GlobalAllowanceState& state,
                         Prompter& prompter) {
    try {
        Transaction t(c);
        // Inside the same transaction, a missing year row is inserted first so that the UPDATE
        // below has a row to change.
        StartYearParameters(c, session);
        Execute(
            c,
            QStringLiteral(
                "UPDATE IR8APARA SET ALLW = :ALLW, METHOD = :METHOD, GROUPID = :GROUPID, %1 = '' "
                "WHERE YEAR = :YEAR")
                .arg(QuoteName("DESC")),
            {{"ALLW", QVariant::fromValue(state.Value.Yearly)},
             {"METHOD", state.Value.Method},
             {"GROUPID", state.Value.GroupId},
             {"YEAR", session.IncomeYearText}});
        t.Commit();
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
    // Stored is updated only after the commit, so a failed save leaves Changed() true and the
    // edits on screen.
    state.Stored = state.Value;
    state.RowExists = true;
    return true;
}

QStringList RemarkFields() {
    return {"GRATUITY_REMARK", "DETAIL_SHARE", "REMARK"};
}

QString JoinRemark(const QString& d1, const QString& d2, const QString& d3) {
    return d1 + " " + d2 + " " + d3;
}

int ProcessGlobalRemark(Connection& c, const SessionContext& session, const QString& field,
                        const QString& d1, const QString& d2, const QString& d3, Progress& progress,
                        Prompter& prompter) {
    // An unknown field name returns -1 before any question is asked.
    if (!RemarkFields().contains(field)) return -1;
    if (!prompter.AskYesNo(QStringLiteral("Update record ?"))) return -1;
    const ColumnDef* column = FindTable("IRDX8A")->Column(field);
    // The joined text is cut to the column width. For example, "Paid", "in" and "cash" join to
    // "Paid in cash" (12 characters), and a width of 10 stores "Paid in ca".
    const QString remark = JoinRemark(d1, d2, d3).left(column->Width);
    // The user's restriction and the current selection are combined; their parameters are copied
    // and USERID and DATE are added to them.
    const SqlClause conditions = CombineClauses({session.UserQueryClause, session.SelectionClause});
    QVariantMap params = conditions.Params;
    params.insert("USERID", session.UserId);
    // DATE is the year start, so employees terminated before it drop out of the selection.
    params.insert("DATE", session.YearStart);
    const QString sql =
        QStringLiteral(
            "select  "
            "employee.last_payment_date,employee.emp_no,employee.emp_name,employee.hired_date,"
            "employee.termination_date,employee.pay_group,employee.department_code "
            ",employee.addr1,employee.addr2,employee.addr3,employee.POSTAL_CODE "
            "from  EMPLOYEE, EMPSERV "
            "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID =:USERID "
            "AND ((TERMINATION_DATE IS NULL) OR TERMINATION_DATE >= :DATE )") +
        AndText(conditions) + QStringLiteral(" order by employee.emp_no");
    int done = 0;
    bool stopped = false;
    try {
        // The employee list is read before the transaction opens, and its size sets the progress
        // count.
        const auto employees = SelectRows(c, sql, params);
        progress.Show(static_cast<int>(employees.size()), QStringLiteral("Global Remark"));
        Transaction t(c);
        for (const Row& e : employees) {
            // A false Step means the user stopped; the loop ends, but the commit below still runs
            // and keeps the employees already written.
            if (!progress.Step()) {
                stopped = true;
                break;
            }
            const QString empNo = e.Text("EMP_NO");
            const QVariantMap key{
                {"EMP", empNo}, {"YEAR", session.IncomeYearText}, {"TEXT", remark}};
            // Execute returns the rows changed; zero means the employee has no "O" row for the
            // year, so one is inserted holding only the key and the remark.
            if (Execute(c,
                        QStringLiteral(
                            "UPDATE IRDX8A SET %1 = :TEXT WHERE EMPCODE = :EMP AND YEAR = :YEAR "
                            "AND REC_ID = 'O'")
                            .arg(QuoteName(column->Name)),
                        key) == 0)
                InsertRow(c, QStringLiteral("IRDX8A"),
                          {{"EMPCODE", empNo},
                           {"YEAR", session.IncomeYearText},
                           {"REC_ID", "O"},
                           {column->Name, remark}});
            // For DETAIL_SHARE, descriptions 1 and 2 also go separately, each cut to 100
            // characters, into the APPD8B remark row; no row is inserted there when none matches.
            if (column->Name == "DETAIL_SHARE")
                Execute(c,
                        QStringLiteral(
                            "UPDATE APPD8B SET REMARK1 = :R1, REMARK2 = :R2 WHERE EMP_NO = :EMP "
                            "AND YEAR = :YEAR AND GRPID = 1 AND TYPE = 'REM'"),
                        {{"R1", d1.left(100)},
                         {"R2", d2.left(100)},
                         {"EMP", empNo},
                         {"YEAR", session.IncomeYearText}});
            ++done;
        }
        t.Commit();
    } catch (const DbError& e) {
        // The progress window is closed before the error is shown, and -1 is returned.
        progress.Close();
        prompter.Error(e.Message);
        return -1;
    }
    progress.Close();
    // The completion message appears only for a full run; the count is returned either way.
    if (!stopped) prompter.Information(QStringLiteral("--COMPLETED --"));
    return done;
}

}  // namespace ye
