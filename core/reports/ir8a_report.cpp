/*
 * Turns the loaded IR8A form rows into a document and sends it to the report output. Each entry
 * point loads rows through LoadFormData, which shows its own error and returns nothing on failure.
 * The print mode then picks the layout, and the ordinary form modes send page by page.
 */
#include "reports/ir8a_report.h"

#include "reports/ir8a_layouts.h"
#include "reports/xlsx_export.h"

namespace ye::reports {

namespace {

// Shared final step for whole documents: with no pages the user gets a message and nothing reaches
// the output.
void Send(ReportServices& services, const Document& doc, const PrintOptions& options) {
    if (doc.Pages.empty()) {
        services.Prompt.Information(
            QStringLiteral("There is no IR8A record to print for this selection."));
        return;
    }
    SendReport(services.Output, doc, options.ActionLetter);
}

}  // namespace

Document BuildIr8aDocument(const FormData& data, const SessionContext& session) {
    const FormSettings& s = data.Settings;
    switch (s.Options.PrintMode) {
    case modes::FormE:
        // FORM E with company selection uses the remuneration layout with its flag set; otherwise
        // it uses the FORM E layout.
        return session.SelectCompanyEnabled
                   ? BuildDocument(RemunerationLayout(s, true), data.Records)
                   : BuildDocument(FormELayout(s), data.Records);
    case modes::Medisave:
        return BuildDocument(MedisaveLayout(s), data.Records);
    case modes::Landscape:
        return BuildDocument(RemunerationLayout(s, false), data.Records);
    default:
        return BuildDocument(Ir8aFormLayout(s, s.Options.CustomisedForm.Checked), data.Records);
    }
}

Document BuildPresealedDocument(const FormData& data) {
    return BuildDocument(PresealedFormLayout(data.Settings), data.Records);
}

bool PrintIr8aForms(ReportServices& services, const PrintOptions& options) {
    const auto data = LoadFormData(services.Data, services.Session, options,
                                   FormQueryKind::Ir8aForm, services.Prompt);
    if (!data) return false;
    const int mode = data->Settings.Options.PrintMode;
    // Only the plain and customised form modes take the paged path. The three report modes, and an
    // empty record list in any mode, go through Send so the empty message can appear.
    if (mode != modes::FormE && mode != modes::Medisave && mode != modes::Landscape &&
        !data->Records.empty()) {
        // One form per record, written page by page.
        SendPagedReport(
            services.Output,
            Paged(Ir8aFormLayout(data->Settings, data->Settings.Options.CustomisedForm.Checked),
                  data->Records),
            options.ActionLetter);
    } else {
        Send(services, BuildIr8aDocument(*data, services.Session), options);
    }
    // The export runs after either path, even when nothing was printed.
    if (options.ExportSpreadsheet) ExportIr8aSpreadsheet(services, options);
    return true;
}

bool PrintPresealedIr8aForms(ReportServices& services, const PrintOptions& options) {
    const auto data = LoadFormData(services.Data, services.Session, options,
                                   FormQueryKind::Presealed, services.Prompt);
    if (!data) return false;
    Send(services, BuildPresealedDocument(*data), options);
    return true;
}

}  // namespace ye::reports
