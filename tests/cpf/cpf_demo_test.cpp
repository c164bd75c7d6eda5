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

}  // namespace
