/*
 * Backs the Bonus Record grid with one employee's YTDEMPL rows for the session's income year. Load
 * reads the rows into lines_, setData changes one amount and adds its row to changed_, and Save
 * writes back only those rows. Column 0 is PERIOD, column 1 is CYCLE, and each column from 2 on
 * maps to one entry of AmountColumns. That list fixes both the order of Amounts in each line and
 * the columns of the UPDATE. Load clears changed_, so edits not yet saved are dropped when another
 * employee is loaded.
 */
#include "app/bonus_record.h"

#include "data/query.h"

namespace ye {

BonusRecordModel::BonusRecordModel(Connection& c, const SessionContext& session, QObject* parent)
    : QAbstractTableModel(parent), c_(c), session_(session) {}

// The order of this list is both the grid's column order from column 2 on and the index into
// Line::Amounts, so changing it changes both.
const QStringList& BonusRecordModel::AmountColumns() {
    static const QStringList columns = {"CPFOWWAGE",  "CPFAWWAGE",  "ACTUAL_AW_PAID", "OWCPFEMPEE",
                                        "OWCPFEMPER", "AWCPFEMPEE", "AWCPFEMPER",     "BONUSP",
                                        "BONUSPEE",   "BONUSPER",   "NSPDAILY",       "NSPRATE"};
    return columns;
}

void BonusRecordModel::Load(const QString& empCode) {
    // The period range is built as text: income year 2023 gives 202301 to 202312. The select runs
    // before beginResetModel, so if it throws DbError the model keeps its old rows.
    const auto rows = SelectRows(
        c_,
        QStringLiteral("SELECT * FROM YTDEMPL WHERE PERIOD>=:PERIOD1 AND PERIOD <=:PERIOD2 "
                       "AND EMPCODE=:EMPCODE ORDER BY PERIOD, CYCLE"),
        {{"PERIOD1", session_.IncomeYearText + "01"},
         {"PERIOD2", session_.IncomeYearText + "12"},
         {"EMPCODE", empCode}});
    beginResetModel();
    empCode_ = empCode;
    lines_.clear();
    changed_.clear();
    for (const Row& r : rows) {
        Line l{r.Text("PERIOD"), r.Text("CYCLE"), {}};
        for (const QString& col : AmountColumns()) l.Amounts.push_back(r.Amount(col));
        lines_.push_back(l);
    }
    endResetModel();
}

void BonusRecordModel::Save() {
    QStringList sets;
    // Builds one "COL = :COL" clause per amount column, so each bound name is the column's own
    // name, which BindMoney uses below.
    for (const QString& col : AmountColumns()) sets << col + " = :" + col;
    Transaction t(c_);
    SqlQuery q(c_);
    q.Prepare("UPDATE YTDEMPL SET " + sets.join(", ") +
              " WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C");
    // Only rows edited since the last Load or Save are written, and each is found by EMPCODE,
    // PERIOD and CYCLE.
    for (int row : changed_) {
        const Line& l = lines_[static_cast<size_t>(row)];
        for (int i = 0; i < AmountColumns().size(); ++i)
            q.BindMoney(AmountColumns()[i], l.Amounts[static_cast<size_t>(i)]);
        q.BindText("E", empCode_).BindText("P", l.Period).BindText("C", l.Cycle);
        // A failed update throws before Commit and before changed_ is cleared, so the edited rows
        // stay marked and Save can be called again.
        if (!q.Exec()) throw DbError(q.LastError());
    }
    t.Commit();
    changed_.clear();
}

int BonusRecordModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int BonusRecordModel::columnCount(const QModelIndex& parent) const {
    // Two key columns plus one per amount column, 14 in all.
    return parent.isValid() ? 0 : 2 + static_cast<int>(AmountColumns().size());
}

QVariant BonusRecordModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Line& l = lines_[static_cast<size_t>(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() >= 2)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (index.column() == 0) return l.Period;
    if (index.column() == 1) return l.Cycle;
    // Amounts are shown with two decimals, and the same text is what an editor starts from,
    // because EditRole takes this path too.
    return l.Amounts[static_cast<size_t>(index.column() - 2)].Text(2);
}

bool BonusRecordModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // PERIOD and CYCLE are read-only; only the amount columns from 2 on take edits.
    if (!index.isValid() || role != Qt::EditRole || index.column() < 2) return false;
    const auto m = Money::Parse(value.toString());
    // Text that Money::Parse rejects refuses the edit and leaves the amount and changed_ as they
    // were.
    if (!m) return false;
    lines_[static_cast<size_t>(index.row())].Amounts[static_cast<size_t>(index.column() - 2)] = *m;
    changed_.insert(index.row());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags BonusRecordModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.isValid() && index.column() >= 2) f |= Qt::ItemIsEditable;
    return f;
}

QVariant BonusRecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 0) return QStringLiteral("PERIOD");
    if (section == 1) return QStringLiteral("CYCLE");
    // Amount headers are the column names themselves: section 2 shows AmountColumns()[0],
    // "CPFOWWAGE".
    return AmountColumns()[section - 2];
}

}  // namespace ye
