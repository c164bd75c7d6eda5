#pragma once
// A run of the Income Tax Format: the user's validation log is emptied, the IR8A computation
// rebuilds his IR8A records with the dialog's options, the files are written in their order,
// and at the end either the files stay ("-- COMPLETED PROCESS --") or, when any validation
// message was logged, the error listing is printed and every named file is deleted. A run
// that is stopped, cancelled or fails leaves none of the files it wrote.

#include "app/session.h"
#include "submission/output_file.h"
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

enum class IncomeTaxOutcome {
    Completed,         // every file written, no validation message
    ValidationErrors,  // messages were logged: the listing was printed, the named files deleted
    Cancelled,         // the user stopped the computation or a writer
    Failed             // an error ended the run (its message was shown)
};

struct IncomeTaxResult {
    IncomeTaxOutcome Outcome = IncomeTaxOutcome::Failed;
    std::optional<int> Ir8aCount;  // IR8A detail records, once that file was written
    int AdjustedCount = 0;         // IR8A records changed by adjustments in the computation
    QStringList Messages;          // the validation messages of the run, in order
    QString Status;                // the progress window's last status text
};

// How the front end prints the "IRASLINE ERROR LISTING".
class ErrorListing {
public:
    virtual ~ErrorListing() = default;
    virtual void PrintErrorListing(const QStringList& messages, const QDate& printDate) = 0;
};

// "&Generate" after the pre-checks. Files go through files; progress is the run's window.
IncomeTaxResult GenerateIncomeTaxFiles(Connection& c, const SessionContext& session,
                                       Prompter& prompter, Progress& progress, const Clock& clock,
                                       OutputFiles& files, ErrorListing& listing,
                                       const IncomeTaxOptions& options);

}  // namespace ye::submission
