#pragma once
// The layouts printed from the user's IR8A rows: the IR8A form (A4, one form per row) with its
// IR8E and customised variants, the presealed form (values only, for presealed stationery),
// and the lists FORM E, MEDISAVE REPORT and EMPLOYEE REMUNERATION REPORT. Each box takes its
// text from the functions of ir8a_fields.h. The settings must outlive the layout.

#include "reports/ir8a_form_data.h"
#include "reports/report_layout.h"

namespace ye::reports {

using FormLayout = ReportLayout<FormRecord>;

// The IR8A form; customised: preceded by the employee's address block for window envelopes.
FormLayout Ir8aFormLayout(const FormSettings& s, bool customised);
// Values at fixed places of the presealed stationery (letter paper).
FormLayout PresealedFormLayout(const FormSettings& s);
// "FORM E": letter landscape, one line per record, grouped by record type.
FormLayout FormELayout(const FormSettings& s);
// "MEDISAVE REPORT": letter portrait.
FormLayout MedisaveLayout(const FormSettings& s);
// "EMPLOYEE REMUNERATION REPORT": A4 landscape, per employee one line per record; grouped by
// company and department with their totals, or (grouped false) one employee after another.
FormLayout RemunerationLayout(const FormSettings& s, bool grouped);

}  // namespace ye::reports
