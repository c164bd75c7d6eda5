/*
 * Tests the main window, the login dialog and the code-setup dialog against a fresh SQLite small
 * company per test. The fixture's LogIn must run before a TFormMain is built, since the window
 * reads the session it fills. A FixedClock pins today to 27 Feb 2015, so captions and default
 * dates are stable. The WindowRegistry decides which buttons and menu entries can open anything.
 * Chooser is set to lambdas that pick a lookup row or cancel, and the RecordingPrompter both
 * captures messages and supplies queued answers to questions.
 */
#include "app/company_list.h"
#include "app/employees.h"
#include "app/login.h"
#include "data/query.h"
#include "data/schema.h"
#include "gui/app/TFormLogin.h"
#include "gui/app/TFormMain.h"
#include "gui/app/TFormQueryGenerator.h"
#include "gui/setup/TFormCodeSetup.h"
#include "gui/util/gui_prompter.h"
#include "tests/support/small_company.h"
#include "tests/support/test_store.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace ye;

namespace {

// Each test gets its own store, session, prompter and registry; nothing is shared between tests.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        store = ye::test::TestStore::Create(StoreKind::Sqlite, true, &why);
        ASSERT_TRUE(store) << why.toStdString();
        ye::test::FillSmallCompany(store->Conn());
    }
    // Presses login with the clock's date, then prepares the user's employees. Because ASSERT
    // inside a void helper returns only from the helper, a failed login is recorded as a failure,
    // but the calling test keeps running.
    void LogIn(const QString& id, const QString& password) {
        LoginService login(store->Conn(), prompter, {{}, 0});
        ASSERT_EQ(login.PressLogin(id, password, clock.Today(), session), LoginStep::Accepted);
        SilentProgress p;
        ASSERT_TRUE(PrepareUserEmployees(store->Conn(), session, p, prompter));
    }

    std::unique_ptr<ye::test::TestStore> store;
    SessionContext session;
    RecordingPrompter prompter;
    SilentProgress progress;
    // 27 Feb 2015 is why the title reads "2015 ASSESSMENT FOR YEAR 2014 INCOME" and the login
    // dialog's print date defaults to that day.
    FixedClock clock{QDateTime(QDate(2015, 2, 27), QTime(9, 0))};
    // Starts empty; a test must Set a window before the entry that opens it is enabled.
    gui::WindowRegistry registry;
};

TEST_F(MainWindowTest, RestrictedUserSeesCaptionPanelsAndCountChangesWithTheSelection) {
    // ANN is a restricted user: the size panel shows 3 employees, where MASTER's count comes back
    // as 4 in the company test.
    LogIn("ANN", "ann-pass");
    gui::TFormMain window(store->Conn(), session, prompter, progress, clock, registry);
    window.Prepare();
    window.show();
    EXPECT_EQ(window.windowTitle(), "2015 ASSESSMENT FOR YEAR 2014 INCOME.  [Small Co Pte Ltd]");
    EXPECT_EQ(window.UserPanelText(), "User ID :ANN");
    EXPECT_EQ(window.SizePanelText(), "Emp Size : 3");
    EXPECT_EQ(window.QueryPanelText(), "Query: ALL");
    // The E-IRAS menu stays hidden here; it appears once CUSTOM holds the E-IR8A 'Y' row, as the
    // E-IRAS test sets up.
    EXPECT_FALSE(window.EIrasMenu()->menuAction()->isVisible());
    for (const char* b :
         {"1.) Tax Line Setup", "2.) IRAS Settings", "3.) Recalculate CPF *", "4.) IR8A Report",
          "5.) e-Submission", "Appendix 8A", "IR8S Report", "Benefits In Kind", "Modify IR8S ",
          "MOSQ Setup", "Voluntary CPF Setup", "Shares Option", "Global Allowance", "Reports",
          "CPF Excess/Short", "&Query"})
        EXPECT_NE(window.Button(b), nullptr) << b;

    QStringList offered;
    // Records every code the lookup offers in its first column and chooses OLDIES by its position,
    // index 2 in the four offered.
    window.Chooser = [&](const gui::LookupSpec& lookup, QWidget*) -> std::optional<int> {
        for (const auto& row : lookup.Rows) offered << row[0];
        return offered.indexOf("OLDIES");
    };
    window.QuerySelection();
    EXPECT_EQ(offered, QStringList({"INJECT", "ITONLY", "OLDIES", "TERM"}));
    // After a choice the panel format differs from the initial "Query: ALL": it gains a space
    // before the colon and a suffix. The visible employee count drops from 3 to 1.
    EXPECT_EQ(window.QueryPanelText(), "Query : OLDIES (AR)");
    EXPECT_EQ(window.SizePanelText(), "Emp Size : 1");

    // Cancelling clears the selection while the panel still names the previous query.
    window.Chooser = [](const gui::LookupSpec&, QWidget*) -> std::optional<int> {
        return std::nullopt;
    };
    window.QuerySelection();
    EXPECT_TRUE(session.SelectionClause.IsEmpty());
    EXPECT_EQ(window.QueryPanelText(), "Query : OLDIES (AR)");

    // F9 shows the bonus record and FORM E commands.
    EXPECT_FALSE(window.Action("Modify Bonus Record")->isVisible());
    QTest::keyClick(&window, Qt::Key_F9);
    EXPECT_TRUE(window.Action("Modify Bonus Record")->isVisible());
    EXPECT_TRUE(window.Action("FORM E")->isVisible());

    // A window that is not built yet is offered disabled, with a tooltip, and says nothing.
    prompter.Clear();
    // The registry is empty, so this button is disabled and carries the not-available tooltip.
    // Clicking it gives no message.
    EXPECT_FALSE(window.Button("1.) Tax Line Setup")->isEnabled());
    EXPECT_EQ(window.Button("1.) Tax Line Setup")->toolTip(), "Not available in this version yet");
    QTest::mouseClick(window.Button("1.) Tax Line Setup"), Qt::LeftButton);
    EXPECT_TRUE(prompter.Texts().isEmpty());
}

// Entries follow the registry: registering a window switches its entry on, and a button with
// a menu is offered while one of its entries is.
TEST_F(MainWindowTest, EntriesAreEnabledExactlyWhenTheirWindowIsRegistered) {
    LogIn("MASTER", "master-pass");
    QStringList opened;
    // Each call returns an opener that keeps its own copy of name and appends it to opened when
    // its window would be opened.
    auto opener = [&](const QString& name) {
        return [&opened, name](gui::WindowContext&) { opened << name; };
    };
    registry.Set(gui::windows::TaxLineSetup, opener("tax lines"));
    // Registering PrintDialog(1) enables both the "4.) IR8A Report" button and the "&IR8A Report"
    // action, while "IR8A &Checking Report" stays disabled.
    registry.Set(gui::windows::PrintDialog(1), opener("print 1"));
    {
        gui::TFormMain window(store->Conn(), session, prompter, progress, clock, registry);
        window.Prepare();
        // Button chooses whether the caption is looked up as a push button or as a menu action;
        // Enabled is the expected state for both the enabled flag and the tooltip.
        const struct {
            const char* Caption;
            bool Button;
            bool Enabled;
        } cases[] = {{"1.) Tax Line Setup", true, true},
                     {"4.) IR8A Report", true, true},
                     {"&IR8A Report", false, true},
                     {"IR8A &Checking Report", false, false},
                     {"IR8S Report", true, false},
                     {"5.) e-Submission", true, false},
                     {"Income Tax Format", false, false},
                     {"Query Selection", false, true},
                     {"&Query", true, true},
                     {"Clear All E-IRAS Records", false, true}};
        for (const auto& c : cases) {
            // QPushButton and QAction meet only at QObject, so both are read through property() by
            // the names "enabled" and "toolTip".
            QObject* entry = c.Button ? static_cast<QObject*>(window.Button(c.Caption))
                                      : static_cast<QObject*>(window.Action(c.Caption));
            ASSERT_NE(entry, nullptr) << c.Caption;
            EXPECT_EQ(entry->property("enabled").toBool(), c.Enabled) << c.Caption;
            // The not-available tooltip must appear on exactly the disabled entries and on no
            // enabled one.
            EXPECT_EQ(entry->property("toolTip").toString() == gui::TFormMain::NotAvailableTip(),
                      !c.Enabled)
                << c.Caption;
        }
        QTest::mouseClick(window.Button("1.) Tax Line Setup"), Qt::LeftButton);
        window.Action("&IR8A Report")->trigger();
        window.Action("IR8A &Checking Report")->trigger();  // disabled: nothing happens
        QTest::mouseClick(window.Button("IR8S Report"), Qt::LeftButton);
        // Only two windows open: the disabled action does nothing, and the disabled IR8S Report
        // button opens nothing.
        EXPECT_EQ(opened, QStringList({"tax lines", "print 1"}));
        EXPECT_TRUE(prompter.Texts().isEmpty());
    }
    // A new window is built after this registration. Its e-Submission button turns on because one
    // of its entries, Income Tax Format, does, while Crimson Logic Format stays off.
    registry.Set(gui::windows::IncomeTaxFormat, opener("income tax"));
    gui::TFormMain window(store->Conn(), session, prompter, progress, clock, registry);
    window.Prepare();
    EXPECT_TRUE(window.Button("5.) e-Submission")->isEnabled());
    EXPECT_TRUE(window.Action("Income Tax Format")->isEnabled());
    EXPECT_FALSE(window.Action("Crimson Logic Format")->isEnabled());
}

TEST_F(MainWindowTest, EscAsksBeforeTheWindowClosesAndTheCloseBoxDoesNot) {
    LogIn("MASTER", "master-pass");
    gui::TFormMain window(store->Conn(), session, prompter, progress, clock, registry);
    window.Prepare();
    window.show();
    prompter.Clear();
    // The first Esc asks CloseQuestion and the queued No keeps the window. The second Esc has no
    // queued answer, and the window closes. Closing through close() asks nothing at all.
    prompter.QueueAnswers({false});
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(prompter.Entries().size(), 1u);
    EXPECT_EQ(prompter.Entries()[0].Text, gui::TFormMain::CloseQuestion());
    // The close question does not default to Yes, so pressing Enter or Esc on it keeps the window
    // open.
    EXPECT_FALSE(
        gui::DefaultYesQuestion(prompter.Entries()[0].Text));  // Enter and Esc keep the window open
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    window.show();
    prompter.Clear();
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(MainWindowTest, LoginAndLogoutHaveTheirOwnAccelerators) {
    LoginService login(store->Conn(), prompter, {{}, 0});
    gui::TFormLogin dialog(login, session, clock);
    // Each button's accelerator is derived from the & in its text; the two must differ, being
    // Alt+L and Alt+O.
    const QKeySequence loginKey = QKeySequence::mnemonic(dialog.LoginButton()->text());
    const QKeySequence logoutKey = QKeySequence::mnemonic(dialog.LogoutButton()->text());
    EXPECT_FALSE(loginKey.isEmpty());
    EXPECT_FALSE(logoutKey.isEmpty());
    EXPECT_NE(loginKey, logoutKey);
    EXPECT_EQ(dialog.LoginButton()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_L));
    EXPECT_EQ(dialog.LogoutButton()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_O));
}

TEST_F(MainWindowTest, EIrasCommandsAndTheirCleanUps) {
    // This CUSTOM row is what makes the E-IRAS menu visible. Three E_IRAS rows follow: a blank
    // EMPNO for 2014, E001 for 2014, and E001 for 2013.
    Execute(store->Conn(),
            "INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('X', 'E-IR8A', 'Y')");
    Execute(store->Conn(), "INSERT INTO E_IRAS (EMPNO, YEAR, TYPE) VALUES ('', '2014', 'A')");
    Execute(store->Conn(), "INSERT INTO E_IRAS (EMPNO, YEAR, TYPE) VALUES ('E001', '2014', 'A')");
    Execute(store->Conn(), "INSERT INTO E_IRAS (EMPNO, YEAR, TYPE) VALUES ('E001', '2013', 'A')");
    LogIn("MASTER", "master-pass");
    // The document run itself is not the point here: a window that closes at once.
    int documentRuns = 0;
    // The E-IR8A report runs PrintDialog(555); the counter shows it ran once, and one of the three
    // E_IRAS rows is gone afterwards.
    registry.Set(gui::windows::PrintDialog(555), [&](gui::WindowContext&) { ++documentRuns; });
    gui::TFormMain window(store->Conn(), session, prompter, progress, clock, registry);
    window.Prepare();
    EXPECT_TRUE(window.EIrasMenu()->menuAction()->isVisible());
    window.Action("E - IR8A Report")->trigger();
    EXPECT_EQ(documentRuns, 1);
    EXPECT_EQ(SelectRows(store->Conn(), "SELECT * FROM E_IRAS").size(), 2u);

    prompter.QueueAnswers({false});
    window.Action("Clear All E-IRAS Records")->trigger();
    EXPECT_EQ(SelectRows(store->Conn(), "SELECT * FROM E_IRAS").size(), 2u);
    prompter.Clear();
    // With no queued answer the confirmation goes ahead and "Success" follows. Only the 2014 rows
    // are cleared, and the 2013 row stays.
    window.Action("Clear All E-IRAS Records")->trigger();
    ASSERT_EQ(prompter.Entries().size(), 2u);
    EXPECT_EQ(prompter.Entries()[0].Text,
              "You are about to clear all records in E-IRAS database. Are you sure ?");
    EXPECT_EQ(prompter.Entries()[0].Title, "Clear confirmation..");
    EXPECT_EQ(prompter.Entries()[1].Text, "Success");
    const auto left = SelectRows(store->Conn(), "SELECT YEAR FROM E_IRAS");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Text("YEAR"), "2013");
}

TEST_F(MainWindowTest, MissingYearRowsAreReported) {
    // IR8APARA is emptied before LogIn and PAYPARA1 after it. Prepare then reports both gaps in
    // this order, and the company name in the title is blank.
    Execute(store->Conn(), "DELETE FROM IR8APARA");
    LogIn("MASTER", "master-pass");
    Execute(store->Conn(), "DELETE FROM PAYPARA1");
    prompter.Clear();
    gui::TFormMain window(store->Conn(), session, prompter, progress, clock, registry);
    window.Prepare();
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Unable to Locate Company Year 2014",
                           "IRAS Parameter not defined!. Please update the setup."}));
    EXPECT_EQ(window.windowTitle(), "2015 ASSESSMENT FOR YEAR 2014 INCOME.  []");
}

TEST_F(MainWindowTest, SelectCompanyCountsThatCompanysPayAndCancelRestoresTheName) {
    auto& c = store->Conn();
    // Branch P1 has pay rows for E001 and E006 in 201403, E001 again in 201404, and E002 in
    // 201312. The expected "Emp Size : 2" fits E001 and E006: E001's second period counts once,
    // and E002's 201312 row is left out.
    Execute(c, "INSERT INTO Paypara2 (CODE, COMPANY) VALUES ('P1', 'Small Co Branch One')");
    for (const char* emp : {"E001", "E006"})
        Execute(
            c,
            "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, COMPANY) VALUES ('201403', 'E', :E, 'P1')",
            {{"E", emp}});
    Execute(c, "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, COMPANY) VALUES ('201404', 'E', "
               "'E001', 'P1')");
    Execute(c, "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, COMPANY) VALUES ('201312', 'E', "
               "'E002', 'P1')");
    LogIn("MASTER", "master-pass");
    session.SelectCompanyEnabled = true;
    gui::TFormMain window(c, session, prompter, progress, clock, registry);
    window.Prepare();
    EXPECT_TRUE(window.Action("Select Company")->isVisible());
    // The company lookup offers the headers Company and CODE; choosing row 0 picks P1.
    window.Chooser = [](const gui::LookupSpec& lookup, QWidget*) -> std::optional<int> {
        EXPECT_EQ(lookup.Headers, QStringList({"Company", "CODE"}));
        return 0;
    };
    window.SelectCompany();
    EXPECT_EQ(window.windowTitle(), "Small Co Branch One");
    EXPECT_EQ(session.CompanyCode, "P1");
    EXPECT_EQ(window.SizePanelText(), "Emp Size : 2");
    window.Chooser = [](const gui::LookupSpec&, QWidget*) -> std::optional<int> {
        return std::nullopt;
    };
    // Cancelling restores the main company's name, empties PayrollCompanyFilter and brings the
    // count back to all 4 employees.
    window.SelectCompany();
    EXPECT_EQ(window.windowTitle(), "Small Co Pte Ltd");
    EXPECT_TRUE(session.PayrollCompanyFilter.isEmpty());
    EXPECT_EQ(window.SizePanelText(), "Emp Size : 4");
}

TEST_F(MainWindowTest, LoginDialogCountsItsPresses) {
    LoginService login(store->Conn(), prompter, {{}, 0});
    gui::TFormLogin dialog(login, session, clock);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Login Dialog");
    EXPECT_EQ(dialog.IdEdit()->text(), "MASTER");
    EXPECT_EQ(dialog.PrintDateEdit()->date(), QDate(2015, 2, 27));
    dialog.IdEdit()->clear();
    QTest::keyClicks(dialog.IdEdit(), "bob");
    // Typed IDs are upper-cased as they are entered.
    EXPECT_EQ(dialog.IdEdit()->text(), "BOB");
    QTest::keyClicks(dialog.PasswordEdit(), "wrong");
    // Each wrong press shows the same message and leaves the dialog open. The next press, with a
    // new password, closes the dialog, yet Accepted() reports false.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(dialog.LoginButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Invalid Pasword !", "Invalid Pasword !", "Invalid Pasword !"}));
    EXPECT_TRUE(dialog.isVisible());
    dialog.PasswordEdit()->setText("bob-pass");
    QTest::mouseClick(dialog.LoginButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Accepted());
}

TEST_F(MainWindowTest, NationalityMappingFillsFromTheListAndRefusesUnknownCodes) {
    auto& c = store->Conn();
    // Four NAT codes are set up; IN carries N1CLAIM 999, while IR8ACODE maps IN to 503. The
    // mapping below shows IN=999, so IN's own value wins over IR8ACODE.
    Execute(c, "INSERT INTO CODE (CODE, CATEGORY, \"desc\") VALUES ('SG', 'NAT', 'Singaporean')");
    Execute(c, "INSERT INTO CODE (CODE, CATEGORY, \"desc\") VALUES ('MY', 'NAT', 'Malaysian')");
    Execute(c, "INSERT INTO CODE (CODE, CATEGORY, \"desc\", N1CLAIM) VALUES ('IN', 'NAT', "
               "'Indian', '999')");
    Execute(c, "INSERT INTO CODE (CODE, CATEGORY, \"desc\") VALUES ('XX', 'NAT', 'Unknown')");
    Execute(c, "INSERT INTO IR8ACODE (NATIONAL_CODE, CODE) VALUES ('SG', '301')");
    Execute(c, "INSERT INTO IR8ACODE (NATIONAL_CODE, CODE) VALUES ('IN', '503')");
    Execute(c, "INSERT INTO IR8ACODE (NATIONAL_CODE, CODE) VALUES ('XX', '')");
    for (const char* row : {"('301', 'SINGAPORE CITIZEN', 'SINGAPORE')",
                            "('304', 'MALAYSIAN', 'MALAYSIA')", "('503', 'INDIAN', 'INDIA')"})
        Execute(c,
                QString("INSERT INTO IRAS_NAT_2007 (IRAS_NAT_CODE, NATIONALITY, COUNTRY) VALUES ") +
                    row);
    gui::TFormCodeSetup dialog(c, prompter);
    auto mapping = [&] {
        QStringList out;
        for (const auto& r : NationalityRows(c)) out << r.Code + "=" + r.IrasCode;
        return out;
    };
    // IR8ACODE fills SG; IN keeps its own mapping; XX maps to an empty code and stays unmapped.
    EXPECT_EQ(mapping(), QStringList({"IN=999", "MY=", "SG=301", "XX="}));
    auto* model = dialog.Grid()->model();
    // Rows are ordered IN, MY, SG, XX, and column 2 holds the IRAS code. Moving the current row to
    // SG stores MY's new code, as the mapping then shows MY=304.
    model->setData(model->index(1, 2), "304");  // MY
    dialog.Grid()->setCurrentIndex(model->index(2, 0));
    EXPECT_EQ(mapping(), QStringList({"IN=999", "MY=304", "SG=301", "XX="}));
    // 777 is not in IRAS_NAT_2007. Esc asks to save and is answered Yes, but XX stays unmapped and
    // no further message appears.
    model->setData(model->index(3, 2), "777");  // not an IRAS code
    prompter.QueueAnswers({true});
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(prompter.Texts(), QStringList({"Save changes ?"}));
    EXPECT_EQ(mapping(), QStringList({"IN=999", "MY=304", "SG=301", "XX="}));
}

}  // namespace
