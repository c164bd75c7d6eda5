#pragma once
// Appendix 8B share option records of the "Stock Option Data Entry" window and of the share
// import: groups of thirteen APPD8B rows (three slots for each of the four sections and a
// remark row) per employee, year and group number (GRPID).

#include "app/session.h"
#include "data/query.h"
#include "ir8a/share_gains.h"
#include "records/import_file.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <optional>
#include <vector>

namespace ye::records {

// The five pages of the window, in order: TYPE, tab caption.
struct SharePage {
    const char* Type;
    const char* Caption;
    ir8a::ShareSection Section;
};
const std::vector<SharePage>& SharePages();

// The warning for a group number above 5.
QString GroupAboveFiveText();

// A stored row as a record.
ir8a::ShareRecord ShareRecordFromRow(const Row& r);

// The rows of one page: employee, year, group and TYPE, in INC_NO order. Throws DbError.
std::vector<ir8a::ShareRecord> LoadSharePage(Connection& c, const SessionContext& session,
                                             const QString& empNo, qint64 group,
                                             const QString& type);

// RCB_NO and COMPY_NAME of new rows: the income year's PAYPARA1 row when populate is set;
// with a payroll company chosen (multi-company mode) that company's Paypara2 row, populate or
// not; otherwise empty. Throws DbError.
std::pair<QString, QString> NewRowCompany(Connection& c, const SessionContext& session,
                                          bool populate);

// "&New": appends the thirteen rows of group `group` unless the employee already has a row of
// that group in the year; true when created. One transaction. Throws DbError.
bool CreateShareGroup(Connection& c, const SessionContext& session, const QString& empNo,
                      qint64 group, bool populateRcb);

// "&Delete": every row of the group (all sections and its remark). Returns the rows deleted.
int DeleteShareGroup(Connection& c, const SessionContext& session, const QString& empNo,
                     qint64 group);

struct RecalcResult {
    int Rows = 0;     // rows saved again
    int Refused = 0;  // rows refused by the save rule (message shown)
};
// "&Recalculate": every section row of groups 1 to 30 of the employees, in order, saved again
// (gains recomputed). Shows "No employee to do a calculation" for an empty list and
// "Process Recalculation Done !" at the end. Each row is its own save; a stop ends after the
// current employee.
RecalcResult RecalculateShares(Connection& c, const SessionContext& session, Prompter& prompter,
                               Progress& progress, const QStringList& employees);

// The gains the share import stores: the prices are kept as given and no plan type is
// required.
void ComputeImportedShareGains(ir8a::ShareRecord& r);

struct ShareImportResult {
    bool Done = false;    // true: the file was written
    int Lines = 0;        // lines that fill a slot
    int NotAppended = 0;  // lines of employees the user may not see (or unknown): skipped
    int Groups = 0;       // groups created
    int Updated = 0;      // employees with stored rows of the year that the file replaces
    int Inserted = 0;     // employees without stored rows
    int Removed = 0;      // employees whose stored rows go without a line in the file
    QString FileFault;    // why the file could not be read, or ""
    ImportListing Listing;
};

// The share import file: TYPE, EMP_NO, -, SHARE_TYPE, -, DATE_SOG, DATE_ESO, PRICE_SO,
// MKT_VAL_SOG, MKT_VAL_ESO, NUM_SHARE_ACQ, GROSS_NQTE, GROSS_SOG (both computed again),
// REMARK1, REMARK2; a heading line first. Comma-separated text or an .xlsx sheet.
//
// Reads and checks the whole file: exactly fifteen fields, TYPE and plan type known, a grant
// date, the exercise on or after it, prices not negative, shares above 0. Lines of employees
// the user may not see are skipped and listed "Employee# X Record not appended." with their
// line. The listing says, per employee, what the import replaces, adds and removes. Writes
// nothing. Throws DbError.
ShareImportResult CheckShareFile(Connection& c, const SessionContext& session, const QString& path,
                                 ImportEncoding encoding);
// The check, then, when it found no problem, in one transaction: the year's APPD8B rows of the
// employees the user may see are deleted and the file's lines fill the slots of new groups
// (three per section in each group of thirteen rows). A stop, a store failure or a file changed
// since the check changes nothing. Throws DbError (nothing written).
ShareImportResult WriteShareFile(Connection& c, const SessionContext& session, Progress& progress,
                                 const QString& path, ImportEncoding encoding);
// "&Import" of "Import Share option ": asks "Import Tax Data?", then the write; the problems,
// or the skipped lines and " Import data completed", are shown.
ShareImportResult ImportShareRecords(Connection& c, const SessionContext& session,
                                     Prompter& prompter, Progress& progress, const QString& path,
                                     ImportEncoding encoding = ImportEncoding::Utf8);

}  // namespace ye::records
