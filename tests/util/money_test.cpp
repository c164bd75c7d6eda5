/*
 * Tests Money, a fixed-point amount whose Raw value counts ten-thousandths of a dollar. It covers
 * exact repeated sums, rounding when an amount is made from a double or parsed from text, output
 * at a chosen number of decimals, each rounding method at its threshold, and MoneyOverflow thrown
 * wherever a result would leave the 64-bit range.
 */
#include "util/money.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace ye;

TEST(MoneyTest, SumsAreExact) {
    // 0.1 added ten thousand times is exactly 1000 (a double drifts).
    Money sum;
    const Money tenCents = Money::Cents(10);
    for (int i = 0; i < 10000; ++i) sum += tenCents;
    EXPECT_EQ(sum, Money::Dollars(1000));
    // 0.1 + 0.2 equals 0.3 once each double is rounded to four decimals, though the doubles
    // themselves differ.
    EXPECT_EQ(Money::FromDouble(0.1) + Money::FromDouble(0.2), Money::FromDouble(0.3));
}

TEST(MoneyTest, FromDoubleRoundsToTenThousandths) {
    // 1.23455 becomes raw 12346 for either sign, so halves round away from zero; 0.00004 is under
    // half a unit and becomes 0.
    EXPECT_EQ(Money::FromDouble(1.23455).Raw(), 12346);
    EXPECT_EQ(Money::FromDouble(-1.23455).Raw(), -12346);
    EXPECT_EQ(Money::FromDouble(1234.5678).Raw(), 12345678);
    EXPECT_EQ(Money::FromDouble(0.00004).Raw(), 0);
}

TEST(MoneyTest, ParseAndText) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t raw;
    };
    // Parsing trims spaces, accepts a leading sign or a bare fraction, and rounds a fifth decimal
    // half up (1.23456 gives 12346); it refuses a thousands separator, empty text and a lone sign.
    const Case cases[] = {{"0", true, 0},
                          {"12.34", true, 123400},
                          {"-12.34", true, -123400},
                          {" 5 ", true, 50000},
                          {".5", true, 5000},
                          {"1.23456", true, 12346},
                          {"1.23454", true, 12345},
                          {"+3", true, 30000},
                          {"", false, 0},
                          {"abc", false, 0},
                          {"1,000", false, 0},
                          {"-", false, 0},
                          {"1234567890.1234", true, 12345678901234}};
    for (const auto& c : cases) {
        const auto m = Money::Parse(c.text);
        EXPECT_EQ(m.has_value(), c.ok) << c.text;
        if (m && c.ok) {
            EXPECT_EQ(m->Raw(), c.raw) << c.text;
        }
    }
    // Text rounds halves away from zero at the decimals asked for: raw 12350 is 1.235, shown as
    // 1.24, and raw -49 is -0.0049, shown as 0.00 with no sign.
    EXPECT_EQ(Money::Cents(-150).Text(2), "-1.50");
    EXPECT_EQ(Money::FromRaw(12345).Text(2), "1.23");
    EXPECT_EQ(Money::FromRaw(12350).Text(2), "1.24");
    EXPECT_EQ(Money::FromRaw(-12350).Text(2), "-1.24");
    EXPECT_EQ(Money::FromRaw(-49).Text(2), "0.00");
    EXPECT_EQ(Money::FromRaw(5).Text(4), "0.0005");
    EXPECT_EQ(Money::Dollars(7).Text(0), "7");
}

TEST(MoneyTest, RoundingRulesAtEachThreshold) {
    struct Case {
        const char* name;
        Money got;
        Money want;
    };
    auto m = [](const char* t) { return *Money::Parse(t); };
    // Truncation goes toward zero, RoundDecimals and RoundWhole round halves away from zero, and
    // RoundUp goes toward positive infinity, so -12.99 goes up to -12. MultipliedBy rounds to raw
    // units, so 0.0001 x 0.5, half a unit, stays 0.0001.
    const Case cases[] = {
        {"trunc dollars positive", m("12.99").TruncDollars(), m("12")},
        {"trunc dollars negative toward zero", m("-12.99").TruncDollars(), m("-12")},
        {"trunc dollars whole", m("12").TruncDollars(), m("12")},
        {"trunc cents", m("1.2399").TruncCents(), m("1.23")},
        {"trunc cents negative", m("-1.2399").TruncCents(), m("-1.23")},
        {"round 2 half up", m("1.005").RoundDecimals(2), m("1.01")},
        {"round 2 below half", m("1.0049").RoundDecimals(2), m("1.00")},
        {"round 2 negative half away", m("-1.005").RoundDecimals(2), m("-1.01")},
        {"round whole half", m("2.5").RoundWhole(), m("3")},
        {"round whole negative half", m("-2.5").RoundWhole(), m("-3")},
        {"round whole below half", m("2.4999").RoundWhole(), m("2")},
        {"round up a cent above", m("12.01").RoundUp(), m("13")},
        {"round up whole", m("12").RoundUp(), m("12")},
        {"round up negative", m("-12.99").RoundUp(), m("-12")},
        {"multiply rate", m("1000").MultipliedBy(0.2), m("200")},
        {"multiply rate rounds", m("0.0001").MultipliedBy(0.5), m("0.0001")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name << ": " << c.got.Text(4).toStdString();
}

TEST(MoneyTest, ResultsBeyondTheRangeThrowInsteadOfWrapping) {
    const Money max = Money::FromRaw(INT64_MAX);
    // The lowest amount used is -INT64_MAX rather than INT64_MIN, so negating it stays in range;
    // negating raw INT64_MIN is one of the throwing cases.
    const Money min = Money::FromRaw(-INT64_MAX);
    const Money one = Money::FromRaw(1);
    const struct {
        const char* name;
        std::function<Money()> op;
    } beyond[] = {
        {"max + 1", [&] { return max + one; }},
        {"min - 1", [&] { return min - one; }},
        {"max += 1",
         [&] {
             Money m = max;
             m += one;
             return m;
         }},
        {"min -= 1",
         [&] {
             Money m = min;
             m -= one;
             return m;
         }},
        {"max * 2", [&] { return max * 2; }},
        {"lowest raw negated", [&] { return -Money::FromRaw(INT64_MIN); }},
        {"dollars beyond range", [] { return Money::Dollars(1'000'000'000'000'000LL); }},
        {"cents beyond range", [] { return Money::Cents(INT64_MAX / 10); }},
        {"from 1e15 dollars", [] { return Money::FromDouble(1e15); }},
        {"from -1e300", [] { return Money::FromDouble(-1e300); }},
        {"from infinity", [] { return Money::FromDouble(HUGE_VAL); }},
        {"from not a number", [] { return Money::FromDouble(std::nan("")); }},
        {"rate beyond range",
         [&] { return Money::Dollars(900'000'000'000'000LL).MultipliedBy(2); }},
        {"round up at the top", [&] { return max.RoundUp(); }},
    };
    // Dollars(1e15) and Cents(INT64_MAX / 10) throw because scaling to raw units (x10000 and x100)
    // passes INT64_MAX, about 9.22e18.
    for (const auto& c : beyond) EXPECT_THROW(c.op(), MoneyOverflow) << c.name;
    // The edges themselves are amounts.
    EXPECT_EQ((max - one + one).Raw(), INT64_MAX);
    EXPECT_EQ((-max).Raw(), -INT64_MAX);
    // 922337203685477 dollars is the largest whole-dollar amount: its raw value,
    // 9223372036854770000, sits just below INT64_MAX.
    EXPECT_EQ(Money::FromDouble(922'337'203'685'477.0).Text(0), "922337203685477");
    EXPECT_EQ(Money::Dollars(-922'337'203'685'477LL).Text(2), "-922337203685477.00");
}
