// The CPF recalculation on the generated demo company, on both stores: its rate tables hold the
// published rates, its pay runs the CPF deducted; a recalculation must split exactly what was
// deducted into the year's OW and AW portions, employee by employee.

#include "app/employees.h"
#include "cpf/cpf_recalc.h"
#include "data/query.h"
#include "demo/demo_generator.h"
#include "tests/support/test_store.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace ye;

namespace {

class CpfDemoTest : public ye::test::TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        DemoOptions options;
        options.Employees = std::max(60, DemoMinimumEmployees());
        SilentProgress quiet;
        FillDemoCompany(Db(), options, quiet);
        session.UserId = "MASTER";
        ASSERT_TRUE(PrepareUserEmployees(Db(), session, quiet, prompter));
    }

    struct Totals {
        Money Employee;
        Money Employer;
    };
    QHash<QString, Totals> Sums(const QString& sql) {
        QHash<QString, Totals> out;
        for (const Row& r : SelectRows(Db(), sql, {{"P1", "201401"}, {"P2", "201412"}}))
            out.insert(r.Text("EMPCODE"), {r.Amount("EE"), r.Amount("ER")});
        return out;
    }

    SessionContext session;
    RecordingPrompter prompter;
    SilentProgress bar;
};
YE_BOTH_STORES(CpfDemoTest);

TEST_P(CpfDemoTest, EveryEmployeesPortionsAddUpToTheCpfDeductedInHisPayRuns) {
    const auto deducted =
        Sums("SELECT EMPCODE, SUM(CPFEMPEE) AS EE, SUM(CPFEMPER) AS ER FROM P_HTRX "
             "WHERE PERIOD BETWEEN :P1 AND :P2 GROUP BY EMPCODE");
    ASSERT_GT(deducted.size(), 50);
    for (bool recalcWages : {false, true}) {
        SCOPED_TRACE(recalcWages ? "wages recalculated" : "payroll wages kept");
        cpf::CpfRecalcOptions options;
        options.RecalcWages = recalcWages;
        const cpf::CpfRecalcResult r = cpf::RecalculateCpf(Db(), session, options, prompter, bar);
        EXPECT_FALSE(r.Refused || r.Aborted || r.Stopped);
        EXPECT_TRUE(r.Failed.isEmpty());
        EXPECT_EQ(r.Saved, r.Employees);
        EXPECT_TRUE(prompter.Texts(PromptKind::Error).isEmpty())
            << prompter.Texts().join("|").toStdString();

        const auto portions = Sums("SELECT EMPCODE, SUM(OWCPFEMPEE + AWCPFEMPEE) AS EE, "
                                   "SUM(OWCPFEMPER + AWCPFEMPER) AS ER FROM YTDEMPL "
                                   "WHERE PERIOD BETWEEN :P1 AND :P2 GROUP BY EMPCODE");
        const auto recorded =
            Sums("SELECT EMPCODE, SUM(EMPLOYEECPF) AS EE, SUM(EMPLOYERCPF) AS ER FROM YTDEMPL "
                 "WHERE PERIOD BETWEEN :P1 AND :P2 GROUP BY EMPCODE");
        int withCpf = 0;
        for (auto it = deducted.begin(); it != deducted.end(); ++it) {
            const Totals p = portions.value(it.key());
            const Totals y = recorded.value(it.key());
            EXPECT_EQ(p.Employee, it->Employee) << it.key().toStdString();
            EXPECT_EQ(p.Employer, it->Employer) << it.key().toStdString();
            EXPECT_EQ(y.Employee, it->Employee) << it.key().toStdString();
            EXPECT_EQ(y.Employer, it->Employer) << it.key().toStdString();
            if (!it->Employer.IsZero()) ++withCpf;
        }
        EXPECT_GT(withCpf, 40);
    }
}

TEST_P(CpfDemoTest, PermanentResidentsAbove50InTheir1stAnd2ndYearGetThePublishedRates) {
    // VIKRAM IYER, born April 1961, PR since May 2012: 2nd year G/G above 50 to 55 up to May
    // 2014 (9% employer, 15% employee). LIU YANG, born June 1957, PR_ER since February 2014:
    // 1st year F/G above 55 to 60 (10.5% employer, 5% employee).
    const cpf::CpfRecalcResult r =
        cpf::RecalculateCpf(Db(), session, cpf::CpfRecalcOptions{}, prompter, bar);
    EXPECT_TRUE(r.MissingRates.isEmpty()) << r.MemoLines.join("\n").toStdString();
    EXPECT_EQ(r.Saved, r.Employees);
    const struct {
        const char* empNo;
        const char* name;
        const char* from;
        const char* to;
        int employerPercentTenths;
        int employeePercentTenths;
    } people[] = {{"E000018", "VIKRAM IYER", "201401", "201405", 90, 150},
                  {"E000019", "LIU YANG", "201402", "201411", 105, 50}};
    for (const auto& p : people) {
        SCOPED_TRACE(p.name);
        const QString emp = QString::fromLatin1(p.empNo);
        ASSERT_EQ(SelectOne(Db(), "SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E", {{"E", emp}})
                      .Text("EMP_NAME"),
                  p.name);
        int months = 0;
        for (const Row& month : SelectRows(
                 Db(),
                 "SELECT PERIOD, SUM(CPFOWWAGE) AS OW, SUM(CPFAWWAGE) AS AW, SUM(EMPLOYEECPF) AS "
                 "EE, SUM(EMPLOYERCPF) AS ER, SUM(NSPRATE) AS VER, SUM(NSPDAILY) AS VEE FROM "
                 "YTDEMPL WHERE EMPCODE = :E AND PERIOD BETWEEN :P1 AND :P2 GROUP BY PERIOD "
                 "ORDER BY PERIOD",
                 {{"E", emp}, {"P1", p.from}, {"P2", p.to}})) {
            const std::string period = month.Text("PERIOD").toStdString();
            // The payroll's CPF of the month: the published rates on the wage subject to CPF
            // (ordinary wages up to 5,000 and the additional wages), in cents x tenths of a
            // per cent, 100,000 to the dollar.
            const Money wage =
                std::min(month.Amount("OW"), Money::Dollars(5000)) + month.Amount("AW");
            const std::int64_t cents = wage.Raw() / 100;
            ASSERT_GE(cents, 75000) << period;
            const std::int64_t employee = cents * p.employeePercentTenths / 100000;
            const std::int64_t total =
                (cents * (p.employeePercentTenths + p.employerPercentTenths) + 50000) / 100000;
            EXPECT_EQ(month.Amount("EE"), Money::Dollars(-employee)) << period;
            EXPECT_EQ(month.Amount("ER"), Money::Dollars(total - employee)) << period;
            // The recalculation finds the same compulsory amounts: nothing voluntary.
            EXPECT_EQ(month.Amount("VER"), Money()) << period;
            EXPECT_EQ(month.Amount("VEE"), Money()) << period;
            ++months;
        }
        EXPECT_GT(months, 3);
    }
}

}  // namespace
