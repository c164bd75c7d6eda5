/*
 * Reads and writes the mcompany table through the company-list connection and serves its rows to a
 * three-column grid. ReadCompanyList loads the rows in code order, and SetCompanies hands them to
 * CompanyListModel, which answers the view by row index. The save functions write straight to the
 * table; the model shows their effect only after the list is read and set again.
 */
#include "app/company_list.h"

#include "data/query.h"

namespace ye {

std::vector<CompanyEntry> ReadCompanyList(Connection& list) {
    std::vector<CompanyEntry> out;
    for (const Row& r :
         SelectRows(list, QStringLiteral("SELECT COMPANY_CODE, COMPANY_NAME, TOTAL_STAFF FROM "
                                         "mcompany ORDER BY COMPANY_CODE")))
        out.push_back({r.Text("COMPANY_CODE"), r.Text("COMPANY_NAME"), r.Int("TOTAL_STAFF")});
    return out;
}

qint64 TotalStaffOf(const std::vector<CompanyEntry>& companies) {
    qint64 sum = 0;
    for (const auto& c : companies) sum += c.TotalStaff;
    return sum;
}

void SaveCompanyEntry(Connection& list, const QString& code, const QString& name) {
    Transaction t(list);
    // The same two parameters serve both the update and the insert that may follow it.
    const QVariantMap params{{QStringLiteral("CODE"), code}, {QStringLiteral("NAME"), name}};
    const int updated = Execute(
        list, QStringLiteral("UPDATE mcompany SET COMPANY_NAME = :NAME WHERE COMPANY_CODE = :CODE"),
        params);
    // No row updated means the code is new, so it is inserted with TOTAL_STAFF 0; both statements
    // share one transaction, committed only at the end.
    if (updated == 0)
        Execute(list,
                QStringLiteral("INSERT INTO mcompany (COMPANY_CODE, COMPANY_NAME, TOTAL_STAFF) "
                               "VALUES (:CODE, :NAME, 0)"),
                params);
    t.Commit();
}

void SaveCompanyStaff(Connection& list, const QString& code, qint64 totalStaff) {
    // Unlike SaveCompanyEntry, this inserts nothing: for a code with no row the update simply
    // changes no row.
    Execute(list,
            QStringLiteral("UPDATE mcompany SET TOTAL_STAFF = :STAFF WHERE COMPANY_CODE = :CODE"),
            {{QStringLiteral("CODE"), code}, {QStringLiteral("STAFF"), totalStaff}});
}

void CompanyListModel::SetCompanies(std::vector<CompanyEntry> companies) {
    beginResetModel();
    companies_ = std::move(companies);
    endResetModel();
}

int CompanyListModel::FindByCodePrefix(const QString& text) const {
    // Linear search in list order, so with codes A01 and A02 the text "a0" gives row 0; empty text
    // matches row 0 of any list that is not empty.
    for (size_t i = 0; i < companies_.size(); ++i)
        if (companies_[i].Code.startsWith(text, Qt::CaseInsensitive)) return static_cast<int>(i);
    return -1;
}

int CompanyListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(companies_.size());
}

int CompanyListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant CompanyListModel::data(const QModelIndex& index, int role) const {
    // A row past the end of companies_ gives an empty value rather than reading out of range.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& c = companies_[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return c.Code;
        case 1:
            return c.Name;
        case 2:
            return c.TotalStaff;
        }
    }
    // Only the "Staff No" column is right-aligned, as a number.
    if (role == Qt::TextAlignmentRole && index.column() == 2)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant CompanyListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case 0:
        return QStringLiteral("Code");
    case 1:
        return QStringLiteral("Company Name");
    case 2:
        return QStringLiteral("Staff No");
    }
    return {};
}

}  // namespace ye
