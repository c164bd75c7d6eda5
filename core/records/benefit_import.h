#pragma once
// "Benefit In Kind - Details": a comma-separated file of Appendix 8A details, one employee a
// line after a heading line, written into the employees' IRDX8A main rows of the year.

#include "app/session.h"
#include "data/connection.h"
#include "util/progress.h"
#include "util/prompter.h"

namespace ye::records {

struct BenefitImportResult {
    bool Done = false;  // false: nothing was changed (a message said why)
    int Updated = 0;    // main rows that existed
    int Inserted = 0;   // main rows created
    int Skipped = 0;    // lines of employees the user may not see (or unknown)
};

// Values of a new main row of IRDX8A (besides EMPCODE and YEAR), whether created in the
// editor or by the import.
QVariantMap NewMainRowValues();

// Reads and checks the whole file first, then writes every line in one transaction: a file
// that cannot be read, a line with a bad number or date, a value the store refuses or a stop
// of the progress window changes nothing, and the message names the line. Lines of employees
// the user may not see are skipped without a message; employee numbers are matched without
// regard to case and stored as the master spells them. Each line written shows
// "Update Value In Kind record :" + employee number as the progress text.
BenefitImportResult ImportBenefitDetails(Connection& c, const SessionContext& session,
                                         Prompter& prompter, Progress& progress,
                                         const QString& path);

}  // namespace ye::records
