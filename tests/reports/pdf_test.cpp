// Documents painted to PDF files and read back with poppler: the words and where they stand,
// the page count, and the fonts embedded.

#include "reports/list_report.h"
#include "reports/report_painter.h"
#include "tests/reports/pdf_support.h"
#include "tests/support/test_store.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ye;
using namespace ye::reports;
using ye::test::PdfText;
using ye::test::PdfWords;
using ye::test::TempDir;

TEST(PdfOutput, ListReportPaintsEveryLineWithHeadingsOnEveryPageAndEmbedsItsFonts) {
    TextListReport report;
    report.Title = "IRASLINE ERROR LISTING";
    report.Headings = {"EMP NO       MESSAGE"};
    for (int i = 1; i <= 80; ++i) report.Lines << QString("E%1  The officer's first finding").arg(i, 3, 10, QChar('0'));
    const Document doc = BuildTextListDocument(report);
    ASSERT_EQ(doc.Pages.size(), 2u);

    TempDir dir;
    QString error;
    ASSERT_TRUE(WritePdf(doc, dir.File("list.pdf"), &error)) << error.toStdString();
    EXPECT_EQ(ye::test::PdfPageCount(dir.File("list.pdf")), 2);
    const QString page2 = PdfText(dir.File("list.pdf"), 2);
    EXPECT_TRUE(page2.contains("IRASLINE ERROR LISTING")) << page2.toStdString();
    EXPECT_TRUE(page2.contains("EMP NO")) << page2.toStdString();
    // "fi" stays two letters: no ligature glyph in the text layer.
    EXPECT_TRUE(page2.simplified().contains("E080 The officer's first finding")) << page2.toStdString();
    EXPECT_TRUE(page2.contains("Page 2"));

    QStringList fonts;
    EXPECT_TRUE(ye::test::AllFontsEmbedded(dir.File("list.pdf"), &fonts)) << fonts.join(",").toStdString();
    ASSERT_FALSE(fonts.isEmpty());
    EXPECT_TRUE(fonts.join(",").contains("Liberation")) << fonts.join(",").toStdString();
}

TEST(PdfOutput, WordsStandWhereThePageModelPutsThem) {
    Document doc;
    doc.Setup.Paper = PaperKind::A4;
    Page page;
    TextItem t;
    t.Name = "Name";
    t.Rect = QRectF(120, 200, 60, 6);
    t.Text = "TAN AH KOW";
    t.Font = {FontFamily::Sans, 10};
    page.Texts.push_back(t);
    // Letters that a shaping engine would join into one ligature glyph.
    t.Rect = QRectF(20, 30, 100, 6);
    t.Text = "Benefits office";
    page.Texts.push_back(t);
    doc.Pages.push_back(page);
    TempDir dir;
    QString error;
    ASSERT_TRUE(WritePdf(doc, dir.File("one.pdf"), &error));
    auto words = PdfWords(dir.File("one.pdf"));
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[0].Text, "Benefits");
    EXPECT_EQ(words[1].Text, "office");
    words.erase(words.begin(), words.begin() + 2);
    EXPECT_EQ(words[0].Text, "TAN");
    EXPECT_NEAR(words[0].BoxMm.left(), 120.0, 1.0);
    EXPECT_TRUE(QRectF(119, 199, 62, 8).contains(words[2].BoxMm.center()));
}

TEST(PdfOutput, FailedWriteKeepsTheOldFileAndSaysWhy) {
    TempDir dir;
    QString error;
    Document empty;
    EXPECT_FALSE(WritePdf(empty, dir.File("none.pdf"), &error));
    EXPECT_FALSE(QFile::exists(dir.File("none.pdf")));

    Document doc;
    doc.Pages.emplace_back();
    EXPECT_FALSE(WritePdf(doc, dir.File("missing-folder/x.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
}
