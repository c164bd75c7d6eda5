/*
 * Formats values into the fixed-width fields of submission records and assembles records from
 * them. Text goes through FileText, which converts it to Latin-1 and blanks control bytes, and is
 * then padded or cut to width. Dates become yyyyMMdd. Amounts become unsigned digit strings
 * without a decimal point; a negative sign is carried by overpunching the last digit, and Fitted
 * zero-fills or cuts the result. RecordBuilder needs fields added in position order with exact
 * widths; Finish checks the total length, upper-cases letters and appends CR LF.
 */
#include "submission/field_coding.h"

#include "util/number.h"

#include <cmath>
#include <stdexcept>

namespace ye::submission {

namespace {

std::string TrimBlankBytes(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

// The decimals are the characters after the mask's dot: "0.00" gives 2 and "0" gives 0.
int MaskDecimals(const std::string& mask) {
    const auto dot = mask.find('.');
    if (dot == std::string::npos) return 0;
    return static_cast<int>(mask.size() - dot - 1);
}

std::string OverpunchLast(std::string digits, bool negative) {
    if (negative && !digits.empty()) {
        const char last = digits.back();
        if (last >= '0' && last <= '9') digits.back() = Overpunch(last - '0');
    }
    return digits;
}

// A value too long for the field is cut to its leading characters and flagged false so callers can
// detect it. Shorter values are zero-padded on the left: "1234" in width 6 gives "001234".
AmountField Fitted(const std::string& text, int width) {
    if (static_cast<int>(text.size()) > width)
        return {text.substr(0, static_cast<size_t>(width)), false};
    return {std::string(static_cast<size_t>(width) - text.size(), '0') + text, true};
}

}  // namespace

std::string FileText(const QString& value) {
    // toLatin1 replaces characters outside Latin-1 with '?'.
    std::string out = value.toLatin1().toStdString();
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7f) ch = ' ';
    }
    return out;
}

std::string LeftField(const QString& value, int width, char fill) {
    std::string s = TrimBlankBytes(FileText(value));
    // LeftField trims blanks first but RightField does not, so a right-aligned value keeps its own
    // trailing blanks.
    if (static_cast<int>(s.size()) >= width) return s.substr(0, static_cast<size_t>(width));
    return s + std::string(static_cast<size_t>(width) - s.size(), fill);
}

std::string RightField(const QString& value, int width, char fill) {
    const std::string s = FileText(value);
    if (static_cast<int>(s.size()) >= width) return s.substr(0, static_cast<size_t>(width));
    return std::string(static_cast<size_t>(width) - s.size(), fill) + s;
}

std::string DateField(const QDate& date) {
    // An unset date is written as the fixed text "18991230" rather than blanks; DateOrBlanks is
    // the variant that writes eight blanks.
    if (!date.isValid()) return "18991230";
    return date.toString(QStringLiteral("yyyyMMdd")).toStdString();
}

std::string DateOrBlanks(const QDate& date) {
    return date.isValid() ? DateField(date) : Filler(8);
}

std::string Filler(int width) {
    return std::string(static_cast<size_t>(std::max(width, 0)), ' ');
}

char Overpunch(int digit) {
    static const char letters[] = "}JKLMNOPQR";
    if (digit < 0 || digit > 9) throw std::logic_error("Overpunch of a value that is not a digit");
    return letters[digit];
}

std::string AmountText(const std::string& mask, Money x) {
    const int decimals = MaskDecimals(mask);
    // Money holds four decimals, so a mask with more decimals goes through the double overload and
    // its rounding.
    if (decimals > 4) return AmountText(mask, x.ToDouble());
    const Money magnitude = x.IsNegative() ? -x : x;
    // The magnitude is formatted and the sign restored by overpunching. For example, -12.34 with
    // mask "0.00" gives "1234" with its final 4 overpunched.
    std::string text = magnitude.Text(decimals).toStdString();
    std::erase(text, '.');
    return OverpunchLast(std::move(text), x.IsNegative());
}

std::string AmountText(const std::string& mask, double x) {
    const int decimals = MaskDecimals(mask);
    // Rounding is applied to the absolute value before the sign is restored, so positive and
    // negative amounts round alike.
    const double magnitude = RoundDecimals(decimals, std::fabs(x));
    std::string text = QString::number(magnitude, 'f', decimals).toStdString();
    std::erase(text, '.');
    return OverpunchLast(std::move(text), x < 0);
}

AmountField WholeDollarField(Money x, int width) {
    // TruncDollars drops the cents before formatting, so 12.99 gives "12", zero-padded to width.
    return Fitted(AmountText("0", x.TruncDollars()), width);
}

AmountField CentsField(Money x, int width) {
    return Fitted(AmountText("0.00", x), width);
}

AmountField FiveDecimalField(double x, int width) {
    return Fitted(AmountText("0.00000", x), width);
}

RecordBuilder::RecordBuilder(int length) : length_(length) {
    // Two extra bytes are reserved for the CR LF that Finish appends; length_ counts only the
    // fields.
    text_.reserve(static_cast<size_t>(length) + 2);
}

// Positions are 1-based, and each field must start right after the previous one. Fields must
// therefore be written in order, with no gaps or overlaps.
void RecordBuilder::Field(int position, int width, const std::string& text) {
    if (position != static_cast<int>(text_.size()) + 1)
        throw std::logic_error("record field at position " + std::to_string(position) +
                               " follows position " + std::to_string(text_.size()));
    if (static_cast<int>(text.size()) != width)
        throw std::logic_error("record field at position " + std::to_string(position) + " is " +
                               std::to_string(text.size()) + " characters, not " +
                               std::to_string(width));
    text_ += text;
}

std::string RecordBuilder::Finish() const {
    if (static_cast<int>(text_.size()) != length_)
        throw std::logic_error("record of " + std::to_string(text_.size()) + " characters, not " +
                               std::to_string(length_));
    std::string out = text_;
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    out += "\r\n";
    return out;
}

}  // namespace ye::submission
