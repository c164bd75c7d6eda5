/*
 * Turns report pages, measured in millimetres, into PDFs and page images with Qt.
 * EnsureReportFonts registers system font files once, and ToQFont builds fonts on those families.
 * PaintPage draws a page's boxes, then its lines, then its texts, scaling millimetres by dots per
 * millimetre. PaintPages drives a PDF writer on any device from a function that hands over pages
 * one at a time. WritePdf and WritePdfPaged point it at a staged file, and PdfBytes at a byte
 * buffer. RenderPage paints one page onto a white image.
 */
#include "reports/report_painter.h"

#include "util/safe_files.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace ye::reports {

namespace {

// The first font file of the list that registers; its family name, "" when none does.
QString RegisterFamily(const QStringList& folders, const QStringList& files) {
    QString family;
    for (const QString& folder : folders)
        for (const QString& file : files) {
            const QString path = folder + file;
            if (!QFile::exists(path)) continue;
            const int id = QFontDatabase::addApplicationFont(path);
            if (id < 0) continue;
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            // Every existing file is still registered, so the bold and italic files join the
            // family; only the first family name found is kept.
            if (family.isEmpty() && !families.isEmpty()) family = families.first();
        }
    return family;
}

// The name is "" when no font file of that kind registered; ToQFont then leaves Qt's default
// family in place.
QString FamilyOf(FontFamily f) {
    const FontFamilies& families = EnsureReportFonts();
    switch (f) {
    case FontFamily::Mono:
        return families.Mono;
    case FontFamily::Serif:
        return families.Serif;
    case FontFamily::Sans:
        break;
    }
    return families.Sans;
}

int AlignmentFlags(const TextItem& t) {
    int flags = 0;
    switch (t.Horizontal) {
    case Align::Left:
        flags |= Qt::AlignLeft;
        break;
    case Align::Center:
        flags |= Qt::AlignHCenter;
        break;
    case Align::Right:
        flags |= Qt::AlignRight;
        break;
    }
    switch (t.Vertical) {
    case VAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case VAlign::Middle:
        flags |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    if (t.WordWrap) flags |= Qt::TextWordWrap;
    if (!t.Clip) flags |= Qt::TextDontClip;
    return flags;
}

// No margins, so painted positions count from the paper's corner; any paper other than A4 is
// Letter.
QPageLayout LayoutOf(const PageSetup& setup) {
    const QPageSize size(setup.Paper == PaperKind::A4 ? QPageSize::A4 : QPageSize::Letter);
    return QPageLayout(size, setup.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Paints the pages emit hands over, one at a time; the painter starts with the first page.
bool PaintPages(const QString& title, const PageSetup& setup,
                const std::function<int(const std::function<void(Page&&)>&)>& emitPages,
                QIODevice* device, int* pages, QString* error) {
    QPdfWriter writer(device);
    // At 600 dots per inch one millimetre is 600 / 25.4, about 23.6 dots, which is the dotsPerMm
    // used below.
    writer.setResolution(600);
    writer.setPageLayout(LayoutOf(setup));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("yearend"));
    QPainter painter;
    const double dotsPerMm = writer.resolution() / 25.4;
    int count = 0;
    bool failed = false;
    // The painter begins only with the first page, so when nothing is handed over the device is
    // never started; each later page opens a new PDF page first.
    emitPages([&](Page&& page) {
        // After a failed start the remaining pages are ignored, though the page function still
        // runs through them.
        if (failed) return;
        if (count == 0 && !painter.begin(&writer)) {
            failed = true;
            return;
        }
        if (count > 0) writer.newPage();
        PaintPage(painter, page, dotsPerMm);
        ++count;
    });
    if (failed) {
        *error = QStringLiteral("The PDF file cannot be started.");
        return false;
    }
    if (count == 0) {
        *error = QStringLiteral("There is nothing to print.");
        return false;
    }
    // Ending the painter completes the PDF on the device; both early returns above come before any
    // page was painted.
    painter.end();
    if (pages) *pages = count;
    return true;
}

bool Paint(const Document& doc, QIODevice* device, QString* error) {
    return PaintPages(
        doc.Title, doc.Setup,
        [&doc](const std::function<void(Page &&)>& sink) {
            // Each held page is copied because the sink takes pages by move and the document must
            // stay intact.
            for (const Page& p : doc.Pages) sink(Page(p));
            return static_cast<int>(doc.Pages.size());
        },
        device, nullptr, error);
}

}  // namespace

const FontFamilies& EnsureReportFonts() {
    // The lambda runs once, on first use; the static keeps its result, including "" for any family
    // whose files were not found. Liberation fonts are tried before DejaVu.
    static const FontFamilies families = [] {
        const QStringList liberation = {QStringLiteral("/usr/share/fonts/truetype/liberation2/"),
                                        QStringLiteral("/usr/share/fonts/truetype/liberation/")};
        const QStringList dejavu = {QStringLiteral("/usr/share/fonts/truetype/dejavu/")};
        auto styles = [](const QString& base, const QStringList& suffixes) {
            QStringList files;
            for (const QString& s : suffixes) files << base + s + QStringLiteral(".ttf");
            return files;
        };
        const QStringList liberationStyles = {"-Regular", "-Bold", "-Italic", "-BoldItalic"};
        const QStringList dejavuStyles = {"", "-Bold", "-Oblique", "-BoldOblique"};
        FontFamilies f;
        f.Sans = RegisterFamily(liberation, styles("LiberationSans", liberationStyles));
        if (f.Sans.isEmpty()) f.Sans = RegisterFamily(dejavu, styles("DejaVuSans", dejavuStyles));
        f.Mono = RegisterFamily(liberation, styles("LiberationMono", liberationStyles));
        if (f.Mono.isEmpty())
            f.Mono = RegisterFamily(dejavu, styles("DejaVuSansMono", dejavuStyles));
        f.Serif = RegisterFamily(liberation, styles("LiberationSerif", liberationStyles));
        if (f.Serif.isEmpty())
            f.Serif = RegisterFamily(
                dejavu, styles("DejaVuSerif", {"", "-Bold", "-Italic", "-BoldItalic"}));
        const QString chinese = RegisterFamily({QStringLiteral("/usr/share/fonts/truetype/wqy/")},
                                               {QStringLiteral("wqy-microhei.ttc")});
        const QString tamil =
            RegisterFamily({QStringLiteral("/usr/share/fonts/truetype/lohit-tamil/")},
                           {QStringLiteral("Lohit-Tamil.ttf")});
        // Fallbacks follow the main family in every font, so characters the main family lacks can
        // come from the Chinese or Tamil font.
        for (const QString& family : {chinese, tamil})
            if (!family.isEmpty()) f.Fallbacks << family;
        return f;
    }();
    return families;
}

QFont ToQFont(const ReportFont& font) {
    QFont f;
    const QString family = FamilyOf(font.Family);
    // With no registered family, only the style hint below steers Qt's choice of font.
    if (!family.isEmpty()) f.setFamilies(QStringList{family} + EnsureReportFonts().Fallbacks);
    f.setStyleHint(font.Family == FontFamily::Mono    ? QFont::Monospace
                   : font.Family == FontFamily::Serif ? QFont::Serif
                                                      : QFont::SansSerif);
    f.setPointSizeF(font.Points);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setKerning(false);
    // Plain glyphs, one per character: no ligatures, so "fi" stays two letters in the PDF.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferOutline));
    // No hinting, so glyph outlines are not fitted to the device's pixels, and the PDF and the
    // page images use the same shapes.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void PaintPage(QPainter& painter, const Page& page, double dotsPerMm) {
    // Saving and restoring leaves the caller's pen, brush and font as they were.
    painter.save();
    auto rectOf = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.left() * dotsPerMm, mm.top() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    };
    // Boxes are drawn first, then lines, then texts, so texts stay visible on grey fills.
    for (const BoxItem& b : page.Boxes) {
        // FillGrey runs from 0 (black) to 255 (white); a negative value leaves the box hollow.
        painter.setBrush(b.FillGrey >= 0 ? QBrush(QColor(b.FillGrey, b.FillGrey, b.FillGrey))
                                         : QBrush(Qt::NoBrush));
        // A zero line width gives a filled box with no border.
        if (b.LineWidthMm > 0) {
            QPen pen(Qt::black);
            pen.setWidthF(b.LineWidthMm * dotsPerMm);
            painter.setPen(pen);
        } else {
            painter.setPen(Qt::NoPen);
        }
        painter.drawRect(rectOf(b.Rect));
    }
    for (const LineItem& l : page.Lines) {
        QPen pen(Qt::black);
        pen.setWidthF(l.WidthMm * dotsPerMm);
        painter.setPen(pen);
        painter.drawLine(QPointF(l.From.x() * dotsPerMm, l.From.y() * dotsPerMm),
                         QPointF(l.To.x() * dotsPerMm, l.To.y() * dotsPerMm));
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (const TextItem& t : page.Texts) {
        // Empty texts are skipped, which includes fields whose value function returned nothing.
        if (t.Text.isEmpty()) continue;
        QFont f = ToQFont(t.Font);
        f.setStrikeOut(t.StrikeOut);
        painter.setFont(f);
        painter.drawText(rectOf(t.Rect), AlignmentFlags(t), t.Text);
    }
    painter.restore();
}

namespace {
// Paints into a file written beside path, which takes path's place once complete.
template <typename PaintTo>
bool WriteStagedPdf(const QString& path, QString* error, PaintTo paint) {
    // Path is replaced only through Commit; each earlier failure returns before it, with error set
    // by the step that failed.
    const std::unique_ptr<StagedFile> staged = StagedFile::Create(path, error);
    if (!staged) return false;
    QFile file;
    // The QFile uses the staged file's descriptor without owning it: DontCloseHandle leaves
    // closing that descriptor to the staged file.
    if (!file.open(staged->Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        *error = file.errorString();
        return false;
    }
    if (!paint(&file)) return false;
    // Flushing first reports write errors, which close would not return.
    if (!file.flush()) {
        *error = file.errorString();
        return false;
    }
    file.close();
    return staged->Commit(error);
}
}  // namespace

bool WritePdf(const Document& doc, const QString& path, QString* error) {
    // An empty document is refused before any staged file is made.
    if (doc.Pages.empty()) {
        *error = QStringLiteral("There is nothing to print.");
        return false;
    }
    return WriteStagedPdf(path, error, [&](QIODevice* file) { return Paint(doc, file, error); });
}

bool WritePdfPaged(const PagedDocument& doc, const QString& path, int* pages, QString* error) {
    // There is no empty check here; PaintPages finds out only after the pages are emitted and
    // reports "There is nothing to print.".
    return WriteStagedPdf(path, error, [&](QIODevice* file) {
        return PaintPages(doc.Title, doc.Setup, doc.Emit, file, pages, error);
    });
}

bool PdfBytes(const Document& doc, QByteArray* out, QString* error) {
    if (doc.Pages.empty()) {
        *error = QStringLiteral("There is nothing to print.");
        return false;
    }
    // The buffer writes straight into out, which holds the whole PDF once Paint succeeds.
    QBuffer buffer(out);
    buffer.open(QIODevice::WriteOnly);
    return Paint(doc, &buffer, error);
}

QImage RenderPage(const Document& doc, int pageIndex, double dotsPerMm) {
    const QSizeF mm = doc.Setup.SizeMm();
    // The image is sized from the paper in millimetres: for example, 210 × 297 mm at 4 dots per mm
    // gives 840 × 1188 pixels.
    QImage image(qRound(mm.width() * dotsPerMm), qRound(mm.height() * dotsPerMm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    // Storing the dots per metre (4 per mm is 4000) lets the image carry its own scale.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    // An index outside the document gives a blank white page of the right size rather than an
    // error.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(doc.Pages.size())) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintPage(painter, doc.Pages[static_cast<size_t>(pageIndex)], dotsPerMm);
    return image;
}

}  // namespace ye::reports
