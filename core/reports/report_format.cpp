/*
 * Writes amounts by a picture. FormatAmount splits the picture into the text before the digit
 * places, the digit places, and the text after. From the digit places it reads how many whole
 * digits are forced, whether thousands separators go in, and how many decimals are written and
 * forced. It then rounds the amount and lays out its digits between the two texts. FormatNumber
 * and FormatDate are thin wrappers over Money and QDate.
 */
#include "reports/report_format.h"

namespace ye::reports {

namespace {
bool IsDigitPlace(QChar c) {
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}
}  // namespace

QString FormatAmount(Money amount, const QString& picture) {
    int first = 0;
    while (first < picture.size() && !IsDigitPlace(picture[first])) ++first;
    int last = first;
    while (last < picture.size() && IsDigitPlace(picture[last])) ++last;
    const QString prefix = picture.left(first);
    const QString suffix = picture.mid(last);
    const QString number = picture.mid(first, last - first);

    const int point = number.indexOf(u'.');
    const QString whole = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point + 1);
    const bool thousands = whole.contains(u',');
    // Every '0' or '#' from the first '0' on is forced: "#,##0" gives 1, "0##" gives 3, and "###"
    // gives 0, so an amount under one writes no whole digit there.
    int minWhole = 0;
    bool seenZero = false;
    for (QChar c : whole) {
        if (c == u'0') seenZero = true;
        if (seenZero && (c == u'0' || c == u'#')) ++minWhole;
    }
    int decimals = 0;
    int minDecimals = 0;
    for (QChar c : fraction) {
        if (c != u'#' && c != u'0') continue;
        ++decimals;
        // Forced decimals run up to the last '0': "0#0" writes 3 and keeps all 3, while "##"
        // writes 2 and keeps none.
        if (c == u'0') minDecimals = decimals;
    }
    if (decimals > 4) decimals = 4;
    if (minDecimals > decimals) minDecimals = decimals;

    const Money rounded = amount.RoundDecimals(decimals);
    const QString plain = (rounded.IsNegative() ? -rounded : rounded).Text(decimals);
    QString digits = decimals > 0 ? plain.left(plain.indexOf(u'.')) : plain;
    QString fracDigits = decimals > 0 ? plain.mid(plain.indexOf(u'.') + 1) : QString();
    while (fracDigits.size() > minDecimals && fracDigits.endsWith(u'0')) fracDigits.chop(1);
    // A zero whole part is dropped, so "#,###.00" writes ".00"; the loop below puts zeros back
    // where the picture asks for them.
    if (digits == QLatin1String("0")) digits.clear();
    while (digits.size() < minWhole) digits.prepend(u'0');
    // Separators go in every three digits from the right: "1234567" becomes "1,234,567".
    if (thousands)
        for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');

    QString out = digits;
    if (!fracDigits.isEmpty()) out += u'.' + fracDigits;
    if (rounded.IsNegative()) out.prepend(u'-');
    return prefix + out + suffix;
}

QString FormatNumber(double value, const QString& picture) {
    return FormatAmount(Money::FromDouble(value), picture);
}

QString FormatDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

}  // namespace ye::reports
