// yearend-cli check-year on the demo company: the totals, one finding a line, the exit code
// that says whether anything needs attention, the printed check, and nothing left behind.

#include "app/open_company.h"
#include "app/startup.h"
#include "data/query.h"
#include "tests/support/pdf_support.h"
#include "tests/support/cli_runner.h"
#include "tests/support/test_store.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ye;
using ye::test::TempDir;

namespace {

TEST(CheckCliTest, DemoCompanyTotalsFindingsAndPdf) {
    // The test drives the built command-line tool, found through YEAREND_CLI; if that variable is
    // unset the test fails here instead of passing without running anything.
    ASSERT_FALSE(qEnvironmentVariable("YEAREND_CLI").isEmpty());
    TempDir root;
    // The demo command creates the company DEMO under the temporary data root; its output has a
    // line with MASTER and the password, which the regex captures and each later run passes as the
    // runner's second argument.
    auto r = ye::test::RunYearendCli({"--data-root", root.Path(), "demo"}, "");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto m = QRegularExpression(R"(\n\s+MASTER\s+(\S+))").match(r.out);
    ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
    const QString password = m.captured(1);
    const QStringList base{"--data-root", root.Path(), "--company", "DEMO"};

    // The IR8A run alone, for the record count the check must report.
    r = ye::test::RunYearendCli(base + QStringList{"ir8a", "--batch", "O"}, password);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    StartupSettings settings;
    settings.DataRoot = root.Path();
    QString error;
    auto db = OpenCompanyData(settings, "DEMO", false, &error);
    ASSERT_TRUE(db) << error.toStdString();
    // The type C rows that this ir8a run left for MASTER give the record count that check-year
    // must print on its second output line.
    const qint64 records =
        SelectOne(*db, "SELECT COUNT(*) AS N FROM IR8AR WHERE USERID = 'MASTER' AND TYPE = 'C'")
            .Int("N");
    // Removing MASTER's rows here means the empty IR8AR table at the end can only come from
    // check-year removing the rows it wrote itself.
    Execute(*db, "DELETE FROM IR8AR WHERE USERID = 'MASTER'");

    const QString pdf = root.File("check.pdf");
    r = ye::test::RunYearendCli(base + QStringList{"check-year", "--pdf", pdf}, password);
    // Blank lines are skipped, so positions are fixed: index 1 is the IR8A record count, index 20
    // the findings count, and each line after that is one finding.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 20) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(lines[1].contains(
        QRegularExpression(QStringLiteral("^IR8A records\\s+:\\s+%1$").arg(records))))
        << lines[1].toStdString();
    const auto findings = QRegularExpression(R"(^Findings\s+:\s+(\d+)$)").match(lines[20]);
    ASSERT_TRUE(findings.hasMatch()) << lines[20].toStdString();
    const int count = findings.captured(1).toInt();
    // For example, "Findings : 3" requires exactly 24 non-empty lines: 21 lines up to the count,
    // then three findings.
    EXPECT_EQ(lines.size(), 21 + count);
    EXPECT_EQ(r.exitCode, count == 0 ? 0 : 1) << r.err.toStdString();
    // Each finding line is the employee number, two spaces, a lowercase kind name such as
    // shared-id, two spaces, then the text.
    for (int i = 21; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].contains(QRegularExpression(R"(^\S+  [a-z\-]+  \S)")))
            << lines[i].toStdString();
    EXPECT_TRUE(SelectRows(*db, "SELECT * FROM IR8AR").empty());
    const QString text = ye::test::PdfText(pdf);
    EXPECT_TRUE(text.contains("Year-End Check")) << text.toStdString();
    EXPECT_TRUE(text.contains("User : MASTER")) << text.toStdString();

    // An unknown argument exits with 2, kept apart from 0 (nothing to look at) and 1 (findings).
    r = ye::test::RunYearendCli(base + QStringList{"check-year", "--bogus"}, password);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("check-year: unknown argument \"--bogus\"")) << r.err.toStdString();
}

}  // namespace
