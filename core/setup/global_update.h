#pragma once
// "Global Employee Update ": the yearly global allowance kept in the income year's IR8APARA
// row (ALLW, METHOD, GROUPID), and remarks written to every selected employee's Appendix 8A
// row in one go.

#include "app/session.h"
#include "setup/tax_lines.h"
#include "util/money.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <optional>

namespace ye {

// "Method": "O" prorates by calendar days, "H" by months of service, empty means none.
const std::vector<ListChoice>& GlobalMethodChoices();
// "Type payment": "N" leaves out casual workers, empty means none.
const std::vector<ListChoice>& GlobalGroupChoices();
// A yearly amount: at most five digits before and two after the decimal point.
std::optional<Money> ParseYearlyAmount(const QString& text);

struct GlobalAllowance {
    Money Yearly;     // ALLW
    QString Method;   // METHOD
    QString GroupId;  // GROUPID
    bool operator==(const GlobalAllowance&) const = default;
};

struct GlobalAllowanceState {
    GlobalAllowance Value;   // as on screen
    GlobalAllowance Stored;  // as last stored
    bool RowExists = false;  // the income year has an IR8APARA row
    bool Changed() const { return !(Value == Stored); }
};

// Reads the income year's values. Without a row of the year it shows "Company Year not
// found!" and starts from empty values; the row is started when they are saved. Throws DbError.
GlobalAllowanceState OpenGlobalAllowance(Connection& c, const SessionContext& session,
                                         Prompter& prompter);
// Stores the values in the income year's row (started as a first use of the year does when it
// is missing) and clears DESC, in one transaction. false when the store failed (message shown).
bool SaveGlobalAllowance(Connection& c, const SessionContext& session, GlobalAllowanceState& state,
                         Prompter& prompter);

// "Remark Field" choices; the first is the default.
QStringList RemarkFields();
// description 1 + " " + description 2 + " " + description 3.
QString JoinRemark(const QString& d1, const QString& d2, const QString& d3);

// "Process": asks "Update record ?"; then for every employee of the user still employed on
// 1 January (under his restriction and the chosen selection) writes the joined remark into
// the chosen column of his IRDX8A row "O" of the year (added when missing); for DETAIL_SHARE
// also REMARK1 and REMARK2 of his APPD8B remark row of group 1. One transaction; a stop keeps
// the employees done so far, an engine error keeps nothing. Shows "--COMPLETED --" when all
// were done. Returns the employees done; -1 when not asked to run or failed.
int ProcessGlobalRemark(Connection& c, const SessionContext& session, const QString& field,
                        const QString& d1, const QString& d2, const QString& d3, Progress& progress,
                        Prompter& prompter);

}  // namespace ye
