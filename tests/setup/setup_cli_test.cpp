// yearend-cli setup-check: the closing checks of the IRAS parameters on the stored row.

#include "app/startup.h"
#include "data/query.h"
#include "tests/support/small_company.h"
#include "tests/support/test_store.h"

#include <QProcess>
#include "tests/support/cli_runner.h"

#include <gtest/gtest.h>

namespace {

using Result = ye::test::CliResult;

// Runs the yearend-cli binary with the given arguments and hands over the password; the result
// carries exit code, stdout and stderr.
Result RunCli(const QStringList& args, const QString& password) {
    return ye::test::RunYearendCli(args, password);
}

TEST(SetupCliTest, SetupCheckPrintsTheClosingMessagesAndFailsWhenOneStopsTheSave) {
    // The test fails, rather than skips, when YEAREND_CLI is not set.
    ASSERT_FALSE(qEnvironmentVariable("YEAREND_CLI").isEmpty());
    ye::test::TempDir root;
    // Creates company SETUP under a fresh data root with an empty password; later runs use
    // "master-pass".
    Result r =
        RunCli({"--data-root", root.Path(), "init-company", "SETUP", "--name", "Setup Co"}, "");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ye::StartupSettings settings;
    settings.DataRoot = root.Path();
    QString error;
    auto c = ye::OpenCompanyData(settings, "SETUP", false, &error);
    ASSERT_TRUE(c) << error.toStdString();
    // The cases below change only the columns they name, so each case starts from the row the
    // cases before it left. That is why the "item 5" and "converted" cases still show the approval
    // warning set to NULL two cases earlier.
    ye::test::FillSmallCompany(*c);
    auto set = [&](const QString& assignments) {
        ye::Execute(*c, "UPDATE IR8APARA SET " + assignments + " WHERE YEAR = '2014'");
    };
    const QStringList base{"--data-root", root.Path(), "--company", "SETUP", "setup-check"};

    struct Case {
        const char* name;
        QString assignments;
        int exitCode;
        QString err;
        QString out;
    };
    // Each entry is name, the SET clause, the exit code, stderr and stdout. Exit 1 means a
    // stopping check refused the save; warnings and the tax question go to stderr with exit 0.
    const Case cases[] = {
        {"no organisation type", "PAYER_ID = '8'", 1, "Invalid Type of Organisation!\n",
         "IR8APARA 2014: the save is refused\n"},
        {"complete", "COMPANY_TYPE = '6', DIRECTOR_APPROVAL = '2014-06-30'", 0, "",
         "IR8APARA 2014: the parameters can be saved\n"},
        {"older payer ID, warnings only",
         "PAYER_ID = 'G', DIRECTOR_APPROVAL = NULL, INCOME_TAX = 'T'", 0,
         "DIRECTOR APPROVAL date must within basis year !\n"
         "Are you sure the employees Income Tax Borne By employer ?\n",
         "IR8APARA 2014: the parameters can be saved\n"},
        {"item 5 incomplete", "EMAIL_ADDR = ''", 1,
         "DIRECTOR APPROVAL date must within basis year !\n"
         "Are you sure the employees Income Tax Borne By employer ?\n"
         "Please ensured Item 5 are filled before proceed! Do you want to proceed?\n",
         "IR8APARA 2014: the save is refused\n"},
        {"converted without cut-off", "IS_CONVERTED = 'T', CONVERTPERIOD = ''", 1,
         "DIRECTOR APPROVAL date must within basis year !\n"
         "Please enter cut off period for converted database !\n",
         "IR8APARA 2014: the save is refused\n"},
    };
    for (const Case& k : cases) {
        set(k.assignments);
        r = RunCli(base, "master-pass");
        EXPECT_EQ(r.exitCode, k.exitCode) << k.name;
        EXPECT_EQ(r.err, k.err) << k.name;
        EXPECT_EQ(r.out, k.out) << k.name;
    }
    const QString before =
        ye::SelectOne(*c, "SELECT EMAIL_ADDR FROM IR8APARA WHERE YEAR = '2014'").Text("EMAIL_ADDR");
    // EMAIL_ADDR is still the "" the item 5 case set; the command wrote nothing back.
    EXPECT_EQ(before, "") << "the check changes nothing";

    // With no IR8APARA row the command fails with exit 1 and creates no row.
    ye::Execute(*c, "DELETE FROM IR8APARA");
    r = RunCli(base, "master-pass");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "IRAS Parameter not defined!. Please update the setup.\n");
    EXPECT_EQ(r.out, "IR8APARA 2014: no row for the year\n");
    EXPECT_TRUE(ye::SelectRows(*c, "SELECT * FROM IR8APARA").empty());

    // An unexpected extra argument gives exit code 2, apart from the 1 of a refused save.
    EXPECT_EQ(RunCli(base + QStringList{"extra"}, "master-pass").exitCode, 2);
}

}  // namespace
