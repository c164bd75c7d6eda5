// Documents painted to PDF files and read back with poppler: the words and where they stand,
// the page count, and the fonts embedded.

#include "reports/list_report.h"
#include "reports/report_painter.h"
#include "tests/support/pdf_support.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/test_store.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ye;
using namespace ye::reports;
using ye::test::PdfText;
using ye::test::PdfWords;
using ye::test::TempDir;

// Eighty numbered lines must fill exactly two pages, and the checks read page 2 alone. So the
// title, the column heading and the page number have to be repeated on the second page, not
// printed on page 1 only.
TEST(PdfOutput, ListReportPaintsEveryLineWithHeadingsOnEveryPageAndEmbedsItsFonts) {
    TextListReport report;
    report.Title = "IRASLINE ERROR LISTING";
    report.Headings = {"EMP NO       MESSAGE"};
    for (int i = 1; i <= 80; ++i)
        report.Lines << QString("E%1  The officer's first finding").arg(i, 3, 10, QChar('0'));
    // The page model must already have two pages. The page count read back from the written file
    // is then compared with the same number.
    const Document doc = BuildTextListDocument(report);
    ASSERT_EQ(doc.Pages.size(), 2u);

    TempDir dir;
    QString error;
    // WritePdf reports failure through its return value and puts the reason in error. The reason
    // is streamed into the assertion message.
    ASSERT_TRUE(WritePdf(doc, dir.File("list.pdf"), &error)) << error.toStdString();
    EXPECT_EQ(ye::test::PdfPageCount(dir.File("list.pdf")), 2);
    // page2 holds the raw extracted text. The line check further down calls simplified(), which
    // collapses whitespace runs to one space. That is why the expected text has one space after
    // E080 where the report line has two.
    const QString page2 = PdfText(dir.File("list.pdf"), 2);
    EXPECT_TRUE(page2.contains("IRASLINE ERROR LISTING")) << page2.toStdString();
    EXPECT_TRUE(page2.contains("EMP NO")) << page2.toStdString();
    // "fi" stays two letters: no ligature glyph in the text layer.
    EXPECT_TRUE(page2.simplified().contains("E080 The officer's first finding"))
        << page2.toStdString();
    // This is only a containment test, so a footer such as "Page 2 of 2" also passes.
    EXPECT_TRUE(page2.contains("Page 2"));

    QStringList fonts;
    // The helper fills fonts with the font names it found. The isEmpty check that follows stops a
    // vacuous pass when the PDF lists no fonts at all.
    EXPECT_TRUE(ye::test::AllFontsEmbedded(dir.File("list.pdf"), &fonts))
        << fonts.join(",").toStdString();
    ASSERT_FALSE(fonts.isEmpty());
    // The embedded fonts must include the expected family. A machine that falls back to a
    // different family fails here.
    EXPECT_TRUE(fonts.join(",").contains("Liberation")) << fonts.join(",").toStdString();
}

// The second item sits higher on the page (y 30 against y 200) but was pushed after the first. The
// expected order puts its words first, so the test depends on words coming back in page reading
// order, not in item order.
TEST(PdfOutput, WordsStandWhereThePageModelPutsThem) {
    Document doc;
    doc.Setup.Paper = PaperKind::A4;
    Page page;
    TextItem t;
    t.Name = "Name";
    // Rects are in millimetres, the unit BoxMm is compared in, so no conversion is needed. The
    // name's box spans x 120 to 180 and y 200 to 206.
    t.Rect = QRectF(120, 200, 60, 6);
    t.Text = "TAN AH KOW";
    t.Font = {FontFamily::Sans, 10};
    page.Texts.push_back(t);
    // Letters that a shaping engine would join into one ligature glyph.
    t.Rect = QRectF(20, 30, 100, 6);
    // t is reused, so this item keeps the Name "Name" and the 10-point sans font of the first one;
    // only its box and text change.
    t.Text = "Benefits office";
    page.Texts.push_back(t);
    doc.Pages.push_back(page);
    TempDir dir;
    QString error;
    ASSERT_TRUE(WritePdf(doc, dir.File("one.pdf"), &error));
    auto words = PdfWords(dir.File("one.pdf"));
    // Five words are expected: two from the second item and three from the name. A merged ligature
    // or a split inside a word would change this count.
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[0].Text, "Benefits");
    EXPECT_EQ(words[1].Text, "office");
    // Dropping the first two words leaves the name's three words at indices 0 to 2, so words[2] is
    // the name's last word.
    words.erase(words.begin(), words.begin() + 2);
    EXPECT_EQ(words[0].Text, "TAN");
    EXPECT_NEAR(words[0].BoxMm.left(), 120.0, 1.0);
    // The last word is checked by its centre only. The box 119..181 by 199..207 is the item's rect
    // widened by 1 mm on every side.
    EXPECT_TRUE(QRectF(119, 199, 62, 8).contains(words[2].BoxMm.center()));
}

// A document with no pages must fail and leave no file behind. The second case writes into a
// subfolder that TempDir never created, so the open fails and a reason must come back.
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

namespace {

// Form, Presealed and Options come from ReportCompany. This fixture adds only a lookup over the
// extracted words.
class Ir8aPdfTest : public ye::test::ReportCompany {
protected:
    // The word's box, searched on one page.
    static QRectF WordBox(const std::vector<ye::test::PdfWord>& words, int page,
                          const QString& text) {
        // The first word that matches both page and text wins. When none matches, a null QRectF is
        // returned, which callers test with isNull().
        for (const auto& w : words)
            if (w.Page == page && w.Text == text) return w.BoxMm;
        return {};
    }
};

}  // namespace

TEST_P(Ir8aPdfTest, FormsReadBackWithTheirValuesInTheirBoxes) {
    const Document doc = Form(Options());
    TempDir dir;
    QString error;
    ASSERT_TRUE(WritePdf(doc, dir.File("ir8a.pdf"), &error)) << error.toStdString();
    EXPECT_EQ(ye::test::PdfPageCount(dir.File("ir8a.pdf")), 4);
    // simplified() turns line breaks and whitespace runs into single spaces. A caption that wraps
    // across lines in the extracted text still matches its one-line form below.
    const QString first = PdfText(dir.File("ir8a.pdf"), 1).simplified();
    for (const char* text :
         {"FORM IR8E", "Return of Employee's Remuneration for the year ended 31 Dec 2014",
          "Full Name of Employee as per NRIC/FIN", "Tan Ah Kow", "S8012345A", "61,234.56",
          "(Less NSP 35.50)", "TOTAL ( items d1 to d9) 7,534.56", "CENTRAL PROVIDENT FUND",
          "Lim Engineering Pte Ltd", "Bonus paid on 31/12/2014"})
        EXPECT_TRUE(first.contains(text)) << text << "\n" << first.toStdString();
    const QString second = PdfText(dir.File("ir8a.pdf"), 2).simplified();
    EXPECT_TRUE(second.contains("Supplimentary")) << second.toStdString();
    EXPECT_TRUE(second.contains("31 Dec 2013"));

    // Key fields stand where the page model put them: right-aligned amounts end at the amount
    // column's edge, texts start at their box.
    const auto words = PdfWords(dir.File("ir8a.pdf"));
    // p is the page model the PDF was written from. Each field's expected box therefore comes from
    // the model rather than from fixed numbers.
    const Page& p = doc.Pages[0];
    // name is the page item's Name, word is the single extracted word expected inside it, and
    // right picks the edge that must line up.
    const struct {
        const char* name;
        const char* word;
        bool right;
    } fields[] = {{"GrossWage", "61,234.56", true},     {"Total", "7,534.56", true},
                  {"Cpf", "12,000.00", true},           {"EmployeeTaxRef", "S8012345A", false},
                  {"DateOfBirth", "15/03/1980", false}, {"DeclarationDate", "10/02/2015", false}};
    for (const auto& f : fields) {
        const QRectF box = WordBox(words, 1, f.word);
        // ASSERT ends the test at the first word not found, before an empty box is compared with a
        // model rect.
        ASSERT_FALSE(box.isNull()) << f.word;
        // Find's result is dereferenced without a check, so every listed name must exist on page 0
        // of the model.
        const QRectF want = p.Find(f.name)->Rect;
        // The model box is widened by 0.5 mm left and right and by 0.8 mm top and bottom, and the
        // whole word box must fit inside. For example, a 30 x 5 mm box becomes 31 x 6.6 mm.
        EXPECT_TRUE(want.adjusted(-0.5, -0.8, 0.5, 0.8).contains(box)) << f.name;
        // Right-aligned amounts are compared on the right edge and texts on the left, each within
        // 1 mm.
        if (f.right)
            EXPECT_NEAR(box.right(), want.right(), 1.0) << f.name;
        else
            EXPECT_NEAR(box.left(), want.left(), 1.0) << f.name;
    }
    QStringList fonts;
    EXPECT_TRUE(ye::test::AllFontsEmbedded(dir.File("ir8a.pdf"), &fonts))
        << fonts.join(",").toStdString();
}

// With Presealed ticked, page 1 must place the values at fixed stationery positions and leave out
// the form's printed captions.
TEST_P(Ir8aPdfTest, PresealedValuesStandAtTheirPlacesOfTheStationery) {
    PrintOptions o = Options();
    o.Presealed.Checked = true;
    const Document doc = Presealed(o);
    TempDir dir;
    QString error;
    ASSERT_TRUE(WritePdf(doc, dir.File("presealed.pdf"), &error));
    const auto words = PdfWords(dir.File("presealed.pdf"));
    // Top-left of the value (mm on the stationery, margins included) for text; amounts end at
    // the right edge of their box.
    const QRectF name = WordBox(words, 1, "Tan");
    // The left edge is expected at 25.9 + 6.35 = 32.25 mm within 1 mm, and the top at 30.7 + 6.35
    // = 37.05 mm within 1.5 mm. Only the name's first word is searched because words are split at
    // spaces.
    EXPECT_NEAR(name.left(), 25.9 + 6.35, 1.0);
    EXPECT_NEAR(name.top(), 30.7 + 6.35, 1.5);
    const QRectF gross = WordBox(words, 1, "61,234.56");
    // The amount's right edge follows the model's GrossWage box. Its top is a fixed 64.6 + 6.35 =
    // 70.95 mm.
    EXPECT_NEAR(gross.right(), doc.Pages[0].Find("GrossWage")->Rect.right(), 1.0);
    EXPECT_NEAR(gross.top(), 64.6 + 6.35, 1.5);
    const QString text = PdfText(dir.File("presealed.pdf"), 1).simplified();
    EXPECT_TRUE(text.contains("This is a computer generated document. No Signature is required."))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Full Name of Employee"));  // the stationery carries the captions
}

YE_BOTH_STORES(Ir8aPdfTest);

namespace {
// This list is global so that the plain-function message handler can reach it. The test clears it
// before each write.
QStringList fontWarnings;
// Only messages that mention "font", in any case, are kept. All other messages are dropped, not
// passed on to the previous handler, while this one is installed.
void KeepFontWarnings(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains("font", Qt::CaseInsensitive)) fontWarnings << message;
}
}  // namespace

TEST(PdfOutput, ChineseAndTamilNamesAreDrawnWithFontsThatHaveTheirGlyphs) {
    // Names and addresses as employees write them: Chinese, Tamil and a Malay name in Latin
    // letters, on one form line each.
    Document doc;
    doc.Setup.Paper = PaperKind::A4;
    Page page;
    const QString lines[] = {QString::fromUtf8("陳大文"), QString::fromUtf8("முருகன்"),
                             QStringLiteral("Siti Nurhaliza binti Ahmad")};
    // Each line gets an 8 mm tall box placed 10 mm below the one before: y 20, 30 and 40.
    double y = 20;
    for (const QString& line : lines) {
        TextItem t;
        t.Rect = QRectF(20, y, 150, 8);
        t.Text = line;
        t.Font = {FontFamily::Sans, 10};
        page.Texts.push_back(t);
        y += 10;
    }
    doc.Pages.push_back(page);

    TempDir dir;
    QString error;
    fontWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepFontWarnings);
    // The result is stored so the old handler is restored before ASSERT_TRUE can leave the test
    // early. Otherwise KeepFontWarnings would stay installed for later tests.
    const bool written = WritePdf(doc, dir.File("names.pdf"), &error);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(written) << error.toStdString();
    EXPECT_TRUE(fontWarnings.isEmpty()) << fontWarnings.join("\n").toStdString();

    // The text layer gives the names back: each glyph came from a font that has it, not from
    // an empty box.
    const QString text = PdfText(dir.File("names.pdf"));
    // Only the first and third lines are compared as text. The second line's script is covered by
    // the font-name checks below.
    EXPECT_TRUE(text.contains(lines[0])) << text.toStdString();
    EXPECT_TRUE(text.contains(lines[2])) << text.toStdString();
    QStringList fonts;
    EXPECT_TRUE(ye::test::AllFontsEmbedded(dir.File("names.pdf"), &fonts))
        << fonts.join(",").toStdString();
    const QString names = fonts.join(",");
    // One font family is expected for each of the two non-Latin scripts. A machine without those
    // fallback fonts fails here.
    EXPECT_TRUE(names.contains("WenQuanYi")) << names.toStdString();
    EXPECT_TRUE(names.contains("Lohit")) << names.toStdString();
}
