#pragma once
// Per-employee rules shared by the submission files of both formats: which identification
// number is reported, the address lines and type, the hire date of a linked employee, the
// occupation text, the payer's registration number and the bank letter.

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ye::submission {

enum class IdSource { Nric, Fin, WorkPermit, Passport, None };

struct IdNumber {
    IdSource Source = IdSource::None;
    QString Type;    // "1" NRIC, "2" FIN, "4" work permit, "6" passport, " " none
    QString Number;  // every "/" removed; "" when there is none
};

// NEW_IC when it begins with "S" or "T"; else INCOME_TAX_AC_NO, EMP_PASS_AC_NO, PASSPORT_NO,
// the first that is not blank.
IdNumber IdTypeAndNumber(const QString& newIc, const QString& incomeTaxAcNo,
                         const QString& empPassAcNo, const QString& passportNo);

// The text wrapped into lines of at most width characters, breaking after blanks; a word
// longer than width is broken after its width-th character. Lines are trimmed.
std::vector<QString> WrapText(const QString& text, int width);
// The three address lines: TrimBlanks(ADDR1) + " " + TrimBlanks(ADDR2) + " " +
// TrimBlanks(ADDR3) wrapped at 29 characters, the first three lines (missing lines blank);
// all blank when the three address columns are blank.
std::array<QString, 3> AddressLines(const QString& addr1, const QString& addr2,
                                    const QString& addr3);
bool AddressIsBlank(const QString& addr1, const QString& addr2, const QString& addr3);
// "F" foreign (IS_EA_OLD "F"), "C" when an address line is filled, otherwise "N".
QString AddressType(const QString& isEaOld, const QString& addr1, const QString& addr2,
                    const QString& addr3);

// The hire date of the employee's linked-employee row when there is one, else his own.
QDate EffectiveHireDate(const std::optional<QDate>& linkedHireDate, const QDate& hiredDate);

// The occupation description trimmed, with every "#$D#$A" removed (letter case ignored)
// and control characters turned into blanks; "" when there is none.
QString OccupationText(const QString& description);

// The registration number with a full stop reduced to the one character after it:
// "199912345.K" gives "199912345K"; anything after that character is dropped.
QString PayerRegistrationNumber(const QString& coReg);
// Longer registration numbers are refused by the files.
inline constexpr int MaxPayerIdLength = 12;
// " Yayer id : " + id + " exceeds the Max length 12 chars"
QString PayerIdTooLongMessage(const QString& id);

// The one-character bank code of BANK_ID; "4" for any other value, the empty one included.
QString BankLetter(const QString& bankId);

// A blank for the original batch ("O"), otherwise "N".
QString BlankOrN(const QString& batchIndicator);

// Whether a date lies in the income year, both ends included; a date that is not set lies in
// no year (it is day 0 of the date scale, 30 December 1899).
bool InIncomeYear(const QDate& date, int incomeYear);
// Whether a date is before a day; a date that is not set is before every day.
bool DateBefore(const QDate& date, const QDate& day);

}  // namespace ye::submission
