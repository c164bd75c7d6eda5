#pragma once
// Gains of one Appendix 8B share option exercise (an APPD8B row), computed when the row is
// saved. Prices keep five decimals; gains are amounts cut (not rounded) to cents.

#include "data/connection.h"
#include "util/money.h"
#include "util/prompter.h"

#include <QDate>
#include <QString>
#include <optional>

namespace ye::ir8a {

// The page of the share option window a row is saved from.
enum class ShareSection {
    EmployeeStockOption,  // "A_ESOP": no section column
    EnterpriseEmployee,   // "B_EESOP": EESOP
    CompanyStockOption,   // "C_CSOP": CSOP
    StartUps,             // "D_ERIS": ERIS
    Remark                // "REM": no gains
};
// The section of an APPD8B TYPE; nullopt for an unknown type.
std::optional<ShareSection> ShareSectionOfType(const QString& type);

struct ShareRecord {
    std::optional<qint64> IncNo;  // INC_NO of a stored row; empty for a new row
    QString EmpNo, Year, Type, RcbNo, CompanyName, ShareType, Remark1, Remark2;
    qint64 GroupId = 1;
    QDate Granted, Exercised;                            // DATE_SOG, DATE_ESO
    double Price = 0, AtGrant = 0, AtExercise = 0;       // PRICE_SO, MKT_VAL_SOG, MKT_VAL_ESO
    double Shares = 0;                                   // NUM_SHARE_ACQ
    Money Eesop, Csop, Eris, GrossNotQualifying, Gross;  // EESOP, CSOP, ERIS, GROSS_NQTE, GROSS_SOG
};

// x cut to two decimals the way its text reads: x is first written with 15 significant
// digits (so 1265.4299999999998 reads 1265.43), then the digits after the second decimal are
// dropped.
Money TruncText2(double x);

// ComputeShareGains: rounds the three prices to five decimals and computes the gains of the
// section. Returns "" when the row may be saved, else the message that refuses it ("Invalid
// Blank Share Type!" for shares without a plan type); a refused row is left unchanged.
QString ComputeShareGains(ShareRecord& r, ShareSection section);

// Saving a row from the share option window: ComputeShareGains, then the row is inserted (a new
// row gets its INC_NO) or updated by INC_NO. A refusal is shown and nothing is stored; false.
// A database error propagates as DbError.
bool SaveShareRecord(Connection& c, Prompter& prompter, ShareRecord& r, ShareSection section);

}  // namespace ye::ir8a
