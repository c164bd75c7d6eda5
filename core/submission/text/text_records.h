#pragma once
// Pieces every fixed-width file of the Income Tax Format shares: amount fields that log a
// value too wide for its field, one-character indicators, and the header checks of the payer.

#include "submission/field_coding.h"
#include "submission/text/validation_log.h"

#include <QString>

namespace ye::submission {

struct PayerParticulars;

// A single-character indicator.
std::string Flag(const QString& value);

// Amount fields of one record: a value too wide for its field is logged with its owner (the
// employee or the record) and the field's name; the first width characters are still written,
// and the run then deletes its files as for any validation error.
class AmountWriter {
public:
    AmountWriter(RecordBuilder& record, MessageLog& log, QString owner);
    // W: whole dollars, truncated.
    void Whole(int position, int width, Money value, const QString& field);
    // C: cents, rounded.
    void Cents(int position, int width, Money value, const QString& field);
    // F: five decimals.
    void FiveDecimals(int position, int width, double value, const QString& field);

private:
    void Put(int position, int width, const AmountField& f, const QString& shown,
             const QString& field);
    RecordBuilder& record_;
    MessageLog& log_;
    QString owner_;
};

struct SubmissionEmployee;

// The files carry one byte per character (Latin-1): a name, an address line or an occupation
// written in another script (Chinese, Tamil, an emoji) would reach IRAS as "?". Each such
// field is logged, naming the employee and the field:
// "Employee E001 Name has characters the submission file cannot carry: 陳".
void CheckCarriedTexts(const SubmissionEmployee& e, MessageLog& log);

// "Authorised person cannot be blank ! ..." when the authorised person is empty.
void CheckAuthorisedPerson(const PayerParticulars& payer, MessageLog& log);
// " Yayer id : ... exceeds the Max length 12 chars" when the registration number is too long.
void CheckPayerIdLength(const PayerParticulars& payer, MessageLog& log);
// The payer's registration number padded with blanks or cut to 12, not trimmed.
std::string PayerIdField(const PayerParticulars& payer);

}  // namespace ye::submission
