#pragma once
// Appendix 8B share option records of the "Stock Option Data Entry" window and of the share
// import: groups of thirteen APPD8B rows (three slots for each of the four sections and a
// remark row) per employee, year and group number (GRPID).

#include "app/session.h"
#include "data/query.h"
#include "ir8a/share_gains.h"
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
    bool Done = false;  // false: nothing was changed
    int Lines = 0;      // lines that filled a slot
    int NotAppended = 0;
    int Groups = 0;  // groups created
};

// "&Import" of "Import Share option ": asks "Import Tax Data?", reads and checks the whole
// file, then in one transaction replaces the year's rows of the employees the user may see by
// the file's lines, grouped into slots. A file that cannot be read or a line with a bad number
// or exercise date changes nothing and names the line. A line of an unknown TYPE, with an
// empty or invalid grant date, more than fifteen fields or an employee the user may not see is
// reported with "Employee# " + employee + " Record not appended." and creates nothing.
ShareImportResult ImportShareRecords(Connection& c, const SessionContext& session,
                                     Prompter& prompter, Progress& progress, const QString& path);

}  // namespace ye::records
