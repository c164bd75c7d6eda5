#pragma once
// The IR8A data as a spreadsheet (.xlsx): one row per IR8A record of the user's last run of
// the chosen batch, amounts as numbers, dates as dates, the column names in the first row.

#include "app/session.h"
#include "reports/ir8a_report.h"
#include "reports/print_options.h"

namespace ye::reports {

// The employee query of the export: the user's records of the batch (and the re-amended
// ones, "R"), by record type and name; the dialog's range, picks and type boxes do not apply.
ReportQuery SpreadsheetQuery(const SessionContext& session, const QString& batchKind);

// The file the export writes: the dialog's "File Location", or IRAS.xlsx in the session's
// temporary folder when it is empty; a name without an extension, or with ".xls", is given
// ".xlsx".
QString SpreadsheetPath(const QString& location, const SessionContext& session);

// Writes the rows to path, replacing the file only when the whole workbook was written.
// False with *error on failure; *rows tells how many records were written.
bool WriteIr8aSpreadsheet(Connection& c, const SessionContext& session, const QString& batchKind,
                          const QString& path, int* rows, QString* error);

// ExportIr8aSpreadsheet: writes the file, opens it with the spreadsheet program and says
// "Excel file is exported. Filename : " + the file; a failed write shows its reason instead.
bool ExportIr8aSpreadsheet(ReportServices& services, const PrintOptions& options);

}  // namespace ye::reports
