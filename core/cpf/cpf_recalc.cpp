/*
 * Recalculates CPF for a selection of employees over every processed payroll run of the income
 * year and, when the setup allows, of the next year's first six months, then writes each
 * employee's results. RecalculateCpf first runs the checks that can refuse the run, then lists the
 * employees and loads them in groups. For each group, CpfRecalculation::ProcessAll walks the
 * months and cycles in order, and ProcessEmployeeRun pushes each employee's run through the shared
 * calculator calc_. Each employee is then saved under his own savepoint inside the group's
 * transaction, so a failed write undoes only his rows.
 */
#include "cpf/cpf_recalc.h"

#include "app/employees.h"
#include "cpf/cpf_store.h"
#include "cpf/recalc_record.h"
#include "data/clause.h"
#include "data/fetch.h"
#include "data/number_check.h"
#include "data/query.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace ye::cpf {

namespace {

// Cycle letters of each income-year month, in the order ProcessAll runs them; ProcessesRun accepts
// any single character found in this string.
const QString IncomeYearCycles = QStringLiteral("MEBS12345");
// Next-year months run only these four cycles, never the numbered cycles 1 to 5.
const QString NextYearCycles = QStringLiteral("MEBS");
// Also fixes the last period loaded: for income year 2013 with next-year months, LastPeriod is
// "201406".
constexpr int NextYearMonthCount = 6;

// A period is the four-character year then a two-digit month: PeriodOf("2013", 3) gives "201303".
// ProcessesRun reads it back with left(4) and mid(4, 2).
QString PeriodOf(const QString& year, int month) {
    return year + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

Money Abs(Money m) {
    return m.IsNegative() ? -m : m;
}
// Amounts written through the payroll's "0.00" mask keep their cents only.
Money Cents(Money m) {
    return m.RoundDecimals(2);
}
// Both ends are inclusive: a = 10.50 and b = 9.50 give d = 1.00, which counts; d = 1.01 does not.
bool WithinOneDollar(Money a, Money b) {
    const Money d = a - b;
    return d >= Money::Dollars(-1) && d <= Money::Dollars(1);
}

// Closes the progress window on every way out.
class ProgressScope {
public:
    explicit ProgressScope(Progress& p) : p_(p) {}
    // Close is called only after Show, so a return before Show leaves the progress window
    // untouched.
    ~ProgressScope() {
        if (shown_) p_.Close();
    }
    void Show(int max, const QString& text) {
        p_.Show(max, text);
        shown_ = true;
    }

private:
    Progress& p_;
    bool shown_ = false;
};

// A table that cannot be read stops the run with the store's reason.
template <typename Load> auto OpenForRecalculation(Load load) {
    // Only DbError is turned into CpfStop, which RecalculateCpf reports as an abort; other
    // exceptions pass through unchanged.
    try {
        return load();
    } catch (const DbError& e) {
        throw CpfStop(QStringLiteral("error in opening file! ") + e.Message);
    }
}

}  // namespace

// Any other letter gets the generic caption: cycle '1' of 201301 gives "Process payroll cycle :1
// Period : 201301".
QString ProcessRunCaption(const QString& period, QChar cycle) {
    QString caption;
    switch (cycle.unicode()) {
    case 'M':
        caption = QStringLiteral("Process Mid Month Payroll");
        break;
    case 'E':
        caption = QStringLiteral("Process End Month Payroll");
        break;
    case 'S':
        caption = QStringLiteral("Process Special Run Payroll");
        break;
    case 'B':
        caption = QStringLiteral("Process Bonus Run Payroll");
        break;
    default:
        caption = QStringLiteral("Process payroll cycle :") + cycle;
        break;
    }
    return caption + QStringLiteral(" Period : ") + period;
}

QString MissingRateText(const QString& empNo, const MissingRate& m) {
    return QStringLiteral("Employee : ") + empNo + QStringLiteral(" ! ") + m.Text() +
           QStringLiteral(": his CPF records are left as they were");
}

QString PrBeforeApprovalText(const QString& empNo, const QString& category, const QDate& approved,
                             const std::vector<QString>& periods) {
    // Periods may come in any order. Strings in the YYYYMM layout sort by date, so {"201308",
    // "201303"} gives ", periods 201303 to 201308". One distinct period gives ", period 201305",
    // and an empty list adds no period text.
    QString when;
    if (!periods.empty()) {
        const auto [first, last] = std::minmax_element(periods.begin(), periods.end());
        when = *first == *last
                   ? QStringLiteral(", period ") + *first
                   : QStringLiteral(", periods ") + *first + QStringLiteral(" to ") + *last;
    }
    return QStringLiteral("Employee : ") + empNo + QStringLiteral(" ! Fund class ") + category +
           QStringLiteral(" before the PR approval date ") +
           approved.toString(QStringLiteral("dd/MM/yyyy")) + when +
           QStringLiteral(": no PR rates, no compulsory CPF");
}

QStringList CpfRecalcEmployees(Connection& c, const SessionContext& session) {
    // The user's employees (his EMPSERV rows prepared at login) under his restriction and the
    // chosen selection. The year rule: an employee paid last before the year, or hired after
    // it, has no run of the year.
    const EmployeeQuery users = UserEmployeeQuery(session);
    // The year bounds come from the session and are bound as dates like the other parameters
    // below.
    const SqlClause yearRule{
        QStringLiteral("(EMPLOYEE.LAST_PAYMENT_DATE IS NULL OR EMPLOYEE.LAST_PAYMENT_DATE >= "
                       ":CPF_YEAR_START) AND "
                       "(EMPLOYEE.HIRED_DATE IS NULL OR EMPLOYEE.HIRED_DATE <= :CPF_YEAR_END)"),
        {{QStringLiteral("CPF_YEAR_START"), session.YearStart},
         {QStringLiteral("CPF_YEAR_END"), session.YearEnd}}};
    const SqlClause where =
        CombineClauses({yearRule, session.SelectionClause, session.UserQueryClause});
    QVariantMap params = users.Params;
    // Where a key appears in both maps, the clause's value replaces the one from the user query.
    params.insert(where.Params);
    // Read forward only, row by row: the query brings whole employee rows, of which only the
    // number is kept.
    QSqlQuery q(c.Database());
    q.setForwardOnly(true);
    // Ordering by EMP_NO keeps each employee's rows adjacent, which the duplicate test below
    // relies on.
    if (!q.prepare(users.Sql + AndText(where) + QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO")))
        throw DbError(StoreErrorText(q.lastError()));
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QVariant& v = it.value();
        const QString name = QLatin1Char(':') + it.key();
        // Dates and strings go through the connection's dialect; other values are bound as they
        // are.
        if (v.typeId() == QMetaType::QDate)
            q.bindValue(name, c.SqlDialect().BindDate(v.toDate()));
        else if (v.typeId() == QMetaType::QString)
            q.bindValue(name, c.SqlDialect().BindText(v.toString()));
        else
            q.bindValue(name, v);
    }
    if (!q.exec()) throw DbError(StoreErrorText(q.lastError()));
    QStringList employees;
    // The column index is looked up once from the result's record rather than per row.
    const int empNoColumn = q.record().indexOf(QStringLiteral("EMP_NO"));
    while (FetchNext(q)) {
        const QString empNo = Dialect::ReadText(q.value(empNoColumn));
        // Comparing with the last number only is enough because the rows are ordered, so an
        // employee appearing in several rows is listed once.
        if (employees.isEmpty() || employees.last() != empNo) employees << empNo;
    }
    return employees;
}

void ClearEmpBonus(Connection& c) {
    // One transaction around the delete; if Execute throws, Commit is never reached.
    Transaction t(c);
    Execute(c, QStringLiteral("DELETE FROM EMPBONUS"));
    t.Commit();
}

bool HasDatabaseYear(Connection& c, const QString& year) {
    // True when at least one PAYPARA1 row has this YEAR.
    return !SelectOne(c, QStringLiteral("SELECT YEAR FROM PAYPARA1 WHERE YEAR = :YEAR"),
                      {{QStringLiteral("YEAR"), year}})
                .IsEmpty();
}

CpfRecalculation::CpfRecalculation(const CpfSetup& setup, const SessionContext& session,
                                   const CpfRecalcOptions& options, CpfRunLog* log)
    : setup_(setup), session_(session), options_(options), log_(log),
      calc_(setup, session.IncomeYear, session.AssessmentYearText) {
    const QString nextYear = QString::number(session.IncomeYear + 1);
    const YearSetup* y = setup.Year(session.IncomeYearText);
    const YearSetup* y1 = setup.Year(nextYear);
    // Next-year months need a next-year setup with its PAYPARA1 row and an income-year setup whose
    // BonusPaid1999 is "T". Either setup missing leaves them off.
    nextYear_ = y1 && y1->HasPaypara1 && y && y->BonusPaid1999 == QLatin1String("T");
    firstPeriod_ = PeriodOf(session.IncomeYearText, 1);
    // Income year 2013 gives 201301 to 201406 with next-year months, otherwise 201301 to 201312;
    // these bound the tables read and checked.
    lastPeriod_ =
        nextYear_ ? PeriodOf(nextYear, NextYearMonthCount) : PeriodOf(session.IncomeYearText, 12);
}

// With nextYear_ set, "201403" with cycle 'B' is processed, cycle '1' is not, and "201313" never
// is.
bool CpfRecalculation::ProcessesRun(const QString& period, QChar cycle) const {
    const QString year = period.left(4);
    const int month = period.mid(4, 2).toInt();
    if (year == session_.IncomeYearText)
        return month >= 1 && month <= 12 && IncomeYearCycles.contains(cycle);
    if (nextYear_ && year == QString::number(session_.IncomeYear + 1))
        return month >= 1 && month <= NextYearMonthCount && NextYearCycles.contains(cycle);
    return false;
}

QStringList CpfRecalculation::TakeWarnings() {
    QStringList w;
    // The swap hands over the collected warnings and empties the member, so each group's warnings
    // are reported once.
    w.swap(warnings_);
    return w;
}

void CpfRecalculation::ProcessAll(std::vector<EmployeeCpfData>& group) {
    // The run year is handed to the calculator; the session keeps the income year throughout.
    calc_.SetRunYear(session_.IncomeYearText);
    // Months go in order, and within each month every cycle in IncomeYearCycles order, so earlier
    // runs are processed before later ones.
    for (int month = 1; month <= 12; ++month)
        for (QChar cycle : IncomeYearCycles)
            ProcessRun(group, PeriodOf(session_.IncomeYearText, month), cycle);
    if (nextYear_) {
        const QString nextYear = QString::number(session_.IncomeYear + 1);
        calc_.SetRunYear(nextYear);
        // The run year is put back to the income year before rethrowing, so an exception does not
        // leave calc_ on the next year.
        try {
            for (int month = 1; month <= NextYearMonthCount; ++month)
                for (QChar cycle : NextYearCycles)
                    ProcessRun(group, PeriodOf(nextYear, month), cycle);
        } catch (...) {
            calc_.SetRunYear(session_.IncomeYearText);
            throw;
        }
        calc_.SetRunYear(session_.IncomeYearText);
    }
}

void CpfRecalculation::ProcessRun(std::vector<EmployeeCpfData>& group, const QString& period,
                                  QChar cycle) {
    if (log_) log_->RunStarted(ProcessRunCaption(period, cycle));
    const QString key = EmployeeCpfData::Key(period, cycle);
    for (EmployeeCpfData& e : group) {
        // Once an employee fails in one run, his later runs in this group are skipped. Employees
        // with no run under this period and cycle are skipped too.
        if (e.Failed || !e.Runs.contains(key)) continue;
        try {
            ProcessEmployeeRun(e, period, cycle);
        } catch (const CpfStop&) {
            throw;
        } catch (const std::exception& ex) {
            e.Failed = true;
            e.FailReason = QString::fromStdString(ex.what());
        }
    }
    if (log_) log_->RunEnded(QStringLiteral(" - END OF PROCESS - "));
}

void CpfRecalculation::Computation(EmployeeCpfData& e, const QString& category) {
    // Years since the PR approval date at the calculator's period; this drives both the approval
    // test and the rate key.
    const double prYears = AgeAt(calc_.Period, e.Employee.PrApproveDate);
    // A PR class before the approval date is an inconsistent record: no PR rates apply.
    if (IsPrCategory(category) && BeforePrApproval(prYears)) e.AddPrBeforeApproval(calc_.Period);
    const QString key = RateKey(category, prYears);
    // An empty key skips the compulsory computation, but voluntary amounts and the bonus pair are
    // still read.
    if (!key.isEmpty()) calc_.ComputeForKey(key);
    calc_.ReadVoluntary();
    calc_.BonusPair();
}

void CpfRecalculation::ProcessEmployeeRun(EmployeeCpfData& e, const QString& period, QChar cycle) {
    PayRun* run = e.Run(period, cycle);
    // Without a run, calc_ is not reset and nothing is written for this period and cycle.
    if (!run) return;
    // Reset must come first: it binds the calculator to this employee, period and cycle, and to
    // the warning list.
    calc_.Reset(e, period, cycle, &warnings_);
    if (log_)
        log_->EmployeeLine(QStringLiteral("Employee Code [") + e.Employee.EmpNo +
                           QStringLiteral(" ]  ok!"));
    calc_.ClassifyRun(*run);
    calc_.SelectRateTable();
    // The first computation uses the class chosen by ClassifyRun and SelectRateTable and feeds the
    // run row and the voluntary and bonus amounts.
    Computation(e, calc_.Category);
    WriteRunRow(e);
    VoluntaryAndBonus(e);
    // Vr and Ve are cleared and the class is set to the employee's fund levy before the second
    // computation, whose results feed PeriodSplit.
    calc_.Vr = calc_.Ve = 0;
    calc_.Category = e.Employee.FundLevy;
    Computation(e, calc_.Category);
    PeriodSplit(e);
}

void CpfRecalculation::WriteRunRow(EmployeeCpfData& e) {
    YtdRow* row = e.Row(calc_.Period, calc_.Cycle);
    // A run with no YTD row for its period and cycle leaves the rows as they are.
    if (!row) return;
    YtdAmounts& a = row->Amounts;
    // Only with RecalcWages are the wages and the deducted CPF copied from the run; otherwise the
    // row keeps its own.
    if (options_.RecalcWages) {
        PayRun* run = e.Run(calc_.Period, calc_.Cycle);
        a.CpfOwWage = calc_.Ow;
        a.CpfAwWage = calc_.Aw;
        a.EmployerCpf = Cents(run->CpfEmployer);
        a.EmployeeCpf = Cents(run->CpfEmployee);
        // A run with neither employee nor employer CPF gets an empty new CPF wage; otherwise it
        // gets OW plus AW.
        run->NewCpfWage =
            run->CpfEmployee.IsZero() && run->CpfEmployer.IsZero() ? Money() : calc_.Ow + calc_.Aw;
    }
    a.AwCpfEmployee = Cents(calc_.AwPortionEmployee);
    a.OwCpfEmployee = Cents(calc_.OwPortionEmployee);
    a.AwCpfEmployer = Cents(calc_.AwPortionEmployer);
    a.OwCpfEmployer = Cents(calc_.OwPortionEmployer);
    // Voluntary and bonus fields are emptied here; VoluntaryAndBonus fills them again.
    a.NspRate = a.NspDaily = Money();
    a.BonusEmployer = a.BonusEmployee = a.Bonusp = Money();
}

void CpfRecalculation::VoluntaryAndBonus(EmployeeCpfData& e) {
    TCountPayTrxObject& k = calc_;
    const QString& period = k.Period;
    const QChar cycle = k.Cycle;
    const QString periodYear = period.left(4);
    const QString incomeYear = QString::number(k.IncomeYear());
    const QString& assessmentYear = k.AssessmentYearText();

    // A cycle "E" row with no "E" run is removed before the voluntary row is chosen.
    if (!e.Run(period, QLatin1Char('E'))) e.DeleteRow(period, QLatin1Char('E'));

    // The voluntary amounts go to the first of E, 1, 2, 3, 4 that has a run, or to "E" when none
    // does.
    QChar target = QLatin1Char('E');
    for (QChar c : QStringLiteral("E1234")) {
        if (e.Run(period, c)) {
            target = c;
            break;
        }
    }

    // The period's deducted CPF, summed over all its rows, is compared with the compulsory amounts
    // below.
    Money periodEmployee, periodEmployer;
    for (const YtdRow* r : e.PeriodRows(period)) {
        periodEmployee += r->Amounts.EmployeeCpf;
        periodEmployer += r->Amounts.EmployerCpf;
    }

    const bool lastBonusRun = setup_.CycleFlag(period, QLatin1Char('B')) == QLatin1String("L");
    // The bonus shares come from the "B" row only in a "B" run of the last bonus run, from January
    // of the assessment year on.
    if (period >= assessmentYear + QStringLiteral("01") && cycle == QLatin1Char('B') &&
        lastBonusRun) {
        if (const YtdRow* b = e.Row(period, QLatin1Char('B'))) {
            k.BonusShareEmployee = b->Amounts.EmployeeCpf;
            k.BonusShareEmployer = b->Amounts.EmployerCpf;
        }
    }

    // What was paid above the compulsory amounts is voluntary.
    YtdAmounts& t = e.AppendRow(period, target).Amounts;
    // Employer excess goes to NspRate and employee excess to NspDaily. Employer paid 520.00
    // against compulsory 500.00 gives NspRate 20.00. Employee paid 401.00 against 400.00 gives
    // 1.00, which is cleared below.
    if (k.CompulsoryEmployer < periodEmployer)
        t.NspRate = Cents(periodEmployer - Abs(k.CompulsoryEmployer));
    if (Abs(periodEmployee) > Abs(k.CompulsoryEmployee))
        t.NspDaily = Cents(periodEmployee - k.CompulsoryEmployee);
    // A dollar either way is the payroll's rounding, not a voluntary contribution.
    if (Abs(t.NspRate) == Money::Dollars(1)) t.NspRate = Money();
    if (Abs(t.NspDaily) == Money::Dollars(1)) t.NspDaily = Money();

    // Only periods in the assessment year adjust the income year's December "E" row.
    if (periodYear == assessmentYear) {
        // A next-year bonus reported for the income year moves the difference between the
        // two keys' CPF into December's voluntary amounts.
        if (YtdRow* dec = e.Row(incomeYear + QStringLiteral("12"), QLatin1Char('E'))) {
            // PairA employer 300 and PairB 280 add 20 to December's NspRate; PairA employee 200
            // and PairB 190 take 10 from its NspDaily.
            if (!k.PairA.Employer.IsZero())
                dec->Amounts.NspRate =
                    Cents(dec->Amounts.NspRate + Abs(k.PairA.Employer) - Abs(k.PairB.Employer));
            if (!k.PairA.Employee.IsZero())
                dec->Amounts.NspDaily =
                    Cents(dec->Amounts.NspDaily - (Abs(k.PairA.Employee) - Abs(k.PairB.Employee)));
        }
    }

    auto vol = e.Voluntary.find(period);
    // A period counts as having no voluntary CPF when it has no entry or both amounts are zero.
    const bool noVoluntary = vol == e.Voluntary.end() ||
                             (vol->second.EmployeeVol.IsZero() && vol->second.EmployerVol.IsZero());
    // This also clears the voluntary amounts just computed above, on every row of the period.
    if (noVoluntary && options_.ClearVoluntary) {
        for (YtdRow* r : e.PeriodRows(period)) r->Amounts.NspRate = r->Amounts.NspDaily = Money();
    }

    YtdRow* own = e.Row(period, cycle);
    if (!own) return;
    YtdAmounts& a = own->Amounts;
    // The bonus fields are rebuilt from zero on this run's own row only.
    a.BonusEmployer = a.Bonusp = a.BonusEmployee = Money();
    const bool hasWage = !(a.CpfAwWage + a.CpfOwWage).IsZero();

    // Income-year bonus: Bonusp is AW plus OW less the next-year bonus, so 5000 + 0 - 2000 gives
    // 3000.
    if (!k.BonusShareEmployee.IsZero() || !k.IncomeYearBonusAw.IsZero()) {
        a.BonusEmployee = hasWage ? Cents(k.BonusShareEmployee) : Money();
        a.Bonusp = Cents(k.IncomeYearBonusAw + k.IncomeYearBonusOw - k.NextYearBonus);
    }

    // Computed once and shared by the income-year and next-year branches below.
    const Money proportional = TruncShare(periodEmployee, k.NextYearBonus, k.PeriodWage);
    const bool band5 = k.CurrentBand.Number == 5;
    // Income-year periods only. With ExcludeBonusp set, the employer bonus keeps the zero set
    // above.
    if (k.RunHasBonusp && periodYear == incomeYear) {
        if (!options_.ExcludeBonusp) {
            a.BonusEmployer = Money();
            if (hasWage) {
                if (band5) {
                    a.BonusEmployer = Cents(k.BonusShareEmployer);
                    // In a "B" run, a share within a dollar of the deducted employee CPF snaps to
                    // it: EmployeeCpf 120.40 against a share of 120.00 gives 120.40.
                    if (cycle == QLatin1Char('B') && !k.BonusShareEmployer.IsZero() &&
                        WithinOneDollar(a.EmployeeCpf, k.BonusShareEmployer))
                        a.BonusEmployer = a.EmployeeCpf;
                } else if (!k.NextYearBonus.IsZero() && !k.PeriodWage.IsZero()) {
                    a.BonusEmployer = proportional;
                }
            }
        }
    }

    // Next-year periods that fall in the assessment year, with an employer share or a next-year
    // bonus present.
    if (k.RunHasBonusp && periodYear != incomeYear && periodYear == assessmentYear &&
        (!k.BonusShareEmployer.IsZero() || !k.NextYearBonus.IsZero())) {
        a.BonusEmployee = Money();
        if (hasWage) {
            if (lastBonusRun) {
                a.BonusEmployee = band5 ? Cents(k.BonusShareEmployee) : proportional;
            } else if (band5) {
                a.BonusEmployee = Cents(k.PairA.Employee);
                if (cycle == QLatin1Char('B') && !k.PairA.Employee.IsZero() &&
                    WithinOneDollar(a.EmployeeCpf, k.PairA.Employee))
                    a.BonusEmployee = a.EmployeeCpf;
            } else {
                a.BonusEmployee = proportional;
            }
        }
        // Bonusp takes the next-year bonus even when the row has no wage.
        a.Bonusp = Cents(k.NextYearBonus);
    }
}

void CpfRecalculation::PeriodSplit(EmployeeCpfData& e) {
    TCountPayTrxObject& k = calc_;
    const QString& period = k.Period;
    // With RecalcWages, the run's own row takes the wages of the fund-levy computation before the
    // period is summed.
    if (options_.RecalcWages) {
        if (YtdRow* own = e.Row(period, k.Cycle)) {
            own->Amounts.CpfOwWage = k.Ow;
            own->Amounts.CpfAwWage = k.Aw;
        }
    }
    Money owSum, employeeSum, employerSum;
    // Every row's portions are zeroed while summing, so only the receiver chosen below holds them.
    for (YtdRow* r : e.PeriodRows(period)) {
        owSum += r->Amounts.CpfOwWage;
        employeeSum += r->Amounts.EmployeeCpf;
        employerSum += r->Amounts.EmployerCpf;
        r->Amounts.AwCpfEmployee = r->Amounts.OwCpfEmployee = Money();
        r->Amounts.AwCpfEmployer = r->Amounts.OwCpfEmployer = Money();
    }
    const Money limit = PeriodLimit(QStringLiteral("OWLIMIT"), period, e.Employee.TerminationDate);
    // The OW portions are recomputed at the limit only when the period's OW passes it; otherwise
    // they keep the calculator's values.
    if (owSum > limit) {
        const Contribution ow = CombinedRateContribution(k.CurrentBand, limit, k.Vr, k.Ve);
        k.OwPortionEmployee = ow.Employee;
        k.OwPortionEmployer = ow.Employer;
    }
    // The AW portions are what remains of the period's deducted CPF: employee total 1000 with OW
    // portion 800 gives 200. With no AW paid they are zero.
    if (!k.AwPaid.IsZero()) {
        k.AwPortionEmployee = employeeSum - k.OwPortionEmployee;
        k.AwPortionEmployer = employerSum - k.OwPortionEmployer;
    } else {
        k.AwPortionEmployee = k.AwPortionEmployer = Money();
    }

    // A row of cycle "E" without its run is left over from an earlier payroll run, unless it
    // only holds the period's voluntary amounts (a period paid in a bonus run alone keeps
    // them there).
    const bool endRun = e.Run(period, QLatin1Char('E')) != nullptr;
    const YtdRow* orphan = endRun ? nullptr : e.Row(period, QLatin1Char('E'));
    if (orphan && !orphan->Amounts.OnlyVoluntary()) {
        e.DeleteRow(period, QLatin1Char('E'));
        orphan = nullptr;
    }

    // The period's portions go to one row; the row that only keeps voluntary amounts takes
    // them only when the period has no other row.
    YtdRow* receiver = nullptr;
    // The first row found in this order receives the period's portions.
    for (QChar c : QStringLiteral("EBSMCD12345")) {
        YtdRow* r = e.Row(period, c);
        if (r && r != orphan) {
            receiver = r;
            break;
        }
    }
    // The voluntary-only "E" row receives them only when the period has no other row.
    if (!receiver && orphan) receiver = e.Row(period, QLatin1Char('E'));
    if (receiver) {
        YtdAmounts& a = receiver->Amounts;
        a.AwCpfEmployee = Cents(k.AwPortionEmployee);
        a.OwCpfEmployee = Cents(k.OwPortionEmployee);
        a.AwCpfEmployer = Cents(k.AwPortionEmployer);
        a.OwCpfEmployer = Cents(k.OwPortionEmployer);
    }
}

CpfRecalcResult RecalculateCpf(Connection& c, const SessionContext& session,
                               const CpfRecalcOptions& options, Prompter& prompter,
                               Progress& progress, CpfRunLog* log) {
    // The refusing checks all come before any write: database year, setup load, IRAS parameters
    // and amount columns.
    CpfRecalcResult result;
    QStringList findings;  // missing rate rows and PR classes before approval, for the listing
    const QString year = session.IncomeYearText;
    const QString nextYear = QString::number(session.IncomeYear + 1);
    ProgressScope progressScope(progress);
    try {
        if (!HasDatabaseYear(c, year)) {
            prompter.Error(DatabaseYearMissingText(year));
            result.Refused = true;
            return result;
        }
        const CpfSetup setup = OpenForRecalculation([&] {
            return LoadCpfSetup(c, {year, nextYear}, PeriodOf(year, 1),
                                PeriodOf(nextYear, NextYearMonthCount));
        });
        CpfRecalculation run(setup, session, options, log);

        // Missing IRAS parameters stop the run before anything is changed.
        const YearSetup* y = setup.Year(year);
        // A missing IR8A parameter row refuses the run only when the year actually has pay runs.
        if ((!y || !y->HasIr8apara) &&
            HasPayRuns(c, PeriodOf(year, 1), PeriodOf(year, 12), IncomeYearCycles)) {
            prompter.Error(ParametersMissingText(year));
            result.Refused = true;
            return result;
        }
        const YearSetup* y1 = setup.Year(nextYear);
        // The next year is checked only when its months are processed.
        if (run.NextYearMonths() && (!y1 || !y1->HasIr8apara) &&
            HasPayRuns(c, PeriodOf(nextYear, 1), PeriodOf(nextYear, NextYearMonthCount),
                       NextYearCycles)) {
            prompter.Error(ParametersMissingText(nextYear));
            result.Refused = true;
            return result;
        }

        // A text in an amount column would count as 0: it stops the run before any change.
        for (const char* table : {"P_HTRX", "P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXRD"})
            CheckAmountColumns(c, QLatin1String(table), {"EMPCODE", "PERIOD", "CYCLE"},
                               QStringLiteral("PERIOD BETWEEN :P1 AND :P2"),
                               {{"P1", run.FirstPeriod()}, {"P2", run.LastPeriod()}});
        // An empty selection skips the group loop, so no start record is made and no finish is
        // recorded.
        const QStringList employees = CpfRecalcEmployees(c, session);
        result.Employees = static_cast<int>(employees.size());
        // Recorded, and committed, before the first change: a run that does not reach its end
        // leaves it unfinished, and the IR8A results are not filed until a rerun finishes.
        qint64 recordId = 0;
        // The bar's maximum is the employee count; Step is called once per employee, whatever his
        // outcome.
        progressScope.Show(result.Employees, QStringLiteral("Payroll Initialization"));
        CpfWriter writer(c);
        // Passed to the writer so it touches only the runs this recalculation processed.
        auto processed = [&run](const QString& period, QChar cycle) {
            return run.ProcessesRun(period, cycle);
        };
        // A size of at least one keeps the loop from stepping by zero.
        const int groupSize = std::max(1, options.GroupSize);
        for (int start = 0; start < employees.size() && !result.Stopped; start += groupSize) {
            std::vector<EmployeeCpfData> group = OpenForRecalculation([&] {
                return LoadEmployeeGroup(c, employees.mid(start, groupSize), run.FirstPeriod(),
                                         run.LastPeriod());
            });
            run.ProcessAll(group);
            for (const QString& w : run.TakeWarnings()) prompter.Warning(w);

            // The start record is made once, after the first group is computed and before its
            // transaction begins.
            if (recordId == 0) recordId = RecordRecalcStart(c, session, result.Employees);
            Transaction t(c);
            int savedInGroup = 0;
            for (EmployeeCpfData& e : group) {
                bool failed = e.Failed;
                QString failure = e.FailReason;
                const QString& emp = e.Employee.EmpNo;
                // The listing names the employee's own class when it is a PR class, otherwise his
                // fund levy.
                if (!e.PrBeforeApproval.empty())
                    findings << PrBeforeApprovalText(emp,
                                                     IsPrCategory(e.Employee.Category)
                                                         ? e.Employee.Category
                                                         : e.Employee.FundLevy,
                                                     e.Employee.PrApproveDate, e.PrBeforeApproval);
                // A failed employee is reported only as failed, even if rates were also missing.
                const bool missingRate = !failed && !e.MissingRates.empty();
                if (missingRate) {
                    // Without the rate row his compulsory CPF is unknown: nothing of his is
                    // written.
                    result.MissingRates << emp;
                    for (const MissingRate& m : e.MissingRates) findings << MissingRateText(emp, m);
                } else if (!failed) {
                    // The savepoint makes each employee one unit inside the group's transaction.
                    Execute(c, QStringLiteral("SAVEPOINT cpf_employee"));
                    try {
                        writer.Save(e, processed);
                        Execute(c, QStringLiteral("RELEASE SAVEPOINT cpf_employee"));
                        ++savedInGroup;
                    } catch (const DbError& err) {
                        // Only this employee's changes are undone; earlier employees of the group
                        // stay in the transaction.
                        Execute(c, QStringLiteral("ROLLBACK TO SAVEPOINT cpf_employee"));
                        Execute(c, QStringLiteral("RELEASE SAVEPOINT cpf_employee"));
                        failed = true;
                        failure = err.Message;
                    }
                }
                if (failed) {
                    result.Failed << e.Employee.EmpNo;
                    prompter.Error(QStringLiteral("Employee#") + e.Employee.EmpNo +
                                   QStringLiteral(" CPF records left as they were: ") + failure);
                }
                // A stop ends the loop after this employee, but the transaction below still
                // commits what the group saved.
                if (!progress.Step()) {
                    result.Stopped = true;
                    break;
                }
            }
            t.Commit();
            result.Saved += savedInGroup;
        }
        // The finish is recorded only when no stop occurred; an abort throws past this line and
        // leaves the start record unfinished.
        if (recordId != 0 && !result.Stopped) RecordRecalcFinish(c, recordId);
        // The listing of this run's employees (MEMO is shared by every user of the payroll).
        const QSet<QString> mine(employees.begin(), employees.end());
        for (const Row& r :
             SelectRows(c, QStringLiteral("SELECT EMPCODE, MEMO FROM MEMO ORDER BY EMPCODE")))
            if (mine.contains(r.Text(QStringLiteral("EMPCODE"))))
                result.MemoLines << r.Text(QStringLiteral("MEMO"));
    } catch (const CpfStop& stop) {
        // Employees committed before the error stay written; only the running group's open
        // transaction is not committed.
        prompter.Error(stop.Message);
        result.Aborted = true;
    } catch (const DbError& err) {
        prompter.Error(err.Message);
        result.Aborted = true;
    }
    // The findings collected so far follow the MEMO lines, including after an abort. The early
    // refusals return before this line, so they add none.
    result.MemoLines << findings;
    return result;
}

}  // namespace ye::cpf
