#pragma once
// "Bonus Record": one employee's YTDEMPL rows of the income year, editable amount by amount.

#include "app/session.h"
#include "util/money.h"

#include <QAbstractTableModel>
#include <QSet>

namespace ye {

class BonusRecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    BonusRecordModel(Connection& c, const SessionContext& session, QObject* parent = nullptr);
    // Reads the employee's rows of the year in PERIOD, CYCLE order. Throws DbError.
    void Load(const QString& empCode);
    // Writes the changed rows in one transaction. Throws DbError.
    void Save();
    bool AnyChanged() const { return !changed_.isEmpty(); }
    static const QStringList& AmountColumns();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Line {
        QString Period, Cycle;
        std::vector<Money> Amounts;
    };
    Connection& c_;
    const SessionContext& session_;
    QString empCode_;
    std::vector<Line> lines_;
    QSet<int> changed_;
};

}  // namespace ye
