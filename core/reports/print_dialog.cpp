/*
 * Drives the print dialog for the IR8A family of forms. LayoutForMode decides which controls a
 * print mode shows and how they are captioned, InitialOptions turns that into starting options,
 * and the lookup functions fill employee and code lists from the database. RunPrintAction checks
 * the employee range, takes a per-user run lock and runs the IR8A computation. Only when that
 * completes does it hand off to the mode's printer, report or document generator. DeleteUserIr8ar
 * clears the user's IR8AR rows.
 */
#include "reports/print_dialog.h"

#include "data/dialect.h"
#include "data/run_lock.h"
#include "ir8a/ir8a_service.h"
#include "reports/appendix8a_report.h"
#include "reports/checking_report.h"
#include "reports/ir8s_report.h"
#include "mail/eiras_documents.h"
#include "reports/xlsx_export.h"

namespace ye::reports {

// Three switches run in order, and each may overwrite the last: captions, the opener's settings,
// then the layout applied when the dialog shows. Example: Ir8s gets CurrentYearOnly off in the
// second, then FirstOption on with EmployeeNumber and PostalCode off in the third. Flags that no
// case touches keep PrintDialogLayout's defaults.
PrintDialogLayout LayoutForMode(int mode) {
    PrintDialogLayout l;
    l.Caption = QStringLiteral("IR8A Form Dialog");
    l.FirstOptionCaption =
        QStringLiteral("Print CPF wages  exceeds 85,000 or Voluntary Contribution ?");
    l.StaffExclusionCaption = QStringLiteral("Staffs Excludes From IR8A Submission Run?");
    const QString presealed = QStringLiteral("Print on presealed envelop form ?");
    // Modes not listed keep the caption "IR8A Form Dialog".
    switch (mode) {
    case modes::Ir8a:
    case modes::Medisave:
    case modes::FormE:
    case modes::EIr8a:
        l.Caption = QStringLiteral("IR8A Form Print Dialog");
        break;
    case modes::Ir8s:
    case modes::EIr8s:
        l.Caption = QStringLiteral("IR8S Form Print Dialog");
        break;
    case modes::Appendix8a:
    case modes::EAppendix8a:
        l.Caption = QStringLiteral("Appendix 8A Form Print Dialog");
        break;
    case modes::CheckingReport:
    case modes::Landscape:
        l.Caption = QStringLiteral("IR8A Checking Report Print Dialog");
        break;
    case modes::GrandTotal:
        l.Caption = QStringLiteral("Grand Total IR8A Checking Report Print Dialog");
        break;
    case modes::EAppendix8b:
        l.Caption = QStringLiteral("Appendix 8B Form Print Dialog");
        break;
    default:
        break;
    }
    // Only these four modes drop the question mark; every other mode keeps the default
    // staff-exclusion caption.
    if (mode == modes::Ir8a || mode == modes::FormE)
        l.StaffExclusionCaption = QStringLiteral("Staffs Excludes From IR8A Submission Run");
    else if (mode == modes::Ir8s)
        l.StaffExclusionCaption = QStringLiteral("Staffs Excludes From IR8S Submission Run");
    else if (mode == modes::Appendix8a)
        l.StaffExclusionCaption = QStringLiteral("Staffs Excludes From Appendix 8A Submission Run");

    // The opener's settings.
    switch (mode) {
    case modes::Ir8a:
    case modes::EIr8a:
        l.FirstOption = true;
        l.FirstOptionCaption = presealed;
        l.PostalCode = l.Ir8eHeading = l.EmployeeNumber = l.FundChoice = true;
        // The electronic IR8A generates documents, so its print and preview buttons are turned
        // off.
        if (mode == modes::EIr8a) {
            l.GenerateButton = true;
            l.PrintButton = l.PreviewButton = false;
        }
        break;
    case modes::Ir8s:
        l.CurrentYearOnly = l.SupplementaryOnly = false;
        break;
    case modes::Appendix8a:
        l.PostalCode = true;
        l.CurrentYearOnly = l.SupplementaryOnly = false;
        break;
    case modes::CheckingReport:
        l.PostalCode = l.CurrentYearOnly = l.SupplementaryOnly = true;
        l.FirstOption = false;
        break;
    case modes::GrandTotal:
        l.SortChoice = l.PostalCode = l.CurrentYearOnly = l.SupplementaryOnly = l.FirstOption =
            false;
        break;
    case modes::Medisave:
    case modes::FormE:
    case modes::Landscape:
        l.PreviewButton = true;
        l.FirstOptionCaption = presealed;
        l.FirstOption = l.PostalCode = l.Ir8eHeading = l.EmployeeNumber = l.CurrentYearOnly =
            l.SupplementaryOnly = false;
        break;
    case modes::EIr8s:
        l.GenerateButton = true;
        l.CurrentYearOnly = l.SupplementaryOnly = l.PrintButton = l.PreviewButton = false;
        break;
    case modes::EAppendix8a:
    case modes::EAppendix8b:
        l.PostalCode = l.GenerateButton = true;
        l.CurrentYearOnly = l.SupplementaryOnly = l.PrintButton = l.PreviewButton = false;
        break;
    default:
        break;
    }

    // The mode layout made when the dialog is shown.
    switch (mode) {
    case modes::Ir8s:
        l.FirstOption = true;
        l.CurrentYearOnly = l.SupplementaryOnly = l.EmployeeNumber = l.NoServiceYears =
            l.PostalCode = false;
        l.ComputationGroup = false;
        break;
    case modes::Appendix8a:
        l.FirstOption = l.CurrentYearOnly = l.SupplementaryOnly = l.EmployeeNumber =
            l.NoServiceYears = l.PostalCode = false;
        l.PrintOptionsGroup = false;
        break;
    case modes::CheckingReport:
    case modes::GrandTotal:
    case modes::Medisave:
    case modes::FormE:
    case modes::Landscape:
        l.PrintOptionsGroup = false;
        break;
    default:
        break;
    }
    return l;
}

// Copies only the visibility of each option from the mode's layout, with the presealed option
// following FirstOption. Checked states keep PrintOptions' defaults, and the export path starts
// from SpreadsheetPath with an empty name.
PrintOptions InitialOptions(int mode, const SessionContext& session) {
    const PrintDialogLayout l = LayoutForMode(mode);
    PrintOptions o;
    o.PrintMode = mode;
    o.Presealed.Shown = l.FirstOption;
    o.SupplementaryOnly.Shown = l.SupplementaryOnly;
    o.Ir8eHeading.Shown = l.Ir8eHeading;
    o.EmployeeNumber.Shown = l.EmployeeNumber;
    o.NoServiceYears.Shown = l.NoServiceYears;
    o.PostalCode.Shown = l.PostalCode;
    o.CurrentYearOnly.Shown = l.CurrentYearOnly;
    o.ExportPath = SpreadsheetPath(QString(), session);
    return o;
}

// Landscape can also print presealed forms, yet only the Ir8a mode with Presealed checked shows
// the signature box.
bool SignatureBoxShown(const PrintOptions& options) {
    return options.Presealed.Checked && options.PrintMode == modes::Ir8a;
}

// Lists the employees the session user is linked to through EMPSERV. The session's selection
// clause is added only when no payroll-company filter is set; the user query clause is always
// added. GROUP BY over every selected column collapses duplicate rows the join can produce.
std::vector<ListEntry> LookupEmployees(Connection& c, const SessionContext& session,
                                       int sortIndex) {
    QString sql = QStringLiteral(
        "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, "
        "EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.TERMINATION_DATE FROM EMPLOYEE, EMPSERV "
        "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID");
    std::vector<SqlClause> clauses;
    if (session.PayrollCompanyFilter.isEmpty()) clauses.push_back(session.SelectionClause);
    clauses.push_back(session.UserQueryClause);
    const SqlClause conditions = CombineClauses(clauses);
    sql += AndText(conditions);
    sql += QStringLiteral(
        " GROUP BY EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, "
        "EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.TERMINATION_DATE");
    // Any sortIndex other than SortEmpNo sorts by name, with the number breaking ties.
    sql += sortIndex != SortEmpNo ? QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO")
                                  : QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO");
    QVariantMap params = conditions.Params;
    // insert replaces any USERID the clauses already carried.
    params.insert(QStringLiteral("USERID"), session.UserId);
    std::vector<ListEntry> out;
    for (const Row& r : SelectRows(c, sql, params))
        out.push_back({r.Text("EMP_NO"), r.Text("EMP_NAME")});
    return out;
}

std::vector<ListEntry> GridEmployees(Connection& c, const SessionContext& session) {
    // Unlike LookupEmployees, this always applies the selection clause, has no GROUP BY and sorts
    // only by number.
    const SqlClause conditions = CombineClauses({session.UserQueryClause, session.SelectionClause});
    QVariantMap params = conditions.Params;
    params.insert(QStringLiteral("USERID"), session.UserId);
    std::vector<ListEntry> out;
    for (const Row& r : SelectRows(
             c,
             QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME FROM EMPLOYEE, EMPSERV "
                            "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID") +
                 AndText(conditions) + QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"),
             params))
        out.push_back({r.Text("EMP_NO"), r.Text("EMP_NAME")});
    return out;
}

std::vector<ListEntry> CodeList(Connection& c, const QString& category) {
    std::vector<ListEntry> out;
    // DESC is quoted because it is an SQL keyword; the row is still read back under the plain name
    // "DESC".
    for (const Row& r : SelectRows(
             c,
             QStringLiteral("SELECT CODE, %1 FROM CODE WHERE CATEGORY = :CATEGORY ORDER BY CODE")
                 .arg(QuoteName("DESC")),
             {{QStringLiteral("CATEGORY"), category}}))
        out.push_back({r.Text("CODE"), r.Text("DESC")});
    return out;
}

// Maps dialog options onto the computation's options. A checked NoTruncate turns truncation off,
// EAppendix8a keeps the run default for truncation, and NegateResults is always false.
ir8a::Ir8aRunOptions RunOptionsFor(const PrintOptions& o) {
    ir8a::Ir8aRunOptions run;
    // The Appendix 8A mode keeps the run's own default for the IR21 exclusion.
    if (o.PrintMode != modes::Appendix8a) run.ExcludeIr21 = o.StaffExclusion.Checked;
    run.KeepFundCents = o.KeepFundCents.Checked;
    run.NegateResults = false;
    if (o.PrintMode != modes::EAppendix8a) run.TruncateToDollars = !o.NoTruncate.Checked;
    run.BatchKind = o.BatchKind;
    run.MedisaveVariant = o.PrintMode == modes::Medisave;
    run.NoGlobalAllowance = o.PrintMode == modes::FormE;
    run.EmployeeFrom = o.EmployeeFrom;
    run.EmployeeTo = o.EmployeeTo;
    return run;
}

void FillCounters(const ir8a::Ir8aRunResult& run, PrintActionResult* result) {
    result->State = run.State;
    // Example: 120 IR8A records of which 5 were adjusted report 115 original and 5 amended.
    result->OriginalCount = run.Ir8aRecordCount - run.AdjustedCount;
    result->AmendedCount = run.AdjustedCount;
    result->Ir21Count = run.Ir21Count;
}

namespace {
// The name also labels the user's run lock; unnamed modes get a name such as "Report 9".
QString ModeReportName(int mode) {
    switch (mode) {
    case modes::Ir8s:
        return QStringLiteral("IR8S Report");
    case modes::Appendix8a:
        return QStringLiteral("Appendix 8A");
    case modes::CheckingReport:
        return QStringLiteral("IR8A Checking Report");
    case modes::GrandTotal:
        return QStringLiteral("Grand Total IR8A Checking Report");
    case modes::EIr8a:
        return QStringLiteral("E - IR8A Report");
    case modes::EIr8s:
        return QStringLiteral("E - IR8S Report");
    case modes::EAppendix8a:
        return QStringLiteral("E - Appendix 8A");
    case modes::EAppendix8b:
        return QStringLiteral("E - Appendix 8B");
    default:
        return QStringLiteral("Report %1").arg(mode);
    }
}
}  // namespace

PrintActionResult RunPrintAction(ReportServices& services, Progress& progress,
                                 const PrintOptions& options) {
    PrintActionResult result;
    // QString::compare orders by code unit, so "9" sorts after "10" and that range is rejected. An
    // empty To with a non-empty From fails too. Ran stays false on rejection.
    if (options.EmployeeTo.compare(options.EmployeeFrom) < 0) {
        services.Prompt.Error(QStringLiteral("Invalid Employee No# range !"));
        return result;
    }
    // From here on Ran is true, even if the lock or the computation then fails.
    result.Ran = true;
    // Held until the forms, files or documents are out.
    std::optional<UserRunLock> lock;
    try {
        // Taking the lock can throw DbError, which is reported before any computing. The optional
        // lets the lock be built inside try yet live to the end of the function, releasing it on
        // every return.
        lock.emplace(services.Data, services.Session.UserId, ModeReportName(options.PrintMode));
    } catch (const DbError& e) {
        services.Prompt.Error(e.Message);
        return result;
    }
    const ir8a::Ir8aRunResult run = ir8a::ComputeIr8a(
        services.Data, services.Session, services.Prompt, progress, RunOptionsFor(options));
    // Counters are filled before the state check, so an incomplete run still reports them.
    FillCounters(run, &result);
    // Anything but Completed ends the action here: nothing prints and no document is generated.
    if (run.State != ir8a::RunState::Completed) return result;

    switch (options.PrintMode) {
    case modes::Ir8a:
    case modes::Landscape:
        // Presealed matters only for Ir8a and Landscape; Medisave and FormE always take the plain
        // forms.
        result.Printed = options.Presealed.Checked ? PrintPresealedIr8aForms(services, options)
                                                   : PrintIr8aForms(services, options);
        break;
    case modes::Medisave:
    case modes::FormE:
        result.Printed = PrintIr8aForms(services, options);
        break;
    case modes::Ir8s:
        result.Printed = PrintIr8sForms(services, options);
        break;
    case modes::Appendix8a:
        result.Printed = PrintAppendix8AForms(services, options);
        break;
    case modes::CheckingReport:
        result.Printed = PrintCheckingReport(services, options);
        break;
    case modes::GrandTotal:
        // The grand total report is given the current time.
        result.Printed = PrintGrandTotalReport(services, options, QDateTime::currentDateTime());
        break;
    case modes::EIr8a: {
        // "IRAS Done" only after a generation that went through; a failure was shown instead.
        const mail::GenerationResult g = mail::GenerateIr8aDocuments(services, progress, options);
        // The stored documents are recorded even when generation reports failure.
        result.Documents = g.Stored;
        result.Printed = g.Ok;
        if (g.Ok) services.Prompt.Information(QStringLiteral("IRAS Done"));
        break;
    }
    case modes::EIr8s:
    case modes::EAppendix8a:
    case modes::EAppendix8b: {
        const mail::GenerationResult g = mail::GenerateFormDocuments(services, progress, options);
        result.Documents = g.Stored;
        result.Printed = g.Ok;
        // Each generator mode gets its own notice, shown only when generation succeeded.
        if (g.Ok)
            services.Prompt.Information(
                options.PrintMode == modes::EIr8s         ? QStringLiteral("IR8S Done")
                : options.PrintMode == modes::EAppendix8a ? QStringLiteral("Appendic Done")
                                                          : QStringLiteral("Share option Done"));
        break;
    }
    default:
        // Modes without a handler still take the lock and run the computation before this notice,
        // and Printed stays false.
        services.Prompt.Information(QStringLiteral("\"%1\" is not available in this version yet.")
                                        .arg(ModeReportName(options.PrintMode)));
        break;
    }
    return result;
}

// Removes every IR8AR row of the session user. A DbError is shown and gives false; success gives
// true.
bool DeleteUserIr8ar(Connection& c, const SessionContext& session, Prompter& prompter) {
    try {
        Execute(c, QStringLiteral("DELETE FROM IR8AR WHERE USERID = :USERID"),
                {{QStringLiteral("USERID"), session.UserId}});
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return false;
    }
    return true;
}

}  // namespace ye::reports
