/*
 * Reads, defaults, checks and stores a year's IR8APARA parameter row for the IRAS parameters
 * window. Two tables pairing columns with member pointers drive both ReadIrasParameters and
 * WriteIrasParameters, so an entry added to a table is read and written with no other change.
 * OpenIrasParameters ensures the reference year's row and the income year's row exist, fills blank
 * fields with defaults and normalises IS_VOL codes in one transaction, then returns a state whose
 * Row and Stored copies track edits. CloseIrasParameters runs the checks of CheckIrasParameters
 * through the prompter, stores what was confirmed and starts the IR8A module after a save.
 */
#include "setup/iras_parameters.h"

#include "data/query.h"
#include "data/row_writer.h"
#include "util/date.h"

namespace ye {

namespace {

// Pairs an IR8APARA column with the IrasParameters member it fills, accessed as p.*Member so one
// loop handles every field.
struct TextField {
    const char* Column;
    QString IrasParameters::*Member;
};
struct DateField {
    const char* Column;
    QDate IrasParameters::*Member;
};

// The order here fixes the placeholder numbering in WriteIrasParameters: these 20 text fields take
// V1 to V20, and the date fields continue from V21.
const TextField kTextFields[] = {
    {"COMPANY_TYPE", &IrasParameters::CompanyType},
    {"PAYER_ID", &IrasParameters::PayerId},
    {"COMM_PAYMENT", &IrasParameters::CommPayment},
    {"COMM_PERIOD1", &IrasParameters::CommPeriod1},
    {"COMM_PERIOD2", &IrasParameters::CommPeriod2},
    {"BONUS_FROM", &IrasParameters::BonusFrom},
    {"BONUS_TO", &IrasParameters::BonusTo},
    {"BONUS_PERIOD", &IrasParameters::BonusPeriod},
    {"PAID_1997_1998", &IrasParameters::Paid19971998},
    {"INCLUDE1", &IrasParameters::Include1},
    {"BONUS_PAID_1999", &IrasParameters::BonusPaid1999},
    {"INCLUDE2", &IrasParameters::Include2},
    {"INCOME_TAX", &IrasParameters::IncomeTax},
    {"IS_CONVERTED", &IrasParameters::IsConverted},
    {"CONVERTPERIOD", &IrasParameters::ConvertPeriod},
    {"AUTHORISED_PERSON", &IrasParameters::AuthorisedPerson},
    {"DESIGNATION", &IrasParameters::Designation},
    {"EMAIL_ADDR", &IrasParameters::EmailAddr},
    {"NSP1", &IrasParameters::Nsp1},
    {"NSP2", &IrasParameters::Nsp2},
};

// These column names begin with a digit; the UPDATE quotes every column name through QuoteName.
const DateField kDateFields[] = {
    {"1997_BONUS_DECLARED", &IrasParameters::BonusDeclared1997},
    {"1998_BONUS_DECLARED", &IrasParameters::BonusDeclared1998},
    {"DIRECTOR_APPROVAL", &IrasParameters::DirectorApproval},
    {"ERIS_DATE", &IrasParameters::ErisDate},
};

// Whitespace-only text counts as blank.
bool Blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// The default helpers only fill empty fields, so values already stored are never replaced.
void SetIfEmpty(QString& field, const QString& value) {
    if (Blank(field)) field = value;
}
void SetIfUnset(QDate& field, const QDate& value) {
    if (!DateIsSet(field)) field = value;
}

// "T" for TRAN, "E" for ENTE and "O" otherwise, for an other-allowance code.
QString NormalisedIsVol(const QString& code, const QString& isVol) {
    QString v = isVol.trimmed();
    // "F" is replaced by a letter taken from the code; for example, code " tran " becomes "T" and
    // "BONUS" becomes "O".
    if (v == "F") {
        const QString upper = code.trimmed().toUpper();
        v = upper == "TRAN"   ? QStringLiteral("T")
            : upper == "ENTE" ? QStringLiteral("E")
                              : QStringLiteral("O");
    }
    // Any value left other than T, E or O, including an empty one, becomes "O".
    if (v != "T" && v != "E" && v != "O") v = QStringLiteral("O");
    return v;
}

void StoreYearRow(Connection& c, const IrasParameters& p, const SessionContext& session,
                  Prompter& prompter) {
    // The warning only informs the user; the row is written whatever it says.
    const QString message = BeforeSaveMessage(p, session);
    if (!message.isEmpty()) prompter.Warning(message);
    WriteIrasParameters(c, p);
}

}  // namespace

// Returns nullopt when the year has no row; YEAR is read separately because it is in neither
// table.
std::optional<IrasParameters> ReadIrasParameters(Connection& c, const QString& year) {
    const Row r = SelectOne(c, QStringLiteral("SELECT * FROM IR8APARA  where YEAR = :YEAR"),
                            {{"YEAR", year}});
    if (r.IsEmpty()) return std::nullopt;
    IrasParameters p;
    p.Year = r.Text("YEAR");
    for (const auto& f : kTextFields) p.*(f.Member) = r.Text(QString::fromLatin1(f.Column));
    for (const auto& f : kDateFields) p.*(f.Member) = r.Date(QString::fromLatin1(f.Column));
    return p;
}

// Every listed column is written, so a field blank in p overwrites the stored value. Only a failed
// Exec throws; an UPDATE that matches no row goes unnoticed here.
void WriteIrasParameters(Connection& c, const IrasParameters& p) {
    QStringList sets;
    SqlQuery q(c);
    int n = 0;
    for (const auto& f : kTextFields)
        sets << QuoteName(QString::fromLatin1(f.Column)) + QStringLiteral(" = :V%1").arg(++n);
    for (const auto& f : kDateFields)
        sets << QuoteName(QString::fromLatin1(f.Column)) + QStringLiteral(" = :V%1").arg(++n);
    q.Prepare("UPDATE IR8APARA SET " + sets.join(", ") + " WHERE YEAR = :KEY_YEAR");
    // n is reset so that binding walks the tables in the same order as the SET list, and each :Vk
    // gets its own field.
    n = 0;
    for (const auto& f : kTextFields) q.BindText(QStringLiteral("V%1").arg(++n), p.*(f.Member));
    for (const auto& f : kDateFields) q.BindDate(QStringLiteral("V%1").arg(++n), p.*(f.Member));
    q.BindText("KEY_YEAR", p.Year);
    if (!q.Exec()) throw DbError(q.LastError());
}

// Returns false when the year's row already exists. Otherwise it inserts the row with COMPANY_TYPE
// and PAYER_ID taken from the previous year's row, COMM_PAYMENT "M" and the yes/no flags "F", then
// returns true.
bool StartYearParameters(Connection& c, const SessionContext& session) {
    if (ReadIrasParameters(c, session.IncomeYearText)) return false;
    const Row previous = SelectOne(
        c, QStringLiteral("SELECT COMPANY_TYPE, PAYER_ID FROM IR8APARA WHERE YEAR = :YEAR"),
        {{"YEAR", QString::number(session.IncomeYear - 1)}});
    InsertRow(c, QStringLiteral("IR8APARA"),
              {{"YEAR", session.IncomeYearText},
               {"COMPANY_TYPE", previous.Text("COMPANY_TYPE")},
               {"PAYER_ID", previous.Text("PAYER_ID")},
               {"COMM_PAYMENT", "M"},
               {"PAID_1997_1998", "F"},
               {"INCLUDE1", "F"},
               {"BONUS_PAID_1999", "F"},
               {"INCLUDE2", "F"},
               {"IS_CONVERTED", "F"}});
    return true;
}

// Gives twelve yyyymm periods; for income year 2023 they run from "202301" to "202312".
QStringList YearPeriods(const SessionContext& session) {
    QStringList periods;
    for (int m = 1; m <= 12; ++m)
        periods << session.IncomeYearText + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    return periods;
}

IrasParameterState OpenIrasParameters(Connection& c, const SessionContext& session) {
    IrasParameterState s;
    s.Periods = YearPeriods(session);
    const QString year = session.IncomeYearText;
    Transaction t(c);
    // The reference year's row holds INCLUDE2 and INCOME_TAX; when it is missing it is inserted
    // with INCLUDE2 "T" and read back.
    Row reference =
        SelectOne(c, QStringLiteral("SELECT INCLUDE2, INCOME_TAX FROM IR8APARA WHERE YEAR = :YEAR"),
                  {{"YEAR", ReferenceParameterYear}});
    if (reference.IsEmpty()) {
        InsertRow(c, QStringLiteral("IR8APARA"),
                  {{"YEAR", ReferenceParameterYear}, {"INCLUDE2", "T"}});
        reference = SelectOne(
            c, QStringLiteral("SELECT INCLUDE2, INCOME_TAX FROM IR8APARA WHERE YEAR = :YEAR"),
            {{"YEAR", ReferenceParameterYear}});
    }
    // Keeping a stored copy lets CloseIrasParameters detect an edit of the reference INCLUDE2.
    s.ReferenceInclude2 = s.StoredReferenceInclude2 = reference.Text("INCLUDE2");
    s.ReferenceIncomeTax = reference.Text("INCOME_TAX");

    // After this call the year's row exists, which the dereference on the next line relies on.
    StartYearParameters(c, session);
    const IrasParameters read = *ReadIrasParameters(c, year);
    IrasParameters p = read;
    // For income year 2023, the 1997 bonus date defaults to 31 Dec 2022, and the 1998 bonus and
    // director approval dates to 31 Dec 2023.
    SetIfUnset(p.BonusDeclared1997, QDate(session.IncomeYear - 1, 12, 31));
    SetIfUnset(p.BonusDeclared1998, QDate(session.IncomeYear, 12, 31));
    SetIfUnset(p.DirectorApproval, QDate(session.IncomeYear, 12, 31));
    SetIfEmpty(p.Nsp1, QStringLiteral("NSP"));
    SetIfEmpty(p.CompanyType, QStringLiteral("6"));
    SetIfEmpty(p.CommPeriod1, year + "01");
    SetIfEmpty(p.BonusFrom, year + "01");
    SetIfEmpty(p.CommPeriod2, year + "12");
    SetIfEmpty(p.BonusTo, year + "12");
    SetIfEmpty(p.Paid19971998, QStringLiteral("F"));
    SetIfEmpty(p.BonusPaid1999, QStringLiteral("F"));
    SetIfEmpty(p.IncomeTax, QStringLiteral("F"));
    // The cut-off period defaults to December; a cut-off the user chose is kept (the closing
    // checks clear it when the database is not a converted one).
    if (!s.Periods.contains(p.ConvertPeriod.trimmed())) p.ConvertPeriod = year + "12";
    // Defaults are written back only when something was filled in, so opening a complete row
    // writes nothing.
    if (p != read) WriteIrasParameters(c, p);

    // Only allowances with IS_TAX 6 are normalised, and a row is updated only when its value
    // changes.
    for (const Row& r :
         SelectRows(c,
                    QStringLiteral("SELECT ALLOW_CODE, IS_VOL FROM ALLOWNCE WHERE YEAR = :YEAR "
                                   "AND IS_TAX = 6 ORDER BY ALLOW_CODE"),
                    {{"YEAR", year}})) {
        const QString isVol = NormalisedIsVol(r.Text("ALLOW_CODE"), r.Text("IS_VOL"));
        if (isVol != r.Text("IS_VOL"))
            Execute(
                c,
                QStringLiteral(
                    "UPDATE ALLOWNCE SET IS_VOL = :V WHERE YEAR = :YEAR AND ALLOW_CODE = :CODE"),
                {{"V", isVol}, {"YEAR", year}, {"CODE", r.Text("ALLOW_CODE")}});
    }
    t.Commit();

    // Row and Stored start equal after the defaults, so filled defaults do not count as user
    // changes; ComputeResidence always starts true.
    s.Row = s.Stored = p;
    s.ComputeResidence = true;
    // After the commit, every allowance code of the year is listed with its description in
    // NspCodes.
    for (const Row& r :
         SelectRows(c,
                    QStringLiteral("SELECT ALLOW_CODE, %1 FROM ALLOWNCE WHERE YEAR = :YEAR "
                                   "ORDER BY ALLOW_CODE")
                        .arg(QuoteName("DESC")),
                    {{"YEAR", year}}))
        s.NspCodes.push_back({r.Text("ALLOW_CODE"), r.Text("DESC")});
    return s;
}

// The period must be yyyymm. For "202306" with Paid19971998 "T", month 6 moves BonusFrom to the
// year's "07"; December or an unreadable month leaves BonusFrom unchanged.
void ChooseBonusPeriod(IrasParameters& p, const QString& period, const SessionContext& session) {
    p.BonusPeriod = period;
    const int month = period.mid(4, 2).toInt();
    if (p.Paid19971998 == "T" && month >= 1 && month < 12)
        p.BonusFrom =
            session.IncomeYearText + QStringLiteral("%1").arg(month + 1, 2, 10, QLatin1Char('0'));
}

// Either way, INCLUDE2 goes back to "F".
void ClickBonusPaid1999(IrasParameters& p, bool ticked) {
    p.BonusPaid1999 = ticked ? QStringLiteral("T") : QStringLiteral("F");
    p.Include2 = QStringLiteral("F");
}

// Unticking also clears INCLUDE1; ticking leaves it as it was.
void SetPaid19971998(IrasParameters& p, bool ticked) {
    p.Paid19971998 = ticked ? QStringLiteral("T") : QStringLiteral("F");
    if (!ticked) p.Include1 = QStringLiteral("F");
}

// Empty unless INCLUDE2 is "T"; an empty message makes StoreYearRow show no warning.
QString BeforeSaveMessage(const IrasParameters& p, const SessionContext& session) {
    if (p.Include2 != "T") return {};
    return QStringLiteral("IRAS recommended to exclude the BONUS'CPF for Bonus paid in year ") +
           session.AssessmentYearText + QStringLiteral("!");
}

bool ValidCompanyType(const QString& type) {
    static const QStringList valid = {"1", "4", "5", "6", "9"};
    return valid.contains(type.trimmed());
}

bool ValidPayerId(const QString& payerId) {
    static const QStringList valid = {"7", "8", "A", "I", "C", "M", "G", "U"};
    return valid.contains(payerId.trimmed());
}

namespace {
const char* const kInvalidType = "Invalid Type of Organisation!";
const char* const kInvalidPayer = "Invalid Payer ID!";
const char* const kDirectorDate = "DIRECTOR APPROVAL date must within basis year !";
const char* const kCutOff = "Please enter cut off period for converted database !";
const char* const kIncomeTax = "Are you sure the employees Income Tax Borne By employer ?";
const char* const kItem5 =
    "Please ensured Item 5 are filled before proceed! Do you want to proceed?";

QString BonusDateMessage(const SessionContext& session) {
    return QStringLiteral("Bonus Date must be within year ") + session.IncomeYearText;
}
bool DirectorDateOutsideYear(const IrasParameters& p, const SessionContext& session) {
    return DateYear(p.DirectorApproval) != session.IncomeYear;
}
bool BonusDateOutsideYear(const IrasParameters& p, const SessionContext& session) {
    return DateIsSet(p.BonusDeclared1998) && p.BonusDeclared1998.year() != session.IncomeYear;
}
bool Item5Incomplete(const IrasParameters& p) {
    return Blank(p.AuthorisedPerson) || Blank(p.Designation) || Blank(p.EmailAddr);
}
}  // namespace

// Follows the order and messages of CloseIrasParameters. A bad organisation type, a bad payer ID
// or a missing cut-off ends the list at once, so later checks are not reported with them.
std::vector<ParameterCheck> CheckIrasParameters(const IrasParameters& p,
                                                const SessionContext& session) {
    std::vector<ParameterCheck> out;
    if (!ValidCompanyType(p.CompanyType)) {
        out.push_back({kInvalidType, false, true});
        return out;
    }
    if (!ValidPayerId(p.PayerId)) {
        out.push_back({kInvalidPayer, false, true});
        return out;
    }
    if (DirectorDateOutsideYear(p, session)) out.push_back({kDirectorDate, false, false});
    if (p.IsConverted == "T" && Blank(p.ConvertPeriod)) {
        out.push_back({kCutOff, false, true});
        return out;
    }
    if (BonusDateOutsideYear(p, session)) out.push_back({BonusDateMessage(session), false, false});
    if (p.IncomeTax == "T") out.push_back({kIncomeTax, true, false});
    if (Item5Incomplete(p)) out.push_back({kItem5, true, true});
    return out;
}

ParameterClose CloseIrasParameters(Connection& c, const SessionContext& session,
                                   IrasParameterState& state, Prompter& prompter,
                                   Ir8aModuleStarter& module) {
    // Edits go straight into state.Row, so a cleared cut-off or a reset income-tax flag stays when
    // the window remains open.
    IrasParameters& p = state.Row;
    if (!ValidCompanyType(p.CompanyType)) {
        prompter.Warning(kInvalidType);
        return ParameterClose::StayOpen;
    }
    if (!ValidPayerId(p.PayerId)) {
        prompter.Warning(kInvalidPayer);
        return ParameterClose::StayOpen;
    }
    // The director date only warns; closing continues.
    if (DirectorDateOutsideYear(p, session)) prompter.Warning(kDirectorDate);
    if (p.IsConverted != "T") {
        p.ConvertPeriod.clear();
        // Opening fills in a cut-off period that nothing reads unless the database was
        // converted; dropping it again is no change of the user's and asks nothing.
        if (state.Stored.IsConverted != "T") state.Stored.ConvertPeriod.clear();
    } else if (Blank(p.ConvertPeriod)) {
        prompter.Warning(kCutOff);
        return ParameterClose::StayOpen;
    }
    if (BonusDateOutsideYear(p, session)) prompter.Warning(BonusDateMessage(session));
    // Answering No stores just the income-tax flag on top of Stored in its own transaction; Stored
    // is updated after the commit, so the flag no longer counts as a pending change.
    if (p.IncomeTax == "T" && !prompter.AskYesNo(kIncomeTax)) {
        p.IncomeTax = QStringLiteral("F");
        // Only the answer is stored here; the other changes still wait for "Save Record ? ".
        IrasParameters answer = state.Stored;
        answer.IncomeTax = p.IncomeTax;
        try {
            Transaction t(c);
            StoreYearRow(c, answer, session, prompter);
            t.Commit();
            state.Stored.IncomeTax = p.IncomeTax;
        } catch (const DbError& e) {
            prompter.Error(e.Message);
            return ParameterClose::StayOpen;
        }
    }
    // Runs before the save question: Yes returns to the authorised person field and No ends the
    // program, and neither saves nor discards pending edits.
    if (Item5Incomplete(p))
        return prompter.AskYesNo(kItem5) ? ParameterClose::FocusAuthorisedPerson
                                         : ParameterClose::EndProgram;
    // On Yes, the row and COMPUTE_RESIDENCE are written in one transaction. PAYPARA is updated on
    // every row and gets one inserted when it has none, and the module starts only after the
    // commit. On No, Row reverts to Stored.
    if (state.Changed()) {
        if (prompter.AskYesNo(QStringLiteral("Save Record ? "))) {
            try {
                Transaction t(c);
                StoreYearRow(c, p, session, prompter);
                const QString residence =
                    state.ComputeResidence ? QStringLiteral("T") : QStringLiteral("F");
                if (Execute(c, QStringLiteral("UPDATE PAYPARA SET COMPUTE_RESIDENCE = :V"),
                            {{"V", residence}}) == 0)
                    InsertRow(c, QStringLiteral("PAYPARA"), {{"COMPUTE_RESIDENCE", residence}});
                t.Commit();
            } catch (const DbError& e) {
                prompter.Error(e.Message);
                return ParameterClose::StayOpen;
            }
            state.Stored = p;
            module.CreateAndRelease(c, session, prompter);
        } else {
            state.Row = state.Stored;
        }
    }
    // The reference INCLUDE2 is stored separately in its own transaction, whatever the answer to
    // the save question above.
    if (state.ReferenceInclude2 != state.StoredReferenceInclude2) {
        try {
            Transaction t(c);
            Execute(c, QStringLiteral("UPDATE IR8APARA SET INCLUDE2 = :V WHERE YEAR = :YEAR"),
                    {{"V", state.ReferenceInclude2}, {"YEAR", ReferenceParameterYear}});
            t.Commit();
            state.StoredReferenceInclude2 = state.ReferenceInclude2;
        } catch (const DbError& e) {
            prompter.Error(e.Message);
            return ParameterClose::StayOpen;
        }
    }
    return ParameterClose::Closed;
}

}  // namespace ye
