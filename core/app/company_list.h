#pragma once
// The company list of the data root (table mcompany) and the grid model of the company window.

#include "data/connection.h"

#include <QAbstractTableModel>
#include <vector>

namespace ye {

struct CompanyEntry {
    QString Code;
    QString Name;
    qint64 TotalStaff = 0;
};

// Rows of mcompany in COMPANY_CODE order. Throws DbError.
std::vector<CompanyEntry> ReadCompanyList(Connection& list);
// Sum of TOTAL_STAFF over all rows; 0 for an empty list.
qint64 TotalStaffOf(const std::vector<CompanyEntry>& companies);

// Adds or updates the mcompany row of code. Throws DbError.
void SaveCompanyEntry(Connection& list, const QString& code, const QString& name);

// Sets the "Staff No" (TOTAL_STAFF) of the mcompany row of code. Throws DbError.
void SaveCompanyStaff(Connection& list, const QString& code, qint64 totalStaff);

// Columns "Code", "Company Name", "Staff No".
class CompanyListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CompanyListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void SetCompanies(std::vector<CompanyEntry> companies);
    const std::vector<CompanyEntry>& Companies() const { return companies_; }
    // Row of the first company whose code starts with text (case-insensitive), else -1.
    int FindByCodePrefix(const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<CompanyEntry> companies_;
};

}  // namespace ye
