#pragma once
// Where a finished document goes: the session's printer, the preview window, or a PDF file.
// The desktop prints with its printer and shows its preview window; the command line writes
// a PDF file; tests keep the documents.

#include "reports/page_model.h"
#include "util/prompter.h"

namespace ye::reports {

class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // Sends the document to the printer; false when it could not (the reason was shown).
    virtual bool Print(const Document& doc) = 0;
    // Shows the document until the user closes the preview.
    virtual void Preview(const Document& doc) = 0;
    // The same for a document made page by page; outputs that can write one page at a time
    // override them, the others collect the pages first.
    virtual bool PrintPaged(const PagedDocument& doc) { return Print(doc.Collect()); }
    virtual void PreviewPaged(const PagedDocument& doc) { Preview(doc.Collect()); }
};

// The print dialog's output choice: "P" prints, then previews (also when printing failed);
// any other letter ("V", "G", or none yet) previews only.
void SendReport(ReportOutput& output, const Document& doc, const QString& actionLetter);
void SendPagedReport(ReportOutput& output, const PagedDocument& doc, const QString& actionLetter);

// Writes every document it is given to one PDF file: the last document handed over is the
// file's content. Failures are shown as error boxes.
class PdfFileOutput : public ReportOutput {
public:
    PdfFileOutput(QString path, Prompter& prompter) : path_(std::move(path)), prompter_(prompter) {}
    bool Print(const Document& doc) override { return Write(doc); }
    void Preview(const Document& doc) override { Write(doc); }
    bool PrintPaged(const PagedDocument& doc) override { return WritePaged(doc); }
    void PreviewPaged(const PagedDocument& doc) override { WritePaged(doc); }
    bool Written() const { return written_; }
    int PageCount() const { return pages_; }

private:
    bool Write(const Document& doc);
    bool WritePaged(const PagedDocument& doc);
    QString path_;
    Prompter& prompter_;
    bool written_ = false;
    int pages_ = 0;
};

}  // namespace ye::reports
