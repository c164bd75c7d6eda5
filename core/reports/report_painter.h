#pragma once
// Painting a document with QPainter: onto a PDF file (fonts embedded), a printer or an
// image for the preview. The fonts are the Liberation (else DejaVu) families of the system's
// font folders, registered with the application so that every machine paints the same
// glyphs; text is drawn without ligatures so that the words can be read back from a PDF.

#include "reports/page_model.h"

#include <QFont>
#include <QStringList>

class QPainter;
class QPagedPaintDevice;
class QImage;

namespace ye::reports {

// Registers the report fonts once (needs a GUI application object). Returns the families
// found, "" for a kind without a font file.
struct FontFamilies {
    QString Sans, Mono, Serif;
    // Families that draw what the first lacks: Chinese (WenQuanYi Micro Hei) and Tamil (Lohit
    // Tamil), when installed. Malay is written in Latin letters.
    QStringList Fallbacks;
};
const FontFamilies& EnsureReportFonts();

QFont ToQFont(const ReportFont& font);

// Paints one page; dotsPerMm maps the page's millimetres to the painter's device, whose
// origin must be the paper's top-left corner.
void PaintPage(QPainter& painter, const Page& page, double dotsPerMm);

// Writes the document to a PDF file, replacing it only when the whole document was written.
// An empty document is not written. False and *error on failure.
bool WritePdf(const Document& doc, const QString& path, QString* error);
// The same, painting each page as it is made; *pages the number written.
bool WritePdfPaged(const PagedDocument& doc, const QString& path, int* pages, QString* error);
// The PDF file's bytes.
bool PdfBytes(const Document& doc, QByteArray* out, QString* error);

// One page as an image of the given width in pixels, for a preview.
QImage RenderPage(const Document& doc, int pageIndex, double dotsPerMm);

}  // namespace ye::reports
