#pragma once
// The rows the IR8A forms and lists print: the user's IR8AR rows of the last run joined with
// EMPLOYEE and EMPSERV, each with the employee's IRDX8A row of the year, bank, linked-employee
// hire date and code descriptions, and the employer's particulars of the year.

#include "app/session.h"
#include "data/query.h"
#include "reports/print_options.h"
#include "util/prompter.h"

#include <optional>
#include <vector>

namespace ye::reports {

struct FormRecord {
    Row Data;  // the employee query row (EMPLOYEE, EMPSERV and IR8AR columns)
    Row Irdx;  // the employee's first IRDX8A row of the year (REC_ID order); empty when none
    QString BankName;     // PAY_BANK.BANK_NAME of the employee's bank and branch
    bool Merged = false;  // an EMPMERGE row names the employee as EMP_NO2
    QDate MergeHired;     // that row's HIRED_DATE
    QString Designation, Nationality, Department,
        CompanyDesc;  // CODE descriptions, the code when none

    bool IsSupplementary() const { return Data.Text(QStringLiteral("TYPE")) == QLatin1String("L"); }
};

// The employer's name, registration number and address: from the payroll company chosen
// with "Select Company" (Paypara2) when there is one, otherwise from PAYPARA1 of the year.
struct EmployerParticulars {
    QString CoReg, Company, Addr1, Addr2, Addr3, PostalCode;
};

struct FormSettings {
    PrintOptions Options;
    int IncomeYear = 0;
    QString IncomeYearText, AssessmentYearText, CompanyName;
    QDate PrintDate;
    Row Paypara1, Ir8apara;  // the year's rows; empty when missing
    EmployerParticulars Employer;
};

struct FormData {
    FormSettings Settings;
    std::vector<FormRecord> Records;
};

enum class FormQueryKind {
    Ir8aForm,   // the IR8A form and its lists: picks, type boxes (not in mode 99), sort (by TYPE
                // first in 99)
    Presealed,  // the presealed form: picks, type boxes, sort
    Checking,   // the checking report: type boxes and sort, no picks
};

struct ReportQuery {
    QString Sql;
    QVariantMap Params;
};

// The columns of the "Sorted  By" choice (EMPLOYEE.EMP_NO for "Emp No").
QString FormSortText(int sortIndex);

// The employee query of the forms: the user's rows in the dialog's range, under the selection
// and the user's restriction, narrowed by the picked employees, departments and cost centres.
ReportQuery FormEmployeeQuery(const SessionContext& session, const PrintOptions& options,
                              FormQueryKind kind);

// Reads everything a print needs. A missing PAYPARA1 or IR8APARA row of the year shows
// "Company Year not found!" / "IRPARA Year not found!", a missing payroll company
// "Company Name not found !"; the print goes on with blank boxes. A database error is shown
// and gives nullopt: nothing must be printed then.
std::optional<FormData> LoadFormData(Connection& c, const SessionContext& session,
                                     const PrintOptions& options, FormQueryKind kind,
                                     Prompter& prompter);

}  // namespace ye::reports
