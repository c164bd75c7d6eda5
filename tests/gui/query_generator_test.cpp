// "Query Generator": a saved selection typed in the grid, stored, used and deleted, pressing
// the window's buttons.

#include "app/employees.h"
#include "app/login.h"
#include "app/query_clause.h"
#include "data/query.h"
#include "gui/app/TFormQueryGenerator.h"
#include "tests/support/small_company.h"
#include "tests/support/test_store.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace ye;

namespace {

// Logs in as MASTER on 27 Feb 2015 and then clears the prompter, so each test sees only the
// messages its own presses cause.
class QueryGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        store = ye::test::TestStore::Create(StoreKind::Sqlite, true, &why);
        ASSERT_TRUE(store) << why.toStdString();
        ye::test::FillSmallCompany(store->Conn());
        LoginService login(store->Conn(), prompter, {{}, 0});
        ASSERT_EQ(login.PressLogin("MASTER", "master-pass", QDate(2015, 2, 27), session),
                  LoginStep::Accepted);
        SilentProgress p;
        ASSERT_TRUE(PrepareUserEmployees(store->Conn(), session, p, prompter));
        prompter.Clear();
    }
    // Matches the exact caption, & mnemonic included. If no button matches, it records a test
    // failure and returns nullptr.
    QPushButton* Button(QWidget& window, const QString& text) {
        for (auto* b : window.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    // The grid's column 1 is the field combo, column 2 the operator combo, and column 3 the value
    // text; column 5 holds the joining word to the next row. On a non-editable QComboBox,
    // setCurrentText only selects an item whose text matches.
    void SetRow(gui::ConditionGrid* grid, int row, const QString& field, const QString& op,
                const QString& value) {
        QTableWidget* t = grid->Table();
        qobject_cast<QComboBox*>(t->cellWidget(row, 1))->setCurrentText(field);
        qobject_cast<QComboBox*>(t->cellWidget(row, 2))->setCurrentText(op);
        t->item(row, 3)->setText(value);
    }
    // Reads column N, so every query passed in must alias its count as N.
    int Count(const char* sql) { return SelectOne(store->Conn(), sql).Int("N"); }
    // The employees the stored selection picks, as "Query Selection" would apply it.
    QStringList Picked(const QString& code) {
        SessionContext s = session;
        s.SelectionClause = BuildQueryClause(store->Conn(), ConditionTable::QUERY, code, prompter);
        return VisibleEmployees(store->Conn(), s);
    }

    std::unique_ptr<ye::test::TestStore> store;
    SessionContext session;
    RecordingPrompter prompter;
};

TEST_F(QueryGeneratorTest, ASelectionTypedInTheGridIsStoredUsedAndDeleted) {
    gui::TFormQueryGenerator window(store->Conn(), session, prompter);
    window.show();
    const int savedBefore = window.Codes()->count();

    QTest::mouseClick(Button(window, "&New"), Qt::LeftButton);
    ASSERT_EQ(window.Grid()->Table()->rowCount(), 1);
    // Typed in lower case, but stored and listed as HRSTAFF; each condition row is stored with
    // TYPE 'A'.
    QTest::keyClicks(window.CodeEdit(), "hrstaff");
    QTest::keyClicks(window.DescriptionEdit(), "Human resources");
    SetRow(window.Grid(), 0, "DEPARTMENT", "=", "HR");
    QTest::mouseClick(Button(window, "&Save"), Qt::LeftButton);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();

    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM QUERYHD WHERE CODE = 'HRSTAFF' AND "
                    "DESCRIPTION = 'Human resources'"),
              1);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM QUERY WHERE CODE = 'HRSTAFF' AND FIELD = "
                    "'DEPARTMENT' AND OP = '=' AND VALUE = 'HR' AND TYPE = 'A'"),
              1);
    EXPECT_EQ(window.Codes()->count(), savedBefore + 1);
    // List entries read as code, two spaces, then description.
    EXPECT_FALSE(window.Codes()->findItems("HRSTAFF  Human resources", Qt::MatchExactly).isEmpty());
    // Department HR alone picks E001, E003 and E006.
    EXPECT_EQ(Picked("HRSTAFF"), QStringList({"E001", "E003", "E006"}));

    // A second line narrows it; saving again replaces the rows of the code.
    QTest::mouseClick(Button(*window.Grid(), "&Add Line"), Qt::LeftButton);
    ASSERT_EQ(window.Grid()->Table()->rowCount(), 2);
    // Setting AND on row 0 joins it to row 1; the second save replaces the code's rows, leaving
    // exactly 2.
    qobject_cast<QComboBox*>(window.Grid()->Table()->cellWidget(0, 5))->setCurrentText("AND");
    SetRow(window.Grid(), 1, "EMP_NO", "<>", "E003");
    QTest::mouseClick(Button(window, "&Save"), Qt::LeftButton);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM QUERY WHERE CODE = 'HRSTAFF'"), 2);
    EXPECT_EQ(Picked("HRSTAFF"), QStringList({"E001", "E006"}));

    prompter.QueueAnswers({true});
    // A confirmed delete removes both the QUERYHD header and the QUERY rows, and drops the code
    // from the list.
    QTest::mouseClick(Button(window, "&Delete"), Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(), QStringList{"Delete the query HRSTAFF ?"});
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM QUERYHD WHERE CODE = 'HRSTAFF'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM QUERY WHERE CODE = 'HRSTAFF'"), 0);
    EXPECT_EQ(window.Codes()->count(), savedBefore);
}

TEST_F(QueryGeneratorTest, RowsThatCannotSelectAndReservedCodesAreRefusedBeforeStoring) {
    gui::TFormQueryGenerator window(store->Conn(), session, prompter);
    window.show();
    const int rowsBefore = Count("SELECT COUNT(*) AS N FROM QUERY");
    struct Case {
        const char* code;
        const char* field;
        const char* value;
        const char* message;  // part of the warning
    };
    // The three cases are a non-numeric value for AGE, the reserved code TERM and a blank code.
    // Each must give one warning naming the problem and store nothing.
    const Case cases[] = {
        {"OLD", "AGE", "fifty", "is not a number"},
        {"TERM", "EMP_NO", "E001", "The code TERM is kept for the pay period selection."},
        {"", "EMP_NO", "E001", "Please key in the query code."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        prompter.Clear();
        // Pressing New starts each case from a one-row grid, so row 0 is the only condition.
        QTest::mouseClick(Button(window, "&New"), Qt::LeftButton);
        QTest::keyClicks(window.CodeEdit(), c.code);
        SetRow(window.Grid(), 0, c.field, "=", c.value);
        QTest::mouseClick(Button(window, "&Save"), Qt::LeftButton);
        ASSERT_EQ(prompter.Texts().size(), 1);
        EXPECT_TRUE(prompter.Texts().first().contains(c.message))
            << prompter.Texts().first().toStdString();
        EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM QUERY"), rowsBefore);
    }
    // The refused OLD case left no header row either, not just no condition rows.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM QUERYHD WHERE CODE = 'OLD'"), 0);
}

}  // namespace
