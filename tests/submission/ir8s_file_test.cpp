// The IR8S file byte for byte on both stores: which employees are reported, the monthly CPF
// figures from the IR8S table or from the year-to-date sums with the bonus adjustment, the
// indicators and the refund slots; the header; the writer's loop.

#include "data/query.h"
#include "submission/employee_figures.h"
#include "submission/text/ir8s_file.h"
#include "tests/submission/record_text.h"
#include "tests/support/test_store.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::submission;
using namespace ye::test;

namespace {

const std::string kZeroMonth = Times("000000000", 6);

PayerParticulars Payer() {
    return {"1",        "7",          "199912345K",
            "Tan Boss", "Director",   "Steps Engineering Pte Ltd",
            "62345678", "hr@steps.sg"};
}

SubmissionEmployee Person(const char* no, const char* name, const char* nric) {
    SubmissionEmployee e;
    e.EmpNo = no;
    e.Name = name;
    e.NewIc = nric;
    return e;
}

class Ir8sFileTest : public TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        if (IsSkipped() || HasFailure()) return;
        session.UserId = "ANN";
        Insert("IR8APARA", {{"YEAR", "2014"},
                            {"PAID_1997_1998", "T"},
                            {"BONUS_PAID_1999", "T"},
                            {"BONUS_PERIOD", "201406"}});

        // E010 has IR8S rows, an overseas posting, PR status and two refunds.
        Record("E010", {{"VARIANCE", 120.0}, {"VOLEMPEE", 350.75}});
        Ir8s("E010", "201401",
             {{"CPFOWWAGE", 5000.0}, {"OWCPFEMPER", 850.0}, {"OWCPFEMPEE", -1000.0}});
        Ir8s("E010", "201412",
             {{"CPFAWWAGE", 10000.50}, {"AWCPFEMPER", 1700.09}, {"AWCPFEMPEE", -123.45}});
        // The year-to-date sums do not count once the IR8S table holds January.
        Ytd("E010", "201405", "E", {{"CPFOWWAGE", 9999.0}});
        Insert("IRDX8A", {{"EMPCODE", "E010"},
                          {"YEAR", "2014"},
                          {"REC_ID", "O"},
                          {"OVERSEA_FROM", QDate(2014, 3, 1)},
                          {"OVERSEA_TO", QDate(2014, 6, 30)},
                          {"OVERSEA_CONTRIBUTE", "T"},
                          {"IS_CAPPING", "F"}});
        Insert("IRREFUND", {{"EMPCODE", "E010"},
                            {"YEAR1", "2014"},
                            {"ADD_WAGES", 1500.50},
                            {"ADD_FROM_DATE", QDate(2014, 3, 1)},
                            {"ADD_TO_DATE", QDate(2014, 3, 31)},
                            {"ADD_PAY_DATE", QDate(2014, 3, 31)},
                            {"ER_REFUND", 200.49},
                            {"ER_INT", 2.50},
                            {"REFUND_ER_DATE", QDate(2015, 1, 20)},
                            {"EE_REFUND", 250.0},
                            {"EE_INT", 3.12},
                            {"REFUND_EE_DATE", QDate(2015, 1, 20)}});
        Insert("IRREFUND", {{"EMPCODE", "E010"},
                            {"YEAR1", "2014"},
                            {"ADD_WAGES", 800.0},
                            {"ADD_FROM_DATE", QDate(2014, 6, 1)},
                            {"EE_REFUND", 100.0},
                            {"EE_INT", 0.5},
                            {"REFUND_EE_DATE", QDate(2015, 2, 15)}});

        // E020 falls back to the year-to-date sums; his EMPBONUS rows adjust the additional
        // wages of March (subtracted), August and December (added).
        Record("E020", {{"PAYMENT_IN_LIEU", 500.90}});
        Insert("P_HTRX", {{"EMPCODE", "E020"}, {"PERIOD", "201401"}, {"CYCLE", "E"}});
        Ytd("E020", "201401", "E", {{"CPFOWWAGE", 4000.0}});
        Ytd("E020", "201403", "E", {{"CPFAWWAGE", 5000.0}});
        Ytd("E020", "201403", "B", {{"CPFAWWAGE", 1000.0}});
        Ytd("E020", "201408", "B", {{"CPFAWWAGE", 2000.0}});
        Ytd("E020", "201412", "B", {{"CPFAWWAGE", 3000.0}});
        Bonus("E020", "201403", 1000.60);  // paid earlier, up to BONUS_PERIOD: -1000
        Bonus("E020", "201408", 700.99);   // after BONUS_PERIOD: +700
        Bonus("E020", "201412", 250.0);    // December: +250
        Bonus("E020", "201503", 400.50);   // next year, counted in December: +400
        Bonus("E020", "201601", 999.0);    // after December of the assessment year: not read

        // Qualifying or not.
        Record("E030", {});  // nothing to explain
        Record("E040", {});
        Insert("IRDX8A", {{"EMPCODE", "E040"},
                          {"YEAR", "2014"},
                          {"REC_ID", "O"},
                          {"OVERSEA_FROM", QDate(2014, 9, 1)}});  // overseas, no pay runs
        Record("E050", {{"VOLEMPEE", 10.0}});  // voluntary CPF but no pay run of the year
        Record("E060", {});
        Insert("IRREFUND", {{"EMPCODE", "E060"}, {"YEAR1", "2014"}, {"ER_INT", 5.0}});
        Record("E070", {{"VOLEMPEE", 10.0}});  // voluntary CPF with pay runs
        Insert("P_HTRX", {{"EMPCODE", "E070"}, {"PERIOD", "201402"}, {"CYCLE", "E"}});
    }

    void Record(const char* emp, const QVariantMap& amounts) {
        QVariantMap row{{"USERID", "ANN"}, {"EMPCODE", emp}, {"TYPE", "C"}};
        row.insert(amounts);
        Insert("IR8AR", row);
    }
    void Ir8s(const char* emp, const char* period, const QVariantMap& amounts) {
        QVariantMap row{{"EMPCODE", emp}, {"PERIOD", period}};
        row.insert(amounts);
        Insert("IR8S", row);
    }
    void Ytd(const char* emp, const char* period, const char* cycle, const QVariantMap& amounts) {
        QVariantMap row{{"EMPCODE", emp}, {"PERIOD", period}, {"CYCLE", cycle}};
        row.insert(amounts);
        Insert("YTDEMPL", row);
    }
    void Bonus(const char* emp, const char* period, double bonus) {
        Insert("EMPBONUS",
               {{"EMPCODE", emp}, {"PERIOD", period}, {"CYCLE", "B"}, {"BONUS", bonus}});
    }

    Ir8sFileInput Input(std::vector<SubmissionEmployee> employees) {
        EmployeeFigures figures(Db(), session);
        return ReadIr8sFileInput(figures, employees, Payer(), 2014, QDate(2015, 2, 10));
    }

    SessionContext session;
};
YE_BOTH_STORES(Ir8sFileTest);

TEST_P(Ir8sFileTest, EmployeesWithSomethingToExplainAreReported) {
    std::vector<SubmissionEmployee> employees;
    for (const char* no : {"E010", "E020", "E030", "E040", "E050", "E060", "E070", "E080"})
        employees.push_back(Person(no, "X", "S1"));
    const Ir8sFileInput in = Input(employees);
    QStringList reported;
    for (const Ir8sEmployee& e : in.Employees)
        if (e.Qualifies) reported << e.Employee.EmpNo;
    // E010 refunds; E020 payment in lieu and E070 voluntary CPF with pay runs; E040 an overseas
    // posting without pay runs. E050 has voluntary CPF but no pay run, E060 only refund
    // interest, E030 nothing and E080 no IR8A record.
    EXPECT_EQ(reported, QStringList({"E010", "E020", "E040", "E070"}));
}

TEST_P(Ir8sFileTest, DetailFromTheIr8sTableWithTwoRefunds) {
    SubmissionEmployee e = Person("E010", "Tan Ah Kow", "S1234567D");
    e.PrApproveDate = QDate(2012, 1, 1);  // two years before the income year: recent
    e.FundLevy = "PR_ER";
    const Ir8sFileInput in = Input({e});
    ASSERT_TRUE(in.Employees[0].Qualifies);
    MemoryLog log;
    const std::string want =
        "1"
        "1"
        "S1234567D   " +
        Pad("TAN AH KOW", 40) + Sp(40) +
        // January: 5000 OW, 850 employer, -1000 employee (written as 1000).
        "000500000" + "000085000" + "000100000" + "000000000" + "000000000" + "000000000" +
        // February to November: no IR8S row, zeros (May's year-to-date figure is not read).
        Times(kZeroMonth, 10) +
        // December: 10000.50 AW, 1700.09 employer, -123.45 employee (written as 123).
        "000000000" + "000000000" + "000000000" + "001000050" + "000170009" + "000012300" +
        // Totals, whole dollars.
        "0005000" + "0000850" + "0001000" + "0010000" + "0001700" + "0000123" +
        // Overseas posting, its indicators, PR recent and PR contribution (PR_ER).
        "20140301" + "20140630" + "Y" + "N" + "Y" + "Y" +
        // Excess CPF: the variance is not 0, so PAYMENT_IN_LIEU (0) is written; VOLEMPEE.
        "0000000" + "0000350" +
        // Refund 1: 1500.50 rounds to 1501, 200.49 to 200, 2.50 to 3, 3.12 to 3.
        "0001501" + "20140301" + "20140331" + "20140331" + "0000200" + "0000003" + "20150120" +
        "0000250" + "0000003" + "20150120" +
        // Refund 2: dates not set are blanks; 0.50 rounds to 1.
        "0000800" + "20140601" + Sp(8) + Sp(8) + "0000000" + "0000000" + Sp(8) + "0000100" +
        "0000001" + "20150215" +
        // Slot 3 has no refund row: zero amounts and blank dates.
        "0000000" + Sp(24) + "0000000" + "0000000" + Sp(8) + "0000000" + "0000000" + Sp(8) +
        Sp(107) + Sp(50) + "\r\n";
    ASSERT_EQ(want.size(), 1202u);
    EXPECT_EQ(Ir8sDetailRecord(in, in.Employees[0], log), want);
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();
}

TEST_P(Ir8sFileTest, DetailFromTheYearToDateSumsWithTheBonusAdjustment) {
    SubmissionEmployee e = Person("E020", "Lim Bee Hoon", "");
    e.PassportNo = "K/1234567";
    const Ir8sFileInput in = Input({e});
    ASSERT_TRUE(in.Employees[0].Qualifies);
    MemoryLog log;
    auto aw = [](const char* wages) {
        return std::string("000000000000000000000000000") + wages + "000000000000000000";
    };
    const std::string want =
        "1"
        "6"
        "K1234567    " +
        Pad("LIM BEE HOON", 40) + Sp(40) + "000400000" + Times("000000000", 5) + kZeroMonth +
        aw("000500000") +  // March: 5000 + 1000 less the earlier-paid bonus 1000.60 (1000)
        Times(kZeroMonth, 4) + aw("000270000") +  // August: 2000 and the bonus 700.99 (700)
        Times(kZeroMonth, 3) +
        aw("000365000") +  // December: 3000, the bonuses of 201412 (250) and 201503 (400)
        "0004000" + "0000000" + "0000000" + "0011350" + "0000000" + "0000000" +
        // No Appendix 8A row, no PR approval: blanks and "N".
        Sp(16) + " " + " " + "N" + " " +
        // VARIANCE 0 but PAYMENT_IN_LIEU 500.90: written, truncated.
        "0000500" + "0000000" +
        Times("0000000" + Sp(24) + "0000000" + "0000000" + Sp(8) + "0000000" + "0000000" + Sp(8),
              3) +
        Sp(157) + "\r\n";
    ASSERT_EQ(want.size(), 1202u);
    EXPECT_EQ(Ir8sDetailRecord(in, in.Employees[0], log), want);
}

TEST(Ir8sBonusAdjustmentTest, EachRuleOfTheBonusAdjustment) {
    const std::vector<BonusRow> rows{{"201403", M("1000.60")},
                                     {"201407", M("300.99")},
                                     {"201412", M("250")},
                                     {"201503", M("400.50")},
                                     {"201601", M("999")}};
    const struct {
        const char* name;
        bool paidEarlier, paid1999;
        int month;
        const char* want;
    } cases[] = {
        {"paid earlier up to the bonus period: subtracted", true, true, 3, "-1000"},
        {"paid earlier, no 1999 payment: still subtracted", true, false, 3, "-1000"},
        {"not paid earlier, 1999 payment: added", false, true, 3, "1000"},
        {"neither: nothing", false, false, 3, "0"},
        {"after the bonus period: added", true, true, 7, "300"},
        {"after the bonus period without 1999 payment: nothing", true, false, 7, "0"},
        {"December adds the next year's bonuses to December of the assessment year", true, true, 12,
         "650"},
        {"a month without bonus", true, true, 5, "0"},
    };
    for (const auto& c : cases) {
        const BonusAdjustmentRule rule{"2014", "2015", c.paidEarlier, c.paid1999, "201406"};
        EXPECT_EQ(BonusAdjustment(rule, rows, c.month), M(c.want)) << c.name;
    }
}

TEST(Ir8sRecordTest, HeaderIsAnOriginalBatchWhateverTheDialogSays) {
    Ir8sFileInput in;
    in.IncomeYear = 2014;
    in.BatchDate = QDate(2015, 2, 10);
    in.Payer = Payer();
    MemoryLog log;
    const std::string want = "0"
                             "1"
                             "2014"
                             "7"
                             "199912345K  " +
                             Pad("TAN BOSS", 30) + Pad("DIRECTOR", 30) +
                             Pad("STEPS ENGINEERING PTE LTD", 60) + Pad("62345678", 20) +
                             Pad("HR@STEPS.SG", 60) + "O" + "20150210" + Sp(30) + Pad("IR8S", 10) +
                             Sp(932) + "\r\n";
    EXPECT_EQ(Ir8sHeaderRecord(in, log), want);
    EXPECT_TRUE(log.Messages.isEmpty());

    in.Payer.PayerIdType = "";
    in.Payer.AuthorisedPerson = "";
    EXPECT_EQ(Ir8sHeaderRecord(in, log).size(), 1202u);
    EXPECT_EQ(log.Messages,
              QStringList({"Organization ID TYPE cannot be blank !",
                           "Authorised person cannot be blank ! Please specify authorised person "
                           "in Parameter Setup. "}));
}

TEST(Ir8sRecordTest, ABlankIdAndAnAmountTooWideAreLogged) {
    Ir8sFileInput in;
    Ir8sEmployee row;
    row.Employee = Person("E099", "No Id", "");
    row.Qualifies = true;
    row.Months.Values[0][0] = M("10000000");  // 10 million of ordinary wages in January
    MemoryLog log;
    const std::string record = Ir8sDetailRecord(in, row, log);
    EXPECT_EQ(record.size(), 1202u);
    EXPECT_EQ(record.substr(1, 13), Sp(13));
    EXPECT_EQ(log.Messages,
              QStringList({"Employee E099 NRIC/Fin/Work Permit#/Passport# cannot be blank!",
                           "Employee E099 ordinary wages of month 1 10000000.00 does not fit in 9 "
                           "characters!",
                           "Employee E099 total ordinary wages 10000000 does not fit in 7 "
                           "characters!"}));
}

}  // namespace
