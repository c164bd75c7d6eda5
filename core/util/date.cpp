/*
 * Calendar helpers on QDate in which an invalid date means not set and maps to fixed fallback
 * values instead of failing.
 */
#include "util/date.h"

namespace ye {

bool LeapYear(int y) {
    // Gregorian rule: every fourth year, except centuries not divisible by 400.
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

int MonthDays(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return days[m - 1] + (m == 2 && LeapYear(y) ? 1 : 0);
}

int DateYear(const QDate& d) {
    return d.isValid() ? d.year() : 1899;
}

QString MonthName(int m) {
    static const char* names[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
    if (m < 1 || m > 12) return {};
    return QString::fromLatin1(names[m - 1]);
}

QDate MonthEndDate(const QDate& d) {
    if (!d.isValid()) return {};
    // Uses the month's day count, so February of a leap year ends on day 29.
    return QDate(d.year(), d.month(), MonthDays(d.year(), d.month()));
}

QString DateText8(const QDate& d) {
    if (!d.isValid()) return QStringLiteral("18991230");
    return d.toString(QStringLiteral("yyyyMMdd"));
}

QDate DateFromIso(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    // Only the first ten characters are parsed, so a trailing time part is dropped; a malformed
    // date gives an invalid QDate.
    return QDate::fromString(t.left(10), Qt::ISODate);
}

}  // namespace ye
