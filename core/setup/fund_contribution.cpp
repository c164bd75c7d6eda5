/*
 * Edits the CONTR_FUND lines, each of which splits its total into a MOSQ part (Code1) and a
 * MENDAKI part (Code2), with an overwrite flag kept in Adjust as "T" or "F". Load reads every line
 * and keeps a stored copy of the editable fields; RowChanged compares the two, PendingRow finds
 * the first changed line, and SaveRow writes a changed line and refreshes its stored copy. Editing
 * either part through setData recomputes the other from the total, so after an edit the two parts
 * add up to it. DeleteRow asks for confirmation, then removes the line from the table and the
 * model.
 */
#include "setup/fund_contribution.h"

#include "data/query.h"

#include <QHash>
#include <QRegularExpression>

namespace ye {

std::optional<Money> ParseFundAmount(const QString& text) {
    // An optional minus, up to five whole digits, then optionally a dot with up to two decimals,
    // with blanks allowed around it.
    static const QRegularExpression re(QStringLiteral("^\\s*-?(\\d{0,5})(\\.\\d{0,2})?\\s*$"));
    const auto m = re.match(text);
    // Rejected when there are no whole digits and the fraction is missing or only the dot, so "",
    // "-" and "." fail while ".5" and "12." pass; "123456" and "1.234" fail the pattern itself.
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).size() <= 1))
        return std::nullopt;
    // The pattern only decides acceptance; the whole text goes to Money::Parse for the value.
    return Money::Parse(text);
}

QString FundContributionHintText() {
    return QStringLiteral("<F4>/<Right Click> - Delete  code ");
}

FundContributionModel::FundContributionModel(Connection& c, const SessionContext& session,
                                             const Clock& clock, QObject* parent)
    : QAbstractTableModel(parent), c_(c), session_(session), clock_(clock) {}

void FundContributionModel::Load() {
    // Names come only from employees with MOSQ as one of their two fund codes; a line of any other
    // employee gets an empty name from QHash::value.
    QHash<QString, QString> names;
    for (const Row& r :
         SelectRows(c_, QStringLiteral("SELECT EMP_NO,EMP_NAME FROM EMPLOYEE "
                                       "WHERE RFUND_CODE1='MOSQ' OR RFUND_CODE2='MOSQ'")))
        names.insert(r.Text("EMP_NO"), r.Text("EMP_NAME"));
    const auto rows =
        SelectRows(c_, QStringLiteral("SELECT * FROM CONTR_FUND ORDER BY YEAR, EMP_NO, CATEGORY"));
    beginResetModel();
    lines_.clear();
    for (const Row& r : rows) {
        Line l;
        l.Year = r.Text("YEAR");
        l.EmpNo = r.Text("EMP_NO");
        l.Category = r.Text("CATEGORY");
        l.Name = names.value(l.EmpNo);
        // The Stored copies hold the values as read, and later as last saved, for RowChanged to
        // compare; the total cannot be edited and has no copy.
        l.Code1 = l.StoredCode1 = r.Amount("CODE1_AMT");
        l.Code2 = l.StoredCode2 = r.Amount("CODE2_AMT");
        l.Total = r.Amount("TOTAL_AMT");
        l.Adjust = l.StoredAdjust = r.Text("ADJUST");
        lines_.push_back(l);
    }
    endResetModel();
}

bool FundContributionModel::RowChanged(int row) const {
    // An out-of-range row counts as unchanged, so SaveRow returns true for it without touching
    // lines_.
    if (row < 0 || row >= static_cast<int>(lines_.size())) return false;
    const Line& l = lines_[static_cast<size_t>(row)];
    return l.Code1 != l.StoredCode1 || l.Code2 != l.StoredCode2 || l.Adjust != l.StoredAdjust;
}

// Returns -1 when no line differs from its stored values.
int FundContributionModel::PendingRow() const {
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
        if (RowChanged(i)) return i;
    return -1;
}

bool FundContributionModel::SaveRow(int row, Prompter& prompter) {
    if (!RowChanged(row)) return true;
    Line& l = lines_[static_cast<size_t>(row)];
    // The time comes from the injected clock, read once for both the modified date and the
    // HH:mm:ss time.
    const QDateTime now = clock_.Now();
    try {
        Transaction t(c_);
        Execute(
            c_,
            QStringLiteral("UPDATE CONTR_FUND SET CODE1_AMT = :C1, CODE2_AMT = :C2, ADJUST = :ADJ, "
                           "MODIFIED_BY = :BY, MODIFIED_DATE = :ON, MODIFIED_TIME = :AT "
                           "WHERE YEAR = :YEAR AND EMP_NO = :EMP AND CATEGORY = :CAT"),
            {{"C1", QVariant::fromValue(l.Code1)},
             {"C2", QVariant::fromValue(l.Code2)},
             {"ADJ", l.Adjust},
             {"BY", session_.UserId},
             {"ON", now.date()},
             {"AT", now.time().toString("HH:mm:ss")},
             {"YEAR", l.Year},
             {"EMP", l.EmpNo},
             {"CAT", l.Category}});
        t.Commit();
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
    // The stored values follow only after the commit, so a failed save leaves the row pending and
    // RowChanged still true.
    l.StoredCode1 = l.Code1;
    l.StoredCode2 = l.Code2;
    l.StoredAdjust = l.Adjust;
    return true;
}

bool FundContributionModel::SaveAll(Prompter& prompter) {
    // Stops at the first failure; rows before it stay saved and later ones stay pending.
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
        if (!SaveRow(i, prompter)) return false;
    return true;
}

bool FundContributionModel::DeleteRow(int row, Prompter& prompter) {
    if (row < 0 || row >= static_cast<int>(lines_.size())) return false;
    // Declining returns false as a failure does, with nothing deleted.
    if (!prompter.AskYesNo(QStringLiteral("Are you sure to delete record ?"))) return false;
    const Line& l = lines_[static_cast<size_t>(row)];
    try {
        Transaction t(c_);
        Execute(
            c_,
            QStringLiteral(
                "DELETE FROM CONTR_FUND WHERE YEAR = :YEAR AND EMP_NO = :EMP AND CATEGORY = :CAT"),
            {{"YEAR", l.Year}, {"EMP", l.EmpNo}, {"CAT", l.Category}});
        t.Commit();
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
    // The row leaves the model only after the delete commits, so on failure it is still shown.
    beginRemoveRows({}, row, row);
    lines_.erase(lines_.begin() + row);
    endRemoveRows();
    return true;
}

QString FundContributionModel::EmpNo(int row) const {
    return lines_.at(static_cast<size_t>(row)).EmpNo;
}
Money FundContributionModel::Mosq(int row) const {
    return lines_.at(static_cast<size_t>(row)).Code1;
}
Money FundContributionModel::Mendaki(int row) const {
    return lines_.at(static_cast<size_t>(row)).Code2;
}
Money FundContributionModel::Total(int row) const {
    return lines_.at(static_cast<size_t>(row)).Total;
}
bool FundContributionModel::Overwrite(int row) const {
    // True only for an Adjust of exactly "T".
    return lines_.at(static_cast<size_t>(row)).Adjust == "T";
}

int FundContributionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int FundContributionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FundContributionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Line& l = lines_[static_cast<size_t>(index.row())];
    // The overwrite column shows only a check box, taken from Adjust being "T", and no text.
    if (index.column() == OverwriteColumn) {
        if (role == Qt::CheckStateRole) return l.Adjust == "T" ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    // Columns from MosqColumn on hold amounts and are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() >= MosqColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
    case EmpNoColumn:
        return l.EmpNo;
    case NameColumn:
        return l.Name;
    case MosqColumn:
        // Amounts are shown with two decimals.
        return l.Code1.Text(2);
    case MendakiColumn:
        return l.Code2.Text(2);
    case TotalColumn:
        return l.Total.Text(2);
    default:
        return {};
    }
}

bool FundContributionModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    Line& l = lines_[static_cast<size_t>(index.row())];
    if (index.column() == OverwriteColumn && role == Qt::CheckStateRole) {
        // Any state other than Checked stores "F".
        l.Adjust = value.toInt() == Qt::Checked ? QStringLiteral("T") : QStringLiteral("F");
        emit dataChanged(index, index);
        return true;
    }
    if (role != Qt::EditRole || (index.column() != MosqColumn && index.column() != MendakiColumn))
        return false;
    const auto amount = ParseFundAmount(value.toString());
    // Text failing ParseFundAmount is refused and the cell keeps its value.
    if (!amount) return false;
    // The other part follows: together they make the total.
    if (index.column() == MosqColumn) {
        l.Code1 = *amount;
        l.Code2 = l.Total - l.Code1;
    } else {
        l.Code2 = *amount;
        l.Code1 = l.Total - l.Code2;
    }
    // Both amount cells may change, so the signal spans MosqColumn through MendakiColumn.
    emit dataChanged(this->index(index.row(), MosqColumn), this->index(index.row(), MendakiColumn));
    return true;
}

Qt::ItemFlags FundContributionModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!index.isValid()) return f;
    // Only the two amount columns take typed edits; the overwrite column is toggled as a check
    // box.
    if (index.column() == MosqColumn || index.column() == MendakiColumn) f |= Qt::ItemIsEditable;
    if (index.column() == OverwriteColumn) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant FundContributionModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Titles in column order; a section outside ColumnCount gets no title.
    static const char* const titles[] = {"EMPLOYEE CODE", "EMP_NAME", "MOSQ",
                                         "MENDAKI",       "TOTAL",    "Overwrite?"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section])
                                                 : QVariant();
}

}  // namespace ye
