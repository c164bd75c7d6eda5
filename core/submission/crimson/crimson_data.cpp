#include "submission/crimson/crimson_data.h"

#include "data/query.h"
#include "submission/text/submission_data.h"

#include <QHash>
#include <QSet>

namespace ye::submission::crimson {

CrimsonInput ReadCrimsonInput(Connection& c, const SessionContext& session,
                              const TDataModule4& data, const QString& batchIndicator,
                              bool negateResults, const QDate& today) {
    Ir8aFileInput base = ReadIr8aFileInput(c, session, data, batchIndicator, negateResults, today);
    CrimsonInput in;
    in.IncomeYear = session.IncomeYear;
    in.Year = base.Year;
    in.Header.YearText = session.IncomeYearText;
    in.Header.Today = today;
    in.Header.BatchIndicator = batchIndicator;
    in.Header.Payer = base.Payer;
    const bool payrollCompany =
        session.SelectCompanyEnabled && !session.PayrollCompanyFilter.isEmpty();
    in.Header.CoReg = (payrollCompany ? data.PayrollCompany() : data.Paypara1()).Text("CO_REG");
    in.Header.CompanyFound = !data.Paypara1().IsEmpty();
    in.Header.ErisDate = data.Ir8apara().Date("ERIS_DATE");

    QHash<QString, ir8a::Ir8arRecord> supplement;
    for (const Row& r :
         SelectRows(c, QStringLiteral("SELECT * FROM IR8AR WHERE USERID = :USERID AND TYPE = 'L'"),
                    {{"USERID", session.UserId}})) {
        ir8a::Ir8arRecord rec;
        rec.EmpCode = r.Text("EMPCODE");
        rec.Type = r.Text("TYPE");
        for (int i = 0; i < ir8a::ColumnCount; ++i) {
            const auto col = static_cast<ir8a::Col>(i);
            const QString name = QString::fromLatin1(ir8a::ColumnName(col));
            if (!r.IsNull(name)) rec.Set(col, r.Amount(name));
        }
        supplement.insert(rec.EmpCode, rec);
    }
    QHash<QString, QString> fundDesc;
    if (!negateResults)
        for (const Row& r : SelectRows(c,
                                       QStringLiteral("SELECT EMPCODE, FUND_DESC FROM IRDX8A "
                                                      "WHERE YEAR = :YEAR AND REC_ID = 'O'"),
                                       {{"YEAR", session.IncomeYearText}}))
            fundDesc.insert(r.Text("EMPCODE"), r.Text("FUND_DESC"));
    QSet<QString> occupations;
    for (const Row& r :
         SelectRows(c, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = 'OCU'")))
        occupations.insert(r.Text("CODE"));
    // The year's pay-history totals hold an employee with pay rows of the run's company.
    QSet<QString> paid;
    for (const Row& r : SelectRows(
             c,
             QStringLiteral("SELECT DISTINCT EMPCODE FROM P_HTRX WHERE PERIOD BETWEEN :P1 AND :P2 "
                            "AND COALESCE(COMPANY, '') = :COMPANY"),
             {{"P1", data.Period1()},
              {"P2", data.Period2()},
              {"COMPANY", session.PayrollCompanyFilter}}))
        paid.insert(r.Text("EMPCODE"));

    in.Employees.reserve(base.Employees.size());
    for (Ir8aEmployee& row : base.Employees) {
        CrimsonEmployee e;
        e.Main = row.Main;
        e.Appendix = row.Appendix;
        e.FullRefund = row.RefundWithInterest;
        const QString& no = row.Employee.EmpNo;
        if (const auto it = supplement.constFind(no); it != supplement.constEnd())
            e.Supplement = *it;
        e.FundDesc = fundDesc.value(no);
        e.InPayHistory = paid.contains(no);
        e.OccupationFound = occupations.contains(row.Employee.Occupation);
        e.Employee = std::move(row.Employee);
        in.Employees.push_back(std::move(e));
    }
    return in;
}

namespace {

const char* const kCpfColumns[] = {"CPFOWWAGE", "OWCPFEMPER", "OWCPFEMPEE",
                                   "CPFAWWAGE", "AWCPFEMPER", "AWCPFEMPEE"};

CpfMonth CpfOf(const Row& r) {
    CpfMonth m{};
    for (size_t k = 0; k < m.size(); ++k) m[k] = r.Amount(QString::fromLatin1(kCpfColumns[k]));
    return m;
}

QString CpfSums() {
    QStringList sums;
    for (const char* col : kCpfColumns)
        sums << QStringLiteral("SUM(%1) AS %1").arg(QString::fromLatin1(col));
    return sums.join(QStringLiteral(", "));
}

}  // namespace

std::vector<Ir8sEmployee> ReadIr8sEmployees(Connection& c, const SessionContext& session,
                                            const TDataModule4& data, const CrimsonInput& in) {
    const QString year = session.IncomeYearText;
    const QString first = year + QStringLiteral("01");
    const QString last = year + QStringLiteral("12");
    const QString lastOfNext = QString::number(session.IncomeYear + 1) + QStringLiteral("12");
    const QVariantMap periods{{"P1", first}, {"P2", last}};

    QHash<QString, QHash<QString, CpfMonth>> stored;  // IR8S rows by employee and period
    for (const Row& r : StreamRows(c,
                                   QStringLiteral("SELECT EMPCODE, PERIOD, ") + CpfSums() +
                                       QStringLiteral(" FROM IR8S WHERE PERIOD BETWEEN :P1 AND "
                                                      ":P2 GROUP BY EMPCODE, PERIOD"),
                                   periods))
        stored[r.Text("EMPCODE")].insert(r.Text("PERIOD"), CpfOf(r));
    QHash<QString, QHash<QString, CpfMonth>> ytd;  // year-to-date sums by employee and period
    for (const Row& r : StreamRows(c,
                                   QStringLiteral("SELECT EMPCODE, PERIOD, ") + CpfSums() +
                                       QStringLiteral(" FROM YTDEMPL WHERE PERIOD BETWEEN :P1 "
                                                      "AND :P2 GROUP BY EMPCODE, PERIOD"),
                                   periods))
        ytd[r.Text("EMPCODE")].insert(r.Text("PERIOD"), CpfOf(r));
    struct Bonus {
        QString Period;
        Money Amount;  // whole dollars
    };
    QHash<QString, std::vector<Bonus>> bonuses;  // in key order
    for (const Row& r : StreamRows(
             c,
             QStringLiteral("SELECT EMPCODE, PERIOD, BONUS FROM EMPBONUS WHERE PERIOD BETWEEN :P1 "
                            "AND :P2 ORDER BY EMPCODE, PERIOD, CYCLE"),
             {{"P1", first}, {"P2", lastOfNext}}))
        bonuses[r.Text("EMPCODE")].push_back(
            {r.Text("PERIOD"), Money::FromDouble(r.Float("BONUS")).TruncDollars()});
    QHash<QString, std::vector<ir8a::RefundRow>> refunds;
    for (const Row& r : StreamRows(
             c, QStringLiteral("SELECT * FROM IRREFUND WHERE YEAR1 = :Y ORDER BY EMPCODE, RECNO"),
             {{"Y", year}})) {
        ir8a::RefundRow f;
        f.RecNo = r.Value("RECNO").toLongLong();
        f.AddWages = r.Amount("ADD_WAGES");
        f.ErRefund = r.Amount("ER_REFUND");
        f.ErInt = r.Amount("ER_INT");
        f.EeRefund = r.Amount("EE_REFUND");
        f.EeInt = r.Amount("EE_INT");
        f.AddFromDate = r.Date("ADD_FROM_DATE");
        f.AddToDate = r.Date("ADD_TO_DATE");
        f.AddPayDate = r.Date("ADD_PAY_DATE");
        f.RefundErDate = r.Date("REFUND_ER_DATE");
        f.RefundEeDate = r.Date("REFUND_EE_DATE");
        refunds[r.Text("EMPCODE")].push_back(f);
    }
    struct Posting {
        QString OverseaContribute, IsCapping, PrContStatus;
        QDate From, To;
    };
    QHash<QString, Posting> postings;
    for (const Row& r :
         StreamRows(c,
                    QStringLiteral(
                        "SELECT EMPCODE, OVERSEA_CONTRIBUTE, IS_CAPPING, PR_CONT_STATUS, "
                        "OVERSEA_FROM, OVERSEA_TO FROM IRDX8A WHERE YEAR = :Y AND REC_ID = 'O'"),
                    {{"Y", year}}))
        postings.insert(r.Text("EMPCODE"),
                        {r.Text("OVERSEA_CONTRIBUTE"), r.Text("IS_CAPPING"),
                         r.Text("PR_CONT_STATUS"), r.Date("OVERSEA_FROM"), r.Date("OVERSEA_TO")});

    const Row& para = data.Ir8apara();
    const bool paid9798 = para.Text("PAID_1997_1998") == QLatin1String("T");
    const bool paid99 = para.Text("BONUS_PAID_1999") == QLatin1String("T");
    const QString bonusPeriod = para.Text("BONUS_PERIOD");

    std::vector<Ir8sEmployee> out;
    out.reserve(in.Employees.size());
    for (const CrimsonEmployee& e : in.Employees) {
        const QString& no = e.Employee.EmpNo;
        Ir8sEmployee row;
        row.Employee = &e;
        const auto own = stored.constFind(no);
        const bool fromIr8s = own != stored.constEnd() && own->contains(first);
        const QHash<QString, CpfMonth> none;
        const QHash<QString, CpfMonth>& source =
            fromIr8s ? *own : (ytd.contains(no) ? ytd[no] : none);
        const std::vector<Bonus> noBonus;
        const auto bonusIt = bonuses.constFind(no);
        const std::vector<Bonus>& employeeBonuses =
            bonusIt == bonuses.constEnd() ? noBonus : *bonusIt;
        for (int m = 1; m <= 12; ++m) {
            const QString period = year + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            CpfMonth values = source.value(period, CpfMonth{});
            if (!fromIr8s) {
                for (const Bonus& b : employeeBonuses) {
                    if (b.Period < period) continue;
                    if (m != 12 && b.Period != period) break;
                    if (b.Period >= first && b.Period <= last && paid9798 &&
                        b.Period <= bonusPeriod)
                        values[3] -= b.Amount;
                    else if (paid99)
                        values[3] += b.Amount;
                }
            }
            row.Months[static_cast<size_t>(m - 1)] = values;
        }
        row.Refunds = refunds.value(no);
        const Posting p = postings.value(no);
        row.OverseaContribute = p.OverseaContribute;
        row.IsCapping = p.IsCapping;
        row.PrContStatus = p.PrContStatus;
        row.OverseaFrom = p.From;
        row.OverseaTo = p.To;
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<Appendix8aRow> ReadAppendix8aRows(Connection& c, const QString& yearText,
                                              const QString& recordId) {
    std::vector<Appendix8aRow> out;
    const char* const pairs[][2] = {{"INTEREST_PAYMENT", "INTEREST_PAYMENT1"},
                                    {"LIFE_INSURANCE", "LIFE_INSURANCE1"},
                                    {"FREE_HOLIDAY", "FREE_HOLIDAY1"},
                                    {"EDUCATIOANL_EXPENSE", "EDUCATIOANL_EXPENSE1"},
                                    {"NON_MONETORY_AWARD", "NON_MONETORY_AWARD1"},
                                    {"CLUD_FEE", "CLUD_FEE1"},
                                    {"ASSET_GAIN", "ASSET_GAIN1"},
                                    {"VEHICLE_COST", "VEHICLE_COST1"},
                                    {"CAR_BENEFIT", "CAR_BENEFIT1"},
                                    {"OTHER_BENEFIT", "OTHER_BENEFIT1"}};
    for (const Row& r : StreamRows(c,
                                   QStringLiteral("SELECT * FROM IRDX8A WHERE YEAR = :YEAR AND "
                                                  "REC_ID = :REC_ID ORDER BY EMPCODE"),
                                   {{"YEAR", yearText}, {"REC_ID", recordId}})) {
        Appendix8aRow a;
        a.EmpCode = r.Text("EMPCODE");
        a.QhqStatus = r.Text("QHQ_STATUS");
        a.FurnitureIndicator = r.Text("FURNITURE_INDICATOR");
        a.Addr1 = r.Text("ADDR1");
        a.Addr2 = r.Text("ADDR2");
        a.Addr3 = r.Text("ADDR3");
        a.Postal = r.Text("POSTAL");
        a.ResidenceValue = r.Amount("RESIDENCE_VALUE");
        a.NoOfDay = r.Amount("NO_OF_DAY");
        a.AvRentEmployer = r.Amount("AV/RENT_EMPLOYER");
        a.FurnitureValue = r.Amount("FURNITURE_VALUE");
        a.FurnitureRent = r.Amount("FURNITURE_RENT");
        a.AvRentEmployee = r.Amount("AV/RENT_EMPLOYEE");
        a.AvRentEmployee1 = r.Amount("AVRENT_EMPLOYEE1");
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
        a.NoOfEmpShare = r.Value("NO_OF_EMP_SHARE").toLongLong();
        for (size_t i = 0; i < a.Pairs.size(); ++i)
            a.Pairs[i] = r.Amount(QString::fromLatin1(pairs[i][0])) +
                         r.Amount(QString::fromLatin1(pairs[i][1]));
        a.OccpFrom = r.Date("OCCP_FROM");
        a.OccpTo = r.Date("OCCP_TO");
        out.push_back(std::move(a));
    }
    return out;
}

bool AnyBenefitInKind(Connection& c, const QString& userId) {
    return SelectOne(c,
                     QStringLiteral("SELECT COUNT(*) AS N FROM IR8AR WHERE USERID = :USERID AND "
                                    "VALUEINKIND <> 0"),
                     {{"USERID", userId}})
               .Int("N") > 0;
}

}  // namespace ye::submission::crimson
