#include "app/company_list.h"
#include "data/query.h"
#include "data/schema.h"
#include "gui/app/TFormCompany.h"
#include "gui/util/progress_window.h"
#include "tests/support/test_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ye;
using ye::test::TempDir;

namespace {

class CountingFrontEnd : public CompanyFrontEnd {
public:
    int MainWindows = 0;
    bool RunLogin(Connection&, SessionContext& s) override {
        s.UserId = "MASTER";
        return true;
    }
    bool PrepareUserEmployees(Connection&, SessionContext&, Progress&) override { return true; }
    void OpenParameterSetup(Connection&, SessionContext&) override {}
    void ShowMainWindow(Connection&, SessionContext&) override { ++MainWindows; }
};

class CompanyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.ProgramFolder = root.Path();
        settings.DataRoot = root.Path();
        QString error;
        auto list = OpenCompanyList(settings, true, &error);
        ASSERT_TRUE(list) << error.toStdString();
        const struct {
            const char* code;
            const char* name;
            int staff;
        } companies[] = {{"ALPHA", "Alpha Pte Ltd", 12},
                         {"BETA", "Beta Trading", 30},
                         {"GAMMA", "Gamma Works", 58}};
        for (const auto& c : companies) {
            SaveCompanyEntry(*list, c.code, c.name);
            Execute(*list, "UPDATE mcompany SET TOTAL_STAFF = :N WHERE COMPANY_CODE = :C",
                    {{"N", c.staff}, {"C", c.code}});
        }
        auto gamma = OpenCompanyData(settings, "GAMMA", true, &error);
        ASSERT_TRUE(gamma) << error.toStdString();
        CreateCompanyTables(*gamma);
    }

    TempDir root;
    StartupSettings settings;
    CountingFrontEnd frontEnd;
    RecordingPrompter prompter;
    SilentProgress progress;
};

TEST_F(CompanyWindowTest, ListsSearchesAndShowsTotalStaff) {
    gui::TFormCompany window(settings, frontEnd, prompter, progress);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAbstractItemModel* model = window.Grid()->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Code");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Company Name");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Staff No");
    EXPECT_EQ(model->index(1, 1).data().toString(), "Beta Trading");
    EXPECT_EQ(window.TotalStaffText(), "100");
    EXPECT_EQ(window.CurrentCode(), "ALPHA");
    EXPECT_EQ(window.OkButton()->text(), "&OK");
    EXPECT_EQ(window.ExitButton()->text(), "Exit");
    EXPECT_TRUE(window.windowTitle().contains("VER 9.7.20"));

    QTest::keyClicks(window.SearchBox(), "ga");
    EXPECT_EQ(window.CurrentCode(), "GAMMA");
    window.SearchBox()->clear();
    QTest::keyClicks(window.SearchBox(), "b");
    EXPECT_EQ(window.CurrentCode(), "BETA");
    QTest::keyClick(window.Grid(), Qt::Key_PageDown);
    EXPECT_EQ(window.CurrentCode(), "GAMMA");
}

TEST_F(CompanyWindowTest, MissingCompanyFolderShowsTheErrorAndTheWindowStaysUsable) {
    gui::TFormCompany window(settings, frontEnd, prompter, progress);
    window.show();
    QTest::keyClicks(window.SearchBox(), "BETA");
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.Texts(PromptKind::Error).size(), 1);
    EXPECT_TRUE(prompter.Texts().first().startsWith("Database file not found:"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(frontEnd.MainWindows, 0);

    window.SearchBox()->clear();
    QTest::keyClicks(window.SearchBox(), "GAMMA");
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    EXPECT_EQ(frontEnd.MainWindows, 1);
    EXPECT_TRUE(window.isVisible());
    ASSERT_NE(window.CompanyData(), nullptr);
}

TEST(ProgressWindowTest, EscapeWithYesStopsAfterTheCurrentStep) {
    RecordingPrompter prompter;
    prompter.QueueAnswers({false, true});
    gui::ProgressWindow window(prompter);
    window.Show(5, "Processing employees");
    EXPECT_EQ(window.windowTitle(), "Progress Bar");
    EXPECT_EQ(window.Message(), "Processing employees");
    EXPECT_TRUE(window.Step());
    QTimer::singleShot(0, &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_TRUE(window.Step());  // answered No: goes on
    QTimer::singleShot(0, &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_FALSE(window.Step());  // answered Yes: stops
    EXPECT_EQ(prompter.Texts(), QStringList({"Terminate processing ?", "Terminate processing ?"}));
    EXPECT_EQ(window.Position(), 3);
    window.Close();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
