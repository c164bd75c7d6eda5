// The year-end check on small payrolls worked out by hand, on both stores: the income and CPF
// reconciliation, the counts, every kind of finding, and a store left exactly as it was.

#include "check/year_end_check.h"
#include "check/year_end_report.h"
#include "data/catalogue.h"
#include "data/query.h"
#include "data/sharing.h"
#include "reports/report_format.h"
#include "tests/support/amounts.h"
#include "tests/support/test_store.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::check;
using ye::test::M;

namespace {

class YearEndCheckTest : public ye::test::TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        if (IsSkipped() || HasFailure()) return;
        Insert("PAYPARA1", {{"YEAR", "2014"}, {"COMPANY", "Check Co"}, {"RESTDAY_TAX", 1}});
        Insert("IR8APARA", {{"YEAR", "2014"}, {"ALLW", 0}, {"INCLUDE1", "T"}, {"INCLUDE2", "T"}});
        Insert("IR8APARA", {{"YEAR", "9998"}, {"INCLUDE2", "T"}});
        // code, tax line, part of the pay runs' gross
        const struct {
            const char* code;
            const char* line;
            bool inGross;
        } codes[] = {{"TRANS", "61", true}, {"CLAIMS", "0", true}, {"BAD8", "8", true},
                     {"BON", "2", true},    {"CAR", "12", false},  {"LOAN", "0", false}};
        for (const auto& c : codes)
            Insert("ALLOWNCE", {{"ALLOW_CODE", c.code},
                                {"YEAR", "2014"},
                                {"IS_TAX", QString(c.line).toDouble()},
                                {"IS_GROSS", c.inGross ? "T" : "F"}});
        session.UserId = "ANN";
        session.CompanyCode = "CHK";
    }

    void Employee(const char* no, QVariantMap extra = {}, const char* user = "ANN") {
        QVariantMap row{{"EMP_NO", no},
                        {"EMP_NAME", QString("Employee ") + no},
                        {"HIRED_DATE", QDate(2010, 1, 1)},
                        {"DOB", QDate(1980, 5, 5)},
                        {"PAY_GROUP", "M"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) row.insert(it.key(), it.value());
        Insert("EMPLOYEE", row);
        Insert("EMPSERV", {{"EMP_NO", no}, {"USERID", user}});
    }
    // One pay run: its gross is the basic pay plus the lines given for the run's gross.
    void Pay(const char* emp, int month, const char* basic, const char* gross,
             const char* cpfEmpee = "0") {
        const QString period = QString("2014%1").arg(month, 2, 10, QChar('0'));
        Insert("P_HTRX", {{"EMPCODE", emp},
                          {"PERIOD", period},
                          {"CYCLE", "E"},
                          {"BASIC", M(basic).ToDouble()},
                          {"GROSS_WAGE", M(gross).ToDouble()},
                          {"CPFEMPEE", M(cpfEmpee).ToDouble()},
                          {"CPFEMPER", -M(cpfEmpee).ToDouble() * 0.8},
                          {"TOTAL_NPL", 0}});
        Insert("YTDEMPL", {{"EMPCODE", emp},
                           {"PERIOD", period},
                           {"CYCLE", "E"},
                           {"CPFOWWAGE", M(basic).ToDouble()},
                           {"EMPLOYEECPF", M(cpfEmpee).ToDouble()}});
    }
    void Line(const char* emp, int month, const char* code, const char* amount) {
        Insert("P_DTRXAW", {{"EMPCODE", emp},
                            {"PERIOD", QString("2014%1").arg(month, 2, 10, QChar('0'))},
                            {"CYCLE", "E"},
                            {"ALLW_DED_CODE", code},
                            {"AMOUNT", M(amount).ToDouble()}});
    }
    // An employee paid once in January, with the basic pay as gross.
    void PaidOnce(const char* no, QVariantMap extra = {}, const char* user = "ANN") {
        Employee(no, extra, user);
        Pay(no, 1, "1000", "1000");
    }

    YearEndCheckResult Check() {
        YearEndCheck check(Db(), session, prompter, progress);
        return check.Run();
    }
    static const Reconciliation* Of(const YearEndCheckResult& r, const char* emp) {
        for (const auto& e : r.Employees)
            if (e.EmpNo == QLatin1String(emp)) return &e;
        return nullptr;
    }
    static std::vector<Finding> FindingsOf(const YearEndCheckResult& r, FindingKind kind) {
        std::vector<Finding> out;
        for (const auto& f : r.Findings)
            if (f.Kind == kind) out.push_back(f);
        return out;
    }
    static QStringList EmployeesOf(const std::vector<Finding>& findings) {
        QStringList out;
        for (const auto& f : findings) out << f.EmpNo;
        return out;
    }

    SessionContext session;
    RecordingPrompter prompter;
    SilentProgress progress;
};
YE_BOTH_STORES(YearEndCheckTest);

TEST_P(YearEndCheckTest, IncomeAndCpfReconcilePerEmployeeAndInTotal) {
    // E1 reconciles to the cent: 12 x 3,000.00 basic and a transport allowance of 100.60 in
    // January; the IR8A keeps 36,000 + 100 and the truncation drops 0.60.
    Employee("E1");
    for (int m = 1; m <= 12; ++m) Pay("E1", m, "3000", m == 1 ? "3100.60" : "3000", "-600");
    Line("E1", 1, "TRANS", "100.60");
    // E2: a medical claim of 150.55 in the gross is not taxable; a car benefit of 500 kept
    // outside the gross reaches the return as a benefit in kind; a loan deduction is not pay.
    Employee("E2");
    for (int m = 1; m <= 12; ++m) Pay("E2", m, "2000", m == 3 ? "2150.55" : "2000", "-400");
    Line("E2", 3, "CLAIMS", "150.55");
    Line("E2", 4, "CAR", "500");
    Line("E2", 5, "LOAN", "-200");
    // E3: 80.00 of a code without a setup row and 40.00 of tax line 8: the run places
    // neither, so 120.00 is unexplained.
    Employee("E3");
    for (int m = 1; m <= 12; ++m) Pay("E3", m, "1000", m == 6 ? "1120" : "1000");
    Line("E3", 6, "MYSTERY", "80");
    Line("E3", 6, "BAD8", "40");

    const YearEndCheckResult r = Check();
    ASSERT_TRUE(r.Ran);
    ASSERT_EQ(r.Employees.size(), 3u);

    const Reconciliation* e1 = Of(r, "E1");
    ASSERT_NE(e1, nullptr);
    EXPECT_EQ(e1->PayrollGross, M("36100.60"));
    EXPECT_EQ(e1->Ir8aIncome, M("36100"));
    EXPECT_EQ(e1->Cents, M("0.60"));
    EXPECT_EQ(e1->NotTaxable, Money());
    EXPECT_EQ(e1->Unexplained, Money());
    EXPECT_EQ(e1->CpfDeducted, M("7200"));
    EXPECT_EQ(e1->Ir8aCpf, M("7200"));
    EXPECT_EQ(e1->YtdCpf, M("7200"));
    EXPECT_EQ(e1->EmployerCpfPaid, M("5760"));

    const Reconciliation* e2 = Of(r, "E2");
    ASSERT_NE(e2, nullptr);
    EXPECT_EQ(e2->PayrollGross, M("24650.55"));
    EXPECT_EQ(e2->Ir8aIncome, M("24000"));
    EXPECT_EQ(e2->NotTaxable, M("150.55"));
    EXPECT_EQ(e2->Benefits, M("500"));
    EXPECT_EQ(e2->Unexplained, Money());

    const Reconciliation* e3 = Of(r, "E3");
    ASSERT_NE(e3, nullptr);
    EXPECT_EQ(e3->PayrollGross, M("12120"));
    EXPECT_EQ(e3->Ir8aIncome, M("12000"));
    EXPECT_EQ(e3->Unexplained, M("120"));

    EXPECT_EQ(r.Total.PayrollGross, M("72871.15"));
    EXPECT_EQ(r.Total.Ir8aIncome, M("72100"));
    EXPECT_EQ(r.Total.Unexplained, M("120"));
    EXPECT_EQ(r.Total.CpfDeducted, M("12000"));

    const auto differences = FindingsOf(r, FindingKind::IncomeDifference);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].EmpNo, "E3");
    EXPECT_TRUE(differences[0].Text.contains("120.00")) << differences[0].Text.toStdString();
    EXPECT_TRUE(differences[0].Text.contains("pay code BAD8 (tax line 8) 40.00"))
        << differences[0].Text.toStdString();
    EXPECT_TRUE(differences[0].Text.contains("pay code MYSTERY (no tax line setup"))
        << differences[0].Text.toStdString();
    // The run's own message about tax line 8 is listed, not shown in a box.
    const auto messages = FindingsOf(r, FindingKind::RunMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].EmpNo, "E3");
    EXPECT_EQ(messages[0].Text, "Invalid Taxline=8. Employee#E3");
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
}

TEST_P(YearEndCheckTest, CheckLettersOfNricAndFin) {
    const struct {
        const char* emp;
        const char* id;
        bool right;
    } cases[] = {
        {"S-OK", "S1234567D", true},    {"S-BAD", "S1234567A", false},
        {"T-OK", "T1234567J", true},    {"T-BAD", "T1234567D", false},
        {"F-OK", "F1234567N", true},    {"F-BAD", "F1234567X", false},
        {"G-OK", "G1234567X", true},    {"G-BAD", "G1234567N", false},
        {"PASSPORT", "E1234567", true},  // not an NRIC or FIN: not checked
    };
    for (const auto& c : cases) PaidOnce(c.emp, {{"NEW_IC", c.id}});
    const YearEndCheckResult r = Check();
    ASSERT_TRUE(r.Ran);
    const auto found = FindingsOf(r, FindingKind::CheckLetter);
    QStringList want;
    for (const auto& c : cases)
        if (!c.right) want << c.emp;
    want.sort();
    EXPECT_EQ(EmployeesOf(found), want);
    for (const auto& f : found) {
        if (f.EmpNo == "S-BAD") {
            EXPECT_EQ(f.Text, "NRIC S1234567A has the check letter A, the number gives D; correct "
                              "NEW_IC");
        }
    }
}

TEST_P(YearEndCheckTest, PrFundClassBeforeThePrApprovalDate) {
    // P1 is PR from 10 April 2014 and paid from January: January to March are before PR
    // status. P2 (approved in 2012) and P3 (F/G, approved in January) are consistent; P4 is
    // charged by his CATEGORY, which is PR_ER, approved in June, and paid in May only.
    const QDate april(2014, 4, 10);
    Employee("P1", {{"FUND_LEVY", "PR"}, {"PR_APPROVE_DATE", april}});
    for (int m = 1; m <= 5; ++m) Pay("P1", m, "2000", "2000");
    PaidOnce("P2", {{"FUND_LEVY", "PR"}, {"PR_APPROVE_DATE", QDate(2012, 3, 1)}});
    PaidOnce("P3", {{"FUND_LEVY", "PR_ER"}, {"PR_APPROVE_DATE", QDate(2014, 1, 31)}});
    Employee(
        "P4",
        {{"FUND_LEVY", "CLASS1"}, {"CATEGORY", "PR_ER"}, {"PR_APPROVE_DATE", QDate(2014, 6, 2)}});
    Pay("P4", 5, "2000", "2000");
    const YearEndCheckResult r = Check();
    ASSERT_TRUE(r.Ran);
    const auto found = FindingsOf(r, FindingKind::PrApproval);
    EXPECT_EQ(EmployeesOf(found), (QStringList{"P1", "P4"}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Text, "fund class PR in periods 201401 to 201403, before the PR approval "
                             "date " +
                                 reports::FormatDate(april) +
                                 ": no PR rates apply and the CPF paid counts as voluntary; "
                                 "correct PR_APPROVE_DATE or the fund class");
    EXPECT_TRUE(found[1].Text.startsWith("fund class PR_ER in period 201405, before"))
        << found[1].Text.toStdString();
    EXPECT_EQ(KindName(FindingKind::PrApproval), "pr-approval");
}

TEST_P(YearEndCheckTest, SharedNumbersUnlessLinked) {
    PaidOnce("A1", {{"NEW_IC", "S1234567D"}});
    PaidOnce("A2", {{"NEW_IC", "S1234567D"}});
    // B1 and B2 are one person, linked: B1's record goes into B2's.
    PaidOnce("B1", {{"NEW_IC", "T1234567J"}, {"INCOME_TAX_AC_NO", "T1234567J"}});
    PaidOnce("B2", {{"NEW_IC", "T1234567J"}, {"INCOME_TAX_AC_NO", "T1234567J"}});
    Insert("EMPMERGE", {{"EMP_NO1", "B1"}, {"EMP_NO2", "B2"}});
    // C1 and C2 share only the income tax number.
    PaidOnce("C1", {{"INCOME_TAX_AC_NO", "X99"}});
    PaidOnce("C2", {{"INCOME_TAX_AC_NO", "x99 "}});

    const YearEndCheckResult r = Check();
    ASSERT_TRUE(r.Ran);
    const auto shared = FindingsOf(r, FindingKind::SharedId);
    EXPECT_EQ(EmployeesOf(shared), QStringList({"A1", "A2", "C1", "C2"}));
    EXPECT_EQ(shared[0].Text, "NEW_IC S1234567D is also on A2, not linked as the same person; "
                              "link them in Linked Employee Setup or correct the number");
    EXPECT_TRUE(shared[2].Text.startsWith("income tax number X99 is also on C2"))
        << shared[2].Text.toStdString();
    // The merged employee's pay is reconciled under the one who receives his record.
    EXPECT_EQ(r.Counts.Merged, 1);
    EXPECT_EQ(Of(r, "B1"), nullptr);
    ASSERT_NE(Of(r, "B2"), nullptr);
    EXPECT_EQ(Of(r, "B2")->PayrollGross, M("2000"));
    EXPECT_EQ(Of(r, "B2")->Ir8aIncome, M("2000"));
}

TEST_P(YearEndCheckTest, DatesAgesAndPostalCodes) {
    const struct {
        const char* emp;
        QVariantMap data;
        FindingKind kind;  // RunMessage here: no finding expected
    } cases[] = {
        {"D-TERM",
         {{"HIRED_DATE", QDate(2014, 6, 1)}, {"TERMINATION_DATE", QDate(2014, 5, 31)}},
         FindingKind::Dates},
        {"D-SAME",
         {{"HIRED_DATE", QDate(2014, 6, 1)}, {"TERMINATION_DATE", QDate(2014, 6, 1)}},
         FindingKind::RunMessage},
        {"AGE-12", {{"DOB", QDate(2002, 1, 1)}}, FindingKind::Age},
        {"AGE-13", {{"DOB", QDate(2001, 12, 31)}}, FindingKind::RunMessage},
        {"AGE-100", {{"DOB", QDate(1914, 1, 1)}}, FindingKind::RunMessage},
        {"AGE-101", {{"DOB", QDate(1913, 12, 31)}}, FindingKind::Age},
        {"AGE-NONE", {{"DOB", QDate()}}, FindingKind::Age},
        {"PC-FIVE", {{"ADDR1", "1 Main St"}, {"POSTAL_CODE", "12345"}}, FindingKind::PostalCode},
        {"PC-ALPHA", {{"ADDR1", "1 Main St"}, {"POSTAL_CODE", "12345A"}}, FindingKind::PostalCode},
        {"PC-OK", {{"ADDR1", "1 Main St"}, {"POSTAL_CODE", "123456"}}, FindingKind::RunMessage},
        {"PC-FOREIGN",
         {{"ADDR1", "9 Rue Haute"}, {"POSTAL_CODE", "75001"}, {"IS_EA_OLD", "F"}},
         FindingKind::RunMessage},
    };
    for (const auto& c : cases) PaidOnce(c.emp, c.data);
    const YearEndCheckResult r = Check();
    ASSERT_TRUE(r.Ran);
    for (const auto& c : cases) {
        std::vector<FindingKind> kinds;
        for (const auto& f : r.Findings)
            if (f.EmpNo == QLatin1String(c.emp)) kinds.push_back(f.Kind);
        if (c.kind == FindingKind::RunMessage)
            EXPECT_TRUE(kinds.empty()) << c.emp;
        else
            EXPECT_EQ(kinds, std::vector<FindingKind>{c.kind}) << c.emp;
    }
}

TEST_P(YearEndCheckTest, CountsOfIr21MergedInvisibleAndDroppedEmployees) {
    PaidOnce("K1");
    PaidOnce("IR21");
    Insert("EMPMISC", {{"EMP_NO", "IR21"}, {"IR21", "T"}});
    PaidOnce("LINKED");
    PaidOnce("KEEPER");
    Insert("EMPMERGE", {{"EMP_NO1", "LINKED"}, {"EMP_NO2", "KEEPER"}});
    PaidOnce("HIDDEN", {}, "BOB");
    PaidOnce("OLDDATE", {{"LAST_PAYMENT_DATE", QDate(2013, 12, 31)}});
    // Paid, but the pay nets to nothing in the return.
    Employee("ZERO");
    Pay("ZERO", 2, "0", "0", "0");

    const YearEndCheckResult r = Check();
    ASSERT_TRUE(r.Ran);
    EXPECT_EQ(r.Counts.Paid, 7);
    EXPECT_EQ(r.Counts.Ir8aRecords, 2);  // K1 and KEEPER
    EXPECT_EQ(r.Counts.Ir21, 1);
    EXPECT_EQ(r.Counts.Merged, 1);
    EXPECT_EQ(r.Counts.OutsideView, 1);
    EXPECT_EQ(r.Counts.Dropped, 2);
    const auto dropped = FindingsOf(r, FindingKind::NoRecord);
    EXPECT_EQ(EmployeesOf(dropped), QStringList({"OLDDATE", "ZERO"}));
    EXPECT_TRUE(dropped[0].Text.contains("last payment date 31/12/2013 is before the year"))
        << dropped[0].Text.toStdString();
    for (const auto& f : r.Findings) EXPECT_NE(f.EmpNo, "HIDDEN") << f.Text.toStdString();
}

TEST_P(YearEndCheckTest, NegativeTotalAndAmountsTooWideForTheFile) {
    Employee("NEG");
    Pay("NEG", 1, "-500", "-500");
    Employee("HUGE");
    Pay("HUGE", 1, "1000", "1000000001000");
    Line("HUGE", 1, "BON", "1000000000000");
    const YearEndCheckResult r = Check();
    ASSERT_TRUE(r.Ran);
    const auto negative = FindingsOf(r, FindingKind::NegativeTotal);
    ASSERT_EQ(negative.size(), 1u);
    EXPECT_EQ(negative[0].EmpNo, "NEG");
    EXPECT_TRUE(negative[0].Text.contains("-500.00")) << negative[0].Text.toStdString();
    QStringList wide;
    for (const auto& f : FindingsOf(r, FindingKind::FieldWidth))
        wide << f.EmpNo + " " + f.Text.section(' ', 0, 0);
    EXPECT_EQ(wide, QStringList({"HUGE Amount", "HUGE Bonus"}));
}

// Every row of every table, as text, table by table.
QStringList Snapshot(Connection& c) {
    QStringList all;
    for (const auto& t : CompanyTables()) {
        QStringList rows;
        for (const Row& r : SelectRows(c, "SELECT * FROM " + QuoteName(t.Name))) {
            QStringList values;
            for (int i = 0; i < r.Record().count(); ++i)
                values << r.Record().fieldName(i).toUpper() + "=" + r.Record().value(i).toString();
            rows << values.join('|');
        }
        rows.sort();
        for (const QString& row : rows) all << t.Name + ": " + row;
    }
    return all;
}

TEST_P(YearEndCheckTest, ChangesNoRowOfAnyTable) {
    Employee("E1");
    Pay("E1", 1, "3000", "3000", "-600");
    Line("E1", 1, "CAR", "500");
    PaidOnce("LINKED");
    PaidOnce("KEEPER");
    Insert("EMPMERGE", {{"EMP_NO1", "LINKED"}, {"EMP_NO2", "KEEPER"}});
    Insert("P_DTRXAW", {{"EMPCODE", "E1"},
                        {"PERIOD", "201403"},
                        {"CYCLE", "E"},
                        {"ALLW_DED_CODE", "MOSQ"},
                        {"AMOUNT", -16.0}});
    Insert("IRDX8A", {{"EMPCODE", "E1"}, {"YEAR", "2014"}, {"REC_ID", "O"}, {"CAR_BENEFIT", 7}});
    // The user's rows of an earlier submission run stay as they are.
    Insert("IR8AR", {{"USERID", "ANN"}, {"EMPCODE", "OLD"}, {"TYPE", "C"}, {"GROSSWAGE", 1}});
    const QStringList before = Snapshot(Db());
    const YearEndCheckResult r = Check();
    ASSERT_TRUE(r.Ran);
    EXPECT_EQ(r.Counts.Ir8aRecords, 2);
    const QStringList after = Snapshot(Db());
    EXPECT_EQ(after, before);
}

// Another user's run removes the diagnostic rows while the check computes. PostgreSQL: the
// check's own unit of work cannot write over rows changed after its first read, so it starts
// again from the data as they are then. SQLite: the check writes only its private copies and
// holds no write lock, so the other user's commit goes through at once and the check completes
// in one go on the state of its first read. Either way without a message.
TEST_P(YearEndCheckTest, AnotherUserCommitsWhileTheCheckComputes) {
    PaidOnce("E1");
    Insert("IRASDIAGNOSTIC", {{"CONTENT", "an earlier run's legend"}});
    QString error;
    ye::test::TempDir dir;
    std::unique_ptr<Connection> file, other;
    Connection* mine = &Db();
    if (GetParam() == StoreKind::Sqlite) {
        // Two connections need a database file: the company as set up, written to one.
        const QString path = dir.File("company.db");
        Execute(Db(), "VACUUM INTO :F", {{"F", path}});
        file = Connection::OpenSqlite(path, false, &error);
        ASSERT_TRUE(file) << error.toStdString();
        mine = file.get();
        other = Connection::OpenSqlite(path, false, &error);
    } else {
        other = Connection::OpenPostgres(
            {}, SelectOne(Db(), "SELECT current_schema() AS S").Text("S"), false, &error);
    }
    ASSERT_TRUE(other) << error.toStdString();
    // The other user does not wait for a lock: it commits at once or fails the test.
    SetBusyTimeout(*other, 0);

    struct Interfering : SilentProgress {
        void SetMessage(const QString& message) override {
            SilentProgress::SetMessage(message);
            if (message.startsWith("Opening file wwQueryYTDEMPL")) ++Starts;
            if (message.startsWith("Process IR8A Record") && !Done) {
                Done = true;
                try {
                    Execute(*Other, "DELETE FROM IRASDIAGNOSTIC");
                } catch (const DbError& e) {
                    Refused = e.Message;
                }
            }
        }
        Connection* Other = nullptr;
        bool Done = false;
        int Starts = 0;
        QString Refused;
    } interfering;
    interfering.Other = other.get();
    // A check left alone, for the messages one try shows.
    interfering.Done = true;
    ASSERT_TRUE(YearEndCheck(*mine, session, prompter, interfering).Run().Ran);
    const int oneTry = interfering.Starts;
    ASSERT_GT(oneTry, 0);
    interfering.Done = false;
    interfering.Starts = 0;
    YearEndCheck check(*mine, session, prompter, interfering);
    const YearEndCheckResult r = check.Run();
    ASSERT_TRUE(r.Ran) << prompter.Texts(PromptKind::Error).join("\n").toStdString();
    EXPECT_TRUE(interfering.Done);
    EXPECT_EQ(interfering.Refused, "");
    EXPECT_EQ(interfering.Starts, GetParam() == StoreKind::Postgres ? 2 * oneTry : oneTry);
    EXPECT_TRUE(prompter.Entries().empty());
    EXPECT_EQ(r.Counts.Ir8aRecords, 1);
    EXPECT_TRUE(SelectRows(*mine, "SELECT * FROM IRASDIAGNOSTIC").empty());
}

TEST_P(YearEndCheckTest, MissingYearParametersStopBeforeAnything) {
    Execute(Db(), "DELETE FROM IR8APARA WHERE YEAR = '2014'");
    PaidOnce("E1");
    const YearEndCheckResult r = Check();
    EXPECT_FALSE(r.Ran);
    EXPECT_EQ(prompter.Texts(PromptKind::Error),
              QStringList({"Unable to locate IR8Apara Year Database!. Please setup the IRAS "
                           "Parameter."}));
}

TEST_P(YearEndCheckTest, PrintedCheckHasTheHeadingsTotalsAndFindingsByKind) {
    PaidOnce("A1", {{"NEW_IC", "S1234567A"}});
    PaidOnce("A2", {{"DOB", QDate(2005, 1, 1)}});
    session.CompanyName = "Check Co";
    session.SelectionName = "ALL";
    session.PrintDate = QDate(2015, 2, 27);
    const YearEndCheckResult r = Check();
    ASSERT_TRUE(r.Ran);
    const reports::Document doc = BuildYearEndCheckReport(r, session);
    QStringList texts;
    for (const auto& page : doc.Pages) texts << page.AllTexts();
    const QString all = texts.join('\n');
    for (const char* want : {"Year-End Check", "Company : CHK Check Co   Income year : 2014",
                             "User : ANN   Selection : ALL   Print date : 27/02/2015",
                             "NRIC / FIN check letter", "Date of birth", "IR8A income"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(want))) << want;
    EXPECT_LT(all.indexOf("NRIC / FIN check letter"), all.indexOf("Date of birth"));
}

}  // namespace
