#pragma once
// One IR8AR row of the running user, held in memory while the run computes it. Amounts are
// Money (x 10000); a column never set stays NULL in the table and reads as 0.

#include "util/money.h"

#include <QString>
#include <array>
#include <bitset>

namespace ye::ir8a {

enum class Col {
    GROSSWAGE,
    BONUS,
    DIRECTORFEE,
    COMMISSIONAMT,
    PENSIONAMT,
    TRANSAMT,
    ENTERAMT,
    OTHERAMT,
    GRATUITYAMT,
    GRATUITY1,
    GRATUITY2,
    GRATUITY3,
    GRATUITY4,
    GRATUITY5,
    RETIREAMT,
    PAYMENT_IN_LIEU,
    LEAVEPAY,
    FOOD,
    PROFIT,
    PROFIT_BEFORE_2003,
    PROFIT_AFTER_2003,
    VALUEINKIND,
    NSPAMT,
    FUNDAMT,
    MOSQ,
    OTHER_FUND,
    CPFEE,
    VOLEMPEE,
    VOLEMPER,
    VARIANCE,
    TOTAL,
    OVOLEMPEE,
    OVOLEMPER,
    Count
};
inline constexpr int ColumnCount = static_cast<int>(Col::Count);
// The table column name of an amount column.
const char* ColumnName(Col c);
// The amount column of a table column name; false when name is not an amount column.
bool ColumnOf(const QString& name, Col* col);

struct Ir8arRecord {
    QString EmpCode;
    QString Type;  // "C" main record of the year, "L" supplementary record
    QString BatchInd = QStringLiteral("O");
    QString PaidCpf, IsSinda, IsCdac, IsMosq, IsEucf, IsComc, IncomeTaxAcNo;

    // A new row: the amounts that start at 0; the others stay NULL.
    static Ir8arRecord New(const QString& empCode, const QString& type);

    Money Get(Col c) const { return amounts_[static_cast<size_t>(c)]; }
    bool IsSet(Col c) const { return set_[static_cast<size_t>(c)]; }
    void Set(Col c, Money m) {
        amounts_[static_cast<size_t>(c)] = m;
        set_[static_cast<size_t>(c)] = true;
    }
    // A sum beyond the range of amounts throws DbError naming the employee and the column.
    void Add(Col c, Money m);
    void Clear(Col c) {
        amounts_[static_cast<size_t>(c)] = Money();
        set_[static_cast<size_t>(c)] = false;
    }

private:
    std::array<Money, ColumnCount> amounts_{};
    std::bitset<ColumnCount> set_;
};

}  // namespace ye::ir8a
