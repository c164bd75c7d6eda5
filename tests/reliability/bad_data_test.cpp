// Bad rows in the payroll data: an amount beyond the range of money, an employee row the year
// rule cannot judge. The run names the employee and the column, or the row and the problem,
// instead of wrapping a value or dropping an employee unseen.

#include "app/employees.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "data/schema.h"
#include "ir8a/ir8a_service.h"
#include "tests/reliability/cli_company.h"
#include "tests/support/small_company.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace ye;
using namespace ye::test;

namespace {

class BadDataTest : public TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        if (IsSkipped() || HasFailure()) return;
        FillSmallCompany(Db());
        session.UserId = "MASTER";
    }
    SessionContext session;
    RecordingPrompter prompter;
    SilentProgress progress;
};
YE_BOTH_STORES(BadDataTest);

TEST_P(BadDataTest, EmployeeRowsTheYearRuleCannotJudgeAreNamedNotDropped) {
    // A blank EMP_NO, an EMP_NO with a trailing blank (its pay rows, keyed "X02", would never
    // meet it) and a missing hire date. The text is written as stored, blanks included.
    Execute(Db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE) VALUES "
                  "('X02 ', 'Trailing Blank', '2010-01-01')");
    Execute(Db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('X01', 'No Hire Date')");
    Execute(Db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE) VALUES "
                  "('', 'No Number', '2010-01-01')");
    QStringList expected{"EMPLOYEE row '' (No Number): EMP_NO is empty",
                         "EMPLOYEE row 'X01' (No Hire Date): HIRED_DATE is empty",
                         "EMPLOYEE row 'X02 ' (Trailing Blank): EMP_NO ends with blanks"};
    QStringList visible{"E001", "E002", "E003", "E006"};
    if (GetParam() == StoreKind::Sqlite) {
        // Only the embedded store can hold a text or a number in a date column: a number
        // YYYYMMDD is read as that date, a text that is no date is named.
        Execute(Db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE) VALUES "
                      "('X03', 'Text Date', 'soon')");
        Execute(Db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE) VALUES "
                      "('X04', 'Number Date', 20140301)");
        expected << "EMPLOYEE row 'X03' (Text Date): HIRED_DATE \"soon\" is not a date";
        visible << "X04";
    }
    ASSERT_TRUE(PrepareUserEmployees(Db(), session, progress, prompter));
    ASSERT_EQ(prompter.Texts(PromptKind::Warning).size(), 1)
        << prompter.Texts().join("|").toStdString();
    const QStringList lines = prompter.Texts(PromptKind::Warning).first().split('\n');
    EXPECT_EQ(lines.first(),
              "These EMPLOYEE rows are left out of every run until their data are mended:");
    EXPECT_EQ(lines.mid(1), expected);
    EXPECT_EQ(VisibleEmployees(Db(), session), visible);
    if (GetParam() == StoreKind::Sqlite) {
        const Row x04 = SelectOne(Db(), "SELECT LEN_OF_SVS_MTH FROM EMPSERV WHERE EMP_NO = 'X04'");
        EXPECT_NEAR(x04.Float("LEN_OF_SVS_MTH"), 306.0 / 365 * 12, 0.0001);
    }
}

TEST_P(BadDataTest, RecordsCertainBeforeTheComputationAreThoseTheRunWillReport) {
    ASSERT_TRUE(PrepareUserEmployees(Db(), session, progress, prompter));
    for (const char* emp : {"E001", "E002", "E003"})
        InsertRow(Db(), "P_HTRX",
                  {{"EMPCODE", emp}, {"PERIOD", "201403"}, {"CYCLE", "E"}, {"GROSS_WAGE", 1000}});
    // E006 is visible but unpaid: he may or may not get a record, so he is not counted.
    const auto count = [&](bool excludeIr21, const char* batch) {
        ir8a::Ir8aRunOptions o;
        o.ExcludeIr21 = excludeIr21;
        o.BatchKind = batch;
        return ir8a::CountCertainIr8aRecords(Db(), session, o);
    };
    EXPECT_EQ(count(true, ""), 3);
    // E002 merged into E001 gives one record for both.
    InsertRow(Db(), "EMPMERGE", {{"EMP_NO1", "E002"}, {"EMP_NO2", "E001"}});
    EXPECT_EQ(count(true, ""), 2);
    InsertRow(Db(), "EMPMISC", {{"EMP_NO", "E003"}, {"IR21", "T"}});
    EXPECT_EQ(count(true, ""), 1);
    EXPECT_EQ(count(false, ""), 2);
    EXPECT_EQ(count(false, "A"), 0);  // no amendment in the year
    EXPECT_EQ(count(false, "O"), 2);
}

TEST(TooManyEmployeesTest, TheLimitOfASubmissionFileIsCheckedBeforeTheComputation) {
    QString why;
    auto company = CliCompany::Create(StoreKind::Sqlite, &why);
    ASSERT_TRUE(company) << why.toStdString();
    company->AddEmployees(10000);
    auto db = company->Open();
    Execute(*db, "UPDATE P_HTRX SET GROSS_WAGE = BASIC");
    // Particulars the window's checks ask for before any run.
    Execute(*db, "UPDATE EMPLOYEE SET NATIONAL_CODE = 'SG', SEX = 'M', ADDR1 = '1 JALAN BESAR', "
                 "POSTAL_CODE = '208787'");
    TempDir out;
    const CliRun r = company->Run({"submit-text", "--out", out.Path()}, "master-pass");
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("The maximun number of employee is 9999. Program exit !"))
        << r.err.toStdString();
    // The computation never ran: the user has no IR8A rows, and no file was written.
    EXPECT_TRUE(SelectRows(*db, "SELECT * FROM IR8AR").empty());
    EXPECT_TRUE(QDir(out.Path()).isEmpty());
}

TEST(BadDataSqliteTest, TwoEmployeeRowsForOneNumberStopTheLogin) {
    // A payroll database without the unique key on EMP_NO.
    QString error;
    auto c = Connection::OpenSqliteMemory(&error);
    ASSERT_TRUE(c);
    CreateCompanyTablesWithoutIndexes(*c);
    FillSmallCompany(*c);
    InsertRow(*c, "EMPLOYEE",
              {{"EMP_NO", "E001"}, {"EMP_NAME", "Tan Ah Kow"}, {"HIRED_DATE", QDate(2010, 5, 1)}});
    SessionContext session;
    session.UserId = "MASTER";
    RecordingPrompter prompter;
    SilentProgress progress;
    EXPECT_FALSE(PrepareUserEmployees(*c, session, progress, prompter));
    EXPECT_EQ(prompter.Texts(PromptKind::Error),
              QStringList({"EMPLOYEE has two rows for EMP_NO E001 (Tan Ah Kow). Remove one of "
                           "them to go on."}));
    EXPECT_TRUE(SelectRows(*c, "SELECT * FROM EMPSERV").empty());
}

// A company on either store with a month's pay for each visible employee.
class CliCompanyTest : public CliCompanyFixture {
protected:
    void SetUp() override {
        CliCompanyFixture::SetUp();
        if (IsSkipped() || HasFailure()) return;
        db = company->Open();
        for (const char* emp : {"E001", "E002", "E003", "E006"})
            InsertRow(*db, "P_HTRX",
                      {{"EMPCODE", emp}, {"PERIOD", "201406"}, {"CYCLE", "E"}, {"BASIC", 1000}});
    }
    std::unique_ptr<Connection> db;
};

}  // namespace

namespace {

class AmountRangeTest : public CliCompanyTest {};
YE_BOTH_STORES(AmountRangeTest);

TEST_P(AmountRangeTest, AnAmountBeyondTheRangeStopsTheRunsNamingEmployeeAndColumn) {
    // 950,000,000,000,000 fits a PostgreSQL NUMERIC(19,4) and an SQLite REAL but not an amount
    // of this program (922,337,203,685,477.5807 at most); two pay runs of 600,000,000,000,000
    // each fit, their sum does not.
    const struct {
        const char* name;
        const char* setup;
        QStringList commands;
        const char* named;
    } cases[] = {
        {"one stored amount",
         "UPDATE P_HTRX SET BASIC = 950000000000000 WHERE EMPCODE = 'E003'",
         {"ir8a", "cpf-recalc"},
         "column BASIC is out of range (employee E003)"},
        {"a sum of two",
         "INSERT INTO P_HTRX (EMPCODE, PERIOD, CYCLE, GROSS_WAGE) VALUES "
         "('E003', '201407', 'E', 600000000000000)",
         {"ir8a"},
         "column GROSS_WAGE is out of range (employee E003)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Execute(*db, "UPDATE P_HTRX SET GROSS_WAGE = 600000000000000 WHERE EMPCODE = 'E003'");
        Execute(*db, c.setup);
        const auto ytdBefore =
            SelectRows(*db, "SELECT * FROM YTDEMPL ORDER BY EMPCODE, PERIOD, CYCLE");
        for (const QString& command : c.commands) {
            const CliRun r = company->Run({command}, "master-pass");
            EXPECT_EQ(r.exitCode, 1) << command.toStdString() << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(c.named))
                << command.toStdString() << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("beyond the range of amounts")) << r.err.toStdString();
            EXPECT_FALSE(r.out.contains("-- COMPLETED PROCESS --")) << r.out.toStdString();
        }
        EXPECT_TRUE(SelectRows(*db, "SELECT * FROM IR8AR").empty());
        const auto ytdAfter =
            SelectRows(*db, "SELECT * FROM YTDEMPL ORDER BY EMPCODE, PERIOD, CYCLE");
        ASSERT_EQ(ytdAfter.size(), ytdBefore.size());
        for (size_t i = 0; i < ytdAfter.size(); ++i)
            EXPECT_EQ(ytdAfter[i].Record(), ytdBefore[i].Record()) << "YTDEMPL row " << i;
        Execute(*db, "DELETE FROM P_HTRX WHERE EMPCODE = 'E003' AND PERIOD = '201407'");
        Execute(*db, "UPDATE P_HTRX SET BASIC = 1000, GROSS_WAGE = 0 WHERE EMPCODE = 'E003'");
    }
}

class UnusableSelectionTest : public CliCompanyTest {};
YE_BOTH_STORES(UnusableSelectionTest);

TEST_P(UnusableSelectionTest, ASelectionThatSelectsNobodyStopsTheCommandWithoutAFile) {
    // QUERY numbers its lines across every saved selection: the bad line is the second of
    // BADSEL but has a much higher ID.
    for (int i = 0; i < 5; ++i)
        InsertRow(*db, "QUERY",
                  {{"CODE", "OTHER"},
                   {"FIELD", "DEPARTMENT"},
                   {"OP", "="},
                   {"VALUE", "HR"},
                   {"TYPE", "A"}});
    InsertRow(*db, "QUERYHD", {{"CODE", "BADSEL"}, {"DESCRIPTION", "A broken selection"}});
    InsertRow(*db, "QUERY",
              {{"CODE", "BADSEL"},
               {"FIELD", "DEPARTMENT"},
               {"OP", "="},
               {"VALUE", "HR"},
               {"TYPE", "A"},
               {"RELATION", "XOR"}});
    InsertRow(*db, "QUERY",
              {{"CODE", "BADSEL"}, {"FIELD", "AGE"}, {"OP", ">"}, {"VALUE", "30"}, {"TYPE", "F"}});
    TempDir out;
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"employees", {"--query", "BADSEL", "employees"}},
        {"ir8a", {"--query", "BADSEL", "ir8a"}},
        {"submit-text", {"--query", "BADSEL", "submit-text", "--out", out.Path()}},
    };
    for (const auto& c : cases) {
        const CliRun r = company->Run(c.args, "master-pass");
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("The condition line 1 of \"BADSEL\" cannot be used: the joining "
                                   "word must be AND or OR. No employee is selected."))
            << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("Emp Size")) << c.name;
        EXPECT_FALSE(r.out.contains("Ir8aRecordCount")) << c.name;
        EXPECT_FALSE(r.err.contains("-- COMPLETED PROCESS --")) << c.name;
        EXPECT_TRUE(QDir(out.Path()).isEmpty()) << c.name;
    }
}

}  // namespace

namespace {

TEST_P(UnusableSelectionTest, NoPasswordWithoutATerminalIsAUsageErrorThatSaysHow) {
    const CliRun r = company->Run({"employees"}, QString());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "yearend-cli: no password for user MASTER: set YEAREND_PASSWORD, or run on a "
                     "terminal to be asked for it\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace

namespace {

TEST(NotANumberTest, ATextInAnAmountColumnStopsTheRunsNamingTableColumnAndRow) {
    // Only the embedded store can hold a text in an amount column, as an older payroll left it.
    QString why;
    auto company = CliCompany::Create(StoreKind::Sqlite, &why);
    ASSERT_TRUE(company) << why.toStdString();
    auto db = company->Open();
    for (const char* emp : {"E001", "E003"})
        InsertRow(*db, "P_HTRX",
                  {{"EMPCODE", emp}, {"PERIOD", "201406"}, {"CYCLE", "E"}, {"BASIC", 1000}});
    Execute(*db, "UPDATE P_HTRX SET BASIC = '1,000.00' WHERE EMPCODE = 'E003'");
    const char* message =
        "Table P_HTRX, column BASIC, row EMPCODE=E003 PERIOD=201406 CYCLE=E: the value "
        "\"1,000.00\" is not a number.";
    for (const char* command : {"ir8a", "cpf-recalc"}) {
        const CliRun r = company->Run({command}, "master-pass");
        EXPECT_EQ(r.exitCode, 1) << command << ": " << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(message)) << command << ": " << r.err.toStdString();
    }
    EXPECT_TRUE(SelectRows(*db, "SELECT * FROM IR8AR").empty());
    // A single row read as it stands names the column and the employee.
    const Row r = SelectOne(*db, "SELECT EMPCODE, BASIC FROM P_HTRX WHERE EMPCODE = 'E003'");
    try {
        r.Amount("BASIC");
        ADD_FAILURE() << "read as a number";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Message, "The value \"1,000.00\" in column BASIC is not a number (employee "
                             "E003).");
    }
}

}  // namespace
