/*
 * Keeps an employee's monthly IR8S CPF rows and IRREFUND rows for the session's income year.
 * GenerateIr8sMonths derives twelve months from the pay history of the employee and his directly
 * linked numbers, then applies bonus corrections from IR8APARA and EMPBONUS. SaveIr8sMonths
 * replaces the whole year in one transaction. The refund functions read rows in RECNO order, list
 * validation warnings, insert or update one row, and delete by RECNO or for the whole year.
 */
#include "ir8a/ir8s.h"

#include "data/query.h"
#include "data/row_writer.h"

#include <map>

namespace ye::ir8a {

std::vector<Ir8sMonth> GenerateIr8sMonths(Connection& c, const SessionContext& session,
                                          const QString& empNo) {
    const QString y = session.IncomeYearText;
    // The employee plus every number paired with him in EMPMERGE, either side, one level deep and
    // without duplicates.
    QStringList employees{empNo};
    for (const Row& r :
         SelectRows(c,
                    QStringLiteral("SELECT EMP_NO1, EMP_NO2 FROM EMPMERGE WHERE EMP_NO1 = :E OR "
                                   "EMP_NO2 = :E"),
                    {{"E", empNo}})) {
        for (const char* col : {"EMP_NO1", "EMP_NO2"})
            if (!r.Text(col).isEmpty() && !employees.contains(r.Text(col)))
                employees << r.Text(col);
    }
    // The std::map adds the sums of all linked numbers together per period.
    std::map<QString, Ir8sMonth> byPeriod;
    for (const QString& emp : employees) {
        for (const Row& r : SelectRows(
                 c,
                 QStringLiteral("SELECT PERIOD, SUM(CPFOWWAGE) AS OW, SUM(CPFAWWAGE) AS AW, "
                                "SUM(OWCPFEMPER) AS OWER, SUM(OWCPFEMPEE) AS OWEE, SUM(AWCPFEMPER) "
                                "AS AWER, SUM(AWCPFEMPEE) AS AWEE FROM YTDEMPL WHERE EMPCODE = :E "
                                "AND PERIOD >= :P1 AND PERIOD <= :P2 GROUP BY PERIOD"),
                 {{"E", emp}, {"P1", y + "01"}, {"P2", y + "12"}})) {
            Ir8sMonth& m = byPeriod[r.Text("PERIOD")];
            m.CpfOwWage += r.Amount("OW");
            m.CpfAwWage += r.Amount("AW");
            m.OwCpfEmper += r.Amount("OWER");
            m.OwCpfEmpee += r.Amount("OWEE");
            m.AwCpfEmper += r.Amount("AWER");
            m.AwCpfEmpee += r.Amount("AWEE");
        }
    }
    const Row para =
        SelectOne(c, QStringLiteral("SELECT * FROM IR8APARA WHERE YEAR = :Y"), {{"Y", y}});
    // Only "T" sets the flags; with no IR8APARA row of the year, both flags are false and the
    // bonus period is empty.
    const bool paidEarlier = para.Text("PAID_1997_1998") == "T";
    const bool paid1999 = para.Text("BONUS_PAID_1999") == "T";
    const QString bonusPeriod = para.Text("BONUS_PERIOD");
    // Bonuses are read for this employee alone, not his linked numbers. They run from the income
    // year's first month to the assessment year's last.
    const auto bonuses = SelectRows(
        c,
        QStringLiteral("SELECT PERIOD, BONUS FROM EMPBONUS WHERE EMPCODE = :E AND PERIOD >= "
                       ":P1 AND PERIOD <= :P2 ORDER BY PERIOD, CYCLE"),
        {{"E", empNo}, {"P1", y + "01"}, {"P2", session.AssessmentYearText + "12"}});
    std::vector<Ir8sMonth> months;
    // Always twelve months are returned; a month with no pay history has zero amounts. i = 3 gives
    // period yyyy03.
    for (int i = 1; i <= 12; ++i) {
        const QString period = y + QString("%1").arg(i, 2, 10, QChar('0'));
        Ir8sMonth m;
        const auto it = byPeriod.find(period);
        if (it != byPeriod.end()) m = it->second;
        m.Period = period;
        // Rounding to cents happens after summing, so the linked numbers' parts are not rounded
        // one by one.
        for (Money* a : {&m.CpfOwWage, &m.CpfAwWage, &m.OwCpfEmper, &m.OwCpfEmpee, &m.AwCpfEmper,
                         &m.AwCpfEmpee})
            *a = a->RoundDecimals(2);
        for (const Row& b : bonuses) {
            const QString bp = b.Text("PERIOD");
            // Bonuses match on the month digits only. A bonus of assessment-year month 04 thus
            // lands in income-year month 04.
            if (bp.mid(4, 2) != period.mid(4, 2)) continue;
            const Money bonus = Money::FromDouble(b.Float("BONUS")).RoundDecimals(2);
            // An income-year bonus up to the bonus period is taken out of the AW wage when
            // PAID_1997_1998 is "T". Any other bonus is added when BONUS_PAID_1999 is "T", and
            // otherwise leaves the month unchanged.
            if (bp.left(4) == y && paidEarlier && bp <= bonusPeriod)
                m.CpfAwWage -= bonus;
            else if (paid1999)
                m.CpfAwWage += bonus;
        }
        months.push_back(m);
    }
    return months;
}

// Only stored periods are returned, in period order; months without a row are not filled in.
std::vector<Ir8sMonth> ReadIr8sMonths(Connection& c, const SessionContext& session,
                                      const QString& empNo) {
    std::vector<Ir8sMonth> out;
    for (const Row& r : SelectRows(
             c,
             QStringLiteral("SELECT * FROM IR8S WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= "
                            ":P2 ORDER BY PERIOD"),
             {{"E", empNo},
              {"P1", session.IncomeYearText + "01"},
              {"P2", session.IncomeYearText + "12"}}))
        out.push_back({r.Text("PERIOD"), r.Amount("CPFOWWAGE"), r.Amount("CPFAWWAGE"),
                       r.Amount("OWCPFEMPER"), r.Amount("OWCPFEMPEE"), r.Amount("AWCPFEMPER"),
                       r.Amount("AWCPFEMPEE"), r.Amount("EMPLOYEECPF"), r.Amount("EMPLOYERCPF")});
    return out;
}

// A plain text comparison within yyyy01 to yyyy12. A six-character period of month 13 is rejected,
// and so is any other length.
bool Ir8sPeriodInYear(const QString& period, const QString& yearText) {
    return period.size() == 6 && period >= yearText + "01" && period <= yearText + "12";
}

// Every period is checked before anything is deleted, so a bad month leaves the stored rows
// untouched. An empty string means saved.
QString SaveIr8sMonths(Connection& c, const SessionContext& session, const QString& empNo,
                       const std::vector<Ir8sMonth>& months) {
    for (const Ir8sMonth& m : months)
        if (!Ir8sPeriodInYear(m.Period, session.IncomeYearText))
            return QStringLiteral("invalid Period !");
    Transaction t(c);
    // The year's rows are deleted first, so months missing from the list are gone after the save.
    DeleteAllIr8s(c, session, empNo);
    for (const Ir8sMonth& m : months) {
        auto v = [](Money x) { return QVariant::fromValue(x); };
        InsertRow(c, "IR8S",
                  {{"EMPCODE", empNo},
                   {"PERIOD", m.Period},
                   {"CPFOWWAGE", v(m.CpfOwWage)},
                   {"CPFAWWAGE", v(m.CpfAwWage)},
                   {"OWCPFEMPER", v(m.OwCpfEmper)},
                   {"OWCPFEMPEE", v(m.OwCpfEmpee)},
                   {"AWCPFEMPER", v(m.AwCpfEmper)},
                   {"AWCPFEMPEE", v(m.AwCpfEmpee)},
                   {"EMPLOYEECPF", v(m.EmployeeCpf)},
                   {"EMPLOYERCPF", v(m.EmployerCpf)}});
    }
    t.Commit();
    return {};
}

// Refunds of the income year, in RECNO order.
std::vector<RefundRow> ReadRefunds(Connection& c, const SessionContext& session,
                                   const QString& empNo) {
    std::vector<RefundRow> out;
    for (const Row& r : SelectRows(
             c,
             QStringLiteral("SELECT * FROM IRREFUND WHERE EMPCODE = :E AND YEAR1 = :Y ORDER BY "
                            "RECNO"),
             {{"E", empNo}, {"Y", session.IncomeYearText}})) {
        RefundRow f;
        f.RecNo = r.Int("RECNO");
        f.AddWages = r.Amount("ADD_WAGES");
        f.ErRefund = r.Amount("ER_REFUND");
        f.ErInt = r.Amount("ER_INT");
        f.EeRefund = r.Amount("EE_REFUND");
        f.EeInt = r.Amount("EE_INT");
        f.AddFromDate = r.Date("ADD_FROM_DATE");
        f.AddToDate = r.Date("ADD_TO_DATE");
        f.AddPayDate = r.Date("ADD_PAY_DATE");
        f.RefundEeDate = r.Date("REFUND_EE_DATE");
        f.RefundErDate = r.Date("REFUND_ER_DATE");
        out.push_back(f);
    }
    return out;
}

// Every check runs, and all messages that apply are returned, possibly several for one row. An
// invalid date counts as blank and a zero amount counts as blank.
QStringList RefundWarnings(const RefundRow& r, const QString& yearText) {
    QStringList w;
    const bool from = r.AddFromDate.isValid(), to = r.AddToDate.isValid(),
               pay = r.AddPayDate.isValid();
    if (from && to && r.AddFromDate > r.AddToDate) w << "To Date must be greater than From Date !";
    if (from && QString::number(r.AddFromDate.year()) != yearText)
        w << "Date must be within " + yearText + " Year !";
    if (pay && to && r.AddPayDate < r.AddToDate)
        w << "Paid Date must be greater than or equal to To date !";
    if (pay && ((r.RefundEeDate.isValid() && r.RefundEeDate < r.AddPayDate) ||
                (r.RefundErDate.isValid() && r.RefundErDate < r.AddPayDate)))
        w << "Employee Refund Date must be greater than or equal to Paid Date !";
    if (r.AddWages.IsZero() || !from || !to || !pay)
        w << "Additional wages & From Date & To date & Payment Date must not be blank !";
    if ((!r.ErRefund.IsZero() || !r.ErInt.IsZero()) && !r.RefundErDate.isValid())
        w << "Refund given to employer Date cannot be blank !";
    if ((!r.EeRefund.IsZero() || !r.EeInt.IsZero()) && !r.RefundEeDate.isValid())
        w << "Refund given to employee Date cannot be blank !";
    // Once an employer refund date is given, the wages, from date, refund and interest are all
    // required.
    if (r.RefundErDate.isValid()) {
        if (r.AddWages.IsZero() || !from) w << "Addtional Wages and From Date cannot be blank !";
        if (r.ErRefund.IsZero()) w << "Refund given to employer cannot be blank !";
        if (r.ErInt.IsZero())
            w << "Refund amt applicable to interest on employer contribution cannot be blank !";
    }
    return w;
}

// RecNo 0 means a new row. After the insert, RecNo is set to the largest RECNO of the employee and
// year, which is taken as the row just inserted.
void SaveRefund(Connection& c, const SessionContext& session, const QString& empNo, RefundRow& r) {
    auto v = [](Money x) { return QVariant::fromValue(x); };
    QVariantMap values{{"ADD_WAGES", v(r.AddWages)},
                       {"ER_REFUND", v(r.ErRefund)},
                       {"ER_INT", v(r.ErInt)},
                       {"EE_REFUND", v(r.EeRefund)},
                       {"EE_INT", v(r.EeInt)},
                       {"ADD_FROM_DATE", r.AddFromDate},
                       {"ADD_TO_DATE", r.AddToDate},
                       {"ADD_PAY_DATE", r.AddPayDate},
                       {"REFUND_EE_DATE", r.RefundEeDate},
                       {"REFUND_ER_DATE", r.RefundErDate}};
    Transaction t(c);
    if (r.RecNo == 0) {
        values.insert("EMPCODE", empNo);
        values.insert("YEAR1", session.IncomeYearText);
        InsertRow(c, "IRREFUND", values);
        r.RecNo =
            SelectOne(c,
                      QStringLiteral(
                          "SELECT MAX(RECNO) AS N FROM IRREFUND WHERE EMPCODE = :E AND YEAR1 = :Y"),
                      {{"E", empNo}, {"Y", session.IncomeYearText}})
                .Int("N");
    } else {
        QStringList sets;
        QVariantMap params{{"RECNO", r.RecNo}};
        // Each column is bound under its own name; the row is found by RECNO alone.
        for (auto it = values.begin(); it != values.end(); ++it) {
            sets << it.key() + " = :" + it.key();
            params.insert(it.key(), it.value());
        }
        Execute(c, "UPDATE IRREFUND SET " + sets.join(", ") + " WHERE RECNO = :RECNO", params);
    }
    t.Commit();
}

// Deletes by RECNO only, whatever the employee or year.
void DeleteRefund(Connection& c, qint64 recNo) {
    Execute(c, QStringLiteral("DELETE FROM IRREFUND WHERE RECNO = :R"), {{"R", recNo}});
}

// Removes the employee's IR8S months of the income year only; other years stay.
void DeleteAllIr8s(Connection& c, const SessionContext& session, const QString& empNo) {
    Execute(
        c,
        QStringLiteral("DELETE FROM IR8S WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= :P2"),
        {{"E", empNo},
         {"P1", session.IncomeYearText + "01"},
         {"P2", session.IncomeYearText + "12"}});
}

// Removes all of the employee's refunds for the income year.
void DeleteAllRefunds(Connection& c, const SessionContext& session, const QString& empNo) {
    Execute(c, QStringLiteral("DELETE FROM IRREFUND WHERE EMPCODE = :E AND YEAR1 = :Y"),
            {{"E", empNo}, {"Y", session.IncomeYearText}});
}

}  // namespace ye::ir8a
