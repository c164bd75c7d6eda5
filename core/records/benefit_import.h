#pragma once
// "Benefit In Kind - Details": a file of Appendix 8A details (comma-separated text or an .xlsx
// sheet), one employee a line after a heading line, written into the employees' IRDX8A main
// rows of the year.
//
// Every line is checked before anything is written: exactly 49 fields; amounts are numbers
// with at most 2 decimals and not negative; counts and days whole numbers; dates real dates
// (dd/mm/yyyy, or spreadsheet dates) inside the income year, the occupation period not
// reversed; the codes known; one line per employee. A file with any problem changes nothing.
// A blank amount is 0 and a blank text or date empty: the line is the employee's whole record
// of these columns, so a blank clears what is stored (the check lists every such value).

#include "app/session.h"
#include "data/connection.h"
#include "records/import_file.h"
#include "util/progress.h"
#include "util/prompter.h"

namespace ye::records {

// Fields of a line; the heading row of an empty file (the --template).
constexpr int BenefitFieldCount = 49;
QStringList BenefitHeading();

struct BenefitImportResult {
    bool Done = false;  // true: the file was written
    int Updated = 0;    // main rows that exist (updated when written)
    int Inserted = 0;   // main rows created
    int Skipped = 0;    // lines of employees the user may not see (or unknown)
    int Cleared = 0;    // stored values a blank field clears
    QString FileFault;  // why the file could not be read, or ""
    ImportListing Listing;
    // The summary the desktop asks about: "N employees will be updated, M added; K stored
    // values will be cleared. Import?"
    QString Question() const;
};

// Values of a new main row of IRDX8A (besides EMPCODE and YEAR), whether created in the
// editor or by the import.
QVariantMap NewMainRowValues();

// Reads and checks the whole file and compares it with the stored rows: the listing holds the
// problems, the warnings (values that differ from what the editor's rules make of them), the
// skipped lines and, per employee, the columns that change with old and new value. Writes
// nothing. Throws DbError.
BenefitImportResult CheckBenefitFile(Connection& c, const SessionContext& session,
                                     const QString& path, ImportEncoding encoding);

// The check, then, when it found no problem, every line in one transaction ("Update Value In
// Kind record :" + employee number as the progress text of each). A file that changed since the
// check, a value the store refuses or a stop of the progress window changes nothing. Employee
// numbers are matched without regard to case and stored as the master spells them. Throws
// DbError (nothing written).
BenefitImportResult WriteBenefitFile(Connection& c, const SessionContext& session,
                                     Progress& progress, const QString& path,
                                     ImportEncoding encoding);

// The desktop's import: the check; problems are shown and nothing is written; otherwise the
// question (default No), the write, and the counts with the employees changed.
BenefitImportResult ImportBenefitDetails(Connection& c, const SessionContext& session,
                                         Prompter& prompter, Progress& progress,
                                         const QString& path,
                                         ImportEncoding encoding = ImportEncoding::Utf8);

// Writes an empty benefit file: the heading row only. false and *error when it cannot.
bool WriteBenefitTemplate(const QString& path, QString* error);

}  // namespace ye::records
