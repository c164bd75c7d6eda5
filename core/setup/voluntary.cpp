/*
 * Implements the voluntary-contribution and fund-class windows over EMPVOL and EMPLOYEE.
 * VoluntaryPeriods builds the 24 period texts, and RangeOf with kRangeCondition turns them into an
 * EMP_NO/PERIOD bound. Every EMPVOL read, delete and add uses that bound, so all of them cover the
 * same window. PayGroupYear reads the pay groups' first and last period dates once, and
 * VoluntaryEmployees and AddAllVoluntary filter EMPLOYEE rows through it. Both grid models keep
 * each row's edited value beside its stored one. Saves write only rows where the two differ, then
 * copy edited into stored, so a failed save leaves the edits pending.
 */
#include "setup/voluntary.h"

#include "data/query.h"
#include "data/row_writer.h"

#include <QSet>

namespace ye {

namespace {

// The two fund amounts are read as floating numbers and converted to Money; the other fields are
// taken by column name as they are.
VoluntaryEmployee EmployeeOf(const Row& r) {
    return {r.Text("EMP_NO"),
            r.Text("EMP_NAME"),
            r.Text("PAY_GROUP"),
            r.Date("HIRED_DATE"),
            r.Date("LAST_PAYMENT_DATE"),
            Money::FromDouble(r.Float("EE_VOLNTRY_FUND")),
            Money::FromDouble(r.Float("ER_VOLNTRY_FUND"))};
}

// Every period gets the same monthly Ee and Er amounts; an empty list inserts nothing. It opens no
// transaction, so callers wrap it in theirs.
void AppendPeriods(Connection& c, const VoluntaryEmployee& e, const QStringList& periods) {
    for (const QString& period : periods)
        InsertRow(c, QStringLiteral("EMPVOL"),
                  {{"EMP_NO", e.EmpNo},
                   {"PERIOD", period},
                   {"EE_VOL", QVariant::fromValue(e.Ee)},
                   {"ER_VOL", QVariant::fromValue(e.Er)}});
}

// P1 is the first and P2 the last of VoluntaryPeriods, so the bound spans all 24 periods of the
// window whatever rows exist.
QVariantMap RangeOf(const SessionContext& session, const QString& empNo) {
    const QStringList periods = VoluntaryPeriods(session);
    return {{"EMP", empNo}, {"P1", periods.first()}, {"P2", periods.last()}};
}

// PERIOD is compared as text; this orders correctly because every period is a six-character
// "YYYYMM" text.
const char* const kRangeCondition = "EMP_NO = :EMP AND PERIOD >= :P1 AND PERIOD <= :P2";

}  // namespace

// Months are zero-padded to two digits and the years run in order, so the list is sorted; RangeOf
// relies on first() and last() being the window's ends.
QStringList VoluntaryPeriods(const SessionContext& session) {
    QStringList periods;
    for (int y : {session.IncomeYear, session.IncomeYear + 1})
        for (int m = 1; m <= 12; ++m)
            periods << QStringLiteral("%1%2").arg(y).arg(m, 2, 10, QLatin1Char('0'));
    return periods;
}

// Only the income year's own first and last periods ("YYYY01", "YYYY12") are read, not the next
// year's. When a group has several rows for one period, QHash::insert keeps the last one read.
PayGroupYear::PayGroupYear(Connection& c, const SessionContext& session) {
    const QString first = session.IncomeYearText + "01";
    const QString last = session.IncomeYearText + "12";
    for (const Row& r :
         SelectRows(c,
                    QStringLiteral("SELECT PAY_GROUP, PERIOD, START_DATE, END_DATE FROM PGRP_TRX "
                                   "WHERE PERIOD = :FIRST OR PERIOD = :LAST"),
                    {{"FIRST", first}, {"LAST", last}})) {
        if (r.Text("PERIOD") == first) start_.insert(r.Text("PAY_GROUP"), r.Date("START_DATE"));
        if (r.Text("PERIOD") == last) end_.insert(r.Text("PAY_GROUP"), r.Date("END_DATE"));
    }
}

// A group or period with no row gives an invalid QDate, which switches that side's test off; an
// employee with no hire date likewise passes the end test.
bool PayGroupYear::Includes(const VoluntaryEmployee& e) const {
    const QDate start = start_.value(e.PayGroup);
    const QDate end = end_.value(e.PayGroup);
    if (start.isValid() && e.LastPayment.isValid() && e.LastPayment < start) return false;
    if (end.isValid() && e.Hired.isValid() && e.Hired > end) return false;
    return true;
}

std::vector<VoluntaryEmployee> VoluntaryEmployees(Connection& c, const SessionContext& session,
                                                  bool onlyContributors) {
    // Built once per call, so its query runs once rather than once per employee.
    const PayGroupYear year(c, session);
    std::vector<VoluntaryEmployee> out;
    for (const Row& r : SelectRows(
             c, QStringLiteral("SELECT EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE, LAST_PAYMENT_DATE, "
                               "EE_VOLNTRY_FUND, ER_VOLNTRY_FUND FROM EMPLOYEE ORDER BY EMP_NO"))) {
        const VoluntaryEmployee e = EmployeeOf(r);
        if (!year.Includes(e)) continue;
        if (onlyContributors && !e.Contributes()) continue;
        out.push_back(e);
    }
    return out;
}

// Finds the window's periods that already have rows and inserts only the others. For example, with
// rows for 5 of the 24 periods it inserts 19 and returns 19; a second call then returns 0. The
// read happens before the transaction, which covers only the inserts.
int AddVoluntaryPeriods(Connection& c, const SessionContext& session,
                        const VoluntaryEmployee& employee) {
    QSet<QString> existing;
    for (const Row& r :
         SelectRows(c, QStringLiteral("SELECT PERIOD FROM EMPVOL WHERE %1").arg(kRangeCondition),
                    RangeOf(session, employee.EmpNo)))
        existing.insert(r.Text("PERIOD"));
    QStringList missing;
    for (const QString& p : VoluntaryPeriods(session))
        if (!existing.contains(p)) missing << p;
    Transaction t(c);
    AppendPeriods(c, employee, missing);
    t.Commit();
    return static_cast<int>(missing.size());
}

int DeleteVoluntaryPeriods(Connection& c, const SessionContext& session, const QString& empNo) {
    Transaction t(c);
    // Returns the row count Execute reports, 0 when the employee had no rows in the window.
    const int n = Execute(c, QStringLiteral("DELETE FROM EMPVOL WHERE %1").arg(kRangeCondition),
                          RangeOf(session, empNo));
    t.Commit();
    return n;
}

// Only employees with a nonzero employee or employer fund are read; those outside the year are
// skipped but still take a progress step. For each employee kept, the window's rows are deleted
// first and all 24 periods appended, so existing amounts are replaced rather than merged.
int AddAllVoluntary(Connection& c, const SessionContext& session, Progress& progress) {
    const PayGroupYear year(c, session);
    const auto rows =
        SelectRows(c, QStringLiteral("SELECT EMP_NO, PAY_GROUP, LAST_PAYMENT_DATE,     HIRED_DATE, "
                                     "EE_VOLNTRY_FUND, ER_VOLNTRY_FUND     FROM EMPLOYEE "
                                     "WHERE (ER_VOLNTRY_FUND <> 0 OR  EE_VOLNTRY_FUND <> 0 ) "
                                     "ORDER BY EMP_NO"));
    const QStringList periods = VoluntaryPeriods(session);
    int done = 0;
    progress.Show(static_cast<int>(rows.size()), QStringLiteral("Voluntary contributions"));
    try {
        Transaction t(c);
        for (const Row& r : rows) {
            // Checked before any work on the row. A stop leaves the current employee untouched,
            // and the commit below keeps those already done.
            if (!progress.Step()) break;
            const VoluntaryEmployee e = EmployeeOf(r);
            if (!year.Includes(e)) continue;
            Execute(c, QStringLiteral("DELETE FROM EMPVOL WHERE %1").arg(kRangeCondition),
                    RangeOf(session, e.EmpNo));
            AppendPeriods(c, e, periods);
            ++done;
        }
        t.Commit();
    } catch (...) {
        progress.Close();
        throw;
    }
    progress.Close();
    return done;
}

VoluntaryModel::VoluntaryModel(Connection& c, const SessionContext& session, QObject* parent)
    : QAbstractTableModel(parent), c_(c), session_(session) {}

// The query runs before beginResetModel, so a DbError leaves the previous employee's rows and
// empNo_ as they were. Each line starts with its edited amounts equal to its stored ones.
void VoluntaryModel::Load(const QString& empNo) {
    const auto rows = SelectRows(
        c_,
        QStringLiteral("SELECT PERIOD, EE_VOL, ER_VOL FROM EMPVOL WHERE %1 ORDER BY PERIOD")
            .arg(kRangeCondition),
        RangeOf(session_, empNo));
    beginResetModel();
    empNo_ = empNo;
    lines_.clear();
    for (const Row& r : rows) {
        const Money ee = r.Amount("EE_VOL");
        const Money er = r.Amount("ER_VOL");
        lines_.push_back({r.Text("PERIOD"), ee, er, ee, er});
    }
    endResetModel();
}

bool VoluntaryModel::AnyChanged() const {
    for (const Line& l : lines_)
        if (l.Ee != l.StoredEe || l.Er != l.StoredEr) return true;
    return false;
}

// Returns at once without opening a transaction when nothing changed. The stored copies are
// updated only after the commit, so after a DbError the lines still differ and Save can be
// retried.
bool VoluntaryModel::Save(Prompter& prompter) {
    if (!AnyChanged()) return true;
    try {
        Transaction t(c_);
        for (const Line& l : lines_) {
            // Only lines whose amounts differ are written, each keyed by EMP_NO and PERIOD.
            if (l.Ee == l.StoredEe && l.Er == l.StoredEr) continue;
            Execute(c_,
                    QStringLiteral("UPDATE EMPVOL SET EE_VOL = :EE, ER_VOL = :ER WHERE EMP_NO = "
                                   ":EMP AND PERIOD = :P"),
                    {{"EE", QVariant::fromValue(l.Ee)},
                     {"ER", QVariant::fromValue(l.Er)},
                     {"EMP", empNo_},
                     {"P", l.Period}});
        }
        t.Commit();
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
    for (Line& l : lines_) {
        l.StoredEe = l.Ee;
        l.StoredEr = l.Er;
    }
    return true;
}

QString VoluntaryModel::Period(int row) const {
    // at() throws std::out_of_range for a row outside the grid, unlike data(), which indexes
    // without a check.
    return lines_.at(static_cast<size_t>(row)).Period;
}
Money VoluntaryModel::Ee(int row) const {
    return lines_.at(static_cast<size_t>(row)).Ee;
}
Money VoluntaryModel::Er(int row) const {
    return lines_.at(static_cast<size_t>(row)).Er;
}

int VoluntaryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int VoluntaryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VoluntaryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Line& l = lines_[static_cast<size_t>(index.row())];
    // Answered before the role filter below, so both amount columns are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() != PeriodColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
    case PeriodColumn:
        return l.Period;
    case EeColumn:
        return l.Ee.Text(2);
    case ErColumn:
        return l.Er.Text(2);
    default:
        return {};
    }
}

bool VoluntaryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Period is read-only. Text that Money::Parse rejects is refused silently with false, and the
    // amount stays as it was.
    if (!index.isValid() || role != Qt::EditRole || index.column() == PeriodColumn) return false;
    const auto m = Money::Parse(value.toString());
    if (!m) return false;
    Line& l = lines_[static_cast<size_t>(index.row())];
    (index.column() == EeColumn ? l.Ee : l.Er) = *m;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags VoluntaryModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.isValid() && index.column() != PeriodColumn) f |= Qt::ItemIsEditable;
    return f;
}

QVariant VoluntaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const titles[] = {"Period", "Vol 'Ee", "Vol ' Er"};
    // The bound check keeps the titles array from being read outside its three entries.
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section])
                                                 : QVariant();
}

std::vector<FundClass> FundClasses(Connection& c, const SessionContext& session) {
    std::vector<FundClass> out;
    for (const Row& r : SelectRows(
             c,
             QStringLiteral("SELECT DISTINCT CLASS, %1, CATEGORY FROM FW_LEVY WHERE YEAR = :YEAR "
                            "ORDER BY CLASS, CATEGORY")
                 .arg(QuoteName("DESC")),
             {{"YEAR", session.IncomeYearText}}))
        out.push_back({r.Text("CLASS"), r.Text("DESC"), r.Text("CATEGORY")});
    return out;
}

FundClassModel::FundClassModel(Connection& c, const SessionContext& session, QObject* parent)
    : QAbstractTableModel(parent), c_(c), session_(session) {}

void FundClassModel::Load() {
    auto classes = FundClasses(c_, session_);
    // Keeps employees not terminated before YearStart, or never terminated, whose FUND_LEVY is in
    // the fixed list. Both queries run before the reset, so an error leaves the model unchanged.
    const auto rows = SelectRows(
        c_,
        QStringLiteral("SELECT EMP_NO,EMP_NAME,HIRED_DATE,TERMINATION_DATE,FUND_LEVY,CATEGORY "
                       "FROM EMPLOYEE WHERE (TERMINATION_DATE >=:DATE1 OR TERMINATION_DATE IS "
                       "NULL) AND FUND_LEVY IN ('CLASS1','PR','PR_ER','VOL1','VOL2','VOL3',"
                       "'VOL4','VOL5','COW','CSM','NPE','PENSION') ORDER BY EMP_NO"),
        {{"DATE1", session_.YearStart}});
    beginResetModel();
    classes_ = std::move(classes);
    lines_.clear();
    for (const Row& r : rows)
        lines_.push_back({r.Text("EMP_NO"), r.Text("EMP_NAME"), r.Text("FUND_LEVY"),
                          r.Text("CATEGORY"), r.Text("CATEGORY")});
    endResetModel();
}

// A row outside the grid is refused with no message. Blank input clears the class. Otherwise a
// case-insensitive match is stored with the list's spelling, for example "class1" becomes "CLASS1"
// when the list has "CLASS1". Nothing reaches the database until SaveRow.
bool FundClassModel::SetCategory(int row, const QString& value, Prompter& prompter) {
    if (row < 0 || row >= static_cast<int>(lines_.size())) return false;
    QString v = value.trimmed();
    if (!v.isEmpty()) {
        bool found = false;
        for (const FundClass& fc : classes_) {
            if (fc.Class.compare(v, Qt::CaseInsensitive) == 0) {
                v = fc.Class;
                found = true;
                break;
            }
        }
        if (!found) {
            prompter.Warning(QStringLiteral("Invalid Class Code !"));
            return false;
        }
    }
    lines_[static_cast<size_t>(row)].Category = v;
    emit dataChanged(index(row, ActualColumn), index(row, ActualColumn));
    return true;
}

bool FundClassModel::RowChanged(int row) const {
    // An out-of-range row counts as unchanged, which makes PendingRow, SaveRow and DiscardRow
    // treat it as having nothing to do.
    if (row < 0 || row >= static_cast<int>(lines_.size())) return false;
    const Line& l = lines_[static_cast<size_t>(row)];
    return l.Category != l.StoredCategory;
}

int FundClassModel::PendingRow() const {
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
        if (RowChanged(i)) return i;
    return -1;
}

bool FundClassModel::SaveRow(int row, Prompter& prompter) {
    // An unchanged row returns true without touching the database. On a DbError the row stays
    // changed, so it is still pending.
    if (!RowChanged(row)) return true;
    Line& l = lines_[static_cast<size_t>(row)];
    try {
        Transaction t(c_);
        Execute(c_, QStringLiteral("UPDATE EMPLOYEE SET CATEGORY = :CAT WHERE EMP_NO = :EMP"),
                {{"CAT", l.Category}, {"EMP", l.EmpNo}});
        t.Commit();
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
    l.StoredCategory = l.Category;
    return true;
}

void FundClassModel::DiscardRow(int row) {
    if (!RowChanged(row)) return;
    lines_[static_cast<size_t>(row)].Category = lines_[static_cast<size_t>(row)].StoredCategory;
    emit dataChanged(index(row, ActualColumn), index(row, ActualColumn));
}

QString FundClassModel::EmpNo(int row) const {
    return lines_.at(static_cast<size_t>(row)).EmpNo;
}
QString FundClassModel::Category(int row) const {
    return lines_.at(static_cast<size_t>(row)).Category;
}

int FundClassModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int FundClassModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FundClassModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const Line& l = lines_[static_cast<size_t>(index.row())];
    switch (index.column()) {
    case EmpNoColumn:
        return l.EmpNo;
    case NameColumn:
        return l.Name;
    case PaidColumn:
        return l.FundLevy;
    case ActualColumn:
        return l.Category;
    default:
        return {};
    }
}

bool FundClassModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() != ActualColumn) return false;
    // Without a window prompter, refusals go to a local RecordingPrompter and are never shown;
    // setData still returns false.
    RecordingPrompter unseen;
    return SetCategory(index.row(), value.toString(), prompter_ ? *prompter_ : unseen);
}

Qt::ItemFlags FundClassModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.isValid() && index.column() == ActualColumn) f |= Qt::ItemIsEditable;
    return f;
}

QVariant FundClassModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const titles[] = {"EMPNO", "NAME", "Paid CPF~Levy Fund",
                                         "Actual  CPF~Levy Fund"};
    if (section < 0 || section >= ColumnCount) return {};
    // For example "Paid CPF~Levy Fund" shows as "Paid CPF" over "Levy Fund".
    return QString::fromLatin1(titles[section]).replace(QLatin1Char('~'), QLatin1Char('\n'));
}

}  // namespace ye
