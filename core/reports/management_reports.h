#pragma once
// The management reports of the main window, read from the session and the payroll tables
// without changing them: the "CPF Voluntary Report" (voluntary contributions per employee and
// period), the pay history report of "Reports  Parameter" (per employee and pay run of the
// income year) and the CPF variance report of "CPF Excess/Short" (contributions paid against
// those due under the CPF rules). Each has a heading that says what it is, the print date,
// the selection, and grand totals.

#include "app/session.h"
#include "data/query.h"
#include "reports/page_model.h"
#include "util/progress.h"

#include <vector>

namespace ye::reports {

// A listing of columns under repeated headings; rows may be bold (totals) and ruled above.
struct TableColumn {
    QString Heading;
    double WidthMm = 20;
    bool Right = false;  // amounts
};
struct TableRow {
    QStringList Cells;
    bool Bold = false;
    bool RuleAbove = false;
};
struct TableReport {
    QString Title;         // preview caption and first heading line
    QStringList Headings;  // further heading lines
    std::vector<TableColumn> Columns;
    std::vector<TableRow> Rows;
    bool Landscape = false;
};
Document BuildTableDocument(const TableReport& report);

// The employees of the report: the user's employees under his restriction and the selection,
// From and To inclusive ("" for open ends).
struct ManagementRange {
    QString EmployeeFrom, EmployeeTo;
};

// "CPF Voluntary Report": EMPVOL rows of the income year per employee (employee's and
// employer's voluntary contribution), employee totals and grand totals. Throws DbError.
TableReport VoluntaryReport(Connection& c, const SessionContext& session,
                            const ManagementRange& range);
// "PAY HISTORY REPORT": per employee and pay run of the income year the gross wage, CPF wage,
// employee and employer CPF and allowances from P_HTRX; per employee the allowances by code
// (P_DTRXAW) and totals; grand totals. Throws DbError.
TableReport PayHistoryReport(Connection& c, const SessionContext& session,
                             const ManagementRange& range);
// One employee's pay history report written to pdfPath. An employee without a pay run of the
// income year gets no file and false with an empty *error; on a failure *error holds the
// message followed by " Filename : " and the file name.
bool RenderPayHistoryDocument(Connection& c, const SessionContext& session, const QString& empNo,
                              const QString& pdfPath, QString* error);
// "CPF VARIANCE REPORT": per employee with CPF rows of the year, the contributions paid and
// those due under the CPF rules and ceilings, and the excess (+) or shortfall (-). Throws
// DbError.
TableReport CpfVarianceReport(Connection& c, const SessionContext& session, Progress& progress,
                              const ManagementRange& range);

}  // namespace ye::reports
