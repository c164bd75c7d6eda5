#pragma once
// The mapping of the payroll's nationality codes (CODE rows of category NAT) to the IRAS
// nationality codes, kept in CODE.N1CLAIM.

#include "data/connection.h"
#include "util/prompter.h"

#include <vector>

namespace ye {

struct NationalityRow {
    QString Code;
    QString Description;
    QString IrasCode;  // N1CLAIM; "" when not mapped
};

struct IrasNationality {
    QString Code;  // IRAS_NAT_CODE
    QString Nationality;
    QString Country;
};

// NAT rows in CODE order. Throws DbError.
std::vector<NationalityRow> NationalityRows(Connection& c);
// The IRAS list in COUNTRY order. Throws DbError.
std::vector<IrasNationality> IrasNationalityList(Connection& c);
// Fills every empty mapping that IR8ACODE knows (a non-empty CODE); mapped rows are never
// overwritten. Engine errors are shown; returns the number of rows filled.
int AutoFillNationalityCodes(Connection& c, Prompter& prompter);
// Stores the mapping of a NAT code: the trimmed IRAS code when it is in the IRAS list,
// otherwise "" (not mapped). Returns what was stored. Throws DbError.
QString SaveNationalityMapping(Connection& c, const QString& natCode, const QString& irasCode);

}  // namespace ye
