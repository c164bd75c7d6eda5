#pragma once
// Money: an amount held as amount x 10000 in a signed 64-bit integer, so every sum is exact.
// A floating value from the store is rounded to the nearest 1/10000 (half away from zero)
// when it becomes Money.

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace ye {

class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money FromRaw(std::int64_t raw) { return Money(raw); }
    static constexpr Money Dollars(std::int64_t dollars) { return Money(dollars * Scale); }
    static constexpr Money Cents(std::int64_t cents) { return Money(cents * 100); }
    // Nearest 1/10000, halves away from zero.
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

    constexpr Money operator-() const { return Money(-raw_); }
    constexpr Money operator+(Money o) const { return Money(raw_ + o.raw_); }
    constexpr Money operator-(Money o) const { return Money(raw_ - o.raw_); }
    constexpr Money& operator+=(Money o) {
        raw_ += o.raw_;
        return *this;
    }
    constexpr Money& operator-=(Money o) {
        raw_ -= o.raw_;
        return *this;
    }
    constexpr Money operator*(std::int64_t k) const { return Money(raw_ * k); }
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
    std::int64_t raw_ = 0;
};

}  // namespace ye

#include <QMetaType>
Q_DECLARE_METATYPE(ye::Money)
