// The report layer without painting: amounts by picture, and bands placed onto pages.

#include "reports/list_report.h"
#include "reports/report_format.h"
#include "reports/report_layout.h"
#include "tests/support/amounts.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::reports;

namespace {
using ye::test::M;
}  // namespace

// The cases fix the picture rules. Halves round up in size (1234.5 gives 1,235 and 999.995 gives
// 1,000.00), and -0.004 rounds to 0.00 with no sign. A leading '#' lets the integer part vanish
// (".00"), and optional decimals are trimmed ("3", "2.5"). A trailing space is kept, and one
// separator anywhere in the picture groups the whole number by thousands.
TEST(ReportFormat, AmountsByPicture) {
    const struct {
        const char* picture;
        const char* amount;
        const char* text;
    } cases[] = {
        {"##,##0.00", "1234.5", "1,234.50"},
        {"##,##0.00", "0", "0.00"},
        {"##,##0.00", "-1234567.891", "-1,234,567.89"},
        {"#,##0.00", "999.995", "1,000.00"},
        {"####0.00", "35.5", "35.50"},
        {"####0.00", "123456.78", "123456.78"},
        {"0.##", "2.5", "2.5"},
        {"0.##", "3", "3"},
        {"0.##", "0.456", "0.46"},
        {"#,##0", "1234.56", "1,235"},
        {"#,##0", "1234.5", "1,235"},
        {"#,##0 ", "1234", "1,234 "},
        {"#,###.00", "0", ".00"},
        {"#,###.00", "1234", "1,234.00"},
        {"#,#.#00", "1234.5", "1,234.500"},
        {"#,#.#00", "0", ".000"},
        {"0.00", "0.004", "0.00"},
        {"0.00", "-0.004", "0.00"},
        {"#,###0.00", "12345.6", "12,345.60"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAmount(M(c.amount), c.picture), QString(c.text))
            << c.picture << " " << c.amount;
    EXPECT_EQ(FormatDate(QDate(2014, 3, 1)), "01/03/2014");
    // An invalid QDate formats as an empty string, not as a placeholder date.
    EXPECT_EQ(FormatDate(QDate()), "");
}

namespace {
// One detail row: Group is the grouping key and Value is the number summed by the footer and the
// summary.
struct Line {
    QString Group;
    int Value;
};

// Detail bands of 10 mm on a page with 50 mm for bands: a header of 10 mm leaves room for 4.
ReportLayout<Line> SmallList() {
    ReportLayout<Line> l;
    l.Setup.MarginTop = 10;
    // The bottom margin counts from the foot of a 297 mm page, so the printable area ends at 70
    // mm, the limit checked in the band test.
    l.Setup.MarginBottom = 297 - 70;  // printable height 60 mm
    l.PageHeader.Height = 10;
    l.PageHeader.Field("Page", QRectF(0, 0, 50, 10),
                       [](const BandContext<Line>& c) { return QString::number(c.PageNumber); });
    l.Detail.Height = 10;
    l.Detail.Field("Value", QRectF(0, 0, 50, 10), [](const BandContext<Line>& c) {
        // RecordNumber runs across groups and pages, so the first record of group B prints as
        // "4:10".
        return QString::number(c.RecordNumber) + ":" + QString::number(c.Record->Value);
    });
    GroupLevel<Line> g;
    g.Key = [](const Line& r) { return r.Group; };
    g.Footer.Height = 10;
    // c.Group points at the records of the closing group, and c.Record is one of them, so the key
    // read from it names the group ("A=6").
    g.Footer.Field("GroupTotal", QRectF(0, 0, 50, 10), [](const BandContext<Line>& c) {
        int sum = 0;
        for (const Line* r : *c.Group) sum += r->Value;
        return c.Record->Group + "=" + QString::number(sum);
    });
    l.Groups.push_back(g);
    l.Summary.Height = 10;
    // The summary walks every record through c.All; with no records it prints "0".
    l.Summary.Field("Total", QRectF(0, 0, 50, 10), [](const BandContext<Line>& c) {
        int sum = 0;
        for (const Line& r : *c.All) sum += r.Value;
        return QString::number(sum);
    });
    l.PageFooter.Height = 10;
    l.PageFooter.Label(QRectF(0, 0, 50, 10), "foot");
    return l;
}

// Like Column in the other test file, but for a single page.
QStringList Names(const Page& p, const QString& name) {
    QStringList out;
    for (const auto& t : p.Texts)
        if (t.Name == name) out << t.Text;
    return out;
}
}  // namespace

// Page one takes the header, three details and footer A, which is four 10 mm bands in the 40 mm
// left after header and page footer. Group B then starts page two.
TEST(ReportLayoutEngine, BandsFlowOntoPagesWithGroupFootersSummaryAndPageFooters) {
    const std::vector<Line> lines = {{"A", 1}, {"A", 2}, {"A", 3}, {"B", 10}, {"B", 20}};
    const Document doc = BuildDocument(SmallList(), lines);
    // Page 1: header, 1, 2, 3, footer A (4 bands of 10 mm fill the 40 mm between header and
    // page footer). Page 2: header, 10, 20, footer B, summary.
    ASSERT_EQ(doc.Pages.size(), 2u);
    EXPECT_EQ(Names(doc.Pages[0], "Value"), QStringList({"1:1", "2:2", "3:3"}));
    EXPECT_EQ(Names(doc.Pages[0], "GroupTotal"), QStringList({"A=6"}));
    EXPECT_EQ(Names(doc.Pages[1], "Value"), QStringList({"4:10", "5:20"}));
    EXPECT_EQ(Names(doc.Pages[1], "GroupTotal"), QStringList({"B=30"}));
    EXPECT_EQ(Names(doc.Pages[1], "Total"), QStringList({"36"}));
    EXPECT_EQ(doc.Pages[1].TextOf("Page"), "2");
    for (const Page& p : doc.Pages) {
        ASSERT_EQ(p.AllTexts().filter("foot").size(), 1);
        // Every band stays above the page footer, which sits at the bottom of the printable area.
        for (const auto& t : p.Texts)
            EXPECT_LE(t.Rect.bottom(), 70.0 + 1e-9) << t.Text.toStdString();
    }
    // Positions: margins plus the band's place.
    EXPECT_DOUBLE_EQ(doc.Pages[0].Find("Value")->Rect.top(), 20.0);
    EXPECT_DOUBLE_EQ(doc.Pages[0].Find("Value")->Rect.left(), 10.0);
}

TEST(ReportLayoutEngine, PagePerRecordAndEmptyReports) {
    ReportLayout<Line> form;
    // PagePerRecord starts a page for each record. The checks on Texts[1] rely on the items being
    // added in order (V, then "struck").
    form.PagePerRecord = true;
    form.Detail.Height = 100;
    form.Detail.Field("V", QRectF(0, 0, 10, 10),
                      [](const BandContext<Line>& c) { return QString::number(c.Record->Value); });
    // StruckWhen keeps the label and sets StrikeOut, while ShownWhen leaves the label out entirely
    // when its test is false.
    form.Detail.Label(QRectF(0, 20, 10, 10), "struck").StruckWhen([](const BandContext<Line>& c) {
        return c.Record->Value > 1;
    });
    form.Detail.Label(QRectF(0, 40, 10, 10), "hidden").ShownWhen([](const BandContext<Line>& c) {
        return c.Record->Value == 1;
    });
    const Document doc = BuildDocument(form, std::vector<Line>{{"", 1}, {"", 2}});
    ASSERT_EQ(doc.Pages.size(), 2u);
    EXPECT_EQ(doc.Pages[1].TextOf("V"), "2");
    EXPECT_FALSE(doc.Pages[0].Texts[1].StrikeOut);
    EXPECT_TRUE(doc.Pages[1].Texts[1].StrikeOut);
    EXPECT_EQ(doc.Pages[0].AllTexts().filter("hidden").size(), 1);
    EXPECT_EQ(doc.Pages[1].AllTexts().filter("hidden").size(), 0);

    // A page-per-record form with no records makes no pages; the list below still makes one page.
    EXPECT_TRUE(BuildDocument(form, std::vector<Line>{}).Pages.empty());
    // A list without records still prints its headings and summary.
    const Document list = BuildDocument(SmallList(), std::vector<Line>{});
    ASSERT_EQ(list.Pages.size(), 1u);
    EXPECT_EQ(list.Pages[0].TextOf("Total"), "0");
}

TEST(ReportLayoutEngine, TextListRepeatsHeadingsAndNumbersPages) {
    TextListReport report;
    report.Title = "LISTING";
    report.Headings = {"COL A   COL B"};
    // 120 lines are too many for one page, so headings must repeat and the page number must count
    // up.
    for (int i = 0; i < 120; ++i) report.Lines << QString("line %1").arg(i + 1);
    const Document doc = BuildTextListDocument(report);
    ASSERT_GE(doc.Pages.size(), 2u);
    int lines = 0;
    for (size_t i = 0; i < doc.Pages.size(); ++i) {
        EXPECT_EQ(doc.Pages[i].TextOf("Title"), "LISTING");
        EXPECT_EQ(doc.Pages[i].TextOf("Heading1"), "COL A   COL B");
        EXPECT_EQ(doc.Pages[i].TextOf("PageNumber"), QString("Page %1").arg(i + 1));
        for (const auto& t : doc.Pages[i].Texts) lines += t.Name == "Line";
    }
    EXPECT_EQ(lines, 120);
    // The page number is the last item placed on each page, after all of that page's lines.
    EXPECT_EQ(doc.Pages.back().Texts.back().Text, "Page " + QString::number(doc.Pages.size()));
}
