// "IR8A Form Dialog" offscreen: its controls by mode, a run for an employee range with the
// counters, the output choice of its buttons, and the user's rows deleted when it closes.

#include "app/employees.h"
#include "app/login.h"
#include "gui/reports/TQrFormMenu.h"
#include "gui/reports/TReportPreview.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/small_company.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace ye;
using namespace ye::reports;
using namespace ye::test;
using ye::gui::TQrFormMenu;

namespace {

class PrintDialogWindowTest : public TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        if (IsSkipped() || HasFailure()) return;
        FillSmallCompany(Db());
        for (const char* emp : {"E001", "E002", "E003", "E006"})
            Insert("P_HTRX",
                   {{"EMPCODE", emp}, {"PERIOD", "201406"}, {"CYCLE", "E"}, {"BASIC", 1500}});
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
        EXPECT_EQ(dialog.OriginalCount()->text(), "0");
        // The range starts at the first and ends at the last employee of the list.
        EXPECT_EQ(dialog.EmployeeFrom()->currentData().toString(), "E001");
        EXPECT_EQ(dialog.EmployeeTo()->currentData().toString(), "E006");
        EXPECT_EQ(dialog.EmployeeGrid()->rowCount(), 4);
        EXPECT_EQ(dialog.DepartmentGrid()->rowCount(), 2);

        // Sorting by name keeps the chosen numbers.
        dialog.EmployeeTo()->setCurrentIndex(dialog.EmployeeTo()->findData("E003"));
        dialog.SortChoice()->setCurrentIndex(SortName);
        EXPECT_EQ(dialog.EmployeeFrom()->itemData(0).toString(),
                  "E003");  // Kumar comes first by name
        EXPECT_EQ(dialog.EmployeeFrom()->currentData().toString(), "E001");
        EXPECT_EQ(dialog.EmployeeTo()->currentData().toString(), "E003");
        dialog.SortChoice()->setCurrentIndex(SortEmpNo);

        QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.ActionLetter(), "P");
        EXPECT_EQ(dialog.OriginalCount()->text(), "3") << prompter.Texts().join("|").toStdString();
        EXPECT_EQ(dialog.AmendedCount()->text(), "0");
        EXPECT_EQ(dialog.Ir21Count()->text(), "0");
        EXPECT_EQ(output.Calls, QStringList({"Print", "Preview"}));
        ASSERT_EQ(output.Documents.back().Pages.size(), 3u);
        EXPECT_EQ(output.Documents.back().Pages[0].TextOf("GrossWage"), "1,500.00");
        EXPECT_TRUE(dialog.PrintButton()->isEnabled());
        EXPECT_EQ(UserRows(), 3);

        // Picking a department narrows the forms, not the run.
        output = {};
        dialog.DepartmentGrid()->selectRow(0);  // HR
        dialog.RunAction();
        EXPECT_EQ(dialog.OriginalCount()->text(), "3");
        ASSERT_EQ(output.Documents.back().Pages.size(), 2u);  // E001 and E003 are in HR

        // A reversed range stops with its message; the counters stay.
        dialog.EmployeeFrom()->setCurrentIndex(dialog.EmployeeFrom()->findData("E006"));
        prompter.Clear();
        dialog.RunAction();
        EXPECT_EQ(prompter.Texts(), QStringList({"Invalid Employee No# range !"}));
        EXPECT_EQ(dialog.OriginalCount()->text(), "3");
    }
    // Freed: the user's rows are gone.
    EXPECT_EQ(UserRows(), 0);
}

TEST_P(PrintDialogWindowTest, DependentBoxesF10AndTheExportLocation) {
    TQrFormMenu dialog(Db(), session, prompter, progress, modes::Ir8a, output, nullptr);
    dialog.show();
    QCheckBox* signature = dialog.Box("Remove the \"Signature not required\" statement?");
    ASSERT_NE(signature, nullptr);
    EXPECT_FALSE(signature->isVisible());
    dialog.Box("Print on presealed envelop form ?")->setChecked(true);
    EXPECT_TRUE(signature->isVisible());
    dialog.Box("Print on presealed envelop form ?")->setChecked(false);
    EXPECT_FALSE(signature->isVisible());

    EXPECT_FALSE(dialog.Box("Print Customised EA Form?")->isVisible());
    // The dialog sees F10 before the control that has the focus.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.SortChoice()->setFocus();
    QTest::keyClick(dialog.SortChoice(), Qt::Key_F10);
    EXPECT_TRUE(dialog.Box("Print Customised EA Form?")->isVisible());
    EXPECT_TRUE(dialog.Box("Print Department?")->isVisible());

    EXPECT_FALSE(dialog.ExportLocation()->isVisible());
    dialog.Box("Export IRAS data to excel?")->setChecked(true);
    EXPECT_TRUE(dialog.ExportLocation()->isVisible());
    EXPECT_TRUE(dialog.ExportLocation()->text().endsWith("IRAS.xlsx"));
}

TEST_P(PrintDialogWindowTest, ListModesHideThePrintOptionsAndEnterBeforeAnyButtonPreviews) {
    TQrFormMenu dialog(Db(), session, prompter, progress, modes::FormE, output, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "IR8A Form Print Dialog");
    EXPECT_FALSE(dialog.PrintOptionsGroup()->isVisible());
    EXPECT_TRUE(dialog.ComputationGroup()->isVisible());
    EXPECT_TRUE(dialog.PreviewButton()->isVisible());
    EXPECT_TRUE(dialog.Box("Staffs Excludes From IR8A Submission Run")->isVisible());
    EXPECT_EQ(dialog.ActionLetter(), "");
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(output.Calls, QStringList({"Preview"}));
    EXPECT_TRUE(output.Documents.back().Pages[0].AllTexts().contains("FORM E"));
    output = {};
    QTest::mouseClick(dialog.PreviewButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ActionLetter(), "V");
    EXPECT_EQ(output.Calls, QStringList({"Preview"}));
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
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    EXPECT_EQ(preview.PageText(), "Page 3 of 3");
    QTest::keyClick(&preview, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview.PageIndex(), 0);
    QTest::mouseClick(preview.PrintButton(), Qt::LeftButton);
    EXPECT_EQ(printed, 3);
}

YE_BOTH_STORES(PrintDialogWindowTest);
