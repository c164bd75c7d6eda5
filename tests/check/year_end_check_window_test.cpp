// "Year-End Check" driven offscreen: Check fills the totals and the findings, the list sorts,
// a double click opens the employee's record, Print hands the printed check to the output.

#include "data/query.h"
#include "gui/app/window_registry.h"
#include "gui/check/TFormYearEndCheck.h"
#include "tests/support/test_store.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace ye;

namespace {

// Takes the place of the real report output: it records whether Print or Preview was called, in
// call order, and keeps each document it receives; Print always reports success.
class KeptOutput : public reports::ReportOutput {
public:
    bool Print(const reports::Document& doc) override {
        Calls << "print";
        Documents.push_back(doc);
        return true;
    }
    void Preview(const reports::Document& doc) override {
        Calls << "preview";
        Documents.push_back(doc);
    }
    QStringList Calls;
    std::vector<reports::Document> Documents;
};

TEST(YearEndCheckWindowTest, CheckSortOpenAndPrint) {
    QString why;
    auto store = ye::test::TestStore::Create(StoreKind::Sqlite, true, &why);
    ASSERT_TRUE(store) << why.toStdString();
    Connection& c = store->Conn();
    // The 2014 PAYPARA1 and IR8APARA rows are the year parameters the check needs before it
    // starts; the 9998 row is also inserted.
    Execute(c, "INSERT INTO PAYPARA1 (YEAR, COMPANY) VALUES ('2014', 'Check Co')");
    Execute(c, "INSERT INTO IR8APARA (YEAR, ALLW) VALUES ('2014', 0)");
    Execute(c, "INSERT INTO IR8APARA (YEAR, INCLUDE2) VALUES ('9998', 'T')");
    // Each of the three employees is paid 1,000.00 in January 2014, so the payroll gross is
    // 3,000.00. E1's NRIC has the wrong check letter, E2 is born in 2005 and fails the age check,
    // and E2 and E3 share one NRIC: four findings.
    const struct {
        const char* emp;
        const char* ic;
        const char* dob;
    } people[] = {{"E1", "S1234567A", "1980-05-05"},
                  {"E2", "S1234567D", "2005-01-01"},
                  {"E3", "S1234567D", "1980-05-05"}};
    for (const auto& p : people) {
        Execute(c,
                "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, NEW_IC, DOB, HIRED_DATE) VALUES (:E, "
                ":E, :IC, :DOB, :H)",
                {{"E", p.emp},
                 {"IC", p.ic},
                 {"DOB", QDate::fromString(p.dob, Qt::ISODate)},
                 {"H", QDate(2010, 1, 1)}});
        Execute(c, "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'ANN')", {{"E", p.emp}});
        Execute(c,
                "INSERT INTO P_HTRX (EMPCODE, PERIOD, CYCLE, BASIC, GROSS_WAGE, TOTAL_NPL) "
                "VALUES (:E, '201401', 'E', 1000, 1000, 0)",
                {{"E", p.emp}});
    }
    SessionContext session;
    session.UserId = "ANN";
    RecordingPrompter prompter;
    SilentProgress progress;
    KeptOutput output;
    QStringList opened;
    // The callback opens an employee's record; here it only notes the employee number and returns
    // true.
    gui::TFormYearEndCheck window(c, session, prompter, progress, output,
                                  [&opened](const QString& emp) {
                                      opened << emp;
                                      return true;
                                  });
    EXPECT_EQ(window.windowTitle(), "Year-End Check");
    // Print stays disabled until a check has filled the window.
    EXPECT_FALSE(window.PrintButton()->isEnabled());
    window.show();
    // Mouse clicks are only delivered once the window is shown and exposed, even offscreen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.CheckButton(), Qt::LeftButton);

    const QString totals = window.Totals()->toPlainText();
    EXPECT_TRUE(totals.contains(QRegularExpression("IR8A records\\s+:\\s+3\\n")))
        << totals.toStdString();
    EXPECT_TRUE(totals.contains(QRegularExpression("Payroll gross\\s+:\\s+3,000.00")))
        << totals.toStdString();
    // E1: check letter; E2: age; E2 and E3: one NRIC.
    QAbstractItemModel* model = window.Findings()->model();
    ASSERT_EQ(model->rowCount(), 4);
    // Column 1 holds the kind name, so an ascending sort puts age first, then check-letter, then
    // the two shared-id rows.
    window.Findings()->sortByColumn(1, Qt::AscendingOrder);
    QStringList kinds;
    for (int row = 0; row < 4; ++row)
        kinds << model->index(row, 0).data().toString() + " " +
                     model->index(row, 1).data().toString();
    EXPECT_EQ(kinds, QStringList({"E2 age", "E1 check-letter", "E2 shared-id", "E3 shared-id"}));

    // After the sort, row 1 is E1's check-letter finding; the centre of its cell must lie inside
    // the viewport, or the clicks below would miss it.
    const QRect cell = window.Findings()->visualRect(model->index(1, 2));
    ASSERT_TRUE(window.Findings()->viewport()->rect().contains(cell.center()));
    // As a user does: the first click selects the row, the second makes the double click.
    QTest::mouseClick(window.Findings()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(window.Findings()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(opened, QStringList({"E1"}));

    ASSERT_TRUE(window.PrintButton()->isEnabled());
    QTest::mouseClick(window.PrintButton(), Qt::LeftButton);
    // A single Print click first prints and then previews the same kind of document.
    EXPECT_EQ(output.Calls, QStringList({"print", "preview"}));
    ASSERT_FALSE(output.Documents.empty());
    EXPECT_EQ(output.Documents.front().Title, "Year-End Check");
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
    // Nothing of the run is left behind.
    EXPECT_TRUE(SelectRows(c, "SELECT * FROM IR8AR").empty());
}

// The main window finds this window through the registry, so registering every window must include
// the Year-End Check entry.
TEST(YearEndCheckWindowTest, MainWindowRegistryOpensIt) {
    gui::WindowRegistry registry;
    gui::RegisterAllWindows(registry);
    EXPECT_TRUE(registry.Has(gui::windows::YearEndCheck));
}

}  // namespace
