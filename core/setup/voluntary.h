#pragma once
// "Employee Voluntary Contribution Setup": the monthly voluntary CPF contributions of an
// employee (EMPVOL) over the 24 periods from January of the income year to December of the
// next. "Employee Fund Class": the CPF class actually applicable to an employee
// (EMPLOYEE.CATEGORY), chosen from the year's FW_LEVY classes.

#include "app/session.h"
#include "util/money.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>

namespace ye {

// The 24 periods of the window: "YYYY01" to "(YYYY+1)12".
QStringList VoluntaryPeriods(const SessionContext& session);

struct VoluntaryEmployee {
    QString EmpNo;
    QString Name;
    QString PayGroup;
    QDate Hired;
    QDate LastPayment;
    Money Ee;  // EE_VOLNTRY_FUND: the monthly employee contribution
    Money Er;  // ER_VOLNTRY_FUND: the monthly employer contribution
    bool Contributes() const { return !Ee.IsZero() || !Er.IsZero(); }
};

// The pay-group dates that decide whether an employee belongs to the year: START_DATE of the
// group's first period and END_DATE of its last. A group without that period has no bound on
// that side.
class PayGroupYear {
public:
    // Throws DbError.
    PayGroupYear(Connection& c, const SessionContext& session);
    // false when the last payment is before the start, or the hire date after the end.
    bool Includes(const VoluntaryEmployee& e) const;

private:
    QHash<QString, QDate> start_;
    QHash<QString, QDate> end_;
};

// The employees of the window in EMP_NO order: those of the year, and with onlyContributors
// only those with a voluntary amount. Throws DbError.
std::vector<VoluntaryEmployee> VoluntaryEmployees(Connection& c, const SessionContext& session,
                                                  bool onlyContributors);

// "Add": appends the employee's monthly amounts for each period of the 24 that has no row;
// existing rows stay. Returns the rows added. Throws DbError (nothing added then).
int AddVoluntaryPeriods(Connection& c, const SessionContext& session,
                        const VoluntaryEmployee& employee);
// "Delete" (after "Delete record ?"): every row of the employee in the 24 periods. Throws DbError.
int DeleteVoluntaryPeriods(Connection& c, const SessionContext& session, const QString& empNo);
// "&Add All": for every employee of the year with a voluntary amount, replaces the rows of
// the 24 periods by the monthly amounts; employees outside the year are skipped. One
// transaction; a stop keeps the employees done so far. Returns the employees done. Throws
// DbError (nothing changed then).
int AddAllVoluntary(Connection& c, const SessionContext& session, Progress& progress);

// The grid of one employee's rows: "Period", "Vol 'Ee", "Vol ' Er".
class VoluntaryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { PeriodColumn, EeColumn, ErColumn, ColumnCount };
    VoluntaryModel(Connection& c, const SessionContext& session, QObject* parent = nullptr);
    // The employee's rows of the 24 periods in period order. Throws DbError.
    void Load(const QString& empNo);
    QString EmployeeNo() const { return empNo_; }
    bool AnyChanged() const;
    // Stores the edited amounts in one transaction; false when the store failed (message shown).
    bool Save(Prompter& prompter);
    QString Period(int row) const;
    Money Ee(int row) const;
    Money Er(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Line {
        QString Period;
        Money Ee, Er, StoredEe, StoredEr;
    };
    Connection& c_;
    const SessionContext& session_;
    QString empNo_;
    std::vector<Line> lines_;
};

struct FundClass {
    QString Class;
    QString Description;
    QString Category;
};
// "SELECT DISTINCT CLASS,[DESC],CATEGORY FROM FW_LEVY WHERE [YEAR]=:YEAR" for the income year,
// in CLASS order. Throws DbError.
std::vector<FundClass> FundClasses(Connection& c, const SessionContext& session);

// The employee grid of "Employee Fund Class": employees still employed on 1 January of the
// year whose paid fund (FUND_LEVY) is one of the CPF and levy classes; the actual class
// (CATEGORY) is edited.
class FundClassModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { EmpNoColumn, NameColumn, PaidColumn, ActualColumn, ColumnCount };
    FundClassModel(Connection& c, const SessionContext& session, QObject* parent = nullptr);
    // Throws DbError.
    void Load();
    const std::vector<FundClass>& Classes() const { return classes_; }
    // A class of the list (compared without regard to case; stored as the list spells it), or
    // empty. Anything else is refused with "Invalid Class Code !".
    bool SetCategory(int row, const QString& value, Prompter& prompter);
    bool RowChanged(int row) const;
    int PendingRow() const;
    bool SaveRow(int row, Prompter& prompter);
    void DiscardRow(int row);
    QString EmpNo(int row) const;
    QString Category(int row) const;
    void SetPrompter(Prompter* prompter) { prompter_ = prompter; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // "~" in a title separates its lines.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Line {
        QString EmpNo, Name, FundLevy, Category, StoredCategory;
    };
    Connection& c_;
    const SessionContext& session_;
    std::vector<FundClass> classes_;
    std::vector<Line> lines_;
    Prompter* prompter_ = nullptr;
};

}  // namespace ye
