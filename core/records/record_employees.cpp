/*
 * Lists the employees a user may see: EMPLOYEE joined to that user's EMPSERV rows, narrowed by the
 * session's clauses and an optional extra one. It also indexes them by upper-case number for
 * imports and parses the dd/mm/yyyy short date.
 */
#include "records/record_employees.h"

#include <QRegularExpression>

namespace ye::records {

std::vector<RecordEmployee> UserEmployees(Connection& c, const SessionContext& session,
                                          const SqlClause& extra, const QString& orderBy) {
    // orderBy is spliced into the SQL text, so only upper-case letters and underscores pass.
    // Anything else, such as "EMP_NAME DESC", falls back to EMP_NO.
    static const QRegularExpression column(QStringLiteral("^[A-Z_]+$"));
    const QString order = column.match(orderBy).hasMatch() ? orderBy : QStringLiteral("EMP_NO");
    const SqlClause conditions =
        CombineClauses({session.UserQueryClause, session.SelectionClause, extra});
    QVariantMap params = conditions.Params;
    // Inserted after the clause parameters, so it replaces any clause parameter that is also named
    // USERID.
    params.insert(QStringLiteral("USERID"), session.UserId);
    const QString sql =
        QStringLiteral(
            "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.LAST_PAYMENT_DATE, "
            "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.HIRED_DATE, EMPLOYEE.PAY_GROUP, "
            "EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.ADDR1, EMPLOYEE.ADDR2, EMPLOYEE.ADDR3, "
            "EMPLOYEE.POSTAL_CODE, EMPLOYEE.COMPANY_CODE FROM EMPLOYEE "
            "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = :USERID") +
        AndText(conditions) + QStringLiteral(" ORDER BY EMPLOYEE.") + order +
        QStringLiteral(", EMPLOYEE.EMP_NO");
    std::vector<RecordEmployee> out;
    for (const Row& r : StreamRows(c, sql, params)) {
        RecordEmployee e;
        e.EmpNo = r.Text("EMP_NO");
        e.Name = r.Text("EMP_NAME");
        e.PayGroup = r.Text("PAY_GROUP");
        e.Department = r.Text("DEPARTMENT_CODE");
        e.Addr1 = r.Text("ADDR1");
        e.Addr2 = r.Text("ADDR2");
        e.Addr3 = r.Text("ADDR3");
        e.Postal = r.Text("POSTAL_CODE");
        e.CompanyCode = r.Text("COMPANY_CODE");
        e.LastPayment = r.Date("LAST_PAYMENT_DATE");
        e.Hired = r.Date("HIRED_DATE");
        e.Termination = r.Date("TERMINATION_DATE");
        out.push_back(std::move(e));
    }
    return out;
}

// Two numbers that differ only in case share one key, and the later one in the list wins.
VisibleEmployeeIndex::VisibleEmployeeIndex(const std::vector<RecordEmployee>& employees) {
    for (const RecordEmployee& e : employees) byUpper_.insert(e.EmpNo.toUpper(), e.EmpNo);
}

std::optional<QString> VisibleEmployeeIndex::Find(const QString& empNo) const {
    // Trims and upper-cases the query, so " e001" finds the master's "E001".
    const auto it = byUpper_.constFind(empNo.trimmed().toUpper());
    if (it == byUpper_.constEnd()) return std::nullopt;
    return *it;
}

// *ok is set true first, so only a non-empty text can clear it. The day comes first: "5/3/2024" is
// 5 March 2024, while "31/02/2024" matches the pattern but is no valid date, so *ok ends false.
std::optional<QDate> ParseShortDate(const QString& text, bool* ok) {
    const QString t = text.trimmed();
    *ok = true;
    if (t.isEmpty()) return std::nullopt;
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto m = form.match(t);
    if (m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid()) return d;
    }
    *ok = false;
    return std::nullopt;
}

}  // namespace ye::records
