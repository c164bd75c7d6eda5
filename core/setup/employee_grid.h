#pragma once
// The employee grid of the nationality code window: an editable list of employees in which
// missing data (nationality, FIN number, gender, address) are filled in before a submission.
// The submission checks configure caption, text, columns and selection; the default lists
// permanent residents and employees without a nationality.

#include "data/clause.h"
#include "data/query.h"

#include <QAbstractTableModel>
#include <QSet>

namespace ye {

enum class ColumnEditor { Text, NationalityList, GenderList };

struct GridColumn {
    QString Field;  // an EMPLOYEE column
    QString Title;
    bool Editable = false;
    ColumnEditor Editor = ColumnEditor::Text;
};

struct EmployeeGridSpec {
    QString Caption;
    QString Text;
    std::vector<GridColumn> Columns;
    SqlClause Condition;  // which employees (over EMPLOYEE)

    // "Nationality Code Setup": permanent residents and employees without a nationality
    // who were paid on or after date1 (or never).
    static EmployeeGridSpec Default(const QDate& date1);
};

// The intro text of both nationality windows.
QString NationalitySetupText();

// Rows of the grid; edits are kept per row until SaveRow (or Save of every changed row).
class EmployeeGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    EmployeeGridModel(Connection& c, EmployeeGridSpec grid, QObject* parent = nullptr);
    // (Re)reads the rows. Throws DbError; std::invalid_argument for a column that EMPLOYEE
    // does not have.
    void Load();
    const EmployeeGridSpec& Spec() const { return spec_; }
    bool RowChanged(int row) const { return changed_.contains(row); }
    bool AnyChanged() const { return !changed_.isEmpty(); }
    // Writes the row's changed fields to EMPLOYEE in one transaction. Throws DbError.
    void SaveRow(int row);
    void SaveAll();
    void DiscardChanges();
    QString EmpNo(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    Connection& c_;
    EmployeeGridSpec spec_;
    std::vector<QString> empNos_;
    std::vector<QStringList> values_;
    QSet<int> changed_;
};

}  // namespace ye
