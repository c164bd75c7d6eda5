/*
 * Turns validation messages into the error listing, either as text lines or as a PDF. Both forms
 * take the title and the date line from ErrorListingDateText. The PDF writer lays out its own
 * lines and does not use ErrorListingLines. Pages are drawn in device pixels at 300 dpi, and every
 * page repeats the title and date.
 */
#include "submission/text/error_listing.h"

#include "submission/employee_rules.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace ye::submission {

namespace {

const char* const kTitle = "IRASLINE ERROR LISTING";

// A fixed-pitch font lets the width of 'M' stand for every character when counting characters per
// line.
QFont ListingFont(bool underline) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(10);
    font.setUnderline(underline);
    return font;
}

}  // namespace

QString ErrorListingDateText(const QDate& printDate) {
    return QStringLiteral("Date :") + printDate.toString(QStringLiteral("dd/MM/yyyy"));
}

QStringList ErrorListingLines(const QStringList& messages, const QDate& printDate) {
    QStringList lines{QString::fromLatin1(kTitle), ErrorListingDateText(printDate), QString()};
    lines << messages;
    return lines;
}

bool WriteErrorListingPdf(const QString& path, const QStringList& messages, const QDate& printDate,
                          QString* error, const QPageSize& paper) {
    {
        // Opening and truncating the file first gives QFile's reason text when the path cannot be
        // written; a failing painter.begin only reports that it failed.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            if (error)
                *error = QStringLiteral("Cannot create file %1: %2").arg(path, probe.errorString());
            return false;
        }
    }
    QPdfWriter pdf(path);
    pdf.setTitle(QString::fromLatin1(kTitle));
    pdf.setCreator(QStringLiteral("yearend"));
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(paper, QPageLayout::Landscape, QMarginsF(6.35, 6.35, 6.35, 6.35),
                                  QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&pdf)) {
        if (error) *error = QStringLiteral("Cannot write file %1").arg(path);
        return false;
    }
    // The printable area is moved to the origin, so only its width and height in pixels are used.
    const QRectF page =
        pdf.pageLayout()
            .paintRectPixels(pdf.resolution())
            .translated(-pdf.pageLayout().paintRectPixels(pdf.resolution()).topLeft());
    const QFont body = ListingFont(false);
    const QFont title = ListingFont(true);
    painter.setFont(body);
    const qreal lineHeight = QFontMetricsF(body, &pdf).lineSpacing();
    const qreal ascent = QFontMetricsF(body, &pdf).ascent();

    // A message wider than the page continues on the next line.
    const int perLine = std::max(
        1, static_cast<int>(page.width() / QFontMetricsF(body, &pdf).horizontalAdvance('M')));
    QStringList lines;
    for (const QString& message : messages) {
        if (message.size() <= perLine) {
            lines << message;
            continue;
        }
        for (const QString& part : WrapText(message, perLine)) lines << part;
    }

    int next = 0;
    bool firstPage = true;
    // The do-while draws one page even for an empty message list. y is a baseline, so it starts at
    // the ascent, and one empty line follows the date.
    do {
        if (!firstPage) pdf.newPage();
        firstPage = false;
        qreal y = ascent;
        painter.setFont(title);
        painter.drawText(QPointF(0, y), QString::fromLatin1(kTitle));
        y += lineHeight;
        painter.setFont(body);
        painter.drawText(QPointF(0, y), ErrorListingDateText(printDate));
        y += 2 * lineHeight;
        // Lines are drawn while the baseline stays within the page height; the rest start a new
        // page.
        while (next < lines.size() && y <= page.height()) {
            painter.drawText(QPointF(0, y), lines[next]);
            y += lineHeight;
            ++next;
        }
    } while (next < lines.size());
    painter.end();
    return true;
}

}  // namespace ye::submission
