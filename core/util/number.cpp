#include "util/number.h"

#include <cmath>

namespace ye {

double RoundWhole(double x) {
    return std::round(x);
}

double RoundUp(double x) {
    return std::ceil(x);
}

bool IsNearZero(double x) {
    return -0.00000001 < x && x < 0.00000001;
}

std::int64_t PowerOfTen(int n) {
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

double RoundDecimals(int n, double x) {
    const double b = static_cast<double>(PowerOfTen(n));
    // Half of the last kept decimal is added (or taken away) on the value scaled by a further
    // 10000, then the fraction is cut; a value held just below the half in binary (1.005 is
    // 1.00499999...) rounds down.
    const double scaled = x >= 0 ? (x * b * 10000 + 5000) / 10000 : (x * b * 10000 - 5000) / 10000;
    const double c = std::trunc(scaled);
    double r = c / b;
    if (IsNearZero(r)) r = 0;
    return r;
}

}  // namespace ye
