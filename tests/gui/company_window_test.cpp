/*
 * Drives the company-selection window, the progress window and the GUI prompter with Qt Test. The
 * fixture writes a company list of three companies into a temporary root, but only GAMMA gets a
 * data file, so choosing BETA fails with a missing database. Most tests use CountingFrontEnd in
 * place of login and the main window. The full-run test uses the real GuiFrontEnd and plays modal
 * dialogs through Script, which polls on a timer and acts from inside the event loop of
 * TFormCompany::Run.
 */
#include "app/company_list.h"
#include "data/query.h"
#include "data/schema.h"
#include "gui/app/TFormCompany.h"
#include "gui/app/TFormLogin.h"
#include "gui/app/TFormMain.h"
#include "gui/app/gui_front_end.h"
#include "gui/util/gui_prompter.h"
#include "gui/util/progress_window.h"
#include "tests/support/small_company.h"
#include "tests/support/test_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ye;
using ye::test::TempDir;

namespace {

// Login always succeeds as MASTER, employee preparation and parameter setup do nothing, and
// ShowMainWindow only counts. Tests can thus see how often a choice reached the main window.
class CountingFrontEnd : public CompanyFrontEnd {
public:
    int MainWindows = 0;
    bool RunLogin(Connection&, SessionContext& s) override {
        s.UserId = "MASTER";
        return true;
    }
    bool PrepareUserEmployees(Connection&, SessionContext&, Progress&) override { return true; }
    void OpenParameterSetup(Connection&, SessionContext&) override {}
    void ShowMainWindow(Connection&, SessionContext&) override { ++MainWindows; }
};

class CompanyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder and data root both point at the temporary directory, so the list and
        // company files go away with it.
        settings.ProgramFolder = root.Path();
        settings.DataRoot = root.Path();
        QString error;
        auto list = OpenCompanyList(settings, true, &error);
        ASSERT_TRUE(list) << error.toStdString();
        const struct {
            const char* code;
            const char* name;
            int staff;
        } companies[] = {{"ALPHA", "Alpha Pte Ltd", 12},
                         {"BETA", "Beta Trading", 30},
                         {"GAMMA", "Gamma Works", 58}};
        for (const auto& c : companies) {
            SaveCompanyEntry(*list, c.code, c.name);
            // TOTAL_STAFF is written directly: 12 + 30 + 58 = 100, the total the window must show.
            Execute(*list, "UPDATE mcompany SET TOTAL_STAFF = :N WHERE COMPANY_CODE = :C",
                    {{"N", c.staff}, {"C", c.code}});
        }
        // Only GAMMA gets a data file with tables; ALPHA and BETA exist only as list entries.
        auto gamma = OpenCompanyData(settings, "GAMMA", true, &error);
        ASSERT_TRUE(gamma) << error.toStdString();
        CreateCompanyTables(*gamma);
    }

    TempDir root;
    StartupSettings settings;
    CountingFrontEnd frontEnd;
    RecordingPrompter prompter;
    SilentProgress progress;
};

TEST_F(CompanyWindowTest, ListsSearchesAndShowsTotalStaff) {
    gui::TFormCompany window(settings, frontEnd, prompter, progress);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAbstractItemModel* model = window.Grid()->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Code");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Company Name");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Staff No");
    EXPECT_EQ(model->index(1, 1).data().toString(), "Beta Trading");
    // 100 is the sum of the three staff counts set in SetUp.
    EXPECT_EQ(window.TotalStaffText(), "100");
    EXPECT_EQ(window.CurrentCode(), "ALPHA");
    EXPECT_EQ(window.OkButton()->text(), "&OK");
    EXPECT_EQ(window.ExitButton()->text(), "Exit");
    EXPECT_TRUE(window.windowTitle().contains("VER 9.7.20"));

    // Typing a prefix selects the first code beginning with it, ignoring case: "ga" selects GAMMA.
    QTest::keyClicks(window.SearchBox(), "ga");
    EXPECT_EQ(window.CurrentCode(), "GAMMA");
    window.SearchBox()->clear();
    QTest::keyClicks(window.SearchBox(), "b");
    EXPECT_EQ(window.CurrentCode(), "BETA");
    // PageDown from BETA lands on GAMMA, the last of the three rows.
    QTest::keyClick(window.Grid(), Qt::Key_PageDown);
    EXPECT_EQ(window.CurrentCode(), "GAMMA");
}

TEST_F(CompanyWindowTest, MissingCompanyFolderShowsTheErrorAndTheWindowStaysUsable) {
    gui::TFormCompany window(settings, frontEnd, prompter, progress);
    window.show();
    QTest::keyClicks(window.SearchBox(), "BETA");
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    // BETA has no data file, so OK gives exactly one error prompt, no main window, and the company
    // window stays open.
    ASSERT_EQ(prompter.Texts(PromptKind::Error).size(), 1);
    EXPECT_TRUE(prompter.Texts().first().startsWith("Database file not found:"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(frontEnd.MainWindows, 0);

    window.SearchBox()->clear();
    QTest::keyClicks(window.SearchBox(), "GAMMA");
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    // GAMMA has tables, so the same window reaches the main window once and is still shown
    // afterwards.
    EXPECT_EQ(frontEnd.MainWindows, 1);
    EXPECT_TRUE(window.isVisible());
    ASSERT_NE(window.CompanyData(), nullptr);
}

// Plays steps against the windows of a run, one at a time, as they come on screen: each step
// waits until its condition holds, then acts. Steps run from the event loop of whatever
// window is open, as a user's clicks would.
class Script : public QObject {
public:
    // Name reports the step being waited for; Ready is polled on every tick, and Act runs once
    // when Ready first holds.
    struct Step {
        QString Name;
        std::function<bool()> Ready;
        std::function<void()> Act;
    };
    // The timer starts in the constructor, so steps begin as soon as any event loop runs. The
    // 30-second limit measured by clock_ covers the whole script, not each step.
    explicit Script(std::vector<Step> steps) : steps_(std::move(steps)) {
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
        timer_.start(10);
        clock_.start();
    }
    int Done() const { return next_; }
    int Size() const { return static_cast<int>(steps_.size()); }
    // Names the first step not yet started, or "nothing" once all have started.
    QString Waiting() const { return next_ < Size() ? steps_[next_].Name : QString("nothing"); }
    bool TimedOut() const { return timedOut_; }
    // Ends the run when a window never comes.
    std::function<void()> GiveUp;

private:
    void Tick() {
        if (next_ >= Size()) return;
        if (clock_.elapsed() > 30000) {
            // A window that never came: give up without hanging the test program.
            timedOut_ = true;
            timer_.stop();
            // Up to ten stacked modal windows are closed so their nested event loops return before
            // GiveUp runs.
            for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i)
                QApplication::activeModalWidget()->close();
            if (GiveUp) GiveUp();
            return;
        }
        const Step& step = steps_[static_cast<size_t>(next_)];
        if (!step.Ready()) return;
        // next_ advances before Act is scheduled. A tick arriving while Act's modal window runs
        // then waits on the following step instead of repeating this one.
        ++next_;
        // Acted on from its own event: the action may open a modal window, and the timer does
        // not tick again while its own call is still running.
        QTimer::singleShot(0, this, step.Act);
    }
    std::vector<Step> steps_;
    int next_ = 0;
    QTimer timer_;
    QElapsedTimer clock_;
    bool timedOut_ = false;
};

// Returns the active modal widget only when it is a visible W, else null. Steps use it both as
// their condition and to reach the dialog.
template <class W> W* Modal() {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    return w && w->isVisible() ? w : nullptr;
}

TEST_F(CompanyWindowTest, SearchHasTheFocusAndSaysWhenNothingMatches) {
    gui::TFormCompany window(settings, frontEnd, prompter, progress);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The search box must hold the focus as soon as the window is active, so keys typed at once go
    // into it.
    EXPECT_EQ(QApplication::focusWidget(), window.SearchBox());
    // Typing straight away searches.
    QTest::keyClicks(QApplication::focusWidget(), "be");
    EXPECT_EQ(window.CurrentCode(), "BETA");
    EXPECT_TRUE(window.SearchNoteText().isEmpty());
    QTest::keyClicks(window.SearchBox(), "x");
    // A prefix with no match keeps the previous selection and shows a note quoting the typed text;
    // Backspace clears the note again.
    EXPECT_EQ(window.SearchNoteText(), "No company code begins with \"bex\"");
    EXPECT_EQ(window.CurrentCode(), "BETA");
    QTest::keyClick(window.SearchBox(), Qt::Key_Backspace);
    EXPECT_TRUE(window.SearchNoteText().isEmpty());
    // A stray Esc does not end the program.
    QTest::keyClick(window.Grid(), Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(prompter.Texts().isEmpty());
}

// The whole run as a clerk does it: log out of the login dialog, log in, close the main window
// with its close box, log in again, close it with Esc, and leave with "Exit". The company
// window comes back each time and the program ends only at "Exit".
TEST_F(CompanyWindowTest, MainWindowAndLogoutReturnToTheCompanyWindowUntilExit) {
    QString error;
    {
        // Scoped so this connection to GAMMA is closed before the company window opens the company
        // itself.
        auto gamma = OpenCompanyData(settings, "GAMMA", false, &error);
        ASSERT_TRUE(gamma) << error.toStdString();
        ye::test::FillSmallCompany(*gamma);
    }
    gui::WindowRegistry registry;
    // A fixed clock keeps any time-dependent text, such as the main window title checked below,
    // the same on every run.
    FixedClock clock{QDateTime(QDate(2015, 2, 27), QTime(9, 0))};
    gui::GuiFrontEnd realFrontEnd(settings, prompter, progress, clock, registry);
    gui::TFormCompany window(settings, realFrontEnd, prompter, progress);
    window.SearchBox()->setText("GAMMA");

    const QString question = gui::TFormMain::CloseQuestion();
    QStringList seen;
    // The company window counts as shown when it is visible and no modal dialog is on top of it.
    auto companyShown = [&] { return window.isVisible() && !QApplication::activeModalWidget(); };
    auto pressOk = [&] {
        seen << "company " + window.CurrentCode();
        QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    };
    auto logIn = [&] {
        auto* login = Modal<gui::TFormLogin>();
        login->PasswordEdit()->setText("master-pass");
        seen << "login";
        QTest::mouseClick(login->LoginButton(), Qt::LeftButton);
    };
    Script script({
        {"company window", companyShown, pressOk},
        {"login dialog", [] { return Modal<gui::TFormLogin>() != nullptr; },
         [&] {
             seen << "logout";
             QTest::mouseClick(Modal<gui::TFormLogin>()->LogoutButton(), Qt::LeftButton);
         }},
        {"company window after logout", companyShown, pressOk},
        {"second login dialog", [] { return Modal<gui::TFormLogin>() != nullptr; }, logIn},
        {"main window", [] { return Modal<gui::TFormMain>() != nullptr; },
         [&] {
             seen << Modal<gui::TFormMain>()->windowTitle();
             Modal<gui::TFormMain>()->close();  // the close box
         }},
        {"company window after the close box", companyShown, pressOk},
        {"third login dialog", [] { return Modal<gui::TFormLogin>() != nullptr; }, logIn},
        {"main window again", [] { return Modal<gui::TFormMain>() != nullptr; },
         [&] {
             auto* main = Modal<gui::TFormMain>();
             // Two queued answers: the first Esc gets No and the main window stays open; the
             // second gets Yes and closes it. This gives the two YesNo prompts checked below.
             prompter.QueueAnswers({false, true});
             QTest::keyClick(main, Qt::Key_Escape);
             seen << (main->isVisible() ? "still open after No" : "closed after No");
             QTest::keyClick(main, Qt::Key_Escape);
         }},
        {"company window after Esc", companyShown,
         [&] {
             seen << "exit";
             QTest::mouseClick(window.ExitButton(), Qt::LeftButton);
         }},
    });
    // After a timeout, rejecting the company window makes Run return so the test can report which
    // step was awaited.
    script.GiveUp = [&] { window.reject(); };
    // Run blocks until Exit; the script's timer drives every step from inside it.
    window.Run();

    EXPECT_FALSE(script.TimedOut()) << "waited for " << script.Waiting().toStdString();
    EXPECT_EQ(script.Done(), script.Size()) << "waited for " << script.Waiting().toStdString();
    const QString title = "2015 ASSESSMENT FOR YEAR 2014 INCOME.  [Small Co Pte Ltd]";
    EXPECT_EQ(seen, QStringList({"company GAMMA", "logout", "company GAMMA", "login", title,
                                 "company GAMMA", "login", "still open after No", "exit"}));
    // Only the two Esc presses asked the close question. Logout and the close box added no YesNo
    // prompt.
    EXPECT_EQ(prompter.Texts(PromptKind::YesNo), QStringList({question, question}));
    EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindowTest, ShowsInFrontOfTheDialogThatStartedTheRunAndTakesItsKeys) {
    RecordingPrompter prompter;
    QDialog dialog;
    dialog.setWindowTitle("Period Initialize");
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    // Shown over a modal dialog, the progress window must become the active modal window with the
    // dialog as its transient parent.
    gui::ProgressWindow window(prompter);
    window.Show(3, "Processing employees");
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->transientParent(), dialog.windowHandle());
    prompter.QueueAnswers({true});
    // The Esc is queued so it arrives while Step is running. The queued Yes then makes Step return
    // false.
    QTimer::singleShot(0, &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_FALSE(window.Step());
    EXPECT_EQ(prompter.Texts(), QStringList({"Terminate processing ?"}));
    window.Close();
    // Closing the progress window hands modality back to the dialog.
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
}

// The questions whose No throws work away or ends the program answer Yes to Enter and Esc;
// the others, such as the main window's close question, answer No.
TEST(GuiPrompterTest, LosingWorkNeedsAnExplicitNo) {
    gui::GuiPrompter prompter;
    const QString save = "Save Record ? ";
    const QString close = gui::TFormMain::CloseQuestion();
    const struct {
        const QString* Text;
        Qt::Key Key;
        bool Expected;
    } cases[] = {{&save, Qt::Key_Escape, true},
                 {&save, Qt::Key_Return, true},
                 {&close, Qt::Key_Escape, false},
                 {&close, Qt::Key_Return, false}};
    for (const auto& c : cases) {
        QString shown;
        // The callback runs once AskYesNo's message box is up, records its text and presses the
        // case's key.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shown = box->text();
            QTest::keyClick(box, c.Key);
        });
        // For the save question, Esc and Return both count as Yes; for the close question both
        // count as No.
        EXPECT_EQ(prompter.AskYesNo(*c.Text), c.Expected) << c.Text->toStdString() << c.Key;
        EXPECT_EQ(shown, *c.Text);
    }
    for (const char* text : {"Code Table Changed, Save ?", "Save Record ? ",
                             "Please ensured Item 5 are filled before proceed! Do you want to "
                             "proceed?"})
        EXPECT_TRUE(gui::DefaultYesQuestion(text)) << text;
    // The delete question is not a default-Yes question.
    EXPECT_FALSE(gui::DefaultYesQuestion("Are you sure to delete record ?"));
}

TEST(ProgressWindowTest, EscapeWithYesStopsAfterTheCurrentStep) {
    RecordingPrompter prompter;
    prompter.QueueAnswers({false, true});
    gui::ProgressWindow window(prompter);
    window.Show(5, "Processing employees");
    EXPECT_EQ(window.windowTitle(), "Progress Bar");
    EXPECT_EQ(window.Message(), "Processing employees");
    EXPECT_TRUE(window.Step());
    QTimer::singleShot(0, &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_TRUE(window.Step());  // answered No: goes on
    QTimer::singleShot(0, &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_FALSE(window.Step());  // answered Yes: stops
    EXPECT_EQ(prompter.Texts(), QStringList({"Terminate processing ?", "Terminate processing ?"}));
    // Three calls to Step leave the position at 3, the call that stopped included.
    EXPECT_EQ(window.Position(), 3);
    window.Close();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
