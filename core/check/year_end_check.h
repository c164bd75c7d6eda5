#pragma once
// The year-end check: "do these returns add up to what we paid, and is anything about to be
// rejected?". For the running user's employees (his restriction, hidden wages and the chosen
// selection, as every run) it runs the IR8A computation with the print dialog's defaults,
// reads the pay history, YTDEMPL, EMPLOYEE and EMPMERGE, and reconciles the IR8A figures with
// the payroll and lists what needs attention before filing.
//
// The check changes no row: the computation's writes (the user's IR8AR rows, IRDX8A,
// IR8AREC, CONTR_FUND, IRASDIAGNOSTIC, EMPMERGE hire dates) happen inside one transaction that
// is rolled back at the end, so every table, the user's earlier IR8AR rows included, is as it
// was before.
//
// Income reconciliation, per employee (amounts x 10000, dollars and cents):
//   payroll gross = sum of P_HTRX.GROSS_WAGE of the year's pay runs (under the run's payroll
//                   company), plus the lines the IR8A run reads that the pay runs keep outside
//                   their gross (ALLOWNCE.IS_GROSS not "T": benefit lines, overseas fund
//                   lines and the like, with a tax line that reaches the return), plus the
//                   next year's pay the run reports in this year (YTDEMPL BONUSP of next
//                   year's periods when bonuses are declared for the year before payment, and
//                   next year's commission of tax line 41);
//   IR8A income   = GROSSWAGE + BONUS + DIRECTORFEE + the items d1 to d9 of the form:
//                   TRANSAMT, ENTERAMT, OTHERAMT, COMMISSIONAMT, PENSIONAMT, GRATUITYAMT,
//                   RETIREAMT, the overseas fund (IRDX8A FUND_PAID_EMPLOYER) and VARIANCE;
//   difference    = payroll gross - IR8A income, split into:
//     not taxable   pay lines whose tax line keeps them out of the year's income ("0",
//                   compensation "72", funds "99", share gains "11", supplementary bonus
//                   "21", last year's commission "41" and bonuses paid for another year);
//     benefits      pay lines of tax line "12" (they reach the return as benefits in kind);
//     cents         the cents the whole-dollar truncation drops from each IR8A column;
//     added by run  what the return holds that no pay line paid: the prorated global
//                   allowance and the employer's excess or voluntary CPF (d9), as a negative;
//     adjusted      for a record replaced by a stored IR8A adjustment, whatever is left;
//     unexplained   the rest: pay lines without a tax line, tax line 8, codes without a
//                   setup row, overtime or shift pay under a code that reaches no column, and
//                   gross that the pay run's own lines do not make up.
// An employee merged into a linked employee is reconciled under the employee who receives
// his record.

#include "app/session.h"
#include "ir8a/ir8a_run.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <QDate>
#include <QString>
#include <vector>

namespace ye::check {

enum class FindingKind {
    CpfRecalculation,  // the year's last CPF recalculation did not finish (no employee)
    CheckLetter,       // NRIC or FIN with a wrong check letter
    SharedId,          // one NEW_IC or income tax number on two employees not linked
    Dates,             // termination before the hire date
    Age,               // younger than 13 or older than 100 at the end of the year
    PostalCode,        // local address whose postal code is not six digits
    FieldWidth,        // an amount that will not fit its field of the submission file
    NegativeTotal,     // the IR8A total is negative
    NoRecord,          // paid in the year without an IR8A record
    IncomeDifference,  // unexplained income difference of a dollar or more
    PrApproval,        // paid under a PR fund class in months before the PR approval date
    RunMessage         // a message of the IR8A computation about the employee
};

// The short name printed in the listings ("check-letter", ...).
QString KindName(FindingKind kind);
// The heading of the group in the printed report ("NRIC / FIN check letter", ...).
QString KindHeading(FindingKind kind);

struct Finding {
    QString EmpNo;
    FindingKind Kind = FindingKind::RunMessage;
    QString Text;  // what is wrong and what to fix
};

struct Reconciliation {
    QString EmpNo;  // empty for the total
    QString Name;
    // Income.
    Money PayrollGross, Ir8aIncome;
    Money NotTaxable, Benefits, Cents, AddedByRun, Adjusted, Unexplained;
    // CPF: employee CPF deducted in the pay runs, the IR8A compulsory CPF, YTDEMPL after the
    // recalculation (all positive), employer CPF paid and its excess over the rates.
    Money CpfDeducted, Ir8aCpf, YtdCpf, EmployerCpfPaid, EmployerCpfExcess;

    Money Difference() const { return PayrollGross - Ir8aIncome; }
    void Add(const Reconciliation& o);
};

struct CheckCounts {
    int Paid = 0;         // employees with a pay run in the year (whether the user sees them)
    int Ir8aRecords = 0;  // IR8A records of the year (TYPE "C") of the user's employees
    int Ir21 = 0;         // excluded as IR21
    int Merged = 0;       // merged into a linked employee
    int OutsideView = 0;  // paid in the year, not among the user's employees
    int Dropped = 0;      // the user's employees paid in the year without a record (named)
};

struct YearEndCheckResult {
    ir8a::RunState State = ir8a::RunState::Completed;
    bool Ran = false;  // false when the computation could not start (its message was shown)
    Reconciliation Total;
    std::vector<Reconciliation> Employees;  // EMP_NO order
    CheckCounts Counts;
    std::vector<Finding> Findings;  // by employee, then in the order of FindingKind
};

class YearEndCheck {
public:
    YearEndCheck(Connection& c, const SessionContext& session, Prompter& prompter,
                 Progress& progress);
    // Runs the check. Database errors are shown and end it with Ran false; the store is left
    // as it was in every case. Its reads see one state of the data (another user's commits
    // meanwhile are not seen).
    YearEndCheckResult Run();

private:
    // One try in one unit of work that is rolled back; its messages go to shown.
    YearEndCheckResult RunOnce(Prompter& shown);

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
};

// The totals as lines of text (the command line and the window show the same).
QStringList TotalLines(const YearEndCheckResult& result);
// "EMP_NO  kind  text".
QString FindingLine(const Finding& f);

}  // namespace ye::check
