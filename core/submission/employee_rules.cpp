/*
 * Turns raw employee and payer columns into the values both submission formats report: the chosen
 * identification number, wrapped address lines and their type, occupation text, registration
 * number, bank letter and two date tests. The functions keep no state. Blank tests go through
 * TrimBlanks, which strips only the space character. Free text passes WithoutControls, so control
 * characters are not passed through from these columns. AddressLines builds on AddressIsBlank and
 * WrapText, so a change to wrapping changes every address line written.
 */
#include "submission/employee_rules.h"

#include <QHash>

namespace ye::submission {

namespace {

// Strips only ' ' at both ends; tabs and other whitespace stay, unlike QString::trimmed. An
// all-blank string ends with first one past last, so mid gets length 0 and returns an empty
// string.
QString TrimBlanks(const QString& s) {
    int first = 0;
    int last = static_cast<int>(s.size()) - 1;
    while (first <= last && s[first] == QLatin1Char(' ')) ++first;
    while (last >= first && s[last] == QLatin1Char(' ')) --last;
    return s.mid(first, last - first + 1);
}

// Each character below 0x20 and DEL is replaced by a blank rather than removed, so the text keeps
// its length.
QString WithoutControls(QString s) {
    for (QChar& ch : s)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) ch = QLatin1Char(' ');
    return s;
}

}  // namespace

IdNumber IdTypeAndNumber(const QString& newIc, const QString& incomeTaxAcNo,
                         const QString& empPassAcNo, const QString& passportNo) {
    IdNumber id;
    // An NRIC is recognised only by the leading letter of NEW_IC. When NEW_IC starts with neither
    // letter it is passed over even if filled.
    if (newIc.startsWith(QLatin1Char('S')) || newIc.startsWith(QLatin1Char('T'))) {
        id = {IdSource::Nric, QStringLiteral("1"), newIc};
    } else if (!TrimBlanks(incomeTaxAcNo).isEmpty()) {
        id = {IdSource::Fin, QStringLiteral("2"), incomeTaxAcNo};
    } else if (!TrimBlanks(empPassAcNo).isEmpty()) {
        id = {IdSource::WorkPermit, QStringLiteral("4"), empPassAcNo};
    } else if (!TrimBlanks(passportNo).isEmpty()) {
        id = {IdSource::Passport, QStringLiteral("6"), passportNo};
    } else {
        // Returns before the slash removal, with a single blank as type and an empty number.
        return {IdSource::None, QStringLiteral(" "), QString()};
    }
    // Slashes are removed from the chosen number as stored, untrimmed: "G123/456" gives "G123456".
    id.Number.remove(QLatin1Char('/'));
    return id;
}

std::vector<QString> WrapText(const QString& text, int width) {
    std::vector<QString> lines;
    const int n = static_cast<int>(text.size());
    int pos = 0;
    while (pos < n) {
        while (pos < n && text[pos] == QLatin1Char(' '))
            ++pos;  // blanks at a break hang on the line before
        if (pos >= n) break;
        if (n - pos <= width) {
            lines.push_back(TrimBlanks(text.mid(pos)));
            break;
        }
        // A blank right after width characters still lets the line take all of them.
        const int cut = text.lastIndexOf(QLatin1Char(' '), pos + width);
        // A blank inside the window lets the line end there. For example, "AB CD EF" at width 5
        // finds the blank at index 5, giving "AB CD" and then "EF". With no blank in the window,
        // the word is split hard after width characters.
        if (cut > pos) {
            lines.push_back(TrimBlanks(text.mid(pos, cut - pos)));
            pos = cut + 1;
        } else {
            lines.push_back(text.mid(pos, width));
            pos += width;
        }
    }
    return lines;
}

bool AddressIsBlank(const QString& addr1, const QString& addr2, const QString& addr3) {
    return TrimBlanks(addr1).isEmpty() && TrimBlanks(addr2).isEmpty() &&
           TrimBlanks(addr3).isEmpty();
}

std::array<QString, 3> AddressLines(const QString& addr1, const QString& addr2,
                                    const QString& addr3) {
    std::array<QString, 3> out;
    if (AddressIsBlank(addr1, addr2, addr3)) return out;
    // Each column is trimmed before joining, so a blank middle column leaves two adjacent blanks;
    // WrapText skips them at a break but keeps them inside a line.
    const QString text =
        WithoutControls(TrimBlanks(addr1) + " " + TrimBlanks(addr2) + " " + TrimBlanks(addr3));
    const auto lines = WrapText(text, 29);
    // Only the first three wrapped lines are kept; any further address text is dropped.
    for (size_t i = 0; i < out.size() && i < lines.size(); ++i) out[i] = lines[i];
    return out;
}

QString AddressType(const QString& isEaOld, const QString& addr1, const QString& addr2,
                    const QString& addr3) {
    // A foreign indicator wins even when the address is blank; IS_EA_OLD is compared after
    // trimming.
    if (TrimBlanks(isEaOld) == QLatin1String("F")) return QStringLiteral("F");
    return AddressIsBlank(addr1, addr2, addr3) ? QStringLiteral("N") : QStringLiteral("C");
}

QDate EffectiveHireDate(const std::optional<QDate>& linkedHireDate, const QDate& hiredDate) {
    return linkedHireDate ? *linkedHireDate : hiredDate;
}

QString OccupationText(const QString& description) {
    QString s = TrimBlanks(description);
    // The marker is removed after the first trim, so any blanks it exposes are cut by the final
    // trim.
    s.remove(QStringLiteral("#$D#$A"), Qt::CaseInsensitive);
    return TrimBlanks(WithoutControls(s));
}

QString PayerRegistrationNumber(const QString& coReg) {
    // Only the first full stop counts, and just one character after it is kept: "1.2.3" gives
    // "12". A value with no full stop is returned unchanged, untrimmed.
    const auto dot = coReg.indexOf(QLatin1Char('.'));
    if (dot < 0) return coReg;
    return coReg.left(dot) + coReg.mid(dot + 1, 1);
}

QString PayerIdTooLongMessage(const QString& id) {
    return QStringLiteral(" Yayer id : ") + id + QStringLiteral(" exceeds the Max length 12 chars");
}

QString BankLetter(const QString& bankId) {
    static const QHash<QString, QString> letters{
        {"7047", "C"}, {"7065", "D"}, {"7083", "E"}, {"7092", "F"}, {"7108", "G"}, {"7126", "H"},
        {"7418", "I"}, {"7287", "K"}, {"7241", "M"}, {"7250", "N"}, {"7153", "P"}, {"7171", "1"},
        {"9812", "1"}, {"7375", "2"}, {"7339", "3"}, {"7986", "5"}, {"7214", "6"}, {"7232", "7"},
        {"7302", "8"}, {"7144", "9"}, {"7621", "Q"}, {"7056", "R"}, {"7366", "S"}};
    // BANK_ID is looked up exactly, with no trimming, so a padded value also maps to "4".
    return letters.value(bankId, QStringLiteral("4"));
}

QString BlankOrN(const QString& batchIndicator) {
    // The comparison is exact: a lowercase or padded "O" gives "N".
    return batchIndicator == QLatin1String("O") ? QStringLiteral(" ") : QStringLiteral("N");
}

bool InIncomeYear(const QDate& date, int incomeYear) {
    return date.isValid() && date >= QDate(incomeYear, 1, 1) && date <= QDate(incomeYear, 12, 31);
}

bool DateBefore(const QDate& date, const QDate& day) {
    // Unlike InIncomeYear, an unset date passes this test, so a missing date counts as early.
    return !date.isValid() || date < day;
}

}  // namespace ye::submission
