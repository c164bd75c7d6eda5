#pragma once
// The shared data set of the e-Submission runs: the company's year rows, the payroll
// company, pay group periods and the employee-in-year rule. Created per run, freed at its end.

#include "app/session.h"
#include "data/query.h"
#include "util/prompter.h"

#include <QHash>
#include <optional>

namespace ye {

// Whether an employee belongs to the year whose pay periods run from periodStart to
// periodEnd (both inclusive). Dates not set are null dates.
bool EmployeeInYear(const QDate& hired, const QDate& lastPayment, const QDate& termination,
                    const QDate& periodStart, const QDate& periodEnd);

class TDataModule4 {
public:
    // Opens the year's rows; missing rows are reported ("Company Year not found!",
    // "IR8APARA Year not found!", "Company Name not found !") and the work goes on.
    // Throws DbError when the store fails.
    TDataModule4(Connection& c, const SessionContext& session, Prompter& prompter);

    const Row& Paypara1() const { return paypara1_; }
    const Row& Ir8apara() const { return ir8apara_; }
    // The Paypara2 row of the session's payroll company; empty when none is chosen.
    const Row& PayrollCompany() const { return payrollCompany_; }
    // PERIOD1 and PERIOD2 of the year-to-date sums: year + "01" and year + "12".
    QString Period1() const { return session_.IncomeYearText + QStringLiteral("01"); }
    QString Period2() const { return session_.IncomeYearText + QStringLiteral("12"); }

    // Start of the year's first period and end of its last for a pay group: START_DATE of
    // PGRP_TRX period year + "01" (else 1 January) and END_DATE of year + "12" (else
    // 31 December).
    std::pair<QDate, QDate> YearBounds(const QString& payGroup) const;
    // EMP_NO, INCOME_TAX_AC_NO, HIRED_DATE, TERMINATION_DATE, BANK_ID (with PAY_GROUP and
    // LAST_PAYMENT_DATE) of an employee who passes the employee-in-year rule; nullopt when
    // the employee is unknown or outside the year.
    std::optional<Row> Employee(const QString& empNo) const;

private:
    Connection& c_;
    const SessionContext& session_;
    Row paypara1_;
    Row ir8apara_;
    Row payrollCompany_;
    QHash<QString, std::pair<QDate, QDate>> bounds_;
};

}  // namespace ye
