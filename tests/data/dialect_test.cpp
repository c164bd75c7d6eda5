/*
 * Checks the data layer's SQL text helpers without touching a database: how column names are
 * quoted, that the table catalogue is consistent, how each store kind types columns in CREATE
 * TABLE, how clauses are joined, and how code lists become bound IN lists. Every test here is a
 * plain TEST, unlike the store-backed TEST_P files.
 */
#include "data/catalogue.h"
#include "data/clause.h"
#include "data/dialect.h"
#include "data/sql_helpers.h"

#include <gtest/gtest.h>

using namespace ye;

// Plain upper-case names and the mixed-case EmployeeCPF pass unchanged. Names with '/', '%', a
// leading digit, a reserved word (DESC, ORDER) or a lower-case reserved word are lower-cased
// inside double quotes. An embedded quote is doubled: odd"name becomes "odd""name".
TEST(QuoteNameTest, QuotesOnlyNamesThatNeedIt) {
    struct Case {
        const char* name;
        const char* quoted;
    };
    const Case cases[] = {
        {"EMPCODE", "EMPCODE"},
        {"AV/RENT_EMPLOYER", "\"av/rent_employer\""},
        {"2%BASE_SALARY", "\"2%base_salary\""},
        {"1997_BONUS_PAYMENT", "\"1997_bonus_payment\""},
        {"DESC", "\"desc\""},
        {"desc", "\"desc\""},
        {"EMP_R%1", "\"emp_r%1\""},
        {"8A6D3_DAY", "\"8a6d3_day\""},
        {"ORDER", "\"order\""},
        {"EmployeeCPF", "EmployeeCPF"},
        {"odd\"name", "\"odd\"\"name\""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuoteName(c.name), c.quoted) << c.name;
}

// For each table this checks that no column name repeats ignoring case, that there is at most one
// AutoInc column, and that every key and order column exists. Lookups ignore case ("irdx8a",
// "Paypara2"). "mcompany" resolves to the very object CompanyListTable returns.
TEST(CatalogueTest, EveryTableIsWellFormed) {
    ASSERT_FALSE(CompanyTables().empty());
    for (const auto& t : CompanyTables()) {
        QStringList seen;
        int autoIncs = 0;
        for (const auto& c : t.Columns) {
            EXPECT_FALSE(seen.contains(c.Name.toUpper()))
                << t.Name.toStdString() << "." << c.Name.toStdString();
            seen << c.Name.toUpper();
            if (c.Type == ColumnType::AutoInc) ++autoIncs;
        }
        EXPECT_LE(autoIncs, 1) << t.Name.toStdString();
        for (const auto& col : t.Key.Columns)
            EXPECT_TRUE(seen.contains(col.toUpper()))
                << t.Name.toStdString() << " key " << col.toStdString();
        for (const auto& ix : t.Orders)
            for (const auto& col : ix.Columns)
                EXPECT_TRUE(seen.contains(col.toUpper()))
                    << t.Name.toStdString() << " order " << col.toStdString();
    }
    for (const char* name :
         {"EMPLOYEE", "IR8AR", "IRDX8A", "CPFNEW2", "MEMO", "EMPMISC", "E_IRAS", "IRAS_ADDR",
          "IR8ACODE", "IRAS_NAT_2007", "EMAILPROFILE", "CYCLE", "CPFTRX", "Paypara2"})
        EXPECT_NE(FindTable(name), nullptr) << name;
    EXPECT_NE(FindTable("irdx8a")->Column("overwrite"), nullptr);
    EXPECT_NE(FindTable("EMPMISC")->Column("IR21"), nullptr);
    EXPECT_EQ(FindTable("mcompany"), &CompanyListTable());
}

// Postgres types money columns NUMERIC(19,4) and Sqlite types them REAL. Text is VARCHAR(12) or
// TEXT, and logical columns are BOOLEAN or INTEGER. Names that need no quotes are still written in
// lower case (empcode, occp_from).
TEST(DialectTest, CreatesLowerCaseQuotedNamesAndStoreTypes) {
    const TableDef* irdx8a = FindTable("IRDX8A");
    ASSERT_NE(irdx8a, nullptr);
    const QString pg = Dialect(StoreKind::Postgres).CreateTableSql(*irdx8a).first();
    const QString lite = Dialect(StoreKind::Sqlite).CreateTableSql(*irdx8a).first();
    EXPECT_TRUE(pg.contains("\"av/rent_employer\" NUMERIC(19,4)")) << pg.toStdString();
    EXPECT_TRUE(lite.contains("\"av/rent_employer\" REAL")) << lite.toStdString();
    EXPECT_TRUE(pg.contains("\"2%base_salary\" NUMERIC(19,4)"));
    EXPECT_TRUE(pg.contains("empcode VARCHAR(12)"));
    EXPECT_TRUE(lite.contains("empcode TEXT"));
    EXPECT_TRUE(pg.contains("occp_from DATE"));
    EXPECT_TRUE(pg.contains("overwrite BOOLEAN"));
    EXPECT_TRUE(lite.contains("overwrite INTEGER"));
}

// The empty clause in the middle is dropped. Each remaining clause is parenthesised and joined
// with AND, and the parameters merge to three. Binding the name S twice with different values
// throws logic_error.
TEST(ClauseTest, CombinesEachClauseInItsOwnParentheses) {
    const SqlClause a{"DEPARTMENT_CODE = :D OR DEPARTMENT_CODE = :E", {{"D", "HR"}, {"E", "IT"}}};
    const SqlClause b{"SEX = :S", {{"S", "F"}}};
    const SqlClause combined = CombineClauses({a, {}, b});
    EXPECT_EQ(combined.Text, "(DEPARTMENT_CODE = :D OR DEPARTMENT_CODE = :E) AND (SEX = :S)");
    EXPECT_EQ(combined.Params.size(), 3);
    EXPECT_EQ(WhereText(b), " WHERE (SEX = :S)");
    EXPECT_EQ(AndText({}), "");
    EXPECT_THROW(CombineClauses({b, SqlClause{"X = :S", {{"S", "M"}}}}), std::logic_error);
}

// The key "DEP" selects DEPARTMENT_CODE and "EMP_NO" selects EMPLOYEE.EMP_NO. Placeholders are
// numbered IN_<key>_1 upward and the codes are bound, so O'NEIL needs no escaping. An empty list
// yields "in (NULL)", which matches no row. An unknown key throws invalid_argument.
TEST(AddCodeInListTest, BindsEveryPickedCode) {
    const SqlClause c = AddCodeInList({"HR", "O'NEIL"}, "DEP", "and");
    EXPECT_EQ(c.Text, "and DEPARTMENT_CODE in (:IN_DEP_1, :IN_DEP_2) ");
    EXPECT_EQ(c.Params.value("IN_DEP_2").toString(), "O'NEIL");
    EXPECT_EQ(AddCodeInList({}, "EMP_NO", "where").Text, "where EMPLOYEE.EMP_NO in (NULL) ");
    EXPECT_THROW(AddCodeInList({"A"}, "XYZ", "and"), std::invalid_argument);
}
