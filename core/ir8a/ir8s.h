#pragma once
// The IR8S rows of an employee (monthly CPF wages and contributions of the year) and his CPF
// refund rows (IRREFUND), as the "Modify IR8S " window keeps them. Amounts x 10000.

#include "app/session.h"
#include "util/money.h"

#include <QDate>
#include <vector>

namespace ye::ir8a {

struct Ir8sMonth {
    QString Period;
    Money CpfOwWage, CpfAwWage, OwCpfEmper, OwCpfEmpee, AwCpfEmper, AwCpfEmpee, EmployeeCpf,
        EmployerCpf;
};

struct RefundRow {
    qint64 RecNo = 0;  // 0 for a new row
    Money AddWages, ErRefund, ErInt, EeRefund, EeInt;
    QDate AddFromDate, AddToDate, AddPayDate, RefundEeDate, RefundErDate;
};

// The twelve months of the year from YTDEMPL (summed over the employee and the employee
// linked to him in EMPMERGE), amounts to cents, the additional wages adjusted by his
// EMPBONUS rows of the same month up to the end of the assessment year. Throws DbError.
std::vector<Ir8sMonth> GenerateIr8sMonths(Connection& c, const SessionContext& session,
                                          const QString& empNo);
// The stored IR8S rows of the employee's year, in period order. Throws DbError.
std::vector<Ir8sMonth> ReadIr8sMonths(Connection& c, const SessionContext& session,
                                      const QString& empNo);
// Replaces the employee's IR8S rows of the year in one transaction. A period outside the
// year is refused with "invalid Period !" (returned; nothing is written). Throws DbError.
QString SaveIr8sMonths(Connection& c, const SessionContext& session, const QString& empNo,
                       const std::vector<Ir8sMonth>& months);
bool Ir8sPeriodInYear(const QString& period, const QString& yearText);

std::vector<RefundRow> ReadRefunds(Connection& c, const SessionContext& session,
                                   const QString& empNo);
// The warnings a refund row gets on save, in order; the row is saved anyway.
QStringList RefundWarnings(const RefundRow& row, const QString& yearText);
// Inserts (RecNo 0) or updates a refund row. Throws DbError.
void SaveRefund(Connection& c, const SessionContext& session, const QString& empNo, RefundRow& row);
void DeleteRefund(Connection& c, qint64 recNo);
void DeleteAllIr8s(Connection& c, const SessionContext& session, const QString& empNo);
void DeleteAllRefunds(Connection& c, const SessionContext& session, const QString& empNo);

}  // namespace ye::ir8a
