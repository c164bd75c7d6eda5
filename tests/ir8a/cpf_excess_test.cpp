// The CPF-excess list: contributions paid on additional wages beyond the year's ceiling.

#include "data/query.h"
#include "data/row_writer.h"
#include "ir8a/cpf_excess.h"
#include "tests/support/test_store.h"
#include "tests/support/amounts.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::ir8a;

namespace {

using ye::test::M;

class CpfExcessTest : public ye::test::TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        if (IsSkipped() || HasFailure()) return;
        // Citizens aged 50 and below, published rates of 2014 (filed under YEAR 2015).
        Insert("CPFNEW2", {{"YEAR", "2015"},
                           {"CPF_CAT", "S"},
                           {"CPF_AGE_TYPE", "1"},
                           {"AGE_FROM", 0},
                           {"AGE_TO", 50},
                           {"SALARY_TO1", 50},
                           {"SALARY_TO2", 500},
                           {"SALARY_TO3", 750},
                           {"SALARY_TO4", 9999999},
                           {"SALARY_TO5", 9999999},
                           {"S1_ER%", 16},
                           {"S2_ER%", 16},
                           {"S2_EE%", 0.6},
                           {"S2_MINUS_EE", 500},
                           {"S3_ER%", 16},
                           {"S3_EE%", 20},
                           {"S5_ER_OW", 16},
                           {"S5_AW_EE", 20},
                           {"S5_MAXWAGE_EE", 1000}});
    }
    // Twelve months of ordinary wages (capped at 5000 as YTDEMPL holds them) with their
    // contributions, and a December bonus of aw whose contributions were paid on paidAw of it.
    void Employee(const char* no, const char* aw, const char* paidAw) {
        Insert("EMPLOYEE", {{"EMP_NO", no}, {"DOB", QDate(1974, 6, 15)}, {"FUND_LEVY", "CLASS1"}});
        Insert("EMPSERV", {{"EMP_NO", no}, {"USERID", "ANN"}});
        for (int m = 1; m <= 12; ++m) {
            const QString period = QString("2014%1").arg(m, 2, 10, QChar('0'));
            Money ee = Money::Dollars(-1000), er = Money::Dollars(800);
            Money awWage, awPaid;
            if (m == 12) {
                awWage = awPaid = M(aw);
                ee -= M(paidAw).MultipliedBy(0.2);
                er += M(paidAw).MultipliedBy(0.16);
            }
            Insert("YTDEMPL", {{"EMPCODE", no},
                               {"PERIOD", period},
                               {"CYCLE", "E"},
                               {"CPFOWWAGE", 5000},
                               {"CPFAWWAGE", QVariant::fromValue(awWage)},
                               {"ACTUAL_AW_PAID", QVariant::fromValue(awPaid)},
                               {"EMPLOYEECPF", QVariant::fromValue(ee)},
                               {"EMPLOYERCPF", QVariant::fromValue(er)}});
        }
    }
    const ExcessRow* Excess(const char* no) {
        session.UserId = "ANN";
        module = std::make_unique<TDataModule2>(Db(), session, progress);
        module->Open();
        return module->Find(no);
    }
    SessionContext session;
    SilentProgress progress;
    std::unique_ptr<TDataModule2> module;
};
YE_BOTH_STORES(CpfExcessTest);

TEST_P(CpfExcessTest, ContributionsBeyondTheCeilingAreTheExcess) {
    struct Case {
        const char* name;
        const char* aw;
        const char* paidAw;  // AW on which contributions were paid
        const char* cpfMax;
        const char* employee;
        const char* employer;
    };
    const Case cases[] = {
        // OW 60,000 leaves 25,000 of the 85,000 ceiling: 5,000 of a 30,000 bonus paid in full is
        // excess.
        {"above the AW ceiling", "30000", "30000", "25000", "1000", "800"},
        // Contributions paid only up to the ceiling: nothing to give back.
        {"paid up to the ceiling", "30000", "25000", "25000", "0", "0"},
        // OW + AW below 85,000: the list stops at once.
        {"under the ceiling", "10000", "10000", "0", "0", "0"},
        // A difference of one to three dollars is no excess.
        {"two dollars over", "25002", "25002", "25000", "0", "0"},
    };
    for (const auto& c : cases) {
        Execute(Db(), "DELETE FROM YTDEMPL");
        Execute(Db(), "DELETE FROM EMPLOYEE");
        Execute(Db(), "DELETE FROM EMPSERV");
        Employee("E1", c.aw, c.paidAw);
        const ExcessRow* row = Excess("E1");
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->Owaw, Money::Dollars(85000)) << c.name;
        EXPECT_EQ(row->CpfMax, M(c.cpfMax)) << c.name;
        EXPECT_EQ(row->EmpeeVariance, M(c.employee))
            << c.name << " " << row->EmpeeVariance.Text(2).toStdString();
        EXPECT_EQ(row->EmperVariance, M(c.employer))
            << c.name << " " << row->EmperVariance.Text(2).toStdString();
        const auto variance = module->VarianceOf("E1");
        ASSERT_TRUE(variance.has_value());
        EXPECT_EQ(variance->first, M(c.employee)) << c.name;
    }
    EXPECT_FALSE(module->VarianceOf("NOBODY").has_value());
}

TEST_P(CpfExcessTest, AMissingRateRowGivesNoExcessAndIsNamed) {
    // Aged 52 all year: the table holds the rates of age 50 and below only. Without them the
    // excess cannot be known; the computation names the rate row instead of a wrong figure.
    Employee("E1", "30000", "30000");
    Execute(Db(), "UPDATE EMPLOYEE SET DOB = :D", {{"D", QDate(1962, 1, 1)}});
    const ExcessRow* row = Excess("E1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->EmpeeVariance, Money());
    EXPECT_EQ(row->EmperVariance, Money());
    EXPECT_EQ(module->VarianceOf("E1"), std::make_pair(Money(), Money()));
    EXPECT_EQ(module->MessagesOf("E1"),
              QStringList{"Employee#E1 No CPF rate row for class CLASS1 (CPF_CAT S), age 52.00 "
                          "(above 50 to 55), period 201401 (CPFNEW2 YEAR 2015): CPF excess not "
                          "computed"});
}

}  // namespace
