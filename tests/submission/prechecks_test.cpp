// The checks before a submission run, on both stores: each stops the run while rows remain,
// the employee filter follows the user's selection as it stands, and the foreign address mark.

#include "submission/text/prechecks.h"
#include "tests/submission/submission_fixture.h"

#include <functional>

using namespace ye;
using namespace ye::submission;

namespace {

// Records what the checks open and lets a test repair the data while a window is "open".
class ScriptedWindows : public PrecheckWindows {
public:
    // Records one entry, "mapping:" followed by the unmapped codes joined by commas (codes XX and
    // YY give "mapping:XX,YY"). If a test set Repair, it then runs it with a fixed caption, so the
    // data can change while the window counts as open.
    void OpenNationalityMapping(const std::vector<UnmappedCode>& unmapped) override {
        QStringList codes;
        for (const auto& u : unmapped) codes << u.Code;
        Opened << "mapping:" + codes.join(",");
        if (Repair) Repair(QStringLiteral("Nationality Code Setup (mapping)"));
    }
    // Keeps the caption and the whole spec, so a test can later run the grid's Condition through
    // Listed. Repair runs after the recording, so Opened shows the window even when the repair
    // lets the run pass.
    void OpenEmployeeGrid(const EmployeeGridSpec& grid) override {
        Opened << grid.Caption;
        Grids.push_back(grid);
        if (Repair) Repair(grid.Caption);
    }
    // One entry per window, in the order the checks opened them.
    QStringList Opened;
    std::vector<EmployeeGridSpec> Grids;
    // Empty unless a test sets it; then a window changes nothing and the check behind it stays
    // failing.
    std::function<void(const QString& caption)> Repair;
};

class PrecheckTest : public ye::test::SubmissionCompany {
protected:
    // Clears the prompter first, so Texts shows only this run's messages. The result is that of
    // RunSubmissionPrechecks: true in the clean case, false when a check stopped the run.
    bool RunChecks(ScriptedWindows& windows) {
        prompter.Clear();
        return RunSubmissionPrechecks(Db(), session, prompter, windows);
    }
    // Answers which employees a grid would show. It appends WhereText of the grid's Condition to a
    // plain EMPLOYEE select and binds the condition's Params, sorted by EMP_NO. The filter is thus
    // checked against the data rather than by comparing SQL text.
    QStringList Listed(const EmployeeGridSpec& grid) {
        QStringList out;
        for (const Row& r : SelectRows(Db(),
                                       "SELECT EMP_NO FROM EMPLOYEE" + WhereText(grid.Condition) +
                                           " ORDER BY EMP_NO",
                                       grid.Condition.Params))
            out << r.Text("EMP_NO");
        return out;
    }
    RecordingPrompter prompter;
};
// Instantiates the parameterised fixture, so each TEST_P below runs on both stores.
YE_BOTH_STORES(PrecheckTest);

// The fixture's company data passes every check as it stands, so the run passes without opening a
// window or showing a prompt.
TEST_P(PrecheckTest, CleanDataOpensNothing) {
    ScriptedWindows windows;
    EXPECT_TRUE(RunChecks(windows));
    EXPECT_TRUE(windows.Opened.isEmpty());
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
}

// Each case breaks one field of E002 and names an update that makes that check pass again. The
// cases run one after another on the same data, so each repair must leave E002 in a state the
// later cases start from.
TEST_P(PrecheckTest, EachCheckStopsTheRunWhileRowsRemain) {
    const struct {
        const char* name;
        const char* breakIt;
        const char* repair;
        const char* window;
        const char* stop;
    } cases[] = {
        {"nationality", "UPDATE EMPLOYEE SET NATIONAL_CODE = 'SPR' WHERE EMP_NO = 'E002'",
         "UPDATE EMPLOYEE SET NATIONAL_CODE = 'MY' WHERE EMP_NO = 'E002'", "Nationality Code Setup",
         "Please setup the National code to continue the IRAS submission!"},
        {"FIN number", "UPDATE EMPLOYEE SET NEW_IC = 'G1234567X' WHERE EMP_NO = 'E002'",
         "UPDATE EMPLOYEE SET INCOME_TAX_AC_NO = 'G1234567X' WHERE EMP_NO = 'E002'",
         "Update Fin Number Dialog",
         "Please setup the Fin Number are updated to continue the IRAS submission!"},
        {"gender", "UPDATE EMPLOYEE SET SEX = NULL WHERE EMP_NO = 'E002'",
         "UPDATE EMPLOYEE SET SEX = 'F' WHERE EMP_NO = 'E002'", "Update Gender Dialog",
         "Please fill in Gender to continue the IRAS submission!"},
        {"address", "UPDATE EMPLOYEE SET POSTAL_CODE = NULL WHERE EMP_NO = 'E002'",
         "UPDATE EMPLOYEE SET POSTAL_CODE = '238823' WHERE EMP_NO = 'E002'",
         "Update Address Dialog", "Please fill in Address to continue the IRAS submission!"},
        {"no address line", "UPDATE EMPLOYEE SET ADDR1 = NULL WHERE EMP_NO = 'E002'",
         "UPDATE EMPLOYEE SET ADDR2 = 'Block 5' WHERE EMP_NO = 'E002'", "Update Address Dialog",
         "Please fill in Address to continue the IRAS submission!"},
    };
    for (const auto& c : cases) {
        Execute(Db(), c.breakIt);
        // untouched leaves Repair empty, so the broken row is still there when the window closes.
        ScriptedWindows untouched;
        EXPECT_FALSE(RunChecks(untouched)) << c.name;
        EXPECT_EQ(untouched.Opened, QStringList({c.window})) << c.name;
        ASSERT_EQ(untouched.Grids.size(), 1u) << c.name;
        // The grid's condition must pick out only the broken employee, not the whole company.
        EXPECT_EQ(Listed(untouched.Grids[0]), QStringList({"E002"})) << c.name;
        EXPECT_EQ(prompter.Texts(), QStringList({c.stop})) << c.name;

        // The repair happens while the window is open, so the run can only pass if the check looks
        // at the rows again after the window closes.
        ScriptedWindows repairing;
        repairing.Repair = [&](const QString&) { Execute(Db(), c.repair); };
        EXPECT_TRUE(RunChecks(repairing)) << c.name;
        // The window still opens once: the data is broken when the check first looks.
        EXPECT_EQ(repairing.Opened, QStringList({c.window})) << c.name;
        EXPECT_TRUE(prompter.Texts().isEmpty()) << c.name;
    }
}

// XX gets no N1CLAIM at all, while YY gets it as the empty text.
TEST_P(PrecheckTest, UnmappedNationalityCodesOpenTheMapping) {
    Insert("CODE", {{"CODE", "XX"}, {"CATEGORY", "NAT"}, {"DESC", "Unknown"}});
    Insert("CODE", {{"CODE", "YY"}, {"CATEGORY", "NAT"}, {"DESC", "Cleared"}, {"N1CLAIM", ""}});
    ScriptedWindows untouched;
    EXPECT_FALSE(RunChecks(untouched));
    // A mapping cleared to the empty text is not NULL: only the code never mapped is listed.
    EXPECT_EQ(untouched.Opened, QStringList({"mapping:XX"}));
    // The first prompt comes before the mapping window. The second is the stop message, because XX
    // is still unmapped after the window closes.
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Nationlity code not defined. Please setup the IRAS code!",
                           "Please setup the IRAS code to continue the IRAS submission!"}));

    ScriptedWindows repairing;
    repairing.Repair = [&](const QString&) {
        Execute(Db(), "UPDATE CODE SET N1CLAIM = '999' WHERE CODE = 'XX'");
    };
    // Once the repair gives XX an N1CLAIM value, only the first prompt remains: it is shown before
    // the window opens, and no stop message follows.
    EXPECT_TRUE(RunChecks(repairing));
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Nationlity code not defined. Please setup the IRAS code!"}));
}

TEST_P(PrecheckTest, TheChecksKeepTheirNullSemanticsAndPeriod) {
    // NEW_IC NULL: his ID comes from a work pass; the FIN check does not select him.
    Execute(
        Db(),
        "UPDATE EMPLOYEE SET NEW_IC = NULL, EMP_PASS_AC_NO = 'W 1234567' WHERE EMP_NO = 'E002'");
    // Outside the period: last paid before the year before, or hired after the year.
    Insert("EMPLOYEE", {{"EMP_NO", "E003"},
                        {"LAST_PAYMENT_DATE", QDate(2012, 12, 31)},
                        {"HIRED_DATE", QDate(2010, 1, 1)}});
    // E003 and E004 lack gender and the other checked fields, so either one would be listed by a
    // check if it counted as inside the period.
    Insert("EMPLOYEE", {{"EMP_NO", "E004"}, {"HIRED_DATE", QDate(2015, 1, 1)}});
    // Paid in the year before: inside, and caught by the gender check.
    Insert("EMPLOYEE", {{"EMP_NO", "E005"},
                        {"LAST_PAYMENT_DATE", QDate(2013, 1, 1)},
                        {"HIRED_DATE", QDate(2010, 1, 1)},
                        {"NATIONAL_CODE", "SG"},
                        {"NEW_IC", "S1111111D"},
                        {"ADDR1", "x"},
                        {"POSTAL_CODE", "111111"}});
    // Only the gender window opens. E002 passes the FIN check through its work pass, and E003 and
    // E004 fall outside the period.
    ScriptedWindows windows;
    EXPECT_FALSE(RunChecks(windows));
    EXPECT_EQ(windows.Opened, QStringList({"Update Gender Dialog"}));
    // The grid lists E005 alone, so its condition carries the same period as the check.
    EXPECT_EQ(Listed(windows.Grids[0]), QStringList({"E005"}));
}

TEST_P(PrecheckTest, TheFilterFollowsTheSelectionAsItStands) {
    // The three new employees have every checked field except gender, so the gender check is the
    // one that catches them.
    for (const char* no : {"E011", "E012", "E013"})
        Insert("EMPLOYEE", {{"EMP_NO", no},
                            {"HIRED_DATE", QDate(2010, 1, 1)},
                            {"NATIONAL_CODE", "SG"},
                            {"NEW_IC", "S1111111D"},
                            {"ADDR1", "x"},
                            {"POSTAL_CODE", "111111"}});
    // E011 and E012 get different departments; this test gives E013 none.
    Execute(Db(), "UPDATE EMPLOYEE SET DEPARTMENT_CODE = 'NOTES' WHERE EMP_NO = 'E011'");
    Execute(Db(), "UPDATE EMPLOYEE SET DEPARTMENT_CODE = 'IT' WHERE EMP_NO = 'E012'");
    // The EMPSERV rows tie all three to user ANN, which the last part of the test relies on.
    for (const char* no : {"E011", "E012", "E013"})
        Insert("EMPSERV", {{"EMP_NO", no}, {"USERID", "ANN"}});
    // Each case sets SelectionClause and names the employees the gender grid must list. An empty
    // list means the run passes and opens nothing.
    const struct {
        const char* name;
        SqlClause selection;
        QStringList listed;
    } cases[] = {
        {"no selection: everybody", {}, {"E011", "E012", "E013"}},
        {"a NOT selection: the employees it matches",
         {"NOT (EMPLOYEE.DEPARTMENT_CODE = :D)", {{"D", "NOTES"}}},
         {"E012"}},
        {"a value holding NOT is not rewritten",
         {"EMPLOYEE.DEPARTMENT_CODE = :D", {{"D", "NOTES"}}},
         {"E011"}},
        {"<> as it stands", {"EMPLOYEE.DEPARTMENT_CODE <> :D", {{"D", "IT"}}}, {"E011"}},
        {"a quote in a value is bound", {"EMPLOYEE.DEPARTMENT_CODE = :D", {{"D", "O'BRIEN"}}}, {}},
        {"a selection that matches nobody lists nobody",
         {"EMPLOYEE.DEPARTMENT_CODE = :D", {{"D", "NONE"}}},
         {}},
    };
    for (const auto& c : cases) {
        session.SelectionClause = c.selection;
        ScriptedWindows windows;
        const bool passed = RunChecks(windows);
        // When no grid opened, listed stays empty, matching the cases that expect nobody.
        const QStringList listed = windows.Grids.empty() ? QStringList() : Listed(windows.Grids[0]);
        EXPECT_EQ(listed, c.listed) << c.name;
        // The run passes exactly when the grid would list nobody.
        EXPECT_EQ(passed, c.listed.isEmpty()) << c.name;
        if (!c.listed.isEmpty()) {
            EXPECT_EQ(windows.Opened, QStringList({"Update Gender Dialog"})) << c.name;
        }
    }
    // The user's restriction counts too, and only his employees are listed.
    session.SelectionClause = {};
    // The clause binds FROM_NO instead of splicing it in. With EMP_NO >= E012, E011 drops out.
    session.UserQueryClause = {"EMPLOYEE.EMP_NO >= :FROM_NO", {{"FROM_NO", "E012"}}};
    // This test inserts no EMPSERV rows for BOB, and with his id the run passes.
    session.UserId = "BOB";
    ScriptedWindows windows;
    EXPECT_TRUE(RunChecks(windows));
    session.UserId = "ANN";
    // windows is reused, so Grids.back() below is the grid of this second run.
    EXPECT_FALSE(RunChecks(windows));
    // E012 and E013 meet the clause and both belong to ANN.
    EXPECT_EQ(Listed(windows.Grids.back()), QStringList({"E012", "E013"}));
}

// P01's six digits stay unmarked. " 56012" trims to five characters and is marked, as are a NULL
// and a seven-character code with letters. P05, last paid in mid-2012, lies outside the period and
// keeps its five-digit code unmarked.
TEST_P(PrecheckTest, ForeignAddressesAreMarkedByTheTrimmedPostalCode) {
    const struct {
        const char* no;
        QVariant postal;
        QDate lastPaid;
        const char* mark;
    } cases[] = {
        {"P01", "560123", {}, ""},
        {"P02", " 56012", {}, "F"},
        {"P03", QVariant(), {}, "F"},
        {"P04", "SW1A2AA", {}, "F"},
        {"P05", "12345", QDate(2012, 6, 30), ""},
    };
    for (const auto& c : cases)
        Insert("EMPLOYEE", {{"EMP_NO", c.no},
                            {"POSTAL_CODE", c.postal},
                            {"LAST_PAYMENT_DATE", c.lastPaid},
                            {"HIRED_DATE", QDate(2010, 1, 1)}});
    // The count of rows marked is 3: P02, P03 and P04.
    EXPECT_EQ(MarkForeignAddresses(Db(), session), 3);
    // Reads IS_EA_OLD back for each employee; unmarked rows read as the empty text.
    for (const auto& c : cases)
        EXPECT_EQ(SelectOne(Db(), "SELECT IS_EA_OLD FROM EMPLOYEE WHERE EMP_NO = :E", {{"E", c.no}})
                      .Text("IS_EA_OLD"),
                  c.mark)
            << c.no;
}

}  // namespace
