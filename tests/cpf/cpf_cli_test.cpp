// yearend-cli cpf-recalc as a user runs it: exit code, the MEMO lines on standard output,
// messages on standard error, and the rows it leaves.

#include "app/startup.h"
#include "cpf/cpf_rules.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "tests/cpf/cpf_fixture.h"

#include <QProcess>
#include "tests/support/cli_runner.h"

#include <gtest/gtest.h>

using namespace ye;
using ye::cpf::test::M;
using ye::test::TempDir;

namespace {

using Result = ye::test::CliResult;

// Defaults the password to master-pass, so calls without --user run with the master password.
Result RunCli(const QStringList& args, const QString& password = QStringLiteral("master-pass")) {
    return ye::test::RunYearendCli(args, password);
}

class CpfCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops at once when YEAREND_CLI is empty, before any company is created.
        ASSERT_FALSE(qEnvironmentVariable("YEAREND_CLI").isEmpty());
        const Result r = RunCli(
            {"--data-root", root.Path(), "init-company", "LIM", "--name", "Lim Engineering"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        settings.DataRoot = root.Path();
        QString error;
        // The connection stays open for the whole test. It seeds the rows, and then reads what
        // each CLI run left.
        db = OpenCompanyData(settings, "LIM", false, &error);
        ASSERT_TRUE(db) << error.toStdString();
        cpf::test::FillCpfCompanyBase(*db);
        // The saved selection SALES holds one condition, DEPARTMENT_CODE = SALES, so --query SALES
        // later limits a run to E001.
        InsertRow(*db, "QUERYHD", {{"CODE", "SALES"}, {"DESCRIPTION", "Sales department"}});
        InsertRow(*db, "QUERY",
                  {{"CODE", "SALES"},
                   {"FIELD", "DEPARTMENT_CODE"},
                   {"OP", "="},
                   {"VALUE", "SALES"},
                   {"TYPE", "A"}});
        // E001 (sales) has an employer percentage without EMPVOL rows; E002 (IT) paid 60 / 104
        // above the compulsory 820 / 656 of 4,100 (basic and transport allowance).
        const struct {
            const char* no;
            const char* dept;
            // 1.0 gives E001 an employer voluntary percentage. E002 has 0.0 and pays his extra
            // amounts through the deducted CPF instead.
            double erVol;
            const char* ee;
            const char* er;
        } people[] = {{"E001", "SALES", 1.0, "-800", "640"}, {"E002", "IT", 0.0, "-880", "760"}};
        for (const auto& p : people) {
            InsertRow(*db, "EMPLOYEE",
                      {{"EMP_NO", p.no},
                       {"EMP_NAME", QString("Employee ") + p.no},
                       {"DEPARTMENT_CODE", p.dept},
                       {"FUND_LEVY", "CLASS1"},
                       {"PAY_GROUP", "STD"},
                       {"DOB", QDate(1980, 5, 1)},
                       {"HIRED_DATE", QDate(2010, 1, 4)},
                       {"ER_VOLNTRY_FUND", p.erVol}});
            InsertRow(*db, "P_HTRX",
                      {{"PERIOD", "201403"},
                       {"CYCLE", "E"},
                       {"EMPCODE", p.no},
                       {"BASIC", QVariant::fromValue(M("4000"))},
                       {"CPFEMPEE", QVariant::fromValue(M(p.ee))},
                       {"CPFEMPER", QVariant::fromValue(M(p.er))}});
            // The TRANS allowance of 100 is the part of the 4,100 that the payroll's CPFOWWAGE of
            // 4,000 leaves out.
            InsertRow(*db, "P_DTRXAW",
                      {{"PERIOD", "201403"},
                       {"CYCLE", "E"},
                       {"EMPCODE", p.no},
                       {"ALLW_DED_CODE", "TRANS"},
                       {"AMOUNT", QVariant::fromValue(M("100"))}});
            // The stored OW wage is 4,000 without TRANS. Only --recalc-wages changes it to 4,100.
            InsertRow(*db, "YTDEMPL",
                      {{"EMPCODE", p.no},
                       {"PERIOD", "201403"},
                       {"CYCLE", "E"},
                       {"CPFOWWAGE", QVariant::fromValue(M("4000"))},
                       {"EMPLOYEECPF", QVariant::fromValue(M(p.ee))},
                       {"EMPLOYERCPF", QVariant::fromValue(M(p.er))}});
        }
        base = {"--data-root", root.Path(), "--company", "LIM"};
    }

    // Reads the one end-of-month March 2014 YTDEMPL row of an employee.
    Row Ytd(const QString& empNo) {
        return SelectOne(*db,
                         "SELECT * FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C",
                         {{"E", empNo}, {"P", "201403"}, {"C", "E"}});
    }

    TempDir root;
    StartupSettings settings;
    std::unique_ptr<Connection> db;
    QStringList base;
};

TEST_F(CpfCliTest, ProcessesTheUsersEmployeesAndPrintsTheMemoLines) {
    Result r = RunCli(base + QStringList{"cpf-recalc"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The warning for E001 is the only MEMO line. E002 is processed without a message.
    EXPECT_EQ(r.out, "Warning !,Employee : E001 Voluntary not defined !\n");
    // The voluntary parts of E002: 760 - 656 = 104 for the employer, and -880 - (-820) = -60 for
    // the employee, stored negative like the employee CPF.
    EXPECT_EQ(Ytd("E002").Amount("NSPRATE"), M("104"));
    EXPECT_EQ(Ytd("E002").Amount("NSPDAILY"), M("-60"));
    // Without --recalc-wages the payroll's OW wage of 4,000 stays, even though TRANS is ordinary
    // wage.
    EXPECT_EQ(Ytd("E002").Amount("CPFOWWAGE"), M("4000"));

    // A saved selection limits the run: E002's rows stay as they are.
    Execute(*db, "UPDATE YTDEMPL SET NSPRATE = 0, NSPDAILY = 0");
    r = RunCli(base + QStringList{"--query", "SALES", "cpf-recalc", "--recalc-wages"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Warning !,Employee : E001 Voluntary not defined !\n");
    EXPECT_EQ(Ytd("E002").Amount("NSPRATE"), Money());
    EXPECT_EQ(Ytd("E002").Amount("CPFOWWAGE"), M("4000"));
    EXPECT_EQ(Ytd("E001").Amount("CPFOWWAGE"),
              M("4100"));  // the transport allowance is ordinary wage

    // Clearing the voluntary records of months without EMPVOL amounts.
    r = RunCli(base + QStringList{"cpf-recalc", "--clear-voluntary"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Ytd("E002").Amount("NSPRATE"), Money());
}

TEST_F(CpfCliTest, AMissingRateRowExitsOneNamingTheEmployeeAndLeavesHim) {
    // E002 becomes a PR in his 2nd year aged 54: the rate table has no PR2 row above 50.
    Execute(*db,
            "UPDATE EMPLOYEE SET FUND_LEVY = 'PR', PR_APPROVE_DATE = :A, DOB = :D WHERE EMP_NO = "
            "'E002'",
            {{"A", QDate(2012, 12, 1)}, {"D", QDate(1960, 1, 1)}});
    // Sets markers on every YTDEMPL row, so rows the run leaves alone keep 5 and -3.
    Execute(*db, "UPDATE YTDEMPL SET NSPRATE = 5, NSPDAILY = -3");
    const Result r = RunCli(base + QStringList{"cpf-recalc", "--recalc-wages"});
    // One employee without a rate row makes the exit code 1, but the other employees are still
    // processed and saved.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(r.out, "Warning !,Employee : E001 Voluntary not defined !\n"
                     "Employee : E002 ! No CPF rate row for class PR (CPF_CAT PR2), age 54.17 "
                     "(above 50 to 55), period 201403 (CPFNEW2 YEAR 2015): his CPF records are "
                     "left as they were\n");
    // Nothing of E002 changed; E001 was recalculated (his transport allowance is OW).
    EXPECT_EQ(Ytd("E002").Amount("NSPRATE"), M("5"));
    EXPECT_EQ(Ytd("E002").Amount("NSPDAILY"), M("-3"));
    EXPECT_EQ(Ytd("E002").Amount("CPFOWWAGE"), M("4000"));
    EXPECT_EQ(Ytd("E001").Amount("CPFOWWAGE"), M("4100"));
}

TEST_F(CpfCliTest, StoppingMessagesAndBadArguments) {
    // An unknown cpf-recalc option is an argument error with exit code 2, and its text names the
    // option.
    Result r = RunCli(base + QStringList{"cpf-recalc", "--recalc-everything"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("cpf-recalc: unexpected \"--recalc-everything\""))
        << r.err.toStdString();

    Execute(*db, "DELETE FROM IR8APARA");
    // With IR8APARA emptied the run stops with exit code 1, before any MEMO line is printed.
    r = RunCli(base + QStringList{"cpf-recalc"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(cpf::ParametersMissingText("2014") + "\n")) << r.err.toStdString();
    EXPECT_EQ(r.out, "");
    // E002's NSPRATE stays at its seeded zero instead of the 104 a full run writes, so nothing was
    // saved.
    EXPECT_EQ(Ytd("E002").Amount("NSPRATE"), Money());
}

}  // namespace
