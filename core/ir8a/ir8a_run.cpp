/*
 * Computes the IR8A rows of the running user for one income year and writes them back to the
 * database. Create loads the parameter rows and refills the year's MOSQ split in CONTR_FUND.
 * RunIr8aComputation then reads the source tables into Sources under a read snapshot, reads the
 * user's employees and walks them twice: BonusPass1 and AggregateEmployee fill the "C" and "L"
 * Ir8arRecord maps, and BonusPass2 and NextYearCommission adjust them. IRDX8A and IR8AREC rows are
 * held in irdx_ and benefitLines_ as pending changes, and the Ir8aSteps hooks add share gains,
 * appendix and residence values, merging and adjustments. Flush writes everything in one
 * transaction.
 */
#include "ir8a/ir8a_run.h"

#include "app/query_clause.h"
#include "data/catalogue.h"
#include "data/number_check.h"
#include "data/sharing.h"
#include "data/row_writer.h"
#include "util/date.h"
#include "util/number.h"

namespace ye::ir8a {

namespace {

// Yearly sums per employee of the P_HTRX columns, limited to the run's company; Mso holds the sum
// of ANLV_BAL.
struct HeaderSums {
    Money Basic, ShiftAmt, GrossWage, CpfEmper, Sdf, Fwl, TotalNpl, CpfEmpee, CpfWage, OtAmt, Mso,
        RestAmt;
};
// One employee's summed amount for one allowance or deduction code.
struct CodeAmount {
    QString Code;
    Money Amount;
};
// One employee's summed amount for one code in one period, used by bonus pass 1.
struct PeriodCodeAmount {
    QString Period, Code;
    Money Amount;
};
// One employee's YTDEMPL bonus sums for one period: bonus paid, employee CPF and employer CPF on
// it.
struct BonusRow {
    QString Period;
    Money BonusP, BonusPee, BonusPer;
};
// A summed OT or shift amount keyed by its OTTYPE or SHIFT_STATUS number.
struct TypeAmount {
    int Type;
    Money Amount;
};

// IS_TAX is kept as a number by the payroll product and compared as text ("6", "41").
QString TaxLineText(const QVariant& v) {
    // A NULL IS_TAX gives an empty text, which matches no tax line that the code tests.
    if (v.isNull()) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A numeric value prints without a trailing fraction, so 6.0 becomes "6" and 41.0 becomes
    // "41"; a value stored as text is only trimmed.
    if (ok && v.typeId() != QMetaType::QString) return QString::number(d, 'g', 15);
    return v.toString().trimmed();
}

// Money has no absolute value of its own here; deductions are stored negative and are turned
// positive through this helper.
Money Abs(Money m) {
    return m.IsNegative() ? -m : m;
}

}  // namespace

// A pending change wins over the stored value, so a value set earlier in the run is what later
// steps read. A change held as Money is returned as is, and any other variant is converted from a
// double. With no change and no stored row the result is 0.
Money IrdxRow::AmountOf(const QString& column) const {
    const auto it = Changes.constFind(column);
    if (it != Changes.constEnd()) {
        if (it->metaType() == QMetaType::fromType<Money>()) return it->value<Money>();
        return Money::FromDouble(it->toDouble());
    }
    return Original.IsEmpty() ? Money() : Original.Amount(column);
}

// Everything the run reads before its employee loop, loaded once by LoadSources and keyed by
// employee code unless noted. OtTax and ShiftTax keep the IS_TAX of the first row read for each
// type, and FirstOtTax and FirstShiftTax the IS_TAX of the very first row. ContrFund keeps the
// first row per EMP_NO in CATEGORY order. Ir21, Amended and MergeFirst are plain membership sets.
struct Ir8aRun::Sources {
    QHash<QString, HeaderSums> Header;
    QHash<QString, std::vector<CodeAmount>> Allowances;
    QHash<QString, std::vector<TypeAmount>> Ot, Shift;
    QHash<QString, std::pair<Money, Money>> Converted;  // shift, OT
    QHash<QString, std::vector<PeriodCodeAmount>> Bonus1;
    QHash<QString, std::vector<BonusRow>> Bonus2;
    QHash<QString, std::vector<CodeAmount>> NextYear;
    QHash<QString, QString> TaxLine;  // ALLOW_CODE of the year -> IS_TAX
    QHash<int, int> OtTax, ShiftTax;
    std::optional<int> FirstOtTax, FirstShiftTax;
    int RestdayTax = 0;
    QHash<QString, std::pair<Money, Money>> ContrFund;  // EMP_NO -> CODE1_AMT, CODE2_AMT
    QSet<QString> Ir21, Amended, MergeFirst;
};

// A null steps pointer is replaced by the object's own noSteps_, so every later steps_-> call can
// run without a null check.
Ir8aRun::Ir8aRun(Connection& c, const SessionContext& session, Prompter& prompter,
                 Progress& progress, CpfExcessSource* excess, Ir8aSteps* steps)
    : c_(c), session_(session), prompter_(prompter), progress_(progress), excess_(excess),
      steps_(steps ? steps : &noSteps_) {
    year_ = session.IncomeYearText;
    // The year is carried as text; nextYear_ is its successor as text, so "2023" gives "2024".
    nextYear_ = QString::number(year_.toInt() + 1);
    company_ = session.PayrollCompanyFilter;
    daysInYear_ = LeapYear(year_.toInt()) ? 366 : 365;
}

Ir8aRun::~Ir8aRun() = default;

// Reads the fixed reference row of IR8APARA, the PAYPARA1 row of the year and the IR8APARA row of
// the year, then refills the MOSQ split. A missing PAYPARA1 row only warns; a missing IR8APARA row
// or any DbError fails. created_ is set only on full success, so RunIr8aComputation tries again on
// its next call.
bool Ir8aRun::Create() {
    try {
        reference_ = SelectOne(c_, QStringLiteral("SELECT * FROM IR8APARA WHERE YEAR = :YEAR"),
                               {{"YEAR", "9998"}});
        paypara1_ = SelectOne(c_, QStringLiteral("SELECT * FROM PAYPARA1 WHERE YEAR = :YEAR"),
                              {{"YEAR", year_}});
        if (paypara1_.IsEmpty())
            prompter_.Warning(QStringLiteral("Unable to locate Company Year Database!"));
        ir8apara_ = SelectOne(c_, QStringLiteral("SELECT * FROM IR8APARA WHERE YEAR = :YEAR"),
                              {{"YEAR", year_}});
        if (ir8apara_.IsEmpty()) {
            prompter_.Error(QStringLiteral(
                "Unable to locate IR8Apara Year Database!. Please setup the IRAS Parameter."));
            return false;
        }
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return false;
    }
    if (!MosqSplit()) return false;
    created_ = true;
    return true;
}

std::pair<Money, Money> MbmfSplit(const QString& period, Money a) {
    struct Step {
        const char* atLeast;
        const char* mosque;
    };
    static const Step after[] = {
        {"16", "10.75"}, {"12.50", "8.00"}, {"5", "3.60"}, {"3.50", "2.25"}};
    static const Step upTo[] = {{"11", "7.50"}, {"8.50", "5.00"}, {"4", "2.50"}};
    auto parse = [](const char* t) { return *Money::Parse(QLatin1String(t)); };
    const bool late = period > QLatin1String("200902");
    const Step* steps = late ? after : upTo;
    const int count = late ? 4 : 3;
    for (int i = 0; i < count; ++i)
        if (a >= parse(steps[i].atLeast))
            return {parse(steps[i].mosque), a - parse(steps[i].mosque)};
    const Money h = Money::FromDouble(RoundDecimals(2, a.ToDouble() / 2));
    return {a - h, h};
}

// Rebuilds the CONTR_FUND MOSQ rows of the income year from the monthly MOSQ deductions under a
// table lock and one transaction. Rows marked ADJUST = 'T' survive and their employees are left as
// they are; any error or failed check leaves the method before Commit.
bool Ir8aRun::MosqSplit() {
    // CONTR_FUND rows of the income year that the user has not overwritten are made again from
    // the year's MOSQ deductions (stored negative).
    QString join;
    QVariantMap params{{"P1", year_ + "01"}, {"P2", year_ + "12"}, {"CODE", "MOSQ"}};
    join = QStringLiteral(
        " JOIN P_HTRX H ON H.EMPCODE = A.EMPCODE AND H.CYCLE = A.CYCLE AND H.PERIOD = A.PERIOD "
        "AND COALESCE(H.COMPANY, '') = :COMPANY");
    params.insert("COMPANY", company_);
    try {
        Transaction t(c_);
        // Every user's run makes these rows again: one at a time.
        LockForRefill(c_, "CONTR_FUND");
        Execute(c_,
                QStringLiteral(
                    "DELETE FROM CONTR_FUND WHERE YEAR = :YEAR AND COALESCE(ADJUST, '') <> 'T'"),
                {{"YEAR", year_}});
        struct Fund {
            bool Exists = false;
            bool Adjust = false;
            Money Code1, Code2, Total;
        };
        // After the delete only rows with ADJUST = 'T' are left for the year, so each Fund read
        // here has Adjust set and its employee is skipped in the loop below.
        std::map<QString, Fund> funds;
        for (const Row& r : SelectRows(
                 c_,
                 QStringLiteral("SELECT EMP_NO, ADJUST, CODE1_AMT, CODE2_AMT, TOTAL_AMT FROM "
                                "CONTR_FUND WHERE YEAR = :YEAR AND CATEGORY = 'MOSQ'"),
                 {{"YEAR", year_}})) {
            Fund& f = funds[r.Text("EMP_NO")];
            f = {true, r.Text("ADJUST") == "T", r.Amount("CODE1_AMT"), r.Amount("CODE2_AMT"),
                 r.Amount("TOTAL_AMT")};
        }
        QString lastEmp;
        // Rows come sorted by employee and period, so each employee's months are added in order
        // and the UPDATE after each month holds that employee's running totals.
        for (const Row& r : SelectRows(
                 c_,
                 "SELECT A.EMPCODE, A.PERIOD, SUM(A.AMOUNT) AS AMOUNT FROM P_DTRXAW A" + join +
                     " WHERE A.ALLW_DED_CODE = :CODE AND A.PERIOD BETWEEN :P1 AND :P2 "
                     "GROUP BY A.EMPCODE, A.PERIOD ORDER BY A.EMPCODE, A.PERIOD",
                 params)) {
            const QString emp = r.Text("EMPCODE");
            Fund& f = funds[emp];
            lastEmp = emp;
            const Money c = r.Amount("AMOUNT");
            // An employee with MOSQ deductions but no row gets a zeroed row first, so the UPDATE
            // below has a row to change.
            if (!f.Exists) {
                InsertRow(c_, "CONTR_FUND",
                          {{"YEAR", year_},
                           {"EMP_NO", emp},
                           {"CATEGORY", "MOSQ"},
                           {"CODE1_AMT", 0},
                           {"CODE2_AMT", 0},
                           {"TOTAL_AMT", 0}});
                f.Exists = true;
            }
            // Adjusted employees and periods whose net MOSQ is positive (a refund) add nothing; a
            // zero period still writes the unchanged totals.
            if (f.Adjust || c > Money()) continue;
            const Money a = Abs(c);
            f.Total += a;
            const auto [mosque, rest] = MbmfSplit(r.Text("PERIOD"), a);
            f.Code1 += mosque;
            f.Code2 += rest;
            Execute(
                c_,
                QStringLiteral(
                    "UPDATE CONTR_FUND SET CODE1_AMT = :C1, CODE2_AMT = :C2, TOTAL_AMT = :T WHERE "
                    "YEAR = :YEAR AND EMP_NO = :EMP AND CATEGORY = 'MOSQ'"),
                {{"C1", QVariant::fromValue(f.Code1)},
                 {"C2", QVariant::fromValue(f.Code2)},
                 {"T", QVariant::fromValue(f.Total)},
                 {"YEAR", year_},
                 {"EMP", emp}});
        }
        // Checks the split sums of the last employee streamed against its total; a mismatch stops
        // Create before Commit.
        if (!lastEmp.isEmpty()) {
            const Fund& f = funds[lastEmp];
            if (f.Code1 + f.Code2 != f.Total) {
                prompter_.Error("Employee# " + lastEmp + " Invalid MOSQ amount found!");
                return false;
            }
        }
        t.Commit();
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return false;
    }
    return true;
}

// Replaces the whole IRASDIAGNOSTIC table with a fixed legend: a rule of 120 '=' signs, the first
// 16 legend lines, a rule of 116 '-' signs, the remaining lines and a closing rule. Adjacent
// string literals join, so an entry split over two source lines is one legend line. Any failed
// insert throws DbError, which Flush lets through.
void Ir8aRun::WriteLegend() {
    static const char* const lines[] = {
        "  SelfWifeChildOver20 : Self/Wife/Child > 20 years old",
        "  Child8To20          : Children ages 8 - 20 years old",
        "  Child3To7           : Children ages 3 - 7 years old",
        "  ChildUnder3         : Children ages < 3 years old",
        "  Plus2%Basic         : Plus 2% of Basic Salary",
        "  CostOfHome          : Cost of home leave passages and incidental",
        "  InterestPayment     : Interest payment made by the employer to the third party",
        "  LifeInsurance       : Life insurance premiums paid by employer",
        "  FreeHoliday         : Free or subsidised holidays including air passage, etc",
        "  EducationExpenses   : Education expenses including tutor provided",
        "  NonMonetaryAward    : Non monetary awards for long service (excluding awards with "
        "little commercial "
        "value)",
        "  ClubFee             : Entrance/transfer fees and annual subscription to social or "
        "recreational clubs",
        "  AssetGain           : Gains from assets",
        "  VehicleCost         : Full cost of motor vehicle given to employee",
        "  CarBenefit          : Car benefit",
        "  OtherBenefit        : Other Benefit which do not fall within the above items",
        "  FundPaidEmployer    : Contribution made by employer to any Pension/Provident Fund "
        "constituted outside "
        "Singapore",
        "  Accrued             : Amount accrued",
        "  Commission          : Gross Commission",
        "  Pension             : Pension Amount",
        "  Gratuity            : Gratuity Amount",
        "  Retirement          : Retirement Amount",
        "  Entertainment       : Entertainment Amount",
        "  Transport           : Transport Allowances",
        "  Others              : Others Amount",
        "  ValueInKind         : Value of Benefits-in-kind",
        "  Profit              : Gains/Profits from share option",
        "  Variance            : Excess/Voluntary contribution to CPF by employer (less amount "
        "refunded/to be "
        "refunded)"};
    QStringList content{QString(120, '='), QString(), "Variables :"};
    for (int i = 0; i < 16; ++i) content << QLatin1String(lines[i]);
    content << QString(116, '-');
    // The array holds 28 entries, so the std::size bound, not 29, ends this loop.
    for (int i = 16; i < 29 && i < int(std::size(lines)); ++i) content << QLatin1String(lines[i]);
    content << QString() << QString(120, '=');
    LockForRefill(c_, "IRASDIAGNOSTIC");
    Execute(c_, QStringLiteral("DELETE FROM IRASDIAGNOSTIC"));
    SqlQuery q(c_);
    q.Prepare(QStringLiteral("INSERT INTO IRASDIAGNOSTIC (CONTENT) VALUES (:C)"));
    for (const QString& line : content) {
        q.Bind("C", line);
        if (!q.Exec()) throw DbError(q.LastError());
    }
}

// Fills src_ and irdx_ from the database for the whole run; every later pass reads from these maps
// only. Amount columns are checked first from January of the income year through December of the
// next year, the widest range queried below, so a text amount stops the run with the row named
// instead of being summed as 0.
bool Ir8aRun::LoadSources() {
    src_ = std::make_unique<Sources>();
    Sources& s = *src_;
    const QString p1 = year_ + "01", p2 = year_ + "12";
    // Sums would count a text in an amount column as 0: such a row stops the run, named.
    const QString nextYearEnd = QString::number(year_.toInt() + 1) + "12";
    for (const char* table : {"P_HTRX", "P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "YTDEMPL"})
        CheckAmountColumns(c_, QLatin1String(table), {"EMPCODE", "PERIOD", "CYCLE"},
                           QStringLiteral("PERIOD BETWEEN :P1 AND :P2"),
                           {{"P1", p1}, {"P2", nextYearEnd}});
    const QString join = QStringLiteral(
        " JOIN P_HTRX H ON H.EMPCODE = A.EMPCODE AND H.CYCLE = A.CYCLE AND H.PERIOD = A.PERIOD "
        "AND COALESCE(H.COMPANY, '') = :COMPANY");
    // Queries using optionalJoin filter by company only when one is set; those using join always
    // filter, and with no company they match rows whose COMPANY is NULL or empty.
    const QString optionalJoin = company_.isEmpty() ? QString() : join;
    const QVariantMap year{{"P1", p1}, {"P2", p2}, {"COMPANY", company_}};

    progress_.Show(5, QStringLiteral("Opening file in progress,please wait !"));
    for (const Row& r : StreamRows(
             c_,
             QStringLiteral(
                 "SELECT EMPCODE, SUM(BASIC) AS BASIC, SUM(SHIFTAMT) AS SHIFTAMT, SUM(GROSS_WAGE) "
                 "AS "
                 "GROSS_WAGE, SUM(CPFEMPER) AS CPFEMPER, SUM(SDF) AS SDF, SUM(FWL) AS FWL, "
                 "SUM(TOTAL_NPL) AS TOTAL_NPL, SUM(CPFEMPEE) AS CPFEMPEE, SUM(CPF_WAGE) AS "
                 "CPF_WAGE, SUM(OTAMT) AS OTAMT, SUM(ANLV_BAL) AS MSO, SUM(RESTAMT) AS RESTAMT "
                 "FROM P_HTRX WHERE PERIOD BETWEEN :P1 AND :P2 AND COALESCE(COMPANY, '') = "
                 ":COMPANY "
                 "GROUP BY EMPCODE"),
             year)) {
        s.Header.insert(r.Text("EMPCODE"),
                        {r.Amount("BASIC"), r.Amount("SHIFTAMT"), r.Amount("GROSS_WAGE"),
                         r.Amount("CPFEMPER"), r.Amount("SDF"), r.Amount("FWL"),
                         r.Amount("TOTAL_NPL"), r.Amount("CPFEMPEE"), r.Amount("CPF_WAGE"),
                         r.Amount("OTAMT"), r.Amount("MSO"), r.Amount("RESTAMT")});
    }
    progress_.Step();
    for (const Row& r : StreamRows(
             c_,
             "SELECT A.EMPCODE, A.ALLW_DED_CODE, SUM(A.AMOUNT) AS AMOUNT FROM P_DTRXAW A" + join +
                 " WHERE A.PERIOD BETWEEN :P1 AND :P2 GROUP BY A.EMPCODE, A.ALLW_DED_CODE "
                 "ORDER BY A.EMPCODE, A.ALLW_DED_CODE",
             year))
        s.Allowances[r.Text("EMPCODE")].push_back({r.Text("ALLW_DED_CODE"), r.Amount("AMOUNT")});
    progress_.Step();
    // The tax line of every allowance code of the year, as text, drives how AggregateEmployee and
    // the bonus passes classify each code.
    for (const Row& r :
         StreamRows(c_, QStringLiteral("SELECT ALLOW_CODE, IS_TAX FROM ALLOWNCE WHERE YEAR = :Y"),
                    {{"Y", year_}}))
        s.TaxLine.insert(r.Text("ALLOW_CODE"), TaxLineText(r.Value("IS_TAX")));
    for (const Row& r :
         StreamRows(c_,
                    QStringLiteral("SELECT OTTYPE, IS_TAX FROM PPARA_OT WHERE YEAR = :Y ORDER BY "
                                   "YEAR, OTTYPE, OT_DESC"),
                    {{"Y", year_}})) {
        // Rows are ordered by type and description, so the first IS_TAX of each type is the one
        // kept, and FirstOtTax is the IS_TAX of the lowest OTTYPE.
        if (!s.FirstOtTax) s.FirstOtTax = static_cast<int>(r.Int("IS_TAX"));
        if (!s.OtTax.contains(static_cast<int>(r.Int("OTTYPE"))))
            s.OtTax.insert(static_cast<int>(r.Int("OTTYPE")), static_cast<int>(r.Int("IS_TAX")));
    }
    for (const Row& r : StreamRows(
             c_,
             QStringLiteral("SELECT SHIFT_STATUS, IS_TAX FROM PPARA_SF WHERE YEAR = :Y ORDER "
                            "BY YEAR, SHIFT_STATUS, SHIFT_DESC"),
             {{"Y", year_}})) {
        if (!s.FirstShiftTax) s.FirstShiftTax = static_cast<int>(r.Int("IS_TAX"));
        if (!s.ShiftTax.contains(static_cast<int>(r.Int("SHIFT_STATUS"))))
            s.ShiftTax.insert(static_cast<int>(r.Int("SHIFT_STATUS")),
                              static_cast<int>(r.Int("IS_TAX")));
    }
    // The tax code applied to the rest-day amount of each employee's P_HTRX sums.
    s.RestdayTax = static_cast<int>(paypara1_.Int("RESTDAY_TAX"));
    progress_.Step();

    // OT and shift detail start after the month of conversion from an older payroll.
    const bool converted = ir8apara_.Text("IS_CONVERTED") == "T";
    QString otStart = p1;
    if (converted) {
        // Only the month digits of CONVERTPERIOD are used, joined to year_: "202306" gives otStart
        // year_ + "07". A conversion month of 12 gives month "13", which is past p2, so no OT or
        // shift detail is read.
        const int m = ir8apara_.Text("CONVERTPERIOD").mid(4, 2).toInt() + 1;
        otStart = year_ + (m > 9 ? QString::number(m) : "0" + QString::number(m));
    }
    const QVariantMap otRange{{"P1", otStart}, {"P2", p2}, {"COMPANY", company_}};
    progress_.SetMessage(QStringLiteral("Opening file wwQueryOT in progress,please wait !"));
    for (const Row& r :
         StreamRows(c_,
                    "SELECT A.EMPCODE, A.OTTYPE, SUM(A.OTAMT) AS OTAMT FROM P_DTRXOT A" + join +
                        " WHERE A.PERIOD BETWEEN :P1 AND :P2 GROUP BY A.EMPCODE, A.OTTYPE "
                        "ORDER BY A.EMPCODE, A.OTTYPE",
                    otRange))
        s.Ot[r.Text("EMPCODE")].push_back({r.Text("OTTYPE").toInt(), r.Amount("OTAMT")});
    progress_.SetMessage(QStringLiteral("Opening file wwQueryShift in progress,please wait !"));
    for (const Row& r : StreamRows(
             c_,
             "SELECT A.EMPCODE, A.SHIFT_STATUS, SUM(A.SHIFTAMT) AS SHIFTAMT FROM P_DTRXSF A" +
                 join +
                 " WHERE A.PERIOD BETWEEN :P1 AND :P2 GROUP BY A.EMPCODE, A.SHIFT_STATUS "
                 "ORDER BY A.EMPCODE, A.SHIFT_STATUS",
             otRange))
        s.Shift[r.Text("EMPCODE")].push_back(
            {static_cast<int>(r.Int("SHIFT_STATUS")), r.Amount("SHIFTAMT")});
    progress_.Step();

    // Bonus pass 1 reads the bonus codes (tax line 2) paid in each period.
    QVariantMap bonusParams{{"P1", p1}, {"P2", p2}, {"Y", year_}};
    if (!company_.isEmpty()) bonusParams.insert("COMPANY", company_);
    for (const Row& r :
         StreamRows(c_,
                    "SELECT A.EMPCODE, A.PERIOD, A.ALLW_DED_CODE, SUM(A.AMOUNT) AS AMOUNT FROM "
                    "P_DTRXAW A" +
                        optionalJoin +
                        " WHERE A.PERIOD BETWEEN :P1 AND :P2 GROUP BY A.EMPCODE, A.PERIOD, "
                        "A.ALLW_DED_CODE ORDER BY A.EMPCODE, A.PERIOD, A.ALLW_DED_CODE",
                    bonusParams)) {
        const QString code = r.Text("ALLW_DED_CODE");
        // Only codes whose tax line is "2" are kept; a code with no tax line is skipped as well.
        if (s.TaxLine.value(code, QStringLiteral("\x01")) != "2") continue;
        s.Bonus1[r.Text("EMPCODE")].push_back({r.Text("PERIOD"), code, r.Amount("AMOUNT")});
    }
    // For a converted year the header OT and shift sums from January up to CONVERTPERIOD stand in
    // for the missing detail rows; this query has no company filter.
    if (converted) {
        for (const Row& r : StreamRows(
                 c_,
                 QStringLiteral("SELECT EMPCODE, SUM(SHIFTAMT) AS SHIFTAMT, SUM(OTAMT) AS OTAMT "
                                "FROM P_HTRX WHERE PERIOD BETWEEN :P1 AND :P2 GROUP BY EMPCODE"),
                 {{"P1", p1}, {"P2", ir8apara_.Text("CONVERTPERIOD")}}))
            s.Converted.insert(r.Text("EMPCODE"), {r.Amount("SHIFTAMT"), r.Amount("OTAMT")});
    }
    // The bonus rows run to December of the next year so that BonusPass2 can take bonuses paid in
    // the next year into the C record.
    QVariantMap bonus2Params{{"P1", p1}, {"P2", nextYear_ + "12"}};
    if (!company_.isEmpty()) bonus2Params.insert("COMPANY", company_);
    for (const Row& r : StreamRows(
             c_,
             "SELECT A.EMPCODE, A.PERIOD, SUM(A.BONUSP) AS BONUSP, SUM(A.BONUSPEE) AS BONUSPEE, "
             "SUM(A.BONUSPER) AS BONUSPER FROM YTDEMPL A" +
                 optionalJoin +
                 " WHERE A.PERIOD BETWEEN :P1 AND :P2 GROUP BY A.EMPCODE, A.PERIOD "
                 "ORDER BY A.EMPCODE, A.PERIOD",
             bonus2Params))
        s.Bonus2[r.Text("EMPCODE")].push_back(
            {r.Text("PERIOD"), r.Amount("BONUSP"), r.Amount("BONUSPEE"), r.Amount("BONUSPER")});
    // Next-year allowance sums; NextYearCommission keeps only the codes whose tax line of the
    // income year is "41".
    for (const Row& r : StreamRows(
             c_,
             "SELECT A.EMPCODE, A.ALLW_DED_CODE, SUM(A.AMOUNT) AS AMOUNT FROM P_DTRXAW A" + join +
                 " WHERE A.PERIOD BETWEEN :P1 AND :P2 GROUP BY A.EMPCODE, A.ALLW_DED_CODE "
                 "ORDER BY A.EMPCODE, A.ALLW_DED_CODE",
             {{"P1", nextYear_ + "01"}, {"P2", nextYear_ + "12"}, {"COMPANY", company_}}))
        s.NextYear[r.Text("EMPCODE")].push_back({r.Text("ALLW_DED_CODE"), r.Amount("AMOUNT")});

    for (const Row& r : StreamRows(
             c_,
             QStringLiteral("SELECT EMP_NO, CODE1_AMT, CODE2_AMT FROM CONTR_FUND WHERE YEAR = :Y "
                            "ORDER BY EMP_NO, CATEGORY"),
             {{"Y", year_}}))
        if (!s.ContrFund.contains(r.Text("EMP_NO")))
            s.ContrFund.insert(r.Text("EMP_NO"), {r.Amount("CODE1_AMT"), r.Amount("CODE2_AMT")});
    for (const Row& r :
         StreamRows(c_, QStringLiteral("SELECT EMP_NO FROM EMPMISC WHERE IR21 = 'T'")))
        s.Ir21.insert(r.Text("EMP_NO"));
    for (const Row& r :
         StreamRows(c_,
                    QStringLiteral("SELECT DISTINCT EMPCODE FROM IR8A_ADJ WHERE IRYEAR = :Y AND "
                                   "BATCH_IND = 'A' AND COALESCE(COMPANY_CODE, '') = :COMPANY"),
                    {{"Y", year_}, {"COMPANY", company_}}))
        s.Amended.insert(r.Text("EMPCODE"));
    for (const Row& r : StreamRows(c_, QStringLiteral("SELECT EMP_NO1 FROM EMPMERGE")))
        s.MergeFirst.insert(r.Text("EMP_NO1"));
    // Stored IRDX8A rows of the year, keyed by employee and REC_ID; Exists tells Flush that an
    // UPDATE alone is enough for them.
    for (const Row& r :
         StreamRows(c_, QStringLiteral("SELECT * FROM IRDX8A WHERE YEAR = :Y"), {{"Y", year_}})) {
        IrdxRow row;
        row.Original = r;
        row.Exists = true;
        irdx_.emplace(std::make_pair(r.Text("EMPCODE"), r.Text("REC_ID")), std::move(row));
    }
    progress_.Step();
    return true;
}

// Reads the employees granted to the session user through EMPSERV, ordered by number. When either
// range bound is given, both bounds are bound as they stand. The session's selection clause
// applies only when no company filter is set; query and hide-wage clauses always apply.
std::vector<EmployeeRow> Ir8aRun::ReadEmployees() {
    QString sql = QStringLiteral(
        "SELECT EMPLOYEE.NATIONAL_CODE AS NATIONALITY, EMPLOYEE.COMPANY_CODE, EMPLOYEE.EMP_NAME, "
        "EMPLOYEE.DOB, "
        "EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.FUND_LEVY, EMPLOYEE.SOCSO_CLASS, EMPLOYEE.NEW_IC, "
        "EMPLOYEE.FUND_CLASS, "
        "EMPLOYEE.EMP_NO, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, EMPLOYEE.LAST_PAYMENT_DATE, "
        "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.INCOME_TAX_AC_NO FROM EMPLOYEE JOIN EMPSERV ON "
        "EMPSERV.EMP_NO = "
        "EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = :USERID");
    QVariantMap params{{"USERID", session_.UserId}};
    if (!Options.EmployeeFrom.isEmpty() || !Options.EmployeeTo.isEmpty()) {
        sql += QStringLiteral(" AND EMPLOYEE.EMP_NO >= :EMPNO1 AND EMPLOYEE.EMP_NO <= :EMPNO2");
        params.insert("EMPNO1", Options.EmployeeFrom);
        params.insert("EMPNO2", Options.EmployeeTo);
    }
    const SqlClause conditions =
        company_.isEmpty()
            ? CombineClauses({session_.SelectionClause, session_.UserQueryClause,
                              HideWageClause(session_.HideWageFlag, session_.UserExclusionClause)})
            : CombineClauses({session_.UserQueryClause,
                              HideWageClause(session_.HideWageFlag, session_.UserExclusionClause)});
    sql += AndText(conditions) + QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO");
    for (auto it = conditions.Params.begin(); it != conditions.Params.end(); ++it)
        params.insert(it.key(), it.value());
    std::vector<EmployeeRow> out;
    // Every employee read is added to selected_, but one last paid before January 1 of the income
    // year is not returned.
    const QDate first(year_.toInt(), 1, 1);
    for (const Row& r : StreamRows(c_, sql, params)) {
        EmployeeRow e;
        e.EmpNo = r.Text("EMP_NO");
        e.Name = r.Text("EMP_NAME");
        e.CompanyCode = r.Text("COMPANY_CODE");
        e.PayGroup = r.Text("PAY_GROUP");
        e.IncomeTaxAcNo = r.Text("INCOME_TAX_AC_NO");
        e.Nationality = r.Text("NATIONALITY");
        e.FundClass = r.Text("FUND_CLASS");
        e.FundLevy = r.Text("FUND_LEVY");
        e.NewIc = r.Text("NEW_IC");
        e.Dob = r.Date("DOB");
        e.HiredDate = r.Date("HIRED_DATE");
        e.LastPaymentDate = r.Date("LAST_PAYMENT_DATE");
        e.TerminationDate = r.Date("TERMINATION_DATE");
        e.PrApproveDate = r.Date("PR_APPROVE_DATE");
        e.SocsoClass = r.Float("SOCSO_CLASS");
        selected_.insert(e.EmpNo);
        if (e.LastPaymentDate.isValid() && e.LastPaymentDate < first) continue;
        out.push_back(std::move(e));
    }
    return out;
}

// Counts the employees a run would produce a record for, using the same batch kind and IR21 rules
// as the main loop. It also requires gross wages above 0 in the year and excludes employees merged
// into another number. ReadEmployees fills selected_ as a side effect, which is cleared before
// returning.
int Ir8aRun::CountCertainRecords() {
    const auto numbers = [this](const QString& sql, const QVariantMap& params) {
        QSet<QString> out;
        for (const Row& r : StreamRows(c_, sql, params)) out.insert(r.Text("EMP_NO"));
        return out;
    };
    QString paidSql = QStringLiteral(
        "SELECT DISTINCT EMPCODE AS EMP_NO FROM P_HTRX WHERE PERIOD BETWEEN :P1 AND :P2 AND "
        "GROSS_WAGE > 0");
    QVariantMap paidParams{{"P1", year_ + "01"}, {"P2", year_ + "12"}};
    if (!company_.isEmpty()) {
        paidSql += QStringLiteral(" AND COALESCE(COMPANY, '') = :COMPANY");
        paidParams.insert("COMPANY", company_);
    }
    const QSet<QString> paid = numbers(paidSql, paidParams);
    const QSet<QString> mergedAway = numbers(
        QStringLiteral("SELECT EMP_NO1 AS EMP_NO FROM EMPMERGE WHERE EMP_NO1 <> EMP_NO2"), {});
    const QSet<QString> ir21 =
        numbers(QStringLiteral("SELECT EMP_NO FROM EMPMISC WHERE IR21 = 'T'"), {});
    const QSet<QString> amended =
        numbers(QStringLiteral("SELECT DISTINCT EMPCODE AS EMP_NO FROM IR8A_ADJ WHERE IRYEAR = :Y "
                               "AND BATCH_IND = 'A' AND COALESCE(COMPANY_CODE, '') = :COMPANY"),
                {{"Y", year_}, {"COMPANY", company_}});
    int count = 0;
    for (const EmployeeRow& e : ReadEmployees()) {
        if (!paid.contains(e.EmpNo) || mergedAway.contains(e.EmpNo)) continue;
        if (Options.ExcludeIr21 && ir21.contains(e.EmpNo)) continue;
        if (Options.BatchKind == "O" && amended.contains(e.EmpNo)) continue;
        if (Options.BatchKind == "A" && !amended.contains(e.EmpNo)) continue;
        ++count;
    }
    selected_.clear();
    return count;
}

// Returns the record of the employee in the "L" map when type is "L" and in the "C" map for any
// other type, adding a new record with New's starting amounts when none exists yet.
Ir8arRecord& Ir8aRun::RecordOf(const QString& empNo, const QString& type) {
    auto& rows = type == "L" ? l_rows_ : c_rows_;
    auto it = rows.find(empNo);
    if (it == rows.end()) it = rows.emplace(empNo, Ir8arRecord::New(empNo, type)).first;
    return it->second;
}

// Like RecordOf but never adds a record; null when the employee has none of that type.
Ir8arRecord* Ir8aRun::FindRecord(const QString& empNo, const QString& type) {
    auto& rows = type == "L" ? l_rows_ : c_rows_;
    const auto it = rows.find(empNo);
    return it == rows.end() ? nullptr : &it->second;
}

// Adds to BONUS and CPFEE without touching TOTAL, and creates the record even when both amounts
// are 0.
void Ir8aRun::AddToRecord(const QString& empNo, const QString& type, Money bonus, Money cpf) {
    Ir8arRecord& r = RecordOf(empNo, type);
    r.Add(Col::BONUS, bonus);
    r.Add(Col::CPFEE, cpf);
}

// Adds the amount to the named column and to TOTAL alike, so TOTAL keeps up with the column.
void Ir8aRun::AddToColumn(const QString& empNo, const QString& type, Col column, Money amount) {
    Ir8arRecord& r = RecordOf(empNo, type);
    r.Add(column, amount);
    r.Add(Col::TOTAL, amount);
}

// With create set, a missing row is made with its key columns as pending changes, so Flush inserts
// the key and writes them; Exists stays false on such a row.
IrdxRow* Ir8aRun::Irdx(const QString& empNo, const QString& recId, bool create) {
    const auto key = std::make_pair(empNo, recId);
    auto it = irdx_.find(key);
    if (it == irdx_.end()) {
        if (!create) return nullptr;
        IrdxRow row;
        row.Set("EMPCODE", empNo);
        row.Set("YEAR", year_);
        row.Set("REC_ID", recId);
        it = irdx_.emplace(key, std::move(row)).first;
    }
    return &it->second;
}

std::vector<IrdxRow*> Ir8aRun::IrdxRowsOf(const QString& empNo) {
    std::vector<IrdxRow*> rows;
    // The empty REC_ID sorts first, so lower_bound lands on the employee's first row, and the loop
    // stops at the first key of another employee.
    for (auto it = irdx_.lower_bound(std::make_pair(empNo, QString()));
         it != irdx_.end() && it->first.first == empNo; ++it)
        rows.push_back(&it->second);
    return rows;
}

void Ir8aRun::PutBenefitLine(const BenefitLine& line) {
    // The last line put or removed for a key wins; Flush writes each key once.
    benefitLines_.insert_or_assign(std::make_tuple(line.EmpCode, line.RecId, line.Code), line);
}

void Ir8aRun::RemoveBenefitLine(const QString& empNo, const QString& recId, const QString& code) {
    // A nullopt entry makes Flush delete the stored line for this key.
    benefitLines_.insert_or_assign(std::make_tuple(empNo, recId, code), std::nullopt);
}

// Sums the employee's tax-line-2 bonus codes into the C record, skipping codes that start with
// "BONUSP". When PAID_1997_1998 is "T", only periods after BONUS_PERIOD count, compared as text.
// It always calls AddToRecord, so each employee of the main pass gets a C record even with a zero
// total.
void Ir8aRun::BonusPass1(const EmployeeRow& e) {
    const bool paidEarlier = ir8apara_.Text("PAID_1997_1998") == "T";
    const QString bonusPeriod = ir8apara_.Text("BONUS_PERIOD");
    Money total;
    for (const auto& row : src_->Bonus1.value(e.EmpNo)) {
        if (row.Code.left(6) == "BONUSP") continue;
        if (!paidEarlier || row.Period > bonusPeriod) total += row.Amount;
    }
    AddToRecord(e.EmpNo, "C", total, Money());
}

// Builds the C record of one employee from the loaded sources in a fixed order: OT, shift and
// rest-day amounts are gathered by tax code; allowances go to columns or running buckets by their
// tax line; the buckets are then added, dollar columns truncated and GROSSWAGE, CPF and variance
// derived, and TOTAL added last. The Ir8aSteps hooks run only for employees of the run's own
// company. A sum out of range throws MoneyOverflow, which the caller turns into a DbError naming
// the employee.
void Ir8aRun::AggregateEmployee(const EmployeeRow& e) {
    const Sources& s = *src_;
    Money gross, bonus, commission, pension, transport, entertainment, otherAllowance, lumpSum,
        voluntaryEmployer, overseasFund, supplementaryBonus;
    bool nspSeen = false;
    Ir8arRecord& rec = RecordOf(e.EmpNo, "C");

    // Puts an OT, shift or rest-day amount into the bucket of its IS_TAX code; codes 6 and 61 both
    // go to transport.
    auto addUnderCode = [&](int code, Money amount) {
        switch (code) {
        case 1:
            gross += amount;
            break;
        case 2:
            bonus += amount;
            break;
        case 4:
            commission += amount;
            break;
        case 5:
            pension += amount;
            break;
        case 6:
        case 61:
            transport += amount;
            break;
        case 62:
            entertainment += amount;
            break;
        case 63:
            otherAllowance += amount;
            break;
        case 7:
            lumpSum += amount;
            break;
        default:
            break;  // 3 and 8 are gathered by the payroll but reach no column
        }
    };

    // For a converted year the pre-conversion OT and shift sums go under the tax code of the first
    // OT and first shift type read.
    if (ir8apara_.Text("IS_CONVERTED") == "T" && s.Converted.contains(e.EmpNo)) {
        const auto [shift, ot] = s.Converted.value(e.EmpNo);
        if (s.FirstOtTax) addUnderCode(*s.FirstOtTax, ot);
        if (s.FirstShiftTax) addUnderCode(*s.FirstShiftTax, shift);
    }
    for (const auto& ot : s.Ot.value(e.EmpNo))
        if (s.OtTax.contains(ot.Type)) addUnderCode(s.OtTax.value(ot.Type), ot.Amount);
    for (const auto& sf : s.Shift.value(e.EmpNo))
        if (s.ShiftTax.contains(sf.Type)) addUnderCode(s.ShiftTax.value(sf.Type), sf.Amount);
    const auto header = s.Header.constFind(e.EmpNo);
    const bool hasHeader = header != s.Header.constEnd();
    if (hasHeader) addUnderCode(s.RestdayTax, header->RestAmt);

    // Benefit columns of a stored "O" row are set to 0 as pending changes, so values left from an
    // earlier run are cleared unless a later step sets them again.
    if (IrdxRow* o = Irdx(e.EmpNo, "O", false)) {
        for (const char* col : {"INTEREST_PAYMENT", "LIFE_INSURANCE", "FREE_HOLIDAY", "CAR_BENEFIT",
                                "EDUCATIOANL_EXPENSE", "NON_MONETORY_AWARD", "CLUD_FEE",
                                "ASSET_GAIN", "VEHICLE_COST", "OTHER_BENEFIT", "AV/RENT_EMPLOYEE"})
            o->Set(QLatin1String(col), QVariant::fromValue(Money()));
    }

    const QString nsp1 = ir8apara_.Text("NSP1"), nsp2 = ir8apara_.Text("NSP2");
    // Fund deductions are rounded up unless the option keeps cents.
    auto fund = [&](Money m) { return Options.KeepFundCents ? m : m.RoundUp(); };
    for (const auto& [code, amount] : s.Allowances.value(e.EmpNo)) {
        const auto line = s.TaxLine.constFind(code);
        // A code without a tax line of the year adds nothing, not even to the fund columns below.
        if (line == s.TaxLine.constEnd()) continue;
        const QString t = *line;
        // Tax line "21" is held back and, unless MedisaveVariant is set, goes to the L record's
        // BONUS and TOTAL at the end.
        if (t == "21") {
            supplementaryBonus += amount;
            continue;
        }
        if (code == nsp1 || code == nsp2) {
            nspSeen = true;
            rec.Add(Col::NSPAMT, amount);
        }
        // Tax line "99" amounts are deductions stored negative, so they are negated into FUNDAMT
        // and OTHER_FUND.
        if (t == "99") {
            rec.Add(Col::FUNDAMT, -amount);
            rec.Add(Col::OTHER_FUND, -amount);
        }
        // The MOSQ deduction itself is not used: the split made by MosqSplit goes in instead,
        // CODE1_AMT to MOSQ and CODE2_AMT to FUNDAMT. With no CONTR_FUND row the error is shown
        // and the employee goes on without MOSQ amounts.
        if (code == "MOSQ") {
            const auto f = s.ContrFund.constFind(e.EmpNo);
            if (f != s.ContrFund.constEnd()) {
                rec.Add(Col::FUNDAMT, fund(f->second));
                rec.Add(Col::MOSQ, fund(f->first));
            } else {
                prompter_.Error("Employee # " + e.EmpNo +
                                " Unable to locate MENDAKI/MOSQ Fund. Please generate MENDAKI/MOSQ "
                                "Fund in MOSQ Setup.");
            }
        }
        if (code == "CDAC" || code == "EUCF" || code == "SINDA" || code == "COMC")
            rec.Add(Col::FUNDAMT, fund(-amount));
        // A fund flag is set only when the code's year sum is non-zero, so a deduction that nets
        // to 0 leaves the flag empty.
        if (!amount.IsZero()) {
            if (code == "CDAC") rec.IsCdac = "X";
            if (code == "EUCF") rec.IsEucf = "X";
            if (code == "SINDA") rec.IsSinda = "X";
            if (code == "MOSQ") rec.IsMosq = "X";
            if (code == "COMC") rec.IsComc = "X";
        }
        // The tax line checks that follow are independent of the code checks above, so one code
        // can both add to a fund column and fall into a tax line branch.
        if (t == "1") {
            gross += amount;
        } else if (t == "3") {
            rec.Add(Col::DIRECTORFEE, amount);
        } else if (t == "4") {
            rec.Add(Col::COMMISSIONAMT, amount);
        } else if (t == "5") {
            rec.Add(Col::PENSIONAMT, amount);
        } else if (t == "61") {
            transport += amount;
        } else if (t == "62") {
            entertainment += amount;
        } else if (t == "6") {
            otherAllowance += amount;
        } else if (t.startsWith('7')) {
            if (amount.IsNegative())
                prompter_.Warning("Employee#" + e.EmpNo + " PAYITEM " + code +
                                  " Invalid negative amount!");
            if (t == "71") {
                rec.Add(Col::GRATUITY1, amount);
                rec.Add(Col::GRATUITYAMT, amount);
            } else if (t == "72") {
                rec.Add(Col::GRATUITY2, amount);
                Irdx(e.EmpNo, "O", true)->Set("RETRENCH_APPROVED", "N");
            } else if (t == "73") {
                rec.Add(Col::GRATUITY3, amount);
                rec.Add(Col::GRATUITYAMT, amount);
            } else if (t == "74") {
                rec.Add(Col::GRATUITY4, amount);
                rec.Add(Col::GRATUITYAMT, amount);
            } else if (t == "75") {
                rec.Add(Col::GRATUITY5, amount);
                rec.Add(Col::GRATUITYAMT, amount);
            }
        } else if (t == "9") {
            overseasFund += amount;
        } else if (t == "8") {
            prompter_.Warning("Invalid Taxline=8. Employee#" + e.EmpNo);
        } else if (t == "11") {
            rec.Add(Col::PROFIT, amount);
        } else if (t == "10") {
            voluntaryEmployer += amount;
        }
    }

    // The overseas fund amount is written only to an "O" row that already exists, in whole
    // dollars.
    if (!overseasFund.IsZero())
        if (IrdxRow* o = Irdx(e.EmpNo, "O", false))
            o->Set("FUND_PAID_EMPLOYER", QVariant::fromValue(overseasFund.TruncDollars()));
    // Without an NSP code NSPAMT is set to 0, so it is stored as 0 rather than NULL.
    if (!nspSeen) rec.Set(Col::NSPAMT, Money());
    const bool ownCompany = e.CompanyCode == company_;
    if (ownCompany) steps_->ShareGains(*this, e, rec);

    rec.Add(Col::BONUS, bonus);
    rec.Add(Col::COMMISSIONAMT, commission);
    rec.Add(Col::PENSIONAMT, pension);
    rec.Add(Col::TRANSAMT, transport);
    rec.Add(Col::ENTERAMT, entertainment);
    // The global allowance comes from the year's IR8APARA settings and the employee's dates; see
    // GlobalAllowance.
    rec.Add(Col::OTHERAMT, TruncDollars(GlobalAllowance(
                               ir8apara_.Amount("ALLW"), ir8apara_.Text("METHOD"),
                               ir8apara_.Text("GROUPID"), e.SocsoClass, e.HiredDate,
                               e.TerminationDate, year_.toInt(), Options.NoGlobalAllowance)));
    // A positive other-allowance bucket goes to OTHERAMT; zero or negative is folded into gross
    // instead, so -50.00 lowers GROSSWAGE by 50.00.
    if (otherAllowance > Money())
        rec.Add(Col::OTHERAMT, otherAllowance);
    else
        gross += otherAllowance;
    rec.Add(Col::GRATUITYAMT, lumpSum);
    // Only columns already set are truncated, so a column never touched stays NULL.
    for (Col c : {Col::GRATUITY1, Col::GRATUITY2, Col::GRATUITY3, Col::GRATUITY4, Col::GRATUITY5,
                  Col::GRATUITYAMT, Col::DIRECTORFEE, Col::COMMISSIONAMT, Col::PENSIONAMT,
                  Col::TRANSAMT, Col::ENTERAMT, Col::OTHERAMT, Col::RETIREAMT})
        if (rec.IsSet(c)) rec.Set(c, TruncDollars(rec.Get(c)));

    // GROSSWAGE and PaidCpf come only from the P_HTRX sums; an employee without header rows keeps
    // New's starting values.
    if (hasHeader) {
        rec.PaidCpf = header->CpfEmpee.IsZero() ? "F" : "T";
        rec.Set(Col::GROSSWAGE, TruncDollars(header->Basic + header->TotalNpl + gross));
    }

    AppendixResult appendix;
    if (ownCompany) appendix = steps_->AppendixValues(*this, e, rec);
    const Money employeeVoluntary = appendix.EmployeeVoluntary;
    const Money employeeRefunds = appendix.EmployeeRefunds;
    const Money employerRefunds = appendix.EmployerRefunds;
    // CPFEE is the positive employee CPF less voluntary contributions and refunds, both from the
    // appendix hook.
    if (hasHeader)
        rec.Set(Col::CPFEE, Abs(header->CpfEmpee) - employeeVoluntary - Abs(employeeRefunds));

    // The standard branch recomputes CPFEE to subtract either the voluntary contributions or, when
    // those are 0, the refunds, not both.
    if (!Options.MedisaveVariant) {
        if (hasHeader) {
            rec.Set(Col::VARIANCE, TruncDollars(rec.Get(Col::VOLEMPER)));
            rec.Set(Col::CPFEE, !employeeVoluntary.IsZero()
                                    ? Abs(header->CpfEmpee) - employeeVoluntary
                                    : Abs(header->CpfEmpee) - Abs(employeeRefunds));
        }
        if (!employeeVoluntary.IsZero()) rec.Set(Col::VOLEMPEE, employeeVoluntary);
        if (!rec.Get(Col::VOLEMPER).IsZero()) rec.Set(Col::PAYMENT_IN_LIEU, rec.Get(Col::VOLEMPER));
        rec.Add(Col::VOLEMPER, voluntaryEmployer);
        // Variance is the voluntary employer sum less refunds, floored at 0: VOLEMPER 300.00 with
        // refunds of -500.00 gives 300.00 - 500.00, so VARIANCE is 0.
        Money variance = rec.Get(Col::VOLEMPER) - Abs(employerRefunds);
        if (variance.IsNegative()) variance = Money();
        rec.Set(Col::VARIANCE, variance);
        // A negative allowance column is moved into GROSSWAGE and zeroed: TRANSAMT -120.00 lowers
        // GROSSWAGE by 120.00 and leaves TRANSAMT 0.
        for (Col c : {Col::TRANSAMT, Col::ENTERAMT, Col::OTHERAMT, Col::COMMISSIONAMT}) {
            if (rec.Get(c).IsNegative()) {
                rec.Add(Col::GROSSWAGE, rec.Get(c));
                rec.Set(c, Money());
            }
        }
    } else {
        // The Medisave branch adds the truncated, positive ANLV_BAL sum to VARIANCE, copies its
        // absolute value to VOLEMPER, and stores the voluntary employer amount and employer
        // refunds in LEAVEPAY and FOOD.
        const Money mso = hasHeader ? Abs(TruncDollars(header->Mso)) : Money();
        rec.Set(Col::VARIANCE, TruncDollars(rec.Get(Col::VOLEMPER)) + mso);
        rec.Set(Col::VOLEMPER, Abs(rec.Get(Col::VARIANCE)));
        rec.Set(Col::LEAVEPAY, voluntaryEmployer);
        rec.Set(Col::FOOD, employerRefunds);
    }
    // TOTAL is added to, not set, so any amount a hook put in TOTAL stays; each column is
    // truncated to dollars except VALUEINKIND.
    rec.Add(Col::TOTAL,
            TruncDollars(rec.Get(Col::COMMISSIONAMT)) + TruncDollars(rec.Get(Col::PENSIONAMT)) +
                TruncDollars(rec.Get(Col::GRATUITYAMT)) + TruncDollars(rec.Get(Col::RETIREAMT)) +
                TruncDollars(rec.Get(Col::ENTERAMT)) + TruncDollars(rec.Get(Col::TRANSAMT)) +
                TruncDollars(rec.Get(Col::OTHERAMT)) + rec.Get(Col::VALUEINKIND) +
                TruncDollars(rec.Get(Col::PROFIT)) + TruncDollars(rec.Get(Col::VARIANCE)));
    if (!Options.MedisaveVariant && !supplementaryBonus.IsZero())
        AddToColumn(e.EmpNo, "L", Col::BONUS, supplementaryBonus);
}

// Moves bonus amounts between the C and L records by period and returns false only when an
// employer bonus CPF exists but the reference row has no INCLUDE2 option. A period up to
// BONUS_PERIOD (text comparison) goes to L when PAID_1997_1998 is "T"; a period of the next year
// goes to C when BONUS_PAID_1999 is "T". Other periods add nothing except their employer CPF.
bool Ir8aRun::BonusPass2(const EmployeeRow& e) {
    const bool paidEarlier = ir8apara_.Text("PAID_1997_1998") == "T";
    const bool paid1999 = ir8apara_.Text("BONUS_PAID_1999") == "T";
    const QString bonusPeriod = ir8apara_.Text("BONUS_PERIOD");
    Money lBonus, lCpf, cBonus, cCpf, employerPart;
    for (const BonusRow& row : src_->Bonus2.value(e.EmpNo)) {
        if (!row.BonusPer.IsZero()) {
            const QString include2 = reference_.Text("INCLUDE2");
            if (include2.isEmpty()) {
                prompter_.Error(QStringLiteral(
                    "Please define the BONUSP's CPF Contribution option in the IRAS Parameter!"));
                return false;
            }
            // The INCLUDE2 option here is read from the reference row, while the one tested
            // further down is the year's own row.
            if (include2 == "F") employerPart += Abs(row.BonusPer);
        }
        if (paidEarlier && row.Period <= bonusPeriod) {
            lBonus += row.BonusP;
            lCpf += Abs(row.BonusPee);
            continue;
        }
        if (paid1999 && row.Period >= nextYear_ + "01" && row.Period <= nextYear_ + "12") {
            cBonus += row.BonusP;
            cCpf += Abs(row.BonusPee);
        }
    }
    if (!employerPart.IsZero()) AddToRecord(e.EmpNo, "C", Money(), -employerPart);
    // CPF on the L bonus is moved, not copied: L BONUS 2000.00 with CPF 400.00 adds 400.00 to L
    // CPFEE and takes 400.00 off C CPFEE. INCLUDE1 = "F" drops that CPF, and a non-zero SUPP_EE on
    // the "O" row replaces the computed CPF with its absolute value.
    if (paidEarlier) {
        if (ir8apara_.Text("INCLUDE1") == "F") {
            lCpf = Money();
        } else if (const IrdxRow* o = Irdx(e.EmpNo, "O", false);
                   o && !o->AmountOf("SUPP_EE").IsZero()) {
            lCpf = Abs(o->AmountOf("SUPP_EE"));
        }
        if (!lBonus.IsZero()) AddToRecord(e.EmpNo, "L", lBonus, lCpf);
        if (!lCpf.IsZero()) AddToRecord(e.EmpNo, "C", Money(), -lCpf);
    }
    if (paid1999) {
        if (ir8apara_.Text("INCLUDE2") == "F") cCpf = Money();
        if (!cBonus.IsZero()) AddToRecord(e.EmpNo, "C", cBonus, cCpf);
    }
    // Only employees of the run's own company that have a C record get their bonus truncated and
    // the residence hook.
    if (e.CompanyCode == company_) {
        if (Ir8arRecord* c = FindRecord(e.EmpNo, "C")) {
            c->Set(Col::BONUS, TruncDollars(c->Get(Col::BONUS)));
            steps_->ResidenceValues(*this, e);
        }
    }
    return true;
}

// Commission paid next year under a code whose income-year tax line is "41" is added to the C
// record's COMMISSIONAMT and TOTAL.
void Ir8aRun::NextYearCommission(const EmployeeRow& e) {
    for (const auto& [code, amount] : src_->NextYear.value(e.EmpNo))
        if (src_->TaxLine.value(code) == "41")
            AddToColumn(e.EmpNo, "C", Col::COMMISSIONAMT, amount);
}

// Truncates every non-zero BONUS and floors a negative CPFEE at 0 over both maps. A false Step
// returns at once, leaving the remaining records as they were; the caller still flushes them.
void Ir8aRun::FinalPass() {
    for (auto* rows : {&c_rows_, &l_rows_}) {
        for (auto& [emp, r] : *rows) {
            if (!progress_.Step()) return;
            if (!r.Get(Col::BONUS).IsZero()) r.Set(Col::BONUS, TruncDollars(r.Get(Col::BONUS)));
            if (r.Get(Col::CPFEE).IsNegative()) r.Set(Col::CPFEE, Money());
        }
    }
}

// Flips the sign of every set amount in both maps except FUNDAMT, MOSQ, OVOLEMPEE and OVOLEMPER;
// unset columns stay NULL.
void Ir8aRun::NegateRecords() {
    for (auto* rows : {&c_rows_, &l_rows_})
        for (auto& [emp, r] : *rows)
            for (int i = 0; i < ColumnCount; ++i) {
                const Col c = static_cast<Col>(i);
                if (c == Col::FUNDAMT || c == Col::MOSQ || c == Col::OVOLEMPEE ||
                    c == Col::OVOLEMPER)
                    continue;
                if (r.IsSet(c)) r.Set(c, -r.Get(c));
            }
}

// Writes all results in one transaction: the legend, the user's IR8AR rows (replacing any earlier
// ones), the pending IRDX8A and IR8AREC changes and the merged employees' hired dates. A DbError
// thrown anywhere leaves before Commit.
void Ir8aRun::Flush() {
    const Dialect& d = c_.SqlDialect();
    Transaction t(c_);
    // The legend goes with the results: written in the same transaction, after the sources
    // were read.
    WriteLegend();
    Execute(c_, QStringLiteral("DELETE FROM IR8AR WHERE USERID = :USERID"),
            {{"USERID", session_.UserId}});
    // Eleven text columns come first and the amount columns follow in Col order, matching the :V0,
    // :V1 and later placeholders bound below.
    QStringList columns{"USERID", "EMPCODE", "TYPE",   "BATCH_IND", "PAIDCPF",         "ISSINDA",
                        "ISCDAC", "ISMOSQ",  "ISEUCF", "ISCOMC",    "INCOME_TAX_AC_NO"};
    for (int i = 0; i < ColumnCount; ++i) columns << ColumnName(static_cast<Col>(i));
    QStringList placeholders;
    for (int i = 0; i < columns.size(); ++i) placeholders << QStringLiteral(":V%1").arg(i);
    SqlQuery insert(c_);
    insert.Prepare("INSERT INTO IR8AR (" + columns.join(", ") + ") VALUES (" +
                   placeholders.join(", ") + ")");
    for (auto* rows : {&c_rows_, &l_rows_}) {
        for (const auto& [emp, r] : *rows) {
            const QString texts[] = {session_.UserId, r.EmpCode, r.Type,         r.BatchInd,
                                     r.PaidCpf,       r.IsSinda, r.IsCdac,       r.IsMosq,
                                     r.IsEucf,        r.IsComc,  r.IncomeTaxAcNo};
            int n = 0;
            for (const QString& text : texts) {
                insert.Bind(QStringLiteral("V%1").arg(n),
                            text.isEmpty() && n >= 4 ? QVariant() : d.BindText(text));
                ++n;
            }
            for (int i = 0; i < ColumnCount; ++i, ++n) {
                const Col c = static_cast<Col>(i);
                insert.Bind(QStringLiteral("V%1").arg(n),
                            r.IsSet(c) ? d.BindMoney(r.Get(c)) : QVariant());
            }
            if (!insert.Exec()) throw DbError(insert.LastError());
        }
    }
    for (const auto& [key, row] : irdx_) {
        // Rows with no pending change are left untouched, including stored rows read in
        // LoadSources.
        if (row.Changes.isEmpty()) continue;
        if (!row.Exists) {
            // Another user's run may add the same row at the same moment: add the key when
            // it is missing, then write the values as for a stored row.
            Execute(c_,
                    QStringLiteral("INSERT INTO IRDX8A (EMPCODE, YEAR, REC_ID) VALUES (:E, :Y, "
                                   ":R) ON CONFLICT (EMPCODE, YEAR, REC_ID) DO NOTHING"),
                    {{"E", key.first}, {"Y", year_}, {"R", key.second}});
        }
        UpdateRows(c_, QStringLiteral("IRDX8A"), row.Changes,
                   {{"EMPCODE", key.first}, {"YEAR", year_}, {"REC_ID", key.second}});
    }
    // A line keeps its ID when it is already stored.
    SqlQuery removeLine(c_), updateLine(c_), addLine(c_);
    addLine.Prepare(QStringLiteral("INSERT INTO IR8AREC (EMPCODE, YEAR, REC_ID, CODE) VALUES (:E, "
                                   ":Y, :R, :C) ON CONFLICT (EMPCODE, YEAR, REC_ID, CODE) DO "
                                   "NOTHING"));
    removeLine.Prepare(QStringLiteral(
        "DELETE FROM IR8AREC WHERE EMPCODE = :E AND YEAR = :Y AND REC_ID = :R AND CODE = :C"));
    updateLine.Prepare("UPDATE IR8AREC SET " + QuoteName("DESC") +
                       " = :D, UNIT = :U, DAY = :N, TOTAL = :T WHERE EMPCODE = :E AND YEAR = :Y "
                       "AND REC_ID = :R AND "
                       "CODE = :C");
    for (const auto& [key, line] : benefitLines_) {
        const auto& [emp, recId, code] = key;
        // A present line is added if missing and then updated; an absent one is deleted. The
        // prepared queries are reused, so each binds every placeholder again on each pass.
        SqlQuery& q = line ? updateLine : removeLine;
        q.Bind("E", d.BindText(emp))
            .Bind("Y", year_)
            .Bind("R", d.BindText(recId))
            .Bind("C", d.BindText(code));
        if (line)
            q.Bind("D", d.BindText(line->Desc))
                .Bind("U", d.BindMoney(line->Unit))
                .Bind("N", d.BindMoney(line->Day))
                .Bind("T", d.BindMoney(line->Total));
        if (line) {
            // A missing line is added first (at most once, whoever else adds it at the same
            // moment), then written as a stored one.
            addLine.Bind("E", d.BindText(emp))
                .Bind("Y", year_)
                .Bind("R", d.BindText(recId))
                .Bind("C", d.BindText(code));
            if (!addLine.Exec()) throw DbError(addLine.LastError());
        }
        if (!q.Exec()) throw DbError(q.LastError());
    }
    // Hired dates gathered for employees listed as EMP_NO1 in EMPMERGE are written back to those
    // rows.
    for (auto it = mergeHired_.begin(); it != mergeHired_.end(); ++it)
        Execute(c_, QStringLiteral("UPDATE EMPMERGE SET HIRED_DATE = :H WHERE EMP_NO1 = :E"),
                {{"H", it.value()}, {"E", it.key()}});
    t.Commit();
}

namespace {
// Builds "Employee# E100: <overflow text>." for an overflow raised while one employee was
// processed.
QString OutOfRange(const QString& empNo, const MoneyOverflow& o) {
    return QStringLiteral("Employee# %1: %2.").arg(empNo, QString::fromUtf8(o.what()));
}
}  // namespace

// Runs the whole computation and returns Failed, Stopped or Completed with counts. State from any
// earlier run is cleared first. Reading happens inside a read snapshot, owned here unless one was
// supplied; a supplied one is ended once reading is done. Stopping through progress breaks out of
// a pass but still runs FinalPass and Flush on what was built, and the result is Stopped. A
// BonusPass2 failure, DbError or overflow returns Failed without Commit.
Ir8aRunResult Ir8aRun::RunIr8aComputation() {
    Ir8aRunResult result;
    if (!created_ && !Create()) {
        result.State = RunState::Failed;
        return result;
    }
    c_rows_.clear();
    l_rows_.clear();
    irdx_.clear();
    mergeHired_.clear();
    selected_.clear();
    benefitLines_.clear();
    bool stopped = false;
    try {
        {
            std::unique_ptr<ReadSnapshot> own;
            if (!Snapshot) own = std::make_unique<ReadSnapshot>(c_);
            LoadSources();
            progress_.SetMessage(
                QStringLiteral("Opening file wwQueryYTDEMPL in progress,please wait !"));
            progress_.SetMessage(
                QStringLiteral("Opening file wwQueryEmployee in progress,please wait !"));
            employees_ = ReadEmployees();
            steps_->Prepare(*this);
            if (Snapshot) Snapshot->End();
        }

        std::vector<const EmployeeRow*> done;
        progress_.Show(static_cast<int>(employees_.size()), QStringLiteral("Printing in progress"));
        for (const EmployeeRow& e : employees_) {
            if (!progress_.Step()) {
                stopped = true;
                break;
            }
            progress_.SetMessage("Process IR8A Record for Employee : " + e.EmpNo);
            // Batch "O" skips employees with amended records and batch "A" keeps only them; any
            // other batch kind keeps everyone.
            if (Options.BatchKind == "O" && src_->Amended.contains(e.EmpNo)) continue;
            if (Options.BatchKind == "A" && !src_->Amended.contains(e.EmpNo)) continue;
            // IR21 employees are counted only when the option excludes them.
            if (src_->Ir21.contains(e.EmpNo) && Options.ExcludeIr21) {
                ++result.Ir21Count;
                continue;
            }
            if (src_->MergeFirst.contains(e.EmpNo)) mergeHired_.insert(e.EmpNo, e.HiredDate);
            try {
                // BonusPass1 runs first, so the C record already exists and holds the bonus when
                // AggregateEmployee adds to it.
                BonusPass1(e);
                AggregateEmployee(e);
            } catch (const MoneyOverflow& o) {
                throw DbError(OutOfRange(e.EmpNo, o));
            }
            // Pointers into employees_ stay valid because the vector is not changed again during
            // the run.
            done.push_back(&e);
        }

        // The second pass goes over the employees of the main pass; an IR21 employee is skipped
        // here whatever the option says.
        progress_.Show(static_cast<int>(done.size()), QStringLiteral("Printing in progress"));
        for (const EmployeeRow* e : done) {
            if (!progress_.Step()) {
                stopped = true;
                break;
            }
            if (src_->Ir21.contains(e->EmpNo)) continue;
            try {
                if (!BonusPass2(*e)) {
                    progress_.Close();
                    result.State = RunState::Failed;
                    return result;
                }
                NextYearCommission(*e);
            } catch (const MoneyOverflow& o) {
                throw DbError(OutOfRange(e->EmpNo, o));
            }
        }
        progress_.Show(static_cast<int>(c_rows_.size() + l_rows_.size()),
                       QStringLiteral("Printing in progress"));
        FinalPass();
        // The record count is taken after merging and before adjustments; NegateResults applies
        // only together with MergeAndAdjust.
        if (Options.MergeAndAdjust) {
            steps_->MergeAndClean(*this);
            result.Ir8aRecordCount = static_cast<int>(c_rows_.size() + l_rows_.size());
            if (Options.NegateResults) NegateRecords();
            result.AdjustedCount = steps_->ApplyAdjustments(*this);
        } else {
            result.Ir8aRecordCount = static_cast<int>(c_rows_.size() + l_rows_.size());
        }
        Flush();
    } catch (const DbError& e) {
        progress_.Close();
        prompter_.Error(e.Message);
        result.State = RunState::Failed;
        return result;
    } catch (const MoneyOverflow& o) {
        progress_.Close();
        prompter_.Error(QStringLiteral("IR8A totals: %1.").arg(QString::fromUtf8(o.what())));
        result.State = RunState::Failed;
        return result;
    }
    progress_.Close();
    result.State = stopped ? RunState::Stopped : RunState::Completed;
    return result;
}

// The part of the yearly global allowance due for the employee's service in the year; 0 when the
// option is off, the yearly amount is not positive, the method is neither "O" nor "H", or groupId
// is "N" with a non-zero SOCSO class.
Money GlobalAllowance(Money yearly, const QString& method, const QString& groupId,
                      double socsoClass, const QDate& hired, const QDate& termination, int year,
                      bool noGlobalAllowance) {
    if (noGlobalAllowance || yearly <= Money()) return {};
    if (groupId == "N" && QString::number(socsoClass) != "0") return {};
    const bool hiredInYear = hired.isValid() && hired.year() == year;
    const bool leftInYear = termination.isValid() && termination.year() == year;
    // Method "O" prorates by days between start and end over the year's days, adds 1, rounds to
    // cents and caps at the yearly amount. With 365.00, 2023, hired July 1: daysTo is 183, 365 x
    // 183 / 365 + 1 gives 184.00.
    if (method == "O") {
        const QDate start = hiredInYear ? hired : QDate(year, 1, 1);
        const QDate end = leftInYear ? termination : QDate(year, 12, 31);
        if (start == QDate(year, 1, 1) && end == QDate(year, 12, 31)) return yearly;
        const int days = LeapYear(year) ? 366 : 365;
        const Money value = Money::FromDouble(RoundDecimals(
            2, yearly.ToDouble() * static_cast<double>(start.daysTo(end)) / days + 1));
        return value > yearly ? yearly : value;
    }
    // Method "H" counts whole months of service at a twelfth of the yearly amount each, plus
    // partial first and last months capped at one monthly amount. With 1200.00, 2023, hired March
    // 10: months 4 to 12 give 900.00, and the hire month adds the smaller of 100.00 and
    // Dollars(22), giving 922.00.
    if (method == "H") {
        if (!hiredInYear && !leftInYear) return yearly;
        const Money monthly = Money::FromRaw(
            static_cast<std::int64_t>(std::llround(static_cast<double>(yearly.Raw()) / 12.0)));
        int count = 0;
        for (int i = 1; i <= 12; ++i) {
            // The termination month itself is not counted as whole; it adds the smaller of the
            // monthly amount and the termination day in dollars.
            if (leftInYear && i == termination.month()) break;
            if (!hiredInYear || hired.month() < i) ++count;
        }
        Money result = monthly * count;
        const int td = leftInYear ? termination.day() : 0;
        result += monthly > Money::Dollars(td) ? Money::Dollars(td) : monthly;
        // When hire and termination fall in the same month, only the termination part is added.
        if (hiredInYear && (!leftInYear || hired.month() != termination.month())) {
            const int n = MonthDays(hired.year(), hired.month()) - hired.day() + 1;
            result += monthly > Money::Dollars(n) ? Money::Dollars(n) : monthly;
        }
        return result;
    }
    return {};
}

}  // namespace ye::ir8a
