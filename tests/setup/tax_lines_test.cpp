// Tax lines of the pay codes: the stored values of the lists, adding with its transaction
// number and report column, editing with the GL link, deleting with its refusals, the
// view-only user, and two users adding codes at the same time.

#include "data/query.h"
#include "setup/tax_lines.h"
#include "tests/support/test_store.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <thread>

using namespace ye;

namespace {

// Each test starts with the 2014 year row and a counter of 41, so the first code stored in a test
// gets number 42. Code() looks up only YEAR '2014', which matches this year row.
class TaxLineTest : public ye::test::TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // A skipped store or a failed base setup leaves no database to insert into, so the fixture
        // rows are not written.
        if (IsSkipped() || HasFailure()) return;
        session.UserId = "MASTER";
        Insert("PAYPARA1", {{"YEAR", "2014"}, {"COMPANY", "Small Co"}});
        Insert("TRNNO", {{"TRNNO", 41}});
    }
    // Writes a stored code and its report column directly, bypassing the model, so the counter
    // stays at 41. The RTABLE row shares the code's TRNNO, which lets later checks find the column
    // by number.
    void AddCode(const QString& code, const QString& desc, qint64 trnNo,
                 const QString& year = "2014") {
        Insert("ALLOWNCE", {{"ALLOW_CODE", code},
                            {"YEAR", year},
                            {"DESC", desc},
                            {"TRNNO", trnNo},
                            {"IS_TAX", 1}});
        Insert("RTABLE", {{"NO", trnNo}, {"HEADING", desc}, {"CODE", "AMOUNT"}, {"FIELD", code}});
    }
    qint64 Counter() { return SelectOne(Db(), "SELECT TRNNO FROM TRNNO").Int("TRNNO"); }
    Row Code(const QString& code) {
        return SelectOne(Db(), "SELECT * FROM ALLOWNCE WHERE ALLOW_CODE = :C AND YEAR = '2014'",
                         {{"C", code}});
    }
    // Returns -1 when the code is not among the model's rows. The delete test uses this to check
    // that a deleted code also leaves the model.
    int RowOf(const TaxLineModel& m, const QString& code) {
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.Field(r, "ALLOW_CODE") == code) return r;
        return -1;
    }
    // Stops the test at the first refused cell, and reports the column and the value so the
    // failing step is visible.
    void SetCell(TaxLineModel& m, int row, int column, const QString& value) {
        ASSERT_TRUE(m.setData(m.index(row, column), value)) << column << " " << value.toStdString();
    }

    SessionContext session;
    RecordingPrompter prompter;
};

// The row exists only in the model until SaveRow, so the counter must still read 41 after every
// cell is set. Storing takes 42 for both the code and its single RTABLE row, and fills the report
// column's fixed defaults.
TEST_P(TaxLineTest, AddingStoresTheListValueTakesTheNextNumberAndAddsTheReportColumn) {
    TaxLineModel m(Db(), session);
    m.SetPrompter(&prompter);
    m.Load();
    const int row = m.AddRow();
    ASSERT_EQ(row, 0);
    SetCell(m, row, TaxLineModel::CodeColumn, "TRAN");
    SetCell(m, row, TaxLineModel::DescriptionColumn, "Transport");
    SetCell(m, row, TaxLineModel::TaxColumn, "63. Allowance - Other");
    SetCell(m, row, TaxLineModel::BenefitColumn, "Rent Paid By Employee");
    EXPECT_EQ(Counter(), 41) << "no number is taken before the row is stored";
    ASSERT_TRUE(m.SaveRow(row, prompter));
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();

    const Row stored = Code("TRAN");
    ASSERT_FALSE(stored.IsEmpty());
    // The tax caption is stored as a number and the benefit caption as a field path. Reading both
    // cells back through data() checks that the model maps the stored values back to the same
    // captions.
    EXPECT_EQ(stored.Float("IS_TAX"), 6.0);
    EXPECT_EQ(stored.Text("BFIELD"), "AV/RENT_EMPLOYEE");
    EXPECT_EQ(stored.Text("IS_FUND"), "N");
    EXPECT_EQ(stored.Int("TRNNO"), 42);
    EXPECT_EQ(Counter(), 42);
    const auto columns = SelectRows(Db(), "SELECT * FROM RTABLE");
    ASSERT_EQ(columns.size(), 1u);
    const Row& rt = columns[0];
    EXPECT_EQ(rt.Int("NO"), 42);
    EXPECT_EQ(rt.Text("HEADING"), "Transport");
    EXPECT_EQ(rt.Text("CODE"), "AMOUNT");
    EXPECT_EQ(rt.Text("DATABASE1"), "ALLW");
    EXPECT_EQ(rt.Text("FIELD"), "TRAN");
    EXPECT_EQ(rt.Int("WIDTH"), 12);
    EXPECT_EQ(rt.Text("TYPE1"), "N");
    EXPECT_EQ(rt.Text("HIDE_WAGE"), "T");
    EXPECT_EQ(m.data(m.index(0, TaxLineModel::TaxColumn)).toString(), "63. Allowance - Other");
    EXPECT_EQ(m.data(m.index(0, TaxLineModel::BenefitColumn)).toString(), "Rent Paid By Employee");
}

// Each case edits the one PAY row with a fresh model, so every save overwrites the previous case's
// IS_TAX. The list shows the stored number for each caption, and "Undefined item" stores NULL
// rather than 0.
TEST_P(TaxLineTest, TaxLineCaptionsAreStoredAsTheirNumbersAndUndefinedAsNothing) {
    AddCode("PAY", "Pay", 7);
    struct Case {
        const char* caption;
        bool isNull;
        double stored;
    };
    const Case cases[] = {
        {"63. Allowance - Other", false, 6},
        {"41.Commission - Preceeding Year Income", false, 41},
        {"0. Not Taxable", false, 0},
        {"9.  Oversea Contribution by Employer", false, 9},
        {"73. Notice Pay$  (By Employer)", false, 73},
        {"Undefined item", true, 0},
    };
    // A new model per case reloads what the last save stored, so each case starts from the
    // database and not from the model's memory.
    for (const Case& c : cases) {
        TaxLineModel m(Db(), session);
        m.Load();
        SetCell(m, 0, TaxLineModel::TaxColumn, c.caption);
        ASSERT_TRUE(m.SaveRow(0, prompter)) << c.caption;
        const Row r = Code("PAY");
        EXPECT_EQ(r.IsNull("IS_TAX"), c.isNull) << c.caption;
        if (!c.isNull) {
            EXPECT_EQ(r.Float("IS_TAX"), c.stored) << c.caption;
        }
    }
    TaxLineModel m(Db(), session);
    m.Load();
    // setData accepts only captions from the list. A bare number or an unknown benefit name is
    // refused, not stored.
    EXPECT_FALSE(m.setData(m.index(0, TaxLineModel::TaxColumn), "63")) << "63 is not a tax line";
    EXPECT_FALSE(m.setData(m.index(0, TaxLineModel::BenefitColumn), "Car"));
}

// The duplicate check covers only the current year. "LAST" exists only in 2013, so it can be
// stored, while "BASIC" in 2014 is refused before a number is taken.
TEST_P(TaxLineTest, ADuplicateCodeOfTheYearIsRefusedAndTakesNoNumber) {
    AddCode("BASIC", "Basic pay", 7);
    AddCode("LAST", "Only last year", 8, "2013");
    TaxLineModel m(Db(), session);
    m.SetPrompter(&prompter);
    m.Load();
    int row = m.AddRow();
    SetCell(m, row, TaxLineModel::CodeColumn, "BASIC");
    EXPECT_FALSE(m.SaveRow(row, prompter));
    EXPECT_EQ(prompter.Texts(), QStringList{"Duplicate Allowance Code found !"});
    EXPECT_EQ(Counter(), 41);
    // The two RTABLE rows are the ones AddCode wrote. No column is added for the refused code.
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM RTABLE").size(), 2u);
    EXPECT_TRUE(m.IsNew(row)) << "the refused row stays for correction";

    // Corrected to a code only another year has: stored.
    SetCell(m, row, TaxLineModel::CodeColumn, "LAST");
    // The texts from the refusal are cleared, so later assertions see only the prompts from this
    // save.
    prompter.Clear();
    EXPECT_TRUE(m.SaveRow(row, prompter));
    // The earlier refusal took no number, so this first successful store moves the counter from 41
    // to 42.
    EXPECT_EQ(Counter(), 42);

    // Cancelling an addition takes no number.
    row = m.AddRow();
    // After the cancel, the model holds only BASIC and the newly stored LAST. The 2013 code is not
    // listed, and the counter stays at 42.
    SetCell(m, row, TaxLineModel::CodeColumn, "NEW");
    m.CancelRow(row);
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(Counter(), 42);
    EXPECT_TRUE(Code("NEW").IsEmpty());
}

// The cases run in order against the same database, so each one starts from the GLBODY row left by
// the one before. A new description each time ("Basic 1", "Basic 2", ...) proves the RTABLE
// heading with NO 7 is renamed on every save.
TEST_P(TaxLineTest, EditingRenamesTheReportColumnAndRefreshesTheGlLink) {
    AddCode("BASIC", "Basic pay", 7);
    Insert("GLCODE", {{"GLCODE", "5000"}, {"DESC", "Salaries"}});
    Insert("GLCODE", {{"GLCODE", "6000"}, {"DESC", "Allowances"}});
    Insert("GLCODE", {{"GLCODE", "7000"}, {"DESC", "No header"}});
    Insert("GLHEADER",
           {{"CATEGORY", "CST"}, {"DEBIT_CREDIT", "C"}, {"GLCODE", "5000"}, {"LINE", 3}});
    Insert("GLHEADER",
           {{"CATEGORY", "CST"}, {"DEBIT_CREDIT", "D"}, {"GLCODE", "5000"}, {"LINE", 9}});
    Insert("GLHEADER",
           {{"CATEGORY", "CST"}, {"DEBIT_CREDIT", "D"}, {"GLCODE", "6000"}, {"LINE", 4}});
    struct Case {
        const char* name;
        const char* glCode;
        const char* message;      // "" for none
        const char* debitCredit;  // "" when the code has no GL body row afterwards
        int line;
    };
    const Case cases[] = {
        {"credit header first", "5000", "", "C", 3},
        {"debit header when no credit one", "6000", "", "D", 4},
        {"unknown account", "9999", "GL Account# not defined !", "D", 4},
        {"account without header", "7000", "GL Header not defined yet !", "D", 4},
        {"no account: the body row goes", "", "", "", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        TaxLineModel m(Db(), session);
        m.Load();
        prompter.Clear();
        const QString desc = QStringLiteral("Basic %1").arg(++n);
        SetCell(m, 0, TaxLineModel::DescriptionColumn, desc);
        // SetField, not setData, changes the GL link. The warning texts appear only after the
        // save, and they are joined with "|" for comparison.
        ASSERT_TRUE(m.SetField(0, "GLCODE", c.glCode, prompter));
        ASSERT_TRUE(m.SaveRow(0, prompter)) << c.name;
        EXPECT_EQ(prompter.Texts().join("|"), c.message) << c.name;
        EXPECT_EQ(Code("BASIC").Text("DESC"), desc) << c.name;
        EXPECT_EQ(SelectOne(Db(), "SELECT HEADING FROM RTABLE WHERE NO = 7").Text("HEADING"), desc)
            << c.name;
        const auto body = SelectRows(Db(), "SELECT * FROM GLBODY WHERE ALLOW_DED_CODE = 'BASIC'");
        if (QString(c.debitCredit).isEmpty()) {
            EXPECT_TRUE(body.empty()) << c.name;
        } else {
            ASSERT_EQ(body.size(), 1u) << c.name;
            EXPECT_EQ(body[0].Text("DEBIT_CREDIT"), c.debitCredit) << c.name;
            EXPECT_EQ(body[0].Int("LINE"), c.line) << c.name;
        }
    }
}

// The cases share one database and run in order. The first FREE case answers no and keeps the
// code, and the last one deletes it. A code used in a 2014 transaction is refused, while one used
// only in 2012 can be deleted.
TEST_P(TaxLineTest, DeletingRefusesReservedAndUsedCodesAndKeepsReportColumnsOfOldPayLines) {
    AddCode("MOSQ", "Mosque fund", 1);
    AddCode("&OT", "Overtime formula", 2);
    AddCode("%DAY", "Daily rate", 3);
    AddCode("USED", "Used this year", 4);
    AddCode("OLD", "Used in 2012", 5);
    AddCode("FREE", "Never used", 6);
    // The PERIOD values begin with the year, and only the 201405 row blocks a delete in this year.
    Insert("P_DTRXAW",
           {{"PERIOD", "201405"}, {"CYCLE", "E"}, {"EMPCODE", "E1"}, {"ALLW_DED_CODE", "USED"}});
    Insert("P_DTRXAW",
           {{"PERIOD", "201205"}, {"CYCLE", "E"}, {"EMPCODE", "E1"}, {"ALLW_DED_CODE", "OLD"}});
    struct Case {
        const char* code;
        std::vector<bool> answers;
        QStringList texts;
        bool deleted;
        bool reportColumnKept;
    };
    // Each answer is consumed by one yes/no prompt in turn. For "&OT", a no to the reserved-code
    // question is followed by a further notice. For "%DAY", two yeses delete the code and remove
    // its report column.
    const Case cases[] = {
        {"FREE", {false}, {"Are you sure to delete record ?"}, false, true},
        {"MOSQ",
         {true},
         {"Are you sure to delete record ?", "Sorry,delete reserved code not allowed !"},
         false,
         true},
        {"&OT",
         {true, false},
         {"Are you sure to delete record ?", "You try to delete reserved code  ?",
          "Press any key to continue !"},
         false,
         true},
        {"%DAY",
         {true, true},
         {"Are you sure to delete record ?", "You try to delete reserved code  ?"},
         true,
         false},
        {"USED",
         {true},
         {"Are you sure to delete record ?", "Sorry !,Allowance code existed in Transaction"},
         false,
         true},
        {"OLD", {true}, {"Are you sure to delete record ?"}, true, true},
        {"FREE", {true}, {"Are you sure to delete record ?"}, true, false},
    };
    for (const Case& c : cases) {
        TaxLineModel m(Db(), session);
        m.Load();
        const int row = RowOf(m, c.code);
        ASSERT_GE(row, 0) << c.code;
        // The number is read before the delete, since the row and its TRNNO are gone afterwards
        // and the RTABLE check needs the number.
        const qint64 number = m.Field(row, "TRNNO").toLongLong();
        prompter.Clear();
        for (bool answer : c.answers) prompter.QueueAnswers({answer});
        EXPECT_EQ(m.DeleteRow(row, prompter), c.deleted) << c.code;
        EXPECT_EQ(prompter.Texts(), c.texts) << c.code;
        EXPECT_EQ(Code(c.code).IsEmpty(), c.deleted) << c.code;
        EXPECT_EQ(RowOf(m, c.code) < 0, c.deleted) << c.code;
        EXPECT_EQ(SelectRows(Db(), "SELECT NO FROM RTABLE WHERE NO = :N", {{"N", number}}).size() ==
                      1,
                  c.reportColumnKept)
            << c.code;
    }
}

// With ViewDataRight set, every edit path is refused silently: AddRow returns -1, no cell is
// editable, SetField and DeleteRow fail, no prompt is shown, and no row is left pending.
TEST_P(TaxLineTest, AViewOnlyUserBrowsesAndSearchesButChangesNothing) {
    AddCode("BASIC", "Basic pay", 7);
    AddCode("TRAN", "Allowance for transport", 8);
    session.ViewDataRight = true;
    TaxLineModel m(Db(), session);
    m.SetPrompter(&prompter);
    m.Load();
    EXPECT_EQ(m.AddRow(), -1);
    for (int col = 0; col < TaxLineModel::ColumnCount; ++col) {
        EXPECT_FALSE(m.flags(m.index(0, col)) & Qt::ItemIsEditable) << col;
        EXPECT_FALSE(m.setData(m.index(0, col), "X")) << col;
    }
    for (const char* field : {"IS_FUND", "IS_OT", "GLCODE", "GROUPCODE"})
        EXPECT_FALSE(m.SetField(0, field, "T", prompter)) << field;
    EXPECT_FALSE(m.DeleteRow(0, prompter));
    EXPECT_TRUE(prompter.Texts().isEmpty());
    EXPECT_EQ(m.PendingRow(), -1);

    // Rows are in code order at first (BASIC, TRAN), so "tr" lands on row 1. Ordered by
    // description, "Allowance for transport" sorts before "Basic pay", so "BAS" lands on row 1. A
    // text past every row also stops on row 1, the last one.
    EXPECT_EQ(m.Search("tr"), 1);
    m.SetOrder(TaxLineOrder::Description);
    EXPECT_EQ(m.Field(0, "ALLOW_CODE"), "TRAN");
    EXPECT_EQ(m.Search("BAS"), 1);
    EXPECT_EQ(m.Search("Zzz"), 1) << "past the end stays on the last row";
}

// Only a code starting with "&" may be subject to the gross rate pay, and such a code may not be
// marked "T" for GRP. Setting "F" is still accepted, and the refusal shows one message.
TEST_P(TaxLineTest, FormulaAndGrpFlagsFollowTheCodePrefix) {
    AddCode("&OT", "Overtime", 1);
    AddCode("BASIC", "Basic", 2);
    TaxLineModel m(Db(), session);
    m.Load();
    const int amp = RowOf(m, "&OT");
    const int basic = RowOf(m, "BASIC");
    EXPECT_TRUE(m.SetField(amp, "IS_GROSS_RATEPAY", "T", prompter));
    EXPECT_FALSE(m.SetField(basic, "IS_GROSS_RATEPAY", "T", prompter));
    EXPECT_FALSE(m.SetField(amp, "IS_GRP", "T", prompter));
    EXPECT_EQ(prompter.Texts(), QStringList{"Invalid subject to GRP rate !"});
    EXPECT_TRUE(m.SetField(amp, "IS_GRP", "F", prompter));
    EXPECT_TRUE(m.SetField(basic, "IS_GRP", "T", prompter));
    EXPECT_FALSE(m.SetField(basic, "ALLOW_CODE", "X", prompter)) << "a stored code keeps its code";
}

// Dropping RTABLE makes the report-column insert fail after the counter and code steps. No code
// row is stored, the counter stays at 41, and the row is still new, so the whole store is undone
// together.
TEST_P(TaxLineTest, AFailedStoreLeavesTheRowsAndTheCounterAsTheyWere) {
    Execute(Db(), "DROP TABLE RTABLE");
    TaxLineModel m(Db(), session);
    m.Load();
    const int row = m.AddRow();
    SetCell(m, row, TaxLineModel::CodeColumn, "TRAN");
    EXPECT_FALSE(m.SaveRow(row, prompter));
    ASSERT_EQ(prompter.Texts(PromptKind::Error).size(), 1u);
    EXPECT_TRUE(Code("TRAN").IsEmpty());
    EXPECT_EQ(Counter(), 41);
    EXPECT_TRUE(m.IsNew(row));
}

// With the counter table empty, the next number follows the highest TRNNO already in ALLOWNCE.
// Here that is 57, so the new code gets 58 and the counter is set to 58.
TEST_P(TaxLineTest, AnEmptyCounterStartsAfterTheHighestNumberInUse) {
    Execute(Db(), "DELETE FROM TRNNO");
    AddCode("BASIC", "Basic", 57);
    RecordingPrompter p;
    const auto n = AddTaxLineCode(Db(), session, {{"ALLOW_CODE", "NEW"}}, p);
    ASSERT_TRUE(n.has_value()) << p.Texts().join("|").toStdString();
    EXPECT_EQ(*n, 58);
    EXPECT_EQ(Counter(), 58);
}

YE_BOTH_STORES(TaxLineTest);

// Two users adding codes at the same time on the server store.
TEST(TaxLineConcurrencyTest, TwoConnectionsAddingAtOnceGetDifferentNumbers) {
    // Setting YEAREND_REQUIRE_PG to 1 makes a missing server fail the test instead of skipping it.
    if (!ye::test::PostgresAvailable()) {
        if (qEnvironmentVariable("YEAREND_REQUIRE_PG") == "1")
            FAIL() << "PostgreSQL test cluster not running";
        GTEST_SKIP() << "PostgreSQL test cluster not running: concurrency case SKIPPED";
    }
    QString why;
    auto store = ye::test::TestStore::Create(StoreKind::Postgres, true, &why);
    ASSERT_TRUE(store) << why.toStdString();
    // The counter starts at 100, so A should take 101 and B should take 102.
    Execute(store->Conn(), "INSERT INTO TRNNO (TRNNO) VALUES (100)");
    const QString schema = store->Schema();

    // A holds its number inside an open transaction while B adds a code: B must wait for A
    // and take the next number, not the same one. A commits only once the server shows B
    // waiting for a lock, so the test proves the wait instead of hoping a pause is long enough.
    std::atomic<bool> holding{false};
    bool sawWaiting = false;
    qint64 first = 0;
    std::optional<qint64> second;
    QString errors;
    // A sets holding even when its connection fails, so B's wait loop always ends. The polling
    // gives up after 20 seconds, and A then commits even if no waiting lock was seen.
    std::thread a([&] {
        QString error;
        auto c = Connection::OpenPostgres({}, schema, false, &error);
        if (!c) {
            errors += error;
            holding = true;
            return;
        }
        Transaction t(*c);
        first = TakeTransactionNumber(*c);
        holding = true;
        QElapsedTimer waited;
        waited.start();
        while (!sawWaiting && waited.elapsed() < 20000) {
            sawWaiting =
                SelectOne(*c, "SELECT COUNT(*) AS N FROM pg_locks WHERE NOT granted").Int("N") > 0;
            if (!sawWaiting) QThread::msleep(2);
        }
        t.Commit();
    });
    // B opens its own connection on the same schema. Its add must block on A's open transaction
    // until A commits.
    std::thread b([&] {
        while (!holding) QThread::msleep(5);
        QString error;
        auto c = Connection::OpenPostgres({}, schema, false, &error);
        if (!c) {
            errors += error;
            return;
        }
        SessionContext session;
        RecordingPrompter p;
        second = AddTaxLineCode(*c, session, {{"ALLOW_CODE", "BBB"}, {"DESC", "B"}}, p);
        errors += p.Texts().join("|");
    });
    a.join();
    b.join();
    ASSERT_TRUE(errors.isEmpty()) << errors.toStdString();
    EXPECT_TRUE(sawWaiting) << "B took its number without waiting for A's transaction";
    EXPECT_EQ(first, 101);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, 102);

    // Many codes from two connections at once: every number once.
    std::vector<qint64> numbers[2];
    auto worker = [&](int w) {
        QString error;
        auto c = Connection::OpenPostgres({}, schema, false, &error);
        if (!c) return;
        SessionContext session;
        for (int i = 0; i < 10; ++i) {
            RecordingPrompter p;
            const auto n = AddTaxLineCode(
                *c, session, {{"ALLOW_CODE", QStringLiteral("W%1_%2").arg(w).arg(i)}}, p);
            if (n) numbers[w].push_back(*n);
        }
    };
    std::thread w0(worker, 0), w1(worker, 1);
    w0.join();
    w1.join();
    // All 20 adds must succeed. Sorting and then looking for equal neighbours detects any number
    // handed out twice.
    ASSERT_EQ(numbers[0].size() + numbers[1].size(), 20u);
    std::vector<qint64> all = numbers[0];
    all.insert(all.end(), numbers[1].begin(), numbers[1].end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a number was given twice";
    // RTABLE holds B's column 102 plus the 20 worker columns. A only took a number, so it added no
    // column. The counter ends at 102 + 20 = 122.
    EXPECT_EQ(SelectOne(store->Conn(), "SELECT COUNT(DISTINCT NO) AS N FROM RTABLE").Int("N"), 21);
    EXPECT_EQ(SelectOne(store->Conn(), "SELECT TRNNO FROM TRNNO").Int("TRNNO"), 122);
}

}  // namespace
