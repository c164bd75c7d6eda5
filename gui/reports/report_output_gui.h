#pragma once
// The desktop's report output: the session's printer (QPrinter; index -1 is the system
// default printer, "Default"), the preview window, and the spreadsheet program.

#include "app/session.h"
#include "reports/ir8a_report.h"
#include "reports/report_output.h"

#include <functional>

class QWidget;

namespace ye::gui {

// The printer of an index of the installed printers: "Default" for -1 (or an index past the
// last printer).
QString PrinterName(int printerIndex);
// Prints the document on the printer of printerIndex; false (and the reason shown) on failure.
bool PrintDocument(const reports::Document& doc, int printerIndex, Prompter& prompter);

class TReportPreview;

// "No printer is installed: ..." as the preview's status line shows it.
QString NoPrinterText();
// True when a printer is installed (the system has a default printer or any printer).
bool PrinterInstalled();

// "&Print" prints, then previews. Without any printer nothing is printed and no message box
// interrupts: the preview shows the forms with the reason in its status line.
class GuiReportOutput : public reports::ReportOutput {
public:
    GuiReportOutput(const SessionContext& session, Prompter& prompter, QWidget* parent)
        : session_(session), prompter_(prompter), parent_(parent) {}
    bool Print(const reports::Document& doc) override;
    void Preview(const reports::Document& doc) override;
    // The window the preview opens over.
    void SetParent(QWidget* parent) { parent_ = parent; }

    // Whether a printer is installed; tests give their own answer.
    std::function<bool()> HasPrinter = PrinterInstalled;
    // Shows the preview until it is closed (maximised, modal); tests look at it instead.
    std::function<void(TReportPreview&)> ShowPreview;

private:
    const SessionContext& session_;
    Prompter& prompter_;
    QWidget* parent_;
    QString note_;  // for the next preview's status line
};

// Opens the file with the desktop's program for it (xdg-open, else LibreOffice), started with
// an argument list.
class DesktopSpreadsheetLauncher : public reports::SpreadsheetLauncher {
public:
    explicit DesktopSpreadsheetLauncher(Prompter& prompter) : prompter_(prompter) {}
    bool Open(const QString& file) override;

private:
    Prompter& prompter_;
};

}  // namespace ye::gui
