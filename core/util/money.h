#pragma once
// Money: an amount held as amount x 10000 in a signed 64-bit integer, so every sum is exact.
// A floating value from the store is rounded to the nearest 1/10000 (half away from zero)
// when it becomes Money. Every operation is checked: a value or a result beyond the range of
// the type (about +-922,337,203,685,477 dollars) throws MoneyOverflow instead of wrapping.

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace ye {

class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow();
};

class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money FromRaw(std::int64_t raw) { return Money(raw); }
    static constexpr Money Dollars(std::int64_t dollars) { return Money(Mul(dollars, Scale)); }
    static constexpr Money Cents(std::int64_t cents) { return Money(Mul(cents, 100)); }
    // Nearest 1/10000, halves away from zero. Not a number, infinite or beyond the range
    // throws MoneyOverflow.
    static Money FromDouble(double value);
    // Exact parse of a decimal text such as "-1234.5678" (at most four decimals are kept:
    // further digits round half away from zero). Leading and trailing blanks are allowed.
    static std::optional<Money> Parse(const QString& text);

    constexpr std::int64_t Raw() const { return raw_; }
    double ToDouble() const { return static_cast<double>(raw_) / Scale; }
    // Fixed-point text with the given number of decimals (0..4), rounded half away from
    // zero, "-" for negatives, no thousands separators: Money::Cents(-150).Text(2) == "-1.50".
    QString Text(int decimals = 2) const;

    constexpr bool IsZero() const { return raw_ == 0; }
    constexpr bool IsNegative() const { return raw_ < 0; }

    constexpr Money operator-() const { return Money(Sub(0, raw_)); }
    constexpr Money operator+(Money o) const { return Money(Add(raw_, o.raw_)); }
    constexpr Money operator-(Money o) const { return Money(Sub(raw_, o.raw_)); }
    constexpr Money& operator+=(Money o) {
        raw_ = Add(raw_, o.raw_);
        return *this;
    }
    constexpr Money& operator-=(Money o) {
        raw_ = Sub(raw_, o.raw_);
        return *this;
    }
    constexpr Money operator*(std::int64_t k) const { return Money(Mul(raw_, k)); }
    constexpr auto operator<=>(const Money&) const = default;

    // Whole dollars, truncated toward zero (12.99 gives 12, -12.99 gives -12).
    Money TruncDollars() const;
    // Cents, truncated toward zero.
    Money TruncCents() const;
    // Rounded to n decimals (0..4), halves away from zero.
    Money RoundDecimals(int n) const;
    // Nearest whole dollar, halves away from zero.
    Money RoundWhole() const { return RoundDecimals(0); }
    // Ceiling to whole dollars: 12.01 gives 13, -12.99 gives -12.
    Money RoundUp() const;
    // Amount x rate, the product rounded to the nearest 1/10000 (half away from zero).
    Money MultipliedBy(double rate) const;

private:
    constexpr explicit Money(std::int64_t raw) : raw_(raw) {}
    // The smallest raw value is left out so that negation never overflows.
    static constexpr std::int64_t Checked(std::int64_t r) {
        if (r == INT64_MIN) throw MoneyOverflow();
        return r;
    }
    static constexpr std::int64_t Add(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r)) throw MoneyOverflow();
        return Checked(r);
    }
    static constexpr std::int64_t Sub(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r)) throw MoneyOverflow();
        return Checked(r);
    }
    static constexpr std::int64_t Mul(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r)) throw MoneyOverflow();
        return Checked(r);
    }
    std::int64_t raw_ = 0;
};

}  // namespace ye

#include <QMetaType>
Q_DECLARE_METATYPE(ye::Money)
