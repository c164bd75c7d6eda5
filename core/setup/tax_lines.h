#pragma once
// "Allowance / Deduction Code Maintenance": the tax line (ALLOWNCE.IS_TAX) and benefit-in-kind
// column (ALLOWNCE.BFIELD) of every pay code of the income year, with the companions kept in
// step: the transaction number counter TRNNO, the report column registry RTABLE and the
// general-ledger link GLBODY.

#include "app/session.h"
#include "util/prompter.h"

#include <QAbstractTableModel>
#include <QMap>
#include <optional>
#include <vector>

namespace ye {

// A drop-down entry: the caption shown and the value stored.
struct ListChoice {
    QString Caption;
    QString Stored;
};

// IS_TAX choices. "63. Allowance - Other" stores 6, which the IR8A run reads as the
// other-allowance line; "Undefined item" stores nothing (NULL).
const std::vector<ListChoice>& TaxLineChoices();
// BFIELD choices: the IRDX8A column that receives a benefit in kind.
const std::vector<ListChoice>& BenefitInKindChoices();
// The caption of a stored value; the stored value itself when the list lacks it.
QString ChoiceCaption(const std::vector<ListChoice>& list, const QString& stored);
// The stored value of a caption, or of a stored value typed as it is; nullopt for anything
// else.
std::optional<QString> ChoiceStored(const std::vector<ListChoice>& list, const QString& text);

// The hint line under the grid.
QString TaxLineHintText();

// The community fund deductions, which may never be deleted.
bool IsCommunityFundCode(const QString& code);
// Codes beginning with "&" or "%": deleted only after confirmation; only they may change
// the daily-rate formula flag IS_GROSS_RATEPAY.
bool IsReservedPrefixCode(const QString& code);

// ALLOWNCE columns of one code by upper-case name, as texts ("" for NULL; IS_TAX "6", "41").
using FieldMap = QMap<QString, QString>;

// "Company Setup undefined !" is shown when PAYPARA1 has no row of the year; returns whether
// it has one. Throws DbError.
bool CheckCompanySetup(Connection& c, const SessionContext& session, Prompter& prompter);
// The codes of the income year in ALLOW_CODE order. Throws DbError.
std::vector<FieldMap> ReadTaxLineCodes(Connection& c, const SessionContext& session);

// Takes the next transaction number: raises the TRNNO counter inside the caller's
// transaction, so a second user taking one at the same time waits for this transaction and
// gets the next number. An empty TRNNO table starts after the highest number in use.
qint64 TakeTransactionNumber(Connection& c);

// Saves a new code (fields hold at least ALLOW_CODE). In one transaction: takes the next
// transaction number, refuses a code the year already has ("Duplicate Allowance Code found !"),
// inserts the row with YEAR from LastPeriod, IS_FUND "N" and TRNNO, adds its report column
// and refreshes its GL link. Returns the number; nullopt when refused or when the store
// failed (the message is shown, nothing is stored and no number is used).
std::optional<qint64> AddTaxLineCode(Connection& c, const SessionContext& session,
                                     const FieldMap& fields, Prompter& prompter);
// Saves the changed fields of a stored code, gives its report column the description and
// refreshes its GL link, in one transaction. false when the store failed (message shown).
bool UpdateTaxLineCode(Connection& c, const SessionContext& session, const QString& code,
                       qint64 trnNo, const FieldMap& changed, const QString& glCode,
                       const QString& description, Prompter& prompter);
// Deleting a stored code: asks "Are you sure to delete record ?", refuses reserved codes and
// codes used in the year's pay lines, and deletes the row with its report column (kept while
// any pay line from 199001 to 202012 uses the code). true when the row was deleted.
bool DeleteTaxLineCode(Connection& c, const SessionContext& session, const QString& code,
                       qint64 trnNo, Prompter& prompter);

enum class TaxLineOrder { Code, Description };

// The grid: Code, Description, TAX and Benefit In Kind of every code of the year. Edits stay
// with their row until SaveRow; a new row is stored only by SaveRow and takes its
// transaction number then.
class TaxLineModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CodeColumn, DescriptionColumn, TaxColumn, BenefitColumn, ColumnCount };

    TaxLineModel(Connection& c, const SessionContext& session, QObject* parent = nullptr);
    // Reads the rows again (pending edits are dropped). Throws DbError.
    void Load();
    // ViewDataRight: browsing and searching only.
    bool ViewOnly() const { return session_.ViewDataRight; }
    // The ALLOWNCE column a grid column shows.
    static QString ColumnField(int column);

    void SetOrder(TaxLineOrder order);
    TaxLineOrder Order() const { return order_; }
    // The first row whose key in the current order begins with text (ignoring case), else the
    // first row after it; -1 for an empty grid.
    int Search(const QString& text) const;

    // Appends a new row (YEAR of LastPeriod, IS_FUND "N") and returns it; -1 when view-only.
    int AddRow();
    bool IsNew(int row) const;
    // A new row nothing was typed into: leaving it simply drops it.
    bool IsUntouchedNew(int row) const;
    bool RowChanged(int row) const;
    // The row with unsaved changes, if any (-1).
    int PendingRow() const;
    // Changes one ALLOWNCE column of a row under the rules of the window. Refusals with a
    // message ("Invalid subject to GRP rate !") are shown; false when the change was not made.
    bool SetField(int row, const QString& field, const QString& value, Prompter& prompter);
    QString Field(int row, const QString& field) const;
    // Stores the row's changes (an addition or an edit). true when stored or nothing was
    // pending; false when refused or failed (message shown, the edits stay for correction).
    // *newRow receives the row's place after the grid re-sorted it.
    bool SaveRow(int row, Prompter& prompter, int* newRow = nullptr);
    // Drops the row's changes; a new row disappears and took no number.
    void CancelRow(int row);
    // F4: deletes the row after the question and the checks. true when it went.
    bool DeleteRow(int row, Prompter& prompter);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Where setData shows its refusals (the window's prompter).
    void SetPrompter(Prompter* prompter) { prompter_ = prompter; }

private:
    struct Line {
        FieldMap Stored;
        FieldMap Values;
        bool New = false;
        int Id = 0;  // identifies the line while the grid re-sorts
    };
    void Sort();
    // Sorts and keeps the view's current row and selection on their lines.
    void Resort();
    int RowOfId(int id) const;
    QString SortKey(const Line& line) const;

    Connection& c_;
    const SessionContext& session_;
    std::vector<Line> lines_;
    TaxLineOrder order_ = TaxLineOrder::Code;
    Prompter* prompter_ = nullptr;
    int nextId_ = 0;
};

}  // namespace ye
