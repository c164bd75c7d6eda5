/*
 * Computes the CPF of one employee's pay run (period and cycle) from shared public state. Reset
 * clears every sum and result and loads the pay group dates, class, age and back-dated CPF.
 * ClassifyRun sorts the run's pay lines into OW, AW and bonus sums by the run year's fund codes.
 * ComputeForKey looks up the rate row, refreshes the period's year-to-date sums and band, and
 * calls ComputeContributions for the bonus shares and then for the normal contribution, restoring
 * the wage sums in between. BonusPair computes the CPF on a next-year bonus through BonusCpf and
 * stores pair B in EMPBONUS. The later calls read what Reset and ClassifyRun set.
 */
#include "cpf/count_pay_trx.h"

#include "util/date.h"

#include <algorithm>

namespace ye::cpf {

namespace {

// A date as the payroll's day number: 0 when not set, so that comparisons treat an empty
// date as earlier than every real one.
qint64 DayNumber(const QDate& d) {
    // Day numbers count from 30 December 1899, so dates after it are positive and 0 is left for an
    // unset date.
    static const qint64 dayZero = QDate(1899, 12, 30).toJulianDay();
    return DateIsSet(d) ? d.toJulianDay() - dayZero : 0;
}

// Gives text such as "201406" for 15 June 2014, which compares with Period as text.
QString YearMonthOf(const QDate& d) {
    return d.toString(QStringLiteral("yyyyMM"));
}

Money Abs(Money m) {
    return m.IsNegative() ? -m : m;
}

bool StartsWith(const QString& code, const char* prefix) {
    return code.startsWith(QLatin1String(prefix));
}

}  // namespace

// runYear_ starts as the income year in text, e.g. 2014 gives "2014".
TCountPayTrxObject::TCountPayTrxObject(const CpfSetup& setup, int incomeYear,
                                       QString assessmentYearText)
    : setup_(setup), incomeYear_(incomeYear), assessmentYearText_(std::move(assessmentYearText)),
      runYear_(QString::number(incomeYear)) {}

void TCountPayTrxObject::Reset(EmployeeCpfData& employee, const QString& period, QChar cycle,
                               QStringList* warnings) {
    // Data must stay valid for the calls that follow, since Emp(), the lookups and the memos all
    // go through it.
    Data = &employee;
    CurrentRun = nullptr;
    Period = period;
    Cycle = cycle;
    Basic = Ow = Aw = TotalWage = Money();
    IncomeYearBonusOw = IncomeYearBonusAw = NextYearBonus = Money();
    RunHasBonusp = false;
    OtherOw = OtherAw = OtherEmployee = OtherEmployer = Money();
    PeriodEmployee = PeriodEmployer = PeriodWage = AwPaid = RunAwPaid = Money();
    Rate = nullptr;
    CurrentBand = Band();
    Vr = Ve = 0;
    CurrentAwCap = W = Money();
    CompulsoryEmployee = CompulsoryEmployer = Money();
    AwPortionEmployee = AwPortionEmployer = OwPortionEmployee = OwPortionEmployer = Money();
    BonusShareEmployee = BonusShareEmployer = Money();
    PairA = PairB = Contribution();

    const CpfEmployee& e = employee.Employee;
    // An empty CATEGORY falls back to FUND_LEVY as the class charged.
    Category = e.Category.isEmpty() ? e.FundLevy : e.Category;
    Age = AgeAt(period, e.Dob);
    auto back = employee.BackDatedByPeriod.find(period);
    // A period without CPFTRX sums gets an empty BackDated.
    Back = back == employee.BackDatedByPeriod.end() ? BackDated() : back->second;

    // The pay group's dates of the period, else those of the standard pay group. Without
    // either the dates are not set: no other employee's or period's dates are borrowed.
    const PayGroupDates* dates = setup_.PayGroup(e.PayGroup, period);
    if (!dates) dates = setup_.PayGroup(QStringLiteral("STD"), period);
    if (dates) {
        Dates = *dates;
    } else {
        Dates = PayGroupDates();
        // PayGroupWarnedPeriod holds the last period warned, so a second cycle of the same period
        // adds no second warning.
        if (warnings && employee.PayGroupWarnedPeriod != period) {
            warnings->append(QStringLiteral("Employee#") + e.EmpNo +
                             QStringLiteral(" Warning , Pay Group STD not defined !"));
            employee.PayGroupWarnedPeriod = period;
        }
    }
    // Drops any EMPBONUS row planned for this run, so only BonusPair of this pass can write it
    // again.
    employee.EmpBonus.erase(EmployeeCpfData::Key(period, cycle));
}

const YearSetup& TCountPayTrxObject::RunYearSetup() const {
    const YearSetup* y = setup_.Year(runYear_);
    // Also throws when the run year has no setup at all.
    if (!y || !y->HasIr8apara) throw CpfStop(ParametersMissingText(runYear_));
    return *y;
}

const YearSetup* TCountPayTrxObject::PeriodYearSetup() const {
    // The setup of the period's own year, which can differ from the run year; nullptr when there
    // is none.
    return setup_.Year(PeriodYear());
}

double TCountPayTrxObject::PrYears(const QString& period) const {
    // Years since PR approval, measured by the same AgeAt that gives the employee's age.
    return AgeAt(period, Emp().PrApproveDate);
}

const RateRow* TCountPayTrxObject::LookUpRate(RateTable table, const QString& period,
                                              const QString& cls, const QString& key) const {
    // The rate year comes from RateLookupYear on the period and run year, not from the period's
    // first four characters.
    const QString year = RateLookupYear(period, runYear_);
    const double age = AgeAt(period, Emp().Dob);
    const RateRow* row = FindRateRow(setup_.RatesOf(table), year, key, age);
    // AddMissingRate keeps one record per key and age band, so repeated lookups do not pile up.
    if (!row) Data->AddMissingRate({period, cls, key, age, RateTableName(table), year});
    return row;
}

void TCountPayTrxObject::AddByFund(const QString& fund, Money amount) {
    // Only funds "O" and "A" add to the wage sums; any other code, including an empty one, adds
    // nothing.
    if (fund == QLatin1String("O")) {
        Ow += amount;
        TotalWage += amount;
    } else if (fund == QLatin1String("A")) {
        Aw += amount;
        TotalWage += amount;
    }
}

void TCountPayTrxObject::ClassifyRun(const PayRun& run) {
    CurrentRun = &run;
    Basic = run.Basic;
    // Basic pay opens both OW and the total wage; the pay lines and totals below add to them.
    Ow = TotalWage = run.Basic;
    Aw = Money();
    const YearSetup& year = RunYearSetup();
    const YearSetup* periodYear = PeriodYearSetup();
    // True when the period lies in the assessment year, i.e. the months after the income year.
    const bool nextYearPeriod = PeriodYear() == assessmentYearText_;

    // Bonuses declared for earlier years: every BONUSP code counts as a next-year bonus and
    // other BONU* codes as income-year bonuses, up to the declared bonus period.
    const bool declaredBonus =
        year.Paid19971998 == QLatin1String("T") && Period <= year.BonusPeriod;
    // Codes missing from ALLOWNCE or with a fund other than O or A are skipped entirely: neither
    // bonus nor wage.
    for (const PayLine& line : run.Allowances) {
        auto found = year.AllowanceFund.constFind(line.Code);
        if (found == year.AllowanceFund.constEnd()) continue;
        const QString& fund = *found;
        const bool counted = fund == QLatin1String("O") || fund == QLatin1String("A");
        if (!counted) continue;
        const bool ordinary = fund == QLatin1String("O");
        // Example: Paid19971998 "T", BonusPeriod "201403", Period "201402": BONUSP1 goes to
        // NextYearBonus, BONUS1 to the OW or AW income-year bonus by its fund. BONUSP is tested
        // first because it also starts with BONU.
        if (declaredBonus) {
            if (StartsWith(line.Code, "BONUSP")) {
                NextYearBonus += line.Amount;
                RunHasBonusp = true;
            } else if (StartsWith(line.Code, "BONU")) {
                (ordinary ? IncomeYearBonusOw : IncomeYearBonusAw) += line.Amount;
            }
        } else if (StartsWith(line.Code, "BONUSP")) {
            // Outside a declared period only BONUSP codes are bonuses: next-year bonus in an
            // assessment-year period, income-year bonus otherwise.
            RunHasBonusp = true;
            if (nextYearPeriod)
                NextYearBonus += line.Amount;
            else
                (ordinary ? IncomeYearBonusOw : IncomeYearBonusAw) += line.Amount;
        }
        // Every counted line, bonus or not, still adds to OW or AW and the total wage by its fund.
        AddByFund(fund, line.Amount);
    }

    // Without the period year's setup the rest-day fund is empty, so rest-day pay adds nothing.
    const QString restDayFund = periodYear ? periodYear->RestdayFund : QString();
    const bool converted = year.IsConverted == QLatin1String("T") && Period <= year.ConvertPeriod;
    if (converted) {
        // Runs converted from an older payroll keep their overtime, shift and rest-day pay
        // only as header totals.
        AddByFund(year.FirstShiftFund, run.ShiftAmount);
        AddByFund(year.FirstOvertimeFund, run.OtAmount);
        AddByFund(restDayFund, run.RestAmount);
    } else {
        // Overtime and shift types missing from the year's maps add nothing.
        for (const TypedAmount& ot : run.Overtime) {
            auto it = year.OvertimeFund.find(ot.Type);
            if (it != year.OvertimeFund.end()) AddByFund(it->second, ot.Amount);
        }
        for (const TypedAmount& sf : run.Shifts) {
            auto it = year.ShiftFund.find(sf.Type);
            if (it != year.ShiftFund.end()) AddByFund(it->second, sf.Amount);
        }
        for (Money rd : run.RestDays) AddByFund(restDayFund, rd);
    }
    // TotalNpl is negative, so no-pay leave lowers OW and the total wage.
    Ow += run.TotalNpl;
    TotalWage += run.TotalNpl;
}

// Unset dates are 0, the tests run in order and the first match wins. With unset pay group dates
// all three bounds are 0, so any set hire date gives "NA".
QString TCountPayTrxObject::PeriodStatus() const {
    const qint64 s = DayNumber(Dates.Start);
    const qint64 en = DayNumber(Dates.End);
    const qint64 mi = DayNumber(Dates.Mid);
    const qint64 t = DayNumber(Emp().TerminationDate);
    const qint64 h = DayNumber(Emp().HiredDate);
    const qint64 l = DayNumber(Emp().LastPaymentDate);
    // A semi-monthly employee who leaves in the first half of the month but is last paid after
    // mid-month within the period counts as not terminated in the 'E' cycle.
    if (Cycle == QLatin1Char('E') && Emp().IsSemiMonthly == QLatin1String("T") && s <= t &&
        t <= mi && mi < l && l <= en)
        return QStringLiteral("NT");
    // The t != 0 test keeps an unset termination date from counting as earlier than the period.
    if (t < s && t != 0) return l >= s ? QStringLiteral("NT") : QStringLiteral("T");
    // A hire after the mid date rules out the 'M' cycle; a hire after period end rules out every
    // cycle.
    if (h > mi && Cycle == QLatin1Char('M')) return QStringLiteral("NA");
    if (h > en) return QStringLiteral("NA");
    if (s <= t && t <= mi) return QStringLiteral("M");
    if (s <= h && h <= en) return QStringLiteral("C");
    return QStringLiteral("N");
}

void TCountPayTrxObject::SelectRateTable() {
    Table = RateTableFor(Period);
}

bool TCountPayTrxObject::MidMonthSkipped() const {
    if (Cycle != QLatin1Char('M')) return false;
    const YearSetup* y = PeriodYearSetup();
    // A missing setup for the period's year counts as not deducting mid-month CPF.
    const bool deductMid = y && y->DeductMidCpf == QLatin1String("T");
    return !deductMid && PeriodStatus() != QLatin1String("M");
}

void TCountPayTrxObject::ReadVoluntary() {
    // The master percentages come first; when both are 0 EMPVOL is not read and no warning can
    // arise.
    Vr = Emp().ErVoluntaryFund;
    Ve = Emp().EeVoluntaryFund;
    if (Vr == 0 && Ve == 0) return;
    auto it = Data->Voluntary.find(Period);
    // An EMPVOL row for the period replaces the master percentages.
    if (it != Data->Voluntary.end()) {
        Vr = it->second.EmployerVol.ToDouble();
        Ve = it->second.EmployeeVol.ToDouble();
        return;
    }
    // A plain CLASS1 employee with no employer percentage gets no warning; AddMemo keeps only the
    // first memo anyway.
    const bool plainClass1 =
        Emp().FundLevy == QLatin1String("CLASS1") &&
        (Emp().Category.isEmpty() || Emp().Category == QLatin1String("CLASS1")) && Vr == 0;
    if (!plainClass1)
        Data->AddMemo(QStringLiteral("Warning !,Employee : ") + Emp().EmpNo +
                      QStringLiteral(" Voluntary not defined !"));
}

// The period's live YTDEMPL rows are summed: other cycles go to the Other sums, this cycle's row
// gives RunAwPaid, and every row adds to the period totals and AwPaid.
void TCountPayTrxObject::RefreshSums() {
    OtherOw = OtherAw = OtherEmployee = OtherEmployer = Money();
    PeriodEmployee = PeriodEmployer = PeriodWage = AwPaid = RunAwPaid = Money();
    for (const YtdRow* row : Data->PeriodRows(Period)) {
        const YtdAmounts& a = row->Amounts;
        if (row->Cycle != Cycle) {
            OtherOw += a.CpfOwWage;
            OtherAw += a.CpfAwWage;
            OtherEmployee += a.EmployeeCpf;
            OtherEmployer += a.EmployerCpf;
        } else {
            // Assigned, not added: keys are PERIOD + CYCLE, so at most one row has this cycle.
            RunAwPaid = a.ActualAwPaid;
        }
        PeriodEmployee += a.EmployeeCpf;
        PeriodEmployer += a.EmployerCpf;
        PeriodWage += a.CpfOwWage + a.CpfAwWage;
        AwPaid += a.ActualAwPaid;
    }
}

void TCountPayTrxObject::Prepare() {
    ReadVoluntary();
    RefreshSums();
    // The band depends on the other cycles' wages plus this run's total wage, so it is chosen only
    // after the sums are refreshed; without a rate row it is empty.
    CurrentBand = Rate ? ChooseBand(*Rate, OtherOw + OtherAw + TotalWage) : Band();
}

Money TCountPayTrxObject::AwCap(ContributionMode mode) const {
    // No AW paid in the period gives a cap of 0. Example in bonus mode: AwPaid 3000,
    // IncomeYearBonusAw 1000, NextYearBonus 500, no BONUSP: cap 1500.
    if (AwPaid.IsZero()) return {};
    if (mode == ContributionMode::Bonus) {
        if (RunHasBonusp && PeriodYear() == assessmentYearText_)
            return std::min(AwPaid, NextYearBonus);
        return std::min(AwPaid, IncomeYearBonusAw + NextYearBonus);
    }
    const QDate& t = Emp().TerminationDate;
    // In December of the run year, or up to the month of termination, the cap is the AW actually
    // paid but not more than the period's AW.
    if (Period == runYear_ + QStringLiteral("12") || (DateIsSet(t) && YearMonthOf(t) >= Period))
        return std::min(AwPaid, Aw + OtherAw);
    return AwPaid;
}

Money TCountPayTrxObject::OwCeiling() const {
    // From 201109 the OWLIMIT period limit applies and also takes the termination date.
    if (Period >= QLatin1String("201109"))
        return PeriodLimit(QStringLiteral("OWLIMIT"), Period, Emp().TerminationDate);
    const double e = CurrentBand.E;
    // From 200707 the ceiling is the band's maximum employee CPF over E, 4500 dollars when E is 0;
    // earlier, that maximum times 100 over E, else 6000 dollars.
    if (Period >= QLatin1String("200707"))
        return e == 0 ? Money::Dollars(4500)
                      : Money::FromDouble(CurrentBand.S5MaxWageEe.ToDouble() / e);
    if (CurrentBand.S5MaxWageEe > Money() && e != 0)
        return Money::FromDouble(CurrentBand.S5MaxWageEe.ToDouble() * 100 / e);
    return Money::Dollars(6000);
}

Contribution TCountPayTrxObject::ExcessAwAllocation(Money excess) const {
    // Additional wages paid beyond those of the period were declared in earlier runs of the
    // year; they take the rates of the period in which they were declared.
    Contribution sum;
    const YtdRows& rows = Data->Ytd;
    // Keys are PERIOD + CYCLE, so lower_bound on "YYYY01" starts at January of the run year.
    for (auto it = rows.lower_bound(runYear_ + QStringLiteral("01"));
         it != rows.end() && excess > Money(); ++it) {
        const YtdRow& row = it->second;
        if (row.Period > Period) break;
        if (!row.Alive) continue;
        // Example: excess 800 against earlier rows with 500 and 600 unused takes 500, then 300,
        // then stops.
        const Money unused = row.Amounts.CpfAwWage - row.Amounts.ActualAwPaid;
        if (unused <= Money()) continue;
        const Money a = std::min(excess, unused);
        excess -= a;
        const QString key = RateKey(Category, PrYears(row.Period));
        if (key.isEmpty()) continue;
        const RateTable table =
            row.Period < QLatin1String("201009") ? RateTable::CpfNew : RateTable::CpfNew2;
        const RateRow* rate = LookUpRate(table, row.Period, Category, key);
        if (!rate) continue;
        // The band is chosen at a wage of 5000 dollars, whatever the row's own wage.
        const Contribution c = BandContribution(ChooseBand(*rate, Money::Dollars(5000)), a);
        sum.Employee += c.Employee;
        sum.Employer += c.Employer;
    }
    return sum;
}

void TCountPayTrxObject::ComputeContributions(ContributionMode mode, bool split) {
    const bool bonus = mode == ContributionMode::Bonus;
    CurrentAwCap = AwCap(mode);
    const Money ceiling = OwCeiling();
    // When the period's wages are not positive, W is left as it was.
    if (TotalWage + OtherOw + OtherAw > Money()) {
        if (bonus) {
            Aw = CurrentAwCap;
            Ow = IncomeYearBonusOw;
            W = CurrentAwCap;
        } else {
            // Example: ceiling 6000, Ow 4000, OtherOw 3000, AW cap 500 gives W 6500.
            W = std::min(ceiling, Ow + OtherOw) + CurrentAwCap;
        }
    }
    // Rates before July 2007 (table CPF) are not computed: no income year reaches them.
    const bool currentRates = Period >= QLatin1String("200707");
    if (currentRates) {
        const Contribution c = CompulsoryContribution(CurrentBand, W, Back);
        CompulsoryEmployee = c.Employee;
        CompulsoryEmployer = c.Employer;
    }
    if (split && currentRates) {
        // The AW portion is this cycle's AW paid at the band with the voluntary percentages; the
        // OW portion is what remains of the period's recorded CPF.
        const Contribution aw = PortionContribution(CurrentBand, RunAwPaid, Vr, Ve);
        AwPortionEmployee = aw.Employee;
        AwPortionEmployer = aw.Employer;
        OwPortionEmployee = PeriodEmployee - AwPortionEmployee;
        OwPortionEmployer = PeriodEmployer - AwPortionEmployer;
    }
    if (!bonus && AwPaid > Aw + OtherAw) {
        // AW paid beyond the period's AW is charged at the rates of the periods that declared it.
        const Contribution excess = ExcessAwAllocation(AwPaid - Aw);
        CompulsoryEmployee += excess.Employee;
        CompulsoryEmployer += excess.Employer;
    }
    // W goes back to the total wage; in bonus mode the income-year bonuses are added onto the AW
    // and OW used.
    W = TotalWage;
    if (bonus) {
        Aw += IncomeYearBonusAw;
        Ow += IncomeYearBonusOw;
    }
}

void TCountPayTrxObject::CheckPeriodCpfFound() {
    // Acts only when the period has no employee or employer CPF recorded.
    if (!PeriodEmployee.IsZero() || !PeriodEmployer.IsZero()) return;
    BonusShareEmployee = BonusShareEmployer = Money();
    // The new CPF wage when set, else the stored one; with a non-zero wage the missing CPF is
    // noted in the memo.
    const Money cpfWage =
        CurrentRun ? CurrentRun->NewCpfWage.value_or(CurrentRun->CpfWage) : Money();
    if (!cpfWage.IsZero())
        Data->AddMemo(
            QStringLiteral("Period : ") + Period +
            QStringLiteral(". Unable to locate CPF Contribution in YTDEMPL !,Employee : ") +
            Emp().EmpNo + QStringLiteral(" !"));
}

void TCountPayTrxObject::ComputeForKey(const QString& key) {
    SelectRateTable();
    if (MidMonthSkipped()) {
        // A mid-month run is only charged when the payroll deducts CPF mid-month or the
        // employee leaves in the first half of the month.
        RefreshSums();
        return;
    }
    CompulsoryEmployee = CompulsoryEmployer = Money();
    Rate = LookUpRate(Table, Period, Category, key);
    if (!Rate) return;

    // The bonus passes overwrite the wage sums; they are saved here and restored before the normal
    // pass.
    const Money savedTotal = TotalWage, savedOw = Ow, savedAw = Aw;
    if (!(IncomeYearBonusOw + IncomeYearBonusAw).IsZero()) {
        Prepare();
        ComputeContributions(ContributionMode::Bonus, false);
        // The employee share is kept negative and the employer share positive, as CPFEMPEE and
        // CPFEMPER are stored.
        BonusShareEmployee = -Abs(CompulsoryEmployee);
        BonusShareEmployer = Abs(CompulsoryEmployer);
        CheckPeriodCpfFound();
    }
    if (!(IncomeYearBonusOw + IncomeYearBonusAw + NextYearBonus).IsZero() && RunHasBonusp) {
        Aw = IncomeYearBonusAw + NextYearBonus;
        Prepare();
        ComputeContributions(ContributionMode::Bonus, false);
        // Example: Aw 600 and total wage 700 give an employer share of 20% of 600, 120 dollars
        // after TruncDollars.
        BonusShareEmployer = TotalWage > Money::Dollars(750)
                                 ? Abs(CompulsoryEmployee)
                                 : ExactAmount::Product(Aw, 0.20).TruncDollars();
        CheckPeriodCpfFound();
    }
    TotalWage = savedTotal;
    Ow = savedOw;
    Aw = savedAw;

    // A NONE employee charged under another key skips the normal pass in an assessment-year period
    // with a next-year bonus.
    if (PeriodYear() == assessmentYearText_ && Emp().Category != key &&
        Emp().Category == QLatin1String("NONE") && !NextYearBonus.IsZero())
        return;

    Prepare();
    // The first pass splits with the voluntary percentages; the second keeps those portions,
    // recomputes the compulsory CPF and leaves Vr and Ve at 0.
    if (Vr != 0 || Ve != 0) {
        ComputeContributions(ContributionMode::Normal, true);
        Prepare();
        Vr = Ve = 0;
        ComputeContributions(ContributionMode::Normal, false);
    } else {
        ComputeContributions(ContributionMode::Normal, true);
    }
}

Contribution TCountPayTrxObject::BonusCpf(const QString& key) {
    QString k = key;
    // CLASS1 uses key "S"; PR uses the PR key by years since approval, which is empty before
    // approval, so nothing is charged.
    if (k == QLatin1String("CLASS1"))
        k = QStringLiteral("S");
    else if (k == QLatin1String("PR"))
        k = PrRateKey(PrYears(Period), false);
    if (k.isEmpty()) return {};
    // A class that has no rate key of its own (a foreigner's "NONE") finds no row and pays
    // nothing; only a rate key without its row is a gap in the rate table.
    const RateRow* row =
        IsRateKey(k) ? LookUpRate(Table, Period, key, k)
                     : FindRateRow(setup_.RatesOf(Table), RateLookupYear(Period, runYear_), k, Age);
    if (!row) return {};
    // Rate stays at the bonus row so Prepare chooses the band from it.
    Rate = row;
    Contribution result;
    if (!(IncomeYearBonusOw + IncomeYearBonusAw + NextYearBonus).IsZero() && RunHasBonusp) {
        // From here on the run's income-year bonus is the next-year bonus.
        IncomeYearBonusAw = NextYearBonus;
        IncomeYearBonusOw = Money();
        // The run's own compulsory contributions stay: the voluntary amounts of the period are
        // measured against them, not against the CPF on the bonus alone.
        const Money savedTotal = TotalWage, savedOw = Ow, savedAw = Aw;
        const Money savedEmployee = CompulsoryEmployee, savedEmployer = CompulsoryEmployer;
        Prepare();
        ComputeContributions(ContributionMode::Bonus, false);
        result.Employee = -Abs(CompulsoryEmployee);
        result.Employer = Abs(CompulsoryEmployer);
        TotalWage = savedTotal;
        Ow = savedOw;
        Aw = savedAw;
        CompulsoryEmployee = savedEmployee;
        CompulsoryEmployer = savedEmployer;
    }
    return result;
}

void TCountPayTrxObject::BonusPair() {
    PairA = PairB = Contribution();
    // Only an assessment-year period with a next-year bonus gets pairs.
    if (PeriodYear() != assessmentYearText_ || NextYearBonus.IsZero()) return;
    const QString& f = Emp().FundLevy;
    QString key;
    // An unlisted FUND_LEVY leaves both pairs 0 and writes no EMPBONUS row.
    if (f == QLatin1String("PR"))
        key = PrRateKey(PrYears(Period), false);
    else if (f == QLatin1String("PR_ER"))
        key = PrRateKey(PrYears(Period), true);
    else if (f == QLatin1String("CLASS1") || f == QLatin1String("NONE"))
        key = QStringLiteral("S");
    else if (f == QLatin1String("COW") || f == QLatin1String("CSM") || f == QLatin1String("NPE") ||
             f == QLatin1String("PEN"))
        key = f;
    else
        return;
    if (key.isEmpty()) return;  // a PR class before PR approval: no PR rates
    const QString& category = Emp().Category;
    // With a category or voluntary percentages the pairs may differ: pair B uses the category when
    // one is set. Otherwise one computation fills both.
    if (!category.isEmpty() || Vr != 0 || Ve != 0) {
        PairA = BonusCpf(key);
        PairB = BonusCpf(category.isEmpty() ? key : category);
    } else {
        PairA = PairB = BonusCpf(key);
    }
    // Replaces the row Reset removed for this run.
    Data->EmpBonus[EmployeeCpfData::Key(Period, Cycle)] =
        EmpBonusCpf{PairB.Employee, PairB.Employer};
}

}  // namespace ye::cpf
