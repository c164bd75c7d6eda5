/*
 * Backs the editable employee grid. Load reads the spec's columns of the EMPLOYEE rows chosen by
 * the spec's condition into values_, with each row's employee number kept in empNos_ at the same
 * index; setData edits those strings in place and marks the row in changed_; SaveRow and SaveAll
 * write marked rows back by employee number. Load clears the marks as well, so DiscardChanges is
 * just a reload and any Load drops unsaved edits.
 */
#include "setup/employee_grid.h"

#include "data/catalogue.h"

#include <stdexcept>

namespace ye {

QString NationalitySetupText() {
    return QStringLiteral(
        "Please map the IRAS Nationality code to thier respective Voranpay8.0 Nationality code\n\n"
        "TIP: You can serach the code by typing into the dropdown box.");
}

EmployeeGridSpec EmployeeGridSpec::Default(const QDate& date1) {
    EmployeeGridSpec s;
    s.Caption = QStringLiteral("Nationality Code Setup");
    s.Text = NationalitySetupText();
    // Each column is given as field and title, then an optional editable flag and editor; EMP_NO
    // and EMP_NAME stay read-only.
    s.Columns = {{"EMP_NO", "EMP_NO"},
                 {"EMP_NAME", "EMP_NAME"},
                 {"NATIONAL_CODE", "NATIONAL_CODE", true, ColumnEditor::NationalityList},
                 {"POSTAL_CODE", "POSTAL_CODE", true},
                 {"IS_EA_OLD", "IS_EA_OLD", true},
                 {"ADDR1", "ADDR1", true},
                 {"ADDR2", "ADDR2", true},
                 {"ADDR3", "ADDR3", true},
                 {"NEW_IC", "NEW_IC", true},
                 {"INCOME_TAX_AC_NO", "INCOME_TAX_AC_NO", true}};
    // Employees with no last payment date, or one on or after date1, whose nationality is 'SPR' or
    // null or empty; COALESCE makes a null count as empty.
    s.Condition = {
        QStringLiteral("(LAST_PAYMENT_DATE IS NULL OR LAST_PAYMENT_DATE >= :DATE1) AND "
                       "((NATIONAL_CODE = 'SPR') OR (COALESCE(NATIONAL_CODE, '') = ''))"),
        {{"DATE1", date1}}};
    return s;
}

EmployeeGridModel::EmployeeGridModel(Connection& c, EmployeeGridSpec grid, QObject* parent)
    : QAbstractTableModel(parent), c_(c), spec_(std::move(grid)) {}

void EmployeeGridModel::Load() {
    const TableDef* employee = FindTable("EMPLOYEE");
    // EMP_NO is selected first so every row keeps its key for saving, even when the spec does not
    // show it.
    QStringList columns{"EMP_NO"};
    // Each field is checked against the catalogue's EMPLOYEE definition before it goes into the
    // SQL, so an unknown name throws invalid_argument before any query runs.
    for (const auto& col : spec_.Columns) {
        if (!employee->Column(col.Field))
            throw std::invalid_argument("EMPLOYEE has no column " + col.Field.toStdString());
        columns << QuoteName(col.Field);
    }
    // The query runs before beginResetModel, so a DbError leaves the current rows and any views
    // untouched.
    const auto rows = SelectRows(c_,
                                 "SELECT " + columns.join(", ") + " FROM EMPLOYEE" +
                                     WhereText(spec_.Condition) + " ORDER BY EMP_NO",
                                 spec_.Condition.Params);
    beginResetModel();
    empNos_.clear();
    values_.clear();
    changed_.clear();
    for (const Row& r : rows) {
        empNos_.push_back(r.Text("EMP_NO"));
        QStringList v;
        for (const auto& col : spec_.Columns) v << r.Text(col.Field);
        values_.push_back(v);
    }
    endResetModel();
}

void EmployeeGridModel::SaveRow(int row) {
    if (!changed_.contains(row)) return;
    QStringList sets;
    QVariantMap params{{"EMP_NO", empNos_[static_cast<size_t>(row)]}};
    for (size_t i = 0; i < spec_.Columns.size(); ++i) {
        if (!spec_.Columns[i].Editable) continue;
        // Parameters are named by column index, e.g. the editable column at index 2 binds :V2;
        // every editable column of the row is written, not only the cells that changed.
        const QString p = QStringLiteral("V%1").arg(i);
        sets << QuoteName(spec_.Columns[i].Field) + " = :" + p;
        params.insert(p, values_[static_cast<size_t>(row)][static_cast<int>(i)]);
    }
    // The mark is removed only after Commit, so a throwing Execute or Commit leaves the row marked
    // for another try.
    Transaction t(c_);
    Execute(c_, "UPDATE EMPLOYEE SET " + sets.join(", ") + " WHERE EMP_NO = :EMP_NO", params);
    t.Commit();
    changed_.remove(row);
}

void EmployeeGridModel::SaveAll() {
    // changed_ is copied into a list first because SaveRow removes entries from the set during the
    // loop; a throw stops the loop and later rows stay marked.
    for (int row : QList<int>(changed_.begin(), changed_.end())) SaveRow(row);
}

void EmployeeGridModel::DiscardChanges() {
    Load();
}

QString EmployeeGridModel::EmpNo(int row) const {
    return empNos_.at(static_cast<size_t>(row));
}

int EmployeeGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(empNos_.size());
}

int EmployeeGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(spec_.Columns.size());
}

QVariant EmployeeGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const QString v = values_[static_cast<size_t>(index.row())][index.column()];
    // Gender columns show "F" and "M" as FEMALE and MALE, while EditRole still gets the stored
    // code.
    if (role == Qt::DisplayRole &&
        spec_.Columns[static_cast<size_t>(index.column())].Editor == ColumnEditor::GenderList)
        return v == "F" ? QStringLiteral("FEMALE") : v == "M" ? QStringLiteral("MALE") : v;
    return v;
}

bool EmployeeGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QString& cell = values_[static_cast<size_t>(index.row())][index.column()];
    const QString v = value.toString();
    // The same text returns success without marking the row, so re-entering a value does not count
    // as a change.
    if (cell == v) return true;
    cell = v;
    changed_.insert(index.row());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags EmployeeGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.isValid() && spec_.Columns[static_cast<size_t>(index.column())].Editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant EmployeeGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return spec_.Columns[static_cast<size_t>(section)].Title;
}

}  // namespace ye
