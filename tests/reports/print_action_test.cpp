// The print dialog's action without its window: range check, the IR8A run with the dialog's
// options, the counters, the hand-over by mode, and the user's rows deleted afterwards.

#include "app/employees.h"
#include "app/login.h"
#include "reports/print_dialog.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/small_company.h"

using namespace ye;
using namespace ye::reports;
using namespace ye::test;

namespace {

// Each test starts from the small company with a payroll row of BASIC 1000 for E001, E002, E003
// and E006, a logged-in MASTER session and the user's employee list prepared.
class PrintActionTest : public TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // When the base setup skipped or failed, returning here leaves the test to be skipped or
        // reported without filling a store.
        if (IsSkipped() || HasFailure()) return;
        FillSmallCompany(Db());
        for (const char* emp : {"E001", "E002", "E003", "E006"})
            Insert("P_HTRX",
                   {{"EMPCODE", emp}, {"PERIOD", "201406"}, {"CYCLE", "E"}, {"BASIC", 1000}});
        LoginService login(Db(), prompter, {{}, 0});
        ASSERT_EQ(login.PressLogin("MASTER", "master-pass", QDate(2015, 1, 5), session),
                  LoginStep::Accepted);
        SilentProgress silent;
        ASSERT_TRUE(PrepareUserEmployees(Db(), session, silent, prompter));
        // Messages from login and preparation are cleared so each test compares only the prompts
        // its own runs produce.
        prompter.Clear();
    }

    // RunPrintAction is given the recording output. Tests then read what was handed over from
    // output.Calls and output.Documents.
    PrintActionResult Run(const PrintOptions& o, Progress& progress) {
        ReportServices services{Db(), session, prompter, output, nullptr};
        return RunPrintAction(services, progress, o);
    }
    PrintActionResult Run(const PrintOptions& o) {
        SilentProgress progress;
        return Run(o, progress);
    }
    // Starts from the dialog's initial options for the mode. It sets the range, which by default
    // is E001 to E006 and covers all four employees, and the action letter P.
    PrintOptions Options(int mode, const char* from = "E001", const char* to = "E006") {
        PrintOptions o = InitialOptions(mode, session);
        o.EmployeeFrom = from;
        o.EmployeeTo = to;
        o.ActionLetter = "P";
        return o;
    }
    // Counts only the IR8AR rows of this session's user. The deletion check relies on rows of
    // other users being left out.
    int UserRows() {
        return static_cast<int>(
            SelectRows(Db(), "SELECT * FROM IR8AR WHERE USERID = :U", {{"U", session.UserId}})
                .size());
    }

    SessionContext session;
    RecordingPrompter prompter;
    RecordingOutput output;
};

}  // namespace

TEST_P(PrintActionTest, RunsTheComputationForTheRangeAndPrintsOneFormPerRecord) {
    // E001 to E003 takes three of the four employees, giving three original records, three forms
    // and three user rows.
    const PrintActionResult r = Run(Options(modes::Ir8a, "E001", "E003"));
    ASSERT_TRUE(r.Ran) << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(r.State, ir8a::RunState::Completed);
    EXPECT_EQ(r.OriginalCount, 3);
    EXPECT_EQ(r.AmendedCount, 0);
    EXPECT_EQ(r.Ir21Count, 0);
    EXPECT_TRUE(r.Printed);
    // Action letter P hands the document to Print and then to Preview, in that order.
    EXPECT_EQ(output.Calls, QStringList({"Print", "Preview"}));
    ASSERT_EQ(output.Documents.back().Pages.size(), 3u);
    EXPECT_EQ(output.Documents.back().Pages[2].TextOf("EmpName"), "Kumar s/o Rajan");
    // This is SetUp's BASIC 1000, formatted with digit grouping and two decimals.
    EXPECT_EQ(output.Documents.back().Pages[0].TextOf("GrossWage"), "1,000.00");
    EXPECT_EQ(UserRows(), 3);

    // From equal to To: that one employee. A second action replaces the rows and the counters.
    output = {};
    // The earlier run's rows are replaced, not added to: three before, one after.
    const PrintActionResult one = Run(Options(modes::Ir8a, "E002", "E002"));
    EXPECT_EQ(one.OriginalCount, 1);
    EXPECT_EQ(UserRows(), 1);
    ASSERT_EQ(output.Documents.back().Pages.size(), 1u);
    EXPECT_EQ(output.Documents.back().Pages[0].TextOf("EmpName"), "Lim Mei Ling");

    // The dialog going away deletes the user's rows only.
    Insert("IR8AR", {{"USERID", "ANN"}, {"EMPCODE", "E001"}, {"TYPE", "C"}});
    // Only the session user's rows go. The row inserted for ANN must survive the deletion.
    EXPECT_TRUE(DeleteUserIr8ar(Db(), session, prompter));
    EXPECT_EQ(UserRows(), 0);
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM IR8AR WHERE USERID = 'ANN'").size(), 1u);
}

TEST_P(PrintActionTest, ReversedRangeStopsBeforeTheRun) {
    // E003 to E001 is reversed. The error comes before any run, so no rows are written and nothing
    // is output.
    const PrintActionResult r = Run(Options(modes::Ir8a, "E003", "E001"));
    EXPECT_FALSE(r.Ran);
    EXPECT_EQ(prompter.Texts(PromptKind::Error), QStringList({"Invalid Employee No# range !"}));
    EXPECT_EQ(UserRows(), 0);
    EXPECT_TRUE(output.Calls.isEmpty());
}

TEST_P(PrintActionTest, AStoppedOrFailedRunPrintsNothing) {
    // The run is stopped through its progress object. Ran stays true because the run started, but
    // a Stopped state prints nothing.
    StoppingProgress stop(1);
    PrintActionResult r = Run(Options(modes::Ir8a), stop);
    EXPECT_TRUE(r.Ran);
    EXPECT_EQ(r.State, ir8a::RunState::Stopped);
    EXPECT_FALSE(r.Printed);
    EXPECT_TRUE(output.Calls.isEmpty());

    // With every IR8APARA row removed, the next run fails with the parameter message and still
    // hands nothing to the output.
    Execute(Db(), "DELETE FROM IR8APARA");
    r = Run(Options(modes::Ir8a));
    EXPECT_EQ(r.State, ir8a::RunState::Failed);
    EXPECT_TRUE(output.Calls.isEmpty());
    EXPECT_TRUE(prompter.Texts().contains(
        "Unable to locate IR8Apara Year Database!. Please setup the IRAS Parameter."))
        << prompter.Texts().join("|").toStdString();
}

TEST_P(PrintActionTest, ModesChooseTheRunOptionsAndTheReport) {
    // The run options of the dialog's boxes, by mode.
    PrintOptions o = Options(modes::Medisave);
    o.NoTruncate.Checked = true;
    o.KeepFundCents.Checked = true;
    o.StaffExclusion.Checked = false;
    o.BatchKind = "A";
    ir8a::Ir8aRunOptions run = RunOptionsFor(o);
    EXPECT_TRUE(run.MedisaveVariant);
    EXPECT_FALSE(run.NoGlobalAllowance);
    // In Medisave mode a ticked NoTruncate turns truncation off. In EAppendix8a below, the same
    // tick leaves it on.
    EXPECT_FALSE(run.TruncateToDollars);
    EXPECT_TRUE(run.KeepFundCents);
    // An unticked StaffExclusion gives ExcludeIr21 false here. Appendix8a keeps true whatever the
    // box says.
    EXPECT_FALSE(run.ExcludeIr21);
    EXPECT_FALSE(run.NegateResults);
    EXPECT_EQ(run.BatchKind, "A");
    EXPECT_EQ(run.EmployeeFrom, "E001");
    // FormE sets NoGlobalAllowance from the mode alone, with no box ticked.
    EXPECT_TRUE(RunOptionsFor(Options(modes::FormE)).NoGlobalAllowance);
    o = Options(modes::Appendix8a);
    o.StaffExclusion.Checked = false;
    EXPECT_TRUE(RunOptionsFor(o).ExcludeIr21);  // this mode keeps the run's default
    o = Options(modes::EAppendix8a);
    o.NoTruncate.Checked = true;
    EXPECT_TRUE(RunOptionsFor(o).TruncateToDollars);

    // The lists of modes 50, 99 and 100, and a mode whose report this build lacks.
    const struct {
        int mode;
        const char* marker;  // a text of the document's first page
    } lists[] = {{modes::Medisave, "MEDISAVE REPORT"},
                 {modes::FormE, "FORM E"},
                 {modes::Landscape, "EMPLOYEE REMUNERATION REPORT"}};
    for (const auto& l : lists) {
        output = {};
        PrintOptions lo = Options(l.mode);
        // Letter V asks for a preview only, so Calls must be just Preview, unlike P, which gives
        // Print then Preview.
        lo.ActionLetter = "V";
        const PrintActionResult r = Run(lo);
        EXPECT_TRUE(r.Printed) << l.mode;
        ASSERT_EQ(output.Calls, QStringList({"Preview"})) << l.mode;
        EXPECT_TRUE(output.Documents[0].Pages[0].AllTexts().contains(l.marker)) << l.mode;
    }
    output = {};
    prompter.Clear();
    // The checking report follows the run; its title names the run's income year.
    const PrintActionResult r = Run(Options(modes::CheckingReport));
    EXPECT_TRUE(r.Ran);
    // The default range E001 to E006 covers all four employees, so the run records four originals.
    EXPECT_EQ(r.OriginalCount, 4);
    EXPECT_TRUE(r.Printed);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
    ASSERT_FALSE(output.Documents.empty());
    EXPECT_EQ(output.Documents[0].Pages[0].TextOf("Title"),
              "IR8A CHECKING REPORT FOR THE YEAR ENDED 31 DEC 2014");

    // The presealed form instead of the IR8A form when its box is ticked.
    output = {};
    o = Options(modes::Ir8a);
    // The ticked Presealed box turns the IR8A form into the presealed one. It is recognised by
    // Letter paper and by the missing FormName item.
    o.Presealed.Checked = true;
    Run(o);
    ASSERT_FALSE(output.Documents.empty());
    EXPECT_EQ(output.Documents[0].Setup.Paper, PaperKind::Letter);
    EXPECT_EQ(output.Documents[0].Pages[0].Find("FormName"), nullptr);
}

TEST_P(PrintActionTest, DialogLayoutAndListsByMode) {
    const PrintDialogLayout one = LayoutForMode(modes::Ir8a);
    EXPECT_EQ(one.Caption, "IR8A Form Print Dialog");
    EXPECT_EQ(one.FirstOptionCaption, "Print on presealed envelop form ?");
    EXPECT_EQ(one.StaffExclusionCaption, "Staffs Excludes From IR8A Submission Run");
    EXPECT_TRUE(one.FirstOption && one.PostalCode && one.Ir8eHeading && one.EmployeeNumber &&
                one.FundChoice);
    EXPECT_TRUE(one.PrintOptionsGroup && one.PrintButton);
    // Mode Ir8a shows only the Print button. The list modes in the loop below show Preview
    // instead.
    EXPECT_FALSE(one.PreviewButton || one.GenerateButton);
    for (int mode : {modes::Medisave, modes::FormE, modes::Landscape}) {
        const PrintDialogLayout l = LayoutForMode(mode);
        EXPECT_FALSE(l.PrintOptionsGroup) << mode;
        EXPECT_TRUE(l.PreviewButton) << mode;
        EXPECT_FALSE(l.FirstOption || l.CurrentYearOnly || l.SupplementaryOnly) << mode;
        // The reports see the defaults: the IR8E box ticked, the others unticked.
        const PrintOptions o = InitialOptions(mode, session);
        EXPECT_TRUE(o.Ir8eHeading.Checked);
        EXPECT_FALSE(o.Presealed.Checked || o.SupplementaryOnly.Checked ||
                     o.CurrentYearOnly.Checked);
    }
    EXPECT_EQ(LayoutForMode(modes::Landscape).Caption, "IR8A Checking Report Print Dialog");
    EXPECT_EQ(LayoutForMode(modes::Ir8s).FirstOptionCaption,
              "Print CPF wages  exceeds 85,000 or Voluntary Contribution ?");
    EXPECT_FALSE(LayoutForMode(modes::Ir8s).ComputationGroup);
    EXPECT_FALSE(LayoutForMode(modes::GrandTotal).SortChoice);
    EXPECT_EQ(LayoutForMode(modes::Appendix8a).StaffExclusionCaption,
              "Staffs Excludes From Appendix 8A Submission Run");
    EXPECT_EQ(LayoutForMode(7).Caption, "IR8A Form Dialog");

    PrintOptions o = InitialOptions(modes::Ir8a, session);
    // The signature box is shown only when Presealed is ticked in an IR8A mode. Switching
    // PrintMode to Landscape hides it again with the tick still set.
    EXPECT_FALSE(SignatureBoxShown(o));
    o.Presealed.Checked = true;
    EXPECT_TRUE(SignatureBoxShown(o));
    o.PrintMode = modes::Landscape;
    EXPECT_FALSE(SignatureBoxShown(o));

    // Lookups: by number, or by name for any other sort; the grid by number.
    auto codes = [](const std::vector<ListEntry>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.Code;
        return out;
    };
    EXPECT_EQ(codes(LookupEmployees(Db(), session, SortEmpNo)),
              QStringList({"E001", "E002", "E003", "E006"}));
    EXPECT_EQ(codes(LookupEmployees(Db(), session, SortDepartment)),
              QStringList({"E003", "E002", "E006", "E001"}));
    // The clause binds D to HR. The grid applies it and leaves E001, E003 and E006.
    session.SelectionClause = {"EMPLOYEE.DEPARTMENT_CODE = :D", {{"D", "HR"}}};
    EXPECT_EQ(codes(GridEmployees(Db(), session)), QStringList({"E001", "E003", "E006"}));
    session.PayrollCompanyFilter = "SUB";  // the lookups leave the selection out then
    EXPECT_EQ(codes(LookupEmployees(Db(), session, SortEmpNo)).size(), 4);
}

YE_BOTH_STORES(PrintActionTest);
