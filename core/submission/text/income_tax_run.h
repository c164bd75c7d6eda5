#pragma once
// A run of the Income Tax Format: the file names of the dialog and the run control of
// submission/submission_run.h with the writers of this format.

#include "app/session.h"
#include "submission/output_file.h"
#include "submission/submission_run.h"
#include "util/clock.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <QStringList>
#include <optional>

namespace ye::submission {

struct IncomeTaxFileNames {
    QString Ir8a, Ir8s, App8a, Ir8aSupplement, App8b;
    QStringList All() const { return {Ir8a, Ir8s, App8a, Ir8aSupplement, App8b}; }
};

// VORANSYS/QXR/IRAS/ under the user's home folder, created with its missing parents.
QString DefaultIncomeTaxFolder();
// folder + company code + "IRAS_IR8A_" + assessment year + ".txt" and the like; folder ends
// with "/".
IncomeTaxFileNames DefaultIncomeTaxFileNames(const QString& folder, const QString& companyCode,
                                             const QString& assessmentYear);
// The names after a folder was chosen: folder + "/" + company code + "_IR8A.txt" and the
// like (the separator is added even after a folder that ends with one).
IncomeTaxFileNames ChosenFolderFileNames(const QString& folder, const QString& companyCode);

// The supplement check box: enabled and checked when the year's IR8APARA.PAID_1997_1998 is
// "T", disabled and unchecked when the row says otherwise; without a row, enabled and
// unchecked. Throws DbError.
struct SupplementChoice {
    bool Enabled = true;
    bool Checked = false;
};
SupplementChoice SupplementDefault(Connection& c, const SessionContext& session);

struct IncomeTaxOptions {
    IncomeTaxFileNames Files;
    QString BatchIndicator = QStringLiteral("O");  // "O" original, "A" amendment
    bool ExcludeIr21 = true;
    bool NegateResults = false;
    bool Supplement = false;
};

using IncomeTaxOutcome = SubmissionOutcome;
using IncomeTaxResult = SubmissionResult;

// The counters of the dialog, as the writers set them.
inline const QString Ir8aCountLabel = QStringLiteral("Total IR8A Employee Count : ");
inline const QString Ir8sCountLabel = QStringLiteral("Total IR8S Employee Count : ");
inline const QString App8aCountLabel = QStringLiteral("Total AP8A Employee Count : ");
inline const QString Ir8abCountLabel = QStringLiteral("Total IR8AB Employee Count : ");
inline const QString SupplementCountLabel =
    QStringLiteral("Total IR8A Supplement Employee Count : ");

// "&Generate" after the pre-checks: the IR8A, IR8S, Appendix 8A and Appendix 8B band files
// and, when asked, the IR8A supplement, in this order. Files go through files; progress is the
// run's window.
IncomeTaxResult GenerateIncomeTaxFiles(Connection& c, const SessionContext& session,
                                       Prompter& prompter, Progress& progress, const Clock& clock,
                                       OutputFiles& files, ErrorListing& listing,
                                       const IncomeTaxOptions& options);

}  // namespace ye::submission
