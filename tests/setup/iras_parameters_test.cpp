// IRAS parameters: what opening the setup does to the year's rows, the rules while it is open,
// and the closing checks with their questions, in their order.

#include "data/query.h"
#include "setup/iras_parameters.h"
#include "tests/support/test_store.h"

using namespace ye;

namespace {

// Stands in for the IR8A module starter so closing can be checked without the module's own work:
// each CreateAndRelease call only adds one to Calls, and a test reads Calls to see whether, and
// how often, a save started the module.
class CountingModule : public Ir8aModuleStarter {
public:
    void CreateAndRelease(Connection&, const SessionContext&, Prompter&) override { ++Calls; }
    int Calls = 0;
};

// Parameterised fixture on top of TestCompany; YE_BOTH_STORES at the end of the file instantiates
// every TEST_P below, so each body runs once per store it names.
class IrasParameterTest : public ye::test::TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // Returns before touching the session when the base SetUp skipped or failed, so a test
        // body never runs against a store that did not open.
        if (IsSkipped() || HasFailure()) return;
        session.UserId = "MASTER";
    }
    // Reads the whole IR8APARA row of one year, or an empty Row when the year has none; the tests
    // call it after opening or closing to see what reached the store.
    Row Stored(const QString& year) {
        return SelectOne(Db(), "SELECT * FROM IR8APARA WHERE YEAR = :Y", {{"Y", year}});
    }
    // A complete row of the year that passes every check.
    void CompleteYear() {
        // The YEAR 9998 row holds the reference INCLUDE2 flag apart from the 2014 row; it starts
        // at "F" here so later checks can tell whether opening or saving rewrote it.
        Insert("IR8APARA", {{"YEAR", "9998"}, {"INCLUDE2", "F"}});
        Insert("IR8APARA", {{"YEAR", "2014"},
                            {"COMPANY_TYPE", "6"},
                            {"PAYER_ID", "8"},
                            {"IS_CONVERTED", "T"},
                            {"CONVERTPERIOD", "201406"},
                            {"AUTHORISED_PERSON", "Tan Ah Kow"},
                            {"DESIGNATION", "Director"},
                            {"EMAIL_ADDR", "hr@small.com.sg"},
                            {"INCLUDE2", "F"}});
    }

    SessionContext session;
    RecordingPrompter prompter;
    CountingModule module;
};

// Only a 2013 row exists, so opening must create both the 9998 reference row and the 2014 row.
TEST_P(IrasParameterTest, FirstUseOfTheYearStartsTheRowFromLastYearWithItsDefaults) {
    Insert("IR8APARA", {{"YEAR", "2013"},
                        {"COMPANY_TYPE", "5"},
                        {"PAYER_ID", "A"},
                        {"AUTHORISED_PERSON", "Old Boss"},
                        {"NSP1", "NS13"}});
    // Opening alone writes to the store; the state it returns is what the window would show.
    const IrasParameterState s = OpenIrasParameters(Db(), session);

    const Row reference = Stored("9998");
    ASSERT_FALSE(reference.IsEmpty());
    // A reference row created by opening starts with INCLUDE2 "T", and the state carries the same
    // value.
    EXPECT_EQ(reference.Text("INCLUDE2"), "T");
    EXPECT_EQ(s.ReferenceInclude2, "T");

    const Row r = Stored("2014");
    ASSERT_FALSE(r.IsEmpty());
    // COMPANY_TYPE and PAYER_ID come over from the 2013 row, while AUTHORISED_PERSON and NSP1 do
    // not: "Old Boss" and "NS13" give way to "" and "NSP". The periods run over basis year 2014,
    // so 201401 starts and 201412 ends each range.
    const std::pair<const char*, const char*> texts[] = {
        {"COMPANY_TYPE", "5"},       {"PAYER_ID", "A"},
        {"COMM_PAYMENT", "M"},       {"PAID_1997_1998", "F"},
        {"INCLUDE1", "F"},           {"BONUS_PAID_1999", "F"},
        {"INCLUDE2", "F"},           {"IS_CONVERTED", "F"},
        {"INCOME_TAX", "F"},         {"NSP1", "NSP"},
        {"COMM_PERIOD1", "201401"},  {"BONUS_FROM", "201401"},
        {"COMM_PERIOD2", "201412"},  {"BONUS_TO", "201412"},
        {"CONVERTPERIOD", "201412"}, {"AUTHORISED_PERSON", ""},
    };
    for (const auto& [column, value] : texts) EXPECT_EQ(r.Text(column), value) << column;
    // The 1997 bonus date is the last day of the year before the basis year; the 1998 bonus and
    // director approval dates are the last day of 2014.
    EXPECT_EQ(r.Date("1997_BONUS_DECLARED"), QDate(2013, 12, 31));
    EXPECT_EQ(r.Date("1998_BONUS_DECLARED"), QDate(2014, 12, 31));
    EXPECT_EQ(r.Date("DIRECTOR_APPROVAL"), QDate(2014, 12, 31));
    // Values filled in by opening are the starting point, not user edits, so closing straight
    // after opening has nothing to ask.
    EXPECT_FALSE(s.Changed());
    EXPECT_TRUE(s.ComputeResidence);
    // Twelve selectable periods, the first being January of the basis year.
    EXPECT_EQ(s.Periods.first(), "201401");
    EXPECT_EQ(s.Periods.size(), 12);
}

TEST_P(IrasParameterTest, OpeningKeepsValuesAlreadySetAndNormalisesOtherAllowanceCodes) {
    CompleteYear();
    // Sets values on the complete row that differ from the first-use defaults, so the test can
    // show opening keeps them rather than resetting them.
    Execute(
        Db(),
        "UPDATE IR8APARA SET NSP1 = 'NS2', COMPANY_TYPE = '1', DIRECTOR_APPROVAL = '2014-03-31' "
        "WHERE YEAR = '2014'");
    struct Code {
        const char* code;
        int isTax;
        const char* isVol;
        const char* year;
        const char* expected;
    };
    // Each entry is code, IS_TAX, IS_VOL before opening, YEAR, and the IS_VOL expected afterwards.
    // Only IS_TAX 6 rows of 2014 change: "TRAN" gives "T", "ente" gives "E", "MEAL" and the
    // unknown "X" or empty values give "O", and an "E" stays. The IS_TAX 1 row and the 2013 "TRAN"
    // row keep "F".
    const Code codes[] = {
        {"TRAN", 6, "F", "2014", "T"},  {"ente", 6, "F", "2014", "E"},
        {"MEAL", 6, "F", "2014", "O"},  {"ODD", 6, "X", "2014", "O"},
        {"NONE", 6, "", "2014", "O"},   {"KEEP", 6, "E", "2014", "E"},
        {"BASIC", 1, "F", "2014", "F"}, {"TRAN", 6, "F", "2013", "F"},
    };
    for (const Code& c : codes)
        Insert(
            "ALLOWNCE",
            {{"ALLOW_CODE", c.code}, {"YEAR", c.year}, {"IS_TAX", c.isTax}, {"IS_VOL", c.isVol}});
    const IrasParameterState s = OpenIrasParameters(Db(), session);
    const Row r = Stored("2014");
    EXPECT_EQ(r.Text("NSP1"), "NS2");
    EXPECT_EQ(r.Text("COMPANY_TYPE"), "1");
    EXPECT_EQ(r.Date("DIRECTOR_APPROVAL"), QDate(2014, 3, 31));
    // The complete row's converted cut-off of 201406 is not replaced by the 201412 default.
    EXPECT_EQ(r.Text("CONVERTPERIOD"), "201406") << "a chosen cut-off survives opening";
    EXPECT_EQ(Stored("9998").Text("INCLUDE2"), "F") << "an existing reference row is left alone";
    for (const Code& c : codes)
        EXPECT_EQ(SelectOne(Db(), "SELECT IS_VOL FROM ALLOWNCE WHERE ALLOW_CODE = :C AND YEAR = :Y",
                            {{"C", c.code}, {"Y", c.year}})
                      .Text("IS_VOL"),
                  c.expected)
            << c.code << " " << c.year;
    // Opening offers seven NSP codes whatever allowance rows exist.
    EXPECT_EQ(s.NspCodes.size(), 7u);
}

// A plain value test with no store: the edit rules act on an IrasParameters value alone.
TEST(IrasParameterRules, ChangesWhileOpen) {
    const SessionContext session;
    IrasParameters p;
    p.BonusFrom = "201401";
    p.Paid19971998 = "T";
    // While Paid19971998 is "T", choosing a bonus period moves BonusFrom to the month after it:
    // 201403 gives 201404, and 201409 gives 201410.
    ChooseBonusPeriod(p, "201403", session);
    EXPECT_EQ(p.BonusPeriod, "201403");
    EXPECT_EQ(p.BonusFrom, "201404");
    ChooseBonusPeriod(p, "201409", session);
    EXPECT_EQ(p.BonusFrom, "201410");
    ChooseBonusPeriod(p, "201412", session);
    EXPECT_EQ(p.BonusFrom, "201410") << "December leaves the start alone";
    // With Paid19971998 "F", choosing 201405 leaves BonusFrom at 201410.
    p.Paid19971998 = "F";
    ChooseBonusPeriod(p, "201405", session);
    EXPECT_EQ(p.BonusFrom, "201410") << "only while last year's bonus is paid in the year";

    p.Include2 = "T";
    // Ticking the 1999 bonus box sets BonusPaid1999 and forces Include2 to "F".
    ClickBonusPaid1999(p, true);
    EXPECT_EQ(p.BonusPaid1999, "T");
    EXPECT_EQ(p.Include2, "F");
    p.Include1 = "T";
    // Setting the 1997/1998 flag to true leaves Include1 as it was; setting it to false forces
    // Include1 to "F".
    SetPaid19971998(p, true);
    EXPECT_EQ(p.Include1, "T");
    SetPaid19971998(p, false);
    EXPECT_EQ(p.Include1, "F");

    p.Include2 = "T";
    // With Include2 "T" a message is returned before the save; for this default session it names
    // 2015.
    EXPECT_EQ(BeforeSaveMessage(p, session),
              "IRAS recommended to exclude the BONUS'CPF for Bonus paid in year 2015!");
}

// Each case reopens from the same complete row, so no case sees another's edits. A case that
// changes both Stored and Row makes a value look already saved, so the check runs without a save
// question.
TEST_P(IrasParameterTest, ClosingChecksRunInTheirOrder) {
    CompleteYear();
    struct Case {
        const char* name;
        std::function<void(IrasParameterState&)> change;
        std::vector<bool> answers;
        QStringList texts;
        ParameterClose outcome;
    };
    const QString item5 =
        "Please ensured Item 5 are filled before proceed! Do you want to proceed?";
    const Case cases[] = {
        {"nothing changed", [](IrasParameterState&) {}, {}, {}, ParameterClose::Closed},
        {"invalid organisation type",
         [](IrasParameterState& s) {
             // Both values are invalid, yet only the organisation message shows, because that
             // check comes first and stops the close.
             s.Row.CompanyType = "2";
             s.Row.PayerId = "X";
         },
         {},
         {"Invalid Type of Organisation!"},
         ParameterClose::StayOpen},
        {"invalid payer ID",
         [](IrasParameterState& s) { s.Row.PayerId = "X"; },
         {},
         {"Invalid Payer ID!"},
         ParameterClose::StayOpen},
        {"older payer ID C",
         [](IrasParameterState& s) { s.Stored.PayerId = s.Row.PayerId = "C"; },
         {},
         {},
         ParameterClose::Closed},
        {"older payer ID G",
         [](IrasParameterState& s) { s.Stored.PayerId = s.Row.PayerId = "G"; },
         {},
         {},
         ParameterClose::Closed},
        {"director approval outside the year",
         [](IrasParameterState& s) {
             // A director approval date outside 2014 only warns: the message shows and the window
             // still closes.
             s.Stored.DirectorApproval = s.Row.DirectorApproval = QDate(2013, 6, 30);
         },
         {},
         {"DIRECTOR APPROVAL date must within basis year !"},
         ParameterClose::Closed},
        {"converted without cut-off",
         [](IrasParameterState& s) {
             // The approval warning comes first and does not stop; the missing cut-off of a
             // converted row does stop, so the window stays open.
             s.Row.ConvertPeriod = "";
             s.Row.DirectorApproval = QDate(2013, 6, 30);
         },
         {},
         {"DIRECTOR APPROVAL date must within basis year !",
          "Please enter cut off period for converted database !"},
         ParameterClose::StayOpen},
        {"bonus date outside the year",
         [](IrasParameterState& s) {
             // A 1998 bonus date in 2015 falls outside basis year 2014; it warns and still closes.
             s.Stored.BonusDeclared1998 = s.Row.BonusDeclared1998 = QDate(2015, 1, 31);
         },
         {},
         {"Bonus Date must be within year 2014"},
         ParameterClose::Closed},
        {"tax borne by employer confirmed",
         [](IrasParameterState& s) { s.Stored.IncomeTax = s.Row.IncomeTax = "T"; },
         {true},
         {"Are you sure the employees Income Tax Borne By employer ?"},
         ParameterClose::Closed},
        {"item 5 incomplete, back to it",
         [](IrasParameterState& s) { s.Stored.EmailAddr = s.Row.EmailAddr = ""; },
         {true},
         {item5},
         ParameterClose::FocusAuthorisedPerson},
        {"item 5 incomplete, end the program",
         [](IrasParameterState& s) { s.Stored.Designation = s.Row.Designation = " "; },
         {false},
         {item5},
         ParameterClose::EndProgram},
        {"changed, not saved",
         [](IrasParameterState& s) { s.Row.Designation = "Manager"; },
         {false},
         {"Save Record ? "},
         ParameterClose::Closed},
    };
    // No case saves: a case that asks to save is answered No, so the store keeps "Director" and
    // the module is never started.
    for (const Case& c : cases) {
        IrasParameterState s = OpenIrasParameters(Db(), session);
        c.change(s);
        prompter.Clear();
        // Answers are queued in the order the questions come.
        for (bool a : c.answers) prompter.QueueAnswers({a});
        EXPECT_EQ(CloseIrasParameters(Db(), session, s, prompter, module), c.outcome) << c.name;
        EXPECT_EQ(prompter.Texts(), c.texts) << c.name;
        EXPECT_EQ(module.Calls, 0) << c.name;
        EXPECT_EQ(Stored("2014").Text("DESIGNATION"), "Director") << c.name;
    }
}

// One fixture instance runs the whole sequence, so module.Calls adds up across the steps: 1, then
// 2, then 2 again.
TEST_P(IrasParameterTest, SavingStoresTheRowTheResidenceSwitchAndStartsTheIr8aModuleOnce) {
    CompleteYear();
    IrasParameterState s = OpenIrasParameters(Db(), session);
    s.Row.Designation = "Manager";
    s.Row.Include2 = "T";
    // With both Include2 flags "T", the Yes to "Save Record ? " is followed by the Include2
    // recommendation, and both the 2014 and the 9998 rows are stored with "T".
    s.ReferenceInclude2 = "T";
    prompter.QueueAnswers({true});
    EXPECT_EQ(CloseIrasParameters(Db(), session, s, prompter, module), ParameterClose::Closed);
    EXPECT_EQ(
        prompter.Texts(),
        QStringList({"Save Record ? ",
                     "IRAS recommended to exclude the BONUS'CPF for Bonus paid in year 2015!"}));
    EXPECT_EQ(Stored("2014").Text("DESIGNATION"), "Manager");
    EXPECT_EQ(Stored("2014").Text("INCLUDE2"), "T");
    EXPECT_EQ(Stored("9998").Text("INCLUDE2"), "T");
    // The test never set ComputeResidence; opening ticks it, and the save writes it out as "T".
    EXPECT_EQ(SelectOne(Db(), "SELECT COMPUTE_RESIDENCE FROM PAYPARA").Text("COMPUTE_RESIDENCE"),
              "T")
        << "the residence box is ticked at every opening";
    EXPECT_EQ(module.Calls, 1);

    // Unticking the residence box alone is a change worth saving.
    s = OpenIrasParameters(Db(), session);
    // ComputeResidence is the only change, yet it is asked about and saved. PAYPARA still holds
    // one row afterwards, so the save updates rather than adds.
    s.ComputeResidence = false;
    prompter.Clear();
    prompter.QueueAnswers({true});
    EXPECT_EQ(CloseIrasParameters(Db(), session, s, prompter, module), ParameterClose::Closed);
    EXPECT_EQ(SelectOne(Db(), "SELECT COMPUTE_RESIDENCE FROM PAYPARA").Text("COMPUTE_RESIDENCE"),
              "F");
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) AS N FROM PAYPARA").Int("N"), 1);
    EXPECT_EQ(module.Calls, 2);

    // "No" to the tax-borne question stores "F" at once; the reference row is stored even when
    // the other changes are not.
    s = OpenIrasParameters(Db(), session);
    // Stored, Row and the store all hold "T", so the tax question is the only thing that can
    // change INCOME_TAX. Answer one is No to that question and answer two is No to the save.
    // INCOME_TAX becomes "F" and the 9998 row takes ReferenceInclude2 "F", yet DESIGNATION keeps
    // "Manager" and the module is not started.
    s.Stored.IncomeTax = s.Row.IncomeTax = "T";
    Execute(Db(), "UPDATE IR8APARA SET INCOME_TAX = 'T' WHERE YEAR = '2014'");
    s.Row.Designation = "Clerk";
    s.ReferenceInclude2 = "F";
    prompter.Clear();
    prompter.QueueAnswers({false, false});
    EXPECT_EQ(CloseIrasParameters(Db(), session, s, prompter, module), ParameterClose::Closed);
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Are you sure the employees Income Tax Borne By employer ?",
                           "IRAS recommended to exclude the BONUS'CPF for Bonus paid in year 2015!",
                           "Save Record ? "}));
    EXPECT_EQ(Stored("2014").Text("INCOME_TAX"), "F");
    EXPECT_EQ(Stored("2014").Text("DESIGNATION"), "Manager");
    EXPECT_EQ(Stored("9998").Text("INCLUDE2"), "F");
    EXPECT_EQ(module.Calls, 2);

    // Not a converted database: the cut-off that opening filled in is no change of the user's,
    // so closing asks nothing and stores nothing (nothing reads the cut-off of such a database).
    Execute(Db(), "UPDATE IR8APARA SET IS_CONVERTED = 'F' WHERE YEAR = '2014'");
    s = OpenIrasParameters(Db(), session);
    prompter.Clear();
    EXPECT_EQ(CloseIrasParameters(Db(), session, s, prompter, module), ParameterClose::Closed);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(module.Calls, 2);
    // With a change of his, the cleared cut-off is stored with it.
    s = OpenIrasParameters(Db(), session);
    // "Director" differs from the stored "Manager", so this is a change. Saving it also writes the
    // cut-off opening cleared, leaving CONVERTPERIOD empty.
    s.Row.Designation = "Director";
    prompter.QueueAnswers({true});
    EXPECT_EQ(CloseIrasParameters(Db(), session, s, prompter, module), ParameterClose::Closed);
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Save Record ? ", "IRAS recommended to exclude the BONUS'CPF for Bonus "
                                             "paid in year 2015!"}));
    EXPECT_EQ(Stored("2014").Text("CONVERTPERIOD"), "");
}

TEST_P(IrasParameterTest, AFailedSaveKeepsTheWindowOpenAndTheRowAsItWas) {
    CompleteYear();
    IrasParameterState s = OpenIrasParameters(Db(), session);
    s.Row.Designation = "Manager";
    // Dropping PAYPARA makes the Yes to the save question fail in the store.
    Execute(Db(), "DROP TABLE PAYPARA");
    prompter.QueueAnswers({true});
    EXPECT_EQ(CloseIrasParameters(Db(), session, s, prompter, module), ParameterClose::StayOpen);
    EXPECT_EQ(prompter.Texts(PromptKind::Error).size(), 1u);
    // The IR8APARA row is left as it was, not half-saved, and the module is not started.
    EXPECT_EQ(Stored("2014").Text("DESIGNATION"), "Director");
    EXPECT_EQ(module.Calls, 0);
    EXPECT_TRUE(s.Changed()) << "the edits stay on screen";
}

// Returns the messages in check order with Question and Stops flags, ending with the first entry
// that stops; a warning or a question does not end the list.
TEST(IrasParameterChecks, CheckingAStoredRowListsTheMessagesUpToTheFirstStop) {
    const SessionContext session;
    IrasParameters p;
    // Organisation type 6, payer ID 7, an approval date inside 2014 and the three item 5 fields
    // give an empty list.
    p.CompanyType = "6";
    p.PayerId = "7";
    p.DirectorApproval = QDate(2014, 12, 31);
    p.AuthorisedPerson = "A";
    p.Designation = "B";
    p.EmailAddr = "c@d.sg";
    EXPECT_TRUE(CheckIrasParameters(p, session).empty());

    // A null approval date warns, a 1997 bonus... rather a 1998 bonus date in 2013 warns, the tax
    // flag asks, and the empty e-mail stops, giving four entries in that order.
    p.DirectorApproval = QDate();
    p.BonusDeclared1998 = QDate(2013, 12, 31);
    p.IncomeTax = "T";
    p.EmailAddr = "";
    const auto checks = CheckIrasParameters(p, session);
    ASSERT_EQ(checks.size(), 4u);
    EXPECT_EQ(checks[0].Text, "DIRECTOR APPROVAL date must within basis year !");
    EXPECT_FALSE(checks[0].Stops);
    EXPECT_EQ(checks[1].Text, "Bonus Date must be within year 2014");
    EXPECT_EQ(checks[2].Text, "Are you sure the employees Income Tax Borne By employer ?");
    EXPECT_TRUE(checks[2].Question);
    EXPECT_FALSE(checks[2].Stops);
    EXPECT_EQ(checks[3].Text,
              "Please ensured Item 5 are filled before proceed! Do you want to proceed?");
    EXPECT_TRUE(checks[3].Stops);

    // The missing cut-off of a converted row stops the list at entry two, so the bonus, tax and
    // item 5 entries never appear.
    p.IsConverted = "T";
    const auto converted = CheckIrasParameters(p, session);
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[1].Text, "Please enter cut off period for converted database !");
    EXPECT_TRUE(converted[1].Stops);

    // An empty payer ID stops at the first entry, so the approval warning that listed first above
    // is gone too.
    p.PayerId = "";
    const auto payer = CheckIrasParameters(p, session);
    ASSERT_EQ(payer.size(), 1u);
    EXPECT_EQ(payer[0].Text, "Invalid Payer ID!");
}

// Instantiates the parameterised IrasParameterTest cases.
YE_BOTH_STORES(IrasParameterTest);

}  // namespace
