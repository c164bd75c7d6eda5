#pragma once
// Check characters of Singapore identification numbers.
// NRIC (prefix S or T) and FIN (prefix F or G): a letter, seven digits and a check letter.
// The weighted sum of the digits (weights 2 7 6 5 4 3 2), plus 4 for the prefixes T and G,
// taken modulo 11, picks the check letter from "JZIHGFEDCBA" (S, T) or "XWUTRQPNMLK" (F, G).
// UEN of a local company (ROC): nine digits (year of registration and a serial) and a check
// letter; weights 10 8 6 4 9 7 5 3 1, modulo 11, letter from "ZKCMDNERGWH".

#include <QChar>
#include <QString>

namespace ye {

// The check letter for prefix and seven digits; a null QChar when the prefix is not one of
// S, T, F, G or digits is not seven digits.
QChar NricCheckLetter(QChar prefix, const QString& digits);
// True for a nine-character NRIC or FIN whose check letter is right (upper case only).
bool IsValidNricOrFin(const QString& id);
// True for an NRIC (S or T) with a right check letter.
bool IsValidNric(const QString& id);
// True for a FIN (F or G) with a right check letter.
bool IsValidFin(const QString& id);

// The check letter of a local company UEN for its nine digits; a null QChar otherwise.
QChar UenLocalCompanyCheckLetter(const QString& nineDigits);
// True for a ten-character local company UEN whose check letter is right.
bool IsValidUenLocalCompany(const QString& uen);

}  // namespace ye
