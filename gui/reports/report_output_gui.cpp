/*
 * Prints report documents on a Qt printer, shows them in the preview window, and opens spreadsheet
 * files with a desktop program. Print and the preview's print callback both go through
 * PrintDocument. It resolves the session's printer index to an installed printer, falling back to
 * the system default. It sets the paper and orientation from the document's setup with zero
 * margins, then paints each page at the printer's dots per millimetre. When HasPrinter answers no,
 * Print prints nothing and leaves a note, which the next Preview puts into its status line and
 * then clears.
 */
#include "gui/reports/report_output_gui.h"

#include "gui/reports/TReportPreview.h"
#include "reports/report_painter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ye::gui {

namespace {
// An index outside the installed list, -1 included, falls back to the default printer; the result
// is null when no printer is installed, which PrintDocument checks.
QPrinterInfo PrinterOf(int index) {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (index >= 0 && index < printers.size()) return printers[index];
    return QPrinterInfo::defaultPrinter();
}
}  // namespace

QString PrinterName(int printerIndex) {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printerIndex >= 0 && printerIndex < printers.size())
        return printers[printerIndex].printerName();
    return QStringLiteral("Default");
}

bool PrintDocument(const reports::Document& doc, int printerIndex, Prompter& prompter) {
    // An empty document prints nothing and returns false without any message.
    if (doc.Pages.empty()) return false;
    const QPrinterInfo info = PrinterOf(printerIndex);
    if (info.isNull()) {
        prompter.Error(QStringLiteral("No printer is installed: the report cannot be printed."));
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    // Full page with zero margins puts the painter's origin at the paper's corner, so page
    // positions need no margin offset.
    printer.setFullPage(true);
    printer.setDocName(doc.Title);
    const QPageSize size(doc.Setup.Paper == reports::PaperKind::A4 ? QPageSize::A4
                                                                   : QPageSize::Letter);
    printer.setPageLayout(
        QPageLayout(size, doc.Setup.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer)) {
        prompter.Error(QStringLiteral("The printer \"") + info.printerName() +
                       QStringLiteral("\" cannot be started."));
        return false;
    }
    // resolution() is in dots per inch; at 1200 dpi this gives 1200 / 25.4 ≈ 47.24 dots per
    // millimetre for PaintPage.
    const double dotsPerMm = printer.resolution() / 25.4;
    for (size_t i = 0; i < doc.Pages.size(); ++i) {
        // A new page is started only between pages, so no blank sheet is fed before the first one.
        if (i > 0) printer.newPage();
        reports::PaintPage(painter, doc.Pages[i], dotsPerMm);
    }
    painter.end();
    return true;
}

QString NoPrinterText() {
    return QStringLiteral("No printer is installed: the forms are shown here and were not "
                          "printed.");
}

bool PrinterInstalled() {
    return !QPrinterInfo::defaultPrinter().isNull() || !QPrinterInfo::availablePrinters().isEmpty();
}

bool GuiReportOutput::Print(const reports::Document& doc) {
    if (!HasPrinter()) {
        note_ = NoPrinterText();
        return false;
    }
    return PrintDocument(doc, session_.PrinterIndex, prompter_);
}

void GuiReportOutput::Preview(const reports::Document& doc) {
    // The callback captures shown by reference; it is null while the window is built and set right
    // after, so the status line is written only once the window exists.
    TReportPreview* shown = nullptr;
    TReportPreview preview(
        doc,
        [this, &shown](const reports::Document& d) {
            if (!HasPrinter()) {
                if (shown) shown->SetStatus(NoPrinterText());
                return;
            }
            if (PrintDocument(d, session_.PrinterIndex, prompter_) && shown)
                shown->SetStatus(QStringLiteral("Sent to the printer ") +
                                 PrinterName(session_.PrinterIndex) + QStringLiteral("."));
        },
        parent_);
    shown = &preview;
    // A note left by a refused Print is shown once and then cleared.
    preview.SetStatus(note_);
    note_.clear();
    // When ShowPreview is set, it receives the window instead of the maximised modal exec.
    if (ShowPreview) {
        ShowPreview(preview);
        return;
    }
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

bool DesktopSpreadsheetLauncher::Open(const QString& file) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Each program gets the file as one argument in a list, so no shell splits a path with spaces;
    // LibreOffice is tried with --calc only when xdg-open is missing or fails to start.
    if (!opener.isEmpty() && QProcess::startDetached(opener, {file})) return true;
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (!office.isEmpty() && QProcess::startDetached(office, {QStringLiteral("--calc"), file}))
        return true;
    prompter_.Warning(QStringLiteral("No spreadsheet program could be started to open ") + file);
    return false;
}

}  // namespace ye::gui
