/*
 * Tests the company-opening sequence. A company list and data store are built in a temporary root,
 * and OpenCompany is run against a fake front end. The fake records each step it is asked to run
 * and can refuse the login or the preparation. The tests check the order of those steps, the
 * outcome, the messages recorded and the data opening leaves behind: the cleaned IRDX8A rows, the
 * session shown and the connection handed back.
 */
#include "app/company_list.h"
#include "app/open_company.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "data/schema.h"
#include "tests/support/test_store.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace ye;
using ye::test::TempDir;

namespace {

// Records what the front end was asked to do; the login answers from Accept.
class FakeFrontEnd : public CompanyFrontEnd {
public:
    // RunLogin returns this value as the login answer.
    bool Accept = true;
    // The user ID written into the session by RunLogin, which decides the menu rights that are
    // checked next.
    QString User = "MASTER";
    QStringList Calls;
    // A copy of the session passed to ShowMainWindow, so tests can read what the main window would
    // have received.
    SessionContext Shown;

    bool RunLogin(Connection&, SessionContext& s) override {
        Calls << "login";
        s.UserId = User;
        return Accept;
    }
    bool Prepared = true;
    // Returns Prepared without touching the store, so a test can make preparation fail.
    bool PrepareUserEmployees(Connection&, SessionContext&, Progress& p) override {
        Calls << "prepare";
        return Prepared;
    }
    void OpenParameterSetup(Connection&, SessionContext&) override { Calls << "setup"; }
    void ShowMainWindow(Connection&, SessionContext& s) override {
        Calls << "main";
        Shown = s;
    }
};

class OpenCompanyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both the program folder and the data root point at the temporary root, so every file
        // opening touches lies inside it.
        settings.ProgramFolder = root.Path();
        settings.DataRoot = root.Path();
        QString error;
        // SetUp passes true when it opens the list and the data, and Data() passes false.
        auto list = OpenCompanyList(settings, true, &error);
        ASSERT_TRUE(list) << error.toStdString();
        SaveCompanyEntry(*list, "ACME", "Acme Pte Ltd");
        auto data = OpenCompanyData(settings, "ACME", true, &error);
        ASSERT_TRUE(data) << error.toStdString();
        CreateCompanyTables(*data);
        // Only the year row is written. IR8APARA stays empty, which makes the parameter setup run
        // in the first test.
        InsertRow(*data, "PAYPARA1", {{"YEAR", "2014"}, {"COMPANY", "Acme Pte Ltd"}});
    }
    std::unique_ptr<Connection> Data() {
        QString error;
        return OpenCompanyData(settings, "ACME", false, &error);
    }
    // Each call opens the company again with the same fake, prompter and progress. It puts the new
    // connection into the fixture's connection.
    OpenOutcome Open(const QString& code) {
        return OpenCompany({&settings, code, root.File("TEMP")}, frontEnd, prompter, progress,
                           connection);
    }

    TempDir root;
    StartupSettings settings;
    FakeFrontEnd frontEnd;
    RecordingPrompter prompter;
    SilentProgress progress;
    std::unique_ptr<Connection> connection;
};

TEST_F(OpenCompanyTest, OpensInOrderAndCleansIrdx8aOfEveryYear) {
    {
        auto data = Data();
        // Cleaning clears the indicator of E1, whose YEAR is not the company year, and of E2,
        // which has no RESIDENCE_VALUE. E3 has a residence value of 100 and keeps "F".
        InsertRow(*data, "IRDX8A",
                  {{"EMPCODE", "E1"},
                   {"YEAR", "2010"},
                   {"REC_ID", "O"},
                   {"RESIDENCE_VALUE", 0},
                   {"FURNITURE_INDICATOR", "F"}});
        InsertRow(
            *data, "IRDX8A",
            {{"EMPCODE", "E2"}, {"YEAR", "2014"}, {"REC_ID", "O"}, {"FURNITURE_INDICATOR", "P"}});
        InsertRow(*data, "IRDX8A",
                  {{"EMPCODE", "E3"},
                   {"YEAR", "2014"},
                   {"REC_ID", "O"},
                   {"RESIDENCE_VALUE", 100},
                   {"FURNITURE_INDICATOR", "F"}});
    }
    EXPECT_EQ(Open("ACME"), OpenOutcome::Closed);
    // Login, preparation, parameter setup and the main window run in this order, and each runs
    // once.
    EXPECT_EQ(frontEnd.Calls, QStringList({"login", "prepare", "setup", "main"}));
    EXPECT_EQ(frontEnd.Shown.CompanyCode, "ACME");
    EXPECT_EQ(frontEnd.Shown.CompanyName, "Acme Pte Ltd");
    // The data folder is the root, then "COMPANY/", then the code.
    EXPECT_EQ(frontEnd.Shown.DataFolder, root.Path() + "COMPANY/ACME");
    EXPECT_FALSE(frontEnd.Shown.SelectCompanyEnabled);
    // The progress message last shown during opening.
    EXPECT_EQ(progress.Message, "Initialing login....");
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
    QStringList indicators;
    for (const Row& r :
         SelectRows(*connection, "SELECT FURNITURE_INDICATOR FROM IRDX8A ORDER BY EMPCODE"))
        indicators << r.Text("FURNITURE_INDICATOR");
    EXPECT_EQ(indicators, QStringList({"", "", "F"}));
}

// When preparation returns false, the opening ends there with Stopped.
TEST_F(OpenCompanyTest, UnpreparedEmployeeRowsStopTheOpeningBeforeAnyWork) {
    // The preparation showed its error (a locked store, a damaged page): no clean-up, no
    // parameter setup and no main window may run on missing employee rows.
    frontEnd.Prepared = false;
    EXPECT_EQ(Open("ACME"), OpenOutcome::Stopped);
    EXPECT_EQ(frontEnd.Calls, QStringList({"login", "prepare"}));
}

TEST_F(OpenCompanyTest, CompleteYearParametersSkipTheSetupAndEmptyTextsDoNot) {
    {
        auto data = Data();
        // The year row has an empty EMAIL_ADDR. That empty text counts as incomplete, so setup
        // runs.
        InsertRow(*data, "IR8APARA",
                  {{"YEAR", "2014"},
                   {"AUTHORISED_PERSON", "Tan Ah Kow"},
                   {"DESIGNATION", "Director"},
                   {"EMAIL_ADDR", ""}});
    }
    Open("ACME");
    EXPECT_TRUE(frontEnd.Calls.contains("setup"));
    // Once the email text is filled, the next opening skips the setup step.
    Execute(*connection, "UPDATE IR8APARA SET EMAIL_ADDR = :E", {{"E", "hr@acme.com.sg"}});
    frontEnd.Calls.clear();
    Open("ACME");
    EXPECT_EQ(frontEnd.Calls, QStringList({"login", "prepare", "main"}));
}

TEST_F(OpenCompanyTest, RefusedLoginAndUsersWithoutAccessStopBeforeTheMainWindow) {
    frontEnd.Accept = false;
    // A refused login ends the opening with LoginRefused before any other step.
    EXPECT_EQ(Open("ACME"), OpenOutcome::LoginRefused);
    EXPECT_EQ(frontEnd.Calls, QStringList({"login"}));

    frontEnd.Accept = true;
    frontEnd.User = "ANN";
    frontEnd.Calls.clear();
    // ANN has no PASSTBL row granting a menu. The opening ends after the login with NoAccess and
    // shows one message.
    EXPECT_EQ(Open("ACME"), OpenOutcome::NoAccess);
    EXPECT_EQ(frontEnd.Calls, QStringList({"login"}));
    EXPECT_EQ(prompter.Texts(), QStringList({"Sorry, you do not have access for IRAS application.\n"
                                             "The application will terminated."}));

    // One PASSTBL row with ACCESS true is enough for ANN to reach the main window.
    InsertRow(*connection, "PASSTBL", {{"ID", "ANN"}, {"MENU", "Processitem"}, {"ACCESS", true}});
    frontEnd.Calls.clear();
    EXPECT_EQ(Open("ACME"), OpenOutcome::Closed);
    EXPECT_TRUE(frontEnd.Calls.contains("main"));
    // "master" and "Vuduraze" in any letter case have every menu right.
    EXPECT_TRUE(HasMenuRight(*connection, "master", "Anything"));
    EXPECT_TRUE(HasMenuRight(*connection, "Vuduraze", "Anything"));
    EXPECT_FALSE(HasMenuRight(*connection, "ann", "Processitem"));  // the ID is matched exactly
    EXPECT_FALSE(HasMenuRight(*connection, "ANN", "PayHistory1"));
}

TEST_F(OpenCompanyTest, MissingCompanyOrTableIsReportedAndNothingOpens) {
    // An unknown company code reports one error naming the expected database file. No folder is
    // created for it.
    EXPECT_EQ(Open("GHOST"), OpenOutcome::NotOpened);
    ASSERT_EQ(prompter.Texts(PromptKind::Error).size(), 1);
    EXPECT_TRUE(prompter.Texts().first().contains("COMPANY/GHOST/GHOST.db"))
        << prompter.Texts().first().toStdString();
    EXPECT_FALSE(QDir(root.File("COMPANY/GHOST")).exists());
    EXPECT_TRUE(frontEnd.Calls.isEmpty());

    // A data store that lacks a required table is refused, the missing table is named, and the
    // connection stays null.
    Execute(*Data(), "DROP TABLE IRDX8A");
    prompter.Clear();
    EXPECT_EQ(Open("ACME"), OpenOutcome::NotOpened);
    EXPECT_EQ(prompter.Texts(),
              QStringList({"The data of company ACME lack the table(s): IRDX8A"}));
    EXPECT_TRUE(frontEnd.Calls.isEmpty());
    EXPECT_EQ(connection, nullptr);
}

}  // namespace
