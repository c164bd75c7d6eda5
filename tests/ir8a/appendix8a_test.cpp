// Benefits in kind in the IR8A run: pay codes with a benefit field, the Appendix 8A values of
// the main row, residence values and the CPF items of the Appendix 8A step, on both stores.

#include "ir8a/residence.h"
#include "tests/ir8a/steps_fixture.h"

using namespace ye;
using namespace ye::ir8a;
using namespace ye::test;

namespace {

TEST(CalculateResidenceTest, ShareFurnitureRentAndEmployeesRent) {
    const struct {
        const char* name;
        const char *annualValue, *days;
        qint64 sharers;
        const char *furniture, *landlordRent, *keyedRent, *rentThroughPay;
        int daysInYear;
        bool fromAnnualValue;
        const char *share, *furnitureValue, *value;
    } cases[] = {
        {"partly furnished, two sharers", "12000", "365", 2, "P", "0", "0", "0", 365, true, "6000",
         "2400", "8400"},
        {"fully furnished, cut to cents", "40000", "201", 2, "F", "0", "0", "0", 365, true,
         "11013.69", "5506.84", "16520.53"},
        {"employee's rent rounded to cents", "36500", "100", 2, "F", "0", "0.0040", "-0.0010", 365,
         true, "5000", "2500", "7499.99"},
        {"unfurnished, leap year", "36600", "366", 1, "", "0", "0", "0", 366, true, "36600", "0",
         "36600"},
        {"rent to the landlord", "0", "0", 0, "", "6000", "1000.50", "0", 365, false, "0", "0",
         "4999.50"},
        {"annual value without sharers", "12000", "365", 0, "P", "0", "100", "0", 365, false, "0",
         "0", "-100"},
        {"negative rent to the landlord", "0", "0", 0, "", "-50", "0", "0", 365, false, "0", "0",
         "0"},
    };
    for (const auto& c : cases) {
        ResidenceInput in;
        in.AnnualValue = M(c.annualValue);
        in.Days = M(c.days);
        in.Sharers = c.sharers;
        in.FurnitureIndicator = c.furniture;
        in.FurnitureRent = M(c.landlordRent);
        in.RentKeyedIn = M(c.keyedRent);
        in.RentThroughPay = M(c.rentThroughPay);
        const ResidenceValue v = CalculateResidence(in, c.daysInYear);
        EXPECT_EQ(v.FromAnnualValue, c.fromAnnualValue) << c.name;
        EXPECT_EQ(v.Share, M(c.share)) << c.name;
        EXPECT_EQ(v.Furniture, M(c.furnitureValue)) << c.name;
        EXPECT_EQ(v.Value, M(c.value)) << c.name << ": " << v.Value.Text(4).toStdString();
    }
}

class Appendix8aTest : public Ir8aStepsTest {
protected:
    // Lines "CODE|DESC|TOTAL" of the employee's IR8AREC rows of the year, in code order.
    QStringList BenefitLines(const char* emp, const char* year = "2014") {
        QStringList out;
        for (const Row& r : SelectRows(
                 Db(),
                 "SELECT CODE, " + QuoteName("DESC") +
                     " AS D, TOTAL FROM IR8AREC WHERE EMPCODE = :E AND YEAR = :Y ORDER BY CODE",
                 {{"E", emp}, {"Y", year}}))
            out << r.Text("CODE") + "|" + r.Text("D") + "|" + r.Amount("TOTAL").Text(2);
        return out;
    }
    qint64 LineId(const char* emp, const char* code) {
        return SelectOne(
                   Db(),
                   "SELECT ID FROM IR8AREC WHERE EMPCODE = :E AND YEAR = '2014' AND CODE = :C",
                   {{"E", emp}, {"C", code}})
            .Int("ID");
    }
};
YE_BOTH_STORES(Appendix8aTest);

TEST_P(Appendix8aTest, ExpatriateHousingUtilitiesHotelAndBenefitCodes) {
    Code("INTEREST", "12", "INTEREST_PAYMENT", "Staff loan interest");
    Code("DRV1", "12", "DRIVER", "Driver");
    Code("DRV2", "12", "DRIVER", "Relief driver");
    Code("RENTEE", "12", "AV/RENT_EMPLOYEE", "Rent recovered");
    Code("CARX", "12", "car_benefit", "Car");
    Code("NOBEN", "12", "", "Benefit without a field");
    Code("OLDBEN", "1", "", "No longer a benefit");

    // X1 shares a partly furnished flat with one colleague for 100 days and pays rent through
    // pay and by hand; a second place is rented from a landlord.
    Employee("X1");
    PayYear("X1", "10000", "0");
    Line("X1", "201403", "INTEREST", "1200.75");
    Line("X1", "201409", "INTEREST", "300");
    Line("X1", "201401", "DRV1", "100");
    Line("X1", "201402", "DRV2", "50");
    for (int m = 1; m <= 12; ++m)
        Line("X1", QString("2014%1").arg(m, 2, 10, QChar('0')), "RENTEE", "-100");
    Line("X1", "201405", "CARX", "600.40");
    Line("X1", "201406", "NOBEN", "5000");
    Irdx("X1", "O",
         {{"AV/RENT_EMPLOYER", V("36500")},
          {"NO_OF_DAY", V("100")},
          {"NO_OF_EMP_SHARE", 2},
          {"FURNITURE_INDICATOR", "P"},
          {"AVRENT_EMPLOYEE1", V("100.50")},
          {"PUBLICUTILITIES", V("1234.56")},
          {"TEL", V("300.99")},
          {"HOTEL_ACCOMMODATION", V("5000.80")},
          {"HOTEL_AMT", V("800.30")},
          {"INTEREST_PAYMENT", V("999")},
          {"LIFE_INSURANCE", V("77")},
          {"DRIVER", V("35")},
          {"CAR_BENEFIT1", V("1000.60")},
          {"ACCRUED_2", V("500.70")},
          {"DIRECTOR_FEE", V("1000.90")},
          {"RESIDENCE_VALUE", V("1")},
          {"FURNITURE_VALUE", V("1")},
          {"OVERWRITE", true},
          {"ID_TYPE", "F"}});
    Irdx("X1", "P",
         {{"FURNITURE_RENT", V("1200")},
          {"NO_OF_EMP_SHARE", 0},
          {"AVRENT_EMPLOYEE1", V("200.25")},
          {"PUBLICUTILITIES", V("100.90")},
          {"RESIDENCE_VALUE", V("77")},
          {"FURNITURE_VALUE", V("33")}});
    // X2: a fully furnished flat shared by two for 201 days.
    Employee("X2");
    PayYear("X2", "8000", "0");
    Irdx("X2", "O",
         {{"AV/RENT_EMPLOYER", V("40000")},
          {"NO_OF_DAY", V("201")},
          {"NO_OF_EMP_SHARE", 2},
          {"FURNITURE_INDICATOR", "F"},
          {"TEL", V("240.50")}});
    // X3: a residence only in the second row, and a third row whose annual value has no sharers
    // (no rule applies to it: it must not take the value of the row before).
    Employee("X3");
    PayYear("X3", "5000", "0");
    Irdx("X3", "O", {{"TEL", V("240.50")}});
    Irdx("X3", "P", {{"FURNITURE_RENT", V("2400")}, {"AVRENT_EMPLOYEE1", V("400.40")}});
    Irdx("X3", "Q",
         {{"AV/RENT_EMPLOYER", V("12000")},
          {"NO_OF_EMP_SHARE", 0},
          {"RESIDENCE_VALUE", V("55")},
          {"FURNITURE_VALUE", V("44")}});
    // Lines stored before: a pay code's line is rebuilt, a line of a code no longer paid goes,
    // an item line that is no pay code and the lines of other years stay.
    Insert("IR8AREC", {{"EMPCODE", "X1"},
                       {"YEAR", "2014"},
                       {"REC_ID", "O"},
                       {"CODE", "INTEREST"},
                       {"DESC", "old"},
                       {"TOTAL", V("1")}});
    Insert("IR8AREC", {{"EMPCODE", "X1"},
                       {"YEAR", "2014"},
                       {"REC_ID", "O"},
                       {"CODE", "OLDBEN"},
                       {"TOTAL", V("5")}});
    Insert("IR8AREC", {{"EMPCODE", "X1"},
                       {"YEAR", "2014"},
                       {"REC_ID", "O"},
                       {"CODE", "D-5"},
                       {"DESC", "Air Purifier"},
                       {"UNIT", V("2")},
                       {"DAY", V("365")},
                       {"TOTAL", V("7300")}});
    Insert("IR8AREC", {{"EMPCODE", "X1"},
                       {"YEAR", "2013"},
                       {"REC_ID", "O"},
                       {"CODE", "INTEREST"},
                       {"TOTAL", V("9")}});
    const qint64 interestLine = LineId("X1", "INTEREST");

    for (int run = 1; run <= 2; ++run) {
        const std::string label = "run " + std::to_string(run);
        const Ir8aRunResult r = Run();
        ASSERT_EQ(r.State, RunState::Completed) << prompter.Texts().join("|").toStdString();
        EXPECT_EQ(r.Ir8aRecordCount, 3) << label;
        EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();

        // Share 100/365 x 36500 / 2 = 5000.00, furniture 40 % = 2000.00, less the rent paid
        // 100.50 by hand and 1200 through pay.
        const Row o1 = IrdxRow("X1", "O");
        ExpectAmounts(o1,
                      {{"INTEREST_PAYMENT", "1500.75"},
                       {"LIFE_INSURANCE", "0"},
                       {"DRIVER", "50"},
                       {"AV/RENT_EMPLOYEE", "-1200"},
                       {"CAR_BENEFIT", "600.40"},
                       {"FURNITURE_VALUE", "2000"},
                       {"RESIDENCE_VALUE", "5699.50"}},
                      label + " X1 O");
        EXPECT_FALSE(o1.Logical("OVERWRITE")) << label;
        ExpectAmounts(IrdxRow("X1", "P"), {{"FURNITURE_VALUE", "0"}, {"RESIDENCE_VALUE", "999.75"}},
                      label + " X1 P");
        // 201/365 x 40000 / 2 = 11013.6986 cut to 11013.69; furniture 50 % = 5506.845 cut to
        // 5506.84.
        ExpectAmounts(IrdxRow("X2", "O"),
                      {{"FURNITURE_VALUE", "5506.84"}, {"RESIDENCE_VALUE", "16520.53"}},
                      label + " X2 O");
        ExpectAmounts(IrdxRow("X3", "P"),
                      {{"FURNITURE_VALUE", "0"}, {"RESIDENCE_VALUE", "1999.60"}}, label + " X3 P");
        ExpectAmounts(IrdxRow("X3", "Q"), {{"FURNITURE_VALUE", "0"}, {"RESIDENCE_VALUE", "0"}},
                      label + " X3 Q");

        // X1: hotel 5000 - 800, interest 1500, car 600 + 1000; utilities 1234 + 300 + driver 50 and
        // 100 of the second row; residence 5699 + 999. TOTAL: accrued 500 + benefits.
        ExpectAmounts(Record("X1"),
                      {{"VALUEINKIND", "15682"},
                       {"TOTAL", "16182"},
                       {"DIRECTORFEE", "1000"},
                       {"GROSSWAGE", "120000"},
                       {"CPFEE", "0"}},
                      label + " X1");
        ExpectAmounts(Record("X2"), {{"VALUEINKIND", "16760"}, {"TOTAL", "16760"}}, label + " X2");
        // The residence of the second row counts in the total as it does in the value of benefits.
        ExpectAmounts(Record("X3"), {{"VALUEINKIND", "2239"}, {"TOTAL", "2239"}}, label + " X3");

        EXPECT_EQ(BenefitLines("X1"),
                  QStringList({"CARX|Car|600.40", "D-5|Air Purifier|7300.00", "DRV1|Driver|100.00",
                               "DRV2|Relief driver|50.00", "INTEREST|Staff loan interest|1500.75",
                               "RENTEE|Rent recovered|-1200.00"}))
            << label;
        EXPECT_EQ(LineId("X1", "INTEREST"), interestLine) << label;
        EXPECT_EQ(BenefitLines("X1", "2013"), QStringList({"INTEREST||9.00"})) << label;
        EXPECT_TRUE(BenefitLines("X2").isEmpty()) << label;
    }

    Ir8aRunOptions cents;
    cents.TruncateToDollars = false;
    Run(cents);
    ExpectAmounts(Record("X3"), {{"VALUEINKIND", "2240.10"}, {"TOTAL", "2240.10"}}, "cents");
}

TEST_P(Appendix8aTest, KeyedResidenceValueWithoutAutomaticComputation) {
    Execute(Db(), "UPDATE PAYPARA SET COMPUTE_RESIDENCE = 'F'");
    Employee("K1");
    PayYear("K1", "3000", "0");
    Irdx("K1", "O",
         {{"AV/RENT_EMPLOYER", V("36500")},
          {"NO_OF_DAY", V("100")},
          {"NO_OF_EMP_SHARE", 2},
          {"FURNITURE_INDICATOR", "P"},
          {"RESIDENCE_VALUE", V("4321.99")},
          {"FURNITURE_VALUE", V("12")},
          {"OVERWRITE", true}});
    // A residence value without annual value or rent is not a residence.
    Irdx("K1", "P", {{"RESIDENCE_VALUE", V("500")}});
    ASSERT_EQ(Run().State, RunState::Completed);
    const Row o = IrdxRow("K1", "O");
    ExpectAmounts(o, {{"RESIDENCE_VALUE", "4321.99"}, {"FURNITURE_VALUE", "12"}}, "kept");
    EXPECT_TRUE(o.Logical("OVERWRITE"));
    ExpectAmounts(Record("K1"), {{"VALUEINKIND", "4321"}, {"TOTAL", "4321"}}, "keyed");
}

TEST_P(Appendix8aTest, BenefitFieldThatIsNoAmountColumnStopsTheRun) {
    Code("BAD", "12", "INTEREST_PAYMENT");
    Employee("B1");
    PayYear("B1", "1000", "0");
    Line("B1", "201401", "BAD", "10");
    ASSERT_EQ(Run().State, RunState::Completed);
    for (const char* field : {"X = 1; DROP TABLE IR8AR; --", "REMARK"}) {
        Execute(Db(), "UPDATE ALLOWNCE SET BFIELD = :F WHERE ALLOW_CODE = 'BAD'", {{"F", field}});
        prompter.Clear();
        EXPECT_EQ(Run().State, RunState::Failed) << field;
        EXPECT_EQ(prompter.Texts(),
                  QStringList({QString("Benefit field ") + field +
                               " of pay code BAD is not an amount column of IRDX8A. Please correct "
                               "it in the Tax Line Setup."}));
        // The previous results stay as they were.
        ExpectAmounts(Record("B1"), {{"GROSSWAGE", "12000"}}, field);
        ExpectAmounts(IrdxRow("B1", "O"), {{"INTEREST_PAYMENT", "10"}}, field);
    }
}

TEST_P(Appendix8aTest, VoluntaryCpfRefundsAndVariance) {
    for (const char* emp : {"V1", "V2", "V3", "V4"}) {
        Employee(emp);
        Pay(emp, "201403", "5000", "-500");
        Pay(emp, "201404", "5000", "-500");
    }
    // V1: voluntary contributions of the year in the CPF records (stored negative).
    for (const char* period : {"201403", "201404"})
        Insert("YTDEMPL", {{"EMPCODE", "V1"},
                           {"PERIOD", period},
                           {"CYCLE", "E"},
                           {"NSPDAILY", -60},
                           {"NSPRATE", -40}});
    Insert("YTDEMPL",
           {{"EMPCODE", "V1"}, {"PERIOD", "201503"}, {"CYCLE", "E"}, {"NSPDAILY", -999}});
    // V2: keyed-in voluntary contributions win over the CPF records and the excess.
    Insert("YTDEMPL", {{"EMPCODE", "V2"}, {"PERIOD", "201403"}, {"CYCLE", "E"}, {"NSPDAILY", -60}});
    Irdx("V2", "O", {{"ID_TYPE", "T"}, {"OTHER_CPFEE", V("50.55")}, {"OTHER_CPFER", V("70.25")}});
    excess.Rows["V2"] = {M("10"), M("20")};
    // V3: excess contributions of both shares.
    excess.Rows["V3"] = {M("30.70"), M("45.90")};
    // V4: refunds of the year, each cut to dollars, and an employer excess below them.
    Insert("IRREFUND", {{"EMPCODE", "V4"},
                        {"YEAR1", "2014"},
                        {"EE_REFUND", V("100.80")},
                        {"ER_REFUND", V("60.90")}});
    Insert("IRREFUND", {{"EMPCODE", "V4"}, {"YEAR1", "2014"}, {"EE_REFUND", V("20.50")}});
    Insert("IRREFUND", {{"EMPCODE", "V4"}, {"YEAR1", "2013"}, {"EE_REFUND", V("999")}});
    excess.Rows["V4"] = {M("-5"), M("45.90")};

    ASSERT_EQ(Run().State, RunState::Completed) << prompter.Texts().join("|").toStdString();
    const struct {
        const char* emp;
        const char *volEmpee, *volEmper, *cpf, *variance, *paymentInLieu, *total;
    } cases[] = {
        {"V1", "120", "80", "880", "80", "80", "80"},
        {"V2", "50.55", "70.25", "949.45", "70.25", "70.25", "70"},
        {"V3", "30", "45", "970", "45", "45", "45"},
        {"V4", "0", "45", "880", "0", "45", "0"},
    };
    for (const auto& c : cases)
        ExpectAmounts(Record(c.emp),
                      {{"VOLEMPEE", c.volEmpee},
                       {"VOLEMPER", c.volEmper},
                       {"CPFEE", c.cpf},
                       {"VARIANCE", c.variance},
                       {"PAYMENT_IN_LIEU", c.paymentInLieu},
                       {"TOTAL", c.total}},
                      c.emp);
}

}  // namespace
