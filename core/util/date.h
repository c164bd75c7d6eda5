#pragma once
// Date helpers. A date that is not set is a null QDate; it reads as 0 and, written
// "YYYYMMDD", as "18991230" (day 0 of the payroll product's date serial).

#include <QDate>
#include <QString>

namespace ye {

bool LeapYear(int y);
// Days of month m (1..12) in year y; 0 for a month outside 1..12.
int MonthDays(int y, int m);
// Year of d; 1899 for a date that is not set (day 0).
int DateYear(const QDate& d);
// "January".."December" for 1..12; "" otherwise.
QString MonthName(int m);
// Last day of the month of d; a date that is not set stays not set.
QDate MonthEndDate(const QDate& d);
inline bool DateIsSet(const QDate& d) {
    return d.isValid();
}
// "YYYYMMDD"; "18991230" for a date that is not set.
QString DateText8(const QDate& d);
// ISO "YYYY-MM-DD" to a date; empty or malformed text gives a date that is not set.
QDate DateFromIso(const QString& text);

}  // namespace ye
