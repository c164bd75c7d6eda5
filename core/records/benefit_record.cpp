/*
 * Holds an IRDX8A row as a map from catalogue column name to a value normalised to that column's
 * type, and does the editor's work on it. That work covers building rows from the store or with
 * defaults, filling the address and occupation period, applying the furniture and residence-value
 * rules, running the checks that warn or refuse, and storing. SaveBenefitRows computes the
 * residence value and runs CheckBenefitRow on the main row ('O') and, when it was entered, the
 * second row ('P'), then stores both in one transaction. EditorRuleDifferences applies the same
 * rules to a copy so the import can report where a file disagrees with them. Employee lists,
 * deletion and the IR8ATBL item texts are plain statements on the same tables.
 */
#include "records/benefit_record.h"

#include "data/catalogue.h"
#include "data/row_writer.h"
#include "ir8a/residence.h"
#include "util/date.h"

namespace ye::records {

namespace {

const TableDef& Irdx8a() {
    // Looked up once and kept in a static. BenefitRowFromRow, NewBenefitRow, operator== and
    // SecondRowEntered all walk its column list.
    static const TableDef* def = FindTable(QStringLiteral("IRDX8A"));
    return *def;
}

// Every read and every Set resolves the name here, so an unknown column throws
// std::invalid_argument instead of reading an empty value. Values are keyed by the catalogue's
// col.Name.
const ColumnDef& ColumnOf(const QString& column) {
    const ColumnDef* col = Irdx8a().Column(column);
    if (!col) throw std::invalid_argument("IRDX8A has no column " + column.toStdString());
    return *col;
}

// A date that is not set counts as day 0 (30 December 1899) in comparisons.
QDate OrZero(const QDate& d) {
    // Example: with OCCP_FROM set and OCCP_TO unset, to compares as earlier than from, so
    // CheckBenefitRow adds the From-greater-than-To warning.
    return d.isValid() ? d : QDate(1899, 12, 30);
}

bool InYear(const QDate& d, const SessionContext& session) {
    // An unset date is never in the year.
    return d.isValid() && d.year() == session.IncomeYear;
}

QVariant Normalised(const ColumnDef& col, const QVariant& value) {
    // Amount keeps a Money as it is. A null or invalid value becomes a default Money, text is
    // parsed (unparsable text also gives a default Money), and anything else is converted from a
    // double.
    switch (col.Type) {
    case ColumnType::Amount:
        if (value.metaType() == QMetaType::fromType<Money>()) return value;
        if (!value.isValid() || value.isNull()) return QVariant::fromValue(Money());
        if (value.typeId() == QMetaType::QString)
            return QVariant::fromValue(Money::Parse(value.toString()).value_or(Money()));
        return QVariant::fromValue(Money::FromDouble(value.toDouble()));
    case ColumnType::Date:
        if (value.typeId() == QMetaType::QDate) return value;
        // A value that is not a QDate is read as ISO date text.
        return QVariant(DateFromIso(value.toString()));
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::AutoInc:
        // Integer kinds and Float turn null into 0.
        return QVariant(value.isNull() ? qint64(0) : value.toLongLong());
    case ColumnType::Float:
        return QVariant(value.isNull() ? 0.0 : value.toDouble());
    case ColumnType::Logical:
        // Text counts as true for "T", "1" or "true" in any case.
        if (value.typeId() == QMetaType::QString)
            return QVariant(
                value.toString() == QLatin1String("T") || value.toString() == QLatin1String("1") ||
                value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        return QVariant(value.toBool());
    default: {
        // Any other column type becomes text with trailing spaces cut, so "ABC  " becomes "ABC".
        QString text = value.toString();
        while (text.endsWith(QLatin1Char(' '))) text.chop(1);
        return QVariant(text);
    }
    }
}

// Invalid dates go out as typed null QDates. The key comes from the row's own EMPCODE, YEAR and
// REC_ID. An update drops the key from the values so only other columns are set; an insert writes
// every column the row holds.
void StoreRow(Connection& c, const BenefitRow& row, bool exists) {
    QVariantMap values;
    for (auto it = row.Values.begin(); it != row.Values.end(); ++it) {
        const ColumnDef& col = ColumnOf(it.key());
        QVariant v = it.value();
        if (col.Type == ColumnType::Date && !v.toDate().isValid())
            v = QVariant(QMetaType::fromType<QDate>());
        values.insert(col.Name, v);
    }
    const QVariantMap key{{"EMPCODE", row.Text("EMPCODE")},
                          {"YEAR", row.Text("YEAR")},
                          {"REC_ID", row.Text("REC_ID")}};
    if (exists) {
        for (const QString& k : key.keys()) values.remove(k);
        UpdateRows(c, QStringLiteral("IRDX8A"), values, key);
    } else {
        InsertRow(c, QStringLiteral("IRDX8A"), values);
    }
}

// Whether the row exists is decided by a fresh query at save time, not by how the row was loaded.
bool RowExists(Connection& c, const BenefitRow& row) {
    return !SelectOne(
                c,
                QStringLiteral("SELECT EMPCODE FROM IRDX8A WHERE EMPCODE = :E AND YEAR = :Y "
                               "AND REC_ID = :R"),
                {{"E", row.Text("EMPCODE")}, {"Y", row.Text("YEAR")}, {"R", row.Text("REC_ID")}})
                .IsEmpty();
}

}  // namespace

Money BenefitRow::Amount(const QString& column) const {
    const QVariant v = Values.value(ColumnOf(column).Name);
    // A value that is not a Money, such as a column never set, reads as a default Money.
    return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>() : Money();
}
QString BenefitRow::Text(const QString& column) const {
    return Values.value(ColumnOf(column).Name).toString();
}
QDate BenefitRow::Date(const QString& column) const {
    return Values.value(ColumnOf(column).Name).toDate();
}
qint64 BenefitRow::Int(const QString& column) const {
    return Values.value(ColumnOf(column).Name).toLongLong();
}
bool BenefitRow::Logical(const QString& column) const {
    return Values.value(ColumnOf(column).Name).toBool();
}
void BenefitRow::Set(const QString& column, const QVariant& value) {
    const ColumnDef& col = ColumnOf(column);
    Values.insert(col.Name, Normalised(col, value));
}
bool BenefitRow::operator==(const BenefitRow& o) const {
    // Only catalogue columns are compared, each as its stored QVariant.
    for (const ColumnDef& col : Irdx8a().Columns)
        if (Values.value(col.Name) != o.Values.value(col.Name)) return false;
    return true;
}

// Values come straight from the Row accessors, chosen by column type, without going through
// Normalised.
BenefitRow BenefitRowFromRow(const Row& r) {
    BenefitRow row;
    for (const ColumnDef& col : Irdx8a().Columns) {
        switch (col.Type) {
        case ColumnType::Amount:
            row.Values.insert(col.Name, QVariant::fromValue(r.Amount(col.Name)));
            break;
        case ColumnType::Date:
            row.Values.insert(col.Name, QVariant(r.Date(col.Name)));
            break;
        case ColumnType::Logical:
            row.Values.insert(col.Name, QVariant(r.Logical(col.Name)));
            break;
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::AutoInc:
            row.Values.insert(col.Name, QVariant(r.Int(col.Name)));
            break;
        case ColumnType::Float:
            row.Values.insert(col.Name, QVariant(r.Float(col.Name)));
            break;
        default:
            row.Values.insert(col.Name, QVariant(r.Text(col.Name)));
        }
    }
    return row;
}

BenefitRow NewBenefitRow(const QString& empNo, const QString& year, bool main) {
    BenefitRow row;
    // Every catalogue column is first set from an empty QVariant, so each holds its type's empty
    // value, such as a default Money, 0, false or empty text. A main row then gets REC_ID 'O',
    // REC_COUNT_ID 1 and the fixed defaults; a second row gets REC_ID 'P' and REC_COUNT_ID 2.
    for (const ColumnDef& col : Irdx8a().Columns) row.Set(col.Name, QVariant());
    row.Set(QStringLiteral("EMPCODE"), empNo);
    row.Set(QStringLiteral("YEAR"), year);
    if (main) {
        row.Set(QStringLiteral("REC_ID"), QStringLiteral("O"));
        row.Set(QStringLiteral("REC_COUNT_ID"), 1);
        for (const auto& [column, value] :
             std::initializer_list<std::pair<const char*, const char*>>{{"RETRENCH_APPROVED", "N"},
                                                                        {"S45", "N"},
                                                                        {"INCOME_TAX", "N"},
                                                                        {"OTHER_CONTRIBUTE", "F"},
                                                                        {"RECORD_INDICATOR", "F"},
                                                                        {"ID_TYPE", "F"}})
            row.Set(QLatin1String(column), QLatin1String(value));
        for (const char* column :
             {"GRATUITY_REMARK", "DETAIL_SHARE", "REMARK", "RETIRE_NAME", "BENEFIT_REMARK",
              "LUMPSUM_DESC1", "LUMPSUM_DESC2", "TAX_REMARK"})
            row.Set(QLatin1String(column), QStringLiteral("NA"));
    } else {
        row.Set(QStringLiteral("REC_ID"), QStringLiteral("P"));
        row.Set(QStringLiteral("REC_COUNT_ID"), 2);
    }
    return row;
}

int DaysInYear(const SessionContext& session) {
    // This is 366 in a leap income year and 365 otherwise; it is the limit for NO_OF_DAY.
    return LeapYear(session.IncomeYear) ? 366 : 365;
}

// Runs in one transaction: it renames items G-1 and E-3 and adds D-5 only when it is missing, so
// running it again adds nothing. DESC is quoted because it is an SQL keyword.
void AlignBenefitItems(Connection& c) {
    const QString desc = QuoteName(QStringLiteral("DESC"));
    Transaction t(c);
    Execute(c,
            QStringLiteral("UPDATE IR8ATBL SET ") + desc +
                QStringLiteral(" = :D WHERE CODE = 'G-1'"),
            {{"D", QStringLiteral("Swimming Pool")}});
    if (SelectOne(c, QStringLiteral("SELECT CODE FROM IR8ATBL WHERE CODE = 'D-5'")).IsEmpty())
        InsertRow(c, QStringLiteral("IR8ATBL"),
                  {{"CODE", "D-5"}, {"ID", 5}, {"DESC", "Air Purifier"}, {"RATE", 10}});
    Execute(c,
            QStringLiteral("UPDATE IR8ATBL SET ") + desc +
                QStringLiteral(" = :D WHERE CODE = 'E-3'"),
            {{"D", QStringLiteral("surveillance system")}});
    t.Commit();
}

std::optional<BenefitRow> LoadBenefitRow(Connection& c, const QString& empNo, const QString& year,
                                         bool main) {
    // main selects the 'O' row, otherwise the 'P' row.
    const Row r = SelectOne(c,
                            QStringLiteral("SELECT * FROM IRDX8A WHERE EMPCODE = :E AND YEAR = :Y "
                                           "AND REC_ID = :R"),
                            {{"E", empNo}, {"Y", year}, {"R", main ? "O" : "P"}});
    if (r.IsEmpty()) return std::nullopt;
    return BenefitRowFromRow(r);
}

std::vector<RecordEmployee> BenefitListEmployees(Connection& c, const SessionContext& session) {
    // Lists employees the user may see who have a main row of the year with REC_COUNT_ID 1 or
    // null.
    return UserEmployees(
        c, session,
        {QStringLiteral("EMPLOYEE.EMP_NO IN (SELECT EMPCODE FROM IRDX8A WHERE YEAR = :BIK_YEAR "
                        "AND (REC_COUNT_ID = 1 OR REC_COUNT_ID IS NULL) AND REC_ID = 'O')"),
         {{"BIK_YEAR", session.IncomeYearText}}});
}

std::vector<RecordEmployee> BenefitLookupEmployees(Connection& c, const SessionContext& session,
                                                   bool withRow) {
    // Lists employees not terminated before the year start. withRow picks those with, or without,
    // any IRDX8A row of the year, whatever its REC_ID.
    return UserEmployees(
        c, session,
        {QStringLiteral("(EMPLOYEE.TERMINATION_DATE >= :BIK_TERM OR EMPLOYEE.TERMINATION_DATE IS "
                        "NULL) AND EMPLOYEE.EMP_NO ") +
             (withRow ? QStringLiteral("IN") : QStringLiteral("NOT IN")) +
             QStringLiteral(" (SELECT EMPCODE FROM IRDX8A WHERE YEAR = :BIK_YEAR)"),
         {{"BIK_TERM", session.YearStart}, {"BIK_YEAR", session.IncomeYearText}}});
}

int DeleteBenefitRows(Connection& c, const SessionContext& session, const QString& empNo) {
    // Removes both the main and the second row of the year and returns the number of rows deleted.
    return Execute(c,
                   QStringLiteral("DELETE FROM IRDX8A WHERE EMPCODE = :EMPCODE AND YEAR = :YEAR"),
                   {{"EMPCODE", empNo}, {"YEAR", session.IncomeYearText}});
}

void FillAddress(BenefitRow& row, const RecordEmployee* employee, const SessionContext& session) {
    // Without an employee, the address, the period, the days and the sharer count are all cleared.
    if (!employee) {
        for (const char* column : {"ADDR1", "ADDR2", "ADDR3", "POSTAL"})
            row.Set(QLatin1String(column), QString());
        row.Set(QStringLiteral("OCCP_FROM"), QDate());
        row.Set(QStringLiteral("OCCP_TO"), QDate());
        row.Set(QStringLiteral("NO_OF_DAY"), QVariant::fromValue(Money()));
        row.Set(QStringLiteral("NO_OF_EMP_SHARE"), 0);
        return;
    }
    row.Set(QStringLiteral("ADDR1"), employee->Addr1);
    row.Set(QStringLiteral("ADDR2"), employee->Addr2);
    row.Set(QStringLiteral("ADDR3"), employee->Addr3);
    row.Set(QStringLiteral("POSTAL"), employee->Postal);
    row.Set(QStringLiteral("NO_OF_EMP_SHARE"), 1);
    // The period is clipped to the income year. It starts at the hire date when that falls inside
    // the year, else at YearStart, and ends at termination when that falls inside the year, else
    // at YearEnd.
    const QDate from = InYear(employee->Hired, session) ? employee->Hired : session.YearStart;
    const QDate to =
        InYear(employee->Termination, session) ? employee->Termination : session.YearEnd;
    row.Set(QStringLiteral("OCCP_FROM"), from);
    row.Set(QStringLiteral("OCCP_TO"), to);
    // Days count both ends: 1 March to 31 March gives 30 + 1 = 31, stored as a Money of whole
    // dollars.
    row.Set(QStringLiteral("NO_OF_DAY"), QVariant::fromValue(Money::Dollars(from.daysTo(to) + 1)));
}

void UpdateDays(BenefitRow& row) {
    const QDate from = row.Date(QStringLiteral("OCCP_FROM"));
    const QDate to = row.Date(QStringLiteral("OCCP_TO"));
    // NO_OF_DAY is left as it is unless both dates are set.
    if (from.isValid() && to.isValid())
        row.Set(QStringLiteral("NO_OF_DAY"),
                QVariant::fromValue(Money::Dollars(from.daysTo(to) + 1)));
}

QString CheckDays(const Money& days, const SessionContext& session) {
    // Empty text means the days are within the year's limit.
    const int limit = DaysInYear(session);
    if (days > Money::Dollars(limit))
        return QStringLiteral("No of Day cannot exceed %1").arg(limit);
    return {};
}

void AnnualValueChanged(BenefitRow& row, bool boxEmpty) {
    // A positive annual value, with a box that is not empty, forces partial furnishing and zero
    // furniture rent. Otherwise the furniture value and the type are cleared.
    if (!boxEmpty && row.Amount(QStringLiteral("AV/RENT_EMPLOYER")) > Money()) {
        row.Set(QStringLiteral("FURNITURE_INDICATOR"), QStringLiteral("P"));
        row.Set(QStringLiteral("FURNITURE_RENT"), QVariant::fromValue(Money()));
    } else {
        row.Set(QStringLiteral("FURNITURE_VALUE"), QVariant::fromValue(Money()));
        row.Set(QStringLiteral("FURNITURE_INDICATOR"), QString());
    }
}

void FurnitureTypeChanged(BenefitRow& row) {
    // Only a blank type acts here, zeroing the annual value and the furniture value; a chosen type
    // changes nothing.
    if (!row.Text(QStringLiteral("FURNITURE_INDICATOR")).isEmpty()) return;
    row.Set(QStringLiteral("AV/RENT_EMPLOYER"), QVariant::fromValue(Money()));
    row.Set(QStringLiteral("FURNITURE_VALUE"), QVariant::fromValue(Money()));
}

std::vector<RuleDifference> EditorRuleDifferences(const BenefitRow& row,
                                                  const SessionContext& session) {
    BenefitRow ruled = row;
    const QString chosenType = row.Text(QStringLiteral("FURNITURE_INDICATOR"));
    // AnnualValueChanged forces "P" whenever the annual value is positive, so a chosen "F" is put
    // back afterwards while a blank type stays "P". Example: an annual value of 1000, a blank type
    // and a furniture rent of 500 give differences for FURNITURE_INDICATOR ("" against "P") and
    // FURNITURE_RENT (500.00 against 0.00).
    AnnualValueChanged(ruled, false);
    if (ruled.Amount(QStringLiteral("AV/RENT_EMPLOYER")) > Money() && !chosenType.isEmpty())
        ruled.Set(QStringLiteral("FURNITURE_INDICATOR"), chosenType);
    UpdateDays(ruled);
    CalculateResidence(ruled, session);
    std::vector<RuleDifference> out;
    for (const char* name : {"FURNITURE_INDICATOR", "FURNITURE_RENT", "FURNITURE_VALUE",
                             "NO_OF_DAY", "RESIDENCE_VALUE"}) {
        const QString column = QLatin1String(name);
        const bool text = column == QLatin1String("FURNITURE_INDICATOR");
        // The type is compared as text and amounts as 2-decimal text, so differences below a cent
        // are not reported.
        const QString have = text ? row.Text(column) : row.Amount(column).Text(2);
        const QString rule = text ? ruled.Text(column) : ruled.Amount(column).Text(2);
        if (have != rule) out.push_back({column, have, rule});
    }
    return out;
}

void CalculateResidence(BenefitRow& row, const SessionContext& session) {
    // A row marked OVERWRITE keeps its values. Otherwise the value is worked out from the annual
    // value, days, sharers, furniture and rents against the days of the year. FURNITURE_VALUE is
    // replaced only when the result says it came from the annual value.
    if (row.Logical(QStringLiteral("OVERWRITE"))) return;
    ir8a::ResidenceInput in;
    in.AnnualValue = row.Amount(QStringLiteral("AV/RENT_EMPLOYER"));
    in.Days = row.Amount(QStringLiteral("NO_OF_DAY"));
    in.Sharers = row.Int(QStringLiteral("NO_OF_EMP_SHARE"));
    in.FurnitureIndicator = row.Text(QStringLiteral("FURNITURE_INDICATOR"));
    in.FurnitureRent = row.Amount(QStringLiteral("FURNITURE_RENT"));
    in.RentKeyedIn = row.Amount(QStringLiteral("AVRENT_EMPLOYEE1"));
    in.RentThroughPay = row.Amount(QStringLiteral("AV/RENT_EMPLOYEE"));
    const ir8a::ResidenceValue v = ir8a::CalculateResidence(in, DaysInYear(session));
    if (v.FromAnnualValue)
        row.Set(QStringLiteral("FURNITURE_VALUE"), QVariant::fromValue(v.Furniture));
    row.Set(QStringLiteral("RESIDENCE_VALUE"), QVariant::fromValue(v.Value));
}

std::vector<CheckMessage> CheckBenefitRow(BenefitRow& row, bool main, const QString& chosenEmpNo,
                                          const SessionContext& session) {
    // Warnings carry Refusal false and the text prefix "Employee# " plus the row's EMPCODE. refuse
    // appends a refusal and returns the list at once, so there is at most one refusal, it comes
    // last, and later checks don't run. The row itself can change, because the unused borne-income
    // amount is zeroed.
    std::vector<CheckMessage> out;
    const QString emp = row.Text(QStringLiteral("EMPCODE"));
    auto warn = [&](const QString& text) {
        out.push_back({false, QStringLiteral("Employee# ") + emp + text});
    };
    auto refuse = [&](const QString& text) {
        out.push_back({true, text});
        return out;
    };
    auto zero = [&](const char* column) { return row.Amount(QLatin1String(column)).IsZero(); };
    const bool addressBlank = row.Text(QStringLiteral("ADDR1")).trimmed().isEmpty();
    const QDate from = row.Date(QStringLiteral("OCCP_FROM"));
    const QDate to = row.Date(QStringLiteral("OCCP_TO"));

    if (main) {
        // The main row must belong to the employee chosen in the editor; otherwise nothing else is
        // checked.
        if (emp != chosenEmpNo)
            return refuse(QStringLiteral("Error 1200. Unable to locate employee# ") + chosenEmpNo);
        const QString qhq = row.Text(QStringLiteral("QHQ_STATUS"));
        // Only "Y" or "N" counts as a set status; blank or any other code does not.
        const bool qhqSet = qhq == QLatin1String("Y") || qhq == QLatin1String("N");
        const bool noPassages =
            zero("HOME_PASSAGE_SELF") && zero("HOME_PASSAGE_WIFE") && zero("HOME_PASSAGE_CHILD");
        // With no status set, a home cost or any passage warns. With a status set, a cost with no
        // passages warns, and no cost at all also warns.
        if (!qhqSet && (!zero("COST_OF_HOME") || !noPassages))
            warn(QStringLiteral(" OHQ status must be Yes or No !"));
        if (qhqSet && !zero("COST_OF_HOME") && noPassages)
            warn(QStringLiteral(" Home Leave passage for self/wife/children cannot be zero !"));
        if (qhqSet && zero("COST_OF_HOME"))
            warn(QStringLiteral(" Home Leave passage cannot be zero !"));
    }
    // Checks of the place of residence, on both rows.
    for (const char* column : {"NO_OF_DAY", "RESIDENCE_VALUE", "AV/RENT_EMPLOYER"})
        if (addressBlank && !zero(column)) warn(QStringLiteral(" Address 1 cannot be blank !"));
    // When an address is given, a missing date or zero days warns.
    if (!addressBlank && (!from.isValid() || !to.isValid() || zero("NO_OF_DAY")))
        warn(QStringLiteral(" Occp From & Occp To & Day cannot be zero !"));
    // The dates are checked only when at least one is set; OrZero makes an unset one compare as
    // day 0.
    if (from.isValid() || to.isValid()) {
        if (!InYear(from, session) || !InYear(to, session))
            warn(QStringLiteral(" Occp From & Occp To must be same basis year !"));
        if (OrZero(to) < OrZero(from))
            warn(QStringLiteral(" Occp From Date cannot be greater than Occp To Date !"));
        if (addressBlank) warn(QStringLiteral(" Address 1 cannot be blank !"));
    }
    if (main) {
        // The overseas CPF checks mirror the occupation ones: a contribution answer needs both
        // dates, dates need an answer, and the dates must fall in the year and not be reversed.
        const QString contribute = row.Text(QStringLiteral("OVERSEA_CONTRIBUTE")).trimmed();
        const QDate overseaFrom = row.Date(QStringLiteral("OVERSEA_FROM"));
        const QDate overseaTo = row.Date(QStringLiteral("OVERSEA_TO"));
        if (!contribute.isEmpty() && (!overseaFrom.isValid() || !overseaTo.isValid()))
            warn(QStringLiteral(" Oversea From & To date must not be blank !"));
        if (overseaFrom.isValid() || overseaTo.isValid()) {
            if (!InYear(overseaFrom, session) || !InYear(overseaTo, session))
                warn(QStringLiteral(" Oversea From & To must be same basis year !"));
            if (OrZero(overseaTo) < OrZero(overseaFrom))
                warn(QStringLiteral(" Oversea From Date cannot be greater than Oversea To Date !"));
            if (contribute.isEmpty())
                warn(QStringLiteral(" Oversea Voluntary CPF contributions are obligatory by "
                                    "contract of employment must be Yes or No !"));
        }
        if (!row.Text(QStringLiteral("FUND_DESC")).trimmed().isEmpty() && zero("ACCRUED_1") &&
            zero("ACCRUED_2"))
            warn(QStringLiteral(" Accured amount cannot be blank !"));
        const QDate approval = row.Date(QStringLiteral("DIRECTOR_APPROVAL"));
        if (approval.isValid() && !InYear(approval, session))
            warn(QStringLiteral(" Bonus Declaration Date must within ") + session.IncomeYearText +
                 QStringLiteral(" !"));
        const QString tax = row.Text(QStringLiteral("INCOME_TAX"));
        // Tax borne by the employer ("P") needs INC_BORNE_ER, and a fixed amount ("H") needs
        // INC_BORNE_EE. These refusals come before the clearing below, so a refused row keeps both
        // amounts.
        if (tax == QLatin1String("P") && zero("INC_BORNE_ER"))
            return refuse(QStringLiteral("zero amount of employment income for which tax is borne "
                                         "by employer not allowed!"));
        if (tax == QLatin1String("H") && zero("INC_BORNE_EE"))
            return refuse(QStringLiteral("zero Fixed Amount of income tax liability for which tax "
                                         "borne by employee not allowed!"));
        // The amount that does not belong to the chosen tax kind is zeroed in the row itself, and
        // SaveBenefitRows then stores it that way.
        if (tax != QLatin1String("P"))
            row.Set(QStringLiteral("INC_BORNE_ER"), QVariant::fromValue(Money()));
        if (tax != QLatin1String("H"))
            row.Set(QStringLiteral("INC_BORNE_EE"), QVariant::fromValue(Money()));
        // Refused when the amount the employee paid for the hotel is larger than the hotel
        // accommodation amount.
        if (row.Amount(QStringLiteral("HOTEL_ACCOMMODATION")) <
            row.Amount(QStringLiteral("HOTEL_AMT")))
            return refuse(QStringLiteral("Value in Hotel amount paid by the employee cannot larger "
                                         "than Actual Hotel accommodation amount."));
    }
    const QString furniture = row.Text(QStringLiteral("FURNITURE_INDICATOR")).trimmed();
    const QString prefix = QStringLiteral("Employee# ") + emp;
    // These refusals apply to both rows. An annual value needs a type and a sharer count,
    // furniture rent needs the type NA (blank), and an address needs a furniture value or rent.
    if (!zero("AV/RENT_EMPLOYER") && furniture.isEmpty())
        return refuse(prefix + QStringLiteral(" Please select Furniture Type to Partially/Fully "
                                              "Furnished"));
    if (!zero("AV/RENT_EMPLOYER") && row.Int(QStringLiteral("NO_OF_EMP_SHARE")) == 0)
        return refuse(prefix + QStringLiteral(" Number of employee sharing the Quarter cannot be "
                                              "blank or zero"));
    if (!zero("FURNITURE_RENT") && !furniture.isEmpty())
        return refuse(prefix + QStringLiteral(" Please select Furniture Type to NA"));
    if (!addressBlank && zero("FURNITURE_VALUE") && zero("FURNITURE_RENT"))
        return refuse(prefix + QStringLiteral(" Employer AV rent or Rent paid to landlord cannot "
                                              "be zero."));
    return out;
}

bool SecondRowEntered(const BenefitRow& row, const std::optional<BenefitRow>& stored) {
    // Starts from the stored second row, or from a fresh 'P' row when none is stored. It reports
    // whether any column other than the key, REC_COUNT_ID and NO_OF_EMP_SHARE differs, so a second
    // row that differs only in sharers is neither checked nor stored.
    const BenefitRow base = stored ? *stored
                                   : NewBenefitRow(row.Text(QStringLiteral("EMPCODE")),
                                                   row.Text(QStringLiteral("YEAR")), false);
    for (const ColumnDef& col : Irdx8a().Columns) {
        if (col.Name == QLatin1String("EMPCODE") || col.Name == QLatin1String("YEAR") ||
            col.Name == QLatin1String("REC_ID") || col.Name == QLatin1String("REC_COUNT_ID") ||
            col.Name == QLatin1String("NO_OF_EMP_SHARE"))
            continue;
        if (row.Values.value(col.Name) != base.Values.value(col.Name)) return true;
    }
    return false;
}

bool SaveBenefitRows(Connection& c, const SessionContext& session, Prompter& prompter,
                     const QString& chosenEmpNo, BenefitSave& save, bool* secondStored) {
    // Cleared first, so every false return leaves it false.
    if (secondStored) *secondStored = false;
    // The residence value is computed before the checks, so they see the value that will be
    // stored. Warnings are shown and passed over; the first refusal is shown as an error and stops
    // the save.
    auto runChecks = [&](BenefitRow& row, bool main) {
        CalculateResidence(row, session);
        for (const CheckMessage& m : CheckBenefitRow(row, main, chosenEmpNo, session)) {
            if (m.Refusal) {
                prompter.Error(m.Text);
                return false;
            }
            prompter.Warning(m.Text);
        }
        return true;
    };
    // The main row is checked first; a refusal there means the second row is never checked.
    if (save.Main && !runChecks(*save.Main, true)) return false;
    const bool second = save.Second && SecondRowEntered(*save.Second, save.StoredSecond);
    if (second) {
        // The second row belongs to the chosen employee whatever it was started with.
        save.Second->Set(QStringLiteral("EMPCODE"), chosenEmpNo);
        if (!runChecks(*save.Second, false)) return false;
    }
    try {
        // Both rows are stored in one transaction. A DbError from either one skips the Commit and
        // shows the store's message.
        Transaction t(c);
        if (save.Main) StoreRow(c, *save.Main, RowExists(c, *save.Main));
        if (second) StoreRow(c, *save.Second, RowExists(c, *save.Second));
        t.Commit();
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
    // One "Record Save." message is shown for each row stored.
    if (save.Main) prompter.Information(QStringLiteral("Record Save."));
    if (second) {
        prompter.Information(QStringLiteral("Record Save."));
        // The stored copy is updated, so the next SecondRowEntered compares against what is now
        // stored.
        save.StoredSecond = *save.Second;
        if (secondStored) *secondStored = true;
    }
    return true;
}

}  // namespace ye::records
