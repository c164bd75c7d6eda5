/*
 * Keeps the EMPMERGE table of linked employee numbers. It loads the table with both names joined
 * from EMPLOYEE, replaces it from an edited list, clears it, and generates it from income tax
 * numbers that more than one EMPLOYEE row shares. SaveLinks checks every row before it writes,
 * then deletes and reinserts inside one transaction, so a refused row leaves the table as it was.
 * Generation clears the table and inserts the new pairs in one transaction, and commits only at
 * the end. GenerateIfEmpty runs generation only when the table holds no rows.
 */
#include "records/linked_employees.h"

#include "data/row_writer.h"

namespace ye::records {

namespace {

// The four EMPLOYEE columns the pairing compares; an invalid date is treated as absent.
struct Person {
    QString EmpNo, CompanyCode;
    QDate Hired, Termination;
};

Person PersonOf(const Row& r) {
    return {r.Text("EMP_NO"), r.Text("COMPANY_CODE"), r.Date("HIRED_DATE"),
            r.Date("TERMINATION_DATE")};
}

// The earlier of two dates, where an invalid date counts as none: Earlier(invalid, 1 Mar) is 1
// Mar, and two invalid dates give the invalid b.
QDate Earlier(const QDate& a, const QDate& b) {
    if (!a.isValid()) return b;
    if (!b.isValid()) return a;
    return a < b ? a : b;
}

// from becomes EMP_NO1, the number merged away; to becomes EMP_NO2, the receiving number.
void InsertLink(Connection& c, const QString& from, const QString& to, const QDate& hired) {
    InsertRow(c, QStringLiteral("EMPMERGE"),
              {{"EMP_NO1", from}, {"EMP_NO2", to}, {"HIRED_DATE", hired}});
}

int LinkCount(Connection& c) {
    return static_cast<int>(
        SelectOne(c, QStringLiteral("SELECT COUNT(*) AS N FROM EMPMERGE")).Int("N"));
}

}  // namespace

// The LEFT JOINs let a link whose number has no EMPLOYEE row still load, with its name taken from
// a NULL column.
std::vector<LinkRow> LoadLinks(Connection& c) {
    std::vector<LinkRow> out;
    for (const Row& r :
         SelectRows(c, QStringLiteral("SELECT M.EMP_NO1, M.EMP_NO2, M.HIRED_DATE, "
                                      "E1.EMP_NAME AS NAME1, E2.EMP_NAME AS NAME2 FROM EMPMERGE M "
                                      "LEFT JOIN EMPLOYEE E1 ON E1.EMP_NO = M.EMP_NO1 "
                                      "LEFT JOIN EMPLOYEE E2 ON E2.EMP_NO = M.EMP_NO2 "
                                      "ORDER BY M.EMP_NO1, M.EMP_NO2")))
        out.push_back({r.Text("EMP_NO1"), r.Text("EMP_NO2"), r.Date("HIRED_DATE"), r.Text("NAME1"),
                       r.Text("NAME2")});
    return out;
}

// Refuses only when both numbers are equal after trimming and not blank, so " E1" and "E1 " are
// refused. Two blank numbers pass here.
QString CheckLink(const LinkRow& row) {
    if (!row.EmpNo1.trimmed().isEmpty() && row.EmpNo1.trimmed() == row.EmpNo2.trimmed())
        return QStringLiteral("Duplicated From & To EmployeeNo#!");
    return {};
}

bool SaveLinks(Connection& c, Prompter& prompter, const std::vector<LinkRow>& rows) {
    try {
        // First pass, with no writes: the first failing row shows its message and the table is
        // left untouched.
        for (const LinkRow& row : rows) {
            const QString refusal = CheckLink(row);
            if (!refusal.isEmpty()) {
                prompter.Error(refusal);
                return false;
            }
            // A blank side is skipped rather than looked up, so a row with one blank number is
            // stored with that side empty.
            for (const QString& no : {row.EmpNo1.trimmed(), row.EmpNo2.trimmed()}) {
                if (no.isEmpty()) continue;
                if (SelectOne(c, QStringLiteral("SELECT EMP_NO FROM EMPLOYEE WHERE EMP_NO = :E"),
                              {{"E", no}})
                        .IsEmpty()) {
                    prompter.Error(QStringLiteral("Invalid Employee#"));
                    return false;
                }
            }
        }
        // Reached only after every row has passed. The old rows are deleted and the trimmed
        // numbers inserted in the same transaction.
        Transaction t(c);
        Execute(c, QStringLiteral("DELETE FROM EMPMERGE"));
        for (const LinkRow& row : rows)
            InsertLink(c, row.EmpNo1.trimmed(), row.EmpNo2.trimmed(), row.Hired);
        t.Commit();
        return true;
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
}

void ClearLinks(Connection& c) {
    Execute(c, QStringLiteral("DELETE FROM EMPMERGE"));
}

std::optional<int> GenerateLinkedEmployees(Connection& c, const SessionContext& session,
                                           Prompter& prompter) {
    try {
        // Blank numbers are no person's number: they never pair.
        QStringList numbers;
        // SQL keeps the numbers used by more than one EMPLOYEE row. The trim check also drops
        // numbers made only of blanks, which the <> '' test lets through.
        for (const Row& r : SelectRows(
                 c, QStringLiteral("SELECT INCOME_TAX_AC_NO FROM EMPLOYEE "
                                   "WHERE INCOME_TAX_AC_NO IS NOT NULL AND INCOME_TAX_AC_NO <> '' "
                                   "GROUP BY INCOME_TAX_AC_NO "
                                   "HAVING (COUNT(INCOME_TAX_AC_NO) > 1) "
                                   "ORDER BY INCOME_TAX_AC_NO")))
            if (!r.Text("INCOME_TAX_AC_NO").trimmed().isEmpty())
                numbers << r.Text("INCOME_TAX_AC_NO");
        // ClearLinks runs before the empty check, and the empty branch commits, so EMPMERGE also
        // ends empty on that path.
        Transaction t(c);
        ClearLinks(c);
        if (numbers.isEmpty()) {
            t.Commit();
            prompter.Information(
                QStringLiteral("There is no redundant NRIC / FIN number found in the database. You "
                               "need not to link anything."));
            return std::nullopt;
        }
        // With company selection on, a pair links only inside one COMPANY_CODE.
        const bool multiCompany = session.SelectCompanyEnabled;
        for (const QString& number : numbers) {
            // The employees with this number who left within the session year and have a hire
            // date, latest hire first and then by EMP_NO. Only the front one is used as the
            // leaver.
            const std::vector<Row> leavers = SelectRows(
                c,
                QStringLiteral(
                    "SELECT EMP_NO, EMP_NAME, HIRED_DATE, COMPANY_CODE, TERMINATION_DATE "
                    "FROM EMPLOYEE WHERE (INCOME_TAX_AC_NO = :NUMBER) AND "
                    "(TERMINATION_DATE BETWEEN :DATE1 AND :DATE2) AND (HIRED_DATE IS NOT NULL) "
                    "ORDER BY HIRED_DATE DESC, EMP_NO"),
                {{"NUMBER", number}, {"DATE1", session.YearStart}, {"DATE2", session.YearEnd}});
            if (leavers.empty()) continue;
            const Person leaver = PersonOf(leavers.front());
            // Everyone with this number hired by year end, in the same order; the leaver can
            // appear among them.
            const std::vector<Row> candidates = SelectRows(
                c,
                QStringLiteral("SELECT EMP_NO, EMP_NAME, HIRED_DATE, TERMINATION_DATE, "
                               "COMPANY_CODE FROM EMPLOYEE WHERE (INCOME_TAX_AC_NO = :NUMBER) "
                               "AND (HIRED_DATE <= :DATE2) ORDER BY HIRED_DATE DESC, EMP_NO"),
                {{"NUMBER", number}, {"DATE2", session.YearEnd}});
            // The employee hired last other than the leaver; none when he is the only one.
            std::optional<Person> candidate;
            for (const Row& r : candidates)
                if (r.Text("EMP_NO") != leaver.EmpNo) {
                    candidate = PersonOf(r);
                    break;
                }
            if (!candidate) continue;
            // A candidate who left before the year began is not paired.
            if (multiCompany && candidate->CompanyCode != leaver.CompanyCode) continue;
            if (candidate->Termination.isValid() && candidate->Termination < session.YearStart)
                continue;
            const QDate firstHired = Earlier(leaver.Hired, candidate->Hired);
            // The one who left first is merged into the one who left later, under the earlier hire
            // date. Example: leaver out on 31 Mar, candidate out on 30 Sep gives leaver →
            // candidate. When either date is missing or the dates are equal, the leaver is merged
            // into the candidate under the candidate's own hire date.
            if (leaver.Termination.isValid() && candidate->Termination.isValid() &&
                leaver.Termination < candidate->Termination)
                InsertLink(c, leaver.EmpNo, candidate->EmpNo, firstHired);
            else if (leaver.Termination.isValid() && candidate->Termination.isValid() &&
                     candidate->Termination < leaver.Termination)
                InsertLink(c, candidate->EmpNo, leaver.EmpNo, firstHired);
            else
                InsertLink(c, leaver.EmpNo, candidate->EmpNo, candidate->Hired);
        }
        // Counted inside the transaction, so the number covers every row this run inserted.
        const int count = LinkCount(c);
        t.Commit();
        prompter.Information(QStringLiteral("Link process done.\nNumber of record(s) linked: ") +
                             QString::number(count));
        return count;
    } catch (const DbError& e) {
        prompter.Error(QStringLiteral("SQL Error : ") + e.Message);
        return std::nullopt;
    }
}

// Generates only when the table is empty. A DbError from the count shows its message and skips
// generation.
std::optional<int> GenerateIfEmpty(Connection& c, const SessionContext& session,
                                   Prompter& prompter) {
    try {
        if (LinkCount(c) > 0) return std::nullopt;
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return std::nullopt;
    }
    return GenerateLinkedEmployees(c, session, prompter);
}

}  // namespace ye::records
