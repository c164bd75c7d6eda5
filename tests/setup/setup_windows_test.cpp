// The setup windows offscreen: their main paths, their refusals with the exact texts and the
// questions when they close with unsaved changes.

#include "data/query.h"
#include "gui/app/window_registry.h"
#include "gui/setup/TFormAllowance.h"
#include "gui/setup/TFormGlobalUpdate.h"
#include "gui/setup/TFormIrasParameter.h"
#include "gui/setup/TFormMosq.h"
#include "gui/setup/TFormVoluntary.h"
#include "gui/setup/setup_widgets.h"
#include "gui/util/gui_prompter.h"
#include "tests/support/test_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace ye;

namespace {

// Each test gets a fresh SQLite store and a MASTER session. The windows under test take the
// prompter, progress and clock from this fixture.
class SetupWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        store = ye::test::TestStore::Create(StoreKind::Sqlite, true, &why);
        ASSERT_TRUE(store) << why.toStdString();
        session.UserId = "MASTER";
    }
    Connection& Db() { return store->Conn(); }
    // Builds an INSERT with named placeholders V1..Vn, one per value, and quotes each column name,
    // since columns such as DESC are SQL keywords. The ASSERT on FindTable ends only this helper,
    // not the test.
    void Insert(const QString& table, const QVariantMap& values) {
        const TableDef* def = FindTable(table);
        ASSERT_TRUE(def);
        QStringList cols, marks;
        QVariantMap params;
        int n = 0;
        for (auto it = values.begin(); it != values.end(); ++it) {
            cols << QuoteName(it.key());
            marks << QStringLiteral(":V%1").arg(++n);
            params.insert(QStringLiteral("V%1").arg(n), it.value());
        }
        Execute(Db(),
                "INSERT INTO " + table + " (" + cols.join(", ") + ") VALUES (" + marks.join(", ") +
                    ")",
                params);
    }
    void Key(QWidget* w, Qt::Key key) { QTest::keyClick(w, key); }

    std::unique_ptr<ye::test::TestStore> store;
    SessionContext session;
    RecordingPrompter prompter;
    SilentProgress progress;
    // Pins the time seen by windows that take a clock, so every run sees the same moment.
    FixedClock clock{QDateTime(QDate(2015, 2, 27), QTime(9, 0))};
};

class CountingModule : public Ir8aModuleStarter {
public:
    void CreateAndRelease(Connection&, const SessionContext&, Prompter&) override { ++Calls; }
    int Calls = 0;
};

// Stands in for the MOSQ split: each Generate counts the call and rewrites the amounts of every
// CONTR_FUND row not marked ADJUST 'T', then reports success.
class CountingSplitter : public MosqSplitter {
public:
    explicit CountingSplitter(Connection& c) : c_(c) {}
    bool Generate(Connection&, const SessionContext&, Prompter&) override {
        ++Calls;
        // What a split leaves behind: the row's amounts are recomputed.
        Execute(c_, "UPDATE CONTR_FUND SET CODE1_AMT = 8, CODE2_AMT = 4.5 WHERE ADJUST <> 'T'");
        return true;
    }
    int Calls = 0;

private:
    Connection& c_;
};

// Reads the E001 MENDAKI amount the store holds when the split is asked for, and stops like a
// split that showed its message.
class ObservingSplitter : public MosqSplitter {
public:
    explicit ObservingSplitter(Connection& c) : c_(c) {}
    // Records the E001 MENDAKI amount in the store at the moment of the call and returns false, so
    // the window behaves as after a split that stopped.
    bool Generate(Connection&, const SessionContext&, Prompter&) override {
        ++Calls;
        StoredMendaki = SelectOne(c_, "SELECT CODE2_AMT FROM CONTR_FUND WHERE EMP_NO = 'E001'")
                            .Amount("CODE2_AMT");
        return false;
    }
    int Calls = 0;
    Money StoredMendaki;

private:
    Connection& c_;
};

// Every setup window name must be registered by RegisterAllWindows.
TEST_F(SetupWindowTest, EverySetupWindowIsRegistered) {
    gui::WindowRegistry registry;
    gui::RegisterAllWindows(registry);
    for (const char* name :
         {gui::windows::TaxLineSetup, gui::windows::IrasParameterSetup, gui::windows::MosqSetup,
          gui::windows::VoluntarySetup, gui::windows::FundClass, gui::windows::GlobalUpdate})
        EXPECT_TRUE(registry.Has(name)) << name;
}

TEST_F(SetupWindowTest, TaxLinesAddEditDeleteAndTheQuestionOnClose) {
    // TRNNO starts at 10 so the test can see the new code take the next number, 11.
    Insert("TRNNO", {{"TRNNO", 10}});
    Insert("ALLOWNCE", {{"ALLOW_CODE", "BASIC"},
                        {"YEAR", "2014"},
                        {"DESC", "Basic pay"},
                        {"TRNNO", 1},
                        {"IS_TAX", 1}});
    Insert("ALLOWNCE",
           {{"ALLOW_CODE", "MOSQ"}, {"YEAR", "2014"}, {"DESC", "Mosque fund"}, {"TRNNO", 2}});
    Insert("ALLOWNCE", {{"ALLOW_CODE", "USED"}, {"YEAR", "2014"}, {"DESC", "Used"}, {"TRNNO", 3}});
    Insert("P_DTRXAW",
           {{"PERIOD", "201406"}, {"CYCLE", "E"}, {"EMPCODE", "E1"}, {"ALLW_DED_CODE", "USED"}});

    gui::TFormAllowance window(Db(), session, prompter);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Allowance / Deduction Code Maintenance");
    // No PAYPARA1 row exists, so showing the window reports the missing company setup.
    EXPECT_EQ(prompter.Texts(), QStringList{"Company Setup undefined !"});
    EXPECT_EQ(window.Hint()->text(),
              "   <F4>/<Right Click>  - Delete  code   <Insert>/<Double Click> - Add Code      ");
    TaxLineModel* m = window.Model();
    ASSERT_EQ(m->rowCount(), 3);

    // Insert adds a row; a duplicate code is refused and the cursor stays on it.
    prompter.Clear();
    Key(window.Grid(), Qt::Key_Insert);
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(window.Grid()->currentIndex().row(), 3);
    // Leaving a new row whose code duplicates BASIC is refused: MoveTo returns false and the
    // cursor stays on row 3.
    ASSERT_TRUE(m->setData(m->index(3, TaxLineModel::CodeColumn), "BASIC"));
    EXPECT_FALSE(window.MoveTo(0));
    EXPECT_EQ(prompter.Texts(), QStringList{"Duplicate Allowance Code found !"});
    EXPECT_EQ(window.Grid()->currentIndex().row(), 3);
    ASSERT_TRUE(m->setData(m->index(3, TaxLineModel::CodeColumn), "ANEW"));
    // The tax line text picks IS_TAX 6, which the store then holds.
    ASSERT_TRUE(m->setData(m->index(3, TaxLineModel::TaxColumn), "63. Allowance - Other"));
    EXPECT_TRUE(window.MoveTo(0));
    EXPECT_EQ(
        SelectOne(Db(), "SELECT IS_TAX FROM ALLOWNCE WHERE ALLOW_CODE = 'ANEW'").Float("IS_TAX"),
        6.0);
    EXPECT_EQ(SelectOne(Db(), "SELECT TRNNO FROM TRNNO").Int("TRNNO"), 11);
    // After the store the grid is re-sorted by code, so ANEW comes first, followed by BASIC, MOSQ
    // and USED.
    EXPECT_EQ(m->Field(0, "ALLOW_CODE"), "ANEW") << "the stored code takes its place in code order";

    // Leaving a row by clicking another stores it.
    window.Grid()->setCurrentIndex(m->index(1, TaxLineModel::DescriptionColumn));
    ASSERT_TRUE(m->setData(m->index(1, TaxLineModel::DescriptionColumn), "Basic salary"));
    window.Grid()->setCurrentIndex(m->index(2, 0));
    EXPECT_EQ(
        SelectOne(Db(), "SELECT " + QuoteName("DESC") + " FROM ALLOWNCE WHERE ALLOW_CODE = 'BASIC'")
            .Text("DESC"),
        "Basic salary");

    // F4 on reserved and used codes.
    prompter.Clear();
    // Each F4 asks to confirm first and only then refuses. MOSQ is a reserved code, and USED
    // appears in P_DTRXAW transactions, so neither row goes.
    window.MoveTo(2);
    ASSERT_EQ(m->Field(2, "ALLOW_CODE"), "MOSQ");
    Key(window.Grid(), Qt::Key_F4);
    window.MoveTo(3);
    ASSERT_EQ(m->Field(3, "ALLOW_CODE"), "USED");
    Key(window.Grid(), Qt::Key_F4);
    EXPECT_EQ(prompter.Texts(), QStringList({"Are you sure to delete record ?",
                                             "Sorry,delete reserved code not allowed !",
                                             "Are you sure to delete record ?",
                                             "Sorry !,Allowance code existed in Transaction"}));
    EXPECT_EQ(m->rowCount(), 4);

    // Esc drops the edits of the current row; a new row left empty just goes.
    ASSERT_TRUE(m->setData(m->index(3, TaxLineModel::DescriptionColumn), "Typo"));
    // Esc puts back the stored description of row 3 and keeps the window open.
    Key(window.Grid(), Qt::Key_Escape);
    EXPECT_EQ(m->Field(3, "DESC"), "Used");
    EXPECT_TRUE(window.isVisible());
    // A row added and left empty is dropped when the cursor leaves it, so the count stays 4.
    Key(window.Grid(), Qt::Key_Insert);
    EXPECT_TRUE(window.MoveTo(0));
    EXPECT_EQ(m->rowCount(), 4);

    // Search and sort.
    window.ByDescription()->setChecked(true);
    EXPECT_EQ(window.SearchLabel()->text(), "Search Desc :");
    QTest::keyClicks(window.SearchBox(), "mos");
    EXPECT_EQ(m->Field(window.Grid()->currentIndex().row(), "ALLOW_CODE"), "MOSQ");
    window.FixedColumns()->setValue(2);

    // Closing with a change asks; No leaves the row as it was.
    ASSERT_TRUE(m->setData(m->index(0, TaxLineModel::DescriptionColumn), "Changed"));
    prompter.Clear();
    prompter.QueueAnswers({false});
    // reject is the same path as closing the window; No closes it without storing "Changed".
    window.reject();
    EXPECT_EQ(prompter.Texts(), QStringList{"Code Table Changed, Save ?"});
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(
        SelectRows(Db(), "SELECT * FROM ALLOWNCE WHERE " + QuoteName("DESC") + " = 'Changed'")
            .empty());
}

TEST_F(SetupWindowTest, TaxLinesClosingWithASaveThatIsRefusedStaysOpen) {
    // A PAYPARA1 row for the year stops the startup message, so the prompts start empty.
    Insert("PAYPARA1", {{"YEAR", "2014"}});
    Insert("ALLOWNCE",
           {{"ALLOW_CODE", "BASIC"}, {"YEAR", "2014"}, {"DESC", "Basic pay"}, {"TRNNO", 1}});
    gui::TFormAllowance window(Db(), session, prompter);
    window.show();
    EXPECT_TRUE(prompter.Texts().isEmpty());
    window.AddCode();
    ASSERT_TRUE(
        window.Model()->setData(window.Model()->index(1, TaxLineModel::CodeColumn), "BASIC"));
    // Yes to save meets the duplicate code, is refused, and the window stays open with the edit
    // kept.
    prompter.QueueAnswers({true});
    window.reject();
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Code Table Changed, Save ?", "Duplicate Allowance Code found !"}));
    EXPECT_TRUE(window.isVisible());
    // After the code is fixed the same Yes stores the row and closes.
    ASSERT_TRUE(
        window.Model()->setData(window.Model()->index(1, TaxLineModel::CodeColumn), "BONUS"));
    prompter.Clear();
    prompter.QueueAnswers({true});
    window.reject();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM ALLOWNCE WHERE ALLOW_CODE = 'BONUS'").size(), 1u);
}

// Insert, type a code into the grid, press "Close" and answer No: nothing is stored, no
// transaction number is taken and no refusal is shown, also for a code that already exists.
TEST_F(SetupWindowTest, TaxLinesCloseWithNoDiscardsANewCode) {
    Insert("PAYPARA1", {{"YEAR", "2014"}});
    Insert("TRNNO", {{"TRNNO", 10}});
    Insert("ALLOWNCE",
           {{"ALLOW_CODE", "BASIC"}, {"YEAR", "2014"}, {"DESC", "Basic pay"}, {"TRNNO", 1}});
    // Runs once for a new code and once for an existing one; each pass builds its own window, and
    // the store is unchanged between passes.
    for (const char* code : {"NEWC", "BASIC"}) {
        SCOPED_TRACE(code);
        prompter.Clear();
        gui::TFormAllowance window(Db(), session, prompter);
        window.show();
        // The window must be active so that Insert opens an editor holding focus; keyClicks then
        // types into that editor rather than the grid.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        Key(window.Grid(), Qt::Key_Insert);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, window.Grid());
        QTest::keyClicks(editor, code);
        prompter.QueueAnswers({false});
        QPushButton* close = window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
        QTest::mouseClick(close, Qt::LeftButton);
        // Exactly one prompt: with No, even the duplicate BASIC is not checked.
        ASSERT_EQ(prompter.Entries().size(), 1u) << prompter.Texts().join("|").toStdString();
        EXPECT_EQ(prompter.Entries()[0].Text, "Code Table Changed, Save ?");
        EXPECT_TRUE(gui::DefaultYesQuestion(prompter.Entries()[0].Text));
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(SelectRows(Db(), "SELECT * FROM ALLOWNCE").size(), 1u);
        // No RTABLE row is written and TRNNO stays 10, so no transaction number was used.
        EXPECT_TRUE(SelectRows(Db(), "SELECT * FROM RTABLE").empty());
        EXPECT_EQ(SelectOne(Db(), "SELECT TRNNO FROM TRNNO").Int("TRNNO"), 10);
    }
}

TEST_F(SetupWindowTest, TaxLinesForAViewOnlyUser) {
    Insert("PAYPARA1", {{"YEAR", "2014"}});
    Insert("ALLOWNCE",
           {{"ALLOW_CODE", "BASIC"}, {"YEAR", "2014"}, {"DESC", "Basic pay"}, {"TRNNO", 1}});
    Insert("ALLOWNCE",
           {{"ALLOW_CODE", "TRAN"}, {"YEAR", "2014"}, {"DESC", "Transport"}, {"TRNNO", 2}});
    // With ViewDataRight set, Insert and F4 do nothing and show nothing, while search still moves
    // the cursor: "TR" finds row 1. Closing asks nothing.
    session.ViewDataRight = true;
    gui::TFormAllowance window(Db(), session, prompter);
    window.show();
    Key(window.Grid(), Qt::Key_Insert);
    Key(window.Grid(), Qt::Key_F4);
    EXPECT_EQ(window.Model()->rowCount(), 2);
    EXPECT_TRUE(prompter.Texts().isEmpty());
    QTest::keyClicks(window.SearchBox(), "TR");
    EXPECT_EQ(window.Grid()->currentIndex().row(), 1);
    window.reject();
    EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(SetupWindowTest, IrasParametersRefuseInvalidValuesAndAskBeforeSaving) {
    // A converted row with organisation type 2 and payer ID X, both of which the close refuses.
    Insert("IR8APARA", {{"YEAR", "2014"},
                        {"COMPANY_TYPE", "2"},
                        {"PAYER_ID", "X"},
                        {"AUTHORISED_PERSON", "Tan"},
                        {"DESIGNATION", "Director"},
                        {"EMAIL_ADDR", "hr@x.sg"},
                        {"IS_CONVERTED", "T"},
                        {"CONVERTPERIOD", "201406"}});
    CountingModule module;
    gui::TFormIrasParameter window(Db(), session, prompter, module);
    ASSERT_TRUE(window.Opened());
    window.show();
    EXPECT_EQ(window.windowTitle(), "IRAS Parameter Setup");
    EXPECT_TRUE(window.ComputeResidence()->isChecked());
    // The cut-off and tax fields start hidden; F10 below shows them.
    EXPECT_FALSE(window.ConvertPeriod()->isVisible());
    EXPECT_FALSE(window.IncomeTax()->isVisible());

    // The close refuses the organisation type first and the payer ID only after it is fixed, in
    // the same order as the checks.
    window.reject();
    EXPECT_EQ(prompter.Texts(), QStringList{"Invalid Type of Organisation!"});
    EXPECT_TRUE(window.isVisible());
    window.CompanyType()->setCurrentIndex(window.CompanyType()->findData("6"));
    prompter.Clear();
    window.reject();
    EXPECT_EQ(prompter.Texts(), QStringList{"Invalid Payer ID!"});
    EXPECT_TRUE(window.isVisible());
    window.PayerId()->setCurrentIndex(window.PayerId()->findData("8"));

    // F10 shows the hidden fields; the BONUSP box clears INCLUDE2.
    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_TRUE(window.ConvertPeriod()->isVisible());
    EXPECT_TRUE(window.IncomeTax()->isVisible());
    // The Include2 box writes straight into the window state; clicking the 1999 bonus box clears
    // both the box and the state.
    window.Include2()->setChecked(true);
    EXPECT_EQ(window.State().Row.Include2, "T");
    window.BonusPaid1999()->click();
    EXPECT_FALSE(window.Include2()->isChecked());
    EXPECT_EQ(window.State().Row.Include2, "F");
    // The 1997/1998 box is ticked first, so choosing 201403 moves BONUS_FROM to 201404.
    window.Paid19971998()->setChecked(true);
    window.BonusPeriod()->setCurrentIndex(window.BonusPeriod()->findData("201403"));
    EXPECT_EQ(window.BonusFrom()->currentData().toString(), "201404");

    // The field is cleared before typing so it holds just "Manager"; the test below types without
    // clearing and gets "Director Manager".
    window.Designation()->clear();
    QTest::keyClicks(window.Designation(), "Manager");
    window.ComputeResidence()->setChecked(false);
    prompter.Clear();
    prompter.QueueAnswers({true});
    window.reject();
    // Only the save question shows: Include2 was cleared, so no Include2 recommendation follows.
    EXPECT_EQ(prompter.Texts(), QStringList{"Save Record ? "});
    EXPECT_FALSE(window.isVisible());
    const Row r = SelectOne(Db(), "SELECT * FROM IR8APARA WHERE YEAR = '2014'");
    EXPECT_EQ(r.Text("COMPANY_TYPE"), "6");
    EXPECT_EQ(r.Text("PAYER_ID"), "8");
    EXPECT_EQ(r.Text("DESIGNATION"), "Manager");
    EXPECT_EQ(r.Text("BONUS_FROM"), "201404");
    EXPECT_EQ(SelectOne(Db(), "SELECT COMPUTE_RESIDENCE FROM PAYPARA").Text("COMPUTE_RESIDENCE"),
              "F");
    // The save started the IR8A module once.
    EXPECT_EQ(module.Calls, 1);
}

// Opening and closing without a change asks nothing, for a converted database and for one
// that is not; a change asks "Save Record ? " with Yes as the default.
TEST_F(SetupWindowTest, IrasParametersAskToSaveOnlyWhenSomethingChanged) {
    // Runs for a row that is not converted and then for a converted one, rebuilding the row each
    // time.
    for (const char* converted : {"F", "T"}) {
        SCOPED_TRACE(converted);
        Execute(Db(), "DELETE FROM IR8APARA");
        Insert("IR8APARA", {{"YEAR", "2014"},
                            {"COMPANY_TYPE", "6"},
                            {"PAYER_ID", "8"},
                            {"AUTHORISED_PERSON", "Tan"},
                            {"DESIGNATION", "Director"},
                            {"EMAIL_ADDR", "hr@x.sg"},
                            {"DIRECTOR_APPROVAL", QDate(2014, 12, 31)},
                            {"IS_CONVERTED", converted},
                            {"CONVERTPERIOD", "201406"}});
        CountingModule module;
        prompter.Clear();
        {
            gui::TFormIrasParameter window(Db(), session, prompter, module);
            ASSERT_TRUE(window.Opened());
            window.show();
            QTest::mouseClick(
                window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close),
                Qt::LeftButton);
            EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
            EXPECT_FALSE(window.isVisible());
            EXPECT_EQ(module.Calls, 0);
        }
        gui::TFormIrasParameter window(Db(), session, prompter, module);
        window.show();
        // keyClicks appends to "Director", so the stored designation is "Director Manager".
        QTest::keyClicks(window.Designation(), " Manager");
        prompter.QueueAnswers({true});
        QTest::mouseClick(window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close),
                          Qt::LeftButton);
        ASSERT_EQ(prompter.Entries().size(), 1u) << prompter.Texts().join("|").toStdString();
        EXPECT_EQ(prompter.Entries()[0].Text, "Save Record ? ");
        EXPECT_TRUE(gui::DefaultYesQuestion(prompter.Entries()[0].Text));
        EXPECT_EQ(SelectOne(Db(), "SELECT DESIGNATION FROM IR8APARA WHERE YEAR = '2014'")
                      .Text("DESIGNATION"),
                  "Director Manager");
        EXPECT_EQ(module.Calls, 1);
    }
}

TEST_F(SetupWindowTest, IrasParametersItem5EitherGoesBackOrEndsTheProgram) {
    // An empty store, so this is a first use of the year: organisation type defaults to "6" and
    // the item 5 fields are empty.
    CountingModule module;
    gui::TFormIrasParameter window(Db(), session, prompter, module);
    int ended = 0;
    // Replaces the program end with a counter so the test process keeps running.
    window.EndProgram = [&] { ++ended; };
    window.show();
    EXPECT_EQ(window.CompanyType()->currentData().toString(), "6");
    // A first use of the year has no payer ID yet.
    window.PayerId()->setCurrentIndex(window.PayerId()->findData("7"));
    const QString item5 =
        "Please ensured Item 5 are filled before proceed! Do you want to proceed?";
    // Yes returns to the item 5 fields and the window stays open; No hides the window and calls
    // EndProgram once. In neither case is the module started.
    prompter.QueueAnswers({true});
    window.reject();
    EXPECT_EQ(prompter.Texts(), QStringList{item5});
    EXPECT_TRUE(
        gui::DefaultYesQuestion(prompter.Entries()[0].Text));  // Enter and Esc go back to the field
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ended, 0);
    prompter.Clear();
    prompter.QueueAnswers({false});
    window.reject();
    EXPECT_EQ(prompter.Texts(), QStringList{item5});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(module.Calls, 0);
}

TEST_F(SetupWindowTest, MosqCounterpartDeleteGenerateAndClose) {
    // E001 has MOSQ 10.75 and MENDAKI 5.25 with total 16; E002 has 8, 4.5 and 12.5.
    Insert("EMPLOYEE", {{"EMP_NO", "E001"}, {"EMP_NAME", "Ahmad"}, {"RFUND_CODE1", "MOSQ"}});
    Insert("CONTR_FUND", {{"YEAR", "2014"},
                          {"EMP_NO", "E001"},
                          {"CATEGORY", "MOSQ"},
                          {"CODE1_AMT", 10.75},
                          {"CODE2_AMT", 5.25},
                          {"TOTAL_AMT", 16},
                          {"ADJUST", "F"}});
    Insert("CONTR_FUND", {{"YEAR", "2014"},
                          {"EMP_NO", "E002"},
                          {"CATEGORY", "MOSQ"},
                          {"CODE1_AMT", 8},
                          {"CODE2_AMT", 4.5},
                          {"TOTAL_AMT", 12.5},
                          {"ADJUST", "F"}});
    ObservingSplitter observing(Db());
    {
        gui::TFormMosq window(Db(), session, prompter, clock, observing);
        window.show();
        EXPECT_EQ(window.windowTitle(), "FUND CONTRIBUTION - ADJUST MOSQ");
        EXPECT_EQ(window.Hint()->text(), "<F4>/<Right Click> - Delete  code ");
        auto* m = window.Model();
        ASSERT_EQ(m->rowCount(), 2);
        EXPECT_EQ(m->data(m->index(0, FundContributionModel::NameColumn)).toString(), "Ahmad");
        // Setting MOSQ to 10.00 keeps the total of 16, so MENDAKI becomes 16 - 10 = 6.00.
        ASSERT_TRUE(m->setData(m->index(0, FundContributionModel::MosqColumn), "10.00"));
        EXPECT_EQ(m->data(m->index(0, FundContributionModel::MendakiColumn)).toString(), "6.00");
        // Generate stores the pending edit before asking for the split, so the observer reads 600
        // cents.
        window.Button("Generate")->click();
        EXPECT_EQ(observing.Calls, 1);
        EXPECT_EQ(observing.StoredMendaki, Money::Cents(600))
            << "the edit was stored before the split was asked for";
        EXPECT_TRUE(prompter.Texts().isEmpty());

        prompter.Clear();
        window.Button("&Last")->click();
        prompter.QueueAnswers({false});
        // F4 answered No keeps both rows.
        QTest::keyClick(window.Grid(), Qt::Key_F4);
        EXPECT_EQ(m->rowCount(), 2);
        // MENDAKI 2.50 on E002's total of 12.5 gives MOSQ 10.00. Closing stores it without asking,
        // so the delete question is the only prompt.
        ASSERT_TRUE(m->setData(m->index(1, FundContributionModel::MendakiColumn), "2.50"));
        window.reject();
        EXPECT_EQ(prompter.Texts(), QStringList{"Are you sure to delete record ?"});
        EXPECT_EQ(SelectOne(Db(), "SELECT CODE1_AMT FROM CONTR_FUND WHERE EMP_NO = 'E002'")
                      .Amount("CODE1_AMT"),
                  Money::Dollars(10))
            << "an edit is stored when the window closes";
    }
    CountingSplitter splitter(Db());
    // E002 is marked as adjusted so the splitter leaves its amounts. This window is never shown
    // and Generate works anyway.
    Execute(Db(), "UPDATE CONTR_FUND SET ADJUST = 'T' WHERE EMP_NO = 'E002'");
    gui::TFormMosq window(Db(), session, prompter, clock, splitter);
    window.Button("Generate")->click();
    EXPECT_EQ(splitter.Calls, 1);
    // The grid is reloaded after Generate: E001 shows the splitter's 8, and E002 keeps the 10
    // stored when the first window closed.
    EXPECT_EQ(window.Model()->Mosq(0), Money::Dollars(8)) << "the grid shows the regenerated rows";
    EXPECT_EQ(window.Model()->Mosq(1), Money::Dollars(10));
    prompter.Clear();
    prompter.QueueAnswers({true});
    // First moves to row 0, and F4 answered Yes deletes it.
    window.Button("&First")->click();
    QTest::keyClick(window.Grid(), Qt::Key_F4);
    EXPECT_EQ(window.Model()->rowCount(), 1);
}

TEST_F(SetupWindowTest, VoluntaryContributionsOfOneEmployeeAndOfAll) {
    Insert("EMPLOYEE",
           {{"EMP_NO", "V1"}, {"EMP_NAME", "Tan"}, {"EE_VOLNTRY_FUND", 50.0}, {"PAY_GROUP", "M"}});
    Insert("EMPLOYEE", {{"EMP_NO", "V2"}, {"EMP_NAME", "Lim"}, {"PAY_GROUP", "M"}});
    Insert("EMPLOYEE",
           {{"EMP_NO", "V3"}, {"EMP_NAME", "Ong"}, {"ER_VOLNTRY_FUND", 20.0}, {"PAY_GROUP", "M"}});
    gui::TFormVoluntary window(Db(), session, prompter, progress);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Employee Voluntary Contribution Setup");
    EXPECT_EQ(window.EmployeeCount(), 3);
    EXPECT_EQ(window.NameBox()->itemText(1), "LIM");
    // V2 has no voluntary amounts, so ticking the filter leaves V1 and V3, and the current
    // employee is V1.
    window.OnlyContributors()->setChecked(true);
    EXPECT_EQ(window.EmployeeCount(), 2);
    EXPECT_EQ(window.CurrentEmployee(), "V1");

    // Add fills 24 monthly rows, 201401 to 201512 as the later checks show; the first EE value
    // comes from V1's EE_VOLNTRY_FUND of 50.
    window.Button("Add")->click();
    ASSERT_EQ(window.Model()->rowCount(), 24);
    EXPECT_EQ(window.Model()->data(window.Model()->index(0, VoluntaryModel::EeColumn)).toString(),
              "50.00");
    ASSERT_TRUE(window.Model()->setData(window.Model()->index(0, VoluntaryModel::EeColumn), "60"));
    // Moving to the next employee stores V1's edit of 60.
    window.Button(">")->click();
    EXPECT_EQ(window.CurrentEmployee(), "V3");
    EXPECT_EQ(SelectOne(Db(), "SELECT EE_VOL FROM EMPVOL WHERE EMP_NO = 'V1' AND PERIOD = '201401'")
                  .Amount("EE_VOL"),
              Money::Dollars(60));

    // Add All rebuilds every employee's rows from their employee amounts, so V1's 201401 goes back
    // to 50.
    window.Button("&Add All")->click();
    EXPECT_EQ(window.Model()->rowCount(), 24) << "the grid shows the current employee again";
    EXPECT_EQ(SelectOne(Db(), "SELECT EE_VOL FROM EMPVOL WHERE EMP_NO = 'V1' AND PERIOD = '201401'")
                  .Amount("EE_VOL"),
              Money::Dollars(50));

    // The first Delete is answered No and keeps V3's rows; the second is answered Yes and removes
    // them, leaving V1's 24.
    prompter.QueueAnswers({false, true});
    window.Button("Delete")->click();
    EXPECT_EQ(window.Model()->rowCount(), 24);
    window.Button("Delete")->click();
    EXPECT_EQ(window.Model()->rowCount(), 0);
    EXPECT_EQ(prompter.Texts(), QStringList({"Delete record ?", "Delete record ?"}));
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM EMPVOL WHERE EMP_NO = 'V3'").size(), 0u);
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM EMPVOL WHERE EMP_NO = 'V1'").size(), 24u);

    // Back at V1, row 23 is period 201512; its ER edit is stored when the window closes.
    window.Button("|<")->click();
    ASSERT_TRUE(
        window.Model()->setData(window.Model()->index(23, VoluntaryModel::ErColumn), "1.25"));
    window.reject();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(SelectOne(Db(), "SELECT ER_VOL FROM EMPVOL WHERE EMP_NO = 'V1' AND PERIOD = '201512'")
                  .Amount("ER_VOL"),
              Money::Cents(125));
}

TEST_F(SetupWindowTest, FundClassRefusesAnUnknownClassAndAsksOnClose) {
    Insert(
        "FW_LEVY",
        {{"YEAR", "2014"}, {"CLASS", "PR_ER"}, {"CATEGORY", "PR"}, {"DESC", "PR full employer"}});
    Insert("EMPLOYEE", {{"EMP_NO", "F1"}, {"EMP_NAME", "Wong"}, {"FUND_LEVY", "PR"}});
    // The first pass answers No, so the store still has an empty CATEGORY when the second pass
    // opens its own window and answers Yes.
    for (bool save : {false, true}) {
        gui::TFormFundClass window(Db(), session, prompter);
        window.show();
        EXPECT_EQ(window.windowTitle(), "Employee Fund Class");
        auto* m = window.Model();
        ASSERT_EQ(m->rowCount(), 1);
        prompter.Clear();
        // PR_EE has no FW_LEVY row, so it is refused with a message; PR_ER exists and is accepted.
        EXPECT_FALSE(m->setData(m->index(0, FundClassModel::ActualColumn), "PR_EE"));
        EXPECT_EQ(prompter.Texts(), QStringList{"Invalid Class Code !"});
        EXPECT_TRUE(m->setData(m->index(0, FundClassModel::ActualColumn), "PR_ER"));
        prompter.Clear();
        prompter.QueueAnswers({save});
        window.reject();
        EXPECT_EQ(prompter.Texts(), QStringList{"Save changes ?"});
        EXPECT_EQ(
            SelectOne(Db(), "SELECT CATEGORY FROM EMPLOYEE WHERE EMP_NO = 'F1'").Text("CATEGORY"),
            save ? "PR_ER" : "")
            << save;
    }
}

TEST_F(SetupWindowTest, GlobalUpdateStartsTheYearAndProcessesRemarks) {
    // Only a 2013 row exists, so the window reports the missing year; the close then creates the
    // 2014 row and leaves 2013's 500 alone.
    Insert("IR8APARA", {{"YEAR", "2013"}, {"ALLW", 500}});
    Insert("EMPLOYEE", {{"EMP_NO", "G1"}, {"EMP_NAME", "Goh"}});
    Insert("EMPSERV", {{"EMP_NO", "G1"}, {"USERID", "MASTER"}});
    gui::TFormGlobalUpdate window(Db(), session, prompter, progress);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Global Employee Update ");
    EXPECT_EQ(prompter.Texts(), QStringList{"Company Year not found!"});
    EXPECT_EQ(window.Pages()->tabText(0), "Global Allowance");
    EXPECT_EQ(window.Pages()->tabText(1), "Global Remark");
    EXPECT_EQ(window.RemarkField()->currentText(), "GRATUITY_REMARK");

    window.YearlyAmount()->clear();
    // Keys beyond five whole digits and two decimals are dropped: "1234567.891" loses the 6, the 7
    // and the final 1, leaving 12345.89, which is stored as 1234589 cents.
    QTest::keyClicks(window.YearlyAmount(), "1234567.891");
    EXPECT_EQ(window.YearlyAmount()->text(), "12345.89") << "five digits and two decimals at most";
    window.Method()->setCurrentIndex(window.Method()->findData("H"));

    // Description 2 is left empty, and the stored remark has two spaces between the texts of
    // descriptions 1 and 3.
    window.Description(1)->setText("Paid on retirement");
    window.Description(3)->setText("approved");
    prompter.Clear();
    // Process confirms first, then reports completion, and writes the remark for G1, the one
    // employee served to MASTER.
    window.ProcessButton()->click();
    EXPECT_EQ(prompter.Texts(), QStringList({"Update record ?", "--COMPLETED --"}));
    EXPECT_EQ(SelectOne(Db(), "SELECT GRATUITY_REMARK FROM IRDX8A WHERE EMPCODE = 'G1'")
                  .Text("GRATUITY_REMARK"),
              "Paid on retirement  approved");

    prompter.Clear();
    prompter.QueueAnswers({true});
    window.reject();
    EXPECT_EQ(prompter.Texts(), QStringList{"save record ?"});
    EXPECT_FALSE(window.isVisible());
    const Row r = SelectOne(Db(), "SELECT * FROM IR8APARA WHERE YEAR = '2014'");
    EXPECT_EQ(r.Amount("ALLW"), Money::Cents(1234589));
    EXPECT_EQ(r.Text("METHOD"), "H");
    EXPECT_EQ(SelectOne(Db(), "SELECT ALLW FROM IR8APARA WHERE YEAR = '2013'").Amount("ALLW"),
              Money::Dollars(500));

    // Nothing changed: no question.
    prompter.Clear();
    // The 2014 row now exists and nothing was edited, so this window shows no startup message and
    // its close asks nothing.
    gui::TFormGlobalUpdate again(Db(), session, prompter, progress);
    again.reject();
    EXPECT_TRUE(prompter.Texts().isEmpty());
}

}  // namespace
