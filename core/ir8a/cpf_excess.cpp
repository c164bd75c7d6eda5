/*
 * Computes, for each employee, the CPF paid on additional wages beyond the year's ceiling and
 * splits it into employee and employer shares. Open loads, in order, the year's per-employee sums
 * (only employees the user may see and the session clauses select), their per-month sums in period
 * order, the voluntary contribution percentages and the rate tables. Find computes a row on its
 * first request and caches it through computed_; VarianceOf and MessagesOf read that result.
 * Compute finds the remaining AW room and the over- or under-paid AW, MonthlyExcess spreads it
 * over the months, and MonthDue prices each month into a shared Due.
 */
#include "ir8a/cpf_excess.h"

#include "cpf/cpf_store.h"
#include "data/query.h"

namespace ye::ir8a {

namespace {
Money Abs(Money m) {
    return m.IsNegative() ? -m : m;
}
Money Min(Money a, Money b) {
    return a < b ? a : b;
}
}  // namespace

TDataModule2::TDataModule2(Connection& c, const SessionContext& session, Progress& progress)
    : c_(c), session_(session), progress_(progress) {}

void TDataModule2::Open() {
    const QString y = session_.IncomeYearText;
    // The clauses narrow only the first query; their parameters are merged with USERID and the
    // period bounds, and insert replaces any clause parameter of the same name.
    const SqlClause conditions =
        CombineClauses({session_.UserQueryClause, session_.SelectionClause});
    QVariantMap params = conditions.Params;
    params.insert("USERID", session_.UserId);
    // Periods are compared as text: an income year Y gives the range Y01..Y12.
    params.insert("period1", y + "01");
    params.insert("period2", y + "12");
    progress_.SetMessage(QStringLiteral("Opening file wwQueryYTDEMPL in progress,please wait !"));
    for (
        const Row& r : StreamRows(
            c_,
            QStringLiteral(
                "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_AC_NO, "
                "EMPLOYEE.FUND_LEVY, "
                "EMPLOYEE.DOB, EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.TERMINATION_DATE, "
                "EMPLOYEE.LAST_PAYMENT_DATE, SUM(YTDEMPL.CPFOWWAGE) AS CPFOWWAGE, "
                "SUM(YTDEMPL.CPFAWWAGE) AS CPFAWWAGE, SUM(YTDEMPL.EMPLOYEECPF) AS "
                "SUMOFEMPLOYEECPF, "
                "SUM(YTDEMPL.EMPLOYERCPF) AS SUMOFEMPLOYERCPF, SUM(YTDEMPL.ACTUAL_AW_PAID) AS PAID "
                "FROM EMPLOYEE JOIN YTDEMPL ON YTDEMPL.EMPCODE = EMPLOYEE.EMP_NO "
                "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = :USERID "
                "AND YTDEMPL.PERIOD >= :period1 AND YTDEMPL.PERIOD <= :period2") +
                AndText(conditions) +
                QStringLiteral(" GROUP BY EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_AC_NO, "
                               "EMPLOYEE.FUND_LEVY, EMPLOYEE.DOB, EMPLOYEE.PR_APPROVE_DATE, "
                               "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE ORDER BY "
                               "EMPLOYEE.EMP_NO"),
            params)) {
        // GROUP BY yields one row per employee, so emplace never meets a duplicate key.
        ExcessRow row;
        row.EmpNo = r.Text("EMP_NO");
        row.Name = r.Text("EMP_NAME");
        row.FundAcNo = r.Text("FUND_AC_NO");
        row.FundLevy = r.Text("FUND_LEVY");
        row.Dob = r.Date("DOB");
        row.PrApproveDate = r.Date("PR_APPROVE_DATE");
        row.TerminationDate = r.Date("TERMINATION_DATE");
        row.LastPaymentDate = r.Date("LAST_PAYMENT_DATE");
        row.OwWage = r.Amount("CPFOWWAGE");
        row.AwWage = r.Amount("CPFAWWAGE");
        row.SumEmployeeCpf = r.Amount("SUMOFEMPLOYEECPF");
        row.SumEmployerCpf = r.Amount("SUMOFEMPLOYERCPF");
        row.Paid = r.Amount("PAID");
        rows_.emplace(row.EmpNo, std::move(row));
    }
    progress_.SetMessage(QStringLiteral("Opening file wwQuery1 in progress,please wait !"));
    // This query has no user or selection filter, so months of employees not loaded above are
    // dropped at the find. ORDER BY PERIOD keeps each employee's Months in period order, which
    // MonthlyExcess relies on when it allocates month by month.
    for (const Row& r : StreamRows(
             c_,
             QStringLiteral("SELECT EMPCODE, PERIOD, SUM(CPFOWWAGE) AS CPFOWWAGE, SUM(CPFAWWAGE) "
                            "AS CPFAWWAGE, SUM(ACTUAL_AW_PAID) AS PAID, SUM(EMPLOYEECPF) AS "
                            "EMPLOYEECPF, SUM(EMPLOYERCPF) AS EMPLOYERCPF FROM YTDEMPL WHERE "
                            "PERIOD >= :P1 AND PERIOD <= :P2 GROUP BY EMPCODE, PERIOD ORDER BY "
                            "EMPCODE, PERIOD"),
             {{"P1", y + "01"}, {"P2", y + "12"}})) {
        const auto it = rows_.find(r.Text("EMPCODE"));
        if (it == rows_.end()) continue;
        it->second.Months.push_back({r.Text("PERIOD"), r.Amount("CPFOWWAGE"), r.Amount("CPFAWWAGE"),
                                     r.Amount("PAID"), r.Amount("EMPLOYEECPF"),
                                     r.Amount("EMPLOYERCPF")});
    }
    for (const Row& r : StreamRows(
             c_,
             QStringLiteral("SELECT EMP_NO, PERIOD, EE_VOL, ER_VOL FROM EMPVOL WHERE PERIOD >= :P1 "
                            "AND PERIOD <= :P2"),
             {{"P1", y + "01"}, {"P2", y + "12"}})) {
        // The key joins employee and period with a newline. Only the first row per key is kept,
        // stored as (ER_VOL, EE_VOL) in percent, so MonthDue adds the first to the employer rate
        // and the second to the employee rate.
        const QString key = r.Text("EMP_NO") + "\n" + r.Text("PERIOD");
        if (!voluntary_.contains(key))
            voluntary_.insert(key, {r.Amount("ER_VOL").ToDouble(), r.Amount("EE_VOL").ToDouble()});
    }
    // Rates are loaded for the income year and the two years after it, for periods Y01..Y12; only
    // the rate tables are kept.
    const cpf::CpfSetup setup =
        cpf::LoadCpfSetup(c_, {y, QString::number(y.toInt() + 1), QString::number(y.toInt() + 2)},
                          y + "01", y + "12");
    rates_ = setup.Rates;
}

// Computes on the first lookup only; later calls return the cached row, which rows_ owns.
const ExcessRow* TDataModule2::Find(const QString& empNo) {
    const auto it = rows_.find(empNo);
    if (it == rows_.end()) return nullptr;
    if (!computed_.contains(empNo)) {
        Compute(it->second);
        computed_.insert(empNo);
    }
    return &it->second;
}

std::optional<std::pair<Money, Money>> TDataModule2::VarianceOf(const QString& empNo) {
    const ExcessRow* row = Find(empNo);
    if (!row) return std::nullopt;
    return std::make_pair(row->EmpeeVariance, row->EmperVariance);
}

// Gives one line per missing rate row, and none when the employee is unknown or every rate was
// found.
QStringList TDataModule2::MessagesOf(const QString& empNo) {
    const ExcessRow* row = Find(empNo);
    QStringList out;
    if (!row) return out;
    for (const QString& m : row->MissingRates)
        out << QStringLiteral("Employee#") + empNo + QStringLiteral(" ") + m +
                   QStringLiteral(": CPF excess not computed");
    return out;
}

void TDataModule2::Compute(ExcessRow& row) const {
    const QString y = session_.IncomeYearText;
    // The OWAW ceiling is taken as at December of the income year. Every computed column is reset
    // first so that a repeated public Compute starts from zero.
    row.Owaw = cpf::PeriodLimit("OWAW", y + "12");
    row.CpfMax = row.Variance = row.EmpeeVariance = row.EmperVariance = Money();
    row.MissingRates.clear();
    // When total wages are within the ceiling there is no excess, and everything stays zero.
    if (row.Owaw > row.OwWage + row.AwWage) return;
    Money owOfYear;
    // Each month's OW counts only up to that month's OW limit. Months with no OW and no CPF on
    // either side are skipped.
    for (const ExcessMonth& m : row.Months) {
        if (m.OwWage.IsZero() && m.EmployeeCpf.IsZero() && m.EmployerCpf.IsZero()) continue;
        owOfYear += Min(m.OwWage, cpf::PeriodLimit("OWLIMIT", m.Period));
    }
    // CpfMax is the AW room left under the ceiling, and v compares the AW that room allows with
    // the AW on which CPF was paid. For example, OWAW 102000 and capped OW 72000 give CpfMax
    // 30000; with AW 40000 and Paid 35000, v = 30000 - 35000 = -5000.
    row.CpfMax = row.Owaw - owOfYear;
    const Money v = Min(row.AwWage, row.CpfMax) - row.Paid;
    row.Variance = v;
    Due due;
    MonthlyExcess(row, v, row.CpfMax, due);
    if (!due.MissingRates.isEmpty()) {
        // Without every month's rates the excess cannot be known: none is reported.
        row.MissingRates = due.MissingRates;
        row.Variance = row.EmpeeVariance = row.EmperVariance = Money();
        return;
    }
    row.EmpeeVariance = due.EmpeeVariance;
    row.EmperVariance = due.EmperVariance;
    // Removing the excess shares from the total due leaves what should have been paid. When that
    // equals what was paid (the employee sum taken by magnitude), no variance is reported.
    const Money totalDue = due.Total - due.EmpeeVariance - due.EmperVariance;
    if (totalDue == row.SumEmployerCpf + Abs(row.SumEmployeeCpf)) {
        row.Variance = row.EmpeeVariance = row.EmperVariance = Money();
    } else if (row.EmpeeVariance > Money()) {
        const Money dEe = due.Employee - row.SumEmployeeCpf;
        const Money dEr = due.Employer - row.SumEmployerCpf;
        row.EmpeeVariance =
            Abs(dEe) > row.EmpeeVariance ? Abs(row.EmpeeVariance + dEe) : row.EmpeeVariance + dEe;
        row.EmperVariance = row.EmperVariance - dEr;
        row.Variance = row.EmperVariance + Abs(row.EmpeeVariance);
    }
}

void TDataModule2::MonthlyExcess(const ExcessRow& row, Money v, Money cpfMax, Due& due) const {
    Money allocated;
    bool first = true;
    for (const ExcessMonth& m : row.Months) {
        Money u;
        // When v > 0, each month takes its unpaid AW (AwWage - Paid) until v is used up, and the
        // last month takes only the remainder.
        if (v > Money()) {
            u = m.AwWage - m.Paid;
            if (v < allocated + u) u = v - allocated;
            allocated += u;
        } else {
            u = m.Paid;
            if (allocated + u <= cpfMax) {
                allocated += u;
                MonthDue(row, m, nullptr, due);
                continue;
            }
            u = first ? allocated + u - cpfMax : m.Paid;
            first = false;
            allocated += m.Paid;
        }
        MonthDue(row, m, &u, due);
        if (v > Money() && allocated > v) break;
    }
    // An absolute v from 1 to 3 dollars inclusive counts as no variance. For a positive v the
    // shares are negated, which makes the employee share positive and the employer share negative.
    const Money absV = Abs(v);
    if (absV >= Money::Dollars(1) && absV <= Money::Dollars(3)) {
        due.EmpeeVariance = due.EmperVariance = Money();
    } else if (v > Money()) {
        due.EmpeeVariance = -due.EmpeeVariance;
        due.EmperVariance = -due.EmperVariance;
    }
}

// Adds one month's due contributions to due and, when an excess is given, adds that excess's
// shares to the variances.
void TDataModule2::MonthDue(const ExcessRow& row, const ExcessMonth& m, const Money* excess,
                            Due& due) const {
    const double age = cpf::AgeAt(m.Period, row.Dob);
    QString key;
    const QString levy = row.FundLevy;
    if (levy == "CLASS1") {
        key = "S";
    } else if (levy == "COW" || levy == "CSM" || levy == "NPE" || levy == "PEN") {
        key = levy;
    } else if (levy == "PR_ER" || levy == "PR") {
        key = cpf::PrRateKey(cpf::AgeAt(m.Period, row.PrApproveDate), levy == "PR_ER");
        if (key.isEmpty()) return;  // before PR approval: no PR rates
    } else {
        return;
    }
    const QString year = cpf::RateLookupYear(m.Period, session_.IncomeYearText);
    const cpf::RateTable tableName = cpf::RateTableFor(m.Period);
    const auto table = rates_.find(tableName);
    const cpf::RateRow* rate =
        table == rates_.end() ? nullptr : cpf::FindRateRow(table->second, year, key, age);
    // A missing row is reported once per rate key and age band in each Compute, because each
    // Compute uses a fresh Due; the month then adds nothing.
    if (!rate) {
        const QString seen = key + QLatin1Char('\n') + cpf::AgeBandText(age);
        if (!due.MissingKeys.contains(seen)) {
            due.MissingKeys.insert(seen);
            due.MissingRates
                << cpf::MissingRate{m.Period, levy, key, age, cpf::RateTableName(tableName), year}
                       .Text();
        }
        return;
    }
    // The wage priced is the month's capped OW plus the AW actually paid, and the same wage picks
    // the band.
    const Money w = Min(m.OwWage, cpf::PeriodLimit("OWLIMIT", m.Period)) + m.Paid;
    cpf::Band band = cpf::ChooseBand(*rate, w);
    // Only band 5 adds that month's voluntary percentages; for example, ER_VOL 2 adds 0.02 to R.
    if (band.Number == 5) {
        const auto vol = voluntary_.constFind(row.EmpNo + "\n" + m.Period);
        if (vol != voluntary_.constEnd()) {
            band.R += vol->first / 100;
            band.E += vol->second / 100;
        }
    }
    // The excess is priced with the band chosen for the month's wage: the employee share is
    // subtracted and the employer share added.
    if (excess) {
        const cpf::Contribution c = cpf::BandContribution(band, *excess);
        due.EmpeeVariance -= c.Employee;
        due.EmperVariance += c.Employer;
    }
    const cpf::Contribution c = cpf::BandContribution(band, w);
    // Total adds the employee share by its magnitude, while Employee keeps its sign.
    due.Total += Abs(c.Employee) + c.Employer;
    due.Employee += c.Employee;
    due.Employer += c.Employer;
}

}  // namespace ye::ir8a
