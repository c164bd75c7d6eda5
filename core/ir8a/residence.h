#pragma once
// The value of a place of residence for Appendix 8A: the employee's part of the annual value
// (or the rent paid to the landlord), with the furniture and fittings, less the rent the
// employee paid. Amounts x 10000.

#include "util/money.h"

#include <QString>

namespace ye::ir8a {

struct ResidenceInput {
    Money AnnualValue;           // AV/RENT_EMPLOYER
    Money Days;                  // NO_OF_DAY, days of occupation
    qint64 Sharers = 0;          // NO_OF_EMP_SHARE, employees sharing the place
    QString FurnitureIndicator;  // "F" fully, "P" partly furnished, "" none
    Money FurnitureRent;         // FURNITURE_RENT, rent paid to the landlord with the furniture
    Money RentKeyedIn;           // AVRENT_EMPLOYEE1, rent paid by the employee as keyed in
    Money RentThroughPay;  // AV/RENT_EMPLOYEE, rent recovered through pay codes (its size counts)
};

struct ResidenceValue {
    bool FromAnnualValue = false;  // the annual value was shared out (and the furniture valued)
    Money Share;                   // days / days of the year x annual value / sharers, cut to cents
    Money Furniture;               // 50 % (fully) or 40 % (partly furnished) of Share, cut to cents
    Money Value;                   // the residence value, in cents
};

// With an annual value and sharers: Share + Furniture; otherwise the rent paid to the landlord
// when it is positive, else 0. Then less the employee's rent (keyed in plus through pay,
// rounded to cents). Nothing carries over from an earlier call.
ResidenceValue CalculateResidence(const ResidenceInput& in, int daysInYear);

}  // namespace ye::ir8a
