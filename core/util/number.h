#pragma once
// Number helpers over floating values. Money has its own exact rules in util/money.h.

#include <cstdint>

namespace ye {

// Nearest whole number, exact halves away from zero (2.5 gives 3, -2.5 gives -3).
double RoundWhole(double x);
// Ceiling: the next whole number above x when x has a positive fraction, otherwise x
// without its fraction (-1.5 gives -1).
double RoundUp(double x);
// x rounded to n decimals, halves away from zero; a result whose magnitude is below
// 0.00000001 becomes exactly 0.
double RoundDecimals(int n, double x);
bool IsNearZero(double x);
std::int64_t PowerOfTen(int n);

}  // namespace ye
