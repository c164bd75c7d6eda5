// "IR8A Form Dialog" offscreen: its controls by mode, a run for an employee range with the
// counters, the output choice of its buttons, and the user's rows deleted when it closes.

#include "app/employees.h"
#include "app/login.h"
#include "gui/reports/TQrFormMenu.h"
#include "gui/reports/TReportPreview.h"
#include "gui/reports/report_output_gui.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/small_company.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace ye;
using namespace ye::reports;
using namespace ye::test;
using ye::gui::TQrFormMenu;

namespace {

// Same start as the print-action tests, but with BASIC 1500, plus two department codes for the
// department grid.
class PrintDialogWindowTest : public TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        if (IsSkipped() || HasFailure()) return;
        FillSmallCompany(Db());
        for (const char* emp : {"E001", "E002", "E003", "E006"})
            Insert("P_HTRX",
                   {{"EMPCODE", emp}, {"PERIOD", "201406"}, {"CYCLE", "E"}, {"BASIC", 1500}});
        // HR and IT give the department grid its two rows, with HR in row 0 as the later
        // selectRow(0) relies on.
        Insert("CODE", {{"CATEGORY", "DEP"}, {"CODE", "HR"}, {"DESC", "Human Resource"}});
        Insert("CODE", {{"CATEGORY", "DEP"}, {"CODE", "IT"}, {"DESC", "Information Technology"}});
        LoginService login(Db(), prompter, {{}, 0});
        ASSERT_EQ(login.PressLogin("MASTER", "master-pass", QDate(2015, 1, 5), session),
                  LoginStep::Accepted);
        SilentProgress silent;
        ASSERT_TRUE(PrepareUserEmployees(Db(), session, silent, prompter));
        prompter.Clear();
    }
    int UserRows() {
        return static_cast<int>(
            SelectRows(Db(), "SELECT * FROM IR8AR WHERE USERID = :U", {{"U", session.UserId}})
                .size());
    }

    SessionContext session;
    RecordingPrompter prompter;
    SilentProgress progress;
    RecordingOutput output;
};

}  // namespace

TEST_P(PrintDialogWindowTest, ModeOneRunsForARangeShowsTheCountersAndDeletesTheRowsWhenClosed) {
    {
        // The dialog lives in its own block so that its destruction, checked after the block, can
        // be shown to delete the user's rows.
        TQrFormMenu dialog(Db(), session, prompter, progress, modes::Ir8a, output, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "IR8A Form Print Dialog");
        EXPECT_EQ(dialog.Pages()->tabText(0), "MAIN");
        EXPECT_EQ(dialog.Pages()->tabText(3), "COST CENTRE");
        ASSERT_NE(dialog.Box("Print on presealed envelop form ?"), nullptr);
        EXPECT_TRUE(dialog.Box("Print on presealed envelop form ?")->isVisible());
        EXPECT_TRUE(dialog.Box("To print  IR8E Heading  ?")->isChecked());
        EXPECT_TRUE(dialog.Box("Staffs Excludes From IR8A Submission Run")->isChecked());
        EXPECT_FALSE(dialog.PreviewButton()->isVisible());
        EXPECT_FALSE(dialog.GenerateButton()->isVisible());
        EXPECT_TRUE(dialog.FundChoice()->isVisible());
        // The counters read 0 before any run.
        EXPECT_EQ(dialog.OriginalCount()->text(), "0");
        // The range starts at the first and ends at the last employee of the list.
        EXPECT_EQ(dialog.EmployeeFrom()->currentData().toString(), "E001");
        EXPECT_EQ(dialog.EmployeeTo()->currentData().toString(), "E006");
        EXPECT_EQ(dialog.EmployeeGrid()->rowCount(), 4);
        EXPECT_EQ(dialog.DepartmentGrid()->rowCount(), 2);

        // Sorting by name keeps the chosen numbers.
        dialog.EmployeeTo()->setCurrentIndex(dialog.EmployeeTo()->findData("E003"));
        // Sorting by name reorders the combo items, putting E003 first, but the chosen entries
        // must stay E001 and E003. That is why the combos are matched by data, not by index.
        dialog.SortChoice()->setCurrentIndex(SortName);
        EXPECT_EQ(dialog.EmployeeFrom()->itemData(0).toString(),
                  "E003");  // Kumar comes first by name
        EXPECT_EQ(dialog.EmployeeFrom()->currentData().toString(), "E001");
        EXPECT_EQ(dialog.EmployeeTo()->currentData().toString(), "E003");
        // The sort goes back to number order before printing so the run order matches the other
        // tests.
        dialog.SortChoice()->setCurrentIndex(SortEmpNo);

        // The click sets letter P and runs E001 to E003. That gives three originals, Print then
        // Preview, and a gross wage of SetUp's BASIC 1500.
        QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.ActionLetter(), "P");
        EXPECT_EQ(dialog.OriginalCount()->text(), "3") << prompter.Texts().join("|").toStdString();
        EXPECT_EQ(dialog.AmendedCount()->text(), "0");
        EXPECT_EQ(dialog.Ir21Count()->text(), "0");
        EXPECT_EQ(output.Calls, QStringList({"Print", "Preview"}));
        ASSERT_EQ(output.Documents.back().Pages.size(), 3u);
        EXPECT_EQ(output.Documents.back().Pages[0].TextOf("GrossWage"), "1,500.00");
        // The Print button must be enabled again once the run ends.
        EXPECT_TRUE(dialog.PrintButton()->isEnabled());
        EXPECT_EQ(UserRows(), 3);

        // Picking a department narrows the forms, not the run.
        output = {};
        dialog.DepartmentGrid()->selectRow(0);  // HR
        // RunAction reruns directly, without a click, with the range still E001 to E003.
        dialog.RunAction();
        EXPECT_EQ(dialog.OriginalCount()->text(), "3");
        ASSERT_EQ(output.Documents.back().Pages.size(), 2u);  // E001 and E003 are in HR

        // A reversed range stops with its message; the counters stay.
        dialog.EmployeeFrom()->setCurrentIndex(dialog.EmployeeFrom()->findData("E006"));
        // From is now E006 while To is still E003, so the range is reversed. The prompter is
        // cleared so only that one message is compared.
        prompter.Clear();
        dialog.RunAction();
        EXPECT_EQ(prompter.Texts(), QStringList({"Invalid Employee No# range !"}));
        // The failed check leaves the counters at the previous run's 3.
        EXPECT_EQ(dialog.OriginalCount()->text(), "3");
    }
    // Freed: the user's rows are gone.
    EXPECT_EQ(UserRows(), 0);
}

TEST_P(PrintDialogWindowTest, DependentBoxesF10AndTheExportLocation) {
    TQrFormMenu dialog(Db(), session, prompter, progress, modes::Ir8a, output, nullptr);
    dialog.show();
    // The signature box exists from the start but stays hidden until the presealed box is ticked.
    // Unticking hides it again.
    QCheckBox* signature = dialog.Box("Remove the \"Signature not required\" statement?");
    ASSERT_NE(signature, nullptr);
    EXPECT_FALSE(signature->isVisible());
    dialog.Box("Print on presealed envelop form ?")->setChecked(true);
    EXPECT_TRUE(signature->isVisible());
    dialog.Box("Print on presealed envelop form ?")->setChecked(false);
    EXPECT_FALSE(signature->isVisible());

    // The customised EA box stays hidden until F10 is pressed.
    EXPECT_FALSE(dialog.Box("Print Customised EA Form?")->isVisible());
    // The dialog sees F10 before the control that has the focus.
    dialog.activateWindow();
    // Activation is asserted first so that the F10 sent to the focused sort combo reaches a window
    // that can react to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.SortChoice()->setFocus();
    QTest::keyClick(dialog.SortChoice(), Qt::Key_F10);
    EXPECT_TRUE(dialog.Box("Print Customised EA Form?")->isVisible());
    EXPECT_TRUE(dialog.Box("Print Department?")->isVisible());

    // The export location is hidden until the export box is ticked. Its default path ends in
    // IRAS.xlsx.
    EXPECT_FALSE(dialog.ExportLocation()->isVisible());
    dialog.Box("Export IRAS data to excel?")->setChecked(true);
    EXPECT_TRUE(dialog.ExportLocation()->isVisible());
    EXPECT_TRUE(dialog.ExportLocation()->text().endsWith("IRAS.xlsx"));
}

TEST_P(PrintDialogWindowTest, ListModesHideThePrintOptionsAndEnterBeforeAnyButtonPreviews) {
    TQrFormMenu dialog(Db(), session, prompter, progress, modes::FormE, output, nullptr);
    dialog.show();
    // FormE keeps the same window title as mode Ir8a.
    EXPECT_EQ(dialog.windowTitle(), "IR8A Form Print Dialog");
    EXPECT_FALSE(dialog.PrintOptionsGroup()->isVisible());
    EXPECT_TRUE(dialog.ComputationGroup()->isVisible());
    EXPECT_TRUE(dialog.PreviewButton()->isVisible());
    EXPECT_TRUE(dialog.Box("Staffs Excludes From IR8A Submission Run")->isVisible());
    // No action letter is set before an action. Return then previews the list, and the later
    // Preview click sets V.
    EXPECT_EQ(dialog.ActionLetter(), "");
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(output.Calls, QStringList({"Preview"}));
    EXPECT_TRUE(output.Documents.back().Pages[0].AllTexts().contains("FORM E"));
    output = {};
    QTest::mouseClick(dialog.PreviewButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ActionLetter(), "V");
    EXPECT_EQ(output.Calls, QStringList({"Preview"}));
}

// The pick pages say how many rows are picked, on their tab and on the main page, speak in
// words, and "C&lear" unpicks.
TEST_P(PrintDialogWindowTest, PickPagesCountTheirRowsAndClear) {
    TQrFormMenu dialog(Db(), session, prompter, progress, modes::Ir8a, output, nullptr);
    dialog.show();
    // With nothing picked, the summary says the whole range is used.
    EXPECT_EQ(dialog.PickText(), "Picked: none (all employees of the range)");
    const struct {
        QTableWidget* Grid;
        QStringList Headings;
    } grids[] = {{dialog.EmployeeGrid(), {"Employee No", "Employee Name"}},
                 {dialog.DepartmentGrid(), {"Code", "Description"}},
                 {dialog.CostCentreGrid(), {"Code", "Description"}}};
    for (const auto& g : grids) {
        QStringList headings;
        for (int c = 0; c < g.Grid->columnCount(); ++c)
            headings << g.Grid->horizontalHeaderItem(c)->text();
        EXPECT_EQ(headings, g.Headings);
    }
    // The employee tab is made current so the grid is visible for the mouse clicks. Rows 0 and 2
    // are E001 and E003 in number order.
    dialog.Pages()->setCurrentIndex(1);
    QTest::mouseClick(
        dialog.EmployeeGrid()->viewport(), Qt::LeftButton, {},
        dialog.EmployeeGrid()->visualItemRect(dialog.EmployeeGrid()->item(0, 0)).center());
    // The second click adds to the first pick rather than replacing it, since two employees end up
    // picked.
    QTest::mouseClick(
        dialog.EmployeeGrid()->viewport(), Qt::LeftButton, {},
        dialog.EmployeeGrid()->visualItemRect(dialog.EmployeeGrid()->item(2, 0)).center());
    // Row 1 of the department grid is IT.
    dialog.DepartmentGrid()->selectRow(1);
    EXPECT_EQ(dialog.Pages()->tabText(1), "EMPLOYEE (2)");
    EXPECT_EQ(dialog.Pages()->tabText(2), "DEPARTMENT (1)");
    EXPECT_EQ(dialog.Pages()->tabText(3), "COST CENTRE");
    EXPECT_EQ(dialog.PickText(), "Picked: 2 employees, 1 department");
    EXPECT_EQ(dialog.Options().PickedEmployees, QStringList({"E001", "E003"}));

    // ClearButton(1) clears only the employee page. The department pick stays in the summary.
    QTest::mouseClick(dialog.ClearButton(1), Qt::LeftButton);
    EXPECT_EQ(dialog.Pages()->tabText(1), "EMPLOYEE");
    EXPECT_EQ(dialog.PickText(), "Picked: 1 department");
    EXPECT_TRUE(dialog.Options().PickedEmployees.isEmpty());
    // The department tab is made current before its clear button is clicked.
    dialog.Pages()->setCurrentIndex(2);
    QTest::mouseClick(dialog.ClearButton(2), Qt::LeftButton);
    EXPECT_EQ(dialog.Pages()->tabText(2), "DEPARTMENT");
    EXPECT_EQ(dialog.PickText(), "Picked: none (all employees of the range)");
}

// "&Print" without any printer: no message box, the preview shows the forms and says why
// nothing was printed.
TEST_P(PrintDialogWindowTest, PrintWithoutAPrinterPreviewsWithTheReasonInTheStatusLine) {
    // HasPrinter is forced false, so Print must fall back to the preview.
    gui::GuiReportOutput desktop(session, prompter, nullptr);
    desktop.HasPrinter = [] { return false; };
    QStringList seen;
    int pages = 0;
    // The hook reads the status and page count, then presses the preview's own Print. With no
    // printer that press must leave the same status.
    desktop.ShowPreview = [&](gui::TReportPreview& preview) {
        seen << preview.StatusText();
        pages = preview.PageCount();
        QTest::mouseClick(preview.PrintButton(), Qt::LeftButton);  // from the preview: the same
        seen << preview.StatusText();
    };
    TQrFormMenu dialog(Db(), session, prompter, progress, modes::Ir8a, desktop, nullptr);
    dialog.show();
    // Two rounds check that a second Print press behaves like the first and still raises no
    // message box.
    for (int round = 0; round < 2; ++round) {
        seen.clear();
        QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
        EXPECT_EQ(seen, QStringList({gui::NoPrinterText(), gui::NoPrinterText()}));
        EXPECT_EQ(pages, 4);  // E001 to E006: the four employees of the year
        EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
    }
    // A preview on its own has nothing to explain.
    desktop.ShowPreview = [&](gui::TReportPreview& preview) { seen << preview.StatusText(); };
    seen.clear();
    // A one-page document previewed directly must show an empty status.
    Document one;
    one.Pages.resize(1);
    desktop.Preview(one);
    EXPECT_EQ(seen, QStringList({""}));
}

// The preview's page box, "Find employee" and the whole-page zoom.
TEST(ReportPreviewWindow, PageBoxFindEmployeeAndWholePage) {
    Document doc;
    doc.Title = "IR8A Report";
    doc.Pages.resize(4);
    // Two names contain other employee numbers, so the search has to prefer the number field to a
    // name that mentions it.
    const char* people[][2] = {{"E001", "Tan Ah Kow, formerly E010"},
                               {"E002", "Lim Mei Ling"},
                               {"E002", "Lim Mei Ling"},  // a second page of the same form
                               {"E010", "Ahmad bin Ali E001"}};
    for (size_t i = 0; i < doc.Pages.size(); ++i) {
        doc.Pages[i].Texts.push_back({});
        doc.Pages[i].Texts.back().Name = "EmpNo";
        doc.Pages[i].Texts.back().Text = people[i][0];
        doc.Pages[i].Texts.push_back({});
        doc.Pages[i].Texts.back().Name = "EmpName";
        doc.Pages[i].Texts.back().Text = people[i][1];
    }
    gui::TReportPreview preview(doc, {});
    preview.resize(800, 600);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));

    // The page box is 1-based: setting 3 shows "Page 3 of 4", and PageUp moves back to 2.
    preview.PageBox()->setValue(3);
    EXPECT_EQ(preview.PageText(), "Page 3 of 4");
    QTest::keyClick(&preview, Qt::Key_PageUp);
    EXPECT_EQ(preview.PageBox()->value(), 2);

    const struct {
        const char* Query;
        // E002 is on pages 2 and 3 and the search answers 2. The first matching page wins even
        // when another match is the current page.
        int Page;                               // 1-based; 0: not found
    } cases[] = {{"E002", 2},     {"e010", 4},  // the number itself before a name mentioning it
                 {"mei ling", 2}, {"Ahmad", 4}, {"E999", 0}, {"  Tan Ah Kow ", 1}};
    for (const auto& c : cases) {
        // ShowPage takes a 0-based index, so 2 shows the third page. A failed search leaves it
        // there, which is why the not-found case expects page 3.
        preview.ShowPage(2);
        preview.FindBox()->setText(c.Query);
        QTest::keyClick(preview.FindBox(), Qt::Key_Return);
        // Lower-case queries and the padded name still match, so the search ignores case and
        // surrounding spaces.
        EXPECT_EQ(preview.PageIndex() + 1, c.Page == 0 ? 3 : c.Page) << c.Query;
        EXPECT_EQ(preview.StatusText().startsWith("No page shows"), c.Page == 0) << c.Query;
    }

    preview.ZoomChoice()->setCurrentIndex(
        preview.ZoomChoice()->findData(gui::TReportPreview::WholePage));
    EXPECT_EQ(preview.Zoom(), gui::TReportPreview::WholePage);
    // After switching to whole-page zoom the shown size must be valid and fit inside the window.
    const QSize shown = preview.ShownPageSize();
    ASSERT_TRUE(shown.isValid());
    // A4 portrait: the height decides, and the whole page fits the window.
    EXPECT_LE(shown.height(), preview.height());
    EXPECT_LE(shown.width(), preview.width());
    EXPECT_GT(shown.height(), preview.height() / 2);
}

TEST(ReportPreviewWindow, PagesAndPrintFromThePreview) {
    Document doc;
    doc.Title = "IR8A Report";
    doc.Pages.resize(3);
    int printed = 0;
    gui::TReportPreview preview(
        doc, [&](const Document& d) { printed += static_cast<int>(d.Pages.size()); });
    preview.show();
    EXPECT_EQ(preview.windowTitle(), "IR8A Report");
    EXPECT_EQ(preview.PageText(), "Page 1 of 3");
    // Three PageDown presses from page 1 stop at page 3 of 3; the third press does not move past
    // the end.
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    EXPECT_EQ(preview.PageText(), "Page 3 of 3");
    QTest::keyClick(&preview, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview.PageIndex(), 0);
    // Print from the preview hands over the whole three-page document, not just the shown page.
    QTest::mouseClick(preview.PrintButton(), Qt::LeftButton);
    EXPECT_EQ(printed, 3);
}

YE_BOTH_STORES(PrintDialogWindowTest);
