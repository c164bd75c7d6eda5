/*
 * Gathers the per-employee figures the submission files report. The constructor reads the year's
 * IR8APARA bonus settings, the user's IR8AR records, and the IRDX8A, IRREFUND and APPD8B rows into
 * hashes keyed by employee code. Payroll presence and monthly CPF are read only on first demand
 * and cached in payrollSummary_ and monthly_, which is why QualifiesForIr8s and MonthlyCpfOf are
 * not const. Monthly CPF comes from the IR8S table when the employee has a January row there, and
 * otherwise from YTDEMPL sums with bonus adjustments to the additional-wage column. Free helpers
 * derive the residence annual value, the share bands and the share section amounts.
 */
#include "submission/employee_figures.h"

#include "data/dialect.h"
#include "data/query.h"
#include "submission/employee_rules.h"
#include "util/date.h"

#include <cmath>

namespace ye::submission {

namespace {

// Null columns are not set, so the record keeps its defaults for them. Only the columns named by
// ir8a::ColumnName are read.
ir8a::Ir8arRecord RecordOf(const Row& r) {
    ir8a::Ir8arRecord rec;
    rec.EmpCode = r.Text("EMPCODE");
    rec.Type = r.Text("TYPE");
    rec.BatchInd = r.Text("BATCH_IND");
    for (int i = 0; i < ir8a::ColumnCount; ++i) {
        const auto col = static_cast<ir8a::Col>(i);
        const QString name = QString::fromLatin1(ir8a::ColumnName(col));
        if (!r.IsNull(name)) rec.Set(col, r.Amount(name));
    }
    return rec;
}

// The keys must match the IRDX8A column names exactly as stored, so they stay as written even
// where they differ from the field names.
Appendix8aRow AppendixRowOf(const Row& r) {
    Appendix8aRow a;
    a.EmpCode = r.Text("EMPCODE");
    a.RecId = r.Text("REC_ID");
    a.Addr1 = r.Text("ADDR1");
    a.Addr2 = r.Text("ADDR2");
    a.Addr3 = r.Text("ADDR3");
    a.Postal = r.Text("POSTAL");
    a.OccpFrom = r.Date("OCCP_FROM");
    a.OccpTo = r.Date("OCCP_TO");
    a.NoOfDay = r.Amount("NO_OF_DAY");
    a.NoOfEmpShare = static_cast<int>(r.Int("NO_OF_EMP_SHARE"));
    a.AvRentEmployer = r.Amount("AV/RENT_EMPLOYER");
    a.AvRentEmployee = r.Amount("AV/RENT_EMPLOYEE");
    a.AvRentEmployee1 = r.Amount("AVRENT_EMPLOYEE1");
    a.FurnitureIndicator = r.Text("FURNITURE_INDICATOR");
    a.QhqStatus = r.Text("QHQ_STATUS");
    a.FurnitureValue = r.Amount("FURNITURE_VALUE");
    a.FurnitureRent = r.Amount("FURNITURE_RENT");
    a.ResidenceValue = r.Amount("RESIDENCE_VALUE");
    a.PublicUtilities = r.Amount("PUBLICUTILITIES");
    a.Suitcase = r.Amount("SUITCASE");
    a.Tel = r.Amount("TEL");
    a.Pager = r.Amount("PAGER");
    a.GolfBag = r.Amount("GOLFBAG");
    a.Camera = r.Amount("CAMERA");
    a.Driver = r.Amount("DRIVER");
    a.Upkeep = r.Amount("UPKEEP");
    a.Servant = r.Amount("SERVANT");
    a.HotelAccommodation = r.Amount("HOTEL_ACCOMMODATION");
    a.HotelAmt = r.Amount("HOTEL_AMT");
    a.CostOfHome = r.Amount("COST_OF_HOME");
    a.HomePassageSelf = r.Amount("HOME_PASSAGE_SELF");
    a.HomePassageWife = r.Amount("HOME_PASSAGE_WIFE");
    a.HomePassageChild = r.Amount("HOME_PASSAGE_CHILD");
    a.InterestPayment = r.Amount("INTEREST_PAYMENT");
    a.InterestPayment1 = r.Amount("INTEREST_PAYMENT1");
    a.LifeInsurance = r.Amount("LIFE_INSURANCE");
    a.LifeInsurance1 = r.Amount("LIFE_INSURANCE1");
    a.FreeHoliday = r.Amount("FREE_HOLIDAY");
    a.FreeHoliday1 = r.Amount("FREE_HOLIDAY1");
    a.EducationalExpense = r.Amount("EDUCATIOANL_EXPENSE");
    a.EducationalExpense1 = r.Amount("EDUCATIOANL_EXPENSE1");
    a.NonMonetaryAward = r.Amount("NON_MONETORY_AWARD");
    a.NonMonetaryAward1 = r.Amount("NON_MONETORY_AWARD1");
    a.ClubFee = r.Amount("CLUD_FEE");
    a.ClubFee1 = r.Amount("CLUD_FEE1");
    a.AssetGain = r.Amount("ASSET_GAIN");
    a.AssetGain1 = r.Amount("ASSET_GAIN1");
    a.VehicleCost = r.Amount("VEHICLE_COST");
    a.VehicleCost1 = r.Amount("VEHICLE_COST1");
    a.CarBenefit = r.Amount("CAR_BENEFIT");
    a.CarBenefit1 = r.Amount("CAR_BENEFIT1");
    a.OtherBenefit = r.Amount("OTHER_BENEFIT");
    a.OtherBenefit1 = r.Amount("OTHER_BENEFIT1");
    return a;
}

// Prices, market values and share counts are read as floating values; the section amounts are read
// as Money.
ShareRow ShareRowOf(const Row& r) {
    ShareRow s;
    s.EmpNo = r.Text("EMP_NO");
    s.Type = r.Text("TYPE");
    s.RcbNo = r.Text("RCB_NO");
    s.CompanyName = r.Text("COMPY_NAME");
    s.ShareType = r.Text("SHARE_TYPE");
    s.GrpId = static_cast<int>(r.Int("GRPID"));
    s.IncNo = r.Int("INC_NO");
    s.DateSog = r.Date("DATE_SOG");
    s.DateEso = r.Date("DATE_ESO");
    s.PriceSo = r.Float("PRICE_SO");
    s.MktValSog = r.Float("MKT_VAL_SOG");
    s.MktValEso = r.Float("MKT_VAL_ESO");
    s.NumShareAcq = r.Float("NUM_SHARE_ACQ");
    s.Eesop = r.Amount("EESOP");
    s.Csop = r.Amount("CSOP");
    s.Eris = r.Amount("ERIS");
    s.GrossNqte = r.Amount("GROSS_NQTE");
    s.GrossSog = r.Amount("GROSS_SOG");
    return s;
}

// For example, ("2014", 3) gives "201403". The zero padding makes string comparison of periods
// follow calendar order, which BonusAdjustment relies on.
QString MonthPeriod(const QString& year, int month) {
    return year + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

}  // namespace

// These strings serve as the column names read from IR8S and YTDEMPL and as the aliases of the
// YTDEMPL sums, so a name change affects both queries.
const char* CpfColumnName(CpfColumn column) {
    switch (column) {
    case CpfColumn::CpfOwWage:
        return "CPFOWWAGE";
    case CpfColumn::OwCpfEmper:
        return "OWCPFEMPER";
    case CpfColumn::OwCpfEmpee:
        return "OWCPFEMPEE";
    case CpfColumn::CpfAwWage:
        return "CPFAWWAGE";
    case CpfColumn::AwCpfEmper:
        return "AWCPFEMPER";
    case CpfColumn::AwCpfEmpee:
        return "AWCPFEMPEE";
    }
    return "";
}

Money ReportedMonthlyCpf(Money value) {
    return value.IsNegative() ? (-value).TruncDollars() : value;
}

// For months 1 to 11 only bonuses of that exact period count. December collects every bonus from
// December of the income year to December of the assessment year. Example with 2014 and 2015: for
// month 12, a 1000.50 bonus of 201503 adds 1000 when Paid1999 is set. A 1000 bonus of 201412 with
// PaidEarlier and BONUS_PERIOD "201412" subtracts 1000. A row matching neither rule is ignored.
Money BonusAdjustment(const BonusAdjustmentRule& rule, const std::vector<BonusRow>& rows,
                      int month) {
    const QString period = MonthPeriod(rule.IncomeYearText, month);
    const QString last = rule.AssessmentYearText + QStringLiteral("12");
    Money adjustment;
    for (const BonusRow& b : rows) {
        if (b.Period < period || b.Period > last) continue;
        if (month != 12 && b.Period != period) continue;
        const Money bonus = b.Bonus.TruncDollars();
        if (b.Period.left(4) == rule.IncomeYearText && rule.PaidEarlier &&
            b.Period <= rule.BonusPeriod)
            adjustment -= bonus;
        else if (rule.Paid1999)
            adjustment += bonus;
    }
    return adjustment;
}

// A share count below 1 gives zero and avoids dividing by it. For example, 200 days, rent 36500
// and 2 sharers in 2014 give 200 / 365 × 36500 / 2 = 10000.00, that is 1000000 cents.
Money ResidenceAnnualValue(const Appendix8aRow& row, int incomeYear) {
    if (row.NoOfEmpShare < 1) return {};
    const double days = LeapYear(incomeYear) ? 366.0 : 365.0;
    const double value =
        row.NoOfDay.ToDouble() / days * row.AvRentEmployer.ToDouble() / row.NoOfEmpShare;
    // The cents are cut on the value's decimal text (15 significant digits), so a product
    // such as 1234.9999999999998 counts as 1235.00 and not as 1234.99.
    const double shown = QString::number(value * 100.0, 'g', 15).toDouble();
    return Money::Cents(static_cast<std::int64_t>(std::trunc(shown)));
}

// These strings are the ShareRow::Type values that SectionRows compares against.
const char* ShareSectionType(ShareSection section) {
    switch (section) {
    case ShareSection::A:
        return "A_ESOP";
    case ShareSection::B:
        return "B_EESOP";
    case ShareSection::C:
        return "C_CSOP";
    case ShareSection::D:
        return "D_ERIS";
    }
    return "";
}

// Only ESOP grants dated before 1 January 2003 count as early.
bool ShareRow::EarlyGrant() const {
    return ShareType == QLatin1String("ESOP") && DateBefore(DateSog, QDate(2003, 1, 1));
}

// Section A has no amount column of its own and always gives zero.
Money ShareRow::SectionAmount(ShareSection section) const {
    switch (section) {
    case ShareSection::A:
        return {};
    case ShareSection::B:
        return Eesop;
    case ShareSection::C:
        return Csop;
    case ShareSection::D:
        return Eris;
    }
    return {};
}

// Gives five bands of five group ids each: 1–5, 6–10, 11–15, 16–20 and 21–25. A group id outside 1
// to 25 falls in no band.
std::vector<ShareBand> ShareBands() {
    std::vector<ShareBand> bands;
    for (int k = 1; k <= 5; ++k) bands.push_back({k, 5 * (k - 1) + 1, 5 * k});
    return bands;
}

// The IR8APARA flags count only when their text is exactly "T".
EmployeeFigures::EmployeeFigures(Connection& c, const SessionContext& session)
    : c_(c), session_(session) {
    const QString year = session.IncomeYearText;
    const Row para = SelectOne(
        c,
        QStringLiteral("SELECT PAID_1997_1998, BONUS_PAID_1999, BONUS_PERIOD FROM IR8APARA "
                       "WHERE YEAR = :YEAR"),
        {{"YEAR", year}});
    bonusRule_ = {year, session.AssessmentYearText,
                  para.Text("PAID_1997_1998") == QLatin1String("T"),
                  para.Text("BONUS_PAID_1999") == QLatin1String("T"), para.Text("BONUS_PERIOD")};

    for (const Row& r : StreamRows(c, QStringLiteral("SELECT * FROM IR8AR WHERE USERID = :USERID"),
                                   {{"USERID", session.UserId}})) {
        ir8a::Ir8arRecord rec = RecordOf(r);
        // Benefits in kind are flagged from every record of the user, including those whose TYPE
        // is neither "C" nor "L" and which are then dropped.
        if (!rec.Get(ir8a::Col::VALUEINKIND).IsZero()) anyBenefitInKind_ = true;
        // QHash::insert replaces an existing entry, so a later record with the same EMPCODE and
        // type wins.
        if (rec.Type == QLatin1String("C"))
            main_.insert(rec.EmpCode, std::move(rec));
        else if (rec.Type == QLatin1String("L"))
            supplement_.insert(rec.EmpCode, std::move(rec));
    }

    for (const Row& r : StreamRows(
             c, QStringLiteral("SELECT * FROM IRDX8A WHERE YEAR = :YEAR ORDER BY EMPCODE, REC_ID"),
             {{"YEAR", year}})) {
        Appendix8aRow row = AppendixRowOf(r);
        // A REC_ID "O" row supplies the IR8S particulars and is still kept among the employee's
        // appendix rows. The ORDER BY keeps each employee's rows in REC_ID order.
        if (row.RecId == QLatin1String("O")) {
            Ir8sParticulars p;
            p.Exists = true;
            p.OverseaFrom = r.Date("OVERSEA_FROM");
            p.OverseaTo = r.Date("OVERSEA_TO");
            p.OverseaContribute = r.Text("OVERSEA_CONTRIBUTE");
            p.IsCapping = r.Text("IS_CAPPING");
            p.PrContStatus = r.Text("PR_CONT_STATUS");
            particulars_.insert(row.EmpCode, p);
        }
        appendix_[row.EmpCode].push_back(std::move(row));
    }

    for (const Row& r :
         StreamRows(c,
                    QStringLiteral("SELECT * FROM IRREFUND WHERE YEAR1 = :YEAR ORDER BY "
                                   "EMPCODE, RECNO"),
                    {{"YEAR", year}})) {
        ir8a::RefundRow f;
        f.RecNo = r.Int("RECNO");
        f.AddWages = r.Amount("ADD_WAGES");
        f.ErRefund = r.Amount("ER_REFUND");
        f.ErInt = r.Amount("ER_INT");
        f.EeRefund = r.Amount("EE_REFUND");
        f.EeInt = r.Amount("EE_INT");
        f.AddFromDate = r.Date("ADD_FROM_DATE");
        f.AddToDate = r.Date("ADD_TO_DATE");
        f.AddPayDate = r.Date("ADD_PAY_DATE");
        f.RefundEeDate = r.Date("REFUND_EE_DATE");
        f.RefundErDate = r.Date("REFUND_ER_DATE");
        // Refunds are keyed by EMPCODE and kept in RECNO order, which the IR8S file keeps.
        refunds_[r.Text("EMPCODE")].push_back(f);
    }

    // Rows with no shares acquired are excluded here, so BandShares and SectionRows never see
    // them.
    for (const Row& r : StreamRows(
             c,
             QStringLiteral("SELECT * FROM APPD8B WHERE ") + QuoteName("YEAR") +
                 QStringLiteral(" = :YEAR AND NUM_SHARE_ACQ <> 0 ORDER BY EMP_NO, GRPID, INC_NO"),
             {{"YEAR", year}})) {
        ShareRow s = ShareRowOf(r);
        shares_[s.EmpNo].push_back(std::move(s));
    }
}

const ir8a::Ir8arRecord* EmployeeFigures::MainRecord(const QString& empNo) const {
    const auto it = main_.constFind(empNo);
    // The pointer points into main_ and is valid only while main_ is unchanged.
    return it == main_.constEnd() ? nullptr : &*it;
}

const ir8a::Ir8arRecord* EmployeeFigures::SupplementRecord(const QString& empNo) const {
    const auto it = supplement_.constFind(empNo);
    return it == supplement_.constEnd() ? nullptr : &*it;
}

Ir8sParticulars EmployeeFigures::Particulars(const QString& empNo) const {
    // An unknown employee gets a default-constructed value.
    return particulars_.value(empNo);
}

const std::vector<ir8a::RefundRow>& EmployeeFigures::Refunds(const QString& empNo) const {
    // The static empty vector lets a reference be returned for an employee without refunds.
    static const std::vector<ir8a::RefundRow> none;
    const auto it = refunds_.constFind(empNo);
    return it == refunds_.constEnd() ? none : *it;
}

void EmployeeFigures::LoadPayrollSummary() {
    // The same rows as the IR8A run's header sums: the year's pay runs of the run's payroll
    // company (those without a company when none is chosen).
    QSet<QString> present;
    // COALESCE makes a null COMPANY match the empty filter used when no company is chosen.
    for (const Row& r : StreamRows(
             c_,
             QStringLiteral("SELECT EMPCODE FROM P_HTRX WHERE PERIOD BETWEEN :P1 AND :P2 AND "
                            "COALESCE(COMPANY, '') = :COMPANY GROUP BY EMPCODE"),
             {{"P1", session_.IncomeYearText + "01"},
              {"P2", session_.IncomeYearText + "12"},
              {"COMPANY", session_.PayrollCompanyFilter}}))
        present.insert(r.Text("EMPCODE"));
    payrollSummary_ = std::move(present);
}

// An employee without a "C" record never qualifies. A non-zero employer or employee refund
// qualifies at once, before payroll is checked. Otherwise an employee present in the year's
// payroll qualifies by the IR8AR amounts alone, and an absent one by an overseas start date alone.
// For example, a non-zero VARIANCE with no payroll rows and no OVERSEA_FROM gives false.
bool EmployeeFigures::QualifiesForIr8s(const QString& empNo) {
    const ir8a::Ir8arRecord* main = MainRecord(empNo);
    if (!main) return false;
    for (const ir8a::RefundRow& f : Refunds(empNo))
        if (!f.ErRefund.IsZero() || !f.EeRefund.IsZero()) return true;
    const bool amounts = !main->Get(ir8a::Col::PAYMENT_IN_LIEU).IsZero() ||
                         !main->Get(ir8a::Col::VARIANCE).IsZero() ||
                         !main->Get(ir8a::Col::VOLEMPEE).IsZero();
    const bool overseas = Particulars(empNo).OverseaFrom.isValid();
    if (!amounts && !overseas) return false;
    // The payroll set is read once, and only when some employee gets this far.
    if (!payrollSummary_) LoadPayrollSummary();
    return payrollSummary_->contains(empNo) ? amounts : overseas;
}

// Reads in one batch only the employees not yet cached; when all are cached, no query runs.
void EmployeeFigures::LoadMonthlyCpf(const QStringList& employees) {
    QStringList missing;
    for (const QString& e : employees)
        if (!monthly_.contains(e)) missing << e;
    if (!missing.isEmpty()) ReadMonthly(missing);
}

MonthlyCpf EmployeeFigures::MonthlyCpfOf(const QString& empNo) {
    if (!monthly_.contains(empNo)) ReadMonthly({empNo});
    return monthly_.value(empNo);
}

void EmployeeFigures::ReadMonthly(const QStringList& employees) {
    const QSet<QString> wanted(employees.begin(), employees.end());
    const QString year = session_.IncomeYearText;
    const QVariantMap range{{"P1", year + "01"}, {"P2", year + "12"}};
    // One employee is read with his key; many in one pass over the year's rows.
    const bool one = employees.size() == 1;
    QVariantMap params = range;
    QString only;
    if (one) {
        params.insert("EMPCODE", employees.first());
        only = QStringLiteral(" AND EMPCODE = :EMPCODE");
    }
    // "201403" in year 2014 gives index 2. A period of another year or a month outside 1 to 12
    // gives -1 and the row is skipped.
    auto periodIndex = [&](const QString& period) {
        const int m = period.mid(4, 2).toInt();
        return period.left(4) == year && m >= 1 && m <= 12 ? m - 1 : -1;
    };

    QHash<QString, std::array<std::array<Money, CpfColumnCount>, 12>> ir8s;
    // IR8S is read first because a January row there makes the whole year come from IR8S; the
    // YTDEMPL and bonus reads below skip such employees. Months without IR8S rows stay zero. An
    // employee with IR8S rows but none for January falls back entirely to YTDEMPL.
    QSet<QString> ir8sJanuary;
    for (const Row& r : StreamRows(
             c_, QStringLiteral("SELECT * FROM IR8S WHERE PERIOD >= :P1 AND PERIOD <= :P2") + only,
             params)) {
        const QString emp = r.Text("EMPCODE");
        if (!wanted.contains(emp)) continue;
        const int m = periodIndex(r.Text("PERIOD"));
        if (m < 0) continue;
        if (m == 0) ir8sJanuary.insert(emp);
        auto& months = ir8s[emp];
        // A later row of the same period replaces the values of an earlier one.
        for (CpfColumn col : CpfColumns)
            months[static_cast<size_t>(m)][static_cast<size_t>(col)] =
                r.Amount(QString::fromLatin1(CpfColumnName(col)));
    }

    // Gives "SUM(CPFOWWAGE) AS CPFOWWAGE" and so on, so the summed columns are read by the same
    // names as the table's own.
    QStringList sums;
    for (CpfColumn col : CpfColumns) {
        const QString name = QString::fromLatin1(CpfColumnName(col));
        sums << QStringLiteral("SUM(%1) AS %1").arg(name);
    }
    QHash<QString, std::array<std::array<Money, CpfColumnCount>, 12>> ytd;
    for (const Row& r :
         StreamRows(c_,
                    QStringLiteral("SELECT EMPCODE, PERIOD, ") + sums.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM YTDEMPL WHERE PERIOD >= :P1 AND PERIOD <= :P2") +
                        only + QStringLiteral(" GROUP BY EMPCODE, PERIOD"),
                    params)) {
        const QString emp = r.Text("EMPCODE");
        if (!wanted.contains(emp) || ir8sJanuary.contains(emp)) continue;
        const int m = periodIndex(r.Text("PERIOD"));
        if (m < 0) continue;
        auto& months = ytd[emp];
        for (CpfColumn col : CpfColumns)
            months[static_cast<size_t>(m)][static_cast<size_t>(col)] =
                r.Amount(QString::fromLatin1(CpfColumnName(col)));
    }

    // The bonus range runs to December of the assessment year, matching the last period
    // BonusAdjustment accepts.
    QVariantMap bonusParams{{"P1", year + "01"}, {"P2", session_.AssessmentYearText + "12"}};
    if (one) bonusParams.insert("EMPCODE", employees.first());
    QHash<QString, std::vector<BonusRow>> bonuses;
    for (const Row& r : StreamRows(
             c_,
             QStringLiteral("SELECT EMPCODE, PERIOD, BONUS FROM EMPBONUS WHERE PERIOD >= :P1 AND "
                            "PERIOD <= :P2") +
                 only + QStringLiteral(" ORDER BY EMPCODE, PERIOD, CYCLE"),
             bonusParams)) {
        const QString emp = r.Text("EMPCODE");
        if (!wanted.contains(emp) || ir8sJanuary.contains(emp)) continue;
        bonuses[emp].push_back({r.Text("PERIOD"), r.Amount("BONUS")});
    }

    for (const QString& emp : employees) {
        MonthlyCpf m;
        if (ir8sJanuary.contains(emp)) {
            m.FromIr8sTable = true;
            m.Values = ir8s.value(emp);
        } else {
            m.Values = ytd.value(emp);
            const auto& rows = bonuses[emp];
            // Only CPFAWWAGE is adjusted. Each month's adjustment is taken over all of the
            // employee's bonus rows.
            if (!rows.empty())
                for (int month = 1; month <= 12; ++month)
                    m.Values[static_cast<size_t>(month - 1)]
                            [static_cast<size_t>(CpfColumn::CpfAwWage)] +=
                        BonusAdjustment(bonusRule_, rows, month);
        }
        // Employees with no rows are cached as all-zero figures, so they are not read again.
        monthly_.insert(emp, m);
    }
}

const std::vector<Appendix8aRow>& EmployeeFigures::Appendix8aRows(const QString& empNo) const {
    static const std::vector<Appendix8aRow> none;
    const auto it = appendix_.constFind(empNo);
    return it == appendix_.constEnd() ? none : *it;
}

// Sums the shares of every employee in the band, not of a single employee.
double EmployeeFigures::BandShares(const ShareBand& band) const {
    double sum = 0;
    for (const auto& rows : shares_)
        for (const ShareRow& s : rows)
            if (s.GrpId >= band.FirstGroup && s.GrpId <= band.LastGroup) sum += s.NumShareAcq;
    return sum;
}

// Rows come in GRPID, INC_NO order, as the constructor's query sorted them.
std::vector<ShareRow> EmployeeFigures::SectionRows(const QString& empNo, ShareSection section,
                                                   const ShareBand& band) const {
    std::vector<ShareRow> out;
    const auto it = shares_.constFind(empNo);
    if (it == shares_.constEnd()) return out;
    const QLatin1String type(ShareSectionType(section));
    for (const ShareRow& s : *it)
        if (s.Type == type && s.GrpId >= band.FirstGroup && s.GrpId <= band.LastGroup)
            out.push_back(s);
    return out;
}

}  // namespace ye::submission
