// Data tests that run on both stores and must agree.

#include "data/catalogue.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "data/schema.h"
#include "data/sql_helpers.h"
#include "tests/support/test_store.h"

#include <gtest/gtest.h>

using namespace ye;
using ye::test::TestCompany;

// Adds nothing to TestCompany; YE_BOTH_STORES runs every test below on each store so their results
// can agree.
class StoreTest : public TestCompany {};
YE_BOTH_STORES(StoreTest);

// Inserts one IRDX8A row covering each column type and reads it back. Trailing spaces are dropped
// from text, so the row stored from "E001   " is found by binding "E001". Amounts keep four
// decimals in Raw(): 1234.5678 gives 12345678 and -0.1 gives -1000. A NULL date reads as an
// invalid QDate.
TEST_P(StoreTest, RowWithEveryColumnTypeRoundTrips) {
    Insert("IRDX8A", {{"EMPCODE", "E001   "},
                      {"YEAR", "2014"},
                      {"REC_ID", "O"},
                      {"AV/RENT_EMPLOYER", QVariant::fromValue(*Money::Parse("1234.5678"))},
                      {"2%BASE_SALARY", -0.1},
                      {"OCCP_FROM", QDate(2014, 2, 28)},
                      {"OCCP_TO", QVariant()},
                      {"OVERWRITE", true},
                      {"8A6D3_DAY", 1.5},
                      {"PERSONSELF", 3},
                      {"REMARK", "Flat at Tanjong Pagar  "}});
    // The '/', '%' and leading-digit names go through QuoteName so the SELECT names them the way
    // the tables were created.
    const Row r = SelectOne(Db(),
                            "SELECT EMPCODE, " + QuoteName("AV/RENT_EMPLOYER") + ", " +
                                QuoteName("2%BASE_SALARY") + ", OCCP_FROM, OCCP_TO, OVERWRITE, " +
                                QuoteName("8A6D3_DAY") +
                                ", PERSONSELF, REMARK FROM IRDX8A WHERE EMPCODE = :E AND YEAR = :Y",
                            {{"E", "E001"}, {"Y", "2014"}});
    ASSERT_FALSE(r.IsEmpty());
    EXPECT_EQ(r.Text("EMPCODE"), "E001");
    EXPECT_EQ(r.Amount("AV/RENT_EMPLOYER").Raw(), 12345678);
    EXPECT_EQ(r.Amount("2%BASE_SALARY").Raw(), -1000);
    EXPECT_EQ(r.Date("OCCP_FROM"), QDate(2014, 2, 28));
    EXPECT_TRUE(r.IsNull("OCCP_TO"));
    EXPECT_FALSE(r.Date("OCCP_TO").isValid());
    EXPECT_TRUE(r.Logical("OVERWRITE"));
    EXPECT_DOUBLE_EQ(r.Float("8A6D3_DAY"), 1.5);
    EXPECT_EQ(r.Int("PERSONSELF"), 3);
    EXPECT_EQ(r.Text("REMARK"), "Flat at Tanjong Pagar");

    // Auto-increment, blob, time and small integer columns.
    InsertRow(Db(), "IRASDIAGNOSTIC", {{"CONTENT", "first"}});
    InsertRow(Db(), "IRASDIAGNOSTIC", {{"CONTENT", "second"}});
    // Ordering by the auto-increment SEQID returns the two rows in insertion order, so the second
    // is "second".
    const auto lines = SelectRows(Db(), "SELECT CONTENT FROM IRASDIAGNOSTIC ORDER BY SEQID");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].Text("CONTENT"), "second");

    // The byte string holds a NUL and a 0xFF byte. The explicit length, sizeof minus the literal's
    // own terminator, keeps the embedded NUL so the blob round-trip is byte for byte.
    static const char bytes[] = "%PDF-1.4\0\x01\xff binary";
    const QByteArray pdf(bytes, sizeof bytes - 1);
    InsertRow(Db(), "E_IRAS",
              {{"EMPNO", "E001"}, {"YEAR", "2014"}, {"TYPE", "A"}, {"REPORT", pdf}});
    EXPECT_EQ(SelectOne(Db(), "SELECT REPORT FROM E_IRAS").Value("REPORT").toByteArray(), pdf);
}

// Empty or blank text is stored as NULL in date, money, float and integer columns, on insert and
// on update alike. Each case resets the table first, so the cases are independent.
TEST_P(StoreTest, EmptyTextInADateOrNumberColumnIsWrittenAsNull) {
    // Values as the entry windows and import files hand them over: texts, empty when unset.
    struct Case {
        const char* column;
        const char* value;
    };
    const Case cases[] = {{"OCCP_TO", "2014-03-31"},
                          {"AV/RENT_EMPLOYER", "1200.50"},
                          {"8A6D3_DAY", "2.5"},
                          {"PERSONSELF", "2"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.column);
        const QString col = QString::fromLatin1(k.column);
        const QString select = "SELECT " + QuoteName(col) + " FROM IRDX8A WHERE EMPCODE = :E";
        Execute(Db(), "DELETE FROM IRDX8A");
        InsertRow(Db(), "IRDX8A",
                  {{"EMPCODE", "E001"}, {"YEAR", "2014"}, {"REC_ID", "O"}, {col, ""}});
        EXPECT_TRUE(SelectOne(Db(), select, {{"E", "E001"}}).IsNull(col));

        ASSERT_EQ(UpdateRows(Db(), "IRDX8A", {{col, k.value}}, {{"EMPCODE", "E001"}}), 1);
        EXPECT_FALSE(SelectOne(Db(), select, {{"E", "E001"}}).IsNull(col));
        ASSERT_EQ(UpdateRows(Db(), "IRDX8A", {{col, "  "}}, {{"EMPCODE", "E001"}}), 1);
        EXPECT_TRUE(SelectOne(Db(), select, {{"E", "E001"}}).IsNull(col));

        // A value converted for its column stays NULL when bound again by name.
        UpdateRows(Db(), "IRDX8A", {{col, k.value}}, {{"EMPCODE", "E001"}});
        // StoreValue turns an empty QString into the value for this column's type; binding that by
        // name must still leave NULL, not an empty string or zero.
        const ColumnDef* def = FindTable("IRDX8A")->Column(col);
        Execute(Db(), "UPDATE IRDX8A SET " + QuoteName(col) + " = :V",
                {{"V", StoreValue(Db(), def->Type, QString())}});
        EXPECT_TRUE(SelectOne(Db(), select, {{"E", "E001"}}).IsNull(col));
    }
}

// Every catalogue table exists with exactly its catalogue columns, upper-cased and in order.
// Calling CreateCompanyTables again keeps existing rows (the PAYPARA1 company survives), and
// nothing is reported missing.
TEST_P(StoreTest, CatalogueIsCreatedWholeAndAgainWithoutHarm) {
    for (const auto& t : CompanyTables()) {
        QStringList want;
        for (const auto& c : t.Columns) want << c.Name.toUpper();
        EXPECT_EQ(Db().ColumnsOf(t.Name), want) << t.Name.toStdString();
    }
    Insert("PAYPARA1", {{"YEAR", "2014"}, {"COMPANY", "Tan Holdings"}});
    CreateCompanyTables(Db());  // existing tables are left alone
    EXPECT_EQ(SelectOne(Db(), "SELECT COMPANY FROM PAYPARA1 WHERE YEAR = :Y", {{"Y", "2014"}})
                  .Text("COMPANY"),
              "Tan Holdings");
    EXPECT_TRUE(MissingCompanyTables(Db()).isEmpty());
}

// A Transaction destroyed without Commit rolls back. This covers both the plain scope and the
// throw, which skips Commit. Only the third block's committed row remains, so the count is 1.
TEST_P(StoreTest, TransactionLeavesDataAsItWasUnlessCommitted) {
    {
        Transaction t(Db());
        Insert("ERRORLOG", {{"USERID", "ANN"}, {"MSG", "kept?"}});
    }
    EXPECT_TRUE(SelectRows(Db(), "SELECT * FROM ERRORLOG").empty());
    try {
        Transaction t(Db());
        Insert("ERRORLOG", {{"USERID", "ANN"}, {"MSG", "one"}});
        Execute(Db(), "INSERT INTO NO_SUCH_TABLE VALUES (1)");
        t.Commit();
        FAIL() << "the failing statement did not throw";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.Message.isEmpty());
    }
    EXPECT_TRUE(SelectRows(Db(), "SELECT * FROM ERRORLOG").empty());
    {
        Transaction t(Db());
        Insert("ERRORLOG", {{"USERID", "ANN"}, {"MSG", "two"}});
        t.Commit();
    }
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM ERRORLOG").size(), 1u);
}

TEST_P(StoreTest, InnerTransactionIsASavepointOfTheOuterOne) {
    // The inner unit's commit keeps its rows inside the outer unit; a failing inner unit
    // takes back only its own rows; the outer unit, never committed, takes back everything.
    {
        Transaction outer(Db());
        Insert("ERRORLOG", {{"USERID", "ANN"}, {"MSG", "outer"}});
        {
            Transaction inner(Db());
            Insert("ERRORLOG", {{"USERID", "ANN"}, {"MSG", "inner kept"}});
            inner.Commit();
        }
        try {
            Transaction inner(Db());
            Insert("ERRORLOG", {{"USERID", "ANN"}, {"MSG", "inner lost"}});
            Execute(Db(), "INSERT INTO NO_SUCH_TABLE VALUES (1)");
            inner.Commit();
            FAIL() << "the failing statement did not throw";
        } catch (const DbError&) {
        }
        QStringList messages;
        for (const Row& r : SelectRows(Db(), "SELECT MSG FROM ERRORLOG ORDER BY MSG"))
            messages << r.Text("MSG");
        // Ordered by MSG, the outer row and the committed inner row remain, and the failed inner
        // unit's row is gone.
        EXPECT_EQ(messages, QStringList({"inner kept", "outer"}));
    }
    EXPECT_TRUE(SelectRows(Db(), "SELECT * FROM ERRORLOG").empty());
    {
        Transaction outer(Db());
        {
            Transaction inner(Db());
            Insert("ERRORLOG", {{"USERID", "ANN"}, {"MSG", "both committed"}});
            inner.Commit();
        }
        outer.Commit();
    }
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM ERRORLOG").size(), 1u);
}

// On failure RunSql shows the engine's message as exactly one error and returns false; the text
// names the missing table. On success nothing is shown, and RowsAffected reports the one deleted
// row.
TEST_P(StoreTest, RunSqlShowsTheEngineMessageAndReturnsFalse) {
    RecordingPrompter prompter;
    SqlQuery q(Db());
    EXPECT_FALSE(RunSql(q, "SELECT * FROM NO_SUCH_TABLE", SqlMode::Open, prompter));
    ASSERT_EQ(prompter.Texts(PromptKind::Error).size(), 1);
    EXPECT_TRUE(prompter.Texts().first().contains("no_such_table", Qt::CaseInsensitive));

    prompter.Clear();
    Insert("ERRORLOG", {{"USERID", "ANN"}, {"MSG", "a"}});
    EXPECT_TRUE(RunSqlParams(q, "DELETE FROM ERRORLOG WHERE USERID=:USERID", SqlMode::Execute,
                             {{"USERID", "ANN"}}, prompter));
    EXPECT_TRUE(prompter.Texts().isEmpty());
    EXPECT_EQ(q.RowsAffected(), 1);
}

TEST_P(StoreTest, AReadThatFailsPartWayThrowsInsteadOfEndingTheRowsEarly) {
    // Row 600 of 1000 cannot be computed, as a damaged page cannot be read: the 599 rows before
    // it must never pass for the whole result.
    const QString sql =
        Db().Kind() == StoreKind::Sqlite
            ? "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000) "
              "SELECT CASE WHEN x = 600 THEN abs(-9223372036854775807 - 1) ELSE x END AS V FROM n"
            : "SELECT CASE WHEN x = 600 THEN 1 / (x - 600) ELSE x END AS V "
              "FROM generate_series(1, 1000) AS x";
    const char* message =
        Db().Kind() == StoreKind::Sqlite ? "integer overflow" : "division by zero";
    int streamed = 0;
    try {
        // Rows must arrive in order 1, 2, 3 and so on. Ending the loop without DbError is a
        // failure, and fewer than 600 rows may be seen.
        for (const Row& r : StreamRows(Db(), sql)) {
            EXPECT_EQ(r.Int("V"), streamed + 1);
            ++streamed;
        }
        ADD_FAILURE() << "the stream ended after " << streamed << " rows without an error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Message.contains(message)) << e.Message.toStdString();
    }
    EXPECT_LT(streamed, 600);
    // The buffered SelectRows must throw as well, not return the rows read before the error.
    EXPECT_THROW(SelectRows(Db(), sql), DbError);
}

// The lookup needs an exact match on module and parameter: an unknown parameter or a lower-cased
// module both give an empty string.
TEST_P(StoreTest, CustomSettingReadsOneEntry) {
    Insert("CUSTOM",
           {{"MODULE", "CUSTOMID1"}, {"PARAMETER", "TALVERN"}, {"PARAMETER_VALUE", "TALVERN"}});
    EXPECT_EQ(CustomSetting(Db(), "CUSTOMID1", "TALVERN"), "TALVERN");
    EXPECT_EQ(CustomSetting(Db(), "CUSTOMID1", "OTHER"), "");
    EXPECT_EQ(CustomSetting(Db(), "customid1", "TALVERN"), "");
}

// The apostrophe in O'NEIL reaches the store as a bound value and still matches E2. The empty
// list's "in (NULL)" returns no employees.
TEST_P(StoreTest, CodeListAndYearTextSelectTheRightRows) {
    for (const auto& [emp, dep] : {std::pair{"E1", "HR"}, {"E2", "O'NEIL"}, {"E3", "IT"}})
        Insert("EMPLOYEE", {{"EMP_NO", emp}, {"DEPARTMENT_CODE", dep}});
    const SqlClause c = AddCodeInList({"HR", "O'NEIL"}, "DEP", "WHERE");
    QStringList got;
    for (const Row& r :
         SelectRows(Db(), "SELECT EMP_NO FROM EMPLOYEE " + c.Text + " ORDER BY EMP_NO", c.Params))
        got << r.Text("EMP_NO");
    EXPECT_EQ(got, QStringList({"E1", "E2"}));
    const SqlClause none = AddCodeInList({}, "DEP", "WHERE");
    EXPECT_TRUE(SelectRows(Db(), "SELECT EMP_NO FROM EMPLOYEE " + none.Text, none.Params).empty());
}
