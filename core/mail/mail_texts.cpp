/*
 * Builds the texts of each employee's mail and the names of the files that carry their documents.
 * FileSafeEmpNo and DocumentKindName supply the parts that DocumentFileName, QvnDocumentFileName,
 * ZipEntryName and PasswordFileName join. MailEmployeeFrom copies a query row into a MailEmployee.
 * FillMailText then fills that employee into a text line by line through FillPlaceholders.
 * NotTerminatedBeforeMonth decides by termination year and month whether an employee still counts.
 */
#include "mail/mail_texts.h"

#include <QLocale>
#include <QStringList>

namespace ye::mail {

QString FileSafeEmpNo(const QString& empNo) {
    QString out;
    for (const QChar ch : empNo) {
        const char16_t u = ch.unicode();
        // Only ASCII digits and letters are kept. An underscore is itself escaped as "_5F", so
        // every "_" in the result starts an escape: "a_b" gives "a_5Fb" and a space gives "_20".
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            out += ch;
        else if (u <= 0xFF)
            out +=
                QLatin1Char('_') + QStringLiteral("%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QStringLiteral("_u") +
                   QStringLiteral("%1").arg(u, 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString DocumentKindName(const QString& type) {
    bool ok = false;
    // The type is trimmed before parsing, so " 2 " gives IR8S, while "abc" or "5" gives the empty
    // name.
    const int kind = type.trimmed().toInt(&ok);
    if (!ok) return {};
    switch (kind) {
    case kinds::Ir8a:
        return QStringLiteral("IR8A");
    case kinds::Ir8s:
        return QStringLiteral("IR8S");
    case kinds::Appendix8a:
        return QStringLiteral("AP8A");
    case kinds::PayHistory:
        return QStringLiteral("PAYHIS");
    default:
        return {};
    }
}

MailEmployee MailEmployeeFrom(const Row& r) {
    MailEmployee e;
    e.EmpNo = r.Text("EMP_NO");
    e.Name = r.Text("EMP_NAME");
    e.Alias = r.Text("EMP_ALIAS");
    e.Department = r.Text("DEPARTMENT_CODE");
    e.SexTitle = r.Text("SEX_TITLE");
    e.Nric = r.Text("NEW_IC");
    e.Addr1 = r.Text("ADDR1");
    e.Addr2 = r.Text("ADDR2");
    e.Addr3 = r.Text("ADDR3");
    e.PostalCode = r.Text("POSTAL_CODE");
    e.Email = r.Text("EMAIL_AC_NO");
    e.Password = r.Text("E_PASS");
    e.Termination = r.Date("TERMINATION_DATE");
    return e;
}

QString FillPlaceholders(const QString& line, const MailEmployee& e, const QDate& today) {
    // Replacements run in this array order. A Name holding "$EMPLOYEE_NO$" ends up as the employee
    // number, but an Addr3 holding "$EMPLOYEE_NAME$" stays as typed because the name was replaced
    // earlier.
    const std::pair<const char*, QString> values[] = {
        {"$EMPLOYEE_NAME$", e.Name},
        {"$EMPLOYEE_NO$", e.EmpNo},
        {"$MAIL_PASSWORD$", e.Password},
        {"$ALIAS$", e.Alias},
        {"$DEPARTMENT$", e.Department},
        {"$GENDER_TITLE$", e.SexTitle},
        {"$NRIC$", e.Nric},
        {"$ADDRESS1$", e.Addr1},
        {"$ADDRESS2$", e.Addr2},
        {"$ADDRESS3$", e.Addr3},
        {"$POSTAL_CODE$", e.PostalCode},
        {"$DATEFORMAT$", QLocale(QLocale::English).toString(today, QStringLiteral("dd MMMM yyyy"))},
    };
    QString out = line;
    for (const auto& [placeholder, value] : values) out.replace(QLatin1String(placeholder), value);
    return out;
}

QString FillMailText(const QString& text, const MailEmployee& employee, const QDate& today) {
    QString normalised = text;
    // CRLF is replaced before a lone CR, so "a\r\nb" gives one line break rather than two.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Empty lines survive the split, and the join uses "\n" only, so the result never holds "\r".
    QStringList lines = normalised.split(QLatin1Char('\n'));
    for (QString& line : lines) line = FillPlaceholders(line, employee, today);
    return lines.join(QLatin1Char('\n'));
}

QString DocumentFileName(const QString& empNo, const QString& type) {
    // For empNo "E1", type "1" gives "E1IR8A.pdf" and type "5" gives "E1.pdf", with no kind part.
    return FileSafeEmpNo(empNo) + DocumentKindName(type) + QStringLiteral(".pdf");
}

QString QvnDocumentFileName(const QString& empNo, const QString& type, const QString& yearText) {
    // For empNo "E1", type "2" and year "2015" this gives "ZRB_YA2015_IR8S_E1.pdf".
    return QStringLiteral("ZRB_YA") + yearText + QLatin1Char('_') + DocumentKindName(type) +
           QLatin1Char('_') + FileSafeEmpNo(empNo) + QStringLiteral(".pdf");
}

QString ZipEntryName(const QString& empNo, const QString& type, const QString& yearText) {
    // For empNo "E1", type "1" and year "2015" this gives "SGP6700_IR8A_E1_2015_2015.PDF", with
    // the year written twice.
    return QStringLiteral("SGP6700_") + DocumentKindName(type) + QLatin1Char('_') +
           FileSafeEmpNo(empNo) + QLatin1Char('_') + yearText + QLatin1Char('_') + yearText +
           QStringLiteral(".PDF");
}

QString PasswordFileName(const QString& empNo, const QString& yearText) {
    return FileSafeEmpNo(empNo) + yearText + QStringLiteral(".txt");
}

bool NotTerminatedBeforeMonth(const QDate& termination, const QDate& today) {
    // A null or invalid date means the employee was never terminated.
    if (!termination.isValid()) return true;
    // A different year decides alone: a termination in December 2014 checked in January 2015 gives
    // false.
    if (termination.year() != today.year()) return termination.year() > today.year();
    // In the same year the day is ignored, so a termination on 3 March still counts throughout
    // March.
    return termination.month() >= today.month();
}

}  // namespace ye::mail
