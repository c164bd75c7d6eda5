/*
 * Builds the per-user EMPSERV rows at login and lists the employees a user may see.
 * PrepareUserEmployees first makes sure EMPSERV has its (USERID, EMP_NO) key. It then streams
 * EMPLOYEE in EMP_NO order to vet rows and apply the year rule, and keeps the latest EMP_PROS
 * progression for each employee. Finally it upserts one EMPSERV row per kept employee from
 * AgeFigure, ServiceMonths and ServiceYears, in transactions of kBatch rows. UserEmployeeQuery and
 * VisibleEmployees read those rows back joined to EMPLOYEE, so they find an employee only after
 * PrepareUserEmployees has run for the session's user.
 */
#include "app/employees.h"

#include "data/catalogue.h"
#include "data/query.h"
#include "data/sharing.h"
#include "util/date.h"
#include "util/number.h"

#include <QHash>
#include <QSet>

namespace ye {

double AgeFigure(const QDate& dob, int incomeYear) {
    // A null date of birth takes year 1899 and month 12, so the month part adds 1.00. Born July
    // 1990 with income year 2020: 30 + 7/12 rounded to 0.58 gives 30.58.
    const int year = dob.isValid() ? dob.year() : 1899;
    const int month = dob.isValid() ? dob.month() : 12;
    return (incomeYear - year) + RoundDecimals(2, month / 12.0);
}

double ServiceMonths(const QDate& hired, const QDate& termination, const QDate& yearEnd) {
    // A null hire date counts from 30 December 1899.
    const QDate from = hired.isValid() ? hired : QDate(1899, 12, 30);
    // Only the open-ended case adds 1, so the year end itself counts. Hired 1 January 2020 with no
    // termination and a year end of 31 December 2020 gives 366 days, and 366 / 365 x 12 = 12.0329
    // months. Terminated 1 July 2020 instead gives 182 days and 5.9836 months.
    qint64 days = termination.isValid() ? from.daysTo(termination) : from.daysTo(yearEnd) + 1;
    // A termination or year end before the hire date gives negative days, which are clamped to 0
    // months.
    if (days < 0) days = 0;
    return RoundDecimals(4, days / 365.0 * 12);
}

double ServiceYears(double months) {
    // The input is already rounded to 4 decimals, so the figure is rounded twice: 12.0329 months
    // gives 1.00 year.
    return RoundDecimals(2, months / 12);
}

namespace {
// Holds the fields copied from one EMP_PROS row. A default-constructed one means the employee has
// no progression, so empty texts, default amounts and null dates are written to EMPSERV.
struct Progression {
    QString Occupation, CostCentre, Department, Company, Category, Section;
    Money OldSalary, Increment, NewSalary;
    QDate ProgressionDate, PayEffectiveDate;
};

// Number of upserts per transaction. With 1,203 employees, commits happen after 500 and after
// 1,000, and the last 203 commit after the loop.
const int kBatch = 500;

// Why an EMPLOYEE row cannot take part in the year's work, "" when it can: "EMPLOYEE row
// 'E001 ' (Tan Ah Kow): EMP_NO ends with blanks".
QString EmployeeRowProblem(const Row& r) {
    // Kept untrimmed so that trailing blanks in EMP_NO can be detected.
    const QString raw = r.Value("EMP_NO").toString();
    const QString hired = r.Value("HIRED_DATE").toString().trimmed();
    QString problem;
    // The checks run in this order and only the first problem found is reported. A HIRED_DATE that
    // is set but does not parse is quoted with its trimmed text.
    if (raw.trimmed().isEmpty())
        problem = QStringLiteral("EMP_NO is empty");
    else if (raw.endsWith(QLatin1Char(' ')))
        problem = QStringLiteral("EMP_NO ends with blanks");
    else if (r.IsNull("HIRED_DATE") || hired.isEmpty())
        problem = QStringLiteral("HIRED_DATE is empty");
    else if (!r.Date("HIRED_DATE").isValid())
        problem = QStringLiteral("HIRED_DATE \"%1\" is not a date").arg(hired);
    // Callers test for a usable row with isEmpty on this result.
    if (problem.isEmpty()) return {};
    return QStringLiteral("EMPLOYEE row '%1' (%2): %3").arg(raw, r.Text("EMP_NAME"), problem);
}

// Gives EMPSERV its unique key (USERID, EMP_NO) when an older database lacks it, first
// deleting the rows that doubled an employee for a user (one of each is kept). Throws DbError.
void RepairUserEmployeeKey(Connection& c) {
    const QString keyIndex = CatalogueIndexName(c, QStringLiteral("EMPSERV"), 1);
    // Once the key's index exists the repair returns at once, so the deletion runs at most until
    // the key is made.
    if (HasIndex(c, keyIndex)) return;
    const TableDef* table = FindTable(QStringLiteral("EMPSERV"));
    // Of the statements the dialect generates for the EMPSERV definition, only the third is run
    // below.
    const QStringList statements = c.SqlDialect().CreateTableSql(*table);
    try {
        Transaction t(c);
        // The deletion must come before the key is built, because a unique key cannot be created
        // while doubled (USERID, EMP_NO) rows remain.
        DeleteDuplicateRows(c, QStringLiteral("EMPSERV"),
                            {QStringLiteral("USERID"), QStringLiteral("EMP_NO")});
        Execute(c, statements.at(2));
        t.Commit();
    } catch (const DbError&) {
        // Another login may have made the key at the same moment.
        if (!HasIndex(c, keyIndex)) throw;
    }
}
}  // namespace

bool PrepareUserEmployees(Connection& c, const SessionContext& session, Progress& progress,
                          Prompter& prompter) {
    // Every employee is read and the year rule applied here (hired by the year end, not last
    // paid before the year start), so that a row the rule cannot judge (no EMP_NO, no hire
    // date, a hire date that is no date) is named instead of dropped unseen.
    const QString employeeSql = QStringLiteral(
        "SELECT OCCUPATION_CODE, EMP_NO, EMP_NAME, TERMINATION_DATE, DOB, NTL_DATE, "
        "IS_SOCSO_OLD, PR_APPROVE_DATE, PAY_GROUP, HIRED_DATE, LAST_PAYMENT_DATE, FUND_LEVY "
        "FROM EMPLOYEE ORDER BY EMP_NO");
    try {
        // Runs before any upsert because the ON CONFLICT (USERID, EMP_NO) clause below needs that
        // unique key to exist.
        RepairUserEmployeeKey(c);
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
    std::vector<Row> employees;
    QHash<QString, Progression> latest;
    QStringList badRows;
    // Holds the previous usable EMP_NO. Rows arrive in EMP_NO order, so a second row for the same
    // number is always adjacent. Rows rejected by EmployeeRowProblem do not update it.
    QString lastEmpNo;
    try {
        for (Row& r : StreamRows(c, employeeSql)) {
            const QString problem = EmployeeRowProblem(r);
            if (!problem.isEmpty()) {
                badRows << problem;
                continue;
            }
            const QString empNo = r.Text("EMP_NO");
            // Returns before anything is written, so a duplicate leaves EMPSERV untouched.
            if (empNo == lastEmpNo) {
                // Both rows would be joined to the employee's pay: his figures would count
                // twice.
                prompter.Error(QStringLiteral("EMPLOYEE has two rows for EMP_NO %1 (%2). Remove "
                                              "one of them to go on.")
                                   .arg(empNo, r.Text("EMP_NAME")));
                return false;
            }
            lastEmpNo = empNo;
            const QDate last = r.Date("LAST_PAYMENT_DATE");
            const QDate hired = r.Date("HIRED_DATE");
            // The year rule, with the year starting 1 January 2020: a last payment on 31 December
            // 2019 drops the employee, and a null last payment keeps him. A hire date after the
            // year end drops him. HIRED_DATE is known to be valid here.
            if ((last.isValid() && last < session.YearStart) || hired > session.YearEnd) continue;
            employees.push_back(std::move(r));
        }
    } catch (const DbError& e) {
        prompter.Error(e.Message + "\n" + employeeSql);
        return false;
    }
    // Bad rows only raise a warning; the remaining employees are still prepared.
    if (!badRows.isEmpty())
        prompter.Warning(QStringLiteral("These EMPLOYEE rows are left out of every run until "
                                        "their data are mended:\n") +
                         badRows.join(QLatin1Char('\n')));
    try {
        // The last progression on or before the year end: rows come in PAY_EFFECTIVE_DATE, ID
        // order, so the last one read for an employee wins.
        for (const Row& r : StreamRows(
                 c,
                 QStringLiteral("SELECT * FROM EMP_PROS WHERE PAY_EFFECTIVE_DATE <= :ENDDATE "
                                "ORDER BY EMP_CODE, PAY_EFFECTIVE_DATE, ID"),
                 {{"ENDDATE", session.YearEnd}})) {
            // operator[] adds a default entry for an employee's first row, and each later row
            // overwrites the entry whole.
            Progression& p = latest[r.Text("EMP_CODE")];
            p = {r.Text("OCCUPATION"),       r.Text("COST_CENTRE"),       r.Text("DEPARTMENT"),
                 r.Text("COMPANY"),          r.Text("CATEGORY"),          r.Text("SECTION"),
                 r.Amount("OLD_SALARY"),     r.Amount("INCREMENT_AMT"),   r.Amount("NEW_SALARY"),
                 r.Date("PROGRESSION_DATE"), r.Date("PAY_EFFECTIVE_DATE")};
        }
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }

    // Sized to the employees that passed the year rule, not to every EMPLOYEE row.
    progress.Show(static_cast<int>(employees.size()), QStringLiteral("Initialing login...."));
    // One statement per employee that adds the row when it is missing and updates it
    // otherwise: two logins of one user at the same moment cannot both add it.
    SqlQuery upsert(c);
    upsert.Prepare(QStringLiteral(
        "INSERT INTO EMPSERV (EMP_NO, USERID, OCCUPATION, AGE, LEN_OF_SVS_MTH, LEN_OF_SVS_YRS, "
        "OLD_SALARY, INCREMENT_SALARY, NEW_SALARY, EFFECTIVE_DATE, PAYMENT_DATE, COST_CENTRE, "
        "DEPARTMENT, COMPANY, CATEGORY, SECTION) VALUES (:EMP_NO, :USERID, :OCCUPATION, :AGE, "
        ":MTH, :YRS, :OLD, :INC, :NEW, :EFF, :PAY, :CC, :DEP, :COM, :CAT, :SEC) "
        "ON CONFLICT (USERID, EMP_NO) DO UPDATE SET OCCUPATION = excluded.OCCUPATION, "
        "AGE = excluded.AGE, LEN_OF_SVS_MTH = excluded.LEN_OF_SVS_MTH, "
        "LEN_OF_SVS_YRS = excluded.LEN_OF_SVS_YRS, OLD_SALARY = excluded.OLD_SALARY, "
        "INCREMENT_SALARY = excluded.INCREMENT_SALARY, NEW_SALARY = excluded.NEW_SALARY, "
        "EFFECTIVE_DATE = excluded.EFFECTIVE_DATE, PAYMENT_DATE = excluded.PAYMENT_DATE, "
        "COST_CENTRE = excluded.COST_CENTRE, DEPARTMENT = excluded.DEPARTMENT, "
        "COMPANY = excluded.COMPANY, CATEGORY = excluded.CATEGORY, SECTION = excluded.SECTION"));

    bool ok = true;
    try {
        std::unique_ptr<Transaction> batch;
        int inBatch = 0;
        for (const Row& e : employees) {
            // When the progress reports a stop, the loop ends and the open batch is still
            // committed below, so every upsert done so far is kept.
            if (!progress.Step()) break;
            // A transaction opens only when needed after each commit, so when the count is an
            // exact multiple of kBatch no empty transaction is left open at the end.
            if (!batch) batch = std::make_unique<Transaction>(c);
            const QString empNo = e.Text("EMP_NO");
            const double months =
                ServiceMonths(e.Date("HIRED_DATE"), e.Date("TERMINATION_DATE"), session.YearEnd);
            Progression p;
            const auto found = latest.constFind(empNo);
            // Without a progression up to the year end, salaries stay at their defaults and dates
            // stay null.
            if (found != latest.constEnd()) p = *found;
            // Occupation falls back to EMPLOYEE.OCCUPATION_CODE both when there is no progression
            // and when the progression's occupation is empty.
            if (p.Occupation.isEmpty()) p.Occupation = e.Text("OCCUPATION_CODE");
            SqlQuery& q = upsert;
            q.BindText("EMP_NO", empNo)
                .BindText("USERID", session.UserId)
                .BindText("OCCUPATION", p.Occupation);
            q.Bind("AGE", AgeFigure(e.Date("DOB"), session.IncomeYear)).Bind("MTH", months);
            q.Bind("YRS", ServiceYears(months));
            q.BindMoney("OLD", p.OldSalary)
                .BindMoney("INC", p.Increment)
                .BindMoney("NEW", p.NewSalary);
            q.BindDate("EFF", p.ProgressionDate).BindDate("PAY", p.PayEffectiveDate);
            q.BindText("CC", p.CostCentre).BindText("DEP", p.Department).BindText("COM", p.Company);
            q.BindText("CAT", p.Category).BindText("SEC", p.Section);
            // A failed execution becomes a DbError so the catch below reports it; batches
            // committed earlier stay written.
            if (!q.Exec()) throw DbError(q.LastError());
            if (++inBatch == kBatch) {
                batch->Commit();
                batch.reset();
                inBatch = 0;
            }
        }
        // Commits the last partial batch, or the batch open when a stop was requested.
        if (batch) batch->Commit();
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        ok = false;
    }
    // Reached on success and on failure, so the progress is always closed.
    progress.Close();
    return ok;
}

EmployeeQuery UserEmployeeQuery(const SessionContext& session) {
    // Only USERID is bound here; callers that append conditions must also add those conditions'
    // parameters to Params.
    return {
        QStringLiteral(
            "SELECT EMPLOYEE.*, EMPSERV.EMP_STATUS, EMPSERV.OLD_SALARY, EMPSERV.INCREMENT_SALARY, "
            "EMPSERV.NEW_SALARY, EMPSERV.LEN_OF_SVS_MTH AS LEN_OF_SVS_MTH_1, "
            "EMPSERV.LEN_OF_SVS_YRS AS LEN_OF_SVS_YRS_1 FROM EMPLOYEE "
            "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = :USERID"),
        {{"USERID", session.UserId}}};
}

QStringList VisibleEmployees(Connection& c, const SessionContext& session) {
    QString sql;
    SqlClause conditions;
    // Without a payroll company, both the user's restriction and the chosen selection filter the
    // list. With one, only the user's restriction applies and the payroll history takes the place
    // of the selection.
    if (session.PayrollCompanyFilter.isEmpty()) {
        sql = QStringLiteral(
            "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.PAY_GROUP, "
            "EMPLOYEE.HIRED_DATE, EMPLOYEE.LAST_PAYMENT_DATE FROM EMPLOYEE "
            "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = :USERID");
        conditions = CombineClauses({session.UserQueryClause, session.SelectionClause});
    } else {
        // The P_HTRX join gives one row for each pay history row of that company at or after
        // period year + "01".
        sql = QStringLiteral(
            "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.PAY_GROUP, "
            "EMPLOYEE.HIRED_DATE, EMPLOYEE.LAST_PAYMENT_DATE FROM EMPLOYEE "
            "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
            "JOIN P_HTRX ON P_HTRX.EMPCODE = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = :USERID "
            "AND P_HTRX.PERIOD >= :FIRST_PERIOD AND P_HTRX.COMPANY = :PAYROLL_COMPANY");
        conditions = session.UserQueryClause;
        conditions.Params.insert("FIRST_PERIOD", session.IncomeYearText + "01");
        conditions.Params.insert("PAYROLL_COMPANY", session.PayrollCompanyFilter);
    }
    QVariantMap params = conditions.Params;
    // USERID is inserted last, so it overrides any parameter of the same name coming from the
    // clauses.
    params.insert("USERID", session.UserId);
    sql += AndText(conditions);
    // Grouping on every selected column folds an employee's several P_HTRX rows into one, so each
    // EMP_NO is listed once.
    if (!session.PayrollCompanyFilter.isEmpty())
        sql += QStringLiteral(
            " GROUP BY EMPLOYEE.EMP_NO, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.PAY_GROUP, "
            "EMPLOYEE.HIRED_DATE, EMPLOYEE.LAST_PAYMENT_DATE");
    sql += QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO");
    QStringList out;
    for (const Row& r : StreamRows(c, sql, params)) {
        const QDate last = r.Date("LAST_PAYMENT_DATE");
        // The same year rule as in PrepareUserEmployees, applied in code after the query.
        if ((last.isValid() && last < session.YearStart) || r.Date("HIRED_DATE") > session.YearEnd)
            continue;
        out << r.Text("EMP_NO");
    }
    return out;
}

}  // namespace ye
