// Login outcomes, employee preparation and selections on the small company, on both stores.

#include "app/employees.h"
#include "app/login.h"
#include "app/main_window.h"
#include "app/passwords.h"
#include "app/query_clause.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "tests/support/small_company.h"
#include "tests/support/test_store.h"

#include <gtest/gtest.h>

using namespace ye;

namespace {

// Each test fills the small company on the store chosen by the test parameter and keeps one
// session and one recording prompter for all its presses.
class LoginTest : public ye::test::TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // If the store is skipped or the base setup already failed, the company is not filled.
        if (IsSkipped() || HasFailure()) return;
        ye::test::FillSmallCompany(Db());
    }
    // Every press uses the same login date, which the session's PrintDate takes on.
    LoginStep Press(LoginService& login, const QString& id, const QString& password) {
        return login.PressLogin(id, password, QDate(2015, 2, 27), session);
    }
    // An empty maintenance hash is the default.
    LoginService Service(QString maintenanceHash = {}) {
        return LoginService(Db(), prompter, {maintenanceHash, 2});
    }
    // Logs in and prepares the user's rows, as opening the company does.
    void LogIn(const QString& id, const QString& password) {
        LoginService login = Service();
        ASSERT_EQ(Press(login, id, password), LoginStep::Accepted)
            << prompter.Texts().join("|").toStdString();
        SilentProgress progress;
        ASSERT_TRUE(PrepareUserEmployees(Db(), session, progress, prompter));
    }

    SessionContext session;
    RecordingPrompter prompter;
};
YE_BOTH_STORES(LoginTest);

// Each case expects a login step and at most one message. "" in the table means the prompter must
// record nothing.
TEST_P(LoginTest, EachOutcomeShowsItsMessage) {
    struct Case {
        const char* name;
        const char* id;
        const char* password;
        LoginStep step;
        const char* message;  // "" for none
    };
    const Case cases[] = {
        {"PASS user", "BOB", "bob-pass", LoginStep::Accepted, ""},
        {"PASS user, wrong password", "BOB", "nope", LoginStep::Stay, "Invalid Pasword !"},
        {"unknown ID", "ZED", "x", LoginStep::Stay, "Invalid ID !"},
        {"MASTER", "MASTER", "master-pass", LoginStep::Accepted, ""},
        {"MASTER, wrong password", "MASTER", "x", LoginStep::Stay, "Invalid ID !"},
        {"MASTER, empty password", "MASTER", "", LoginStep::Stay, "Invalid ID !"},
        {"maintenance login without its setting", "VUDURAZE", "", LoginStep::Stay, "Invalid ID !"},
        {"both menus denied", "CAT", "cat-pass", LoginStep::Stay,
         "Sorry, You do not have the access right to run the IRAS program!"},
    };
    for (const auto& c : cases) {
        prompter.Clear();
        // A fresh service for each case keeps failed presses of one case from counting against the
        // next.
        LoginService login = Service();
        EXPECT_EQ(Press(login, c.id, c.password), c.step) << c.name;
        EXPECT_EQ(prompter.Texts(),
                  QString(c.message).isEmpty() ? QStringList() : QStringList{c.message})
            << c.name;
    }
    // The date checked here was written by the accepted cases. It is still there after the later
    // refusals.
    EXPECT_EQ(session.PrintDate, QDate(2015, 2, 27));
}

TEST_P(LoginTest, FourthPressClosesWithoutLogin) {
    LoginService login = Service();
    // Three refused presses keep the dialog open.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Press(login, "BOB", "wrong"), LoginStep::Stay);
    // The fourth press logs out even with the right password.
    EXPECT_EQ(Press(login, "BOB", "bob-pass"), LoginStep::LoggedOut);
    // Reset clears the press count, so the next right press is accepted.
    login.Reset();
    EXPECT_EQ(Press(login, "BOB", "bob-pass"), LoginStep::Accepted);
}

TEST_P(LoginTest, MasterNeedsTheYearRowAndMaintenanceNeedsItsSetting) {
    // Without the PAYPARA1 row, MASTER is refused with the same message as an unknown ID.
    Execute(Db(), "DELETE FROM PAYPARA1");
    LoginService login = Service();
    EXPECT_EQ(Press(login, "MASTER", "master-pass"), LoginStep::Stay);
    EXPECT_EQ(prompter.Texts().last(), "Invalid ID !");

    // The maintenance ID is accepted only when the configured value is the hash of the typed
    // password.
    LoginService maintenance = Service(HashPassword("1234abcd56"));
    EXPECT_EQ(Press(maintenance, "VUDURAZE", "wrong"), LoginStep::Stay);
    EXPECT_EQ(Press(maintenance, "VUDURAZE", "1234abcd56"), LoginStep::Accepted);
    EXPECT_EQ(session.UserId, "VUDURAZE");
    // A clear value in the setting is not accepted: it must be a hash.
    LoginService clear = Service("1234abcd56");
    EXPECT_EQ(Press(clear, "VUDURAZE", "1234abcd56"), LoginStep::Stay);
}

TEST_P(LoginTest, RightsPrinterAndRestrictionsOfPassUsers) {
    LoginService login = Service();
    ASSERT_EQ(Press(login, "BOB", "bob-pass"), LoginStep::Accepted);
    EXPECT_EQ(session.UserId, "BOB");
    EXPECT_TRUE(session.HideWageRight);
    EXPECT_FALSE(session.ViewDataRight);
    EXPECT_TRUE(session.AuditRight);
    // The trailing comment gives the expected case: the stored printer number is beyond the
    // installed printers, so the index is -1.
    EXPECT_EQ(session.PrinterIndex, -1);  // printer 5 of 2 installed: the default printer
    EXPECT_TRUE(session.UserQueryClause.IsEmpty());
    EXPECT_TRUE(session.UserExclusionClause.IsEmpty());

    // Setting printer 1 in PASS changes the session index on the next press.
    Execute(Db(), "UPDATE PASS SET printer = 1 WHERE ID = 'BOB'");
    ASSERT_EQ(Press(login, "BOB", "bob-pass"), LoginStep::Accepted);
    EXPECT_EQ(session.PrinterIndex, 1);

    // An accepted MASTER press on the same session clears the rights BOB left there.
    ASSERT_EQ(Press(login, "MASTER", "master-pass"), LoginStep::Accepted);
    EXPECT_FALSE(session.HideWageRight || session.ViewDataRight || session.AuditRight);
    EXPECT_TRUE(session.UserQueryClause.IsEmpty());
}

TEST_P(LoginTest, ClearPasswordsAreReplacedByHashesAtTheFirstLogin) {
    LoginService login = Service();
    // A PASS user and MASTER are both pressed once so that both stored clear passwords are
    // replaced.
    ASSERT_EQ(Press(login, "ANN", "ann-pass"), LoginStep::Accepted);
    login.Reset();
    ASSERT_EQ(Press(login, "MASTER", "master-pass"), LoginStep::Accepted);
    login.Reset();
    const QString ann =
        SelectOne(Db(), "SELECT PASSWORD FROM PASS WHERE ID = 'ANN'").Text("PASSWORD");
    const QString master = SelectOne(Db(), "SELECT MASTER FROM PAYPARA1").Text("MASTER");
    // The stored values now carry the "$y$" prefix and no longer contain the clear password.
    EXPECT_TRUE(ann.startsWith("$y$")) << ann.toStdString();
    EXPECT_TRUE(master.startsWith("$y$"));
    EXPECT_FALSE(ann.contains("ann-pass"));
    EXPECT_EQ(Press(login, "ANN", "ann-pass"), LoginStep::Accepted);
    // The hashed comparison is case-sensitive, so the upper-cased password is refused.
    EXPECT_EQ(Press(login, "ANN", "ANN-PASS"), LoginStep::Stay);
    login.Reset();
    // A refused user's clear password stays as it was: nothing is written on a refusal.
    EXPECT_EQ(Press(login, "CAT", "cat-pass"), LoginStep::Stay);
    EXPECT_EQ(SelectOne(Db(), "SELECT PASSWORD FROM PASS WHERE ID = 'CAT'").Text("PASSWORD"),
              "cat-pass");
}

TEST_P(LoginTest, TalvernAddsTheBranchRestriction) {
    // This CUSTOM row switches on the branch restriction. The new employee E007 in branch SECOND
    // is then the one left out.
    InsertRow(Db(), "CUSTOM",
              {{"MODULE", "CUSTOMID1"}, {"PARAMETER", "TALVERN"}, {"PARAMETER_VALUE", "TALVERN"}});
    InsertRow(Db(), "EMPLOYEE",
              {{"EMP_NO", "E007"}, {"HIRED_DATE", QDate(2012, 1, 1)}, {"BRANCH_CODE", "SECOND"}});
    LoginService login = Service();
    ASSERT_EQ(Press(login, "MASTER", "master-pass"), LoginStep::Accepted);
    // MASTER's login shows the restriction clause it built, as a "Query :" message.
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Query :  and (branch_code<>'SECOND' OR branch_code IS NULL) "}));
    SilentProgress progress;
    ASSERT_TRUE(PrepareUserEmployees(Db(), session, progress, prompter));
    // E007 is missing from the visible list. The other employees match the list MASTER sees
    // without the restriction.
    EXPECT_EQ(VisibleEmployees(Db(), session), QStringList({"E001", "E002", "E003", "E006"}));
    prompter.Clear();
    // A PASS user gets the same restriction in its query clause, but no message is shown.
    ASSERT_EQ(Press(login, "BOB", "bob-pass"), LoginStep::Accepted);
    EXPECT_TRUE(prompter.Texts().isEmpty());
    EXPECT_FALSE(session.UserQueryClause.IsEmpty());
}

TEST_P(LoginTest, PreparedRowsCarryAgeServiceAndLatestProgression) {
    // Preparation writes one EMPSERV row for each employee kept for the user.
    LogIn("MASTER", "master-pass");
    const Row e1 =
        SelectOne(Db(), "SELECT * FROM EMPSERV WHERE EMP_NO = 'E001' AND USERID = 'MASTER'");
    // The age is kept as a fraction of years, not a whole number.
    EXPECT_DOUBLE_EQ(e1.Float("AGE"), 34.25);
    EXPECT_EQ(e1.Text("OCCUPATION"), "MGR");
    EXPECT_EQ(e1.Amount("NEW_SALARY"), Money::Dollars(4000));
    EXPECT_EQ(e1.Amount("INCREMENT_SALARY"), Money::Dollars(1000));
    EXPECT_EQ(e1.Date("EFFECTIVE_DATE"), QDate(2014, 6, 15));
    EXPECT_EQ(e1.Date("PAYMENT_DATE"), QDate(2014, 7, 1));
    const Row e2 = SelectOne(Db(), "SELECT * FROM EMPSERV WHERE EMP_NO = 'E002'");
    EXPECT_DOUBLE_EQ(e2.Float("AGE"), 35.0);  // born December 1980: 34 + 1.00
    EXPECT_DOUBLE_EQ(e2.Float("LEN_OF_SVS_MTH"), 12.0);
    EXPECT_DOUBLE_EQ(e2.Float("LEN_OF_SVS_YRS"), 1.0);
    // When the latest progression has no occupation, the occupation comes from elsewhere, here
    // "CLERK".
    EXPECT_EQ(e2.Text("OCCUPATION"), "CLERK");  // no occupation in the progression
    // E004 and E005 get no EMPSERV row and are not in the visible list either.
    EXPECT_TRUE(SelectOne(Db(), "SELECT * FROM EMPSERV WHERE EMP_NO = 'E004'").IsEmpty());
    EXPECT_TRUE(SelectOne(Db(), "SELECT * FROM EMPSERV WHERE EMP_NO = 'E005'").IsEmpty());
    EXPECT_EQ(VisibleEmployees(Db(), session), QStringList({"E001", "E002", "E003", "E006"}));
}

TEST_P(LoginTest, StoppingThePreparationLeavesTheRestAsItWas) {
    LoginService login = Service();
    ASSERT_EQ(Press(login, "MASTER", "master-pass"), LoginStep::Accepted);
    // The E006 row exists before preparation starts, with an AGE that preparation would not
    // produce.
    InsertRow(Db(), "EMPSERV", {{"EMP_NO", "E006"}, {"USERID", "MASTER"}, {"AGE", 99}});
    // Stopping at the third step leaves E001 and E002 written. The E006 row from before is neither
    // removed nor rewritten.
    StoppingProgress progress(3);  // E001 and E002 are done, then the user stops
    // A stopped preparation still returns true.
    ASSERT_TRUE(PrepareUserEmployees(Db(), session, progress, prompter));
    // Three rows remain: the two prepared ones and the old E006 row, whose AGE is still 99.
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM EMPSERV WHERE USERID = 'MASTER'").size(), 3u);
    EXPECT_DOUBLE_EQ(SelectOne(Db(), "SELECT AGE FROM EMPSERV WHERE EMP_NO = 'E006'").Float("AGE"),
                     99.0);
}

TEST_P(LoginTest, RestrictedUserSeesHisDepartmentAndSelectionsNarrowIt) {
    LogIn("ANN", "ann-pass");
    // ANN's restriction limits the visible list to three employees.
    EXPECT_EQ(VisibleEmployees(Db(), session), QStringList({"E001", "E003", "E006"}));
    EXPECT_EQ(SelectionStatusText(session), "Query : ALL (AR)");
    // Each saved selection is combined with the restriction by AND, so it can only narrow the
    // list.
    ApplySavedSelection(Db(), session, "OLDIES", "Above fifty", prompter);
    EXPECT_EQ(VisibleEmployees(Db(), session), QStringList({"E003"}));
    ApplySavedSelection(Db(), session, "ITONLY", "IT department", prompter);
    EXPECT_TRUE(
        VisibleEmployees(Db(), session).isEmpty());  // the selection cannot widen the restriction
    // The "TERM" selection with an empty title leaves E003 visible.
    ApplySavedSelection(Db(), session, "TERM", "", prompter);
    EXPECT_EQ(VisibleEmployees(Db(), session), QStringList({"E003"}));
    // None of the selections in this test showed a message.
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
}

TEST_P(LoginTest, AQuoteInAConditionValueSelectsNobody) {
    LogIn("MASTER", "master-pass");
    // The "INJECT" condition's value holds a quote. It matches no employee and no message is
    // shown.
    ApplySavedSelection(Db(), session, "INJECT", "", prompter);
    EXPECT_TRUE(VisibleEmployees(Db(), session).isEmpty());
    EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_P(LoginTest, ExclusionAndHideWageClauses) {
    LogIn("ANN", "ann-pass");
    // The exclusion clause is built from ANN's hide-wage flag and exclusion clause. It starts with
    // "NOT (", so the employees it lists are the ones removed.
    const SqlClause exclusion = HideWageClause(session.HideWageFlag, session.UserExclusionClause);
    EXPECT_TRUE(exclusion.Text.startsWith("NOT ("));
    auto select = [&](const SqlClause& clause) {
        QStringList out;
        for (const Row& r : SelectRows(
                 Db(), "SELECT EMP_NO FROM EMPLOYEE" + WhereText(clause) + " ORDER BY EMP_NO",
                 clause.Params))
            out << r.Text("EMP_NO");
        return out;
    };
    // With this clause, E006 is the employee left out.
    EXPECT_EQ(select(exclusion), QStringList({"E001", "E002", "E003", "E004", "E005"}));
    // "T": employees whose HIDE_WAGE is "T" are left out; an empty or null one counts as shown.
    EXPECT_EQ(select(HideWageClause("T", {})),
              QStringList({"E001", "E003", "E004", "E005", "E006"}));
    // Flag "N" yields an empty clause even when an exclusion is given.
    EXPECT_TRUE(HideWageClause("N", exclusion).IsEmpty());
    // Negating an empty clause gives an empty clause, not "NOT ()".
    EXPECT_TRUE(NotClause({}).IsEmpty());
}

TEST_P(LoginTest, ConditionRowsThatFailTheChecksSelectNobody) {
    LogIn("MASTER", "master-pass");
    struct Case {
        const char* name;
        ConditionRow row;
        const char* reason;
    };
    auto row = [](const char* status, const char* field, const char* op, const char* value,
                  const char* status2, const char* type) {
        ConditionRow r;
        r.Id = 1;
        r.Status = status;
        r.Field = field;
        r.Op = op;
        r.Value = value;
        r.Status2 = status2;
        r.Type = type;
        return r;
    };
    // Each bad row must empty the visible list and record exactly one message that contains the
    // listed reason.
    const Case cases[] = {
        {"unknown field", row("", "EMP_NO; DROP TABLE PASS", "=", "x", "", "A"),
         "is not an employee column"},
        {"operator outside the list", row("", "EMP_NO", "= 1 OR", "x", "", "A"), "is not allowed"},
        {"text in the brackets", row("( 1=1 OR", "EMP_NO", "=", "x", "", "A"), "opening brackets"},
        {"unpaired bracket", row("(", "EMP_NO", "=", "x", "", "A"), "do not pair up"},
        {"number that is not", row("", "AGE", ">", "50 OR 1=1", "", "N"), "is not a number"},
        {"date that is not", row("", "HIRED_DATE", ">", "31/02/2014", "", "D"), "is not a date"},
        {"year that is not digits", row("", "HIRED_DATE", "=", "YEAR 20x4", "", "D"),
         "is not a number"},
    };
    for (const auto& c : cases) {
        prompter.Clear();
        // Only one condition row is checked per case. The clause goes into the session's
        // selection, which VisibleEmployees then applies.
        session.SelectionClause = BuildConditionClause(Db(), {c.row}, "T", "CHECK", prompter);
        EXPECT_TRUE(VisibleEmployees(Db(), session).isEmpty()) << c.name;
        ASSERT_EQ(prompter.Texts().size(), 1) << c.name;
        EXPECT_TRUE(prompter.Texts().first().contains(c.reason))
            << c.name << ": " << prompter.Texts().first().toStdString();
    }
    // Date forms that work: a year part, a whole date, an empty value for "not set"; and two
    // rows joined by AND inside one pair of brackets.
    struct Good {
        std::vector<ConditionRow> rows;
        QStringList want;
    };
    // The first row opens two brackets and closes one. The second row closes the other, so the
    // pair encloses both rows. Relation "AND" on the first row joins it to the next.
    ConditionRow hrFirst = row("((", "DEPARTMENT", "=", "HR", ")", "A");
    hrFirst.Relation = "AND";
    ConditionRow underForty = row("", "AGE", "<", "40", ")", "F");
    // The second row gets its own Id, distinct from the first row's Id 1.
    underForty.Id = 2;
    // Each good case must record no message and give exactly the listed employees, in EMP_NO
    // order.
    const Good good[] = {
        {{row("", "HIRED_DATE", "=", "YEAR 2014", "", "D")}, {"E002"}},
        {{row("", "DOB", "=", "MONTH 12", "", "D")}, {"E002"}},
        {{row("", "HIRED_DATE", ">=", "01/07/2013", "", "D")}, {"E002", "E006"}},
        {{row("", "TERMINATION_DATE", "=", "", "", "D")}, {"E001", "E002", "E006"}},
        {{hrFirst, underForty}, {"E001", "E006"}},
    };
    for (const auto& g : good) {
        prompter.Clear();
        const auto& rows = g.rows;
        session.SelectionClause = BuildConditionClause(Db(), rows, "T", "CHECK", prompter);
        EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
        EXPECT_EQ(VisibleEmployees(Db(), session), g.want)
            << session.SelectionClause.Text.toStdString();
    }
}

}  // namespace
