/*
 * Lists, loads, saves, fills and deletes IR8A adjustment rows of table IR8A_ADJ for the session's
 * income year. AdjustmentFields gives the editor's label and column pairs. LoadAdjustment reads
 * those columns and the extra amount columns into Amounts, keyed by column name. SaveAdjustment
 * writes Amounts back, updating by AUTOINC or inserting and reading back the new AUTOINC.
 * QueryAdjustment fills an adjustment with computed IR8A values and saves it through
 * SaveAdjustment.
 */
#include "records/adjustments.h"

#include "data/row_writer.h"
#include "ir8a/ir8a_steps.h"
#include "records/record_employees.h"

namespace ye::records {

namespace {
// Amount columns a row holds besides the editor's fields.
const char* const ExtraAmounts[] = {"GRATUITYAMT", "TOTAL"};
}  // namespace

std::vector<AdjustmentListRow> LoadAdjustmentList(Connection& c, const SessionContext& session) {
    // The parameters of both clauses are merged with USERID and YEAR, so the clause texts must not
    // use those two names for anything else.
    const SqlClause conditions = CombineClauses({session.UserQueryClause, session.SelectionClause});
    QVariantMap params = conditions.Params;
    params.insert(QStringLiteral("USERID"), session.UserId);
    params.insert(QStringLiteral("YEAR"), session.IncomeYearText);
    std::vector<AdjustmentListRow> out;
    // The EMPSERV join keeps only employees linked to the user. There is one list row per
    // adjustment, so an employee with two adjustments appears twice and one with none does not
    // appear; rows are ordered by employee, then AUTOINC.
    for (const Row& r :
         SelectRows(c,
                    QStringLiteral(
                        "SELECT EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, "
                        "EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.PAY_GROUP, "
                        "EMPLOYEE.DEPARTMENT_CODE, IR8A_ADJ.COMPANY_CODE, IR8A_ADJ.AUTOINC "
                        "FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                        "JOIN IR8A_ADJ ON IR8A_ADJ.EMPCODE = EMPLOYEE.EMP_NO "
                        "WHERE EMPSERV.USERID = :USERID AND IR8A_ADJ.IRYEAR = :YEAR") +
                        AndText(conditions) +
                        QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO, IR8A_ADJ.AUTOINC"),
                    params)) {
        AdjustmentListRow row;
        row.EmpNo = r.Text("EMP_NO");
        row.Name = r.Text("EMP_NAME");
        row.PayGroup = r.Text("PAY_GROUP");
        row.Department = r.Text("DEPARTMENT_CODE");
        row.CompanyCode = r.Text("COMPANY_CODE");
        row.LastPayment = r.Date("LAST_PAYMENT_DATE");
        row.Hired = r.Date("HIRED_DATE");
        row.Termination = r.Date("TERMINATION_DATE");
        row.AutoInc = r.Int("AUTOINC");
        out.push_back(std::move(row));
    }
    return out;
}

const std::vector<AdjustmentField>& AdjustmentFields() {
    // Built once; the vector's order is the editor's order, and each column name is also the key
    // in Adjustment::Amounts.
    static const std::vector<AdjustmentField> fields{
        {"a) Gross Salary, Fees,  Leave Pay, Wages and Overtime Pay: ", "GROSSWAGE"},
        {"b) Bonus (non-contractual  && contractual)", "BONUS"},
        {"c) Director Fees", "DIRECTORFEE"},
        {"d1) Gross Commission", "COMMISSIONAMT"},
        {"2) Pension :", "PENSIONAMT"},
        {"d) Allowances  : Transport", "TRANSAMT"},
        {"Entertainment", "ENTERAMT"},
        {"Others", "OTHERAMT"},
        {"d2) Lump sump payment :         Gratuity ", "GRATUITY1"},
        {"Compensation for loss of office ", "GRATUITY2"},
        {"Notice Pay ", "GRATUITY3"},
        {"Ex-gratia payment ", "GRATUITY4"},
        {"Others (please state nature) ", "GRATUITY5"},
        {"g) Excess/Voluntary contribution to CPF by employer (less amount refunded/to be "
         "refunded)",
         "VARIANCE"},
        {"h) Gains and profits from Employee Stock Option (ESOP)/ Other forms of Employee Share ",
         "PROFIT"},
        {"Share option profit for S(10)G ", "PROFIT_BEFORE_2003"},
        {"Share option profit for S(10)B ", "PROFIT_AFTER_2003"},
        {"i) Value of Benefits-in-kind ", "VALUEINKIND"},
        {"a) EMPLOYEE'S COMPULSORY  contribution to *  CPF / Designated Pension/Provident Fund",
         "CPFEE"},
        {"b) Donations,  deducted through salaries for Yayasan Mendaki Fund / Community Chest of "
         "Singapore / SINDA / CDAC / \n    ECF / Other tax exempt donations",
         "FUNDAMT"},
        {"c) Contributions,   deducted through salaries for Mosque Building Fund ", "MOSQ"},
    };
    return fields;
}

std::optional<Adjustment> LoadAdjustment(Connection& c, qint64 autoInc) {
    const Row r = SelectOne(c, QStringLiteral("SELECT * FROM IR8A_ADJ WHERE AUTOINC = :AUTOINC"),
                            {{"AUTOINC", autoInc}});
    // An AUTOINC with no row gives nullopt.
    if (r.IsEmpty()) return std::nullopt;
    Adjustment a;
    a.AutoInc = r.Int("AUTOINC");
    a.EmpCode = r.Text("EMPCODE");
    a.Year = r.Text("IRYEAR");
    a.Type = r.Text("TYPE");
    a.Batch = r.Text("BATCH_IND");
    a.CompanyCode = r.Text("COMPANY_CODE");
    for (const AdjustmentField& f : AdjustmentFields())
        a.Amounts.insert(QLatin1String(f.Column), r.Amount(QLatin1String(f.Column)));
    for (const char* column : ExtraAmounts)
        a.Amounts.insert(QLatin1String(column), r.Amount(QLatin1String(column)));
    return a;
}

bool SaveAdjustment(Connection& c, const SessionContext& session, Prompter& prompter,
                    Adjustment& a) {
    // An empty employee is refused only for a new row; an existing row is updated by AUTOINC
    // alone.
    if (!a.AutoInc && a.EmpCode.trimmed().isEmpty()) {
        prompter.Error(QStringLiteral("Please select an Employee No."));
        return false;
    }
    // EMPCODE and IRYEAR are added only on insert, so an update never moves a row to another
    // employee or year.
    QVariantMap values{{"TYPE", a.Type}, {"BATCH_IND", a.Batch}, {"COMPANY_CODE", a.CompanyCode}};
    for (auto it = a.Amounts.begin(); it != a.Amounts.end(); ++it)
        values.insert(it.key(), QVariant::fromValue(it.value()));
    try {
        // Commit is reached only when every statement succeeded; a DbError skips it.
        Transaction t(c);
        if (a.AutoInc) {
            UpdateRows(c, QStringLiteral("IR8A_ADJ"), values, {{"AUTOINC", *a.AutoInc}});
        } else {
            values.insert(QStringLiteral("EMPCODE"), a.EmpCode);
            values.insert(QStringLiteral("IRYEAR"), session.IncomeYearText);
            InsertRow(c, QStringLiteral("IR8A_ADJ"), values);
            // The highest AUTOINC for this employee and year, read inside the same transaction as
            // the insert, is taken as the new row's number.
            const Row last = SelectOne(
                c,
                QStringLiteral("SELECT MAX(AUTOINC) AS N FROM IR8A_ADJ WHERE EMPCODE = :E AND "
                               "IRYEAR = :Y"),
                {{"E", a.EmpCode}, {"Y", session.IncomeYearText}});
            t.Commit();
            // a is changed only after the commit has succeeded.
            a.AutoInc = last.Int("N");
            a.Year = session.IncomeYearText;
            return true;
        }
        t.Commit();
        return true;
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
}

bool QueryAdjustment(Connection& c, const SessionContext& session, Prompter& prompter,
                     Progress& progress, Adjustment& a) {
    if (a.EmpCode.trimmed().isEmpty()) {
        prompter.Error(QStringLiteral("Please select an Employee No."));
        return false;
    }
    std::optional<QVariantMap> values;
    try {
        // A nullopt result is returned here as false without any message of this function's own.
        values = ir8a::ComputedAdjustmentValues(c, session, prompter, progress, a.EmpCode);
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
    // Without the run's clean-up an employee without pay still has a record, all zero: he has
    // no computed IR8A record, and nothing is copied.
    if (!values) return false;
    // When every computed amount is zero, nothing is copied or saved.
    bool anything = false;
    for (auto it = values->begin(); it != values->end(); ++it)
        if (!it.value().value<Money>().IsZero()) anything = true;
    if (!anything) return false;
    // Works on a copy, so a stays unchanged if the save fails.
    Adjustment filled = a;
    // Computed values replace amounts with the same column names; all other amounts are kept.
    for (auto it = values->begin(); it != values->end(); ++it)
        filled.Amounts.insert(it.key(), it.value().value<Money>());
    if (!SaveAdjustment(c, session, prompter, filled)) return false;
    a = filled;
    return true;
}

int DeleteAdjustment(Connection& c, const SessionContext& session, const QString& empNo,
                     qint64 autoInc) {
    // All three conditions must match, so an AUTOINC that belongs to another employee or year
    // deletes nothing.
    return Execute(c,
                   QStringLiteral("DELETE FROM IR8A_ADJ WHERE EMPCODE = :EMPCODE AND IRYEAR = "
                                  ":IRYEAR AND AUTOINC = :AUTOINC"),
                   {{"EMPCODE", empNo}, {"IRYEAR", session.IncomeYearText}, {"AUTOINC", autoInc}});
}

std::vector<std::pair<QString, QString>> AdjustmentCompanies(Connection& c) {
    std::vector<std::pair<QString, QString>> out;
    // DESC is an SQL keyword, so the column name goes through QuoteName; only codes of category
    // COM are listed, ordered by code.
    for (const Row& r : SelectRows(
             c,
             QStringLiteral("SELECT CODE, ") + QuoteName(QStringLiteral("DESC")) +
                 QStringLiteral(" AS DESCRIPTION FROM CODE WHERE CATEGORY = 'COM' ORDER BY CODE")))
        out.emplace_back(r.Text("CODE"), r.Text("DESCRIPTION"));
    return out;
}

}  // namespace ye::records
