/*
 * Turns a TextListReport into a Document by filling one ReportLayout of strings: the title and
 * headings stack in the page header with a rule under them, each string of Lines becomes the
 * record of one detail band drawn as a single full-width field, and an optional right-aligned
 * "Page N" fills the footer.
 */
#include "reports/list_report.h"

#include "reports/report_layout.h"

namespace ye::reports {

Document BuildTextListDocument(const TextListReport& report) {
    ReportLayout<QString> layout;
    layout.Title = report.Title;
    layout.Setup = report.Setup;
    const double width = report.Setup.PrintableMm().width();
    const double h = report.LineHeightMm;

    // y accumulates the header rows. With no title and no headings it stays 0, so no rule is drawn
    // and the header height is not set here.
    double y = 0;
    if (!report.Title.isEmpty()) {
        ReportFont title = report.Font;
        title.Bold = true;
        title.Points += 2;
        layout.PageHeader.Label(QRectF(0, y, width, h + 2), report.Title, title).Name =
            QStringLiteral("Title");
        // The title row is 2 mm taller than a plain line to fit its font, which is 2 points
        // larger.
        y += h + 2;
    }
    for (int i = 0; i < report.Headings.size(); ++i) {
        ReportFont heading = report.Font;
        heading.Bold = true;
        layout.PageHeader.Label(QRectF(0, y, width, h), report.Headings[i], heading).Name =
            QStringLiteral("Heading%1").arg(i + 1);
        y += h;
    }
    if (y > 0) {
        layout.PageHeader.Line(QPointF(0, y + 1), QPointF(width, y + 1), 0.3);
        layout.PageHeader.Height = y + 2.5;
    }

    layout.Detail.Height = h;
    layout.Detail.Field(
        QStringLiteral("Line"), QRectF(0, 0, width, h),
        [](const BandContext<QString>& c) { return *c.Record; }, report.Font);

    if (report.PageNumbers) {
        layout.PageFooter.Height = h + 2;
        ReportFont small = report.Font;
        small.Points = 8;
        layout.PageFooter
            .Field(
                QStringLiteral("PageNumber"), QRectF(0, 2, width, h),
                [](const BandContext<QString>& c) {
                    return QStringLiteral("Page %1").arg(c.PageNumber);
                },
                small)
            .Right();
    }
    // Lines is copied into a vector of strings, one per detail record, in list order.
    return BuildDocument(layout, std::vector<QString>(report.Lines.begin(), report.Lines.end()));
}

}  // namespace ye::reports
