/*
 * Computes and checks the check letters of NRIC, FIN and local-company UEN numbers. Each validator
 * splits the text, recomputes the letter from the digits and compares it with the last character.
 */
#include "util/id_numbers.h"

namespace ye {

namespace {
bool AllDigits(const QString& text, int count) {
    if (text.size() != count) return false;
    // Only ASCII digits pass, so other Unicode digits fail.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
}  // namespace

QChar NricCheckLetter(QChar prefix, const QString& digits) {
    static const int weights[7] = {2, 7, 6, 5, 4, 3, 2};
    const char p = prefix.toLatin1();
    if ((p != 'S' && p != 'T' && p != 'F' && p != 'G') || !AllDigits(digits, 7)) return {};
    int sum = (p == 'T' || p == 'G') ? 4 : 0;
    // Example: S with digits 1234567 gives 2+14+18+20+20+18+14 = 106, and 106 mod 11 = 7 picks the
    // eighth letter of the S/T table.
    for (int i = 0; i < 7; ++i) sum += digits[i].digitValue() * weights[i];
    const char* letters = (p == 'S' || p == 'T') ? "JZIHGFEDCBA" : "XWUTRQPNMLK";
    return QLatin1Char(letters[sum % 11]);
}

bool IsValidNricOrFin(const QString& id) {
    if (id.size() != 9) return false;
    const QChar check = NricCheckLetter(id[0], id.mid(1, 7));
    // The comparison is case-sensitive, and a bad prefix or digit run yields a null letter, which
    // is rejected before comparing.
    return !check.isNull() && id[8] == check;
}

bool IsValidNric(const QString& id) {
    return IsValidNricOrFin(id) && (id[0] == QLatin1Char('S') || id[0] == QLatin1Char('T'));
}

bool IsValidFin(const QString& id) {
    return IsValidNricOrFin(id) && (id[0] == QLatin1Char('F') || id[0] == QLatin1Char('G'));
}

QChar UenLocalCompanyCheckLetter(const QString& nineDigits) {
    static const int weights[9] = {10, 8, 6, 4, 9, 7, 5, 3, 1};
    if (!AllDigits(nineDigits, 9)) return {};
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += nineDigits[i].digitValue() * weights[i];
    return QLatin1Char("ZKCMDNERGWH"[sum % 11]);
}

bool IsValidUenLocalCompany(const QString& uen) {
    if (uen.size() != 10) return false;
    const QChar check = UenLocalCompanyCheckLetter(uen.left(9));
    return !check.isNull() && uen[9] == check;
}

}  // namespace ye
