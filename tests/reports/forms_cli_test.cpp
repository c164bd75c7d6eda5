// yearend-cli print 2 to 5, print-app8b and report on the demo company: each PDF read back
// shows its title and an employee's figures from the company's tables, with every font
// embedded; the duplicate share listing instead of the Appendix 8B form.

#include "app/open_company.h"
#include "app/startup.h"
#include "data/query.h"
#include "reports/report_format.h"
#include "tests/support/pdf_support.h"
#include "tests/support/cli_runner.h"
#include "tests/support/test_store.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace ye;
using ye::test::TempDir;

namespace {

QString Amount(Money m) {
    return reports::FormatAmount(m, QStringLiteral("#,##0.00"));
}

// Builds the demo company in a temporary data root through the CLI and then opens the DEMO data
// directly, so the expected figures come from the same tables the forms print.
class FormsCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The CLI runs only when YEAREND_CLI is set; without it SetUp fails here.
        ASSERT_FALSE(qEnvironmentVariable("YEAREND_CLI").isEmpty());
        auto r = ye::test::RunYearendCli({"--data-root", root.Path(), "demo"}, "");
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The password is the token after MASTER at the start of an indented output line of the
        // demo command.
        const auto m = QRegularExpression(R"(\n\s+MASTER\s+(\S+))").match(r.out);
        ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
        password = m.captured(1);
        StartupSettings settings;
        settings.DataRoot = root.Path();
        QString error;
        db = OpenCompanyData(settings, "DEMO", false, &error);
        ASSERT_TRUE(db) << error.toStdString();
    }
    ye::test::CliResult Run(const QStringList& args) {
        // Every run names the temporary data root and DEMO and gives the password captured in
        // SetUp.
        return ye::test::RunYearendCli(
            QStringList{"--data-root", root.Path(), "--company", "DEMO"} + args, password);
    }
    // Prints to a file; the text of the file, its pages checked against the "Pages=" line and
    // its fonts embedded.
    QString Printed(const QStringList& args, const QString& file) {
        const QString pdf = root.File(file);
        const auto r = Run(args + QStringList{"--pdf", pdf});
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        // The last output line must be "Pages=N"; N is compared with the pages actually counted in
        // the PDF.
        const auto pages = QRegularExpression(R"(Pages=(\d+)\n$)").match(r.out);
        EXPECT_TRUE(pages.hasMatch()) << r.out.toStdString();
        EXPECT_EQ(ye::test::PdfPageCount(pdf), pages.captured(1).toInt()) << file.toStdString();
        QStringList fonts;
        // fonts receives the names reported, for the failure message.
        EXPECT_TRUE(ye::test::AllFontsEmbedded(pdf, &fonts)) << fonts.join(' ').toStdString();
        // The text is returned even when the checks above fail, because they are EXPECTs, not
        // ASSERTs.
        return ye::test::PdfText(pdf);
    }
    // The page of the text that holds the marker, simplified.
    static QString PageWith(const QString& text, const QString& marker) {
        // Pages are split on form feeds and compared after simplified() collapses whitespace, so a
        // marker broken across lines still matches; no match gives an empty string.
        for (const QString& page : text.split('\f'))
            if (page.simplified().contains(marker)) return page.simplified();
        return QString();
    }

    TempDir root;
    QString password;
    std::unique_ptr<Connection> db;
};

TEST_F(FormsCliTest, EachFormReadBackShowsItsTitleAndAnEmployeesFigures) {
    // IR8S: the refund employee's page carries his yearly ordinary wages and his refund.
    const Row refund = SelectOne(*db, "SELECT * FROM IRREFUND");
    const QString refundEmp = refund.Text("EMPCODE");
    // The 2014 ordinary wages summed over periods 201401 to 201412 are expected as the page's
    // TOTAL.
    const Row ytd = SelectOne(*db,
                              "SELECT SUM(CPFOWWAGE) AS OW FROM YTDEMPL WHERE EMPCODE = :E AND "
                              "PERIOD >= '201401' AND PERIOD <= '201412'",
                              {{"E", refundEmp}});
    const Row emp =
        SelectOne(*db, "SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E", {{"E", refundEmp}});
    QString text = Printed({"print", "2"}, "ir8s.pdf");
    EXPECT_TRUE(text.simplified().contains("DETAILS OF EMPLOYER'S / EMPLOYEE'S CONTRIBUTION TO "
                                           "CPF FOR THE YEAR ENDED 31 DEC 2014"));
    QString page = PageWith(text, emp.Text("EMP_NAME"));
    ASSERT_FALSE(page.isEmpty()) << emp.Text("EMP_NAME").toStdString();
    EXPECT_TRUE(page.contains("TOTAL " + Amount(ytd.Amount("OW")))) << page.toStdString();
    EXPECT_TRUE(page.contains(Amount(refund.Amount("ADD_WAGES")) + " 01/03/2014 to 31/03/2014"))
        << page.toStdString();

    // Appendix 8A: the first residence record's annual value and total.
    const Row irdx =
        SelectOne(*db, "SELECT IRDX8A.*, EMPLOYEE.EMP_NAME FROM IRDX8A, EMPLOYEE WHERE "
                       "IRDX8A.EMPCODE = EMPLOYEE.EMP_NO AND IRDX8A.ADDR1 = '8 NASSIM ROAD'");
    ASSERT_FALSE(irdx.IsEmpty());
    text = Printed({"print", "3"}, "app8a.pdf");
    EXPECT_TRUE(
        text.simplified().contains("Value of Benefits-in-Kind for the Year Ended 31 Dec 2014"));
    page = PageWith(text, "8 NASSIM ROAD");
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page.contains(irdx.Text("EMP_NAME"))) << page.toStdString();
    // The annual value is cut to whole dollars and shown with the pattern "0.00", which has no
    // thousands separator.
    EXPECT_TRUE(
        page.contains(reports::FormatAmount(irdx.Amount("RESIDENCE_VALUE").TruncDollars(), "0.00")))
        << page.toStdString();

    // The checking report and the grand total.
    text = Printed({"print", "4"}, "check.pdf");
    EXPECT_TRUE(text.simplified().contains("IR8A CHECKING REPORT FOR THE YEAR ENDED 31 DEC 2014"));
    EXPECT_TRUE(PageWith(text, emp.Text("EMP_NAME")).contains("Employee No : " + refundEmp));
    text = Printed({"print", "5"}, "total.pdf");
    EXPECT_TRUE(text.simplified().contains("GRAND TOTAL FOR "));
    EXPECT_TRUE(text.simplified().contains("GRAND TOTAL OF OTHERS :"));

    // Appendix 8B: every exercise of the year, with its gross gain.
    const Row share = SelectOne(*db, "SELECT GROSS_SOG FROM APPD8B WHERE TYPE = 'A_ESOP'");
    text = Printed({"print-app8b"}, "app8b.pdf");
    EXPECT_TRUE(text.simplified().contains("DETAILS OF GAIN AND PROFITS FROM STOCK OPTIONS"));
    EXPECT_TRUE(text.simplified().contains("SECTION A: EMPLOYEE EQUITY-BASED REMUNERATION"));
    EXPECT_TRUE(text.simplified().contains(Amount(share.Amount("GROSS_SOG"))));

    // The management reports.
    EXPECT_TRUE(Printed({"report", "voluntary"}, "vol.pdf").contains("CPF Voluntary Report"));
    text = Printed({"report", "pay-history", "--from", refundEmp, "--to", refundEmp}, "pay.pdf");
    EXPECT_TRUE(text.contains("PAY HISTORY REPORT FOR THE YEAR 2014"));
    EXPECT_TRUE(text.contains(emp.Text("EMP_NAME")));
    text = Printed({"report", "cpf-variance"}, "variance.pdf");
    EXPECT_TRUE(text.contains("CPF VARIANCE REPORT"));
    EXPECT_TRUE(text.contains("GRAND TOTAL"));
    // The print commands leave no IR8A rows of the user behind.
    EXPECT_TRUE(SelectRows(*db, "SELECT * FROM IR8AR WHERE USERID = 'MASTER'").empty());
}

TEST_F(FormsCliTest, DuplicateSharesAreListedAndNoFormIsWritten) {
    const Row share = SelectOne(*db, "SELECT * FROM APPD8B WHERE TYPE = 'B_EESOP'");
    QVariantMap copy;
    // Copies the columns of one Section B row, so the insert below makes an exact duplicate
    // sub-record.
    for (const char* c : {"EMP_NO", "YEAR", "GRPID", "TYPE", "RCB_NO", "COMPY_NAME", "DATE_SOG",
                          "DATE_ESO", "PRICE_SO", "MKT_VAL_SOG", "MKT_VAL_ESO", "NUM_SHARE_ACQ",
                          "SHARE_TYPE", "EESOP", "GROSS_NQTE", "GROSS_SOG"})
        copy.insert(c, share.Value(c));
    QStringList names, values;
    // names and values come from the same map walk, so every placeholder stays paired with its own
    // column.
    for (auto it = copy.begin(); it != copy.end(); ++it) {
        names << it.key();
        values << ":" + it.key();
    }
    Execute(*db, "INSERT INTO APPD8B (" + names.join(", ") + ") VALUES (" + values.join(", ") + ")",
            copy);
    const QString pdf = root.File("dup.pdf");
    const auto r = Run({"print-app8b", "--pdf", pdf});
    // A duplicate fails the run with exit code 1 and only this listing on standard output; no PDF
    // is written and no ERRORLOG row of MASTER remains.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(r.out, "A8B ERROR LISTING\nEmployee No " + share.Text("EMP_NO") +
                         " Section B (ERIS) - Duplicate sub-record exists. Please combine the "
                         "same transaction in one record.\n");
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(SelectRows(*db, "SELECT * FROM ERRORLOG WHERE USERID = 'MASTER'").empty());
}

}  // namespace
