#pragma once
// The IR8S file of the Income Tax Format: a header record and one detail record per employee
// whose CPF contributions need explaining (refunds, voluntary or excess contributions, an
// overseas posting), with the month-by-month CPF wages and contributions of the year, the
// year's totals, the indicators and three refund slots. No trailer. Every record is 1200
// characters, upper case, ended by CR LF.

#include "submission/employee_figures.h"
#include "submission/text/ir8a_file.h"

namespace ye::submission {

inline constexpr int Ir8sRecordLength = 1200;

struct Ir8sEmployee {
    SubmissionEmployee Employee;
    bool Qualifies = false;  // reported in the file (EmployeeFigures::QualifiesForIr8s)
    ir8a::Ir8arRecord Main;  // the IR8AR row of TYPE "C"
    Ir8sParticulars Particulars;
    MonthlyCpf Months;
    std::vector<ir8a::RefundRow> Refunds;  // the year's refund rows in the table's order
};

struct Ir8sFileInput {
    int IncomeYear = 2014;
    QDate BatchDate;  // today
    PayerParticulars Payer;
    std::vector<Ir8sEmployee> Employees;  // every employee of the submission, in EMP_NO order
};

std::string Ir8sHeaderRecord(const Ir8sFileInput& input, MessageLog& log);
std::string Ir8sDetailRecord(const Ir8sFileInput& input, const Ir8sEmployee& employee,
                             MessageLog& log);

// Writes header and details to out and closes it. Per employee: a progress step (false ends
// the loop as cancelled) and "IR8S Process Employee " + EMP_NO; employees that do not qualify
// are skipped. The caller deletes the file when Count is 0. Throws FileWriteError.
WriteResult WriteIr8sFile(OutputFile& out, const QString& fileName, const Ir8sFileInput& input,
                          MessageLog& log, Prompter& prompter, Progress& progress);

// The input for the employees of the submission: qualifying employees get their records,
// months and refunds. Throws DbError.
Ir8sFileInput ReadIr8sFileInput(EmployeeFigures& figures,
                                const std::vector<SubmissionEmployee>& employees,
                                const PayerParticulars& payer, int incomeYear, const QDate& today);

}  // namespace ye::submission
