#pragma once
// The texts of the mailing: employee numbers made safe for file names, the names of the
// document kinds, the placeholders of the mail texts and the names of the files mailed.

#include "data/query.h"

#include <QDate>
#include <QString>

namespace ye::mail {

// E_IRAS.TYPE of each document kind.
namespace kinds {
inline constexpr int Ir8a = 1;
inline constexpr int Ir8s = 2;
inline constexpr int Appendix8a = 3;
inline constexpr int PayHistory = 4;
inline constexpr int Appendix8b = 5;
}  // namespace kinds

// empNo as a part of a file name ("A-01/7" gives "A_2D01_2F7"): the digits and the letters
// A-Z, a-z stay;// every other character becomes "_" and its code in hex ("_2D" for
// "-", "_u4E00" beyond Latin-1), so numbers that differ only in punctuation get distinct names
// and no name leaves its folder.
QString FileSafeEmpNo(const QString& empNo);

// The name of a document kind in file names: 1 "IR8A", 2 "IR8S", 3 "AP8A", 4 "PAYHIS"; any
// other value (Appendix 8B among them) the empty text. type is E_IRAS.TYPE read as a number.
QString DocumentKindName(const QString& type);

// The employee's values that the mail texts can name.
struct MailEmployee {
    QString EmpNo, Name, Alias, Department, SexTitle, Nric, Addr1, Addr2, Addr3, PostalCode, Email,
        Password;
    QDate Termination;
};
MailEmployee MailEmployeeFrom(const Row& employee);

// Replaces the placeholders of one line by the employee's values, in a fixed order; a value
// is inserted as it stands and later placeholders are also replaced inside it. "$DATEFORMAT$"
// is today written "dd MMMM yyyy" in English ("05 March 2015").
QString FillPlaceholders(const QString& line, const MailEmployee& employee, const QDate& today);
// A mail text filled line by line and joined by line breaks ("\n").
QString FillMailText(const QString& text, const MailEmployee& employee, const QDate& today);

// File names of the documents: FileSafeEmpNo + kind + ".pdf"; with the QVN site setting
// "ZRB_YA" + year + "_" + kind + "_" + FileSafeEmpNo + ".pdf".
QString DocumentFileName(const QString& empNo, const QString& type);
QString QvnDocumentFileName(const QString& empNo, const QString& type, const QString& yearText);
// The zipped mailing: "SGP6700_" + kind + "_" + FileSafeEmpNo + "_" + year + "_" + year + ".PDF".
QString ZipEntryName(const QString& empNo, const QString& type, const QString& yearText);
// The password file: FileSafeEmpNo + year + ".txt".
QString PasswordFileName(const QString& empNo, const QString& yearText);

// Whether the employee still counts at the date: no termination date, a later year, or the
// same year and not an earlier month.
bool NotTerminatedBeforeMonth(const QDate& termination, const QDate& today);

}  // namespace ye::mail
