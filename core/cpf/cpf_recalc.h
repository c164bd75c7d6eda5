#pragma once
// The CPF recalculation ("&Process" of "Period Initialize"): every payroll run of the income
// year, and of the first six months of the next year when next-year bonuses are reported for
// the income year, is measured against the CPF rules. The contributions the payroll deducted
// are taken as paid; the run rewrites YTDEMPL (wages, OW and AW portions, voluntary CPF and
// bonus shares), P_HTRX.CPF_WAGE, EMPBONUS and MEMO.
//
// Employees are read in groups, computed in memory and written one at a time: each
// employee's changes are one unit of work, so a failure leaves that employee's rows as they
// were and is reported with his number, while the others go on.

#include "app/session.h"
#include "cpf/count_pay_trx.h"
#include "data/connection.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <QStringList>

namespace ye::cpf {

struct CpfRecalcOptions {
    bool RecalcWages = false;     // "Recalculate Ordinary/Additional Wages ?" shown and ticked
    bool ClearVoluntary = false;  // "Clear  Voluntary record ?" shown and ticked
    bool ExcludeBonusp =
        false;            // "Excluding BONUSP  except for CPF Contribution " shown and ticked
    int GroupSize = 250;  // employees read and computed together
};

// The lines of the window "Payroll Initialization": a caption per payroll run, a line per
// employee processed, and the end of the run.
class CpfRunLog {
public:
    virtual ~CpfRunLog() = default;
    virtual void RunStarted(const QString& caption) = 0;
    virtual void EmployeeLine(const QString& line) = 0;
    virtual void RunEnded(const QString& line) = 0;
};

struct CpfRecalcResult {
    bool Refused = false;  // stopped by a message before anything was changed
    bool Aborted = false;  // stopped by an error part-way; employees written before stay
    bool Stopped = false;  // the user stopped it; employees written before stay
    int Employees = 0;     // employees of the selection
    int Saved = 0;         // employees whose records were written
    QStringList Failed;    // employees left as they were after an error
    // Employees left as they were because a rate row their class, age band and period need is
    // missing from the rate table (their compulsory CPF cannot be known).
    QStringList MissingRates;
    // The MEMO listing, then a line for each missing rate row and for each employee charged
    // with a PR class before his PR approval date.
    QStringList MemoLines;
};

// The listing line of a rate row not found: the employee, class, rate key, age and age band,
// period, and the table and YEAR looked in.
QString MissingRateText(const QString& empNo, const MissingRate& m);
// The listing line of an employee with a PR class in periods before his PR approval date.
QString PrBeforeApprovalText(const QString& empNo, const QString& category, const QDate& approved,
                             const std::vector<QString>& periods);

// The employees whose runs are recalculated, in EMP_NO order: the user's employees of the
// income year (his EMPSERV rows prepared at login; an employee whose last payment was before
// the year or who was hired after it is left out), under his restriction and the chosen
// selection. Throws DbError.
QStringList CpfRecalcEmployees(Connection& c, const SessionContext& session);

// Caption of the progress window for a run: "Process End Month Payroll Period : 201401".
QString ProcessRunCaption(const QString& period, QChar cycle);

// "&Process". Messages go to prompter; the bar steps once per employee written and a stop
// ends the run after the current employee.
CpfRecalcResult RecalculateCpf(Connection& c, const SessionContext& session,
                               const CpfRecalcOptions& options, Prompter& prompter,
                               Progress& progress, CpfRunLog* log = nullptr);

// Empties EMPBONUS (F11 of the dialog). Throws DbError.
void ClearEmpBonus(Connection& c);
// Whether PAYPARA1 has the row of a year. Throws DbError.
bool HasDatabaseYear(Connection& c, const QString& year);

// The payroll runs of a recalculation, processed in memory over a group of employees.
class CpfRecalculation {
public:
    CpfRecalculation(const CpfSetup& setup, const SessionContext& session,
                     const CpfRecalcOptions& options, CpfRunLog* log);

    // Whether the first six months of the next year are processed.
    bool NextYearMonths() const { return nextYear_; }
    // Every run of the income year and, when asked, of the next year's first six months.
    void ProcessAll(std::vector<EmployeeCpfData>& group);
    void ProcessRun(std::vector<EmployeeCpfData>& group, const QString& period, QChar cycle);
    void ProcessEmployeeRun(EmployeeCpfData& e, const QString& period, QChar cycle);
    // Whether the run (period, cycle) is one a recalculation processes.
    bool ProcessesRun(const QString& period, QChar cycle) const;
    const QString& FirstPeriod() const { return firstPeriod_; }
    const QString& LastPeriod() const { return lastPeriod_; }
    // Messages of the last processing that do not stop the run.
    QStringList TakeWarnings();

    TCountPayTrxObject& Calculator() { return calc_; }

private:
    void Computation(EmployeeCpfData& e, const QString& category);
    void WriteRunRow(EmployeeCpfData& e);
    void VoluntaryAndBonus(EmployeeCpfData& e);
    void PeriodSplit(EmployeeCpfData& e);

    const CpfSetup& setup_;
    const SessionContext& session_;
    CpfRecalcOptions options_;
    CpfRunLog* log_;
    TCountPayTrxObject calc_;
    bool nextYear_ = false;
    QString firstPeriod_;
    QString lastPeriod_;
    QStringList warnings_;
};

}  // namespace ye::cpf
