// Linked employees found through a shared income tax number, and the rows kept by hand.

#include "records/linked_employees.h"
#include "tests/records/records_fixture.h"

using namespace ye;
using namespace ye::records;
using namespace ye::test;

namespace {

class LinksTest : public RecordsTest {
protected:
    QStringList Links() {
        return Dump("SELECT * FROM EMPMERGE ORDER BY EMP_NO1",
                    {"EMP_NO1", "EMP_NO2", "HIRED_DATE"});
    }
};
YE_BOTH_STORES(LinksTest);

TEST_P(LinksTest, PairsAreFoundByTheSharedTaxNumber) {
    // Left in June, re-hired in July and still employed: the first goes into the second.
    Person("L1", QDate(2010, 1, 1), QDate(2014, 6, 30), "S1111111A");
    Person("J1", QDate(2014, 7, 1), {}, "S1111111A");
    // Both left in the year: the earlier leaver goes into the later, with the earlier hire.
    Person("B1", QDate(2012, 1, 1), QDate(2014, 3, 31), "S2222222B");
    Person("B2", QDate(2014, 4, 1), QDate(2014, 9, 30), "S2222222B");
    // A shared number, nobody left in the year.
    Person("N1", QDate(2011, 1, 1), {}, "S3333333C");
    Person("N2", QDate(2012, 1, 1), {}, "S3333333C");
    // A number with a quote in it is a value like any other; the joiner still employed gives
    // his own hire date.
    Person("Q1", QDate(2009, 5, 1), QDate(2014, 2, 28), "S44'44D");
    Person("Q2", QDate(2014, 3, 1), {}, "S44'44D");
    // Blank numbers are nobody's: never paired, whoever left.
    Person("E1", QDate(2010, 1, 1), QDate(2014, 5, 31), "");
    Person("E2", QDate(2014, 6, 1), {}, "");
    Person("E3", QDate(2010, 1, 1), QDate(2014, 5, 31));
    Person("E4", QDate(2014, 6, 1));
    // The only holder of the number who was hired by the year end is the leaver himself.
    Person("S1", QDate(2010, 1, 1), QDate(2014, 8, 31), "S5555555E");
    Person("S2", QDate(2015, 2, 1), {}, "S5555555E");
    // A manual row is replaced by the generated ones.
    Insert("EMPMERGE", {{"EMP_NO1", "N1"}, {"EMP_NO2", "N2"}});

    const auto count = GenerateLinkedEmployees(Db(), session, prompter);
    ASSERT_TRUE(count.has_value()) << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(*count, 3);
    EXPECT_EQ(Links(), QStringList({"B1|B2|2012-01-01", "L1|J1|2014-07-01", "Q1|Q2|2014-03-01"}));
    EXPECT_EQ(prompter.Texts(), QStringList{"Link process done.\nNumber of record(s) linked: 3"});

    // GenerateIfEmpty leaves rows alone once there are some.
    prompter.Clear();
    Execute(Db(), "DELETE FROM EMPMERGE WHERE EMP_NO1 = 'B1'");
    EXPECT_FALSE(GenerateIfEmpty(Db(), session, prompter).has_value());
    EXPECT_EQ(Links().size(), 2);
    EXPECT_TRUE(prompter.Texts().isEmpty());
    ClearLinks(Db());
    EXPECT_EQ(GenerateIfEmpty(Db(), session, prompter), 3);
}

TEST_P(LinksTest, NoSharedNumberClearsTheRowsAndSaysSo) {
    Person("A1", QDate(2010, 1, 1), QDate(2014, 6, 30), "S1");
    Person("A2", QDate(2014, 7, 1), {}, "S2");
    Person("A3", QDate(2014, 7, 1), {}, "");
    Person("A4", QDate(2014, 7, 1), {}, "");
    Insert("EMPMERGE", {{"EMP_NO1", "A1"}, {"EMP_NO2", "A2"}});
    EXPECT_FALSE(GenerateLinkedEmployees(Db(), session, prompter).has_value());
    EXPECT_EQ(prompter.Texts(),
              QStringList{"There is no redundant NRIC / FIN number found in the database. You "
                          "need not to link anything."});
    EXPECT_TRUE(Links().isEmpty());
}

TEST_P(LinksTest, OtherCompaniesAreNotLinkedInMultiCompanyMode) {
    Person("C1", QDate(2010, 1, 1), QDate(2014, 6, 30), "S9", {"ANN"}, "CO1");
    Person("C2", QDate(2014, 7, 1), {}, "S9", {"ANN"}, "CO2");
    session.SelectCompanyEnabled = true;
    EXPECT_EQ(GenerateLinkedEmployees(Db(), session, prompter), 0);
    session.SelectCompanyEnabled = false;
    EXPECT_EQ(GenerateLinkedEmployees(Db(), session, prompter), 1);
    EXPECT_EQ(Links(), QStringList{"C1|C2|2014-07-01"});
}

TEST_P(LinksTest, RowsKeptByHandAreCheckedAndStoredWhole) {
    Person("H1", QDate(2010, 1, 1));
    Person("H2", QDate(2011, 1, 1));
    Insert("EMPMERGE", {{"EMP_NO1", "H2"}, {"EMP_NO2", "H1"}});
    // A row linking an employee to himself refuses the whole save; nothing changes.
    std::vector<LinkRow> rows{{"H1", "H2", QDate(2010, 1, 1), {}, {}},
                              {"H1", "H1", QDate(2010, 1, 1), {}, {}}};
    EXPECT_FALSE(SaveLinks(Db(), prompter, rows));
    EXPECT_EQ(prompter.Texts(), QStringList{"Duplicated From & To EmployeeNo#!"});
    EXPECT_EQ(Links(), QStringList{"H2|H1|"});
    // An unknown employee number is refused too.
    prompter.Clear();
    rows[1] = {"H1", "ZZ", {}, {}, {}};
    EXPECT_FALSE(SaveLinks(Db(), prompter, rows));
    EXPECT_EQ(prompter.Texts(), QStringList{"Invalid Employee#"});
    rows.pop_back();
    EXPECT_TRUE(SaveLinks(Db(), prompter, rows));
    EXPECT_EQ(Links(), QStringList{"H1|H2|2010-01-01"});
    const auto loaded = LoadLinks(Db());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Name1, "Name of H1");
    EXPECT_EQ(loaded[0].Name2, "Name of H2");
}

}  // namespace
