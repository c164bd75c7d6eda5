#pragma once
// The IR8A details and Appendix 8A benefits keyed in per employee and year (IRDX8A): the main
// row (REC_ID "O") and the second place of residence (REC_ID "P"), their rules while edited,
// the residence value, the checks when stored and the save of both rows.

#include "app/session.h"
#include "data/query.h"
#include "records/record_employees.h"
#include "util/prompter.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace ye::records {

// A row of IRDX8A while it is edited: values by catalogue column name. Amounts are Money,
// dates QDate (null when not set), texts QString, counts qint64, the logical OVERWRITE bool.
class BenefitRow {
public:
    QVariantMap Values;

    Money Amount(const QString& column) const;
    QString Text(const QString& column) const;  // trailing blanks removed
    QDate Date(const QString& column) const;
    qint64 Int(const QString& column) const;
    bool Logical(const QString& column) const;
    // Sets a column, converting the value to the column's kind (an amount from a decimal
    // text or a number, a date from a QDate). An unknown column is a programming error.
    void Set(const QString& column, const QVariant& value);
    bool operator==(const BenefitRow& o) const;
};

// A stored row as a BenefitRow (every column of the table).
BenefitRow BenefitRowFromRow(const Row& r);
// A new main row (values of a new main row) or a new second-residence row (REC_ID "P",
// REC_COUNT_ID 2 only).
BenefitRow NewBenefitRow(const QString& empNo, const QString& year, bool main);

// 366 in a leap income year, else 365.
int DaysInYear(const SessionContext& session);

// The benefit item reference brought into line when the editor opens: "G-1" is the swimming
// pool, "D-5" the air purifier (added when missing), "E-3" the surveillance system.
void AlignBenefitItems(Connection& c);

// The employee's main or second-residence row of the year; nullopt when there is none.
std::optional<BenefitRow> LoadBenefitRow(Connection& c, const QString& empNo, const QString& year,
                                         bool main);

// The employees with a main row of the year, as the list window shows them.
std::vector<RecordEmployee> BenefitListEmployees(Connection& c, const SessionContext& session);
// The employees the editor's lookup offers: without a row of the year (new mode) or with one
// (edit mode), not terminated before the year. Throws DbError.
std::vector<RecordEmployee> BenefitLookupEmployees(Connection& c, const SessionContext& session,
                                                   bool withRow);
// "&Delete" of the list: both rows of the employee and year go.
int DeleteBenefitRows(Connection& c, const SessionContext& session, const QString& empNo);

// "Address?" ticked: the employee's address, one sharer and the days of the year he was
// employed. Unticked (employee null): the address, the period, the days and the sharers are
// emptied.
void FillAddress(BenefitRow& row, const RecordEmployee* employee, const SessionContext& session);
// OCCP_FROM or OCCP_TO changed: with both set, NO_OF_DAY := OCCP_TO - OCCP_FROM + 1.
void UpdateDays(BenefitRow& row);
// The refusal of a NO_OF_DAY above the days of the year ("No of Day cannot exceed %d"), or "".
QString CheckDays(const Money& days, const SessionContext& session);

// The text of the annual value box changed while the row is edited (boxEmpty: the box holds
// no text): an annual value above 0 makes the row partially furnished without rent paid to the
// landlord; none clears the furniture value and type.
void AnnualValueChanged(BenefitRow& row, bool boxEmpty);
// "Furniture Type" changed while the row is edited: "NA" (empty) clears the annual value and
// the furniture value.
void FurnitureTypeChanged(BenefitRow& row);

// A value of a row that the editor's rules would make otherwise.
struct RuleDifference {
    QString Column;
    QString Value;      // as the row holds it
    QString RuleValue;  // as the rules make it
};
// What the annual value, the furniture type, the period and the sharing make of the other
// columns (the rules while editing, then CalculateResidence), compared with the row's values.
// A furniture type chosen after the annual value (fully or partially furnished) is the user's.
std::vector<RuleDifference> EditorRuleDifferences(const BenefitRow& row,
                                                  const SessionContext& session);

// CalculateResidence on the row: nothing when OVERWRITE is set; otherwise the share of the
// annual value with the furniture, or the rent paid to the landlord, less the employee's rent.
void CalculateResidence(BenefitRow& row, const SessionContext& session);

struct CheckMessage {
    bool Refusal = false;
    QString Text;  // as shown
};
// The checks when a row is stored, in order, up to the first refusal (the last message then).
// The main row also gets the tax-borne amounts cleared that its choice does not use.
std::vector<CheckMessage> CheckBenefitRow(BenefitRow& row, bool main, const QString& chosenEmpNo,
                                          const SessionContext& session);

// True when the second-residence row holds something besides its key and sharer count
// compared with what is stored (or with a new row when nothing is stored).
bool SecondRowEntered(const BenefitRow& row, const std::optional<BenefitRow>& stored);

struct BenefitSave {
    BenefitRow* Main = nullptr;    // the main row, being edited; nullptr when not
    BenefitRow* Second = nullptr;  // the second-residence row, when started
    std::optional<BenefitRow> StoredSecond;
};
// "&Save": the residence value and the checks of the main row, then of the second row when
// something was entered on it; warnings are shown and the save goes on, a refusal is shown and
// nothing is stored. Then both rows are stored in one transaction ("Record Save." for each);
// a store failure shows the engine's message and leaves both stored rows as they were.
// Returns true when stored; *secondStored tells whether the second row was.
bool SaveBenefitRows(Connection& c, const SessionContext& session, Prompter& prompter,
                     const QString& chosenEmpNo, BenefitSave& save, bool* secondStored = nullptr);

}  // namespace ye::records
