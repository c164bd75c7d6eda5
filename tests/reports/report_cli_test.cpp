// yearend-cli print and export-xlsx on the demo company: one form per IR8A record with the
// record's amounts, the spreadsheet with one row per record, the user's rows gone afterwards,
// and the usage errors.

#include "app/open_company.h"
#include "app/startup.h"
#include "data/query.h"
#include "reports/report_format.h"
#include "tests/support/pdf_support.h"
#include "tests/support/test_store.h"

#include <QProcess>
#include <QRegularExpression>
#include "tests/support/cli_runner.h"

#include <gtest/gtest.h>

using namespace ye;
using ye::test::TempDir;

namespace {

using Result = ye::test::CliResult;

Result RunCli(const QStringList& args, const QString& password) {
    return ye::test::RunYearendCli(args, password);
}

QString Amount(const Row& r, const char* column) {
    const Money m = r.Amount(column);
    return m.IsZero() ? QStringLiteral("NA")
                      : reports::FormatAmount(m, QStringLiteral("##,##0.00"));
}

}  // namespace

TEST(ReportCliTest, DemoCompanyPrintsOneFormPerRecordAndExportsTheSpreadsheet) {
    ASSERT_FALSE(qEnvironmentVariable("YEAREND_CLI").isEmpty());
    TempDir root;
    // The demo command is run with an empty password; its output carries the MASTER password that
    // every later command of this test needs.
    Result r = RunCli({"--data-root", root.Path(), "demo"}, "");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Takes the first non-blank token after MASTER on a line that starts with whitespace; an
    // output line "  MASTER  abc" gives the password "abc".
    const auto m = QRegularExpression(R"(\n\s+MASTER\s+(\S+))").match(r.out);
    ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
    const QString password = m.captured(1);
    // Every later command is appended to these arguments, so all of them work on this test's
    // temporary data root and the DEMO company.
    const QStringList base{"--data-root", root.Path(), "--company", "DEMO"};

    // The records of a run, read while they exist.
    r = RunCli(base + QStringList{"ir8a", "--batch", "O"}, password);  // the dialog's batch
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    StartupSettings settings;
    settings.DataRoot = root.Path();
    QString error;
    auto db = OpenCompanyData(settings, "DEMO", false, &error);
    ASSERT_TRUE(db) << error.toStdString();
    // Ordered by employee and type so that record i can be compared with page i of the PDF, which
    // is printed in that order.
    const std::vector<Row> records =
        SelectRows(*db, "SELECT EMPCODE, TYPE, BATCH_IND, GROSSWAGE, TOTAL, CPFEE FROM IR8AR WHERE "
                        "USERID = 'MASTER' ORDER BY EMPCODE, TYPE");
    // More than 30 records makes the per-page checks below cover many forms rather than one or
    // two.
    ASSERT_GT(records.size(), 30u);

    const QString pdf = root.File("ir8a.pdf");
    r = RunCli(base + QStringList{"print", "1", "--pdf", pdf, "--employee-number", "--no-ir8e"},
               password);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The whole output must be this single counters line. Original plus Amendment must equal the
    // record count, and so must Pages. IR21 is captured but not checked.
    const QRegularExpression counters(
        R"(^Original=(\d+) Amendment=(\d+) IR21=(\d+) Pages=(\d+)\n$)");
    const auto c = counters.match(r.out);
    ASSERT_TRUE(c.hasMatch()) << r.out.toStdString();
    EXPECT_EQ(c.captured(1).toInt() + c.captured(2).toInt(), static_cast<int>(records.size()));
    EXPECT_EQ(c.captured(4).toInt(), static_cast<int>(records.size()));
    EXPECT_EQ(ye::test::PdfPageCount(pdf), static_cast<int>(records.size()));
    // Each form carries its record's employee and amounts, in employee order.
    const QStringList pages = ye::test::PdfText(pdf).split('\f');
    for (size_t i = 0; i < records.size(); ++i) {
        const Row& rec = records[i];
        // An out-of-range index gives an empty string, so a short PDF fails the checks instead of
        // crashing. Simplifying the text collapses runs of whitespace, so the captions match with
        // single spaces.
        const QString page = pages.value(static_cast<int>(i)).simplified();
        const std::string label =
            rec.Text("EMPCODE").toStdString() + "/" + rec.Text("TYPE").toStdString();
        EXPECT_TRUE(page.contains("Employee No : " + rec.Text("EMPCODE"))) << label;
        EXPECT_TRUE(page.contains("TOTAL ( items d1 to d9) " + Amount(rec, "TOTAL")))
            << label << "\n"
            << page.toStdString();
        // The gross wage uses the pattern "#,##0.00", unlike Amount's "##,##0.00". A zero amount
        // is printed as NA.
        const QString gross = rec.Amount("GROSSWAGE").IsZero()
                                  ? QStringLiteral("NA")
                                  : reports::FormatAmount(rec.Amount("GROSSWAGE"), "#,##0.00");
        // An optional "(Less NSP n) " may sit between the caption and the amount. The amount is
        // escaped so that its commas and point match literally.
        EXPECT_TRUE(QRegularExpression(R"(Overtime Pay (\(Less NSP [\d.]+\) )?)" +
                                       QRegularExpression::escape(gross) + " ")
                        .match(page)
                        .hasMatch())
            << label << "\n"
            << page.toStdString();
        EXPECT_TRUE(page.contains("(less amount refunded/to be refunded) " + Amount(rec, "CPFEE")))
            << label;
    }
    // Like the dialog when it is freed, the command leaves no rows of the user behind.
    EXPECT_TRUE(SelectRows(*db, "SELECT * FROM IR8AR WHERE USERID = 'MASTER'").empty());

    // The spreadsheet: one row per record of the original batch under the headings.
    int original = 0;
    // Only batch indicators O and R count as the original batch. The bool adds 1 or 0 for each
    // record.
    for (const Row& rec : records)
        original += rec.Text("BATCH_IND") == "O" || rec.Text("BATCH_IND") == "R";
    const QString xlsx = root.File("IRAS.xlsx");
    r = RunCli(base + QStringList{"export-xlsx", xlsx}, password);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The row count goes to standard output and the confirmation message goes to standard error;
    // both must match exactly.
    EXPECT_EQ(r.out, QString("Rows=%1\n").arg(original));
    EXPECT_EQ(r.err, "Excel file is exported. Filename : " + xlsx + "\n");
    // Python opens the file as a zip archive, checks every member's CRC and counts "<row " tags in
    // the first sheet. With 40 original records it must print 41, counting the heading row.
    QProcess py;
    py.start("python3",
             {"-c",
              "import re,sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None; "
              "print(len(re.findall(r'<row ', z.read('xl/worksheets/sheet1.xml').decode())))",
              xlsx});
    // Waits up to a minute. If python3 cannot run, the output is empty, toInt gives 0 and the
    // expectation below fails.
    py.waitForFinished(60000);
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed().toInt(), original + 1);
    // The export, like print, must leave none of the user's IR8AR rows in the store.
    EXPECT_TRUE(SelectRows(*db, "SELECT * FROM IR8AR WHERE USERID = 'MASTER'").empty());

    // Usage and refusals.
    const struct {
        const char* name;
        QStringList args;
        // Exit code 2 marks a usage error that is refused before any work. The reversed employee
        // range instead fails with code 1 and the dialog's own message.
        int exitCode;
        const char* err;
    } cases[] = {
        {"no file", {"print", "1"}, 2, "yearend-cli: print: --pdf FILE is required\n"},
        {"unknown mode", {"print", "7", "--pdf", "x.pdf"}, 2, "yearend-cli: print: unknown mode\n"},
        {"box of another mode",
         {"print", "50", "--pdf", "x.pdf", "--presealed"},
         2,
         "yearend-cli: print: --presealed is not an option of mode 50\n"},
        {"reversed range",
         {"print", "1", "--pdf", "x.pdf", "--from", "E000009", "--to", "E000002"},
         1,
         "Invalid Employee No# range !\n"},
        {"first option box of the IR8S form in another mode",
         {"print", "1", "--pdf", "x.pdf", "--cpf-excess-only"},
         2,
         "yearend-cli: print: --cpf-excess-only is not an option of mode 1\n"},
        {"presealed box in the IR8S mode",
         {"print", "2", "--pdf", "x.pdf", "--presealed"},
         2,
         "yearend-cli: print: --presealed is not an option of mode 2\n"},
        {"computation box where the mode hides it",
         {"print", "2", "--pdf", "x.pdf", "--no-truncate"},
         2,
         "yearend-cli: print: --no-truncate is not an option of mode 2\n"},
        {"print option where the mode hides the group",
         {"print", "4", "--pdf", "x.pdf", "--postal-code"},
         2,
         "yearend-cli: print: --postal-code is not an option of mode 4\n"},
        {"no file for the share form",
         {"print-app8b"},
         2,
         "yearend-cli: print-app8b: --pdf FILE is required\n"},
        {"unknown management report",
         {"report", "bonus", "--pdf", "x.pdf"},
         2,
         "yearend-cli: report: unknown report \"bonus\"\n"},
    };
    // Each case runs with the company arguments in front. Standard error must match exactly,
    // newline included.
    for (const auto& k : cases) {
        r = RunCli(base + k.args, password);
        EXPECT_EQ(r.exitCode, k.exitCode) << k.name << " " << r.err.toStdString();
        EXPECT_EQ(r.err, k.err) << k.name;
    }
}
