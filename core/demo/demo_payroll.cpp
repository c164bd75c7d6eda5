// The demo company's pay history: monthly runs, the December bonus run, mid-month runs, the
// first runs of the next year, and the CPF of every run by the published 2014 rules.

#include "demo/demo_model.h"

#include <algorithm>
#include <map>

namespace ye::demo {

namespace {

// Counts the Monday-to-Friday dates from one date to the other, both ends included; Qt numbers
// Monday 1 to Sunday 7. A start after the end gives 0.
int Weekdays(const QDate& from, const QDate& to) {
    int n = 0;
    for (QDate d = from; d <= to; d = d.addDays(1))
        if (d.dayOfWeek() <= 5) ++n;
    return n;
}

// amount x part / whole, to the cent, halves up.
Money Prorate(Money amount, int part, int whole) {
    if (whole <= 0 || part >= whole) return amount;
    const std::int64_t cents = amount.Raw() / 100;
    return Money::Cents((cents * part * 2 + whole) / (2 * whole));
}

// A random amount in whole cents, drawn from the low and high dollar bounds scaled to cents.
Money DollarsAndCents(Prng& r, int lowDollars, int highDollars) {
    return Money::Cents(static_cast<std::int64_t>(r.Range(lowDollars * 100, highDollars * 100)));
}

// Rounds to the nearest ten dollars with halves going up, after dropping the cents. Example:
// $1,234.56 becomes 1234 dollars, then (1234 + 5) / 10 · 10 = $1,230; $1,235.00 becomes $1,240.
Money RoundTo10(Money m) {
    return Money::Dollars((m.Raw() / Money::Scale + 5) / 10 * 10);
}

// Rank of a run's cycle within its month: mid-month 'M' first, then end-of-month 'E', then bonus
// 'B', and any other letter last. ComputeCpf sorts each month by this rank.
int CycleOrder(char c) {
    switch (c) {
    case 'M':
        return 0;
    case 'E':
        return 1;
    case 'B':
        return 2;
    default:
        return 3;
    }
}

// Zero amounts add no line, so a code is present on a run only when it moves money.
void AddLine(PayRun& run, const char* code, Money amount) {
    if (!amount.IsZero()) run.Lines.push_back({QString::fromLatin1(code), amount});
}

Money Sum(const std::vector<TypeAmount>& items) {
    Money s;
    for (const auto& i : items) s += i.Amount;
    return s;
}

// Gross, allowances, deductions and the wages for CPF of one run (its CPF comes later).
void Totals(PayRun& run) {
    // Every total is rebuilt from the run's current lines and items. That is why MakePayRuns can
    // call this again after it adds the community fund line.
    run.OtAmount = Sum(run.Overtime);
    run.ShiftAmount = Sum(run.Shift);
    run.RestAmount = Sum(run.RestDay);
    Money pay;
    run.TotalAllowance = Money();
    run.TotalDeduction = Money();
    // Ordinary wages start from basic plus no-pay leave. Npl is stored as a negative amount, so it
    // lowers them.
    run.Ow = run.Basic + run.Npl;
    run.Aw = Money();
    for (const auto& l : run.Lines) {
        const PayCode* c = FindPayCode(l.Code);
        // A line whose code is not in the pay code table counts in no total: not gross, not
        // allowance or deduction, and not OW or AW.
        if (!c) continue;
        if (c->Kind == CodeKind::Pay) {
            pay += l.Amount;
            // A negative Pay-kind line, such as a late deduction, still enters gross through pay,
            // but it is reported under TotalDeduction.
            if (l.Amount > Money())
                run.TotalAllowance += l.Amount;
            else
                run.TotalDeduction += l.Amount;
        } else if (c->Kind == CodeKind::Deduction) {
            // Deduction-kind lines stay out of gross. MakePayRuns takes them off nett pay later.
            run.TotalDeduction += l.Amount;
        }
        // The fund letter is checked for every kind of code, so a code marked 'O' or 'A' changes
        // OW or AW whatever its kind.
        if (c->Fund == 'O') run.Ow += l.Amount;
        if (c->Fund == 'A') run.Aw += l.Amount;
    }
    // Overtime, shift and rest-day items always enter gross, but they enter ordinary wages only
    // when their type's fund is 'O'.
    for (const auto& o : run.Overtime)
        if (FundOfOvertime(o.Type) == 'O') run.Ow += o.Amount;
    for (const auto& s : run.Shift)
        if (FundOfShift(s.Type) == 'O') run.Ow += s.Amount;
    if (RestDayFund == 'O') run.Ow += run.RestAmount;
    run.Gross = run.Basic + run.Npl + run.OtAmount + run.ShiftAmount + run.RestAmount + pay;
}

Money Skills(Money gross) {
    // Skills development levy of the month: 0.25% of the first $4,500, at least $2.
    if (gross <= Money()) return {};
    // The base is taken in cents and capped at 450000 cents. Example: gross $3,000 gives
    // (300000·25 + 5000) / 10000 = 750 cents, $7.50. Gross $500 gives 125 cents, which the $2
    // floor raises to 200. Any gross above $4,500 gives $11.25.
    const std::int64_t base = std::min<std::int64_t>(gross.Raw() / 100, 450000);
    return Money::Cents(std::max<std::int64_t>(200, (base * 25 + 5000) / 10000));
}

// Lines a month gets from the employee's arrangements and his part in the demo.
void MonthLines(const Employee& e, Prng& r, PayRun& run, int workDays, int employedDays,
                bool lastMonth) {
    const int y = run.Year;
    const int m = run.Month;
    // Uses the salary in force on the first of the month, or on the hire date for someone who
    // joins later in the month.
    const Money salary = e.SalaryOn(QDate(y, m, 1) < e.Hired ? e.Hired : QDate(y, m, 1));
    // Each standing allowance is prorated by weekdays employed, except PENSION, which is paid in
    // full every month.
    for (const auto& a : e.Allowances)
        run.Lines.push_back({a.Code, a.Code == QLatin1String("PENSION")
                                         ? a.Monthly
                                         : Prorate(a.Monthly, employedDays, workDays)});
    // Hourly rate is monthly salary × 12 / (52 × 44), truncated to the cent. Example: $2,288 gives
    // 228800 · 12 / 2288 = 1200 cents, $12.00.
    const Money hourly = Money::Cents((salary.Raw() / 100) * 12 / (52 * 44));
    run.HourlyRate = hourly;
    // || stops at the first true term, so Chance is drawn only when the earlier terms are false.
    // Reordering these terms shifts every later draw from r for this employee.
    const bool otMonth = e.Part == Role::WorkPermit || e.Part == Role::LowWage2 ||
                         (e.Overtime && r.Chance(450)) ||
                         (e.Part == Role::LowWage1 && r.Chance(500));
    // The forced overtime roles still need e.Overtime set; otMonth alone adds nothing.
    if (e.Overtime && otMonth) {
        const int hours = r.Range(4, 30);
        // Type 1 is time and a half: cents × 15 × hours / 10. Example: $12.00 for 10 hours gives
        // 1200 · 15 · 10 / 10 = 18000 cents, $180.
        run.Overtime.push_back({1, Money::Cents((hourly.Raw() / 100) * 15 * hours / 10)});
        if (r.Chance(150))
            run.Overtime.push_back({2, Money::Cents((hourly.Raw() / 100) * 2 * r.Range(4, 12))});
        if (r.Chance(50)) run.Overtime.push_back({3, Money::Cents((hourly.Raw() / 100) * 3 * 8)});
        if (r.Chance(50)) run.Overtime.push_back({4, Money::Dollars(r.Range(20, 40))});
    }
    if (e.Shift && r.Chance(700)) {
        run.Shift.push_back({1, Money::Dollars(r.Range(15, 25) * 10)});
        run.Shift.push_back({2, Money::Dollars(r.Range(30, 60))});
    }
    // Reads run.DailyRate, so the caller must set it before calling this function. Each rest day
    // is paid at twice the daily rate.
    if (e.RestDay && r.Chance(400))
        run.RestDay.push_back({1, Money::Cents(run.DailyRate.Raw() / 100 * 2 * r.Range(1, 4))});
    if (e.Overtime && r.Chance(20)) AddLine(run, "LATE", -Money::Dollars(r.Range(10, 40)));
    if (e.Sales) AddLine(run, "COMM", DollarsAndCents(r, 300, 2500));
    const bool national = e.Res == Residency::Citizen || e.Res == Residency::PermanentResident;
    // National service pay goes only to male citizens or permanent residents whose birth year
    // makes them 40 or younger in the run's year.
    if (national && e.Sex == QLatin1Char('M') && e.Dob.year() >= y - 40 && r.Chance(40))
        AddLine(run, "NSP", Money::Dollars(r.Range(20, 120) * 10));
    if (!e.Director && r.Chance(40)) AddLine(run, "CLAIMS", DollarsAndCents(r, 20, 250));
    if (e.Index % 37 == 5 || e.Part == Role::BenefitCodes)
        AddLine(run, "LOAN", -Money::Dollars(200));
    if (e.Index % 101 == 7) AddLine(run, "OTHFUND", -Money::Dollars(5));
    if (e.CommunityChest) AddLine(run, "COMC", -Money::Dollars(2));
    // Leave pay is added only in the month of termination. It is the salary prorated over 2 to 10
    // days out of 22.
    if (lastMonth && e.Terminated.isValid() &&
        (e.Part == Role::Ir21Leaver || e.Part == Role::Retrenched || r.Chance(500)))
        AddLine(run, "LEAVEPAY", Prorate(salary, r.Range(2, 10), 22));
    // COMMP appears only in January of the next year. The Salesman role always gets a fixed
    // $3,000.
    if (y == NextYear && m == 1 && e.Sales && (e.Part == Role::Salesman || r.Chance(500)))
        AddLine(run, "COMMP",
                e.Part == Role::Salesman ? Money::Dollars(3000) : DollarsAndCents(r, 500, 4000));

    switch (e.Part) {
    case Role::Expatriate1:
        AddLine(run, "OVSFUND", Money::Dollars(1250));
        AddLine(run, "DRIVER", Money::Dollars(1800));
        AddLine(run, "RENTEE", -Money::Dollars(500));
        break;
    case Role::Expatriate2:
        // Education allowance is paid only in April, July and October of the income year.
        if (y == IncomeYear && (m == 4 || m == 7 || m == 10))
            AddLine(run, "EDUC", Money::Dollars(3000));
        break;
    case Role::Retrenched:
        if (lastMonth) {
            AddLine(run, "GRATUITY", Money::Dollars(15000));
            AddLine(run, "COMPLOSS", Money::Dollars(20000));
            AddLine(run, "NOTICE", Money::Dollars(3800));
            AddLine(run, "EXGRATIA", Money::Dollars(5000));
            AddLine(run, "RETIRE", Money::Dollars(8000));
        }
        break;
    case Role::BenefitCodes:
        // The benefit-in-kind lines are made only in the income year. The next year's January and
        // February runs get none.
        if (y != IncomeYear) break;
        AddLine(run, "INSUR", Money::Dollars(150));
        AddLine(run, "CARBEN", Money::Dollars(1200));
        if (m == 3) AddLine(run, "CLUB", Money::Dollars(2400));
        if (m == 6) AddLine(run, "HOLIDAY", Money::Dollars(3500));
        if (m == 10) AddLine(run, "AWARD", Money::Dollars(800));
        if (m == 11) AddLine(run, "ASSETGN", Money::Dollars(500));
        if (m == 12) {
            AddLine(run, "INTEREST", Money::Dollars(600));
            AddLine(run, "OTHBEN", Money::Dollars(300));
        }
        break;
    case Role::Amended:
        if (y == IncomeYear && m == 5) AddLine(run, "BACKPAY", Money::Dollars(350));
        break;
    default:
        break;
    }
}

// CPF of every run by month and year: ordinary wages capped by month, additional wages by the
// year's ceiling, the month's contribution on its total split over its runs in cycle order
// (a mid-month run deducts none; the end-of-month run takes the month's).
void ComputeCpf(const Employee& e, std::vector<PayRun>& runs, EmployeeFacts* facts) {
    // Groups the runs by year and month. It holds pointers into runs, so that vector must not grow
    // or shrink while this function runs.
    std::map<std::pair<int, int>, std::vector<PayRun*>> months;
    for (auto& run : runs) months[{run.Year, run.Month}].push_back(&run);
    for (auto& [key, list] : months)
        std::stable_sort(list.begin(), list.end(), [](const PayRun* a, const PayRun* b) {
            return CycleOrder(a->Cycle) < CycleOrder(b->Cycle);
        });

    const Money owCeiling = Money::Dollars(OrdinaryWageCeilingDollars);
    // Negative OW counts as zero. OW above the monthly ceiling counts only up to the ceiling.
    auto capOw = [&](Money ow) { return std::clamp(ow, Money(), owCeiling); };
    std::map<int, Money> remaining;  // AW ceiling left, by year
    // First pass: each year's AW room is the year ceiling less the sum of that year's capped
    // monthly OW. The next year's January and February get their own entry, and std::map walks the
    // months in date order.
    for (const auto& [key, list] : months) {
        Money ow;
        for (const PayRun* run : list) ow += run->Ow;
        if (!remaining.count(key.first))
            remaining[key.first] = Money::Dollars(YearWageCeilingDollars);
        remaining[key.first] -= capOw(ow);
    }
    // A year whose capped OW already exceeds the ceiling has no AW room left, never a negative
    // amount.
    for (auto& [year, left] : remaining) left = std::max(left, Money());

    for (auto& [key, list] : months) {
        const auto [y, m] = key;
        const CpfScheme scheme =
            e.Cpf() ? SchemeFor(e.FundLevy, e.CpfCategory, e.PrApproved, y, m) : CpfScheme::None;
        const int band = CpfAgeBand(e.Dob, y, m);
        const int ve = e.VoluntaryEmployeePercent;
        const int vr = e.VoluntaryEmployerPercent;
        Money monthOw;
        for (const PayRun* run : list) monthOw += run->Ow;
        // CPF is worked out on the month's running totals, and each run takes the rise over the
        // runs before it. The month's runs therefore add up to the contribution on the month's
        // whole wages.
        Money cumOw, cumAw, correctAw;
        CpfShares paidBefore, compulsoryBefore;
        for (PayRun* run : list) {
            cumOw += run->Ow;
            // Positive AW is capped by the year's room left and uses that room up. Negative AW
            // passes through uncapped and gives no room back.
            Money awSubject = run->Aw > Money() ? std::min(run->Aw, remaining[y]) : run->Aw;
            remaining[y] -= std::max(awSubject, Money());
            correctAw += awSubject;
            // correctAw has already taken the capped amount, so the excess set here shows up as a
            // gap between cumAw and correctAw. That gap feeds the refund facts below.
            if (e.Part == Role::CpfRefund && run->Cycle == 'B' && y == IncomeYear) {
                // The employer estimated the year's ordinary wages from the month's salary and
                // paid CPF on more additional wages than the ceiling allowed; refunded later.
                const Money estimate = Money::Dollars(YearWageCeilingDollars) - capOw(monthOw) * 12;
                awSubject = std::min(run->Aw, std::max(estimate, Money()));
            }
            run->AwSubject = awSubject;
            cumAw += awSubject;
            // A mid-month run gets no CPF, but its OW is already in cumOw, so the end-of-month run
            // pays on the whole month.
            if (run->Cycle == 'M' || scheme == CpfScheme::None) continue;
            const Money tw = capOw(cumOw) + cumAw;
            // paid includes the voluntary percentages and compulsory leaves them out. The gap
            // between the two, taken as the rise over earlier runs, is each run's voluntary share.
            const CpfShares paid = CpfContribution(scheme, band, tw, ve, vr);
            const CpfShares compulsory = CpfContribution(scheme, band, tw);
            run->CpfEmployee = paid.Employee - paidBefore.Employee;
            run->CpfEmployer = paid.Employer - paidBefore.Employer;
            run->VolEmployee = (paid.Employee - compulsory.Employee) -
                               (paidBefore.Employee - compulsoryBefore.Employee);
            run->VolEmployer = (paid.Employer - compulsory.Employer) -
                               (paidBefore.Employer - compulsoryBefore.Employer);
            paidBefore = paid;
            compulsoryBefore = compulsory;
        }
        // Reached only when the AW subject to CPF was overstated. The refund is what was paid less
        // the contribution on the capped AW, and the refunded wages are the overstated AW.
        if (facts && cumAw != correctAw && scheme != CpfScheme::None) {
            const CpfShares correct =
                CpfContribution(scheme, band, capOw(cumOw) + correctAw, ve, vr);
            facts->RefundEmployee += paidBefore.Employee - correct.Employee;
            facts->RefundEmployer += paidBefore.Employer - correct.Employer;
            facts->RefundWages += cumAw - correctAw;
        }
        // The month's OW and AW portions go on its first row in the order E, B, S, M.
        PayRun* portion = nullptr;
        // Every month holds an E or B run, because an M run is made only together with its E run.
        // portion is therefore always set here.
        for (char c : {'E', 'B', 'S', 'M'})
            for (PayRun* run : list)
                if (!portion && run->Cycle == c) portion = run;
        portion->PortionRow = true;
        if (scheme == CpfScheme::None) continue;
        // Without AW the whole month's payment is the OW portion. Otherwise the OW portion is the
        // contribution on capped month OW alone, and the AW portion is whatever remains of the
        // month's payment.
        const CpfShares owPart =
            cumAw.IsZero() ? paidBefore : CpfContribution(scheme, band, capOw(monthOw), ve, vr);
        portion->OwPortionEe = owPart.Employee;
        portion->OwPortionEr = owPart.Employer;
        portion->AwPortionEe = paidBefore.Employee - owPart.Employee;
        portion->AwPortionEr = paidBefore.Employer - owPart.Employer;
    }
}

}  // namespace

// A mid-month run's period ends on the 15th; every other cycle ends on the last day of its month.
QDate PayRun::PeriodEnd() const {
    const QDate first(Year, Month, 1);
    return Cycle == 'M' ? QDate(Year, Month, 15) : QDate(Year, Month, first.daysInMonth());
}

std::vector<PayRun> MakePayRuns(const Employee& e, std::uint64_t seed, EmployeeFacts* facts) {
    // Each employee's random stream is keyed by the seed and his index, so his runs come out the
    // same for the same seed, whatever the other employees draw.
    Prng r(seed, 0x9A70000000ULL + static_cast<std::uint64_t>(e.Index));
    std::vector<PayRun> runs;
    std::vector<std::pair<int, int>> months;
    // Fourteen months are made: the income year plus January and February of the next year.
    for (int m = 1; m <= 12; ++m) months.push_back({IncomeYear, m});
    months.push_back({NextYear, 1});
    months.push_back({NextYear, 2});
    // A non-executive director gets no monthly runs; only bonus runs below can pay him.
    const bool monthly = e.Part != Role::NonExecutiveDirector;

    for (const auto& [y, m] : months) {
        const QDate start(y, m, 1);
        const QDate end(y, m, start.daysInMonth());
        const QDate mid(y, m, 15);
        // A month counts if employment overlaps it by at least one day.
        const bool employed = e.Hired <= end && (!e.Terminated.isValid() || e.Terminated >= start);
        if (employed && monthly) {
            const QDate from = std::max(start, e.Hired);
            const QDate to = e.Terminated.isValid() ? std::min(end, e.Terminated) : end;
            const int workDays = Weekdays(start, end);
            const int employedDays = Weekdays(from, to);
            const Money salary = e.SalaryOn(from);
            const bool lastMonth = e.Terminated.isValid() && e.Terminated <= end;
            PayRun run;
            run.Year = y;
            run.Month = m;
            run.Cycle = 'E';
            run.WorkDays = workDays;
            run.PayDays = employedDays;
            // Daily rate is the salary in cents divided by the month's weekdays, halves up.
            // std::max guards against a zero divisor.
            run.DailyRate =
                Money::Cents((salary.Raw() / 100 + workDays / 2) / std::max(workDays, 1));
            run.Basic = Prorate(salary, employedDays, workDays);
            // No-pay leave of 1 or 2 days, drawn only for non-directors employed more than 3
            // weekdays in the month.
            if (r.Chance(30) && !e.Director && employedDays > 3) {
                run.NplDays = r.Range(1, 2);
                run.Npl = -Prorate(salary, static_cast<int>(run.NplDays), workDays);
            }
            MonthLines(e, r, run, workDays, employedDays, lastMonth);
            if (e.PayGroup == QLatin1String("MID") && e.Hired <= mid) {
                PayRun advance;
                advance.Year = y;
                advance.Month = m;
                advance.Cycle = 'M';
                advance.WorkDays = Weekdays(start, mid);
                advance.PayDays = Weekdays(from, std::min(mid, to));
                advance.DailyRate = run.DailyRate;
                advance.HourlyRate = run.HourlyRate;
                advance.Basic = Money::Cents((run.Basic.Raw() / 100 + 1) / 2);
                run.Basic -= advance.Basic;
                Totals(advance);
                runs.push_back(advance);
            }
            // Totals runs before the fund line exists so that gross is known. It runs again after
            // the line is added so that the line enters the totals.
            Totals(run);
            // Community fund of the month on the month's wages (the mid-month run's included).
            Money wages = run.Gross;
            if (!runs.empty() && runs.back().Cycle == 'M' && runs.back().Year == y &&
                runs.back().Month == m)
                wages += runs.back().Gross;
            // The community fund line goes only on the E run. Its amount is based on the combined
            // wages of the month's E and M runs.
            if (!e.FundCode.isEmpty())
                AddLine(run, e.FundCode.toLatin1().constData(), CommunityFund(e.FundCode, wages));
            Totals(run);
            run.Sdf = Skills(wages);
            if (e.Res == Residency::SPass) run.Fwl = Money::Dollars(315);
            if (e.Res == Residency::WorkPermit) run.Fwl = Money::Dollars(300);
            runs.push_back(run);
        }
        // Bonus runs: a performance bonus in March for one employee, the December bonus run, and
        // in February of the next year the income year's bonus paid as BONUSP.
        PayRun bonus;
        bonus.Year = y;
        bonus.Month = m;
        bonus.Cycle = 'B';
        const Money salary = e.SalaryOn(end);
        // Someone who leaves before the last day of the month gets no bonus run for that month.
        const bool employedAtEnd =
            e.Hired <= end && (!e.Terminated.isValid() || e.Terminated >= end);
        if (employedAtEnd && y == IncomeYear && m == 3 && e.Part == Role::CpfRefund)
            AddLine(bonus, "BONUS", Money::Dollars(35000));
        if (employedAtEnd && y == IncomeYear && m == 12) {
            if (e.BonusTenths > 0 && !e.BonusNextYear)
                AddLine(bonus, "BONUS",
                        RoundTo10(Money::Cents(salary.Raw() / 100 * e.BonusTenths / 10)));
            if (e.Aws) AddLine(bonus, "AWS", salary);
            if (e.Part == Role::ExecutiveDirector) AddLine(bonus, "DIRFEE", Money::Dollars(30000));
            if (e.Part == Role::NonExecutiveDirector)
                AddLine(bonus, "DIRFEE", Money::Dollars(20000));
        }
        // A deferred bonus is paid in February of the next year, on the salary of 31 December of
        // the income year.
        if (employedAtEnd && y == NextYear && m == 2 && e.BonusNextYear) {
            bonus.BonusP = RoundTo10(Money::Cents(e.SalaryOn(QDate(IncomeYear, 12, 31)).Raw() /
                                                  100 * e.BonusTenths / 10));
            AddLine(bonus, "BONUSP", bonus.BonusP);
        }
        if (!bonus.Lines.empty()) {
            bonus.WorkDays = Weekdays(start, end);
            Totals(bonus);
            runs.push_back(bonus);
        }
    }

    // CPF runs only after every run exists, because the AW ceiling depends on the whole year's OW.
    ComputeCpf(e, runs, facts);
    for (auto& run : runs) {
        // Nett pay: gross less the deductions that are not wages and the employee's CPF.
        run.Nett = run.Gross - run.CpfEmployee;
        for (const auto& l : run.Lines) {
            const PayCode* c = FindPayCode(l.Code);
            if (c && c->Kind == CodeKind::Deduction) run.Nett += l.Amount;
        }
    }

    // The facts cover only income-year runs. Runs of the next year feed CPF but not these totals.
    if (facts) {
        std::map<QString, Money> funds;
        for (const auto& run : runs) {
            if (run.Year != IncomeYear) continue;
            facts->Gross2014 += run.Basic + run.Npl;
            for (const auto& o : run.Overtime) {
                // Each item is routed by its type's tax code: overtime with code 6 goes to
                // transport, shift with code 63 goes to other, and everything else goes to gross.
                for (const auto& t : OvertimeTypes())
                    if (t.Number == o.Type)
                        (t.TaxCode == 6 ? facts->Transport2014 : facts->Gross2014) += o.Amount;
            }
            for (const auto& s : run.Shift) {
                for (const auto& t : ShiftTypes())
                    if (t.Number == s.Type)
                        (t.TaxCode == 63 ? facts->Other2014 : facts->Gross2014) += s.Amount;
            }
            facts->Gross2014 += run.RestAmount;
            // Only compulsory employee CPF is counted; the voluntary share is taken back out.
            facts->Cpf2014 += run.CpfEmployee - run.VolEmployee;
            for (const auto& l : run.Lines) {
                const PayCode* c = FindPayCode(l.Code);
                const QString line = QString::fromLatin1(c->TaxLine);
                if (line == QLatin1String("1")) facts->Gross2014 += l.Amount;
                // Lines whose code begins with BONUSP are kept out of the bonus total even when
                // their tax line is 2.
                if (line == QLatin1String("2") && !l.Code.startsWith(QLatin1String("BONUSP")))
                    facts->Bonus2014 += l.Amount;
                if (line == QLatin1String("61")) facts->Transport2014 += l.Amount;
                if (line == QLatin1String("62")) facts->Entertainment2014 += l.Amount;
                if (line == QLatin1String("6")) facts->Other2014 += l.Amount;
                if (line == QLatin1String("4")) facts->Commission2014 += l.Amount;
                if (l.Code == QLatin1String("OVSFUND")) facts->OverseasFund2014 += l.Amount;
                if (l.Code == QLatin1String("RENTEE")) facts->RentRecovered2014 += l.Amount;
                if (l.Code == QLatin1String("DRIVER")) facts->Driver2014 += l.Amount;
                // Community fund lines are summed per fund over the year. Each fund's yearly total
                // is added below as a positive amount, rounded up.
                if (l.Code == QLatin1String("CDAC") || l.Code == QLatin1String("SINDA") ||
                    l.Code == QLatin1String("MOSQ") || l.Code == QLatin1String("EUCF") ||
                    l.Code == QLatin1String("COMC"))
                    funds[l.Code] += l.Amount;
                if (line == QLatin1String("99")) facts->FundTotal2014 -= l.Amount;
            }
        }
        for (const auto& [code, amount] : funds) facts->FundTotal2014 += (-amount).RoundUp();
    }
    return runs;
}

}  // namespace ye::demo
