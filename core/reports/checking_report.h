#pragma once
// The IR8A checking reports: one condensed IR8A page per IR8A row of the last run (with the
// particulars and deductions, without employer address and declaration), and the one-page
// grand total of the items over the selected employees.

#include "app/session.h"
#include "reports/ir8a_form_data.h"
#include "reports/ir8a_report.h"
#include "reports/page_model.h"

#include <optional>

namespace ye::reports {

Document BuildCheckingDocument(const FormData& data);
// PrintCheckingReport (print dialog mode 4): false when the rows could not be read.
bool PrintCheckingReport(ReportServices& services, const PrintOptions& options);

struct GrandTotals {
    bool HasCurrent = false;           // a current-year ("C") total exists; without one no page
    QHash<QString, Money> Sums;        // the IR8AR column sums of the current-year rows
    Money PrevYearBonus, PrevYearCpf;  // of the supplementary ("L") rows
    Money FundPaidEmployer, OverseaContEe;  // IRDX8A sums of the employees in range
    QString BonusFrom, BonusTo;             // IR8APARA of the year (periods)
    QDate PrevBonusDeclared;
    QString CompanyName;
    QDateTime PrintedAt;
};

// Reads the totals of the range under the selection and the user's restriction. Throws
// DbError.
GrandTotals LoadGrandTotals(Connection& c, const SessionContext& session,
                            const PrintOptions& options);
Document BuildGrandTotalDocument(const GrandTotals& totals);
// PrintGrandTotalReport (print dialog mode 5): false when a database error was shown.
bool PrintGrandTotalReport(ReportServices& services, const PrintOptions& options,
                           const QDateTime& now);

}  // namespace ye::reports
