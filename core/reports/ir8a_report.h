#pragma once
// The IR8A report of the print dialog: reads the user's IR8A rows of the last run, chooses the
// layout of the dialog's mode (IR8A form, customised form, presealed form, FORM E, Medisave
// report, employee remuneration report), hands the document to the output, and exports the
// rows to a spreadsheet when asked.

#include "app/session.h"
#include "reports/ir8a_form_data.h"
#include "reports/page_model.h"
#include "reports/report_output.h"

namespace ye::reports {

// Opens a written spreadsheet file with the user's spreadsheet program.
class SpreadsheetLauncher {
public:
    virtual ~SpreadsheetLauncher() = default;
    // False when no program could be started.
    virtual bool Open(const QString& file) = 0;
};

struct ReportServices {
    Connection& Data;
    const SessionContext& Session;
    Prompter& Prompt;
    ReportOutput& Output;
    SpreadsheetLauncher* Launcher = nullptr;  // none: the file is only written
};

// The document of the dialog's mode from the rows read (no painting, no output).
Document BuildIr8aDocument(const FormData& data, const SessionContext& session);
Document BuildPresealedDocument(const FormData& data);

// PrintIr8aForms: false when the rows could not be read (the error was shown, nothing printed).
bool PrintIr8aForms(ReportServices& services, const PrintOptions& options);
// PrintPresealedIr8aForms, with the same result.
bool PrintPresealedIr8aForms(ReportServices& services, const PrintOptions& options);

}  // namespace ye::reports
