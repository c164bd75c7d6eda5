/*
 * Keeps the income year's allowance and deduction codes (ALLOWNCE rows) with their tax line, reads
 * them as text field maps, and adds, updates or deletes them in transactions together with their
 * RTABLE report column and GLBODY general-ledger link. TaxLineModel holds each grid row twice, as
 * edited (Values) and as last stored (Stored), with a New flag and an Id that stays with the row
 * while it moves. SetField edits Values; SaveRow sends a new row to AddTaxLineCode or the changed
 * fields to UpdateTaxLineCode, copies Values into Stored and re-sorts. The add, update and delete
 * calls catch DbError and show it through the Prompter.
 */
#include "setup/tax_lines.h"

#include "data/catalogue.h"
#include "data/query.h"
#include "data/row_writer.h"

#include <algorithm>

namespace ye {

namespace {

const QString kAllownce = QStringLiteral("ALLOWNCE");

const TableDef& AllownceTable() {
    return *FindTable(kAllownce);
}

// A column's value as the grid keeps it: text, "" for NULL.
QString FieldText(const Row& r, const ColumnDef& col) {
    // NULL becomes "" whatever the type, so an empty number and an empty text look alike in the
    // grid.
    if (r.IsNull(col.Name)) return {};
    switch (col.Type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return r.Text(col.Name);
    case ColumnType::Amount:
        // Amounts keep four decimals; floats keep up to 15 significant digits.
        return r.Amount(col.Name).Text(4);
    case ColumnType::Float:
        return QString::number(r.Float(col.Name), 'g', 15);
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::AutoInc:
        return QString::number(r.Int(col.Name));
    case ColumnType::Date:
        return r.Date(col.Name).toString(Qt::ISODate);
    case ColumnType::Logical:
        // Logical columns use the "T"/"F" letters that the other flags of the grid use.
        return r.Logical(col.Name) ? QStringLiteral("T") : QStringLiteral("F");
    case ColumnType::Time:
    case ColumnType::Blob:
        return r.Value(col.Name).toString();
    }
    return {};
}

// The fields that are ALLOWNCE columns, by their column names (the values are converted per
// column type when written: an empty number or date is NULL).
QVariantMap AllownceValues(const FieldMap& fields) {
    QVariantMap values;
    const TableDef& table = AllownceTable();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (const ColumnDef* col = table.Column(it.key())) values.insert(col->Name, it.value());
    return values;
}

QString Upper(const QString& s) {
    return s.trimmed().toUpper();
}

// Re-links the code to its general-ledger line. Returns the message to show afterwards ("" when
// the link is in order).
QString RefreshGlLink(Connection& c, const QString& code, const QString& glCode) {
    const QString body = Upper(code);
    const QString gl = Upper(glCode);
    // An empty GL code removes the link instead of keeping a stale one.
    if (gl.isEmpty()) {
        Execute(c, QStringLiteral("DELETE FROM GLBODY WHERE ALLOW_DED_CODE = :CODE"),
                {{"CODE", body}});
        return {};
    }
    // The account is matched without regard to case; an unknown account leaves any existing GLBODY
    // row as it is.
    if (SelectOne(c, QStringLiteral("SELECT GLCODE FROM GLCODE WHERE UPPER(GLCODE) = :GL"),
                  {{"GL", gl}})
            .IsEmpty())
        return QStringLiteral("GL Account# not defined !");
    QString debitCredit;
    Row header;
    // Credit is tried before debit, so when GLHEADER has a CST line on both sides, the credit line
    // is linked.
    for (const char* dc : {"C", "D"}) {
        header =
            SelectOne(c,
                      QStringLiteral(
                          "SELECT LINE FROM GLHEADER WHERE CATEGORY = 'CST' AND DEBIT_CREDIT = :DC "
                          "AND GLCODE = :GL"),
                      {{"DC", QString::fromLatin1(dc)}, {"GL", gl}});
        if (!header.IsEmpty()) {
            debitCredit = QString::fromLatin1(dc);
            break;
        }
    }
    if (debitCredit.isEmpty()) return QStringLiteral("GL Header not defined yet !");
    const QVariantMap values{{"DC", debitCredit}, {"LINE", header.Int("LINE")}, {"CODE", body}};
    // Update first and insert only when no row was touched, so each code keeps at most the one
    // GLBODY row this code writes.
    if (Execute(
            c,
            QStringLiteral(
                "UPDATE GLBODY SET DEBIT_CREDIT = :DC, LINE = :LINE WHERE ALLOW_DED_CODE = :CODE"),
            values) == 0)
        InsertRow(c, QStringLiteral("GLBODY"),
                  {{"DEBIT_CREDIT", debitCredit},
                   {"LINE", header.Int("LINE")},
                   {"ALLOW_DED_CODE", body}});
    return {};
}

qint64 PayLinesOfCode(Connection& c, const QString& code, const QString& from, const QString& to) {
    // Counts pay lines in the inclusive period range; periods are "YYYYMM" text, so text
    // comparison orders them by date.
    return SelectOne(
               c,
               QStringLiteral("SELECT COUNT(*) AS N FROM P_DTRXAW WHERE ALLW_DED_CODE = :CODE "
                              "AND PERIOD >= :P1 AND PERIOD <= :P2"),
               {{"CODE", code}, {"P1", from}, {"P2", to}})
        .Int("N");
}

}  // namespace

const std::vector<ListChoice>& TaxLineChoices() {
    // Caption and stored value differ for some entries: "63. Allowance - Other" stores "6" and
    // "Undefined item" stores "".
    static const std::vector<ListChoice> list = {
        {"1. Gross Salary", "1"},
        {"2. Bonus", "2"},
        {"3. Director fees", "3"},
        {"4. Commission", "4"},
        {"41.Commission - Preceeding Year Income", "41"},
        {"5. Pension", "5"},
        {"61. Allowance - Transport", "61"},
        {"62. Allowance - Entertainment", "62"},
        {"63. Allowance - Other", "6"},
        {"9.  Oversea Contribution by Employer", "9"},
        {"71. Gratuity", "71"},
        {"72. Compensation for Loss Office", "72"},
        {"73. Notice Pay$  (By Employer)", "73"},
        {"74. Ex-gratia payment$", "74"},
        {"75. Gratuity - Other payment", "75"},
        {"12. Benefit In Kinds", "12"},
        {"0. Not Taxable", "0"},
        {"99. Other Fund Contribution", "99"},
        {"Undefined item", ""},
    };
    return list;
}

const std::vector<ListChoice>& BenefitInKindChoices() {
    // The stored values are written as they appear here, including their spelling, because rows
    // already hold them.
    static const std::vector<ListChoice> list = {
        {"Interest Payment", "INTEREST_PAYMENT"},
        {"Life Insurance", "LIFE_INSURANCE"},
        {"Free Holiday", "FREE_HOLIDAY"},
        {"Driver Benefit", "DRIVER"},
        {"Rent Paid By Employee", "AV/RENT_EMPLOYEE"},
        {"Education Expenses", "EDUCATIOANL_EXPENSE"},
        {"Non monetory  Award", "NON_MONETORY_AWARD"},
        {"Club Fees", "CLUD_FEE"},
        {"Asset Gains", "ASSET_GAIN"},
        {"Vehicle Costs", "VEHICLE_COST"},
        {"CAR_BENEFIT", "CAR_BENEFIT"},
        {"OTHER_BENEFIT", "OTHER_BENEFIT"},
    };
    return list;
}

QString ChoiceCaption(const std::vector<ListChoice>& list, const QString& stored) {
    // A stored value missing from the list is shown as it is, so unknown codes stay visible.
    for (const auto& c : list)
        if (c.Stored == stored) return c.Caption;
    return stored;
}

std::optional<QString> ChoiceStored(const std::vector<ListChoice>& list, const QString& text) {
    // A caption match wins; otherwise the trimmed text may be a stored value itself, so typing
    // "61" gives "61" and "63. Allowance - Other" gives "6". Anything else is nullopt.
    for (const auto& c : list)
        if (c.Caption == text) return c.Stored;
    for (const auto& c : list)
        if (c.Stored == text.trimmed()) return c.Stored;
    return std::nullopt;
}

QString TaxLineHintText() {
    return QStringLiteral(
        "   <F4>/<Right Click>  - Delete  code   <Insert>/<Double Click> - Add Code      ");
}

bool IsCommunityFundCode(const QString& code) {
    static const QStringList reserved = {"COMC", "CDAC", "MOSQ", "SINDA", "EUCF"};
    // The code is trimmed and upper-cased first, so " comc" counts as reserved.
    return reserved.contains(Upper(code));
}

bool IsReservedPrefixCode(const QString& code) {
    // Codes starting with '&' or '%' get the extra rules of SetField and DeleteTaxLineCode.
    const QString c = code.trimmed();
    return c.startsWith(QLatin1Char('&')) || c.startsWith(QLatin1Char('%'));
}

bool CheckCompanySetup(Connection& c, const SessionContext& session, Prompter& prompter) {
    // A PAYPARA1 row for the income year is the sign that the company has been set up.
    const Row row = SelectOne(c, QStringLiteral("SELECT YEAR FROM PAYPARA1 WHERE YEAR = :YEAR"),
                              {{"YEAR", session.IncomeYearText}});
    if (row.IsEmpty()) {
        prompter.Warning(QStringLiteral("Company Setup undefined !"));
        return false;
    }
    return true;
}

std::vector<FieldMap> ReadTaxLineCodes(Connection& c, const SessionContext& session) {
    std::vector<FieldMap> out;
    const TableDef& table = AllownceTable();
    for (const Row& r : SelectRows(
             c, QStringLiteral("SELECT  *  FROM  ALLOWNCE WHERE YEAR = :YEAR ORDER BY ALLOW_CODE"),
             {{"YEAR", session.IncomeYearText}})) {
        FieldMap fields;
        // Only columns in both the catalogue and the result are kept, each converted by FieldText.
        for (const ColumnDef& col : table.Columns)
            if (r.Has(col.Name)) fields.insert(col.Name, FieldText(r, col));
        out.push_back(fields);
    }
    return out;
}

qint64 TakeTransactionNumber(Connection& c) {
    // Raising every counter row and reading the highest keeps numbers apart even when an old
    // database holds more than one row. The UPDATE locks the rows until the caller commits.
    if (Execute(c, QStringLiteral("UPDATE TRNNO SET TRNNO = COALESCE(TRNNO, 0) + 1")) > 0)
        return SelectOne(c, QStringLiteral("SELECT MAX(TRNNO) AS N FROM TRNNO")).Int("N");
    // With no counter row, the next number follows the highest already used in ALLOWNCE.TRNNO and
    // RTABLE.NO, for example 40 and 57 give 58, and that number becomes the counter row.
    const qint64 next =
        SelectOne(c, QStringLiteral("SELECT MAX(N) AS N FROM (SELECT MAX(TRNNO) AS N FROM ALLOWNCE "
                                    "UNION ALL SELECT MAX(NO) AS N FROM RTABLE) USED"))
            .Int("N") +
        1;
    InsertRow(c, QStringLiteral("TRNNO"), {{"TRNNO", next}});
    return next;
}

std::optional<qint64> AddTaxLineCode(Connection& c, const SessionContext& session,
                                     const FieldMap& fields, Prompter& prompter) {
    // The code is trimmed here, and the trimmed value is both checked for duplicates and stored.
    const QString code = fields.value("ALLOW_CODE").trimmed();
    QString glMessage;
    qint64 number = 0;
    try {
        Transaction t(c);
        // The number first: a second user adding a code now waits here until this one is done,
        // and then sees this code in the duplicate check.
        number = TakeTransactionNumber(c);
        const Row count = SelectOne(
            c,
            QStringLiteral("SELECT COUNT(ALLOW_CODE) AS COUNT1 FROM ALLOWNCE WHERE YEAR = :YEAR "
                           "AND ALLOW_CODE = :CODE"),
            {{"YEAR", session.IncomeYearText}, {"CODE", code}});
        if (count.Int("COUNT1") != 0) {
            prompter.Warning(QStringLiteral("Duplicate Allowance Code found !"));
            // Returns without committing, so nothing of this add is committed.
            return std::nullopt;
        }
        QVariantMap values = AllownceValues(fields);
        values.insert("ALLOW_CODE", code);
        // YEAR comes from the year of the last period, and IS_FUND defaults to "N" when the grid
        // left it empty.
        values.insert("YEAR", session.LastPeriod.left(4));
        if (fields.value("IS_FUND").isEmpty()) values.insert("IS_FUND", "N");
        values.insert("TRNNO", number);
        InsertRow(c, kAllownce, values);
        // RTABLE gets a report column for the code, with the same number as ALLOWNCE.TRNNO, which
        // UpdateTaxLineCode and DeleteTaxLineCode use to find it again.
        InsertRow(c, QStringLiteral("RTABLE"),
                  {{"NO", number},
                   {"HEADING", fields.value("DESC")},
                   {"CODE", "AMOUNT"},
                   {"DATABASE1", "ALLW"},
                   {"FIELD", code},
                   {"WIDTH", 12},
                   {"TYPE1", "N"},
                   {"HIDE_WAGE", "T"}});
        glMessage = RefreshGlLink(c, code, fields.value("GLCODE"));
        t.Commit();
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return std::nullopt;
    }
    // The GL warning comes after the commit, so the code stays stored even when its link is not in
    // order.
    if (!glMessage.isEmpty()) prompter.Warning(glMessage);
    return number;
}

bool UpdateTaxLineCode(Connection& c, const SessionContext& session, const QString& code,
                       qint64 trnNo, const FieldMap& changed, const QString& glCode,
                       const QString& description, Prompter& prompter) {
    QString glMessage;
    try {
        Transaction t(c);
        // With no changed field, only the RTABLE heading and the GL link are refreshed.
        if (!changed.isEmpty()) {
            UpdateRows(c, kAllownce, AllownceValues(changed),
                       {{"ALLOW_CODE", code}, {"YEAR", session.IncomeYearText}});
        }
        if (trnNo != 0)
            Execute(c, QStringLiteral("UPDATE RTABLE SET HEADING = :HEADING WHERE NO = :NO"),
                    {{"HEADING", description}, {"NO", trnNo}});
        // A changed ALLOW_CODE is used for the link when one is given; otherwise the stored code
        // is used.
        glMessage = RefreshGlLink(c, changed.value("ALLOW_CODE", code), glCode);
        t.Commit();
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
    if (!glMessage.isEmpty()) prompter.Warning(glMessage);
    return true;
}

bool DeleteTaxLineCode(Connection& c, const SessionContext& session, const QString& code,
                       qint64 trnNo, Prompter& prompter) {
    // The checks run in this order: confirmation, blank code, community-fund code, reserved
    // prefix, then use in pay lines.
    if (!prompter.AskYesNo(QStringLiteral("Are you sure to delete record ?"))) return false;
    const QString trimmed = code.trimmed();
    try {
        // A blank code deletes every blank-code row of the year, with no further checks.
        if (trimmed.isEmpty()) {
            Transaction t(c);
            Execute(
                c,
                QStringLiteral(
                    "DELETE FROM ALLOWNCE WHERE YEAR = :YEAR AND COALESCE(ALLOW_CODE, '') = ''"),
                {{"YEAR", session.IncomeYearText}});
            t.Commit();
            return true;
        }
        // Community-fund codes are refused outright, while '&'/'%' codes need a second yes.
        if (IsCommunityFundCode(trimmed)) {
            prompter.Warning(QStringLiteral("Sorry,delete reserved code not allowed !"));
            return false;
        }
        if (IsReservedPrefixCode(trimmed) &&
            !prompter.AskYesNo(QStringLiteral("You try to delete reserved code  ?"))) {
            prompter.Warning(QStringLiteral("Press any key to continue !"));
            return false;
        }
        // For income year "2015" this checks periods "201501" to "201512"; a code used in any of
        // them is kept.
        if (PayLinesOfCode(c, trimmed, session.IncomeYearText + "01",
                           session.IncomeYearText + "12") > 0) {
            prompter.Warning(QStringLiteral("Sorry !,Allowance code existed in Transaction"));
            return false;
        }
        Transaction t(c);
        Execute(c, QStringLiteral("DELETE FROM ALLOWNCE WHERE YEAR = :YEAR AND ALLOW_CODE = :CODE"),
                {{"YEAR", session.IncomeYearText}, {"CODE", trimmed}});
        // The report column stays while older pay history still shows the code.
        if (trnNo != 0 &&
            PayLinesOfCode(c, trimmed, QStringLiteral("199001"), QStringLiteral("202012")) == 0)
            Execute(c, QStringLiteral("DELETE FROM RTABLE WHERE NO = :NO"), {{"NO", trnNo}});
        t.Commit();
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
    return true;
}

TaxLineModel::TaxLineModel(Connection& c, const SessionContext& session, QObject* parent)
    : QAbstractTableModel(parent), c_(c), session_(session) {}

void TaxLineModel::Load() {
    auto rows = ReadTaxLineCodes(c_, session_);
    beginResetModel();
    lines_.clear();
    // Values and Stored start equal, so loaded rows count as unchanged; each row gets a fresh Id.
    for (auto& r : rows) lines_.push_back({r, r, false, ++nextId_});
    Sort();
    endResetModel();
}

QString TaxLineModel::ColumnField(int column) {
    switch (column) {
    case CodeColumn:
        return QStringLiteral("ALLOW_CODE");
    case DescriptionColumn:
        return QStringLiteral("DESC");
    case TaxColumn:
        return QStringLiteral("IS_TAX");
    case BenefitColumn:
        return QStringLiteral("BFIELD");
    default:
        return {};
    }
}

QString TaxLineModel::SortKey(const Line& line) const {
    const QString code = line.Values.value("ALLOW_CODE");
    if (order_ == TaxLineOrder::Code) return code.toUpper();
    // QChar(0) separates description from code, so equal descriptions are ordered by code, and a
    // description that begins another sorts first.
    return line.Values.value("DESC").toUpper() + QChar(0) + code.toUpper();
}

void TaxLineModel::Sort() {
    // New rows stay at the end until they are stored.
    std::stable_sort(lines_.begin(), lines_.end(), [this](const Line& a, const Line& b) {
        // Stored rows come first in key order; new rows follow, and stable_sort keeps them in the
        // order they were added.
        if (a.New != b.New) return !a.New;
        if (a.New) return false;
        return SortKey(a) < SortKey(b);
    });
}

int TaxLineModel::RowOfId(int id) const {
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
        if (lines_[static_cast<size_t>(i)].Id == id) return i;
    return -1;
}

void TaxLineModel::Resort() {
    emit layoutAboutToBeChanged();
    // Persistent indexes are noted by row Id before sorting and moved to the row where that Id
    // lands, so views keep their current cell.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> ids;
    for (const QModelIndex& i : before) ids.push_back(lines_[static_cast<size_t>(i.row())].Id);
    Sort();
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
        after << index(RowOfId(ids[static_cast<size_t>(i)]), before[i].column());
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void TaxLineModel::SetOrder(TaxLineOrder order) {
    if (order == order_) return;
    order_ = order;
    Resort();
}

int TaxLineModel::Search(const QString& text) const {
    // Returns the first stored row whose key is at or after the text in the current order, or the
    // last stored row when none is. For keys "A", "C", "E", "C" gives 1 and "Z" gives 2; new rows
    // are never searched.
    if (lines_.empty()) return -1;
    const QString wanted = text.toUpper();
    int last = -1;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        const Line& l = lines_[static_cast<size_t>(i)];
        if (l.New) break;
        last = i;
        const QString key =
            (order_ == TaxLineOrder::Code ? l.Values.value("ALLOW_CODE") : l.Values.value("DESC"))
                .toUpper();
        if (key >= wanted) return i;
    }
    // Gives 0 when no stored row precedes the first new row.
    return last < 0 ? 0 : last;
}

int TaxLineModel::AddRow() {
    if (ViewOnly()) return -1;
    const int row = static_cast<int>(lines_.size());
    beginInsertRows({}, row, row);
    Line l;
    l.New = true;
    l.Id = ++nextId_;
    // The prefilled YEAR and IS_FUND are the values that IsUntouchedNew ignores.
    l.Values.insert("YEAR", session_.LastPeriod.left(4));
    l.Values.insert("IS_FUND", "N");
    lines_.push_back(l);
    endInsertRows();
    return row;
}

bool TaxLineModel::IsNew(int row) const {
    return lines_.at(static_cast<size_t>(row)).New;
}

bool TaxLineModel::IsUntouchedNew(int row) const {
    if (row < 0 || row >= static_cast<int>(lines_.size()) || !lines_[static_cast<size_t>(row)].New)
        return false;
    const FieldMap& v = lines_[static_cast<size_t>(row)].Values;
    // A new row counts as untouched while every other field is blank after trimming.
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "YEAR" && it.key() != "IS_FUND" && !it.value().trimmed().isEmpty())
            return false;
    return true;
}

bool TaxLineModel::RowChanged(int row) const {
    if (row < 0 || row >= static_cast<int>(lines_.size())) return false;
    const Line& l = lines_[static_cast<size_t>(row)];
    // A new row counts as changed even when empty, so PendingRow reports it until it is saved or
    // cancelled.
    return l.New || l.Values != l.Stored;
}

int TaxLineModel::PendingRow() const {
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
        if (RowChanged(i)) return i;
    return -1;
}

QString TaxLineModel::Field(int row, const QString& field) const {
    return lines_.at(static_cast<size_t>(row)).Values.value(field.toUpper());
}

bool TaxLineModel::SetField(int row, const QString& field, const QString& value,
                            Prompter& prompter) {
    if (ViewOnly() || row < 0 || row >= static_cast<int>(lines_.size())) return false;
    Line& l = lines_[static_cast<size_t>(row)];
    const QString name = field.toUpper();
    const ColumnDef* col = AllownceTable().Column(name);
    // Unknown columns, YEAR and TRNNO are refused; the code can only be typed on a row not yet
    // stored.
    if (!col || name == "YEAR" || name == "TRNNO") return false;
    const QString code = l.Values.value("ALLOW_CODE");
    if (name == "ALLOW_CODE" && !l.New) return false;
    // IS_GROSS_RATEPAY is editable only for '&' or '%' codes, and '&' codes may not be marked
    // subject to GRP with "T" or "Y".
    if (name == "IS_GROSS_RATEPAY" && !IsReservedPrefixCode(code)) return false;
    if (name == "IS_GRP" && code.trimmed().startsWith(QLatin1Char('&'))) {
        const QString flag = Upper(value);
        if (flag == "T" || flag == "Y") {
            prompter.Warning(QStringLiteral("Invalid subject to GRP rate !"));
            return false;
        }
    }
    // Text is trimmed and cut to the column width; other types are kept as typed.
    QString v = col->Type == ColumnType::Text ? value.trimmed() : value;
    if (col->Width > 0 && col->Type == ColumnType::Text) v = v.left(col->Width);
    // An absent key counts as a change even for "", so an explicit empty value is recorded and the
    // row then differs from Stored.
    if (l.Values.value(name) == v && l.Values.contains(name)) return true;
    l.Values.insert(name, v);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    return true;
}

bool TaxLineModel::SaveRow(int row, Prompter& prompter, int* newRow) {
    if (newRow) *newRow = row;
    if (!RowChanged(row)) return true;
    Line& l = lines_[static_cast<size_t>(row)];
    if (l.New) {
        if (l.Values.value("ALLOW_CODE").trimmed().isEmpty()) {
            prompter.Warning(QStringLiteral("Please key in the Allowance Code !"));
            return false;
        }
        const auto number = AddTaxLineCode(c_, session_, l.Values, prompter);
        if (!number) return false;
        l.Values.insert("TRNNO", QString::number(*number));
        l.Values.insert("YEAR", session_.LastPeriod.left(4));
        l.New = false;
    } else {
        FieldMap changed;
        // Sends only the fields that differ from Stored or are missing from it.
        for (auto it = l.Values.begin(); it != l.Values.end(); ++it)
            if (l.Stored.value(it.key()) != it.value() || !l.Stored.contains(it.key()))
                changed.insert(it.key(), it.value());
        // The row is found by its stored code and number, so an edit cannot move the update to
        // another row.
        if (!UpdateTaxLineCode(c_, session_, l.Stored.value("ALLOW_CODE"),
                               l.Stored.value("TRNNO").toLongLong(), changed,
                               l.Values.value("GLCODE"), l.Values.value("DESC"), prompter))
            return false;
    }
    // Stored takes the saved values only after a successful store; on failure the edits stay
    // pending.
    l.Stored = l.Values;
    const int id = l.Id;
    Resort();
    // After re-sorting, newRow gives the row's new position, found by its Id.
    if (newRow) *newRow = RowOfId(id);
    return true;
}

void TaxLineModel::CancelRow(int row) {
    if (row < 0 || row >= static_cast<int>(lines_.size())) return;
    // A new row is dropped; a stored row goes back to its stored values.
    if (lines_[static_cast<size_t>(row)].New) {
        beginRemoveRows({}, row, row);
        lines_.erase(lines_.begin() + row);
        endRemoveRows();
        return;
    }
    Line& l = lines_[static_cast<size_t>(row)];
    l.Values = l.Stored;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

bool TaxLineModel::DeleteRow(int row, Prompter& prompter) {
    if (ViewOnly() || row < 0 || row >= static_cast<int>(lines_.size())) return false;
    const Line& l = lines_[static_cast<size_t>(row)];
    if (l.New) {
        // Not stored yet: nothing to check.
        if (!prompter.AskYesNo(QStringLiteral("Are you sure to delete record ?"))) return false;
        beginRemoveRows({}, row, row);
        lines_.erase(lines_.begin() + row);
        endRemoveRows();
        return true;
    }
    // Stored rows go through DeleteTaxLineCode with the stored code and number; the grid row is
    // removed only if it deletes.
    if (!DeleteTaxLineCode(c_, session_, l.Stored.value("ALLOW_CODE"),
                           l.Stored.value("TRNNO").toLongLong(), prompter))
        return false;
    beginRemoveRows({}, row, row);
    lines_.erase(lines_.begin() + row);
    endRemoveRows();
    return true;
}

int TaxLineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int TaxLineModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TaxLineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const Line& l = lines_[static_cast<size_t>(index.row())];
    const QString value = l.Values.value(ColumnField(index.column()));
    switch (index.column()) {
    case TaxColumn:
        return ChoiceCaption(TaxLineChoices(), value);
    case BenefitColumn:
        // An empty benefit shows blank, while an empty tax line shows "Undefined item".
        return value.isEmpty() ? QString() : ChoiceCaption(BenefitInKindChoices(), value);
    default:
        return value;
    }
}

bool TaxLineModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    RecordingPrompter unseen;
    // Without a prompter set on the model, warnings from SetField go to a local RecordingPrompter.
    Prompter& p = prompter_ ? *prompter_ : unseen;
    QString v = value.toString();
    if (index.column() == TaxColumn || index.column() == BenefitColumn) {
        const auto& list = index.column() == TaxColumn ? TaxLineChoices() : BenefitInKindChoices();
        if (index.column() == BenefitColumn && v.trimmed().isEmpty()) {
            v.clear();
        } else {
            // Captions are turned into stored codes; text that is neither a caption nor a code is
            // refused, and a blank benefit clears the field.
            const auto stored = ChoiceStored(list, v);
            if (!stored) return false;
            v = *stored;
        }
    }
    return SetField(index.row(), ColumnField(index.column()), v, p);
}

Qt::ItemFlags TaxLineModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!index.isValid() || ViewOnly()) return f;
    // The code column is editable only on rows not yet stored, matching the ALLOW_CODE rule in
    // SetField.
    if (index.column() == CodeColumn && !lines_[static_cast<size_t>(index.row())].New) return f;
    return f | Qt::ItemIsEditable;
}

QVariant TaxLineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case CodeColumn:
        return QStringLiteral("Code");
    case DescriptionColumn:
        return QStringLiteral("Description");
    case TaxColumn:
        return QStringLiteral("TAX");
    case BenefitColumn:
        return QStringLiteral("Benefit In Kind");
    default:
        return {};
    }
}

}  // namespace ye
