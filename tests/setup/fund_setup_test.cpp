// Fund and voluntary contribution settings: the MOSQ/MENDAKI split rows, the voluntary CPF
// periods of an employee, the actual CPF class and the global allowance and remarks.

#include "data/query.h"
#include "setup/fund_contribution.h"
#include "setup/global_update.h"
#include "setup/voluntary.h"
#include "tests/support/test_store.h"

using namespace ye;

namespace {

// Runs each TEST_P once per store kind, with the session's user set to MASTER.
class FundSetupTest : public ye::test::TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // Nothing is set up if the base fixture was skipped or failed.
        if (IsSkipped() || HasFailure()) return;
        session.UserId = "MASTER";
    }
    // Defaults give every employee a name, the MTHLY pay group and a hire date. Keys in more
    // replace these, because QVariantMap::insert overwrites.
    void Employee(const QString& no, const QVariantMap& more) {
        QVariantMap row{{"EMP_NO", no},
                        {"EMP_NAME", "Name of " + no},
                        {"PAY_GROUP", "MTHLY"},
                        {"HIRED_DATE", QDate(2010, 1, 1)}};
        for (auto it = more.begin(); it != more.end(); ++it) row.insert(it.key(), it.value());
        Insert("EMPLOYEE", row);
    }
    QStringList EmpNos(const std::vector<VoluntaryEmployee>& list) {
        QStringList out;
        for (const auto& e : list) out << e.EmpNo;
        return out;
    }
    // Ordered by PERIOD, so index 0 is the earliest period stored.
    std::vector<Row> VolRows(const QString& emp) {
        return SelectRows(Db(), "SELECT * FROM EMPVOL WHERE EMP_NO = :E ORDER BY PERIOD",
                          {{"E", emp}});
    }

    SessionContext session;
    RecordingPrompter prompter;
    // A fixed clock lets the test check the exact MODIFIED_DATE written on save.
    FixedClock clock{QDateTime(QDate(2015, 2, 27), QTime(9, 30, 15))};
};

TEST_P(FundSetupTest, MosqAndMendakiPartsMakeTheTotalAndHandEditsAreStoredWithTheirAuthor) {
    Employee("E001", {{"RFUND_CODE1", "MOSQ"}, {"EMP_NAME", "Ahmad bin Ali"}});
    Employee("E002", {{"RFUND_CODE2", "MOSQ"}, {"EMP_NAME", "Siti binte Omar"}});
    auto fund = [&](const char* emp, const char* c1, const char* c2, const char* total) {
        Insert("CONTR_FUND", {{"YEAR", "2014"},
                              {"EMP_NO", emp},
                              {"CATEGORY", "MOSQ"},
                              {"CODE1_AMT", c1},
                              {"CODE2_AMT", c2},
                              {"TOTAL_AMT", total},
                              {"ADJUST", "F"}});
    };
    // E002 is inserted first, yet the model is expected to list E001 in row 0.
    fund("E002", "3.60", "1.40", "5.00");
    fund("E001", "10.75", "5.25", "16.00");
    FundContributionModel m(Db(), session, clock);
    m.Load();
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.EmpNo(0), "E001");
    EXPECT_EQ(m.data(m.index(0, FundContributionModel::NameColumn)).toString(), "Ahmad bin Ali");
    EXPECT_EQ(m.headerData(FundContributionModel::MendakiColumn, Qt::Horizontal).toString(),
              "MENDAKI");

    // Editing one part keeps the total. With 16.00 total, MOSQ 10.00 leaves MENDAKI 6.00 (600
    // cents). Then MENDAKI 2.5 leaves MOSQ 13.50 (1350 cents).
    ASSERT_TRUE(m.setData(m.index(0, FundContributionModel::MosqColumn), "10.00"));
    EXPECT_EQ(m.Mendaki(0), Money::Cents(600));
    ASSERT_TRUE(m.setData(m.index(0, FundContributionModel::MendakiColumn), "2.5"));
    EXPECT_EQ(m.Mosq(0), Money::Cents(1350));
    // Six integer digits, three decimals, letters and a lone point are each refused, and MOSQ
    // stays 13.50.
    for (const char* bad : {"123456", "1.234", "abc", "."})
        EXPECT_FALSE(m.setData(m.index(0, FundContributionModel::MosqColumn), bad)) << bad;
    EXPECT_EQ(m.Mosq(0), Money::Cents(1350));
    // Ticking Overwrite marks row 0 as pending. SaveAll writes it and clears the pending row to
    // -1.
    ASSERT_TRUE(m.setData(m.index(0, FundContributionModel::OverwriteColumn), Qt::Checked,
                          Qt::CheckStateRole));
    EXPECT_EQ(m.PendingRow(), 0);
    ASSERT_TRUE(m.SaveAll(prompter));
    EXPECT_EQ(m.PendingRow(), -1);

    const Row r = SelectOne(Db(), "SELECT * FROM CONTR_FUND WHERE EMP_NO = 'E001'");
    EXPECT_EQ(r.Amount("CODE1_AMT"), Money::Cents(1350));
    EXPECT_EQ(r.Amount("CODE2_AMT"), Money::Cents(250));
    EXPECT_EQ(r.Amount("TOTAL_AMT"), Money::Cents(1600));
    // The saved row is flagged T and stamped with the session user and the clock's date. E002 was
    // not edited, so it gets no author.
    EXPECT_EQ(r.Text("ADJUST"), "T");
    EXPECT_EQ(r.Text("MODIFIED_BY"), "MASTER");
    EXPECT_EQ(r.Date("MODIFIED_DATE"), QDate(2015, 2, 27));
    EXPECT_EQ(SelectOne(Db(), "SELECT MODIFIED_BY FROM CONTR_FUND WHERE EMP_NO = 'E002'")
                  .Text("MODIFIED_BY"),
              "");

    // The first confirmation is refused and the second accepted. The same prompt appears both
    // times, and only one delete happens, leaving one row.
    prompter.QueueAnswers({false, true});
    EXPECT_FALSE(m.DeleteRow(1, prompter));
    EXPECT_TRUE(m.DeleteRow(1, prompter));
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Are you sure to delete record ?", "Are you sure to delete record ?"}));
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM CONTR_FUND").size(), 1u);
}

TEST_P(FundSetupTest, VoluntaryPeriodsAreAddedOnlyWhereMissingAndAddAllReplacesThem) {
    // MTHLY has only these two periods. Later expectations show that the year's range runs from
    // 201401 through 201512.
    Insert("PGRP_TRX", {{"PAY_GROUP", "MTHLY"},
                        {"YEAR", 2014},
                        {"PERIOD", "201401"},
                        {"START_DATE", QDate(2013, 12, 26)},
                        {"END_DATE", QDate(2014, 1, 25)}});
    Insert("PGRP_TRX", {{"PAY_GROUP", "MTHLY"},
                        {"YEAR", 2014},
                        {"PERIOD", "201412"},
                        {"START_DATE", QDate(2014, 11, 26)},
                        {"END_DATE", QDate(2014, 12, 25)}});
    // V1 has both amounts and V2 has none. V3 was last paid before the first period starts, and V4
    // was hired after the last listed period ends. V5's pay group has no periods. V6 was last paid
    // on the first period's start date.
    Employee("V1", {{"EE_VOLNTRY_FUND", 50.0}, {"ER_VOLNTRY_FUND", 30.5}});
    Employee("V2", {});
    Employee("V3", {{"EE_VOLNTRY_FUND", 20.0}, {"LAST_PAYMENT_DATE", QDate(2013, 12, 20)}});
    Employee("V4", {{"ER_VOLNTRY_FUND", 20.0}, {"HIRED_DATE", QDate(2014, 12, 26)}});
    Employee("V5", {{"ER_VOLNTRY_FUND", 10.0}, {"PAY_GROUP", "NOGROUP"}});
    Employee("V6", {{"EE_VOLNTRY_FUND", 5.0}, {"LAST_PAYMENT_DATE", QDate(2013, 12, 26)}});

    // Without the filter, V3 and V4 fall outside the year. With it, V2 also goes, because it has
    // no voluntary amount.
    EXPECT_EQ(EmpNos(VoluntaryEmployees(Db(), session, false)),
              QStringList({"V1", "V2", "V5", "V6"}));
    const auto contributors = VoluntaryEmployees(Db(), session, true);
    EXPECT_EQ(EmpNos(contributors), QStringList({"V1", "V5", "V6"}));

    Insert("EMPVOL", {{"EMP_NO", "V1"}, {"PERIOD", "201403"}, {"EE_VOL", 99}, {"ER_VOL", 1}});
    Insert("EMPVOL", {{"EMP_NO", "V1"}, {"PERIOD", "201502"}, {"EE_VOL", 98}, {"ER_VOL", 2}});
    Insert("EMPVOL", {{"EMP_NO", "V1"}, {"PERIOD", "201312"}, {"EE_VOL", 7}, {"ER_VOL", 7}});
    // 24 periods from 201401 to 201512, less the two already stored (201403 and 201502), gives 22
    // added. With 201312 that makes 25 rows, so row 1 is 201401 and row 3 is 201403.
    EXPECT_EQ(AddVoluntaryPeriods(Db(), session, contributors[0]), 22);
    auto rows = VolRows("V1");
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[1].Text("PERIOD"), "201401");
    EXPECT_EQ(rows[1].Amount("EE_VOL"), Money::Dollars(50));
    // A new period takes the employee's amounts: 30.5 becomes 3050 cents.
    EXPECT_EQ(rows[1].Amount("ER_VOL"), Money::Cents(3050));
    EXPECT_EQ(rows[3].Amount("EE_VOL"), Money::Dollars(99)) << "an existing period is left alone";
    EXPECT_EQ(rows[24].Text("PERIOD"), "201512");

    VoluntaryModel grid(Db(), session);
    grid.Load("V1");
    // The grid shows only the 24 periods of the range; 201312 is left out.
    ASSERT_EQ(grid.rowCount(), 24);
    EXPECT_EQ(grid.Period(0), "201401");
    EXPECT_EQ(grid.data(grid.index(0, VoluntaryModel::ErColumn)).toString(), "30.50");
    EXPECT_FALSE(grid.flags(grid.index(0, VoluntaryModel::PeriodColumn)) & Qt::ItemIsEditable);
    // A hand edit of 55.25 is saved to period 201401, row 1 in the store.
    ASSERT_TRUE(grid.setData(grid.index(0, VoluntaryModel::EeColumn), "55.25"));
    ASSERT_TRUE(grid.Save(prompter));
    EXPECT_EQ(VolRows("V1")[1].Amount("EE_VOL"), Money::Cents(5525));

    // Add All: V1's rows of the range are replaced, hand edits included; V5 (a pay group
    // without periods) gets its rows; V3 and V4 are outside the year and V2 has no amount.
    Insert("EMPVOL", {{"EMP_NO", "V2"}, {"PERIOD", "201405"}, {"EE_VOL", 1}, {"ER_VOL", 1}});
    SilentProgress progress;
    // V1, V5 and V6 get rows, so 3 is returned. V2's hand-entered row stays, since V2 has no
    // amount.
    EXPECT_EQ(AddAllVoluntary(Db(), session, progress), 3);
    rows = VolRows("V1");
    ASSERT_EQ(rows.size(), 25u);
    // Every period of the range goes back to 50, both the 55.25 edit and the stored 99.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].Amount("EE_VOL"), Money::Dollars(50)) << i;
    EXPECT_EQ(rows[0].Amount("EE_VOL"), Money::Dollars(7)) << "a period outside the range stays";
    EXPECT_EQ(VolRows("V5").size(), 24u);
    EXPECT_EQ(VolRows("V6").size(), 24u) << "last paid on the first day of the year's first period";
    EXPECT_TRUE(VolRows("V3").empty());
    EXPECT_TRUE(VolRows("V4").empty());
    EXPECT_EQ(VolRows("V2").size(), 1u);

    // All 24 periods of the range are removed, and the 201312 row remains.
    EXPECT_EQ(DeleteVoluntaryPeriods(Db(), session, "V1"), 24);
    EXPECT_EQ(VolRows("V1").size(), 1u);

    // A stop keeps the employees done before it.
    Execute(Db(), "DELETE FROM EMPVOL");
    // After the stop only V1 has been done, so V5 is left with no rows.
    StoppingProgress stop(2);
    EXPECT_EQ(AddAllVoluntary(Db(), session, stop), 1);
    EXPECT_EQ(VolRows("V1").size(), 24u);
    EXPECT_TRUE(VolRows("V5").empty());
}

TEST_P(FundSetupTest, TheActualClassMustBeOneOfTheYearsClasses) {
    // Two classes for the fund's year and one for the year before.
    Insert(
        "FW_LEVY",
        {{"YEAR", "2014"}, {"CLASS", "CLASS1"}, {"CATEGORY", "SC"}, {"DESC", "Singapore citizen"}});
    Insert(
        "FW_LEVY",
        {{"YEAR", "2014"}, {"CLASS", "PR_ER"}, {"CATEGORY", "PR"}, {"DESC", "PR full employer"}});
    Insert("FW_LEVY",
           {{"YEAR", "2013"}, {"CLASS", "OLD"}, {"CATEGORY", "SC"}, {"DESC", "Last year only"}});
    Employee("F1", {{"FUND_LEVY", "PR"}});
    Employee("F2", {{"FUND_LEVY", "FOREIGN"}});
    Employee("F3", {{"FUND_LEVY", "CLASS1"}, {"TERMINATION_DATE", QDate(2013, 12, 31)}});
    // Only F1 and F4 are expected to be listed. F3's termination falls before the fund's year,
    // while F4's termination on the year's first day still counts.
    Employee(
        "F4",
        {{"FUND_LEVY", "VOL1"}, {"TERMINATION_DATE", QDate(2014, 1, 1)}, {"CATEGORY", "CLASS1"}});

    FundClassModel m(Db(), session);
    m.SetPrompter(&prompter);
    m.Load();
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.EmpNo(0), "F1");
    EXPECT_EQ(m.EmpNo(1), "F4");
    EXPECT_EQ(m.Classes().size(), 2u);
    EXPECT_EQ(m.headerData(FundClassModel::PaidColumn, Qt::Horizontal).toString(),
              "Paid CPF\nLevy Fund");

    // A class from another year is refused with a prompt and leaves the row unchanged.
    EXPECT_FALSE(m.setData(m.index(0, FundClassModel::ActualColumn), "OLD"));
    EXPECT_EQ(prompter.Texts(), QStringList{"Invalid Class Code !"});
    EXPECT_FALSE(m.RowChanged(0));
    // Lower-case input is accepted and stored upper-cased.
    EXPECT_TRUE(m.setData(m.index(0, FundClassModel::ActualColumn), "pr_er"));
    EXPECT_EQ(m.Category(0), "PR_ER");
    ASSERT_TRUE(m.SaveRow(0, prompter));
    EXPECT_EQ(SelectOne(Db(), "SELECT CATEGORY FROM EMPLOYEE WHERE EMP_NO = 'F1'").Text("CATEGORY"),
              "PR_ER");

    // An empty class is accepted as an edit. Discarding it restores CLASS1 and leaves nothing
    // pending.
    EXPECT_TRUE(m.setData(m.index(1, FundClassModel::ActualColumn), ""));
    m.DiscardRow(1);
    EXPECT_EQ(m.Category(1), "CLASS1");
    EXPECT_EQ(m.PendingRow(), -1);
}

TEST_P(FundSetupTest, GlobalAllowanceStartsTheYearsRowWhenItIsMissingAndClearsDesc) {
    Insert("IR8APARA", {{"YEAR", "2013"},
                        {"ALLW", 999},
                        {"METHOD", "H"},
                        {"COMPANY_TYPE", "5"},
                        {"PAYER_ID", "8"}});
    // With no IR8APARA row for the year, the user is told, and the state starts at zero with
    // RowExists false.
    GlobalAllowanceState s = OpenGlobalAllowance(Db(), session, prompter);
    EXPECT_EQ(prompter.Texts(), QStringList{"Company Year not found!"});
    EXPECT_FALSE(s.RowExists);
    EXPECT_EQ(s.Value.Yearly, Money());
    // Yearly amount, then method, then GROUPID, as the stored columns checked below show.
    s.Value = {Money::Cents(120050), "O", "N"};
    ASSERT_TRUE(SaveGlobalAllowance(Db(), session, s, prompter));
    Row r = SelectOne(Db(), "SELECT * FROM IR8APARA WHERE YEAR = '2014'");
    ASSERT_FALSE(r.IsEmpty());
    EXPECT_EQ(r.Amount("ALLW"), Money::Cents(120050));
    EXPECT_EQ(r.Text("METHOD"), "O");
    EXPECT_EQ(r.Text("GROUPID"), "N");
    EXPECT_EQ(r.Text("COMPANY_TYPE"), "5") << "started as a first use of the year";
    EXPECT_EQ(r.Text("IS_CONVERTED"), "F");
    const Row last = SelectOne(Db(), "SELECT * FROM IR8APARA WHERE YEAR = '2013'");
    EXPECT_EQ(last.Amount("ALLW"), Money::Dollars(999)) << "another year's row is never edited";
    EXPECT_EQ(last.Text("METHOD"), "H");

    // DESC is an SQL keyword, so its column name must be quoted.
    Execute(Db(), "UPDATE IR8APARA SET " + QuoteName("DESC") + " = 'note' WHERE YEAR = '2014'");
    prompter.Clear();
    s = OpenGlobalAllowance(Db(), session, prompter);
    EXPECT_TRUE(prompter.Texts().isEmpty());
    EXPECT_EQ(s.Value.Method, "O");
    s.Value.Method = "";
    s.Value.Yearly = Money::Dollars(99999);
    // Saving again updates the year's row rather than adding one. It clears DESC and the method,
    // and the table still holds two rows.
    ASSERT_TRUE(SaveGlobalAllowance(Db(), session, s, prompter));
    r = SelectOne(Db(), "SELECT * FROM IR8APARA WHERE YEAR = '2014'");
    EXPECT_EQ(r.Text("DESC"), "");
    EXPECT_EQ(r.Text("METHOD"), "");
    EXPECT_EQ(SelectRows(Db(), "SELECT YEAR FROM IR8APARA").size(), 2u);

    // The yearly amount accepts up to five integer digits and two decimals. Six integer digits or
    // three decimals give no value.
    EXPECT_EQ(ParseYearlyAmount("12345.67"), Money::Cents(1234567));
    EXPECT_FALSE(ParseYearlyAmount("123456").has_value());
    EXPECT_FALSE(ParseYearlyAmount("1.234").has_value());
}

TEST_P(FundSetupTest, ProcessWritesTheJoinedRemarkForTheUsersSelectedEmployees) {
    // P1 is in HR. P2 left HR before the year. P3 is in IT. P4 is in HR but belongs to user OTHER.
    // P5 left on the year's first day. Only P1 and P5 are expected to be processed.
    Employee("P1", {{"DEPARTMENT_CODE", "HR"}});
    Employee("P2", {{"DEPARTMENT_CODE", "HR"}, {"TERMINATION_DATE", QDate(2013, 6, 30)}});
    Employee("P3", {{"DEPARTMENT_CODE", "IT"}});
    Employee("P4", {{"DEPARTMENT_CODE", "HR"}});
    Employee("P5", {{"DEPARTMENT_CODE", "HR"}, {"TERMINATION_DATE", QDate(2014, 1, 1)}});
    for (const char* e : {"P1", "P2", "P3", "P5"})
        Insert("EMPSERV", {{"EMP_NO", e}, {"USERID", "MASTER"}});
    Insert("EMPSERV", {{"EMP_NO", "P4"}, {"USERID", "OTHER"}});
    Insert("IRDX8A", {{"EMPCODE", "P1"},
                      {"YEAR", "2014"},
                      {"REC_ID", "O"},
                      {"REMARK", "keep"},
                      {"GRATUITY_REMARK", "old"}});
    Insert(
        "IRDX8A",
        {{"EMPCODE", "P1"}, {"YEAR", "2013"}, {"REC_ID", "O"}, {"GRATUITY_REMARK", "last year"}});
    Insert("APPD8B",
           {{"EMP_NO", "P1"}, {"YEAR", "2014"}, {"GRPID", 1}, {"TYPE", "REM"}, {"REMARK1", "r1"}});
    Insert("APPD8B",
           {{"EMP_NO", "P1"}, {"YEAR", "2014"}, {"GRPID", 2}, {"TYPE", "REM"}, {"REMARK1", "g2"}});
    // Restricts the process to employees in the HR department, bound as a named parameter.
    session.SelectionClause = {"EMPLOYEE.DEPARTMENT_CODE = :SEL_DEP", {{"SEL_DEP", "HR"}}};
    auto remark = [&](const char* emp, const char* year, const char* column) {
        return SelectOne(Db(),
                         "SELECT * FROM IRDX8A WHERE EMPCODE = :E AND YEAR = :Y AND REC_ID = 'O'",
                         {{"E", emp}, {"Y", year}})
            .Text(column);
    };

    SilentProgress progress;
    // Refusing "Update record ?" returns -1 and writes nothing.
    prompter.QueueAnswers({false});
    EXPECT_EQ(ProcessGlobalRemark(Db(), session, "GRATUITY_REMARK", "Alpha", "", "Gamma", progress,
                                  prompter),
              -1);
    EXPECT_EQ(remark("P1", "2014", "GRATUITY_REMARK"), "old");

    prompter.Clear();
    EXPECT_EQ(ProcessGlobalRemark(Db(), session, "GRATUITY_REMARK", "Alpha", "", "Gamma", progress,
                                  prompter),
              2);
    EXPECT_EQ(prompter.Texts(), QStringList({"Update record ?", "--COMPLETED --"}));
    // The three parts are joined with single spaces, so an empty middle part gives "Alpha" + " " +
    // "" + " " + "Gamma", with two spaces. Other columns of the row keep their values.
    EXPECT_EQ(remark("P1", "2014", "GRATUITY_REMARK"), "Alpha  Gamma");
    EXPECT_EQ(remark("P1", "2014", "REMARK"), "keep");
    EXPECT_EQ(remark("P5", "2014", "GRATUITY_REMARK"), "Alpha  Gamma")
        << "the row is added when missing";
    EXPECT_EQ(remark("P1", "2013", "GRATUITY_REMARK"), "last year");
    for (const char* e : {"P2", "P3", "P4"})
        EXPECT_TRUE(SelectRows(Db(), "SELECT * FROM IRDX8A WHERE EMPCODE = :E", {{"E", e}}).empty())
            << e;

    // For DETAIL_SHARE the parts also go to P1's APPD8B group 1, first and second parts only.
    // Group 2 keeps its remark.
    EXPECT_EQ(ProcessGlobalRemark(Db(), session, "DETAIL_SHARE", "One", "Two", "Three", progress,
                                  prompter),
              2);
    EXPECT_EQ(remark("P1", "2014", "DETAIL_SHARE"), "One Two Three");
    const Row group1 = SelectOne(Db(), "SELECT * FROM APPD8B WHERE EMP_NO = 'P1' AND GRPID = 1");
    EXPECT_EQ(group1.Text("REMARK1"), "One");
    EXPECT_EQ(group1.Text("REMARK2"), "Two");
    EXPECT_EQ(SelectOne(Db(), "SELECT REMARK1 FROM APPD8B WHERE GRPID = 2").Text("REMARK1"), "g2");
}

// The store refuses any row of one employee in a table, as a failing disk or a constraint would.
void RefuseRowsOf(Connection& c, const QString& table, const QString& column,
                  const QString& empNo) {
    // One trigger name per table, so both refusals can exist at once.
    const QString name = "refuse_" + table.toLower();
    // SQLite aborts the insert from a BEFORE trigger with RAISE.
    if (c.Kind() == StoreKind::Sqlite) {
        Execute(c, QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN NEW.%3 = '%4' "
                                  "BEGIN SELECT RAISE(ABORT, 'row refused'); END")
                       .arg(name, table, column, empNo));
        return;
    }
    // The other store needs a plpgsql function first, because the trigger created next calls it by
    // name.
    Execute(c, QStringLiteral(
                   "CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF NEW.%2 = '%3' THEN "
                   "RAISE EXCEPTION 'row refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                   .arg(name, column.toLower(), empNo));
    Execute(c, QStringLiteral(
                   "CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %1()")
                   .arg(name, table.toLower()));
}

TEST_P(FundSetupTest, AStoreFailurePartWayLeavesEveryRowAsItWas) {
    // Both employees are in HR and under MASTER, so V1 is processed before V5's refused insert.
    Employee("V1", {{"EE_VOLNTRY_FUND", 50.0}, {"DEPARTMENT_CODE", "HR"}});
    Employee("V5", {{"EE_VOLNTRY_FUND", 10.0}, {"DEPARTMENT_CODE", "HR"}});
    for (const char* e : {"V1", "V5"}) Insert("EMPSERV", {{"EMP_NO", e}, {"USERID", "MASTER"}});
    Insert("EMPVOL", {{"EMP_NO", "V1"}, {"PERIOD", "201403"}, {"EE_VOL", 99}, {"ER_VOL", 0}});
    Insert("IRDX8A", {{"EMPCODE", "V1"}, {"YEAR", "2014"}, {"REC_ID", "O"}, {"REMARK", "before"}});
    RefuseRowsOf(Db(), "EMPVOL", "EMP_NO", "V5");
    RefuseRowsOf(Db(), "IRDX8A", "EMPCODE", "V5");

    SilentProgress progress;
    // The failure surfaces as DbError, and the progress display must be hidden afterwards.
    EXPECT_THROW(AddAllVoluntary(Db(), session, progress), DbError);
    EXPECT_FALSE(progress.Visible);
    const auto rows = VolRows("V1");
    ASSERT_EQ(rows.size(), 1u) << "V1's rows were replaced before V5 failed, and are back";
    EXPECT_EQ(rows[0].Amount("EE_VOL"), Money::Dollars(99));

    // The refused IRDX8A insert ends the process with -1 and one error prompt carrying the store's
    // message. There is no completion prompt, and V1's remark is unchanged.
    EXPECT_EQ(ProcessGlobalRemark(Db(), session, "REMARK", "after", "", "", progress, prompter),
              -1);
    ASSERT_EQ(prompter.Texts(PromptKind::Error).size(), 1u);
    EXPECT_TRUE(prompter.Texts(PromptKind::Error)[0].contains("row refused"));
    EXPECT_FALSE(prompter.Texts().contains("--COMPLETED --"));
    EXPECT_EQ(SelectOne(Db(), "SELECT REMARK FROM IRDX8A WHERE EMPCODE = 'V1'").Text("REMARK"),
              "before");
}

// gtest runs TEST_P cases only through an instantiation, which this line provides for the suite.
YE_BOTH_STORES(FundSetupTest);

}  // namespace
