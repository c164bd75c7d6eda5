/*
 * Drives the IR8S window end to end on a SQLite small company: logs in as MASTER on 5 Jan 2015,
 * prepares the employee list, presses Generate to fill a year of monthly rows, edits and saves
 * them into IR8S, then enters one refund row and deletes refunds. Checks both the stored rows and
 * the prompter's recorded messages, so the exact wording of each warning is part of what is
 * tested.
 */
#include "data/query.h"
#include "gui/ir8a/TFormIr8s.h"
#include "tests/support/small_company.h"
#include "tests/support/test_store.h"
#include "app/employees.h"
#include "app/login.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace ye;

TEST(Ir8sWindowTest, GenerateEditSaveAndRefundWarnings) {
    QString why;
    auto store = ye::test::TestStore::Create(StoreKind::Sqlite, true, &why);
    ASSERT_TRUE(store) << why.toStdString();
    auto& c = store->Conn();
    ye::test::FillSmallCompany(c);
    // One YTDEMPL row for E001 in period 201403, cycle E: ordinary wage 4000 and employee CPF
    // -800. Generate must carry these into grid row 2, the third month counted from 201401.
    Execute(c, "INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, OWCPFEMPEE) VALUES "
               "('E001', '201403', 'E', "
               "4000, -800)");
    SessionContext session;
    RecordingPrompter prompter;
    LoginService login(c, prompter, {{}, 0});
    ASSERT_EQ(login.PressLogin("MASTER", "master-pass", QDate(2015, 1, 5), session),
              LoginStep::Accepted);
    SilentProgress progress;
    // Runs after login succeeds and before the window is built.
    ASSERT_TRUE(PrepareUserEmployees(c, session, progress, prompter));

    gui::TFormIr8s window(c, session, prompter);
    EXPECT_EQ(window.windowTitle(), "IR8S FORM");
    ASSERT_EQ(window.Employees()->count(), 4);
    // Headings in words, not column names.
    QStringList headings;
    // Seven headings come from the IR8S grid and ten from the refund grid, 17 in all, so the
    // refund grid's ten columns match the ten values written further down.
    for (QTableWidget* grid : {window.Ir8sGrid(), window.RefundGrid()})
        for (int c = 0; c < grid->columnCount(); ++c)
            headings << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings,
              QStringList({"Period", "Ordinary Wages", "Additional Wages",
                           "Employer CPF on Ordinary Wages", "Employee CPF on Ordinary Wages",
                           "Employer CPF on Additional Wages", "Employee CPF on Additional Wages",
                           "Additional Wages", "Wages From", "Wages To", "Paid On",
                           "Employee Refund", "Employee Interest", "Refunded to Employee On",
                           "Employer Refund", "Employer Interest", "Refunded to Employer On"}));
    window.Employees()->setCurrentIndex(0);
    EXPECT_EQ(window.Employees()->currentData().toString(), "E001");
    // "&Generate" pressed as the user does: the button must be wired to the grid.
    QPushButton* generate = nullptr;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == "&Generate") generate = b;
    ASSERT_NE(generate, nullptr);
    QTest::mouseClick(generate, Qt::LeftButton);
    // Twelve rows, one per month. Row 0 is 201401, as the warning below confirms, so row 2 is
    // 201403.
    ASSERT_EQ(window.Ir8sGrid()->rowCount(), 12);
    EXPECT_EQ(window.Ir8sGrid()->item(2, 1)->text(), "4000.00");
    // Column 2 is Additional Wages; saving stores it as CPFAWWAGE, while the generated employee
    // CPF of -800 is kept as EMPLOYEECPF.
    window.Ir8sGrid()->item(2, 2)->setText("150.50");
    ASSERT_TRUE(window.SaveIr8s());
    const Row march =
        SelectOne(c, "SELECT * FROM IR8S WHERE EMPCODE = 'E001' AND PERIOD = '201403'");
    EXPECT_EQ(march.Amount("CPFAWWAGE"), *Money::Parse("150.50"));
    EXPECT_EQ(march.Amount("EMPLOYEECPF"), Money::Dollars(-800));
    // A non-amount in Ordinary Wages of row 0 makes the whole save fail. The message names the
    // column as CPFOWWAGE and the period 201401.
    window.Ir8sGrid()->item(0, 1)->setText("12x");
    EXPECT_FALSE(window.SaveIr8s());
    EXPECT_EQ(prompter.Texts().last(), "CPFOWWAGE of 201401 is not an amount.");

    window.InsertRefund();
    // By column: Additional Wages 2000, wages from, wages to, paid on, three blank employee-refund
    // columns, employer refund 100, then blank employer interest and a blank employer refund date.
    const char* values[] = {"2000", "01/03/2014", "31/03/2014", "05/04/2014", "",
                            "",     "",           "100",        "",           ""};
    for (int col = 0; col < 10; ++col) window.RefundGrid()->item(0, col)->setText(values[col]);
    prompter.Clear();
    // The blank employer date only warns: the save still succeeds and the row is stored.
    ASSERT_TRUE(window.SaveRefunds());
    EXPECT_EQ(prompter.Texts(), QStringList({"Refund given to employer Date cannot be blank !"}));
    EXPECT_EQ(SelectRows(c, "SELECT * FROM IRREFUND WHERE EMPCODE = 'E001'").size(), 1u);
    // The first delete is answered No and keeps the row. The second has no queued answer, and it
    // deletes the row.
    prompter.QueueAnswers({false});
    window.DeleteAllRefunds();
    EXPECT_EQ(SelectRows(c, "SELECT * FROM IRREFUND").size(), 1u);
    window.DeleteAllRefunds();
    EXPECT_TRUE(SelectRows(c, "SELECT * FROM IRREFUND").empty());
    EXPECT_EQ(prompter.Texts().last(), "Delete All Refund record ? ");
}
