// The Crimson Logic Format window offscreen: its defaults and file names, the folder chooser,
// the checks with this window's texts, and "&Generate" pressed for a run.

#include "gui/setup/TFormCodeSetup.h"
#include "gui/submission/TFormGenerate.h"
#include "tests/submission/generator_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ye;
using namespace ye::submission;

namespace {

// Runs on both stores, with company code ABC in every file name.
class CrimsonWindowTest : public ye::test::GeneratorWindowCompany {};
YE_BOTH_STORES(CrimsonWindowTest);

// The window creates the CrimsonLogic folder under home and fills the five names with the CS
// prefix; batch O, CPF code 0, resident and IR21 checked, zero-value update unchecked.
TEST_P(CrimsonWindowTest, DefaultsAndTheFolderChooser) {
    gui::TFormGenerate window(Db(), session, prompter, clock);
    EXPECT_EQ(window.windowTitle(), "IRAS Generator - Crimson Logic Format");
    const QString folder = home.Path() + "VORANSYS/QXR/CrimsonLogic/";
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(window.Edit1()->text(), folder + "ABC_CS_IR8A.txt");
    EXPECT_EQ(window.Edit2()->text(), folder + "ABC_CS_IR8S.txt");
    EXPECT_EQ(window.Edit3()->text(), folder + "ABC_CS_App8A.txt");
    EXPECT_EQ(window.Edit4()->text(), folder + "ABC_CS_IR8ASUP.txt");
    EXPECT_EQ(window.EditIR8AB()->text(), folder + "ABC_CS_APP8B.txt");
    EXPECT_EQ(window.WwDBComboBoxBATCH()->currentData().toString(), "O");
    EXPECT_EQ(window.WwDBComboBoxCPF()->currentData().toString(), "0");
    EXPECT_TRUE(window.CheckBoxResident()->isChecked());
    EXPECT_TRUE(window.ChkIR21()->isChecked());
    EXPECT_FALSE(window.ChkZero()->isChecked());
    EXPECT_EQ(window.LabelCountAP8A()->text(), "Total  AP8A  Employee Count :0 ");
    EXPECT_EQ(window.LabelCountIR8AB()->text(), "Total   IR8AB Employee Count :  0");
    EXPECT_TRUE(window.Options().DesignatedFundName.isEmpty());
    // CPF index 1 sets the designated fund name in the run options.
    window.WwDBComboBoxCPF()->setCurrentIndex(1);
    EXPECT_EQ(window.Options().DesignatedFundName, "Designated Pension/Provident Fund");

    // An empty path from the chooser keeps the current names; a folder gives the IRAS names.
    prompter.QueuePaths({""});
    window.ChangePath();
    EXPECT_EQ(window.Edit1()->text(), folder + "ABC_CS_IR8A.txt");
    prompter.QueuePaths({"/data/out"});
    window.ChangePath();
    EXPECT_EQ(window.Options().Files.All(),
              QStringList({"/data/out/ABC_IRAS_IR8A.txt", "/data/out/ABC_IRAS_IR8S.txt",
                           "/data/out/ABC_IRAS_App8A.txt", "/data/out/ABC_IRAS_IR8ASUP.txt",
                           "/data/out/ABC_IRAS_APP8B.txt"}));
}

// A missing gender stops Generate with a prompt once the repair window is rejected, and no file is
// written; after the fix one run window is shown, Generate is disabled while it runs and enabled
// again afterwards.
TEST_P(CrimsonWindowTest, GenerateStopsAtTheGenderCheckThenRuns) {
    Execute(Db(), "UPDATE EMPLOYEE SET SEX = NULL WHERE EMP_NO = 'E002'");
    gui::TFormGenerate window(Db(), session, prompter, clock);
    prompter.QueuePaths({out.Path().chopped(1)});
    window.ChangePath();
    prompter.Clear();
    // The repair grid is rejected, as if it were closed without a gender being entered.
    window.ShowRepairWindow = [](gui::TFormCodeSetupNAT& grid) {
        static_cast<QDialog&>(grid).reject();
    };
    QTest::mouseClick(window.GenerateButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Please fill in gender to continue the IRAS submission!"}));
    EXPECT_TRUE(QDir(out.Path()).entryList(QDir::Files).isEmpty());

    Execute(Db(), "UPDATE EMPLOYEE SET SEX = 'F' WHERE EMP_NO = 'E002'");
    prompter.Clear();
    int shows = 0;
    window.OnRunWindow = [&](gui::TFormGenIRASTxt& run) {
        EXPECT_EQ(run.windowTitle(), "Progress Indicator");
        EXPECT_FALSE(window.GenerateButton()->isEnabled());
        ++shows;
    };
    QTest::mouseClick(window.GenerateButton(), Qt::LeftButton);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(prompter.Texts(), QStringList({"-- COMPLETED PROCESS --"}));
    EXPECT_EQ(window.LabelIR8A()->text(), "Total IR8A Employee Count : 2");
    EXPECT_EQ(window.LblAmendment()->text(), "Amendment : 0");
    EXPECT_TRUE(window.GenerateButton()->isEnabled());
    EXPECT_EQ(QDir(out.Path()).entryList(QDir::Files), QStringList({"ABC_IRAS_IR8A.txt"}));
    // On an original run the batch note stays hidden.
    EXPECT_FALSE(window.LblBatch()->isVisibleTo(&window));

    // The zero-value update says above the counts that its files are an amendment batch.
    window.ChkZero()->setChecked(true);
    prompter.Clear();
    QTest::mouseClick(window.GenerateButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(), QStringList({"-- COMPLETED PROCESS --"}));
    EXPECT_EQ(window.LblBatch()->text(),
              "Zero-value update: the files are an amendment batch (Batch Indicator A)");
    EXPECT_TRUE(window.LblBatch()->isVisibleTo(&window));
    EXPECT_EQ(window.LabelIR8A()->text(), "Total IR8A Employee Count : 2");
}

}  // namespace
