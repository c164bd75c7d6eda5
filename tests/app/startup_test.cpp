/*
 * Covers the start-up helpers. These are reading VORAN.ini into StartupSettings, building the
 * company data paths, choosing the temp folder and the rule that decides whether an employee
 * belongs to an income year. The last test builds a TDataModule4 on both stores. It checks the
 * messages it shows for missing year rows and the year bounds it takes from pay-group periods. It
 * also checks which employees it will return.
 */
#include "app/company_list.h"
#include "app/datamodule4.h"
#include "app/startup.h"
#include "data/query.h"
#include "tests/support/test_store.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ye;
using ye::test::TempDir;

namespace {
// The ASSERT returns only from this helper. The calling test carries on even if the file could not
// be written.
void WriteFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}  // namespace

// Each case writes VORAN.ini, or no file when ini is nullptr, into a fresh program folder and
// reads it back.
TEST(StartupSettingsTest, ReadsVoranIniKeysExactly) {
    struct Case {
        const char* name;
        const char* ini;  // nullptr: no file
        bool dictionary;
        bool remote;
        const char* dataRoot;  // "" means the program folder
    };
    const Case cases[] = {
        {"no file", nullptr, false, false, ""},
        {"all keys", "[PATH]\nDICTIONARY=YES\nDIR=/srv/voran/\n[SETTING]\nSERVERTYPE=REMOTE\n",
         true, true, "/srv/voran/"},
        {"lower-case yes is free tables", "[PATH]\nDICTIONARY=yes\n", false, false, ""},
        {"lower-case remote is local", "[SETTING]\nSERVERTYPE=remote\n", false, false, ""},
        {"backslashes are folder separators", "[path]\ndir=C:\\VORANSYS\\DATA\\\n", false, false,
         "C:/VORANSYS/DATA/"},
        {"empty DIR keeps the program folder", "[PATH]\nDIR=\n", false, false, ""},
    };
    // A fresh TempDir for each case keeps one case's file from being read by the next.
    for (const auto& c : cases) {
        TempDir program;
        if (c.ini) WriteFile(program.File("VORAN.ini"), c.ini);
        const StartupSettings s = ReadStartupSettings(program.Path());
        EXPECT_EQ(s.Dictionary, c.dictionary) << c.name;
        EXPECT_EQ(s.Remote, c.remote) << c.name;
        // An empty or missing DIR leaves the data root at the program folder.
        EXPECT_EQ(s.DataRoot, QString(c.dataRoot).isEmpty() ? program.Path() : QString(c.dataRoot))
            << c.name;
    }
}

TEST(StartupSettingsTest, UnreadableIniLeavesEveryKeyEmpty) {
    TempDir program;
    // A folder takes the file's path, so reading fails. Every setting then falls back as if there
    // were no file.
    QDir().mkpath(program.File("VORAN.ini"));  // a folder where the file should be
    const StartupSettings s = ReadStartupSettings(program.Path());
    EXPECT_FALSE(s.Dictionary);
    EXPECT_FALSE(s.Remote);
    EXPECT_EQ(s.DataRoot, program.Path());
    EXPECT_TRUE(s.TablePassword.isEmpty());
}

TEST(StartupSettingsTest, DataFolderJoinsDirAsWritten) {
    StartupSettings s;
    s.DataRoot = "/srv/voran/";
    // DIR and "COMPANY/" are joined without adding a separator.
    EXPECT_EQ(DataFolderOf(s, "DEMO"), "/srv/voran/COMPANY/DEMO");
    s.Dictionary = true;
    // With Dictionary set, the path ends in the code's ".db" file instead of the folder.
    EXPECT_EQ(DataFolderOf(s, "DEMO"), "/srv/voran/COMPANY/DEMO/DEMO.db");
    s.Dictionary = false;
    s.DataRoot = "/srv/voran";
    // Without a trailing slash, the root runs straight into "COMPANY".
    EXPECT_EQ(DataFolderOf(s, "DEMO"), "/srv/voranCOMPANY/DEMO");
    EXPECT_EQ(CompanyDatabaseFile(s, "DEMO"), "/srv/voranCOMPANY/DEMO/DEMO.db");
}

TEST(StartupSettingsTest, CompanyListIsReadFromTheDirFolderEvenWithoutTrailingSlash) {
    TempDir root;
    StartupSettings s;
    s.DataRoot = root.Path();
    QString error;
    {
        auto list = OpenCompanyList(s, true, &error);
        ASSERT_TRUE(list) << error.toStdString();
        SaveCompanyEntry(*list, "A1", "Alpha Pte Ltd");
    }
    // chopped(1) removes the trailing separator from the root, and the list saved above is still
    // found.
    s.DataRoot = root.Path().chopped(1);
    auto list = OpenCompanyList(s, false, &error);
    ASSERT_TRUE(list) << error.toStdString();
    const auto companies = ReadCompanyList(*list);
    ASSERT_EQ(companies.size(), 1u);
    EXPECT_EQ(companies[0].Name, "Alpha Pte Ltd");
    // An empty company list totals zero staff.
    EXPECT_EQ(TotalStaffOf({}), 0);
}

TEST(StartupSettingsTest, TempFolderPrefersTempThenMakesVorantmp) {
    TempDir home;
    QString warning;
    // With no TEMP folder, a VORANTMP folder is created and returned.
    EXPECT_EQ(PrepareTempFolder(home.Path(), &warning), home.File("VORANTMP"));
    EXPECT_TRUE(QDir(home.File("VORANTMP")).exists());
    QDir().mkpath(home.File("TEMP"));
    // Once TEMP exists, it is preferred over VORANTMP.
    EXPECT_EQ(PrepareTempFolder(home.Path(), &warning), home.File("TEMP"));
    EXPECT_TRUE(warning.isEmpty());

    TempDir other;
    // The "home" path is a file, so no folder can be made under it, and the warning ends with the
    // create failure text.
    WriteFile(other.File("home"), "a file, not a folder");
    PrepareTempFolder(other.File("home"), &warning);
    EXPECT_TRUE(warning.endsWith(" create Error.txt fails!")) << warning.toStdString();
}

// start and end are the income year's first and last days, and none is a null date meaning "not
// set".
TEST(EmployeeInYearTest, RulesInTheirOrder) {
    const QDate start(2014, 1, 1), end(2014, 12, 31), none;
    struct Case {
        const char* name;
        QDate hired, lastPay, term;
        bool in;
    };
    const Case cases[] = {
        {"plain", QDate(2010, 1, 1), none, none, true},
        {"hired after the year", QDate(2015, 1, 1), none, none, false},
        {"hired on the last day", end, none, none, true},
        {"last paid before the year", QDate(2010, 1, 1), QDate(2013, 12, 31), none, false},
        {"last paid on the first day", QDate(2010, 1, 1), start, none, true},
        {"terminated before the year", QDate(2010, 1, 1), none, QDate(2013, 12, 31), false},
        {"terminated in the year, paid in the year", QDate(2010, 1, 1), QDate(2014, 3, 31),
         QDate(2014, 3, 31), true},
        {"terminated before the year but paid in it", QDate(2010, 1, 1), QDate(2014, 1, 15),
         QDate(2013, 12, 31), true},
        {"terminated in the year, never paid", QDate(2010, 1, 1), none, QDate(2014, 6, 30), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmployeeInYear(c.hired, c.lastPay, c.term, start, end), c.in) << c.name;
}

class DataModule4Test : public ye::test::TestCompany {};
YE_BOTH_STORES(DataModule4Test);

TEST_P(DataModule4Test, ReportsMissingYearRowsAndUsesPayGroupPeriods) {
    SessionContext session;
    {
        RecordingPrompter prompter;
        TDataModule4 dm(Db(), session, prompter);
        // With no PAYPARA1 or IR8APARA row, constructing the module records one "not found"
        // message for each table.
        EXPECT_EQ(prompter.Texts(),
                  QStringList({"Company Year not found!", "IR8APARA Year not found!"}));
        // With no pay-group periods, the bounds are the calendar year.
        EXPECT_EQ(dm.YearBounds("MTHLY"), std::make_pair(QDate(2014, 1, 1), QDate(2014, 12, 31)));
    }
    Insert("PAYPARA1", {{"YEAR", "2014"}, {"COMPANY", "Tan Holdings"}});
    Insert("IR8APARA", {{"YEAR", "2014"}});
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
    Insert("EMPLOYEE",
           {{"EMP_NO", "E1"}, {"PAY_GROUP", "MTHLY"}, {"HIRED_DATE", QDate(2014, 12, 28)}});
    Insert("EMPLOYEE", {{"EMP_NO", "E2"},
                        {"PAY_GROUP", "MTHLY"},
                        {"HIRED_DATE", QDate(2014, 12, 20)},
                        {"INCOME_TAX_AC_NO", "S1234567D"}});
    // With company selection enabled and the filter "NONE", the company-name message is the only
    // one recorded.
    session.SelectCompanyEnabled = true;
    session.PayrollCompanyFilter = "NONE";
    RecordingPrompter prompter;
    TDataModule4 dm(Db(), session, prompter);
    EXPECT_EQ(prompter.Texts(), QStringList({"Company Name not found !"}));
    EXPECT_EQ(dm.Paypara1().Text("COMPANY"), "Tan Holdings");
    // The bounds run from the first period's start to the last period's end, both earlier than the
    // calendar year's ends.
    EXPECT_EQ(dm.YearBounds("MTHLY"), std::make_pair(QDate(2013, 12, 26), QDate(2014, 12, 25)));
    // E1 was hired after the last period's end, so the module does not return E1.
    EXPECT_FALSE(dm.Employee("E1").has_value());  // hired after the pay group's last period
    ASSERT_TRUE(dm.Employee("E2").has_value());
    EXPECT_EQ(dm.Employee("E2")->Text("INCOME_TAX_AC_NO"), "S1234567D");
    EXPECT_FALSE(dm.Employee("NOBODY").has_value());
}
