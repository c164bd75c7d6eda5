/*
 * Lookups over the setup and one employee's in-memory rows. YTDEMPL rows are never erased from the
 * map: DeleteRow marks them dead and clears their amounts, Row and PeriodRows skip dead rows, and
 * AppendRow brings a dead row back with empty amounts. Missing rates and PR periods are recorded
 * without duplicates, and only the first memo is kept.
 */
#include "cpf/cpf_data.h"

#include <algorithm>

namespace ye::cpf {

const YearSetup* CpfSetup::Year(const QString& year) const {
    auto it = Years.find(year);
    return it == Years.end() ? nullptr : &it->second;
}

const std::vector<RateRow>& CpfSetup::RatesOf(RateTable table) const {
    // A table with no rows gives a shared empty vector, so callers can iterate it without a null
    // test.
    static const std::vector<RateRow> none;
    auto it = Rates.find(table);
    return it == Rates.end() ? none : it->second;
}

QString CpfSetup::CycleFlag(const QString& period, QChar cycle) const {
    auto it = CycleFlags.find(period + cycle);
    return it == CycleFlags.end() ? QString() : it->second;
}

const PayGroupDates* CpfSetup::PayGroup(const QString& group, const QString& period) const {
    auto it = PayGroups.find({group, period});
    return it == PayGroups.end() ? nullptr : &it->second;
}

bool YtdAmounts::OnlyVoluntary() const {
    YtdAmounts rest = *this;
    rest.NspDaily = Money();
    rest.NspRate = Money();
    // True only when every other column equals a default YtdAmounts and at least one voluntary
    // column is non-zero; an all-empty row gives false.
    return rest == YtdAmounts() && !(NspDaily.IsZero() && NspRate.IsZero());
}

const PayRun* EmployeeCpfData::Run(const QString& period, QChar cycle) const {
    auto it = Runs.find(Key(period, cycle));
    return it == Runs.end() ? nullptr : &it->second;
}

PayRun* EmployeeCpfData::Run(const QString& period, QChar cycle) {
    auto it = Runs.find(Key(period, cycle));
    return it == Runs.end() ? nullptr : &it->second;
}

YtdRow* EmployeeCpfData::Row(const QString& period, QChar cycle) {
    auto it = Ytd.find(Key(period, cycle));
    if (it == Ytd.end() || !it->second.Alive) return nullptr;
    return &it->second;
}

YtdRow& EmployeeCpfData::AppendRow(const QString& period, QChar cycle) {
    auto [it, inserted] = Ytd.try_emplace(Key(period, cycle));
    YtdRow& row = it->second;
    if (inserted) {
        row.Period = period;
        row.Cycle = cycle;
    } else if (!row.Alive) {
        row.Alive = true;
        row.Amounts = YtdAmounts();
        // Recreated only when the row came from the store; a row first added in this run and
        // deleted is simply reused.
        row.Recreated = row.InStore;
    }
    return row;
}

void EmployeeCpfData::DeleteRow(const QString& period, QChar cycle) {
    auto it = Ytd.find(Key(period, cycle));
    if (it == Ytd.end()) return;
    it->second.Alive = false;
    it->second.Amounts = YtdAmounts();
}

std::vector<YtdRow*> EmployeeCpfData::PeriodRows(const QString& period) {
    std::vector<YtdRow*> rows;
    // Keys begin with the period text, so the walk starts at lower_bound and stops once the prefix
    // no longer matches.
    for (auto it = Ytd.lower_bound(period); it != Ytd.end() && it->first.startsWith(period); ++it)
        if (it->second.Alive) rows.push_back(&it->second);
    return rows;
}

void EmployeeCpfData::AddMemo(const QString& text) {
    if (Memo.isEmpty()) Memo = text;
}

QString MissingRate::Text() const {
    return QStringLiteral("No CPF rate row for class ") + Category + QStringLiteral(" (CPF_CAT ") +
           Key + QStringLiteral("), age ") + QString::number(Age, 'f', 2) + QStringLiteral(" (") +
           AgeBandText(Age) + QStringLiteral("), period ") + Period + QStringLiteral(" (") + Table +
           QStringLiteral(" YEAR ") + Year + QStringLiteral(")");
}

void EmployeeCpfData::AddMissingRate(const MissingRate& m) {
    for (const MissingRate& known : MissingRates)
        if (known.Key == m.Key && AgeBandText(known.Age) == AgeBandText(m.Age)) return;
    MissingRates.push_back(m);
}

void EmployeeCpfData::AddPrBeforeApproval(const QString& period) {
    if (std::find(PrBeforeApproval.begin(), PrBeforeApproval.end(), period) ==
        PrBeforeApproval.end())
        PrBeforeApproval.push_back(period);
}

}  // namespace ye::cpf
