#pragma once
// "FUND CONTRIBUTION - ADJUST MOSQ": the CONTR_FUND rows that split each employee's community
// fund deduction between the mosque building fund (CODE1_AMT) and Mendaki (CODE2_AMT).
// Rows marked "Overwrite?" (ADJUST "T") keep their amounts when the split is generated again.

#include "app/session.h"
#include "util/clock.h"
#include "util/money.h"
#include "util/prompter.h"

#include <QAbstractTableModel>
#include <optional>

namespace ye {

// An amount typed into the grid: at most five digits before and two after the decimal point.
std::optional<Money> ParseFundAmount(const QString& text);

// The bar under the grid.
QString FundContributionHintText();

class FundContributionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        EmpNoColumn,
        NameColumn,
        MosqColumn,
        MendakiColumn,
        TotalColumn,
        OverwriteColumn,
        ColumnCount
    };

    FundContributionModel(Connection& c, const SessionContext& session, const Clock& clock,
                          QObject* parent = nullptr);
    // Every CONTR_FUND row in YEAR, EMP_NO, CATEGORY order, with the names of the employees who
    // pay the MOSQ fund. Pending edits are dropped. Throws DbError.
    void Load();

    bool RowChanged(int row) const;
    int PendingRow() const;
    // Stores the row's edits with who changed it and when, in one transaction. false when the
    // store failed (message shown; the edits stay).
    bool SaveRow(int row, Prompter& prompter);
    // Stores every pending row; false at the first failure.
    bool SaveAll(Prompter& prompter);
    // F4: "Are you sure to delete record ?" and the row goes on Yes. true when deleted.
    bool DeleteRow(int row, Prompter& prompter);

    QString EmpNo(int row) const;
    Money Mosq(int row) const;
    Money Mendaki(int row) const;
    Money Total(int row) const;
    bool Overwrite(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // MOSQ and MENDAKI take an amount (ParseFundAmount); the other part becomes TOTAL minus
    // it. "Overwrite?" takes a check state.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Line {
        QString Year, EmpNo, Category, Name;
        Money Code1, Code2, Total;
        QString Adjust;
        Money StoredCode1, StoredCode2;
        QString StoredAdjust;
    };
    Connection& c_;
    const SessionContext& session_;
    const Clock& clock_;
    std::vector<Line> lines_;
};

}  // namespace ye
