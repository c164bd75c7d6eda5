#pragma once
// A printed document as data: pages of texts, lines and boxes placed in millimetres from the
// paper's top-left corner. Layouts produce it, the painter draws it on a PDF file, a printer
// or a preview, and tests read which text stands in which box without painting anything.

#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ye::reports {

enum class FontFamily { Sans, Mono, Serif };

struct ReportFont {
    FontFamily Family = FontFamily::Sans;
    double Points = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

enum class Align { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextItem {
    QString Name;  // the box's name ("EmpName"); "" for fixed captions
    QRectF Rect;   // mm
    QString Text;
    ReportFont Font;
    Align Horizontal = Align::Left;
    VAlign Vertical = VAlign::Middle;
    bool StrikeOut = false;
    bool WordWrap = false;
    bool Clip = true;  // cut what does not fit the box
};

struct LineItem {
    QPointF From, To;  // mm
    double WidthMm = 0.2;
};

struct BoxItem {
    QRectF Rect;               // mm
    double LineWidthMm = 0.2;  // 0: no frame
    int FillGrey = -1;         // 0 (black) .. 255 (white); -1: not filled
};

enum class PaperKind { A4, Letter };

struct PageSetup {
    PaperKind Paper = PaperKind::A4;
    bool Landscape = false;
    double MarginLeft = 10, MarginTop = 10, MarginRight = 10, MarginBottom = 10;  // mm

    // The paper as oriented, in mm.
    QSizeF SizeMm() const;
    // The part inside the margins, in mm from the paper's corner.
    QRectF PrintableMm() const;
};

struct Page {
    std::vector<BoxItem> Boxes;  // painted first, so shading lies under the texts
    std::vector<LineItem> Lines;
    std::vector<TextItem> Texts;

    // The first text named name; nullptr when there is none.
    const TextItem* Find(const QString& name) const;
    // Its text; "" when there is no such item.
    QString TextOf(const QString& name) const;
    // Every text item whose box centre lies in rectMm, top to bottom then left to right.
    std::vector<const TextItem*> TextsIn(const QRectF& rectMm) const;
    // Every non-empty text, in the order placed.
    QStringList AllTexts() const;
};

struct Document {
    QString Title;  // the preview window's caption and the PDF's title
    PageSetup Setup;
    std::vector<Page> Pages;
};

// A document whose pages are made one at a time: Emit hands each finished page to the sink
// and returns the number of pages. Large print runs are written this way, so that memory does
// not grow with the pages.
struct PagedDocument {
    QString Title;
    PageSetup Setup;
    std::function<int(const std::function<void(Page&&)>& sink)> Emit;

    // Every page in memory, for outputs that need them all (the preview window).
    Document Collect() const;
};

}  // namespace ye::reports
