// The record commands of yearend-cli: both imports, linking, the share recalculation and the
// adjustment query, with their printed lines and exit codes.

#include "app/startup.h"
#include "data/query.h"
#include "tests/support/cli_runner.h"
#include "tests/support/small_company.h"
#include "tests/support/test_store.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using ye::test::CliResult;
using ye::test::RunYearendCli;

// Each test gets a fresh scratch data root in which the command line creates company REC. The test
// then opens the same company directly through `c` and fills it with the small company, so later
// commands act on those rows and the asserts can read what the commands wrote.
class RecordsCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The suite stops here when YEAREND_CLI is unset or empty, before any command is run.
        ASSERT_FALSE(qEnvironmentVariable("YEAREND_CLI").isEmpty());
        // This first call passes an empty string as the second argument of RunYearendCli, while
        // Run below always passes "master-pass".
        const CliResult r = RunYearendCli(
            {"--data-root", root.Path(), "init-company", "REC", "--name", "Records Co"}, "");
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        ye::StartupSettings settings;
        settings.DataRoot = root.Path();
        QString error;
        // The connection must open the company that init-company just created. The asserts later
        // use it to read tables written by the separate command-line process.
        c = ye::OpenCompanyData(settings, "REC", false, &error);
        ASSERT_TRUE(c) << error.toStdString();
        ye::test::FillSmallCompany(*c);
    }
    // Each test gives only the command and its arguments; the data root and company REC are
    // prefixed here.
    CliResult Run(const QStringList& args) {
        return RunYearendCli(QStringList{"--data-root", root.Path(), "--company", "REC"} + args,
                             "master-pass");
    }
    // Writes the bytes into the scratch root and returns the path even when opening failed; the
    // failure is only recorded as a non-fatal expectation.
    QString File(const QString& name, const QByteArray& text) {
        QFile f(root.File(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return root.File(name);
    }

    // Members are destroyed in reverse order, so `c` is closed before the scratch folder goes
    // away.
    ye::test::TempDir root;
    std::unique_ptr<ye::Connection> c;
};

TEST_F(RecordsCliTest, ImportsPrintTheirProgressAndStopOnABadFile) {
    const QString benefits = File("bik.csv", "heading\ne001,,Block 1" + QByteArray(46, ',') +
                                                 "\nE004,,Old leaver" + QByteArray(46, ',') + "\n");
    CliResult r = Run({"import-benefits", benefits});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "line 3, field EMPCODE: no employee E004 that you may see; the line is "
                     "skipped\nUpdate Value In Kind record :E001\nUpdated=0 Inserted=1 Skipped=1 "
                     "Cleared=0\n");
    EXPECT_EQ(ye::SelectOne(*c, "SELECT ADDR1 FROM IRDX8A WHERE EMPCODE = 'E001'").Text("ADDR1"),
              "Block 1");

    // A file that cannot be read gives exit code 1 and a message on stderr; a missing file
    // argument gives exit code 2.
    r = Run({"import-benefits", root.File("missing.csv")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("Unable to read ")) << r.err.toStdString();
    EXPECT_EQ(Run({"import-benefits"}).exitCode, 2);

    const QString shares =
        File("TAX.CSV", "heading\n"
                        "A_ESOP,E001,,ESOP,,01/02/2012,01/06/2014,1,0,2,10,0,0,Rem,\n"
                        "A_ESOP,E004,,ESOP,,01/02/2012,01/06/2014,1,0,2,10,0,0,,\n");
    // The "Import Tax Data?" question goes to stderr, and --yes answers it.
    r = Run({"--yes", "import-shares", shares});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Importing Share Records :E001\nImported=1 Groups=1 NotAppended=1\n");
    EXPECT_EQ(r.err, "Import Tax Data?\nEmployee# E004 Record not appended. line 3, field EMP_NO: "
                     "no employee E004 that you may see; the line is skipped\n Import data "
                     "completed\n");
    // Without --yes the question is answered No: nothing is read.
    r = Run({"import-shares", shares});
    EXPECT_EQ(r.exitCode, 1);

    r = Run({"share-recalc"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Rows=12 Refused=0\n");
    EXPECT_EQ(r.err, "Process Recalculation Done !\n");
}

TEST_F(RecordsCliTest, LinkingAndTheAdjustmentQuery) {
    // Giving E003 and E006 the same income tax number makes them the only pair. The printed date
    // 01/07/2013 is the one stored for the link.
    ye::Execute(*c, "UPDATE EMPLOYEE SET INCOME_TAX_AC_NO = 'S1' WHERE EMP_NO IN ('E003', "
                    "'E006')");
    CliResult r = Run({"link-employees"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "E003 -> E006 01/07/2013\nLinked=1\n");
    EXPECT_EQ(r.err, "Link process done.\nNumber of record(s) linked: 1\n");
    // The row from the first run is still there, so only the count is printed and the process
    // message does not appear on stderr.
    r = Run({"link-employees", "--if-empty"});
    EXPECT_EQ(r.out, "Linked=1\n");
    EXPECT_EQ(r.err, "");

    // E001 has no pay in the year: no record, nothing created.
    r = Run({"adjust-query", "e001"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "No computed IR8A record for E001\n");
    EXPECT_EQ(ye::SelectOne(*c, "SELECT COUNT(*) AS N FROM IR8A_ADJ").Int("N"), 0);
    // An unknown employee number goes to stderr and also gives exit code 1.
    r = Run({"adjust-query", "NOBODY"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Invalid Employee#\n");
}

}  // namespace
