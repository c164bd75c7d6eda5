/*
 * Routes finished documents to an output by the dialog's action letter. PdfFileOutput writes each
 * document it is given to its path and records whether a file was written and how many pages it
 * has.
 */
#include "reports/report_output.h"

#include "reports/report_painter.h"

namespace ye::reports {

void SendReport(ReportOutput& output, const Document& doc, const QString& actionLetter) {
    // A failed print still shows the preview, from which the user can print again.
    if (actionLetter == QLatin1String("P")) output.Print(doc);
    output.Preview(doc);
}

void SendPagedReport(ReportOutput& output, const PagedDocument& doc, const QString& actionLetter) {
    if (actionLetter == QLatin1String("P")) output.PrintPaged(doc);
    output.PreviewPaged(doc);
}

// The page count comes from the painter, since a paged document is never held whole here.
bool PdfFileOutput::WritePaged(const PagedDocument& doc) {
    QString error;
    int pages = 0;
    if (!WritePdfPaged(doc, path_, &pages, &error)) {
        // The writer's error text is shown with the path added; with no text, a generic message
        // naming the path is shown.
        prompter_.Error(error.isEmpty() ? QStringLiteral("The PDF file cannot be written: ") + path_
                                        : error + QStringLiteral(" (") + path_ + QLatin1Char(')'));
        return false;
    }
    written_ = true;
    pages_ = pages;
    return true;
}

bool PdfFileOutput::Write(const Document& doc) {
    QString error;
    if (!WritePdf(doc, path_, &error)) {
        prompter_.Error(error.isEmpty() ? QStringLiteral("The PDF file cannot be written: ") + path_
                                        : error + QStringLiteral(" (") + path_ + QLatin1Char(')'));
        return false;
    }
    // A later failed write leaves these as they were, so they describe the last successful write.
    written_ = true;
    pages_ = static_cast<int>(doc.Pages.size());
    return true;
}

}  // namespace ye::reports
