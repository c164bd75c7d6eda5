#pragma once
// How amounts and dates are written on forms and reports.

#include "util/money.h"

#include <QDate>
#include <QString>

namespace ye::reports {

// An amount by a picture of the payroll product's reports: "#" an optional digit, "0" a
// digit always written, "," (in the whole part) thousands separators, "." the decimal point;
// other characters before or after the digits are written as they stand. The amount is
// rounded half away from zero to the picture's decimals; optional decimals ("#" after the
// point) drop their trailing zeros. Examples: "##,##0.00" 1234.5 gives "1,234.50";
// "#,###.00" 0 gives ".00"; "0.##" 2.5 gives "2.5"; "#,##0" 1234.56 gives "1,235".
QString FormatAmount(Money amount, const QString& picture);
// A floating value by the same picture (rounded to 4 decimals first).
QString FormatNumber(double value, const QString& picture);
// "DD/MM/YYYY"; "" for a date that is not set.
QString FormatDate(const QDate& date);

}  // namespace ye::reports
