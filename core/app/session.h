#pragma once
// The session of one opened company: year, company, user, rights, employee selection,
// printer and folders. Held by the main window and passed to whoever needs it.

#include "app/startup.h"
#include "data/clause.h"

#include <QDate>
#include <QString>

namespace ye {

struct SessionContext {
    int IncomeYear = ye::IncomeYear;
    QString IncomeYearText = QString::number(ye::IncomeYear);  // value of every YEAR column
    QString AssessmentYearText = QString::number(ye::IncomeYear + 1);
    QDate YearStart = QDate(ye::IncomeYear, 1, 1);
    QDate YearEnd = QDate(ye::IncomeYear, 12, 31);
    QString LastPeriod = QString::number(ye::IncomeYear) + QStringLiteral("12");
    QString Cycle = QStringLiteral("E");

    QString CompanyCode;
    QString CompanyName;
    QString UserId;
    bool HideWageRight = false;
    bool ViewDataRight = false;
    bool AuditRight = false;
    QString HideWageFlag;           // PASS.hidewage as stored: "T", "Q" or other
    SqlClause UserQueryClause;      // the user's restriction on employee queries
    SqlClause UserExclusionClause;  // the user's exclusion on employee queries
    SqlClause SelectionClause;      // the chosen selection; empty means all employees
    QString SelectionName = QStringLiteral("ALL");
    QString SelectionDescription;
    QString PayrollCompanyFilter;
    bool SelectCompanyEnabled = false;
    QDate PrintDate;
    int PrinterIndex = -1;  // -1: the system default printer ("Default")
    QString TempFolder;
    QString DataFolder;
};

// Whether a user may use a menu: always for MASTER and VUDURAZE (compared upper case);
// otherwise the ACCESS flag of the PASSTBL row with ID = userId and MENU = menu; false when
// there is no such row.
class Connection;
bool HasMenuRight(Connection& c, const QString& userId, const QString& menu);

}  // namespace ye
