/*
 * Implements Money's rounding, parsing and formatting on the raw count of ten-thousandths.
 * Floating inputs pass through RawOf, which rejects NaN and values outside the 64-bit range before
 * and after rounding. Integer rounding goes through RoundRaw, which rounds halves away from zero
 * and checks the widened result for overflow.
 */
#include "util/money.h"

#include <cmath>

namespace ye {

MoneyOverflow::MoneyOverflow()
    : std::overflow_error("the amount is beyond the range of amounts this program can hold "
                          "(922,337,203,685,477.5807)") {}

namespace {
std::int64_t Pow10(int n) {
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// The nearest raw value of a product or a floating value, checked against the range.
std::int64_t RawOf(double scaled) {
    // 2^63 is exactly representable; anything at or beyond it, and NaN, does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!(scaled > -limit && scaled < limit)) throw MoneyOverflow();
    const double r = std::round(scaled);
    if (!(r > -limit && r < limit)) throw MoneyOverflow();
    return static_cast<std::int64_t>(r);
}

// raw rounded to a multiple of unit, halves away from zero.
std::int64_t RoundRaw(std::int64_t raw, std::int64_t unit) {
    // Division truncates toward zero and the remainder keeps raw's sign: raw -12350 with unit 100
    // gives q -123 and r -50, and since 100 >= 100 the result is -124 x 100 = -12400.
    const std::int64_t q = raw / unit;
    const std::int64_t r = raw % unit;
    if (2 * (r < 0 ? -r : r) >= unit) {
        std::int64_t out = 0;
        if (__builtin_mul_overflow(q + (raw < 0 ? -1 : 1), unit, &out)) throw MoneyOverflow();
        return out;
    }
    return q * unit;
}
}  // namespace

Money Money::FromDouble(double value) {
    return Money(Checked(RawOf(value * Scale)));
}

std::optional<Money> Money::Parse(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    std::int64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    bool anyDigit = false;
    for (; i < t.size() && t[i].isDigit(); ++i) {
        whole = whole * 10 + t[i].digitValue();
        anyDigit = true;
        // The cap keeps whole x Scale, plus four decimals and the round-up step, inside the 64-bit
        // range.
        if (whole > 900000000000000LL) return std::nullopt;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        for (; i < t.size() && t[i].isDigit(); ++i) {
            anyDigit = true;
            if (fracDigits < 4) {
                frac = frac * 10 + t[i].digitValue();
                ++fracDigits;
            } else if (fracDigits == 4) {
                // Only the fifth decimal decides rounding; later digits are accepted but not
                // looked at.
                roundUp = t[i].digitValue() >= 5;
                ++fracDigits;
            }
        }
    }
    if (i != t.size() || !anyDigit) return std::nullopt;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    // The round-up is added to the magnitude before the sign is applied, so "-1.23456" gives raw
    // -12346.
    const std::int64_t raw = whole * Scale + frac + (roundUp ? 1 : 0);
    return Money(negative ? -raw : raw);
}

QString Money::Text(int decimals) const {
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    const std::int64_t unit = Pow10(4 - decimals);
    const std::int64_t rounded = RoundRaw(raw_, unit);
    const std::int64_t absRaw = rounded < 0 ? -rounded : rounded;
    QString out = QString::number(absRaw / Scale);
    if (decimals > 0) {
        // Example: raw -15000 with two decimals has unit 100, and magnitude 15000 gives 1 and
        // 5000/100 = 50, printed "-1.50"; a value that rounds to zero has no sign.
        const std::int64_t frac = (absRaw % Scale) / unit;
        out += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    }
    if (rounded < 0) out.prepend(QLatin1Char('-'));
    return out;
}

Money Money::TruncDollars() const {
    return Money((raw_ / Scale) * Scale);
}

Money Money::TruncCents() const {
    return Money((raw_ / 100) * 100);
}

Money Money::RoundDecimals(int n) const {
    if (n >= 4) return *this;
    if (n < 0) n = 0;
    return Money(RoundRaw(raw_, Pow10(4 - n)));
}

Money Money::RoundUp() const {
    const std::int64_t q = raw_ / Scale;
    const std::int64_t r = raw_ % Scale;
    // Only a positive remainder moves the value up; a negative one is already truncated toward
    // zero, which is the ceiling. Raw 120100 gives 13 dollars.
    return Money(Mul(r > 0 ? q + 1 : q, Scale));
}

Money Money::MultipliedBy(double rate) const {
    return Money(Checked(RawOf(static_cast<double>(raw_) * rate)));
}

}  // namespace ye
