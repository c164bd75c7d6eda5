#pragma once
// Field coding of the submission files: fixed-width fields without separators, amounts with an
// overpunched last digit for negatives, records upper-cased and ended by CR LF. Texts are
// written one byte per character (Latin-1; a character outside it becomes "?"), and every
// control character (CR, LF, TAB, ...) becomes a blank before a field is fitted, so a record
// never splits across lines.

#include "util/money.h"

#include <QDate>
#include <QString>
#include <string>

namespace ye::submission {

// L left-justified text, R right-justified text, D date "YYYYMMDD", W whole dollars,
// C cents, X filler, F five decimals.
enum class FieldKind { L, R, D, W, C, X, F };

// The value as file bytes: Latin-1, control characters as blanks.
std::string FileText(const QString& value);

// L: leading and trailing blanks removed, then padded on the right with fill up to width, or
// cut to its first width characters.
std::string LeftField(const QString& value, int width, char fill = ' ');
// R: not trimmed; padded on the left with fill up to width, or cut to its first width
// characters.
std::string RightField(const QString& value, int width, char fill = ' ');
// D: "YYYYMMDD"; a date that is not set gives "18991230" (day 0 of the date scale).
std::string DateField(const QDate& date);
// D where the layout wants blanks for an empty date: 8 blanks when the date is not set.
std::string DateOrBlanks(const QDate& date);
// X: width blanks.
std::string Filler(int width);

// The letter that stands for the last digit of a negative amount: 0 "}", 1 "J" .. 9 "R".
char Overpunch(int digit);

// The absolute value of x formatted with mask ("0", "0.00" or "0.00000": the number of
// decimals after the point, halves rounded away from zero), every full stop deleted; when x
// is negative the last digit is replaced by its overpunch letter. -12.34 with "0.00" gives
// "123M".
std::string AmountText(const std::string& mask, Money x);
std::string AmountText(const std::string& mask, double x);

// An amount field: the text right-justified with "0" (cut to its first width characters when
// longer) and whether the amount's text fitted the width. A text that does not fit is a
// validation error for the writer, which knows the employee and the field.
struct AmountField {
    std::string Text;
    bool Fits = true;
};
// W: the amount truncated toward zero to whole dollars, mask "0".
AmountField WholeDollarField(Money x, int width);
// C: mask "0.00", rounded to cents.
AmountField CentsField(Money x, int width);
// F: mask "0.00000".
AmountField FiveDecimalField(double x, int width);

// One record: fields appended at their 1-based positions. A field that does not start where
// the previous one ended, or whose text is not exactly its width, is a programming error
// (std::logic_error), so a layout mistake can never shift the fields that follow.
class RecordBuilder {
public:
    explicit RecordBuilder(int length);
    void Field(int position, int width, const std::string& text);
    // The record upper-cased (ASCII letters) and ended by CR LF; std::logic_error when the
    // fields do not fill the record length exactly.
    std::string Finish() const;
    int Length() const { return length_; }

private:
    int length_;
    std::string text_;
};

}  // namespace ye::submission
