/*
 * Decides whether an employee belongs to the session's income year, using year bounds for each pay
 * group read from PGRP_TRX. The TDataModule4 constructor loads the year's PAYPARA1 and IR8APARA
 * rows and, when company selection is on with a filter, the payroll company row, warning for each
 * one it does not find. It then fills bounds_ from the rows of Period1() and Period2(). Employee
 * reads one EMPLOYEE row and passes its dates, with its pay group's bounds from YearBounds, to
 * EmployeeInYear.
 */
#include "app/datamodule4.h"

namespace ye {

// Any date that is not valid skips its own test, so an employee with no dates at all is in the
// year.
bool EmployeeInYear(const QDate& hired, const QDate& lastPayment, const QDate& termination,
                    const QDate& periodStart, const QDate& periodEnd) {
    if (hired.isValid() && hired > periodEnd) return false;
    if (lastPayment.isValid() && lastPayment < periodStart) return false;
    // This test comes before the termination-before-start one. With a year of 2023-01-01 to
    // 2023-12-31, termination 2022-12-31 and last payment 2023-01-15, it returns true; the next
    // test would have returned false.
    if (termination.isValid() && termination <= periodEnd && lastPayment.isValid() &&
        lastPayment > periodStart)
        return true;
    if (termination.isValid() && termination < periodStart) return false;
    return true;
}

TDataModule4::TDataModule4(Connection& c, const SessionContext& session, Prompter& prompter)
    : c_(c), session_(session) {
    const QVariantMap year{{QStringLiteral("YEAR"), session.IncomeYearText}};
    paypara1_ = SelectOne(c, QStringLiteral("SELECT * FROM PAYPARA1 WHERE YEAR = :YEAR"), year);
    if (paypara1_.IsEmpty()) prompter.Warning(QStringLiteral("Company Year not found!"));
    ir8apara_ = SelectOne(c, QStringLiteral("SELECT * FROM IR8APARA WHERE YEAR = :YEAR"), year);
    if (ir8apara_.IsEmpty()) prompter.Warning(QStringLiteral("IR8APARA Year not found!"));
    if (session.SelectCompanyEnabled && !session.PayrollCompanyFilter.isEmpty()) {
        payrollCompany_ = SelectOne(c, QStringLiteral("SELECT * FROM Paypara2 WHERE CODE = :CODE"),
                                    {{QStringLiteral("CODE"), session.PayrollCompanyFilter}});
        if (payrollCompany_.IsEmpty()) prompter.Warning(QStringLiteral("Company Name not found !"));
    }
    for (const Row& r :
         SelectRows(c,
                    QStringLiteral("SELECT PAY_GROUP, PERIOD, START_DATE, END_DATE FROM PGRP_TRX "
                                   "WHERE PERIOD = :P1 OR PERIOD = :P2"),
                    {{QStringLiteral("P1"), Period1()}, {QStringLiteral("P2"), Period2()}})) {
        // operator[] creates an entry with invalid dates for a pay group seen for the first time.
        // Each row sets only the side its period matches: START_DATE for Period1, END_DATE for
        // Period2.
        auto& b = bounds_[r.Text("PAY_GROUP")];
        if (r.Text("PERIOD") == Period1()) b.first = r.Date("START_DATE");
        if (r.Text("PERIOD") == Period2()) b.second = r.Date("END_DATE");
    }
}

std::pair<QDate, QDate> TDataModule4::YearBounds(const QString& payGroup) const {
    // Each side falls back to the session's year start or end when the pay group has no entry or
    // its date on that side is invalid.
    std::pair<QDate, QDate> b{session_.YearStart, session_.YearEnd};
    const auto it = bounds_.constFind(payGroup);
    if (it != bounds_.constEnd()) {
        if (it->first.isValid()) b.first = it->first;
        if (it->second.isValid()) b.second = it->second;
    }
    return b;
}

std::optional<Row> TDataModule4::Employee(const QString& empNo) const {
    const Row r = SelectOne(
        c_,
        QStringLiteral("SELECT EMP_NO, INCOME_TAX_AC_NO, HIRED_DATE, TERMINATION_DATE, BANK_ID, "
                       "PAY_GROUP, LAST_PAYMENT_DATE FROM EMPLOYEE WHERE EMP_NO = :EMP_NO"),
        {{QStringLiteral("EMP_NO"), empNo}});
    // A missing employee and an employee outside the year both give nullopt, so callers cannot
    // tell the two apart.
    if (r.IsEmpty()) return std::nullopt;
    const auto [start, end] = YearBounds(r.Text("PAY_GROUP"));
    if (!EmployeeInYear(r.Date("HIRED_DATE"), r.Date("LAST_PAYMENT_DATE"),
                        r.Date("TERMINATION_DATE"), start, end))
        return std::nullopt;
    return r;
}

}  // namespace ye
