/*
 * Shared record pieces for the fixed-width submission writers: text checks on an employee,
 * one-character indicators, amount fields and payer header checks. AmountWriter binds one record,
 * one log and an owner label. Each amount call writes its field and, when the value is too wide,
 * logs a message naming that owner and field. The record is written either way, so the error is
 * recorded only in the log.
 */
#include "submission/text/text_records.h"

#include "submission/employee_rules.h"
#include "submission/text/ir8a_file.h"

namespace ye::submission {

void CheckCarriedTexts(const SubmissionEmployee& e, MessageLog& log) {
    const std::pair<const char*, const QString*> fields[] = {
        {"Name", &e.Name},
        {"Address line 1", &e.Addr1},
        {"Address line 2", &e.Addr2},
        {"Address line 3", &e.Addr3},
        {"Occupation", &e.OccupationDescription}};
    // One message per field, listing every character above U+00FF in the order met, repeats
    // included; a field with none is skipped.
    for (const auto& [field, value] : fields) {
        QString outside;
        for (const QChar ch : *value)
            if (ch.unicode() > 0xFF) outside += ch;
        if (outside.isEmpty()) continue;
        log.LogSubmissionError(QStringLiteral("Employee %1 %2 has characters the submission file "
                                              "cannot carry: %3")
                                   .arg(e.EmpNo, QLatin1String(field), outside));
    }
}

// Only the first character is kept, through LeftField with width 1.
std::string Flag(const QString& value) {
    return LeftField(value, 1);
}

AmountWriter::AmountWriter(RecordBuilder& record, MessageLog& log, QString owner)
    : record_(record), log_(log), owner_(std::move(owner)) {}

void AmountWriter::Whole(int position, int width, Money value, const QString& field) {
    // The message shows the value truncated to whole dollars, so 12.99 appears as 12.
    Put(position, width, WholeDollarField(value, width), value.TruncDollars().Text(0), field);
}

void AmountWriter::Cents(int position, int width, Money value, const QString& field) {
    Put(position, width, CentsField(value, width), value.Text(2), field);
}

void AmountWriter::FiveDecimals(int position, int width, double value, const QString& field) {
    Put(position, width, FiveDecimalField(value, width), QString::number(value, 'f', 5), field);
}

void AmountWriter::Put(int position, int width, const AmountField& f, const QString& shown,
                       const QString& field) {
    // A value that does not fit is logged but still written, as the field text returned for it.
    if (!f.Fits)
        log_.LogSubmissionError(owner_ + QStringLiteral(" ") + field + QStringLiteral(" ") + shown +
                                QStringLiteral(" does not fit in %1 characters!").arg(width));
    record_.Field(position, width, f.Text);
}

void CheckAuthorisedPerson(const PayerParticulars& payer, MessageLog& log) {
    if (payer.AuthorisedPerson.trimmed().isEmpty())
        log.LogSubmissionError(QStringLiteral("Authorised person cannot be blank ! Please specify "
                                              "authorised person in Parameter Setup. "));
}

void CheckPayerIdLength(const PayerParticulars& payer, MessageLog& log) {
    if (payer.RegistrationNumber.size() > MaxPayerIdLength)
        log.LogSubmissionError(PayerIdTooLongMessage(payer.RegistrationNumber));
}

std::string PayerIdField(const PayerParticulars& payer) {
    // Padding with blanks to 12 and cutting at 12 always gives exactly 12 characters before
    // conversion.
    return FileText(payer.RegistrationNumber.leftJustified(12, QLatin1Char(' '), true));
}

}  // namespace ye::submission
