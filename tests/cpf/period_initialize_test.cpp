// The "Period Initialize" dialog offscreen: its texts, the hidden options, F11 and "&Process".

#include "gui/app/TFormMain.h"
#include "gui/app/window_registry.h"
#include "gui/cpf/TFormPeriodInitialize.h"
#include "tests/cpf/cpf_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ye;
using namespace ye::cpf::test;
using ye::gui::TFormPeriodInitialize;

namespace {

// Wraps the result of M for the given text in a QVariant, so the year-to-date map in
// AddSmallPayroll holds values of that type rather than plain strings.
QVariant A(const char* text) {
    return QVariant::fromValue(M(text));
}

// Each TEST_P of this fixture is instantiated by YE_BOTH_STORES below, so every dialog test runs
// once per store kind.
class PeriodInitializeTest : public CpfCompany {
protected:
    // Builds a payroll of one employee, E001, for period 201403 cycle E: a run of 4000 wage, -800
    // employee and 640 employer CPF, a TRANS line of 100, matching year-to-date figures and one
    // cycle C bonus row. The Process test expects 4000 plus the TRANS 100 back as a CPFOWWAGE of
    // 4100. The F11 test counts the single EMPBONUS row. PrepareUserRows runs last, after every
    // row is in place.
    void AddSmallPayroll() {
        AddEmployee("E001", {{"ER_VOLNTRY_FUND", 1.0}});
        AddRun("E001", "201403", "E", "4000", "-800", "640");
        AddLine("E001", "201403", "E", "TRANS", "100");
        AddYtd("E001", "201403", "E",
               {{"CPFOWWAGE", A("4000")}, {"EMPLOYEECPF", A("-800")}, {"EMPLOYERCPF", A("640")}});
        Insert("EMPBONUS",
               {{"EMPCODE", "E001"}, {"PERIOD", "201403"}, {"CYCLE", "C"}, {"BONUS", 10.0}});
        PrepareUserRows();
    }
    // Counts by fetching every EMPBONUS row, which is enough for the one-row payroll above.
    int EmpBonusRows() {
        return static_cast<int>(SelectRows(Db(), "SELECT * FROM EMPBONUS").size());
    }
};
YE_BOTH_STORES(PeriodInitializeTest);

// The dialog opens on period 201401 cycle E with Process as the default button. Three options stay
// hidden until F10 and the BONUSP/CPFMAX option is shown from the start. Opening and F10 raise no
// prompt.
TEST_P(PeriodInitializeTest, TextsAndTheOptionsThatF10Shows) {
    TFormPeriodInitialize dialog(Db(), Session, Prompter, Bar);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Period Initialize");
    QStringList labels;
    for (const QLabel* l : dialog.findChildren<QLabel*>()) labels << l->text();
    for (const char* text :
         {"This function will compute:", "1. Voluntary Contribution", "2. Supplementary Bonus",
          "3. CPF contribution", "                                  Process Pay Transaction"})
        EXPECT_TRUE(labels.contains(text)) << text;
    EXPECT_EQ(dialog.ProcessButton()->text(), "&Process");
    EXPECT_EQ(dialog.CancelButton()->text(), "&Cancel");
    EXPECT_TRUE(dialog.ProcessButton()->isDefault());
    EXPECT_EQ(dialog.Period(), "201401");
    EXPECT_EQ(dialog.Cycle(), "E");
    EXPECT_EQ(dialog.RecalcWages()->text(), "Recalculate Ordinary/Additional Wages ?");
    EXPECT_EQ(dialog.ClearVoluntary()->text(), "Clear  Voluntary record ?");
    EXPECT_EQ(dialog.ExcludeBonusp()->text(), "Excluding BONUSP  except for CPF Contribution ");
    EXPECT_EQ(dialog.NoBonuspInCpfMax()->text(),
              "Do not include BONUSP in the CPFMAX calculation?");
    EXPECT_FALSE(dialog.RecalcWages()->isVisible());
    EXPECT_FALSE(dialog.ClearVoluntary()->isVisible());
    EXPECT_FALSE(dialog.ExcludeBonusp()->isVisible());
    EXPECT_TRUE(dialog.NoBonuspInCpfMax()->isVisible());

    // A ticked option that is not shown does not count.
    dialog.RecalcWages()->setChecked(true);
    EXPECT_FALSE(dialog.Options().RecalcWages);
    QTest::keyClick(&dialog, Qt::Key_F10);
    EXPECT_TRUE(dialog.RecalcWages()->isVisible());
    EXPECT_TRUE(dialog.ClearVoluntary()->isVisible());
    EXPECT_TRUE(dialog.ExcludeBonusp()->isVisible());
    EXPECT_TRUE(dialog.Options().RecalcWages);
    EXPECT_FALSE(dialog.Options().ClearVoluntary);
    EXPECT_TRUE(Prompter.Texts().isEmpty());
}

// The prompter answers No, then Yes. The first F11 leaves the one bonus row and keeps the dialog
// open. The second empties EMPBONUS and accepts the dialog. The same yes/no question is asked both
// times, so two equal texts are recorded.
TEST_P(PeriodInitializeTest, F11EmptiesTheBonusRecordsAfterTheQuestion) {
    AddSmallPayroll();
    TFormPeriodInitialize dialog(Db(), Session, Prompter, Bar);
    dialog.show();
    Prompter.QueueAnswers({false, true});
    QTest::keyClick(&dialog, Qt::Key_F11);
    EXPECT_EQ(EmpBonusRows(), 1);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_F11);
    EXPECT_EQ(EmpBonusRows(), 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(
        Prompter.Texts(PromptKind::YesNo),
        QStringList(2, "Are you sure you want to clear Bonus which affect the variance report?"));
}

// F10 has to come first so that ticking RecalcWages counts in Options(). The run saves the one
// employee and sets CPFOWWAGE to 4100 (4000 plus TRANS 100), with OWCPFEMPEE at -800. The run
// window ends on cycle 5 of 201412 with only the end line in its memo. E001 has ER_VOLNTRY_FUND
// set, yet the listing warns that its voluntary is not defined. The progress bar counts one step
// and is hidden at the end.
TEST_P(PeriodInitializeTest, ProcessRecalculatesClosesAndListsTheMemo) {
    AddSmallPayroll();
    TFormPeriodInitialize dialog(Db(), Session, Prompter, Bar);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F10);
    dialog.RecalcWages()->setChecked(true);
    QTest::mouseClick(dialog.ProcessButton(), Qt::LeftButton);

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.LastResult().Saved, 1);
    const Row ytd = YtdRow("E001", "201403", "E");
    EXPECT_EQ(ytd.Amount("CPFOWWAGE"), M("4100"));
    EXPECT_EQ(ytd.Amount("OWCPFEMPEE"), M("-800"));
    // The last run of the year, processed with no employee of its own.
    EXPECT_EQ(dialog.RunWindow()->windowTitle(), "Payroll Initialization");
    EXPECT_EQ(dialog.RunWindow()->Caption(), "Process payroll cycle :5 Period : 201412");
    EXPECT_EQ(dialog.RunWindow()->MemoLines(), QStringList{" - END OF PROCESS - "});
    EXPECT_FALSE(dialog.RunWindow()->isVisible());
    ASSERT_NE(dialog.Listing(), nullptr);
    EXPECT_TRUE(dialog.Listing()->isVisible());
    EXPECT_EQ(dialog.Listing()->Text(), "Warning !,Employee : E001 Voluntary not defined !");
    dialog.Listing()->close();
    EXPECT_EQ(Bar.TotalSteps, 1);
    EXPECT_FALSE(Bar.Visible);
}

// With IR8APARA emptied the run is refused: the dialog stays open with Process enabled. A single
// error names the 2014 parameters, and no listing is made.
TEST_P(PeriodInitializeTest, ARefusedRunKeepsTheDialogOpen) {
    AddSmallPayroll();
    Execute(Db(), "DELETE FROM IR8APARA");
    TFormPeriodInitialize dialog(Db(), Session, Prompter, Bar);
    dialog.show();
    QTest::mouseClick(dialog.ProcessButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.ProcessButton()->isEnabled());
    EXPECT_EQ(Prompter.Texts(PromptKind::Error), QStringList{cpf::ParametersMissingText("2014")});
    EXPECT_EQ(dialog.Listing(), nullptr);
}

// Without PAYPARA1 rows exec() returns Rejected with no user input, after the error text (its
// trailing space is part of the expected text).
TEST_P(PeriodInitializeTest, WithoutTheYearsCompanyParametersTheDialogClosesOnOpening) {
    Execute(Db(), "DELETE FROM PAYPARA1");
    TFormPeriodInitialize dialog(Db(), Session, Prompter, Bar);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(Prompter.Texts(PromptKind::Error), QStringList{"Database Year not defined ! "});
}

// "3.) Recalculate CPF *" from the main window: once the run is over the main window's status
// line says it finished, for how many employees and when.
TEST_P(PeriodInitializeTest, TheMainWindowSaysWhenTheRecalculationFinished) {
    AddSmallPayroll();
    gui::WindowRegistry registry;
    gui::RegisterAllWindows(registry);
    // The fixed clock supplies the "27/02/2015 09:30" that the status note must show.
    FixedClock clock{QDateTime(QDate(2015, 2, 27), QTime(9, 30))};
    gui::TFormMain main(Db(), Session, Prompter, Bar, clock, registry);
    main.show();
    EXPECT_TRUE(main.StatusNoteText().isEmpty());
    bool pressed = false;
    QTimer poll;
    // Every 10 ms the timer looks for an active modal TFormPeriodInitialize and clicks its Process
    // button. The pressed flag makes this happen only once, since later ticks may fire while the
    // run is still going.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TFormPeriodInitialize*>(QApplication::activeModalWidget());
        if (!dialog || pressed) return;
        pressed = true;
        QTest::mouseClick(dialog->ProcessButton(), Qt::LeftButton);
    });
    poll.start(10);
    QTest::mouseClick(main.Button("3.) Recalculate CPF *"), Qt::LeftButton);
    poll.stop();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(main.StatusNoteText(),
              "CPF recalculation finished for 1 employee at 27/02/2015 09:30");
    // Closes any top-level window titled MEMO that the run left open, so none outlives the test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "MEMO") w->close();
}

// Four result states: all 120 saved, stopped after Saved 50 of Employees 120, finished for 118
// with the two codes in Failed counted as "2 left as they were", and refused, which gives an empty
// note. The earlier test shows the singular "employee" for a count of 1.
TEST(RecalculationNoteTest, SaysHowTheRunEnded) {
    const QDateTime at(QDate(2015, 2, 27), QTime(16, 5));
    cpf::CpfRecalcResult done;
    done.Employees = 120;
    done.Saved = 120;
    // Copies done so that Employees stays 120 in the stopped and failed cases.
    cpf::CpfRecalcResult stopped = done;
    stopped.Stopped = true;
    stopped.Saved = 50;
    cpf::CpfRecalcResult failed = done;
    failed.Saved = 118;
    failed.Failed = QStringList({"E007", "E009"});
    cpf::CpfRecalcResult refused;
    refused.Refused = true;
    const struct {
        const cpf::CpfRecalcResult* Result;
        const char* Note;
    } cases[] = {
        {&done, "CPF recalculation finished for 120 employees at 27/02/2015 16:05"},
        {&stopped, "CPF recalculation stopped after 50 of 120 employees at 27/02/2015 16:05"},
        {&failed, "CPF recalculation finished for 118 employees at 27/02/2015 16:05; 2 left as "
                  "they were"},
        {&refused, ""}};
    for (const auto& c : cases) EXPECT_EQ(gui::RecalculationNote(*c.Result, at), c.Note);
}

}  // namespace
