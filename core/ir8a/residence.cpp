/*
 * Computes the Appendix 8A residence value with exact integer arithmetic. Each partial amount is
 * cut to cents before the employee's rent, rounded to cents, is taken off.
 */
#include "ir8a/residence.h"

namespace ye::ir8a {

namespace {
// Raw amounts carry four decimals, so dividing by 100 and multiplying back drops the last two;
// integer division truncates toward zero, e.g. raw 123456 (12.3456) becomes 123400 (12.34).
Money CutToCents(__int128 raw) {
    return Money::FromRaw(static_cast<std::int64_t>(raw / 100 * 100));
}
}  // namespace

ResidenceValue CalculateResidence(const ResidenceInput& in, int daysInYear) {
    ResidenceValue r;
    Money value;
    if (in.AnnualValue > Money() && in.Sharers > 0 && daysInYear > 0) {
        // days / D x annual value / sharers in exact integers: both amounts carry x 10000, so
        // one factor of 10000 comes off.
        const __int128 numerator = static_cast<__int128>(in.Days.Raw()) * in.AnnualValue.Raw();
        // Example: 365 days, annual value 12000, a 365-day year, 2 sharers: 3650000 x 120000000 /
        // (10000 x 365 x 2) = 60000000 raw, a Share of 6000.00; fully furnished adds 3000.00.
        const __int128 denominator = static_cast<__int128>(Money::Scale) * daysInYear * in.Sharers;
        r.FromAnnualValue = true;
        r.Share = CutToCents(numerator / denominator);
        if (in.FurnitureIndicator == QLatin1String("F"))
            r.Furniture = CutToCents(static_cast<__int128>(r.Share.Raw()) * 5 / 10);
        else if (in.FurnitureIndicator == QLatin1String("P"))
            r.Furniture = CutToCents(static_cast<__int128>(r.Share.Raw()) * 4 / 10);
        value = r.Furniture + r.Share;
    } else if (in.FurnitureRent > Money()) {
        value = in.FurnitureRent;
    }
    const Money rentPaid = in.RentThroughPay.IsNegative() ? -in.RentThroughPay : in.RentThroughPay;
    r.Value = value.TruncCents() - (in.RentKeyedIn + rentPaid).RoundDecimals(2);
    return r;
}

}  // namespace ye::ir8a
