// The IR8S, Appendix 8A and Appendix 8B forms and the checking reports as page models, with
// figures worked out by hand, on both stores.

#include "data/dialect.h"
#include "reports/appendix8a_report.h"
#include "reports/appendix8b_report.h"
#include "reports/checking_report.h"
#include "reports/ir8s_report.h"
#include "reports/print_dialog.h"
#include "reports/report_layout.h"
#include "tests/reports/report_fixture.h"

#include <QSqlField>
#include <QSqlRecord>

using namespace ye;
using namespace ye::reports;
using namespace ye::test;

namespace {

// Every text of the page placed under the name, top to bottom.
QStringList All(const Page& page, const QString& name) {
    QStringList out;
    for (const TextItem& t : page.Texts)
        if (t.Name == name) out << t.Text;
    return out;
}

class FormsTest : public ReportCompany {
protected:
    void Ytd(const char* emp, int month, const char* ow, const char* aw, const char* owEr = "0",
             const char* owEe = "0") {
        Insert("YTDEMPL", {{"EMPCODE", emp},
                           {"PERIOD", QString("2014%1").arg(month, 2, 10, QChar('0'))},
                           {"CYCLE", "E"},
                           {"CPFOWWAGE", V(ow)},
                           {"CPFAWWAGE", V(aw)},
                           {"OWCPFEMPER", V(owEr)},
                           {"OWCPFEMPEE", V(owEe)}});
    }
    PrintOptions Ir8sOptions(bool limited) {
        PrintOptions o = Options(modes::Ir8s);
        o.Presealed = {limited, true};
        return o;
    }
    Ir8sData ReadIr8s(const PrintOptions& o) {
        auto data = LoadIr8sData(Db(), session, o, prompter);
        EXPECT_TRUE(data.has_value()) << prompter.Texts().join("|").toStdString();
        return data ? *data : Ir8sData{};
    }
    QStringList EmployeesOf(const Ir8sData& d) {
        QStringList out;
        for (const auto& r : d.Records) out << r.EmpNo;
        return out;
    }
};

// BonusPrintAdjustment by hand: which bonuses move a month's additional wages.
TEST(Ir8sBonusTest, BonusesOfTheMonthAndAfterDecember) {
    Ir8sSources src;
    src.Bonuses = {{"201403", 300, true},    // March, already in the year's wages
                   {"201412", 1000, true},   // December, BONUSP
                   {"201412", 200, false},   // December, declared before BONUS_PERIOD
                   {"201503", 500, false},   // paid in the assessment year
                   {"201601", 900, false}};  // after the assessment year: never
    BonusRules none;
    BonusRules paid1999;
    paid1999.Paid1999 = true;
    BonusRules both = paid1999;
    both.Paid19971998 = true;
    both.BonusPeriod = "201412";
    const struct {
        const char* name;
        int month;
        BonusRules rules;
        const char* expected;
    } cases[] = {
        {"March: its own BONUSP bonus", 2, none, "-300"},
        {"April: nothing of its own", 3, paid1999, "0"},
        {"December without switches: BONUSP only", 11, none, "-1000"},
        {"December, later bonuses added", 11, paid1999, "-300"},    // -1000 +200 +500
        {"December, declared bonus subtracted", 11, both, "-700"},  // -1000 -200 +500
    };
    for (const auto& k : cases)
        EXPECT_EQ(BonusPrintAdjustment(src, k.month, k.rules, "2014", "2015"), M(k.expected))
            << k.name;
}

TEST_P(FormsTest, Ir8sPrintedAroundTheCeilingWithTheFirstOptionBox) {
    for (int m = 1; m <= 12; ++m) {
        Ytd("E001", m, "5000", m == 12 ? "16500" : "0");
        Ytd("E002", m, "5000", m == 12 ? "16499" : "0");
    }
    // Limited: OW 60,000 + AW 16,500 reaches 76,500; 16,499 without excess does not.
    EXPECT_EQ(EmployeesOf(ReadIr8s(Ir8sOptions(true))), QStringList({"E001"}));
    // Unticked: every employee with CPF rows (E003 has none).
    EXPECT_EQ(EmployeesOf(ReadIr8s(Ir8sOptions(false))), QStringList({"E001", "E002"}));
    // Excess contributions in the IR8A row keep an employee below the ceiling.
    Execute(Db(), "UPDATE IR8AR SET PAYMENT_IN_LIEU = 12.5 WHERE EMPCODE = 'E002'");
    EXPECT_EQ(EmployeesOf(ReadIr8s(Ir8sOptions(true))), QStringList({"E001", "E002"}));
    // So does an overseas contribution of the employee.
    Execute(Db(), "UPDATE IR8AR SET PAYMENT_IN_LIEU = 0 WHERE EMPCODE = 'E002'");
    Insert("IRDX8A",
           {{"EMPCODE", "E002"}, {"YEAR", "2014"}, {"REC_ID", "O"}, {"OVERSEA_CONT_EE", 1.0}});
    EXPECT_EQ(EmployeesOf(ReadIr8s(Ir8sOptions(true))), QStringList({"E001", "E002"}));
}

TEST_P(FormsTest, Ir8sMonthsRefundsAndSectionB) {
    for (int m = 1; m <= 12; ++m) Ytd("E001", m, "5000", m == 12 ? "16500" : "0", "850", "-1000");
    // An IR8S row of February without one of January: the form keeps to YTDEMPL.
    Insert("IR8S", {{"EMPCODE", "E001"}, {"PERIOD", "201402"}, {"CPFOWWAGE", V("9999")}});
    // E002's IR8S rows start in January: they win over his YTDEMPL rows.
    Ytd("E002", 1, "3000", "0");
    Ytd("E002", 2, "3000", "0");
    Insert("IR8S", {{"EMPCODE", "E002"},
                    {"PERIOD", "201401"},
                    {"CPFOWWAGE", V("3100")},
                    {"OWCPFEMPEE", V("-620")}});
    Insert("EMPBONUS", {{"EMPCODE", "E001"},
                        {"PERIOD", "201412"},
                        {"CYCLE", "B"},
                        {"BONUS", 1000.0},
                        {"BONUSP", "T"}});
    const struct {
        const char* add;
        QDate from;
    } refunds[] = {{"100", QDate(2014, 1, 1)},
                   {"200", QDate(2014, 2, 1)},
                   {"300", QDate(2014, 3, 1)},
                   {"400", QDate(2014, 4, 1)}};
    for (const auto& r : refunds)
        Insert("IRREFUND", {{"EMPCODE", "E001"},
                            {"YEAR1", "2014"},
                            {"ADD_WAGES", V(r.add)},
                            {"ADD_FROM_DATE", r.from},
                            {"ADD_TO_DATE", r.from.addDays(27)},
                            {"ER_REFUND", V("17")}});
    Execute(Db(), "UPDATE IR8AR SET PAYMENT_IN_LIEU = 12.5, VOLEMPEE = 3 WHERE EMPCODE = 'E001' "
                  "AND TYPE = 'C'");
    Execute(Db(), "DELETE FROM IR8AR WHERE EMPCODE = 'E002'");

    const Document doc = BuildIr8sDocument(ReadIr8s(Ir8sOptions(false)));
    ASSERT_EQ(doc.Pages.size(), 2u);
    EXPECT_EQ(doc.Title, "IR8S Report");
    const Page& p = doc.Pages[0];
    EXPECT_EQ(p.TextOf("TaxRef"), "S8012345A");
    EXPECT_FALSE(p.Find("NricCaption")->StrikeOut);
    EXPECT_TRUE(p.Find("FinCaption")->StrikeOut);
    EXPECT_EQ(p.TextOf("CPFOWWAGE_FEB"), "5,000.00");   // YTDEMPL, not the lone IR8S row
    EXPECT_EQ(p.TextOf("OWCPFEMPEE_JAN"), "1,000.00");  // contributions printed positive
    EXPECT_EQ(p.TextOf("CPFAWWAGE_DEC"), "15,500.00");  // less the December BONUSP bonus
    EXPECT_EQ(p.TextOf("CPFOWWAGE_TOTAL"), "60,000.00");
    EXPECT_EQ(p.TextOf("CPFAWWAGE_TOTAL"), "15,500.00");
    EXPECT_EQ(p.TextOf("OWCPFEMPER_TOTAL"), "10,200.00");
    EXPECT_EQ(p.TextOf("EmployerExcess"), "12.50");
    EXPECT_EQ(p.TextOf("EmployeeExcess"), "3.00");
    // Four refunds: three lines.
    EXPECT_EQ(p.TextOf("AddWages1"), "100.00");
    EXPECT_EQ(p.TextOf("AddWages3"), "300.00");
    EXPECT_EQ(p.Find("AddWages4"), nullptr);
    EXPECT_EQ(p.TextOf("RefundPeriod2"), "01/02/2014 to 28/02/2014");
    EXPECT_EQ(p.TextOf("ErRefund3"), "17.00");
    EXPECT_EQ(p.TextOf("SectionC"),
              "   SECTION C :       Details of Refund claimed/to be claimed on excess CPF "
              "contributions made in 2014");
    EXPECT_EQ(p.TextOf("FormNumber"), "IR8S(1/2015)");

    const Page& q = doc.Pages[1];  // E002: IR8S rows from January
    EXPECT_EQ(q.TextOf("CPFOWWAGE_JAN"), "3,100.00");
    EXPECT_EQ(q.TextOf("OWCPFEMPEE_JAN"), "620.00");
    EXPECT_EQ(q.TextOf("CPFOWWAGE_FEB"), "0.00");  // no IR8S row for February
    EXPECT_EQ(q.TextOf("CPFOWWAGE_TOTAL"), "3,100.00");
    EXPECT_EQ(q.TextOf("Commencement"), "01/03/2014");
    EXPECT_EQ(q.TextOf("Cessation"), "30/11/2014");
    EXPECT_EQ(q.TextOf("EmployerExcess"), "");  // no IR8A row
    EXPECT_EQ(q.TextOf("AddWages1"), "0.00");
    EXPECT_EQ(q.TextOf("PayDate1"), "");
}

TEST_P(FormsTest, Appendix8aResidenceCentsAndTheNoPageRule) {
    Execute(Db(), "UPDATE IRDX8A SET " + QuoteName("AV/RENT_EMPLOYER") +
                      " = 36500, NO_OF_DAY = 100, "
                      "NO_OF_EMP_SHARE = 2, RESIDENCE_VALUE = 5000, CAR_BENEFIT = 1000.60, "
                      "CAR_BENEFIT1 = 0.50, HOTEL_ACCOMMODATION = 100, HOTEL_AMT = 150.75, "
                      "FURNITURE_INDICATOR = 'F', FURNITURE_VALUE = 2500.99 "
                      "WHERE EMPCODE = 'E001' AND REC_ID = 'O'");
    Insert(
        "IRDX8A",
        {{"EMPCODE", "E002"}, {"YEAR", "2014"}, {"REC_ID", "O"}, {"RESIDENCE_VALUE", V("1200")}});
    Insert("IRDX8A", {{"EMPCODE", "E003"}, {"YEAR", "2014"}, {"REC_ID", "O"}});

    auto read = [this](bool keepCents) {
        auto data =
            LoadAppendix8aData(Db(), session, Options(modes::Appendix8a), keepCents, prompter);
        EXPECT_TRUE(data.has_value());
        return BuildAppendix8aDocument(data ? *data : Appendix8aData{});
    };
    const Document doc = read(false);
    EXPECT_EQ(doc.Title, "APPENDIX 8A");
    // E001 has a current-year and a supplementary IR8A row: both of his records twice, as the
    // report joins them. E002 prints for his residence value alone; E003 (both 0) does not.
    ASSERT_EQ(doc.Pages.size(), 5u);
    QStringList names;
    for (const Page& p : doc.Pages) names << p.TextOf("EmpName");
    EXPECT_EQ(names,
              QStringList({"Tan Ah Kow", "Tan Ah Kow", "Tan Ah Kow", "Tan Ah Kow", "John Smith"}));
    const Page& p = doc.Pages[0];
    EXPECT_EQ(p.TextOf("Title"), "Value of Benefits-in-Kind for the Year Ended 31 Dec 2014");
    EXPECT_EQ(p.TextOf("FormNumber"), "IR8A(A/1/2015)");
    EXPECT_EQ(p.TextOf("PremisesValue"), "5000.00");  // 100 / 365 x 36,500 / 2
    EXPECT_EQ(p.TextOf("FurnitureFully"), "2500.00");
    EXPECT_EQ(p.TextOf("FurniturePartly"), "");
    EXPECT_EQ(p.TextOf("ResidenceTaxable"), "7500.00");  // T(5000.00 + 2500.99)
    EXPECT_EQ(p.TextOf("CAR_BENEFIT"), "1001.00");       // T(1000.60 + 0.50)
    EXPECT_EQ(p.TextOf("HotelTaxable"), "-50.00");       // 100 - 150
    EXPECT_EQ(p.TextOf("BenefitTotal"), "5951.00");      // 5000 + (100 - 150) + 1001
    EXPECT_EQ(p.TextOf("EmployerName"), "Lim Engineering Pte Ltd");
    EXPECT_EQ(p.TextOf("EmployerAddress3"), "Singapore (079903)");

    const Document kept = read(true);
    const Page& cents = kept.Pages[0];
    EXPECT_EQ(cents.TextOf("CAR_BENEFIT"), "1001.10");
    EXPECT_EQ(cents.TextOf("ResidenceTaxable"), "7500.99");
    EXPECT_EQ(cents.TextOf("HotelTaxable"), "-50.75");
    EXPECT_EQ(cents.TextOf("BenefitTotal"), "5950.35");  // 5000 - 50.75 + 1001.10
}

TEST(Appendix8aValuesTest, SharersAndCentsCutTowardZero) {
    // No sharer: no annual value, and without furniture no taxable residence.
    const struct {
        const char* name;
        const char* annual;
        const char* days;
        int sharers;
        int daysInYear;
        const char* premises;
    } cases[] = {{"shared flat", "36500", "100", 2, 365, "5000"},
                 {"no sharer", "36500", "100", 0, 365, "0"},
                 {"leap year, cut to cents", "10000", "1", 1, 366, "27.32"},  // 27.3224...
                 {"whole year alone", "24000", "365", 1, 365, "24000"}};
    for (const auto& k : cases) {
        QSqlRecord rec;
        const auto add = [&rec](const char* name, const QVariant& v) {
            QSqlField f(name, v.metaType());
            f.setValue(v);
            rec.append(f);
        };
        add("AV/RENT_EMPLOYER", M(k.annual).ToDouble());
        add("NO_OF_DAY", M(k.days).ToDouble());
        add("NO_OF_EMP_SHARE", k.sharers);
        const Appendix8aValues v = ComputeAppendix8aValues(Row(rec), k.daysInYear, true);
        EXPECT_EQ(v.PremisesValue, M(k.premises)) << k.name;
        EXPECT_EQ(v.ResidenceTaxable, Money()) << k.name;
    }
}

TEST_P(FormsTest, CheckingReportPagesAndGrandTotal) {
    PrintOptions o = Options(modes::CheckingReport);
    o.PostalCode.Checked = true;
    const Document doc = BuildCheckingDocument(Read(o, FormQueryKind::Checking));
    ASSERT_EQ(doc.Pages.size(), 4u);  // E001 page 1, E001 page 2, E002 and E003 (see below)  //
                                      // E001 C, E001 L, E002 C, E003 C
    const Page& c = doc.Pages[0];
    EXPECT_EQ(c.TextOf("Title"), "IR8A CHECKING REPORT FOR THE YEAR ENDED 31 DEC 2014");
    EXPECT_EQ(c.TextOf("Supplementary"), "");
    EXPECT_EQ(c.TextOf("NspText"), "(Less NSP 35.50)");
    EXPECT_EQ(c.TextOf("GrossWage"), "61,234.56");
    EXPECT_EQ(c.TextOf("Address3"), "Singapore  POSTAL CODE (560123)");
    EXPECT_EQ(c.TextOf("AllowanceTotal"), "1,500.00");
    EXPECT_EQ(c.TextOf("Entertainment"), "NA");
    EXPECT_EQ(c.TextOf("OverseasFund"), "1,234.99");
    EXPECT_EQ(c.TextOf("TaxBorne"), "Tax Partially borne by Employer");
    EXPECT_EQ(c.TextOf("MaritalStatus"), "SINGLE");
    EXPECT_EQ(c.TextOf("ServiceYears"), "4.67");
    EXPECT_FALSE(c.Find("ISCDAC")->StrikeOut);
    EXPECT_TRUE(c.Find("ISMOSQ")->StrikeOut);
    const Page& l = doc.Pages[1];
    EXPECT_EQ(l.TextOf("Supplementary"), "Supplementary");
    EXPECT_EQ(l.TextOf("NspText"), "");
    for (const char* na : {"Transport", "ShareGains", "OverseasFund", "Accrued2"})
        EXPECT_EQ(l.TextOf(na), "NA") << na;
    EXPECT_EQ(l.TextOf("Bonus"), "4,000.00");
    EXPECT_EQ(l.TextOf("BonusDeclared"), "16/12/2013");

    // Grand total of all three: the current-year rows, last year's bonus and CPF beside them.
    GrandTotals t = LoadGrandTotals(Db(), session, Options(modes::GrandTotal));
    Document g = BuildGrandTotalDocument(t);
    ASSERT_EQ(g.Pages.size(), 1u);
    EXPECT_EQ(g.Title, "Grand Total Report");
    const Page& gp = g.Pages[0];
    EXPECT_EQ(gp.TextOf("Title"), "GRAND TOTAL FOR Lim Engineering Pte Ltd");
    EXPECT_EQ(gp.TextOf("GrossWage"), "91,234.56");
    EXPECT_EQ(gp.TextOf("PrevYearBonus"), "4,000.00");
    EXPECT_EQ(gp.TextOf("PrevYearCpf"), "800.00");
    EXPECT_EQ(gp.TextOf("ActualEmployeeCpf"), "12,000.00");
    EXPECT_EQ(gp.TextOf("FundPaidEmployer"), "1,234.99");  // every REC_ID of the employees
    EXPECT_EQ(gp.TextOf("Funds"), "29.00");

    // Zero CPF: E002 and E003.
    o = Options(modes::GrandTotal);
    o.EmployeeFrom = "E002";
    t = LoadGrandTotals(Db(), session, o);
    g = BuildGrandTotalDocument(t);
    ASSERT_EQ(g.Pages.size(), 1u);
    EXPECT_EQ(g.Pages[0].TextOf("ActualEmployeeCpf"), ".00");
    EXPECT_EQ(g.Pages[0].TextOf("PrevYearCpf"), "0.00");
    EXPECT_EQ(g.Pages[0].TextOf("FundPaidEmployer"), "0.00");

    // Only supplementary rows: no page.
    Execute(Db(), "DELETE FROM IR8AR WHERE TYPE = 'C'");
    EXPECT_TRUE(BuildGrandTotalDocument(LoadGrandTotals(Db(), session, Options(modes::GrandTotal)))
                    .Pages.empty());
}

// A group with NewPage starts a page when its key changes; inner groups do not.
TEST(GroupPageTest, OnlyTheOuterGroupBreaksThePage) {
    using Rec = std::pair<int, QString>;  // page group, employee
    ReportLayout<Rec> layout;
    layout.PageWhenEmpty = false;
    GroupLevel<Rec> page, employee;
    page.Key = [](const Rec& r) { return QString::number(r.first); };
    page.NewPage = true;
    employee.Key = [](const Rec& r) { return r.second; };
    employee.Header.Height = 5;
    employee.Header.Field("Employee", QRectF(0, 0, 50, 5),
                          [](const BandContext<Rec>& c) { return c.Record->second; });
    layout.Groups = {page, employee};
    layout.Detail.Height = 5;
    const std::vector<Rec> records = {{1, "A"}, {1, "B"}, {2, "A"}, {1, "C"}};
    const Document doc = BuildDocument(layout, records);
    ASSERT_EQ(doc.Pages.size(), 3u);
    EXPECT_EQ(All(doc.Pages[0], "Employee"), QStringList({"A", "B"}));
    EXPECT_EQ(All(doc.Pages[1], "Employee"), QStringList({"A"}));
    EXPECT_EQ(All(doc.Pages[2], "Employee"), QStringList({"C"}));
    // Page by page, the same pages.
    int emitted = 0;
    EXPECT_EQ(EmitPages(layout, records, [&emitted](Page&&) { ++emitted; }), 3);
    EXPECT_EQ(emitted, 3);
}

class Appendix8bTest : public ReportCompany {
protected:
    void Share(const char* emp, int group, const char* type, double shares, const char* gross,
               const char* csop = "0") {
        Insert("APPD8B", {{"EMP_NO", emp},
                          {"YEAR", "2014"},
                          {"GRPID", group},
                          {"TYPE", type},
                          {"RCB_NO", "199901234K"},
                          {"COMPY_NAME", "Lim Holdings"},
                          {"SHARE_TYPE", "1"},
                          {"DATE_SOG", QDate(2012, 1, 2)},
                          {"DATE_ESO", QDate(2014, 6, 30)},
                          {"PRICE_SO", 1.25},
                          {"MKT_VAL_SOG", 1.5},
                          {"MKT_VAL_ESO", 2.0},
                          {"NUM_SHARE_ACQ", shares},
                          {"CSOP", V(csop)},
                          {"GROSS_SOG", V(gross)}});
    }
    Appendix8bOptions Range() {
        Appendix8bOptions o;
        o.EmployeeFrom = "E001";
        o.EmployeeTo = "E003";
        return o;
    }
};

TEST_P(Appendix8bTest, PagesByGroupWithSectionTotalsAndSectionE) {
    Share("E001", 1, "A_ESOP", 1000, "750");
    Share("E001", 1, "C_CSOP", 100, "75", "50");
    Share("E001", 1, "C_CSOP", 200, "150", "100");
    Share("E001", 2, "B_EESOP", 400, "300");
    Share("E002", 1, "D_ERIS", 10, "7.5");
    Share("E003", 1, "A_ESOP", 0, "0");
    Insert("APPD8B", {{"EMP_NO", "E001"}, {"YEAR", "2014"}, {"GRPID", 1}, {"TYPE", "REM"}});
    Execute(Db(), "UPDATE EMPLOYEE SET INCOME_TAX_AC_NO = 'A1234567' WHERE EMP_NO = 'E003'");

    const Appendix8bData data = LoadAppendix8bData(Db(), session, Range());
    EXPECT_EQ(data.Records.size(), 6u);  // the remark row is no share record
    const Document doc = BuildAppendix8bDocument(data);
    // E001's page 1 and page 2, then E002 and E003 under page 1 (two forms do not fit on one
    // sheet, so E003 flows onto the next).
    ASSERT_EQ(doc.Pages.size(), 4u);  // E001 page 1, E001 page 2, E002 and E003 (see below)
    const Page& p1 = doc.Pages[0];
    EXPECT_EQ(p1.TextOf("FormName"), "Appendix 8B");
    EXPECT_EQ(p1.Find("RevisedCopy"), nullptr);
    EXPECT_EQ(p1.TextOf("YearOfAssessment"), "2015");
    EXPECT_EQ(p1.TextOf("TaxRef"), "S8012345A");
    EXPECT_EQ(All(p1, "SectionTitle"),
              QStringList({"SECTION A: EMPLOYEE EQUITY-BASED REMUNERATION (EEBR) SCHEME",
                           "SECTION C: EQUITY REMUNERATION INCENTIVE SCHEME (ERIS) ALL "
                           "CORPORATION"}));
    // Section A: column (f) empty, no ERIS column; section C: (j) printed, (i) and (k) not.
    EXPECT_EQ(All(p1, "MarketValueGrant"), QStringList({"", "1.5000", "1.5000"}));
    EXPECT_EQ(All(p1, "Csop"), QStringList({"", "50.00", "100.00"}));
    EXPECT_EQ(All(p1, "Eesop"), QStringList({"", "", ""}));
    EXPECT_EQ(All(p1, "TotalCsop"), QStringList({"150.00"}));  // shown in section C only
    EXPECT_TRUE(All(p1, "TotalEesop").isEmpty());
    EXPECT_EQ(All(p1, "TotalGrossSog"), QStringList({"750.00", "225.00"}));
    EXPECT_EQ(All(p1, "SectionCaption"),
              QStringList({"(I)   TOTAL OF GROSS ESOP/ESOW GAINS IN SECTION A ",
                           "(III) TOTAL OF GROSS ESOP/ESOW GAINS IN SECTION C "}));
    EXPECT_EQ(All(p1, "SectionE"), QStringList({"975.00"}));
    EXPECT_EQ(All(p1, "FormulaJ"), QStringList({"(j)=(g-f)xh"}));
    const Page& p2 = doc.Pages[1];
    EXPECT_EQ(All(p2, "EmpName"), QStringList({"Tan Ah Kow"}));
    EXPECT_EQ(All(p2, "SectionE"), QStringList({"300.00"}));  // this page's lines only
    EXPECT_EQ(p2.TextOf("CoReg"), "200912345K");
    EXPECT_EQ(p2.TextOf("PrintDate"), "10/02/2015");
    const Page& p3 = doc.Pages[2];
    const Page& p4 = doc.Pages[3];
    // E002 and E003 under page 1 follow each other on one sheet; E003's footing does not fit
    // and goes on the next.
    EXPECT_EQ(All(p3, "EmpName"), QStringList({"John Smith", "Passport Only"}));
    EXPECT_EQ(All(p3, "TaxRef"), QStringList({"G1234567X", "A1234567"}));  // no NRIC: tax no.
    EXPECT_EQ(All(p3, "RcbNo"), QStringList({"199901234K", ""}));          // no shares: blank
    EXPECT_EQ(All(p3, "SectionE"), QStringList({"7.50"}));
    EXPECT_EQ(All(p4, "SectionE"), QStringList({"0.00"}));

    Appendix8bOptions o = Range();
    o.Form8eHeading = o.RevisedCopy = true;
    const Page e = BuildAppendix8bDocument(LoadAppendix8bData(Db(), session, o)).Pages[0];
    EXPECT_EQ(e.TextOf("FormName"), "Appendix 8E");
    EXPECT_EQ(e.TextOf("RevisedCopy"), "REVISED COPY");
    EXPECT_TRUE(e.TextOf("Instruction")
                    .startsWith("The Information printed on this statement is NOT REQUIRED"));
}

TEST_P(Appendix8bTest, DuplicatesGiveTheListingInsteadOfTheForm) {
    Share("E001", 1, "B_EESOP", 100, "50");
    Share("E001", 1, "B_EESOP", 100, "50");
    Share("E002", 1, "C_CSOP", 0, "0");  // no shares: no duplicates
    Share("E002", 1, "C_CSOP", 0, "0");
    Insert("ERRORLOG", {{"USERID", "BOB"}, {"MSG", "another user's message"}});
    RecordingOutput output;
    ReportServices services{Db(), session, prompter, output, nullptr};
    Appendix8bPrintResult r = PrintAppendix8BForms(services, Range(), QDate(2015, 1, 5));
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.Duplicates);
    const QString message = "Employee No E001 Section B (ERIS) - Duplicate sub-record exists. "
                            "Please combine the same transaction in one record.";
    EXPECT_EQ(r.Messages, QStringList({message}));
    ASSERT_EQ(output.Documents.size(), 1u);
    EXPECT_EQ(output.Calls, QStringList({"Preview"}));
    const Page& listing = output.Documents[0].Pages[0];
    EXPECT_EQ(listing.TextOf("Title"), "A8B ERROR LISTING");
    EXPECT_EQ(listing.TextOf("Heading1"), "Date : 05/01/2015");
    EXPECT_EQ(listing.TextOf("Line"), message);
    // The user's log is emptied after the listing; other users keep theirs.
    EXPECT_EQ(SelectRows(Db(), "SELECT MSG FROM ERRORLOG").size(), 1u);

    // The employee outside the range is not checked: E002's form prints.
    output = {};
    Appendix8bOptions o = Range();
    o.EmployeeFrom = "E002";
    o.ActionLetter = "P";
    r = PrintAppendix8BForms(services, o, QDate(2015, 1, 5));
    EXPECT_FALSE(r.Duplicates);
    EXPECT_EQ(output.Calls, QStringList({"Print", "Preview"}));
    EXPECT_EQ(output.Documents[0].Title, "Appendix 8B");
    EXPECT_EQ(r.Pages, 1);
}

}  // namespace

YE_BOTH_STORES(FormsTest);
YE_BOTH_STORES(Appendix8bTest);
