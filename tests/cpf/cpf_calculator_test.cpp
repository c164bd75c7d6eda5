// The CPF calculator on rows held in memory: how a run's pay is classified, the employee's
// status in the pay period, the mid-month rule, the OW ceiling and the AW cap.

#include "cpf/count_pay_trx.h"
#include "tests/cpf/cpf_rates.h"
#include "tests/support/amounts.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::cpf;
using ye::cpf::test::MakeRateRow;
using ye::cpf::test::PublishedRates2014;

namespace {

using ye::test::M;

class CalculatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        YearSetup& y = setup.Years["2014"];
        y.HasPaypara1 = y.HasIr8apara = true;
        y.DeductMidCpf = "F";
        y.RestdayFund = "O";
        y.AllowanceFund = {{"TRANS", "O"},   {"AWARD", "A"}, {"BONUS", "A"}, {"BONUSP", "A"},
                           {"BONUSPO", "O"}, {"MEAL", "N"},  {"BONUSX", "A"}};
        y.OvertimeFund = {{1, "O"}, {2, "N"}};
        y.ShiftFund = {{1, "A"}};
        y.FirstOvertimeFund = "O";
        y.FirstShiftFund = "A";
        setup.Years["2015"] = y;
        std::vector<RateRow> rows;
        for (const auto& p : PublishedRates2014) {
            rows.push_back(MakeRateRow(p, "2015"));
            rows.push_back(MakeRateRow(p, "2016"));
        }
        SortRateRows(rows);
        setup.Rates[RateTable::CpfNew2] = rows;
        setup.PayGroups[{"STD", "201403"}] = {QDate(2014, 3, 1), QDate(2014, 3, 31),
                                              QDate(2014, 3, 15)};

        e.Employee.EmpNo = "E001";
        e.Employee.FundLevy = "CLASS1";
        e.Employee.PayGroup = "STD";
        e.Employee.Dob = QDate(1980, 5, 1);
        e.Employee.HiredDate = QDate(2010, 1, 4);
    }

    PayRun& AddRun(const QString& period, QChar cycle, Money basic) {
        PayRun& r = e.Runs[EmployeeCpfData::Key(period, cycle)];
        r.Period = period;
        r.Cycle = cycle;
        r.Basic = basic;
        return r;
    }
    YtdRow& AddYtd(const QString& period, QChar cycle, Money ow, Money aw, Money awPaid, Money ee,
                   Money er) {
        YtdRow& row = e.AppendRow(period, cycle);
        row.Amounts.CpfOwWage = ow;
        row.Amounts.CpfAwWage = aw;
        row.Amounts.ActualAwPaid = awPaid;
        row.Amounts.EmployeeCpf = ee;
        row.Amounts.EmployerCpf = er;
        return row;
    }
    TCountPayTrxObject& Start(const QString& period, QChar cycle) {
        calc.Reset(e, period, cycle, &warnings);
        calc.ClassifyRun(*e.Run(period, cycle));
        calc.SelectRateTable();
        return calc;
    }

    CpfSetup setup;
    EmployeeCpfData e;
    QStringList warnings;
    TCountPayTrxObject calc{setup, 2014, "2015"};
};

TEST_F(CalculatorTest, ClassifyRunSortsPayItemsByFundClass) {
    PayRun& run = AddRun("201403", 'E', M("3000"));
    run.Allowances = {{"TRANS", M("200")},  {"AWARD", M("500")},   {"MEAL", M("80")},
                      {"NOSUCH", M("999")}, {"BONUSP", M("1000")}, {"BONUSPO", M("300")}};
    run.Overtime = {{1, M("150")}, {2, M("70")}};
    run.Shifts = {{1, M("40")}};
    run.RestDays = {M("60")};
    run.TotalNpl = M("-100");
    run.OtAmount = M("9999");  // header totals are not used for runs with detail lines
    TCountPayTrxObject& k = Start("201403", 'E');
    EXPECT_EQ(k.Basic, M("3000"));
    // OW: basic 3000 + TRANS 200 + BONUSPO 300 + OT type 1 150 + rest day 60 - NPL 100.
    EXPECT_EQ(k.Ow, M("3610"));
    // AW: AWARD 500 + BONUSP 1000 + shift 40.
    EXPECT_EQ(k.Aw, M("1540"));
    EXPECT_EQ(k.TotalWage, M("5150"));
    EXPECT_TRUE(k.RunHasBonusp);
    EXPECT_EQ(k.IncomeYearBonusAw, M("1000"));  // paid in the income year
    EXPECT_EQ(k.IncomeYearBonusOw, M("300"));
    EXPECT_EQ(k.NextYearBonus, Money());

    // The same codes paid in the assessment year are next-year bonuses.
    PayRun& next = AddRun("201502", 'B', Money());
    next.Allowances = {{"BONUSP", M("1000")}, {"BONUSPO", M("300")}};
    k.SetRunYear("2015");
    Start("201502", 'B');
    EXPECT_EQ(k.NextYearBonus, M("1300"));
    EXPECT_EQ(k.IncomeYearBonusAw + k.IncomeYearBonusOw, Money());
    EXPECT_EQ(k.Aw, M("1000"));
    EXPECT_EQ(k.Ow, M("300"));
}

TEST_F(CalculatorTest, DeclaredBonusesAndConvertedRuns) {
    setup.Years["2014"].Paid19971998 = "T";
    setup.Years["2014"].BonusPeriod = "201403";
    setup.Years["2014"].IsConverted = "T";
    setup.Years["2014"].ConvertPeriod = "201403";
    PayRun& run = AddRun("201403", 'E', M("2000"));
    run.Allowances = {{"BONUSP", M("1000")}, {"BONUSX", M("400")}, {"TRANS", M("100")}};
    run.Overtime = {{1, M("150")}};  // replaced by the header totals
    run.OtAmount = M("120");
    run.ShiftAmount = M("30");
    run.RestAmount = M("10");
    TCountPayTrxObject& k = Start("201403", 'E');
    EXPECT_EQ(k.NextYearBonus, M("1000"));     // BONUSP up to the declared bonus period
    EXPECT_EQ(k.IncomeYearBonusAw, M("400"));  // other BONU* codes
    EXPECT_EQ(k.Ow, M("2230"));                // 2000 + TRANS 100 + OT header 120 + rest day 10
    EXPECT_EQ(k.Aw, M("1430"));                // 1000 + 400 + shift header 30
    EXPECT_EQ(k.TotalWage, M("3660"));

    // After the declared and converted periods the ordinary rules apply again.
    PayRun& april = AddRun("201404", 'E', M("2000"));
    april.Allowances = {{"BONUSX", M("400")}};
    april.Overtime = {{1, M("150")}};
    april.OtAmount = M("120");
    Start("201404", 'E');
    EXPECT_EQ(k.IncomeYearBonusAw, Money());
    EXPECT_EQ(k.Ow, M("2150"));
    EXPECT_EQ(k.Aw, M("400"));
}

TEST_F(CalculatorTest, MissingIrasParametersStopTheRun) {
    setup.Years["2015"].HasIr8apara = false;
    AddRun("201501", 'E', M("1000"));
    calc.SetRunYear("2015");
    calc.Reset(e, "201501", 'E', &warnings);
    try {
        calc.ClassifyRun(*e.Run("201501", 'E'));
        ADD_FAILURE() << "the run must stop";
    } catch (const CpfStop& stop) {
        EXPECT_EQ(stop.Message, ParametersMissingText("2015"));
    }
}

TEST_F(CalculatorTest, PeriodStatusOfTheEmployee) {
    struct Case {
        const char* name;
        QChar cycle;
        QDate hired, terminated, lastPaid;
        QString semi;
        const char* status;
    };
    const Case cases[] = {
        {"employed all month", 'E', QDate(2010, 1, 4), {}, {}, "", "N"},
        {"hired this month", 'E', QDate(2014, 3, 10), {}, {}, "", "C"},
        {"hired after mid-month, mid run", 'M', QDate(2014, 3, 20), {}, {}, "", "NA"},
        {"hired after the period", 'E', QDate(2014, 4, 2), {}, {}, "", "NA"},
        {"left in the first half", 'M', QDate(2010, 1, 4), QDate(2014, 3, 10), {}, "", "M"},
        {"left before the period", 'E', QDate(2010, 1, 4), QDate(2014, 2, 20), QDate(2014, 2, 28),
         "", "T"},
        {"left before, paid in period", 'E', QDate(2010, 1, 4), QDate(2014, 2, 20),
         QDate(2014, 3, 5), "", "NT"},
        {"semi-monthly, left first half, paid second", 'E', QDate(2010, 1, 4), QDate(2014, 3, 14),
         QDate(2014, 3, 20), "T", "NT"},
        {"left in the second half", 'E', QDate(2010, 1, 4), QDate(2014, 3, 20), {}, "", "N"},
    };
    AddRun("201403", 'E', M("1000"));
    AddRun("201403", 'M', M("1000"));
    for (const auto& c : cases) {
        e.Employee.HiredDate = c.hired;
        e.Employee.TerminationDate = c.terminated;
        e.Employee.LastPaymentDate = c.lastPaid;
        e.Employee.IsSemiMonthly = c.semi;
        calc.Reset(e, "201403", c.cycle, &warnings);
        EXPECT_EQ(calc.PeriodStatus(), c.status) << c.name;
    }
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(CalculatorTest, MidMonthRunIsChargedOnlyWhenThePayrollDeductsMidMonthOrTheEmployeeLeaves) {
    AddRun("201403", 'M', M("2000"));
    AddYtd("201403", 'M', M("2000"), Money(), Money(), M("-400"), M("320"));
    struct Case {
        const char* name;
        const char* deductMid;
        QDate terminated;
        int employee;
    };
    const Case cases[] = {
        {"stays employed", "F", {}, 0},
        {"payroll deducts mid-month", "T", {}, -400},
        {"leaves in the first half", "F", QDate(2014, 3, 12), -400},
    };
    for (const auto& c : cases) {
        setup.Years["2014"].DeductMidCpf = c.deductMid;
        e.Employee.TerminationDate = c.terminated;
        TCountPayTrxObject& k = Start("201403", 'M');
        k.ComputeForKey("S");
        EXPECT_EQ(k.CompulsoryEmployee, Money::Dollars(c.employee)) << c.name;
    }
}

TEST_F(CalculatorTest, OrdinaryWagesAboveTheMonthlyCeilingAreChargedUpToIt) {
    // Published: OW 10,000 gives 1,800 / 1,000 / 800 (ordinary wages capped at 5,000).
    AddRun("201405", 'E', M("10000"));
    AddYtd("201405", 'E', M("10000"), Money(), Money(), M("-1000"), M("800"));
    TCountPayTrxObject& k = Start("201405", 'E');
    k.ComputeForKey("S");
    EXPECT_EQ(k.CompulsoryEmployee, Money::Dollars(-1000));
    EXPECT_EQ(k.CompulsoryEmployer, Money::Dollars(800));
    EXPECT_EQ(k.OwCeiling(), Money::Dollars(5000));

    // The ceiling counts the ordinary wages of the period's other runs: a mid-month run of
    // 3,000 leaves 2,000 of this run's 10,000 under the ceiling.
    AddRun("201406", 'M', M("3000"));
    AddYtd("201406", 'M', M("3000"), Money(), Money(), M("-600"), M("480"));
    AddRun("201406", 'E', M("10000"));
    AddYtd("201406", 'E', M("10000"), Money(), Money(), M("-400"), M("320"));
    Start("201406", 'E').ComputeForKey("S");
    EXPECT_EQ(k.OtherOw, M("3000"));
    // W = min(5,000, 10,000 + 3,000) = 5,000 for the period.
    EXPECT_EQ(k.CompulsoryEmployee, Money::Dollars(-1000));
    EXPECT_EQ(k.CompulsoryEmployer, Money::Dollars(800));
}

TEST_F(CalculatorTest, AdditionalWagesAreChargedAsThePayrollCappedThem) {
    // 6,000 a month: 60,000 of ordinary wages subject to CPF in the year leave an AW ceiling
    // of 85,000 - 60,000 = 25,000. The December bonus of 30,000 is paid with 25,000 subject.
    ASSERT_EQ(PeriodLimit("OWAW", "201412") - PeriodLimit("OWLIMIT", "201412") * 12,
              Money::Dollars(25000));
    PayRun& dec = AddRun("201412", 'E', M("6000"));
    dec.Allowances = {{"BONUS", M("30000")}};
    AddYtd("201412", 'E', M("6000"), M("30000"), M("25000"), M("-6000"), M("4800"));
    TCountPayTrxObject& k = Start("201412", 'E');
    k.ComputeForKey("S");
    EXPECT_EQ(k.CurrentAwCap, M("25000"));
    // W = 5,000 + 25,000 = 30,000 at 36%.
    EXPECT_EQ(k.CompulsoryEmployee, Money::Dollars(-6000));
    EXPECT_EQ(k.CompulsoryEmployer, Money::Dollars(4800));

    // In December the AW counted is at most the AW of the period's runs; AW paid beyond it
    // was declared in an earlier run of the year and is charged at that run's rates.
    e.Ytd.clear();
    AddYtd("201406", 'E', M("6000"), M("8000"), M("3000"), M("-2600"), M("2080"));
    dec.Allowances = {{"BONUS", M("20000")}};
    AddYtd("201412", 'E', M("6000"), M("20000"), M("25000"), M("-6000"), M("4800"));
    Start("201412", 'E').ComputeForKey("S");
    EXPECT_EQ(k.CurrentAwCap, M("20000"));
    // 5,000 + 20,000 at 36% (5,000 / 4,000), and the 5,000 of June: 1,000 / 800.
    EXPECT_EQ(k.CompulsoryEmployee, Money::Dollars(-6000));
    EXPECT_EQ(k.CompulsoryEmployer, Money::Dollars(4800));

    // Outside December and the month of leaving, the AW paid of the period counts whole.
    PayRun& nov = AddRun("201411", 'E', M("3000"));
    nov.Allowances = {{"BONUS", M("1000")}};
    AddYtd("201411", 'E', M("3000"), M("1000"), M("2500"), M("-1100"), M("880"));
    Start("201411", 'E');
    k.Prepare();
    EXPECT_EQ(k.AwCap(ContributionMode::Normal), M("2500"));
    e.Employee.TerminationDate = QDate(2014, 11, 20);
    EXPECT_EQ(k.AwCap(ContributionMode::Normal), M("1000"));
}

TEST_F(CalculatorTest, MissingPayGroupDatesWarnOncePerPeriodAndBorrowNothing) {
    AddRun("201404", 'M', M("1000"));
    AddRun("201404", 'E', M("1000"));
    calc.Reset(e, "201404", 'M', &warnings);
    calc.Reset(e, "201404", 'E', &warnings);
    EXPECT_EQ(warnings, QStringList{"Employee#E001 Warning , Pay Group STD not defined !"});
    EXPECT_FALSE(calc.Dates.Start.isValid());
    calc.Reset(e, "201403", 'E', &warnings);
    EXPECT_EQ(calc.Dates.Mid, QDate(2014, 3, 15));
}

}  // namespace
