/*
 * Builds the employee query behind the IR8A forms and loads everything a print needs in one pass.
 * FormEmployeeQuery starts from a fixed join of EMPLOYEE, IR8AR and EMPSERV for the session user.
 * It then adds the dialog's range, the session clauses, the picks and the record-type boxes, and
 * ends with an ORDER BY. LoadFormData copies the session values into the settings and reads the
 * year's PAYPARA1, IR8APARA and employer rows. It runs that query and reads IRDX8A, PAY_BANK,
 * EMPMERGE and CODE once each into hash lookups, then attaches the lookups to each record. A
 * DbError anywhere stops the load, shows the message and gives nullopt.
 */
#include "reports/ir8a_form_data.h"

#include "data/dialect.h"
#include "data/sql_helpers.h"

#include <QHash>

namespace ye::reports {

namespace {

// The statement ends inside its WHERE clause, so every later condition is appended as " AND ...".
// Both USERID conditions use the same :USERID name, so one bound value filters both the EMPSERV
// and the IR8AR rows.
const char* const kColumns =
    "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.ADDR1, EMPLOYEE.SECTION_CODE, EMPLOYEE.ADDR2, "
    "EMPLOYEE.ADDR3, "
    "EMPLOYEE.COMPANY_CODE, EMPLOYEE.POSTAL_CODE, EMPLOYEE.PAY_GROUP, EMPLOYEE.INCOME_TAX_AC_NO, "
    "EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.EMP_PASS_AC_NO, EMPLOYEE.FUND_AC_NO, EMPLOYEE.PASSPORT_NO, "
    "EMPLOYEE.NEW_IC, "
    "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.HIRED_DATE, "
    "EMPLOYEE.NATIONAL_CODE AS NATIONALITY, "
    "EMPLOYEE.EMP_NAME, EMPLOYEE.DOB, EMPLOYEE.MARITAL_STATUS, EMPLOYEE.SEX, "
    "EMPLOYEE.CATEGORY_CODE, "
    "EMPLOYEE.COST_CENTRE_CODE, EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.BANK_ID, "
    "EMPLOYEE.BANK_BRANCH_CODE, "
    "EMPSERV.OCCUPATION AS OCCUPATION_CODE, EMPSERV.LEN_OF_SVS_YRS, EMPSERV.LEN_OF_SVS_MTH, "
    "IR8AR.BONUS, IR8AR.GROSSWAGE, IR8AR.ENTERAMT, IR8AR.TRANSAMT, IR8AR.OTHERAMT, IR8AR.FUNDAMT, "
    "IR8AR.ISSINDA, "
    "IR8AR.ISCDAC, IR8AR.ISMOSQ, IR8AR.MOSQ, IR8AR.ISEUCF, IR8AR.ISCOMC, IR8AR.OTHER_FUND, "
    "IR8AR.NSPAMT, "
    "IR8AR.GRATUITYAMT, IR8AR.GRATUITY1, IR8AR.GRATUITY2, IR8AR.GRATUITY3, IR8AR.GRATUITY4, "
    "IR8AR.GRATUITY5, "
    "IR8AR.RETIREAMT, IR8AR.PENSIONAMT, IR8AR.COMMISSIONAMT, IR8AR.TOTAL, IR8AR.VALUEINKIND, "
    "IR8AR.PAIDCPF, "
    "IR8AR.DIRECTORFEE, IR8AR.VARIANCE, IR8AR.CPFEE, IR8AR.FOOD, IR8AR.PAYMENT_IN_LIEU, "
    "IR8AR.PROFIT_BEFORE_2003, "
    "IR8AR.LEAVEPAY, IR8AR.VOLEMPEE, IR8AR.VOLEMPER, IR8AR.PROFIT, IR8AR.TYPE, IR8AR.BATCH_IND "
    "FROM EMPLOYEE, IR8AR, EMPSERV "
    "WHERE (EMPLOYEE.EMP_NO = EMPSERV.EMP_NO) AND (IR8AR.EMPCODE = EMPLOYEE.EMP_NO) "
    "AND (EMPSERV.USERID = :USERID) AND (IR8AR.USERID = :USERID)";

// Joins the two parts with the 0x1f control character, so that pairs such as ("AB", "C") and ("A",
// "BC") give different keys as long as neither part contains that character.
QString Key(const QString& a, const QString& b) {
    return a + QChar(0x1f) + b;
}

}  // namespace

// The grouped choices (department, category, cost centre, section) add EMP_NAME as a second
// column, so names are ordered within a group. Any index that matches no case falls back to
// EMP_NO.
QString FormSortText(int index) {
    switch (index) {
    case SortName:
        return QStringLiteral("EMPLOYEE.EMP_NAME");
    case SortDepartment:
        return QStringLiteral("EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.EMP_NAME");
    case SortCategory:
        return QStringLiteral("EMPLOYEE.CATEGORY_CODE, EMPLOYEE.EMP_NAME");
    case SortNric:
        return QStringLiteral("EMPLOYEE.NEW_IC");
    case SortTaxRef:
        return QStringLiteral("EMPLOYEE.INCOME_TAX_AC_NO");
    case SortCostCentre:
        return QStringLiteral("EMPLOYEE.COST_CENTRE_CODE, EMPLOYEE.EMP_NAME");
    case SortSection:
        return QStringLiteral("EMPLOYEE.SECTION_CODE, EMPLOYEE.EMP_NAME");
    default:
        return QStringLiteral("EMPLOYEE.EMP_NO");
    }
}

ReportQuery FormEmployeeQuery(const SessionContext& session, const PrintOptions& options,
                              FormQueryKind kind) {
    ReportQuery q;
    q.Sql = QString::fromLatin1(kColumns);
    q.Params.insert(QStringLiteral("USERID"), session.UserId);
    // Either end being set is enough to add the range, and both bounds are then bound exactly as
    // entered.
    if (!options.EmployeeFrom.isEmpty() || !options.EmployeeTo.isEmpty()) {
        q.Sql += QStringLiteral(" AND (EMPLOYEE.EMP_NO >= :EMPNO1 AND EMPLOYEE.EMP_NO <= :EMPNO2)");
        q.Params.insert(QStringLiteral("EMPNO1"), options.EmployeeFrom);
        q.Params.insert(QStringLiteral("EMPNO2"), options.EmployeeTo);
    }
    // The session's selection and user-query clauses always apply. The picked employees,
    // departments and cost centres apply to every kind except Checking.
    std::vector<SqlClause> clauses = {session.SelectionClause, session.UserQueryClause};
    const bool picks = kind != FormQueryKind::Checking;
    if (picks && !options.PickedEmployees.isEmpty())
        clauses.push_back(AddCodeInList(options.PickedEmployees, "EMP_NO", ""));
    if (picks && !options.PickedDepartments.isEmpty())
        clauses.push_back(AddCodeInList(options.PickedDepartments, "DEP", ""));
    if (picks && !options.PickedCostCentres.isEmpty())
        clauses.push_back(AddCodeInList(options.PickedCostCentres, "CST", ""));
    // The type boxes apply to every query except the IR8A form printed in FormE mode. When both
    // boxes are ticked and shown, "supplementary only" wins over "current year only". A box that
    // is ticked but not shown has no effect.
    const bool typeBoxes = kind != FormQueryKind::Ir8aForm || options.PrintMode != modes::FormE;
    if (typeBoxes) {
        if (options.SupplementaryOnly.Checked && options.SupplementaryOnly.Shown)
            clauses.push_back({QStringLiteral("IR8AR.TYPE = 'L'"), {}});
        else if (options.CurrentYearOnly.Checked && options.CurrentYearOnly.Shown)
            clauses.push_back({QStringLiteral("IR8AR.TYPE = 'C'"), {}});
    }
    const SqlClause conditions = CombineClauses(clauses);
    q.Sql += AndText(conditions);
    // The combined clauses' parameters are merged into the query's map. QVariantMap::insert
    // replaces any value already stored under the same name.
    for (auto it = conditions.Params.begin(); it != conditions.Params.end(); ++it)
        q.Params.insert(it.key(), it.value());

    q.Sql += QStringLiteral(" ORDER BY ");
    // FormE groups pages before the chosen sort. When company selection is on it groups by company
    // and then department; otherwise it groups by record type first.
    if (kind == FormQueryKind::Ir8aForm && options.PrintMode == modes::FormE)
        q.Sql += session.SelectCompanyEnabled
                     ? QStringLiteral("EMPLOYEE.COMPANY_CODE, EMPLOYEE.DEPARTMENT_CODE, ")
                     : QStringLiteral("IR8AR.TYPE, ");
    // The employee number and the record type make the order complete.
    q.Sql += FormSortText(options.SortIndex) + QStringLiteral(", EMPLOYEE.EMP_NO, IR8AR.TYPE");
    return q;
}

std::optional<FormData> LoadFormData(Connection& c, const SessionContext& session,
                                     const PrintOptions& options, FormQueryKind kind,
                                     Prompter& prompter) {
    FormData data;
    FormSettings& s = data.Settings;
    // The settings take their own copies of the options and the session values, so FormData does
    // not depend on the session after the load.
    s.Options = options;
    s.IncomeYear = session.IncomeYear;
    s.IncomeYearText = session.IncomeYearText;
    s.AssessmentYearText = session.AssessmentYearText;
    s.CompanyName = session.CompanyName;
    s.PrintDate = session.PrintDate;
    try {
        // One YEAR parameter map, holding the income year text, serves the PAYPARA1, IR8APARA and
        // IRDX8A reads.
        const QVariantMap year{{QStringLiteral("YEAR"), session.IncomeYearText}};
        s.Paypara1 =
            SelectOne(c, QStringLiteral("SELECT * FROM PAYPARA1 WHERE YEAR = :YEAR"), year);
        // A missing year row only warns. The row stays empty, and the boxes that read from it
        // print blank.
        if (s.Paypara1.IsEmpty()) prompter.Warning(QStringLiteral("Company Year not found!"));
        s.Ir8apara =
            SelectOne(c, QStringLiteral("SELECT * FROM IR8APARA WHERE YEAR = :YEAR"), year);
        if (s.Ir8apara.IsEmpty()) prompter.Warning(QStringLiteral("IRPARA Year not found!"));

        // The employer particulars come from PAYPARA1 unless company selection is on and a payroll
        // company is set. If that Paypara2 lookup finds nothing, the particulars stay blank even
        // when PAYPARA1 exists.
        Row employer = s.Paypara1;
        if (session.SelectCompanyEnabled && !session.PayrollCompanyFilter.isEmpty()) {
            employer = SelectOne(c, QStringLiteral("SELECT * FROM Paypara2 WHERE CODE = :CODE"),
                                 {{QStringLiteral("CODE"), session.PayrollCompanyFilter}});
            if (employer.IsEmpty()) prompter.Warning(QStringLiteral("Company Name not found !"));
        }
        if (!employer.IsEmpty())
            s.Employer = {employer.Text("CO_REG"), employer.Text("COMPANY"),
                          employer.Text("CADDR1"), employer.Text("CADDR2"),
                          employer.Text("CADDR3"), employer.Text("CPOSTAL_CODE")};

        const ReportQuery q = FormEmployeeQuery(session, options, kind);
        std::vector<Row> rows = SelectRows(c, q.Sql, q.Params);
        // With no employee rows, the settings are still returned, with no records, rather than
        // nullopt.
        if (rows.empty()) return data;

        // The employee's first IRDX8A row of the year, in REC_ID order.
        QHash<QString, Row> irdx;
        // Rows arrive in EMPCODE, REC_ID order and an employee is inserted only once, so each
        // employee keeps the row with the lowest REC_ID.
        for (Row& r : SelectRows(
                 c,
                 QStringLiteral("SELECT * FROM IRDX8A WHERE YEAR = :YEAR ORDER BY EMPCODE, REC_ID"),
                 year)) {
            const QString emp = r.Text("EMPCODE");
            if (!irdx.contains(emp)) irdx.insert(emp, std::move(r));
        }
        // The first BANK_NAME read for each bank and branch pair is kept; any later duplicates are
        // ignored.
        QHash<QString, QString> banks;
        for (const Row& r :
             SelectRows(c, QStringLiteral("SELECT BANK_ID, BANK_BRANCH, BANK_NAME FROM PAY_BANK "
                                          "ORDER BY BANK_ID, BANK_BRANCH")))
            if (!banks.contains(Key(r.Text("BANK_ID"), r.Text("BANK_BRANCH"))))
                banks.insert(Key(r.Text("BANK_ID"), r.Text("BANK_BRANCH")), r.Text("BANK_NAME"));
        // When several EMPMERGE rows name the same EMP_NO2, the hire date of the row with the
        // lowest EMP_NO1 is kept.
        QHash<QString, QDate> merged;
        for (const Row& r : SelectRows(
                 c, QStringLiteral("SELECT EMP_NO2, HIRED_DATE FROM EMPMERGE ORDER BY EMP_NO2, "
                                   "EMP_NO1")))
            if (!merged.contains(r.Text("EMP_NO2")))
                merged.insert(r.Text("EMP_NO2"), r.Date("HIRED_DATE"));
        // DESC goes through QuoteName because it is an SQL keyword. Here insert overwrites, so a
        // repeated category and code pair keeps the last row read.
        QHash<QString, QString> codes;
        for (const Row& r :
             SelectRows(c, QStringLiteral("SELECT CATEGORY, CODE, %1 FROM CODE WHERE CATEGORY IN "
                                          "('OCU', 'NAT', 'DEP', 'COM')")
                               .arg(QuoteName("DESC"))))
            codes.insert(Key(r.Text("CATEGORY"), r.Text("CODE")), r.Text("DESC"));
        // Looks a code up under its category. When there is no description, the code itself is
        // returned, so a box shows the raw code rather than staying blank.
        auto describe = [&codes](const char* category, const QString& code) {
            const auto it = codes.constFind(Key(QString::fromLatin1(category), code));
            return it == codes.constEnd() ? code : it.value();
        };

        data.Records.reserve(rows.size());
        for (Row& r : rows) {
            FormRecord f;
            const QString emp = r.Text("EMP_NO");
            f.Irdx = irdx.value(emp);
            // A bank without a branch matches the bank's row without a branch.
            f.BankName = banks.value(Key(r.Text("BANK_ID"), r.Text("BANK_BRANCH_CODE")));
            // An employee without a BANK_ID gets no bank name, even if a PAY_BANK row with an
            // empty id exists.
            if (r.Text("BANK_ID").isEmpty()) f.BankName.clear();
            const auto m = merged.constFind(emp);
            f.Merged = m != merged.constEnd();
            // MergeHired is only set for merged employees; otherwise it stays a null QDate.
            if (f.Merged) f.MergeHired = m.value();
            f.Designation = describe("OCU", r.Text("OCCUPATION_CODE"));
            f.Nationality = describe("NAT", r.Text("NATIONALITY"));
            f.Department = describe("DEP", r.Text("DEPARTMENT_CODE"));
            f.CompanyDesc = describe("COM", r.Text("COMPANY_CODE"));
            // The row is moved only after every r.Text read above, because reading from it after
            // the move would give empty values.
            f.Data = std::move(r);
            data.Records.push_back(std::move(f));
        }
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return std::nullopt;
    }
    return data;
}

}  // namespace ye::reports
