/*
 * Maps IR8A column enum values to their database column names and back, and builds and updates
 * IR8A records one Money column at a time. kNames is indexed by Col, so its entries must stay in
 * the enum's order and number exactly ColumnCount.
 */
#include "ir8a/ir8a_record.h"

#include "data/connection.h"

#include <cstring>

namespace ye::ir8a {

namespace {
const char* const kNames[ColumnCount] = {"GROSSWAGE",
                                         "BONUS",
                                         "DIRECTORFEE",
                                         "COMMISSIONAMT",
                                         "PENSIONAMT",
                                         "TRANSAMT",
                                         "ENTERAMT",
                                         "OTHERAMT",
                                         "GRATUITYAMT",
                                         "GRATUITY1",
                                         "GRATUITY2",
                                         "GRATUITY3",
                                         "GRATUITY4",
                                         "GRATUITY5",
                                         "RETIREAMT",
                                         "PAYMENT_IN_LIEU",
                                         "LEAVEPAY",
                                         "FOOD",
                                         "PROFIT",
                                         "PROFIT_BEFORE_2003",
                                         "PROFIT_AFTER_2003",
                                         "VALUEINKIND",
                                         "NSPAMT",
                                         "FUNDAMT",
                                         "MOSQ",
                                         "OTHER_FUND",
                                         "CPFEE",
                                         "VOLEMPEE",
                                         "VOLEMPER",
                                         "VARIANCE",
                                         "TOTAL",
                                         "OVOLEMPEE",
                                         "OVOLEMPER"};
}  // namespace

// There is no range check, so c must be a Col below ColumnCount.
const char* ColumnName(Col c) {
    return kNames[static_cast<int>(c)];
}

// The name is trimmed and upper-cased before an exact match against every entry, so " bonus" finds
// BONUS. On no match, *col is left unchanged and the function returns false.
bool ColumnOf(const QString& name, Col* col) {
    const QByteArray upper = name.trimmed().toUpper().toLatin1();
    for (int i = 0; i < ColumnCount; ++i) {
        if (std::strcmp(kNames[i], upper.constData()) == 0) {
            *col = static_cast<Col>(i);
            return true;
        }
    }
    return false;
}

// An overflowing sum is rethrown as a DbError that names the employee, the column and the overflow
// message, so callers that handle database errors also receive it.
void Ir8arRecord::Add(Col c, Money m) {
    try {
        Set(c, Get(c) + m);
    } catch (const MoneyOverflow& e) {
        throw DbError(QStringLiteral("Employee# %1, column %2: %3.")
                          .arg(EmpCode, QLatin1String(ColumnName(c)), QString::fromUtf8(e.what())));
    }
}

// Starts a record with these 19 columns set to zero Money; the other columns are not set here.
Ir8arRecord Ir8arRecord::New(const QString& empCode, const QString& type) {
    Ir8arRecord r;
    r.EmpCode = empCode;
    r.Type = type;
    for (Col c : {Col::GROSSWAGE, Col::COMMISSIONAMT, Col::ENTERAMT, Col::TRANSAMT, Col::OTHERAMT,
                  Col::NSPAMT, Col::GRATUITYAMT, Col::RETIREAMT, Col::PENSIONAMT, Col::VALUEINKIND,
                  Col::DIRECTORFEE, Col::VARIANCE, Col::CPFEE, Col::PROFIT, Col::PROFIT_BEFORE_2003,
                  Col::PROFIT_AFTER_2003, Col::MOSQ, Col::TOTAL, Col::FUNDAMT})
        r.Set(c, Money());
    return r;
}

}  // namespace ye::ir8a
