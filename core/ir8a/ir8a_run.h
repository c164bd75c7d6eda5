#pragma once
// The IR8A run: for the running user and the income year it recomputes every visible
// employee's IR8A amounts from the pay history and replaces the user's IR8AR rows.

#include "app/session.h"
#include "data/query.h"
#include "ir8a/ir8a_record.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace ye {
class ReadSnapshot;
}

namespace ye::ir8a {

struct Ir8aRunOptions {
    bool ExcludeIr21 = true;     // skip employees whose EMPMISC.IR21 is "T" (and count them)
    bool MergeAndAdjust = true;  // linked-employee merge, empty-row removal, adjustments at the end
    bool NegateResults = false;  // every amount except FUNDAMT, MOSQ, OVOLEMPEE, OVOLEMPER x -1
    bool KeepFundCents = false;  // fund deductions added exactly instead of rounded up to dollars
    bool TruncateToDollars = true;   // TruncDollars is active
    QString BatchKind;               // "O" original, "A" amended, "" all
    bool MedisaveVariant = false;    // the Medisave report's ending (CPF, FOOD, LEAVEPAY)
    bool NoGlobalAllowance = false;  // FORM E: no prorated global allowance
    QString EmployeeFrom;            // employee range (both inclusive); empty: no range
    QString EmployeeTo;
};

enum class RunState {
    Completed,
    Stopped,  // the user stopped a loop: the rows hold what was computed until then
    Failed    // an error ended the run: the user's previous rows were left as they were
};

struct Ir8aRunResult {
    RunState State = RunState::Completed;
    int Ir8aRecordCount = 0;  // IR8AR rows kept after clean-up
    int AdjustedCount = 0;    // rows changed by adjustments
    int Ir21Count = 0;        // employees skipped as IR21
};

// An IRDX8A row of the year (REC_ID "O" unless stated) as the run sees and changes it; the
// changes are written when the run ends.
struct IrdxRow {
    Row Original;  // empty when the row does not exist yet
    bool Exists = false;
    QVariantMap Changes;  // column -> new value (Money as QVariant, texts, dates)
    void Set(const QString& column, const QVariant& value) { Changes.insert(column, value); }
    Money AmountOf(const QString& column) const;
};

// A benefit line of IR8AREC (key EMPCODE, YEAR, REC_ID, CODE) as the run writes it.
struct BenefitLine {
    QString EmpCode, RecId, Code, Desc;
    Money Unit, Day, Total;
};

// The employee being computed.
struct EmployeeRow {
    QString EmpNo, Name, CompanyCode, PayGroup, IncomeTaxAcNo, Nationality, FundClass, FundLevy,
        NewIc;
    QDate Dob, HiredDate, LastPaymentDate, TerminationDate, PrApproveDate;
    double SocsoClass = 0;
};

class Ir8aRun;

// What the Appendix 8A step hands back to the aggregation (amounts x 10000).
struct AppendixResult {
    Money EmployeeVoluntary;
    Money EmployeeRefunds;  // sum of IRREFUND.EE_REFUND of the year
    Money EmployerRefunds;  // sum of IRREFUND.ER_REFUND of the year
};

// The steps for Appendix 8A values, share gains, linked employees and adjustments. The run
// calls them at their points; the default steps do nothing.
class Ir8aSteps {
public:
    virtual ~Ir8aSteps() = default;
    // Once before the passes (open what the steps read).
    virtual void Prepare(Ir8aRun& run) { (void)run; }
    // The benefit-code step and AppendixValues of one employee: sets VOLEMPEE, VOLEMPER,
    // VARIANCE, VALUEINKIND, the start of TOTAL and DIRECTORFEE additions on the "C" record.
    virtual AppendixResult AppendixValues(Ir8aRun& run, const EmployeeRow& e, Ir8arRecord& c) {
        (void)run, (void)e, (void)c;
        return {};
    }
    virtual void ShareGains(Ir8aRun& run, const EmployeeRow& e, Ir8arRecord& c) {
        (void)run, (void)e, (void)c;
    }
    // The residence value step of the second pass.
    virtual void ResidenceValues(Ir8aRun& run, const EmployeeRow& e) { (void)run, (void)e; }
    // Merge of linked employees and removal of empty and merged rows.
    virtual void MergeAndClean(Ir8aRun& run) { (void)run; }
    // Applies the stored adjustments; returns the number of rows changed.
    virtual int ApplyAdjustments(Ir8aRun& run) {
        (void)run;
        return 0;
    }
};

// Per-employee CPF excess: the employee and employer shares of the variance.
class CpfExcessSource {
public:
    virtual ~CpfExcessSource() = default;
    // nullopt when the employee has no row.
    virtual std::optional<std::pair<Money, Money>> VarianceOf(const QString& empNo) = 0;
    // Messages about the employee's figures (a rate row missing), after VarianceOf.
    virtual QStringList MessagesOf(const QString& empNo) { return {}; }
};

// TDataModule3: created per caller action; Create() prepares it (the MBMF split and the
// year's parameters), Run() computes. One instance per run.
class Ir8aRun {
public:
    Ir8aRun(Connection& c, const SessionContext& session, Prompter& prompter, Progress& progress,
            CpfExcessSource* excess = nullptr, Ir8aSteps* steps = nullptr);
    ~Ir8aRun();

    Ir8aRunOptions Options;
    // The sources are read in one snapshot, so that a CPF recalculation committing meanwhile
    // gives every employee either the old or the new figures. A caller that read sources of
    // its own (the CPF excess) in a snapshot hands it over; the run ends it once its sources
    // are read. Without one the run takes its own.
    ReadSnapshot* Snapshot = nullptr;

    // Without computing anything: how many of the employees the run will read are certain to
    // get a record of their own (paid a gross wage in the year, not merged into another
    // number, not left out by the options). A lower bound of the records, read in a few
    // quick selects. Throws DbError.
    int CountCertainRecords();

    // Module creation: reference row "9998", PAYPARA1 and IR8APARA of the year (a missing
    // IR8APARA row ends here with its message and nothing changed), then the MBMF split.
    // False when the run cannot start.
    bool Create();
    // RunIr8aComputation.
    Ir8aRunResult RunIr8aComputation();

    // For the steps.
    Connection& Data() { return c_; }
    const SessionContext& Session() const { return session_; }
    Prompter& Prompt() { return prompter_; }
    const QString& Year() const { return year_; }
    const QString& Company() const { return company_; }
    const Row& Parameters() const { return ir8apara_; }
    const Row& ReferenceParameters() const { return reference_; }
    CpfExcessSource* Excess() { return excess_; }
    Money TruncDollars(Money m) const { return Options.TruncateToDollars ? m.TruncDollars() : m; }
    // The user's records by employee, in EMPCODE order.
    std::map<QString, Ir8arRecord>& RecordsC() { return c_rows_; }
    std::map<QString, Ir8arRecord>& RecordsL() { return l_rows_; }
    Ir8arRecord& RecordOf(const QString& empNo, const QString& type);
    Ir8arRecord* FindRecord(const QString& empNo, const QString& type);
    // AddToRecord / AddToColumn.
    void AddToRecord(const QString& empNo, const QString& type, Money bonus, Money cpf);
    void AddToColumn(const QString& empNo, const QString& type, Col column, Money amount);
    // The employee's IRDX8A row of the year and REC_ID, nullptr when missing (unless create).
    IrdxRow* Irdx(const QString& empNo, const QString& recId, bool create);
    // Every IRDX8A row of the employee and year, in REC_ID order.
    std::vector<IrdxRow*> IrdxRowsOf(const QString& empNo);
    // Employees of the run in EMP_NO order.
    const std::vector<EmployeeRow>& Employees() const { return employees_; }
    // The employees the user may see inside the run's range and selection, including those
    // left out because their last payment was before the year.
    const QSet<QString>& SelectedEmployees() const { return selected_; }
    int DaysInYear() const { return daysInYear_; }
    Progress& ProgressWindow() { return progress_; }
    // IR8AREC lines written with the results: a line replaces the stored line of its key, a
    // removal deletes it (a later call for the same key wins).
    void PutBenefitLine(const BenefitLine& line);
    void RemoveBenefitLine(const QString& empNo, const QString& recId, const QString& code);

private:
    struct Sources;
    bool LoadSources();
    bool MosqSplit();
    void WriteLegend();
    void BonusPass1(const EmployeeRow& e);
    void AggregateEmployee(const EmployeeRow& e);
    bool BonusPass2(const EmployeeRow& e);
    void NextYearCommission(const EmployeeRow& e);
    void FinalPass();
    void NegateRecords();
    void Flush();
    std::vector<EmployeeRow> ReadEmployees();

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    CpfExcessSource* excess_;
    Ir8aSteps* steps_;
    Ir8aSteps noSteps_;
    QString year_, nextYear_, company_;
    int daysInYear_ = 365;
    Row reference_, paypara1_, ir8apara_;
    std::unique_ptr<Sources> src_;
    std::vector<EmployeeRow> employees_;
    std::map<QString, Ir8arRecord> c_rows_, l_rows_;
    std::map<std::pair<QString, QString>, IrdxRow> irdx_;
    QHash<QString, QDate> mergeHired_;
    QSet<QString> selected_;
    // (EMPCODE, REC_ID, CODE) -> the line to store, or nullopt to delete it.
    std::map<std::tuple<QString, QString, QString>, std::optional<BenefitLine>> benefitLines_;
    bool created_ = false;
};

// GlobalAllowance: the prorated yearly allowance ALLW of IR8APARA for one employee.
// method "O": calendar days / days of the year; "H": months of service. Amounts x 10000.
Money GlobalAllowance(Money yearly, const QString& method, const QString& groupId,
                      double socsoClass, const QDate& hired, const QDate& termination, int year,
                      bool noGlobalAllowance);
// The MBMF split of a monthly deduction a (positive) paid in period: (mosque part, rest).
std::pair<Money, Money> MbmfSplit(const QString& period, Money a);

}  // namespace ye::ir8a
