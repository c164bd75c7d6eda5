// The record windows offscreen: the benefit editor with its residence value and its checks,
// the adjustment editor with "&Query", the linked-employee grid and the share option window,
// each driven by pressing its buttons.

#include "gui/app/window_registry.h"
#include "gui/records/TFormAdjustment.h"
#include "gui/records/TFormEmpRec.h"
#include "gui/records/TFormLinkEmployee.h"
#include "gui/records/TFormStock.h"
#include "gui/setup/setup_widgets.h"
#include "records/share_records.h"
#include "tests/records/records_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace ye;
using namespace ye::test;

namespace {

// Clears the line edit with select-all plus Delete, then types the text one key at a time, so the
// edit's signals fire for each character as they would for a user. ASSERT_TRUE here only returns
// from this helper, not from the calling test.
void Type(QWidget* w, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// setCurrentIndex alone does not emit QComboBox::activated, which Qt emits only for user choices.
// The signal is emitted by hand so that handlers connected to it run as if the caption had been
// picked.
void Pick(QWidget* w, const QString& caption) {
    auto* box = qobject_cast<QComboBox*>(w);
    ASSERT_TRUE(box);
    const int i = box->findText(caption);
    ASSERT_GE(i, 0) << caption.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
}

// A widget that is not a line edit gives a marker text, so the comparison fails with a readable
// value instead of dereferencing a null cast.
QString Text(QWidget* w) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    return edit ? edit->text() : QString("<no line edit>");
}

// Adds three employees. W1 is hired long before 2014 and still employed. W2 is hired on 15 June
// 2014. W9 is visible only to BOB, while the session user is ANN.
class RecordWindowsTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        Person("W1", QDate(2010, 1, 1));
        Person("W2", QDate(2014, 6, 15));  // hired in the year, still employed
        Person("W9", QDate(2010, 1, 1), {}, {}, {"BOB"});
    }
    // Reads a benefit row by employee and record id. The tests use "O" for the main row and "P"
    // for the second residence row.
    Row Stored(const char* emp, const char* recId) { return IrdxRow(emp, recId); }
};
YE_BOTH_STORES(RecordWindowsTest);

TEST_P(RecordWindowsTest, EveryRecordWindowIsRegistered) {
    gui::WindowRegistry registry;
    gui::RegisterAllWindows(registry);
    for (const char* name : {gui::windows::LinkedEmployees, gui::windows::LinkedEmployeesGenerate,
                             gui::windows::AdjustmentRecord, gui::windows::AdditionalEmployeeRecord,
                             gui::windows::StockOption, gui::windows::ImportShareOption})
        EXPECT_TRUE(registry.Has(name)) << name;
}

TEST_P(RecordWindowsTest, CalculateGivesTheResidenceValue) {
    struct Case {
        const char* name;
        const char* annualValue;
        const char* furniture;  // shown choice
        const char* rent;       // FURNITURE_RENT
        const char* employeeRent;
        bool overwrite;
        const char* residence;  // RESIDENCE_VALUE after "Calculate"
        const char* furnitureValue;
    };
    const Case cases[] = {
        {"partly furnished", "12000", "Partially Furnished", "", "0", false, "8400.00", "2400.00"},
        {"fully furnished", "12000", "Fully Furnished", "", "0", false, "9000.00", "3000.00"},
        {"rent to landlord only", "", "NA", "6000", "1000.50", false, "4999.50", "0.00"},
        {"overwrite keeps the keyed values", "12000", "Partially Furnished", "", "0", true,
         "123.45", "67"},
    };
    // Every case starts with an empty IRDX8A and a new editor, so no row or field carries over
    // from the previous case.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Execute(Db(), "DELETE FROM IRDX8A");
        gui::TFormEmpRec editor(Db(), session, prompter, "", "");
        editor.show();
        editor.ChooseEmployee("W1");
        EXPECT_EQ(editor.EmployeeName()->text(), "Name of W1");
        editor.AddressBox(false)->click();  // W1 was employed the whole year: 365 days
        EXPECT_EQ(Text(editor.Field("NO_OF_DAY")), "365");
        Type(editor.Field("NO_OF_EMP_SHARE"), "2");
        // An empty annualValue or rent leaves that field untouched rather than typing an empty
        // string.
        if (*k.annualValue) Type(editor.Field("AV/RENT_EMPLOYER"), k.annualValue);
        Pick(editor.Field("FURNITURE_INDICATOR"), k.furniture);
        if (*k.rent) Type(editor.Field("FURNITURE_RENT"), k.rent);
        Type(editor.Field("AVRENT_EMPLOYEE1"), k.employeeRent);
        // Ticking OVERWRITE must enable RESIDENCE_VALUE before anything can be typed into it.
        if (k.overwrite) {
            qobject_cast<QCheckBox*>(editor.Field("OVERWRITE"))->click();
            EXPECT_TRUE(editor.Field("RESIDENCE_VALUE")->isEnabled());
            Type(editor.Field("RESIDENCE_VALUE"), "123.45");
            Type(editor.Field("FURNITURE_VALUE"), "67");
        }
        editor.CalculateButton(false)->click();
        EXPECT_EQ(Text(editor.Field("RESIDENCE_VALUE")), k.residence);
        EXPECT_EQ(Text(editor.Field("FURNITURE_VALUE")), k.furnitureValue);
        prompter.Clear();
        editor.Button("&Save")->click();
        EXPECT_EQ(prompter.Texts(), QStringList{"Record Save."});
        const Row r = Stored("W1", "O");
        EXPECT_EQ(r.Amount("RESIDENCE_VALUE"), M(k.residence));
        EXPECT_EQ(r.Amount("FURNITURE_VALUE"), M(k.furnitureValue));
        // The check runs on the stored row, so it also proves that Save created a new main row.
        EXPECT_EQ(r.Text("S45"), "N");  // a new main row's values
        // Once the row is saved, the employee choice is locked.
        EXPECT_FALSE(editor.EmployeeBox()->isEnabled());
    }
}

TEST_P(RecordWindowsTest, AddressTickFillsThePeriodOfTheYearEmployed) {
    gui::TFormEmpRec editor(Db(), session, prompter, "", "");
    // Without an employee the tick is undone.
    editor.AddressBox(false)->click();
    EXPECT_FALSE(editor.AddressBox(false)->isChecked());
    editor.ChooseEmployee("W2");
    editor.AddressBox(false)->click();
    EXPECT_EQ(Text(editor.Field("ADDR1")), "1 Road W2");
    EXPECT_EQ(qobject_cast<gui::OptionalDateEdit*>(editor.Field("OCCP_FROM"))->Value(),
              QDate(2014, 6, 15));
    EXPECT_EQ(qobject_cast<gui::OptionalDateEdit*>(editor.Field("OCCP_TO"))->Value(),
              QDate(2014, 12, 31));
    // 15 June to 31 December 2014, counted inclusively, gives 16 + 31 + 31 + 30 + 31 + 30 + 31 =
    // 200 days. The number of sharers starts at 1.
    EXPECT_EQ(Text(editor.Field("NO_OF_DAY")), "200");
    EXPECT_EQ(Text(editor.Field("NO_OF_EMP_SHARE")), "1");
    // Dates changed: the days follow; more days than the year has are refused.
    qobject_cast<gui::OptionalDateEdit*>(editor.Field("OCCP_FROM"))->SetValue(QDate(2014, 3, 1));
    qobject_cast<gui::OptionalDateEdit*>(editor.Field("OCCP_TO"))->SetValue(QDate(2014, 3, 31));
    // Changing either date recomputes the days: 1 to 31 March inclusive is 31.
    EXPECT_EQ(Text(editor.Field("NO_OF_DAY")), "31");
    // Because Type sends "3", "6", "6" separately, the refusal comes only on the third key. One
    // message is shown and the earlier value stays in the row.
    Type(editor.Field("NO_OF_DAY"), "366");
    EXPECT_EQ(prompter.Texts(), QStringList{"No of Day cannot exceed 365"});
    EXPECT_EQ(editor.MainRow()->Amount("NO_OF_DAY"), M("36"));  // "36" was typed before the 6
    // Unticked: address and period emptied.
    editor.AddressBox(false)->click();
    EXPECT_EQ(Text(editor.Field("ADDR1")), "");
    EXPECT_EQ(Text(editor.Field("NO_OF_DAY")), "0");
}

// "stored" tells whether Save wrote the row; "texts" are the messages expected before "Record
// Save.", compared as an ordered list. Cases with stored true only warn, while cases with stored
// false block the save.
TEST_P(RecordWindowsTest, TheChecksWhenTheMainRowIsStored) {
    struct Case {
        const char* name;
        QVariantMap values;
        bool stored;
        QStringList texts;  // besides "Record Save."
    };
    const QString e = "Employee# W1";
    // A full-year address with rent paid to the landlord, merged into later cases so that they
    // pass the address checks and test only the field they add.
    const QVariantMap furnished{{"ADDR1", "1 Road"},
                                {"OCCP_FROM", QDate(2014, 1, 1)},
                                {"OCCP_TO", QDate(2014, 12, 31)},
                                {"NO_OF_DAY", V("365")},
                                {"FURNITURE_RENT", V("1000")}};
    // Merges two maps; a key in `more` replaces the same key in the base.
    auto with = [](QVariantMap base, const QVariantMap& more) {
        for (auto it = more.begin(); it != more.end(); ++it) base.insert(it.key(), it.value());
        return base;
    };
    const Case cases[] = {
        {"nothing entered", {}, true, {}},
        {"home leave without OHQ status",
         {{"COST_OF_HOME", V("10")}},
         true,
         {e + " OHQ status must be Yes or No !"}},
        {"home leave without passages",
         {{"QHQ_STATUS", "Y"}, {"COST_OF_HOME", V("10")}},
         true,
         {e + " Home Leave passage for self/wife/children cannot be zero !"}},
        {"OHQ status without home leave",
         {{"QHQ_STATUS", "N"}},
         true,
         {e + " Home Leave passage cannot be zero !"}},
        {"days, value and annual value without address",
         {{"NO_OF_DAY", V("10")},
          {"RESIDENCE_VALUE", V("5")},
          {"OVERWRITE", true},
          {"AV/RENT_EMPLOYER", V("100")},
          {"FURNITURE_INDICATOR", "F"},
          {"NO_OF_EMP_SHARE", 1}},
         true,
         {e + " Address 1 cannot be blank !", e + " Address 1 cannot be blank !",
          e + " Address 1 cannot be blank !"}},
        {"address without period",
         {{"ADDR1", "1 Road"}, {"FURNITURE_RENT", V("1000")}},
         true,
         {e + " Occp From & Occp To & Day cannot be zero !"}},
        {"period outside the year, reversed, without address",
         {{"OCCP_FROM", QDate(2014, 5, 1)}, {"OCCP_TO", QDate(2013, 4, 1)}},
         true,
         {e + " Occp From & Occp To must be same basis year !",
          e + " Occp From Date cannot be greater than Occp To Date !",
          e + " Address 1 cannot be blank !"}},
        {"oversea posting answered without dates",
         with(furnished, {{"OVERSEA_CONTRIBUTE", "Y"}}),
         true,
         {e + " Oversea From & To date must not be blank !"}},
        {"oversea dates without answer",
         with(furnished, {{"OVERSEA_FROM", QDate(2013, 7, 1)}, {"OVERSEA_TO", QDate(2013, 6, 1)}}),
         true,
         {e + " Oversea From & To must be same basis year !",
          e + " Oversea From Date cannot be greater than Oversea To Date !",
          e + " Oversea Voluntary CPF contributions are obligatory by contract of employment "
              "must be Yes or No !"}},
        {"fund without accrued amounts",
         with(furnished, {{"FUND_DESC", "Overseas fund"}}),
         true,
         {e + " Accured amount cannot be blank !"}},
        {"bonus declaration in another year",
         with(furnished, {{"DIRECTOR_APPROVAL", QDate(2013, 12, 31)}}),
         true,
         {e + " Bonus Declaration Date must within 2014 !"}},
        {"tax partly borne without amount",
         {{"INCOME_TAX", "P"}},
         false,
         {"zero amount of employment income for which tax is borne by employer not allowed!"}},
        {"fixed tax without amount",
         {{"INCOME_TAX", "H"}},
         false,
         {"zero Fixed Amount of income tax liability for which tax borne by employee not "
          "allowed!"}},
        {"fixed tax clears the other amount",
         {{"INCOME_TAX", "H"}, {"INC_BORNE_EE", V("500")}, {"INC_BORNE_ER", V("300")}},
         true,
         {}},
        {"hotel paid above its value",
         {{"HOTEL_ACCOMMODATION", V("50")}, {"HOTEL_AMT", V("100")}},
         false,
         {"Value in Hotel amount paid by the employee cannot larger than Actual Hotel "
          "accommodation amount."}},
        {"annual value without furniture type",
         with(furnished,
              {{"FURNITURE_RENT", V("0")}, {"AV/RENT_EMPLOYER", V("100")}, {"NO_OF_EMP_SHARE", 1}}),
         false,
         {e + " Please select Furniture Type to Partially/Fully Furnished"}},
        {"annual value without sharers",
         with(furnished, {{"FURNITURE_RENT", V("0")},
                          {"AV/RENT_EMPLOYER", V("100")},
                          {"FURNITURE_INDICATOR", "P"}}),
         false,
         {e + " Number of employee sharing the Quarter cannot be blank or zero"}},
        {"rent to landlord with a furniture type",
         with(furnished, {{"FURNITURE_INDICATOR", "F"}}),
         false,
         {e + " Please select Furniture Type to NA"}},
        {"address without annual value or rent",
         with(furnished, {{"FURNITURE_RENT", V("0")}}),
         false,
         {e + " Employer AV rent or Rent paid to landlord cannot be zero."}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Execute(Db(), "DELETE FROM IRDX8A");
        QVariantMap values = k.values;
        // Every stored row gets REC_COUNT_ID 1, and OVERWRITE defaults to false unless the case
        // sets it.
        values.insert("REC_COUNT_ID", 1);
        values.insert("OVERWRITE", values.value("OVERWRITE", false));
        Irdx("W1", "O", values);
        // Opening the editor with an employee already given locks the employee box.
        gui::TFormEmpRec editor(Db(), session, prompter, "W1", "Name of W1");
        EXPECT_FALSE(editor.EmployeeBox()->isEnabled());
        // The changed REMARK marks whether Save actually wrote the row.
        Type(editor.Field("REMARK"), "changed");
        prompter.Clear();
        editor.Button("&Save")->click();
        QStringList want = k.texts;
        if (k.stored) want << "Record Save.";
        EXPECT_EQ(prompter.Texts(), want);
        EXPECT_EQ(Stored("W1", "O").Text("REMARK") == "changed", k.stored);
        // Only this case also checks the amounts: INC_BORNE_ER must be stored as 0 while
        // INC_BORNE_EE keeps its 500.
        if (QString(k.name) == "fixed tax clears the other amount") {
            // The amount the choice does not use is stored as 0.
            EXPECT_EQ(Stored("W1", "O").Amount("INC_BORNE_ER"), M("0"));
            EXPECT_EQ(Stored("W1", "O").Amount("INC_BORNE_EE"), M("500"));
        }
    }
}

TEST_P(RecordWindowsTest, TheSecondResidenceIsStoredOnlyWhenSomethingWasEntered) {
    Irdx("W1", "O", {{"REC_COUNT_ID", 1}, {"OVERWRITE", false}});
    gui::TFormEmpRec editor(Db(), session, prompter, "W1", "Name of W1");
    // Saving with nothing entered on the second page must not create a "P" row.
    editor.Button("&Save")->click();
    EXPECT_TRUE(Stored("W1", "P").IsEmpty());
    // An address alone is refused; the main row was not stored either.
    editor.AddressPages()->setCurrentIndex(1);
    Type(editor.Field("ADDR1", true), "2 Second Road");
    Type(editor.Field("REMARK"), "second try");
    prompter.Clear();
    editor.Button("&Save")->click();
    // Both messages concern the second address. The REMARK check that follows shows that the main
    // row was not written either: one refusal stops both rows.
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Employee# W1 Occp From & Occp To & Day cannot be zero !",
                           "Employee# W1 Employer AV rent or Rent paid to landlord cannot be "
                           "zero."}));
    EXPECT_TRUE(Stored("W1", "P").IsEmpty());
    EXPECT_NE(Stored("W1", "O").Text("REMARK"), "second try");
    // With the rent paid to the landlord both rows are stored.
    Type(editor.Field("FURNITURE_RENT", true), "2400");
    prompter.Clear();
    editor.Button("&Save")->click();
    EXPECT_EQ(prompter.Texts().filter("Record Save.").size(), 2)
        << prompter.Texts().join("|").toStdString();
    const Row second = Stored("W1", "P");
    ASSERT_FALSE(second.IsEmpty());
    EXPECT_EQ(second.Int("REC_COUNT_ID"), 2);
    EXPECT_EQ(second.Amount("RESIDENCE_VALUE"), M("2400"));
    EXPECT_EQ(Stored("W1", "O").Text("REMARK"), "second try");
}

TEST_P(RecordWindowsTest, BenefitListEditsDeletesAndAligned) {
    Irdx("W1", "O", {{"REC_COUNT_ID", 1}});
    Irdx("W1", "P", {{"REC_COUNT_ID", 2}});
    Irdx("W9", "O", {{"REC_COUNT_ID", 1}});
    Insert("IR8ATBL", {{"CODE", "G-1"}, {"DESC", "Pool"}, {"ID", 1}});
    gui::TFormAddEmp list(Db(), session, prompter, progress);
    // Only W1 is listed, because W9 belongs to BOB.
    ASSERT_EQ(list.Grid()->rowCount(), 1);  // W9 is BOB's
    EXPECT_EQ(list.Grid()->item(0, 0)->text(), "W1");
    QString seen;
    // The RunEditor hook takes the place of showing the editor; it only records which employee
    // Edit chose.
    list.RunEditor = [&](gui::TFormEmpRec& e) { seen = e.ChosenEmployee(); };
    list.Button("&Edit")->click();
    EXPECT_EQ(seen, "W1");
    // By the time Edit has run, the G-1 row inserted as "Pool" reads "Swimming Pool", and code D-5
    // has rate 10.
    EXPECT_EQ(
        SelectOne(Db(), "SELECT " + QuoteName("DESC") + " AS D FROM IR8ATBL WHERE CODE = 'G-1'")
            .Text("D"),
        "Swimming Pool");
    EXPECT_EQ(SelectOne(Db(), "SELECT RATE FROM IR8ATBL WHERE CODE = 'D-5'").Amount("RATE"),
              M("10"));
    // Answering Yes to "Delete Record?" removes both W1 rows, including the second residence, and
    // leaves BOB's W9 row in place.
    prompter.QueueAnswers({true});
    list.Button("&Delete")->click();
    EXPECT_EQ(prompter.Texts().last(), "Delete Record?");
    EXPECT_EQ(list.Grid()->rowCount(), 0);
    EXPECT_TRUE(Stored("W1", "P").IsEmpty());
    EXPECT_FALSE(Stored("W9", "O").IsEmpty());
}

TEST_P(RecordWindowsTest, AdjustmentEditorSavesQueriesAndDeletes) {
    Code("GRAT", "71");
    Employee("Q1");
    PayYear("Q1", "2000", "-400");
    Line("Q1", "201406", "GRAT", "1000.50");
    // An IR8AR row owned by BOB, used to show that the query leaves other users' rows alone.
    Insert("IR8AR", {{"USERID", "BOB"}, {"EMPCODE", "Q1"}, {"TYPE", "C"}, {"GROSSWAGE", V("1")}});
    gui::TFormAdjList list(Db(), session, prompter, progress);
    EXPECT_EQ(list.Grid()->rowCount(), 0);
    // Inside the editor: Save without an employee is refused, then Q1 is picked and a bonus typed.
    // &Query fills the gross wage and gratuity; the 1000.50 pay line shows as 1000.00. The query
    // also locks the employee box.
    list.RunEditor = [&](gui::TFormAdjustment& e) {
        prompter.Clear();
        e.Button("&Save")->click();
        EXPECT_EQ(prompter.Texts(), QStringList{"Please select an Employee No."});
        Pick(e.EmployeeBox(), "Q1");
        EXPECT_EQ(e.EmployeeName()->text(), "Employee Q1");
        Type(e.AmountBox("BONUS"), "77.50");
        e.Button("&Query")->click();
        EXPECT_EQ(e.AmountBox("GROSSWAGE")->text(), "24000.00");
        EXPECT_EQ(e.AmountBox("GRATUITY1")->text(), "1000.00");
        EXPECT_FALSE(e.EmployeeBox()->isEnabled());
    };
    // New runs the hook above. Afterwards one adjustment row exists, with type C and batch O.
    list.Button("&New")->click();
    ASSERT_EQ(list.Grid()->rowCount(), 1);
    const Row adj = SelectOne(Db(), "SELECT * FROM IR8A_ADJ");
    EXPECT_EQ(adj.Text("TYPE"), "C");
    EXPECT_EQ(adj.Text("BATCH_IND"), "O");
    EXPECT_EQ(adj.Amount("GROSSWAGE"), M("24000"));
    EXPECT_EQ(adj.Amount("GRATUITYAMT"), M("1000"));
    // Another user's IR8AR rows stay; ANN's one-employee rows are gone.
    EXPECT_EQ(Records("BOB"), QStringList{"Q1/C/"});
    EXPECT_TRUE(Records("ANN").isEmpty());

    // Editing: the batch choice and an amount, saved by "&Save".
    list.RunEditor = [&](gui::TFormAdjustment& e) {
        EXPECT_FALSE(e.EmployeeBox()->isEnabled());
        Pick(e.BatchBox(), "Amendment");
        Type(e.AmountBox("MOSQ"), "2.5");
        e.Button("&Save")->click();
    };
    list.Button("&Edit")->click();
    const Row edited = SelectOne(Db(), "SELECT * FROM IR8A_ADJ");
    EXPECT_EQ(edited.Text("BATCH_IND"), "A");
    EXPECT_EQ(edited.Amount("MOSQ"), M("2.5"));
    EXPECT_EQ(edited.Amount("GROSSWAGE"), M("24000"));

    // Yes to the delete question removes the only adjustment row.
    prompter.QueueAnswers({true});
    list.Button("&Delete")->click();
    EXPECT_EQ(list.Grid()->rowCount(), 0);
}

TEST_P(RecordWindowsTest, LinkedEmployeeGridGeneratesRefusesAndAsksOnClose) {
    Person("L1", QDate(2010, 1, 1), QDate(2014, 6, 30), "S1");
    Person("J1", QDate(2014, 7, 1), {}, "S1");
    gui::TFormLinkEmployee window(Db(), session, prompter);
    window.show();
    // Generate finds L1 leaving and J1 joining with the same number. Column 3 shows J1's name, and
    // column 4 shows the link date as dd/MM/yyyy.
    window.Button("Generate")->click();
    ASSERT_EQ(window.Grid()->rowCount(), 1);
    EXPECT_EQ(window.Grid()->item(0, 0)->text(), "L1");
    EXPECT_EQ(window.Grid()->item(0, 3)->text(), "Name of J1");
    EXPECT_EQ(window.Grid()->item(0, 4)->text(), "01/07/2014");
    // A row linking an employee to himself is refused when posted.
    prompter.Clear();
    // Setting column 2 to L1 makes the row link L1 to himself, which Post refuses.
    window.Grid()->item(0, 2)->setText("L1");
    EXPECT_FALSE(window.Post());
    EXPECT_EQ(prompter.Texts(), QStringList{"Duplicated From & To EmployeeNo#!"});
    // Closing with the pending edit asks; No discards it.
    prompter.QueueAnswers({false});
    window.reject();
    EXPECT_EQ(prompter.Texts().last(), "save record ?");
    EXPECT_EQ(SelectOne(Db(), "SELECT EMP_NO2 FROM EMPMERGE").Text("EMP_NO2"), "J1");
    // F4 deletes the current row after the question.
    gui::TFormLinkEmployee again(Db(), session, prompter);
    again.show();
    again.Grid()->setCurrentCell(0, 0);
    prompter.QueueAnswers({true});
    QTest::keyClick(again.Grid(), Qt::Key_F4);
    EXPECT_EQ(prompter.Texts().last(), "Delete record ?");
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) AS N FROM EMPMERGE").Int("N"), 0);
    // Clear All empties the grid.
    again.Button("Clear All")->click();
    EXPECT_EQ(again.Grid()->rowCount(), 0);
}

TEST_P(RecordWindowsTest, StockOptionGroupsAreCreatedFilledAndDeleted) {
    gui::TFormStock window(Db(), session, prompter, progress);
    window.show();
    ASSERT_EQ(window.CurrentEmployee(), "W1");
    // New creates group 1 as 13 APPD8B rows for W1, of which the window shows 3.
    window.Button("&New")->click();
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) AS N FROM APPD8B WHERE EMP_NO = 'W1' AND GRPID = 1")
                  .Int("N"),
              13);
    EXPECT_EQ(window.RowsShown(), 3);
    // Not ticked "Populate RCB No": new rows start without the company.
    EXPECT_EQ(window.Grid(0)->item(0, 0)->text(), "");
    // A row typed on the first page: the gains are computed when saved.
    QTableWidget* grid = window.Grid(0);
    // Exercise price 1.234567, value 2.5 and 1000 shares give (2.5 - 1.234567) × 1000 = 1265.433,
    // shown as 1265.43 after Save. The price itself redisplays as 1.23457.
    grid->item(0, 2)->setText("ESOP");
    grid->item(0, 3)->setText("01/02/2012");
    grid->item(0, 5)->setText("1.234567");
    grid->item(0, 7)->setText("2.5");
    grid->item(0, 8)->setText("1000");
    EXPECT_TRUE(window.Pending());
    window.Button("&Save")->click();
    EXPECT_FALSE(window.Pending());
    EXPECT_EQ(grid->item(0, 9)->text(), "1265.43");
    EXPECT_EQ(grid->item(0, 5)->text(), "1.23457");
    // Shares without a plan type are refused.
    grid->item(1, 8)->setText("10");
    prompter.Clear();
    window.Button("&Save")->click();
    EXPECT_EQ(prompter.Texts(), QStringList{"Invalid Blank Share Type!"});
    // Closing with that unsaved row asks "Save record?"; No discards it.
    prompter.QueueAnswers({false});
    window.reject();
    EXPECT_EQ(prompter.Texts().last(), "Save record?");

    // Page 6: the warning, and the group can still be made; populated from PAYPARA1.
    gui::TFormStock other(Db(), session, prompter, progress);
    other.show();
    prompter.Clear();
    other.PopulateRcb()->setChecked(true);
    other.PageNumber()->setValue(6);
    EXPECT_EQ(prompter.Texts(), QStringList{records::GroupAboveFiveText()});
    other.Button("&New")->click();
    EXPECT_EQ(other.Grid(0)->item(0, 0)->text(), "199912345K");
    // "&Delete" removes that group only.
    prompter.QueueAnswers({true});
    other.Button("&Delete")->click();
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) AS N FROM APPD8B WHERE GRPID = 6").Int("N"), 0);
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) AS N FROM APPD8B WHERE GRPID = 1").Int("N"), 13);
    // A typed code that is not the chosen employee.
    other.CodeBox()->setEditText("ZZZ");
    prompter.Clear();
    other.Button("&New")->click();
    EXPECT_EQ(prompter.Texts(), QStringList{"Invalid Employee#  !"});
}

}  // namespace

namespace {

TEST_P(RecordWindowsTest, BenefitImportAsksWithTheCountsBeforeItWrites) {
    Irdx("W1", "O", {{"REC_COUNT_ID", 1}, {"ADDR1", "Stored"}, {"DRIVER", V("420")}});
    // QStringList(49) holds 49 empty fields per line. The W1 line quotes every field, so the comma
    // inside ADDR1 stays in the value. The W2 line is unquoted, and both lines end in CRLF.
    QStringList w1(49), w2(49);
    w1[0] = "W1";
    w1[2] = "New, with a comma";
    w2[0] = "W2";
    const QString file =
        WriteFile("bik.csv", "heading\r\n\"" + w1.join("\",\"") + "\"\r\n" + w2.join(",") + "\r\n");
    gui::TFormAddEmp list(Db(), session, prompter, progress);
    ASSERT_EQ(list.Grid()->rowCount(), 1);
    // "No" (the default of the box) writes nothing.
    prompter.QueuePaths({file});
    prompter.QueueAnswers({false});
    list.Import();
    // Exactly one Yes/No question is asked. It gives the counts and each change, including DRIVER
    // 420.00 cleared by its blank field.
    ASSERT_EQ(prompter.Texts(PromptKind::YesNo).size(), 1);
    EXPECT_TRUE(prompter.Texts(PromptKind::YesNo)[0].startsWith(
        "1 employees will be updated, 1 added; 1 stored values will be cleared. Import?\n\nW1 "
        "updated: ADDR1 \"Stored\" -> \"New, with a comma\"; DRIVER 420.00 -> 0.00 (cleared by a "
        "blank field)\nW2 added"))
        << prompter.Texts().join("|").toStdString();
    // After No, the grid and the stored address are unchanged.
    EXPECT_EQ(list.Grid()->rowCount(), 1);
    EXPECT_EQ(Stored("W1", "O").Text("ADDR1"), "Stored");
    // "Yes": written, then the counts and the employees changed.
    prompter.Clear();
    // Yes writes the file. The information text repeats the counts, and W2 appears in the grid as
    // a second row.
    prompter.QueuePaths({file});
    prompter.QueueAnswers({true});
    list.Import();
    EXPECT_TRUE(prompter.Texts(PromptKind::Information)
                    .value(0)
                    .startsWith("1 employees updated, 1 added, 0 lines skipped.\nW1 updated"))
        << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(list.Grid()->rowCount(), 2);
    EXPECT_EQ(Stored("W1", "O").Text("ADDR1"), "New, with a comma");
}

TEST_P(RecordWindowsTest, TheStockOptionWindowOpensTheShareImport) {
    gui::TFormStock window(Db(), session, prompter, progress);
    window.show();
    ASSERT_TRUE(window.Button("Import"));
    QString opened;
    // The hook records the title of the share import dialog instead of running it.
    window.RunImportDialog = [&](gui::TFormImportShare& d) { opened = d.windowTitle(); };
    window.Button("Import")->click();
    EXPECT_EQ(opened, "Import Share option ");
}

}  // namespace
