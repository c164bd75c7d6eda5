/*
 * Reads the inputs of a CPF recalculation from the database and writes its results back.
 * LoadCpfSetup reads what a whole run shares: year parameters, the CPFNEW and CPFNEW2 rate rows,
 * cycle flags and pay-group dates. LoadEmployeeGroup reads one group of employees at a time, first
 * their EMPLOYEE rows and run headers, then the lines, year-to-date rows, voluntary amounts,
 * back-dated sums and bonus keys that attach to them. Every select goes through Reader, which
 * binds each value as text and reads columns by position. CpfWriter prepares its fixed statements
 * once, and Save writes one employee's results, touching only rows that changed.
 */
#include "cpf/cpf_store.h"

#include "data/dialect.h"
#include "data/fetch.h"
#include "data/query.h"
#include "data/row_writer.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace ye::cpf {

namespace {

// A forward-only select over many rows, read by column position. Values are bound as texts.
class Reader {
public:
    // A failure in prepare or exec throws DbError with the store's message, so a bad statement
    // stops the load before any row is read.
    Reader(Connection& c, const QString& sql, const QMap<QString, QString>& params)
        : q_(c.Database()) {
        // Forward-only lets the driver stream rows without keeping earlier ones for scrolling
        // back.
        q_.setForwardOnly(true);
        // PostgreSQL amounts come as exact decimal texts; SQLite stores them as binary floats.
        q_.setNumericalPrecisionPolicy(c.Kind() == StoreKind::Postgres ? QSql::HighPrecision
                                                                       : QSql::LowPrecisionDouble);
        if (!q_.prepare(sql)) throw DbError(StoreErrorText(q_.lastError()));
        for (auto it = params.begin(); it != params.end(); ++it)
            q_.bindValue(QLatin1Char(':') + it.key(), c.SqlDialect().BindText(it.value()));
        if (!q_.exec()) throw DbError(StoreErrorText(q_.lastError()));
    }
    bool Next() { return FetchNext(q_); }
    // Callers look positions up once before their loop. A missing column throws instead of
    // returning -1, so a changed table fails at once rather than reading the wrong column.
    int Col(const QString& name) const {
        const int i = q_.record().indexOf(name);
        if (i < 0) throw DbError(QStringLiteral("column %1 missing from the result").arg(name));
        return i;
    }
    QString Text(int i) const { return Dialect::ReadText(q_.value(i)); }
    Money Amount(int i) const {
        try {
            return Dialect::ReadMoney(q_.value(i));
        } catch (const MoneyOverflow&) {
            // Read again as a row: that throws the message naming the column and employee.
            const QSqlRecord record = q_.record();
            return Row(record).Amount(record.fieldName(i));
        }
    }
    // A null value reads as 0.
    double Float(int i) const { return q_.value(i).toDouble(); }
    QDate Date(int i) const { return Dialect::ReadDate(q_.value(i)); }

private:
    QSqlQuery q_;
};

// An empty cycle becomes a space, so a key made of period and cycle always has one character after
// the period.
QChar CycleOf(const QString& text) {
    return text.isEmpty() ? QLatin1Char(' ') : text.at(0);
}

void LoadYears(Connection& c, const QStringList& years, CpfSetup& setup) {
    // Placeholders :Y0, :Y1 and so on, one per year; the same params and IN clause serve every
    // query below.
    QMap<QString, QString> params;
    QStringList holders;
    for (int i = 0; i < years.size(); ++i) {
        params.insert(QStringLiteral("Y%1").arg(i), years[i]);
        holders << QStringLiteral(":Y%1").arg(i);
        // Creates an entry for every requested year, so a year without rows in any table is still
        // present, with HasPaypara1 and HasIr8apara never set here.
        setup.Years[years[i]];
    }
    const QString in =
        QStringLiteral(" IN (") + holders.join(QStringLiteral(", ")) + QStringLiteral(")");
    {
        Reader r(
            c,
            QStringLiteral("SELECT YEAR, RESTDAY_FUND, DEDUCT_MID_CPF FROM PAYPARA1 WHERE YEAR") +
                in,
            params);
        const int year = r.Col("YEAR"), rest = r.Col("RESTDAY_FUND"), mid = r.Col("DEDUCT_MID_CPF");
        while (r.Next()) {
            YearSetup& y = setup.Years[r.Text(year)];
            // A second PAYPARA1 row of the same year overwrites the values of the first.
            y.HasPaypara1 = true;
            y.RestdayFund = r.Text(rest);
            y.DeductMidCpf = r.Text(mid);
        }
    }
    {
        Reader r(c,
                 QStringLiteral("SELECT YEAR, PAID_1997_1998, BONUS_PERIOD, IS_CONVERTED, "
                                "CONVERTPERIOD, BONUS_PAID_1999 "
                                "FROM IR8APARA WHERE YEAR") +
                     in,
                 params);
        const int year = r.Col("YEAR"), paid = r.Col("PAID_1997_1998"),
                  bonusPeriod = r.Col("BONUS_PERIOD"), converted = r.Col("IS_CONVERTED"),
                  convertPeriod = r.Col("CONVERTPERIOD"), paid1999 = r.Col("BONUS_PAID_1999");
        while (r.Next()) {
            YearSetup& y = setup.Years[r.Text(year)];
            y.HasIr8apara = true;
            y.Paid19971998 = r.Text(paid);
            y.BonusPeriod = r.Text(bonusPeriod);
            y.IsConverted = r.Text(converted);
            y.ConvertPeriod = r.Text(convertPeriod);
            y.BonusPaid1999 = r.Text(paid1999);
        }
    }
    {
        Reader r(c,
                 QStringLiteral("SELECT YEAR, ALLOW_CODE, IS_FUND FROM ALLOWNCE WHERE YEAR") + in,
                 params);
        // QMap::insert replaces, so when a code repeats within a year the last row read gives its
        // fund.
        const int year = r.Col("YEAR"), code = r.Col("ALLOW_CODE"), fund = r.Col("IS_FUND");
        while (r.Next()) setup.Years[r.Text(year)].AllowanceFund.insert(r.Text(code), r.Text(fund));
    }
    // Overtime and shift types: the first row of a type in (YEAR, type, description) order.
    struct TypeRow {
        QString Year;
        int Type;
        QString Desc;
        QString Fund;
    };
    // The in-memory sort gives the order named above. try_emplace then keeps the first row of each
    // (year, type), and the first row of a year, which has its lowest type, also gives
    // FirstOvertimeFund or FirstShiftFund.
    auto loadTypes = [&](const QString& table, const QString& typeCol, const QString& descCol,
                         bool overtime) {
        Reader r(c,
                 QStringLiteral("SELECT YEAR, %1, %2, IS_FUND FROM %3 WHERE YEAR")
                         .arg(typeCol, descCol, table) +
                     in,
                 params);
        const int year = r.Col("YEAR"), type = r.Col(typeCol), desc = r.Col(descCol),
                  fund = r.Col("IS_FUND");
        std::vector<TypeRow> rows;
        // The type column is read as a number and cut to int, so 3 and 3.0 land on the same type.
        while (r.Next())
            rows.push_back(
                {r.Text(year), static_cast<int>(r.Float(type)), r.Text(desc), r.Text(fund)});
        std::stable_sort(rows.begin(), rows.end(), [](const TypeRow& a, const TypeRow& b) {
            if (a.Year != b.Year) return a.Year < b.Year;
            if (a.Type != b.Type) return a.Type < b.Type;
            return a.Desc < b.Desc;
        });
        // firstSeen is local to each call, so overtime and shift types record their first row per
        // year separately.
        QSet<QString> firstSeen;
        for (const TypeRow& t : rows) {
            YearSetup& y = setup.Years[t.Year];
            auto& byType = overtime ? y.OvertimeFund : y.ShiftFund;
            byType.try_emplace(t.Type, t.Fund);
            if (!firstSeen.contains(t.Year)) {
                firstSeen.insert(t.Year);
                (overtime ? y.FirstOvertimeFund : y.FirstShiftFund) = t.Fund;
            }
        }
    };
    loadTypes(QStringLiteral("PPARA_OT"), QStringLiteral("OTTYPE"), QStringLiteral("OT_DESC"),
              true);
    loadTypes(QStringLiteral("PPARA_SF"), QStringLiteral("SHIFT_STATUS"),
              QStringLiteral("SHIFT_DESC"), false);
}

std::vector<RateRow> LoadRates(Connection& c, RateTable table) {
    std::vector<RateRow> rows;
    // RateTableName returns one of three fixed names, so the SQL built here names one of three
    // tables.
    Reader r(c, QStringLiteral("SELECT * FROM ") + RateTableName(table), {});
    // Every column is looked up by name before the first row is read, so a table lacking any band
    // column throws DbError before anything is loaded.
    const int year = r.Col("YEAR"), cat = r.Col("CPF_CAT"), ageType = r.Col("CPF_AGE_TYPE"),
              from = r.Col("AGE_FROM"), to = r.Col("AGE_TO");
    // Positions per band; index n is band n + 1, as in RateRow.
    int salaryTo[5], er[4], ee[4], addEr[4], addEe[4], minusEr[4], minusEe[4];
    for (int n = 0; n < 5; ++n) salaryTo[n] = r.Col(QStringLiteral("SALARY_TO%1").arg(n + 1));
    for (int n = 0; n < 4; ++n) {
        const QString s = QStringLiteral("S%1_").arg(n + 1);
        er[n] = r.Col(s + QStringLiteral("ER%"));
        ee[n] = r.Col(s + QStringLiteral("EE%"));
        addEr[n] = r.Col(s + QStringLiteral("ADD_ER"));
        addEe[n] = r.Col(s + QStringLiteral("ADD_EE"));
        minusEr[n] = r.Col(s + QStringLiteral("MINUS_ER"));
        minusEe[n] = r.Col(s + QStringLiteral("MINUS_EE"));
    }
    const int s5Er = r.Col("S5_ER_OW"), s5Ee = r.Col("S5_AW_EE"), maxEr = r.Col("S5_MAXWAGE_ER"),
              maxEe = r.Col("S5_MAXWAGE_EE");
    while (r.Next()) {
        RateRow row;
        row.Year = r.Text(year);
        row.Category = r.Text(cat);
        row.AgeType = r.Text(ageType);
        row.AgeFrom = r.Float(from);
        row.AgeTo = r.Float(to);
        for (int n = 0; n < 5; ++n) row.SalaryTo[n] = r.Amount(salaryTo[n]);
        for (int n = 0; n < 4; ++n) {
            row.Er[n] = r.Float(er[n]);
            row.Ee[n] = r.Float(ee[n]);
            row.AddEr[n] = r.Amount(addEr[n]);
            row.AddEe[n] = r.Amount(addEe[n]);
            row.MinusEr[n] = r.Amount(minusEr[n]);
            row.MinusEe[n] = r.Amount(minusEe[n]);
        }
        row.S5ErOw = r.Float(s5Er);
        row.S5AwEe = r.Float(s5Ee);
        row.S5MaxWageEr = r.Amount(maxEr);
        row.S5MaxWageEe = r.Amount(maxEe);
        rows.push_back(std::move(row));
    }
    // FindRateRow's binary search relies on this order.
    SortRateRows(rows);
    return rows;
}

// The periods :P1 to :P2 of a column, written so that the store reads by the employee index
// of the table instead of scanning every employee's runs of the periods for each group.
QString PeriodRange(const QString& column) {
    // SUBSTR keeps the first six characters, so only the YYYYMM part of the column is compared.
    return QStringLiteral("SUBSTR(%1, 1, 6) BETWEEN :P1 AND :P2").arg(column);
}

QMap<QString, QString> RangeParams(const QString& lo, const QString& hi, const QString& first,
                                   const QString& last) {
    // LO and HI bound the employee numbers, P1 and P2 the periods.
    return {{QStringLiteral("LO"), lo},
            {QStringLiteral("HI"), hi},
            {QStringLiteral("P1"), first},
            {QStringLiteral("P2"), last}};
}

}  // namespace

CpfSetup LoadCpfSetup(Connection& c, const QStringList& years, const QString& firstPeriod,
                      const QString& lastPeriod) {
    CpfSetup setup;
    LoadYears(c, years, setup);
    setup.Rates[RateTable::CpfNew] = LoadRates(c, RateTable::CpfNew);
    setup.Rates[RateTable::CpfNew2] = LoadRates(c, RateTable::CpfNew2);
    const QMap<QString, QString> periods{{QStringLiteral("P1"), firstPeriod},
                                         {QStringLiteral("P2"), lastPeriod}};
    {
        Reader r(c,
                 QStringLiteral(
                     "SELECT PERIOD, CYCLE, FLAG FROM CYCLE WHERE PERIOD BETWEEN :P1 AND :P2"),
                 periods);
        // Keyed by the period followed by the cycle's first character; try_emplace keeps the first
        // row when a period and cycle repeat.
        const int period = r.Col("PERIOD"), cycle = r.Col("CYCLE"), flag = r.Col("FLAG");
        while (r.Next())
            setup.CycleFlags.try_emplace(r.Text(period) + CycleOf(r.Text(cycle)), r.Text(flag));
    }
    {
        Reader r(c,
                 QStringLiteral(
                     "SELECT PAY_GROUP, YEAR, PERIOD, START_DATE, MID_DATE, END_DATE FROM PGRP_TRX "
                     "WHERE PERIOD BETWEEN :P1 AND :P2 ORDER BY PAY_GROUP, PERIOD, YEAR"),
                 periods);
        const int group = r.Col("PAY_GROUP"), period = r.Col("PERIOD"), start = r.Col("START_DATE"),
                  mid = r.Col("MID_DATE"), end = r.Col("END_DATE");
        // Rows arrive ordered by PAY_GROUP, PERIOD, YEAR, so try_emplace keeps the lowest YEAR for
        // each group and period. PayGroupDates takes start, end, then mid, which is not the
        // select's order.
        while (r.Next())
            setup.PayGroups.try_emplace({r.Text(group), r.Text(period)},
                                        PayGroupDates{r.Date(start), r.Date(end), r.Date(mid)});
    }
    return setup;
}

// True as soon as one distinct CYCLE of the periods starts with a character of cycles. Empty
// cycles never match, and an empty cycles string gives false.
bool HasPayRuns(Connection& c, const QString& firstPeriod, const QString& lastPeriod,
                const QString& cycles) {
    Reader r(c,
             QStringLiteral("SELECT DISTINCT CYCLE FROM P_HTRX WHERE PERIOD BETWEEN :P1 AND :P2"),
             {{QStringLiteral("P1"), firstPeriod}, {QStringLiteral("P2"), lastPeriod}});
    while (r.Next()) {
        const QString cycle = r.Text(0);
        if (!cycle.isEmpty() && cycles.contains(cycle.at(0))) return true;
    }
    return false;
}

std::vector<EmployeeCpfData> LoadEmployeeGroup(Connection& c, const QStringList& empNos,
                                               const QString& firstPeriod,
                                               const QString& lastPeriod) {
    std::vector<EmployeeCpfData> group;
    // An empty list reads nothing.
    if (empNos.isEmpty()) return group;
    QHash<QString, int> wanted;
    // Each number's position in empNos. loaded is indexed by it, so the result keeps the order of
    // empNos.
    for (int i = 0; i < empNos.size(); ++i) wanted.insert(empNos[i], i);
    std::vector<std::optional<EmployeeCpfData>> loaded(empNos.size());
    // The first and last numbers bound every query of the group, so empNos must be in ascending
    // order as the store compares texts. Numbers between them that are not in the list are read
    // and skipped.
    const QString lo = empNos.first();
    const QString hi = empNos.last();
    const QMap<QString, QString> range = RangeParams(lo, hi, firstPeriod, lastPeriod);
    const QMap<QString, QString> empRange{{QStringLiteral("LO"), lo}, {QStringLiteral("HI"), hi}};

    {
        Reader r(
            c,
            QStringLiteral(
                "SELECT EMP_NO, CATEGORY, FUND_LEVY, PAY_GROUP, IS_SEMI_MTH, DOB, PR_APPROVE_DATE, "
                "TERMINATION_DATE, HIRED_DATE, LAST_PAYMENT_DATE, ER_VOLNTRY_FUND, EE_VOLNTRY_FUND "
                "FROM EMPLOYEE WHERE EMP_NO BETWEEN :LO AND :HI"),
            empRange);
        const int no = r.Col("EMP_NO"), cat = r.Col("CATEGORY"), levy = r.Col("FUND_LEVY"),
                  pg = r.Col("PAY_GROUP"), semi = r.Col("IS_SEMI_MTH"), dob = r.Col("DOB"),
                  pr = r.Col("PR_APPROVE_DATE"), term = r.Col("TERMINATION_DATE"),
                  hired = r.Col("HIRED_DATE"), last = r.Col("LAST_PAYMENT_DATE"),
                  erVol = r.Col("ER_VOLNTRY_FUND"), eeVol = r.Col("EE_VOLNTRY_FUND");
        while (r.Next()) {
            auto w = wanted.constFind(r.Text(no));
            if (w == wanted.constEnd()) continue;
            EmployeeCpfData e;
            CpfEmployee& m = e.Employee;
            m.EmpNo = r.Text(no);
            // Category and fund levy are trimmed, so padded values compare as their bare text.
            m.Category = r.Text(cat).trimmed();
            m.FundLevy = r.Text(levy).trimmed();
            m.PayGroup = r.Text(pg);
            m.IsSemiMonthly = r.Text(semi);
            m.Dob = r.Date(dob);
            m.PrApproveDate = r.Date(pr);
            m.TerminationDate = r.Date(term);
            m.HiredDate = r.Date(hired);
            m.LastPaymentDate = r.Date(last);
            m.ErVoluntaryFund = r.Float(erVol);
            m.EeVoluntaryFund = r.Float(eeVol);
            loaded[*w] = std::move(e);
        }
    }
    // Gives nullptr for a number outside the list or one without an EMPLOYEE row, so every later
    // row of such an employee is dropped.
    auto find = [&](const QString& empNo) -> EmployeeCpfData* {
        auto w = wanted.constFind(empNo);
        if (w == wanted.constEnd() || !loaded[*w]) return nullptr;
        return &*loaded[*w];
    };

    {
        // Run headers must be read before any line, because allowances and typed lines attach only
        // to a run already present.
        Reader r(c,
                 QStringLiteral("SELECT PERIOD, CYCLE, EMPCODE, BASIC, TOTAL_NPL, CPFEMPEE, "
                                "CPFEMPER, CPF_WAGE, OTAMT, "
                                "SHIFTAMT, RESTAMT FROM P_HTRX "
                                "WHERE EMPCODE BETWEEN :LO AND :HI AND ") +
                     PeriodRange(QStringLiteral("PERIOD")),
                 range);
        const int period = r.Col("PERIOD"), cycle = r.Col("CYCLE"), emp = r.Col("EMPCODE"),
                  basic = r.Col("BASIC"), npl = r.Col("TOTAL_NPL"), ee = r.Col("CPFEMPEE"),
                  er = r.Col("CPFEMPER"), wage = r.Col("CPF_WAGE"), ot = r.Col("OTAMT"),
                  sf = r.Col("SHIFTAMT"), rest = r.Col("RESTAMT");
        while (r.Next()) {
            EmployeeCpfData* e = find(r.Text(emp));
            if (!e) continue;
            PayRun run;
            run.Period = r.Text(period);
            run.Cycle = CycleOf(r.Text(cycle));
            run.Basic = r.Amount(basic);
            run.TotalNpl = r.Amount(npl);
            run.CpfEmployee = r.Amount(ee);
            run.CpfEmployer = r.Amount(er);
            run.CpfWage = r.Amount(wage);
            run.OtAmount = r.Amount(ot);
            run.ShiftAmount = r.Amount(sf);
            run.RestAmount = r.Amount(rest);
            const QString key = EmployeeCpfData::Key(run.Period, run.Cycle);
            e->Runs.emplace(key, std::move(run));
        }
    }
    {
        Reader r(
            c,
            QStringLiteral("SELECT PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT FROM P_DTRXAW "
                           "WHERE EMPCODE BETWEEN :LO AND :HI AND PERIOD BETWEEN :P1 AND :P2"),
            range);
        const int period = r.Col("PERIOD"), cycle = r.Col("CYCLE"), emp = r.Col("EMPCODE"),
                  code = r.Col("ALLW_DED_CODE"), amount = r.Col("AMOUNT");
        while (r.Next()) {
            EmployeeCpfData* e = find(r.Text(emp));
            if (!e) continue;
            // A line whose run header was not read is dropped.
            if (PayRun* run = e->Run(r.Text(period), CycleOf(r.Text(cycle))))
                run->Allowances.push_back({r.Text(code), r.Amount(amount)});
        }
    }
    // Overtime, shift and rest-day lines are indexed by period first; they are reached through
    // their run headers, read by employee number, each line by its full key. The line's
    // employee number is matched to an expression of the header's so that the store does not
    // widen the match into the whole employee range of the group for every header.
    auto loadTyped = [&](const QString& table, const QString& typeCol, const QString& amountCol,
                         std::vector<TypedAmount> PayRun::*lines) {
        Reader r(
            c,
            QStringLiteral(
                "SELECT d.PERIOD, d.CYCLE, d.EMPCODE, d.%1, d.%2 FROM P_HTRX h CROSS JOIN %3 d "
                "WHERE d.PERIOD = h.PERIOD AND d.CYCLE = h.CYCLE AND d.EMPCODE = h.EMPCODE || '' "
                "AND h.EMPCODE BETWEEN :LO AND :HI AND ")
                    .arg(typeCol, amountCol, table) +
                PeriodRange(QStringLiteral("h.PERIOD")),
            range);
        // Columns are read by position, in select order: 0 period, 1 cycle, 2 employee, 3 type, 4
        // amount.
        while (r.Next()) {
            EmployeeCpfData* e = find(r.Text(2));
            if (!e) continue;
            if (PayRun* run = e->Run(r.Text(0), CycleOf(r.Text(1)))) {
                const Money amount = r.Amount(4);
                // lines is null only for rest days, which keep the amount alone. A type text is
                // trimmed and converted to int, giving 0 when it is not a number.
                if (lines)
                    (run->*lines)
                        .push_back({static_cast<int>(r.Text(3).trimmed().toInt()), amount});
                else
                    run->RestDays.push_back(amount);
            }
        }
    };
    loadTyped(QStringLiteral("P_DTRXOT"), QStringLiteral("OTTYPE"), QStringLiteral("OTAMT"),
              &PayRun::Overtime);
    loadTyped(QStringLiteral("P_DTRXSF"), QStringLiteral("SHIFT_STATUS"),
              QStringLiteral("SHIFTAMT"), &PayRun::Shifts);
    loadTyped(QStringLiteral("P_DTRXRD"), QStringLiteral("RESTDAY_TYPE"), QStringLiteral("AMOUNT"),
              nullptr);
    {
        Reader r(
            c,
            QStringLiteral(
                "SELECT EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, OWCPFEMPEE, "
                "OWCPFEMPER, AWCPFEMPEE, AWCPFEMPER, EMPLOYEECPF, EMPLOYERCPF, BONUSP, BONUSPEE, "
                "BONUSPER, NSPDAILY, NSPRATE FROM YTDEMPL "
                "WHERE EMPCODE BETWEEN :LO AND :HI AND PERIOD BETWEEN :P1 AND :P2"),
            range);
        const int emp = r.Col("EMPCODE"), period = r.Col("PERIOD"), cycle = r.Col("CYCLE"),
                  ow = r.Col("CPFOWWAGE"), aw = r.Col("CPFAWWAGE"), paid = r.Col("ACTUAL_AW_PAID"),
                  owEe = r.Col("OWCPFEMPEE"), owEr = r.Col("OWCPFEMPER"),
                  awEe = r.Col("AWCPFEMPEE"), awEr = r.Col("AWCPFEMPER"), ee = r.Col("EMPLOYEECPF"),
                  er = r.Col("EMPLOYERCPF"), bp = r.Col("BONUSP"), bpEe = r.Col("BONUSPEE"),
                  bpEr = r.Col("BONUSPER"), daily = r.Col("NSPDAILY"), rate = r.Col("NSPRATE");
        while (r.Next()) {
            EmployeeCpfData* e = find(r.Text(emp));
            if (!e) continue;
            YtdRow row;
            row.Period = r.Text(period);
            row.Cycle = CycleOf(r.Text(cycle));
            YtdAmounts& a = row.Amounts;
            a.CpfOwWage = r.Amount(ow);
            a.CpfAwWage = r.Amount(aw);
            a.ActualAwPaid = r.Amount(paid);
            a.OwCpfEmployee = r.Amount(owEe);
            a.OwCpfEmployer = r.Amount(owEr);
            a.AwCpfEmployee = r.Amount(awEe);
            a.AwCpfEmployer = r.Amount(awEr);
            a.EmployeeCpf = r.Amount(ee);
            a.EmployerCpf = r.Amount(er);
            a.Bonusp = r.Amount(bp);
            a.BonusEmployee = r.Amount(bpEe);
            a.BonusEmployer = r.Amount(bpEr);
            a.NspDaily = r.Amount(daily);
            a.NspRate = r.Amount(rate);
            // Stored keeps a copy of the amounts as read, and InStore marks the row as present.
            // Save compares Amounts with Stored to write only changed columns.
            row.Stored = a;
            row.InStore = true;
            const QString key = EmployeeCpfData::Key(row.Period, row.Cycle);
            e->Ytd.emplace(key, std::move(row));
        }
    }
    {
        Reader r(c,
                 QStringLiteral("SELECT EMP_NO, PERIOD, EE_VOL, ER_VOL FROM EMPVOL "
                                "WHERE EMP_NO BETWEEN :LO AND :HI AND PERIOD BETWEEN :P1 AND :P2 "
                                "ORDER BY EMP_NO, PERIOD"),
                 range);
        while (r.Next()) {
            EmployeeCpfData* e = find(r.Text(0));
            // Rows come ordered by EMP_NO and PERIOD, so try_emplace keeps the first row of a
            // repeated period.
            if (e) e->Voluntary.try_emplace(r.Text(1), VoluntaryRow{r.Amount(2), r.Amount(3)});
        }
    }
    {
        // One BackDated per employee and PPERIOD: the sums of the CPFTRX rows whose PERIOD comes
        // before their PPERIOD. GROUP BY yields one row per key, so the assignment never meets a
        // duplicate.
        Reader r(
            c,
            QStringLiteral(
                "SELECT EMPCODE, PPERIOD, SUM(CPFWAGE) AS CPFWAGE, SUM(CPFEE) AS CPFEE, SUM(CPFER) "
                "AS CPFER "
                "FROM CPFTRX WHERE EMPCODE BETWEEN :LO AND :HI AND PPERIOD BETWEEN :P1 AND :P2 "
                "AND PERIOD < PPERIOD GROUP BY EMPCODE, PPERIOD"),
            range);
        while (r.Next()) {
            EmployeeCpfData* e = find(r.Text(0));
            if (e)
                e->BackDatedByPeriod[r.Text(1)] = BackDated{r.Amount(2), r.Amount(3), r.Amount(4)};
        }
    }
    {
        Reader r(c,
                 QStringLiteral("SELECT EMPCODE, PERIOD, CYCLE FROM EMPBONUS "
                                "WHERE EMPCODE BETWEEN :LO AND :HI AND PERIOD BETWEEN :P1 AND :P2"),
                 range);
        while (r.Next()) {
            // Only keys are kept; Save uses them to tell rows to update from rows to insert.
            EmployeeCpfData* e = find(r.Text(0));
            if (e) e->StoredEmpBonus.push_back(EmployeeCpfData::Key(r.Text(1), CycleOf(r.Text(2))));
        }
    }
    // Numbers without an EMPLOYEE row leave an empty slot and are left out of the result.
    for (auto& entry : loaded)
        if (entry) group.push_back(std::move(*entry));
    return group;
}

// The three fixed statements are prepared once per writer and rebound for every row. The YTDEMPL
// updates depend on which columns changed and are prepared on first use in Save.
CpfWriter::CpfWriter(Connection& c) : c_(c), deleteYtd_(c), updateCpfWage_(c), clearEmpBonus_(c) {
    deleteYtd_.Prepare(
        QStringLiteral("DELETE FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C"));
    updateCpfWage_.Prepare(QStringLiteral(
        "UPDATE P_HTRX SET CPF_WAGE = :W WHERE PERIOD = :P AND CYCLE = :C AND EMPCODE = :E"));
    // The recalculation owns only the CPF columns of EMPBONUS: BONUS and the rest belong to
    // the payroll (the IR8S reads BONUS for the bonus adjustment of additional wages).
    clearEmpBonus_.Prepare(
        QStringLiteral("UPDATE EMPBONUS SET ACT_AWCPFEMPEE = :EE, ACT_AWCPFEMPER = :ER "
                       "WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C"));
}

CpfWriter::~CpfWriter() = default;

namespace {
// Every statement of Save goes through here, so the first failure throws and the rest of the
// employee's writes do not happen.
void Run(SqlQuery& q) {
    if (!q.Exec()) throw DbError(q.LastError());
}
}  // namespace

// processedRun tells whether a period and cycle belong to this recalculation; EMPBONUS rows of
// other runs are left as they are. Writes go in order: YTD rows, CPF_WAGE of run headers,
// EMPBONUS, then MEMO.
void CpfWriter::Save(const EmployeeCpfData& e,
                     const std::function<bool(const QString&, QChar)>& processedRun) {
    const QString& emp = e.Employee.EmpNo;
    for (const auto& [key, row] : e.Ytd) {
        const YtdAmounts& a = row.Amounts;
        // A stored row that died or was recreated is deleted first. A recreated row is then
        // inserted whole below; a dead one goes no further.
        if (row.InStore && (!row.Alive || row.Recreated)) {
            deleteYtd_.BindText("E", emp)
                .BindText("P", row.Period)
                .BindText("C", QString(row.Cycle));
            Run(deleteYtd_);
        }
        if (!row.Alive) continue;
        // New and recreated rows are inserted with all their columns, so no update follows them.
        if (!row.InStore || row.Recreated) {
            InsertRow(c_, QStringLiteral("YTDEMPL"),
                      {{"EMPCODE", emp},
                       {"PERIOD", row.Period},
                       {"CYCLE", QString(row.Cycle)},
                       {"CPFOWWAGE", QVariant::fromValue(a.CpfOwWage)},
                       {"CPFAWWAGE", QVariant::fromValue(a.CpfAwWage)},
                       {"OWCPFEMPEE", QVariant::fromValue(a.OwCpfEmployee)},
                       {"OWCPFEMPER", QVariant::fromValue(a.OwCpfEmployer)},
                       {"AWCPFEMPEE", QVariant::fromValue(a.AwCpfEmployee)},
                       {"AWCPFEMPER", QVariant::fromValue(a.AwCpfEmployer)},
                       {"EMPLOYEECPF", QVariant::fromValue(a.EmployeeCpf)},
                       {"EMPLOYERCPF", QVariant::fromValue(a.EmployerCpf)},
                       {"BONUSP", QVariant::fromValue(a.Bonusp)},
                       {"BONUSPEE", QVariant::fromValue(a.BonusEmployee)},
                       {"BONUSPER", QVariant::fromValue(a.BonusEmployer)},
                       {"NSPDAILY", QVariant::fromValue(a.NspDaily)},
                       {"NSPRATE", QVariant::fromValue(a.NspRate)}});
            continue;
        }
        // Unchanged amounts write nothing.
        if (a == row.Stored) continue;
        // Thirteen columns, so one bit per column fits in an unsigned mask.
        const std::pair<const char*, Money YtdAmounts::*> columns[] = {
            {"CPFOWWAGE", &YtdAmounts::CpfOwWage},
            {"CPFAWWAGE", &YtdAmounts::CpfAwWage},
            {"OWCPFEMPEE", &YtdAmounts::OwCpfEmployee},
            {"OWCPFEMPER", &YtdAmounts::OwCpfEmployer},
            {"AWCPFEMPEE", &YtdAmounts::AwCpfEmployee},
            {"AWCPFEMPER", &YtdAmounts::AwCpfEmployer},
            {"EMPLOYEECPF", &YtdAmounts::EmployeeCpf},
            {"EMPLOYERCPF", &YtdAmounts::EmployerCpf},
            {"BONUSP", &YtdAmounts::Bonusp},
            {"BONUSPEE", &YtdAmounts::BonusEmployee},
            {"BONUSPER", &YtdAmounts::BonusEmployer},
            {"NSPDAILY", &YtdAmounts::NspDaily},
            {"NSPRATE", &YtdAmounts::NspRate}};
        // Bit i is set for each changed column. If only EMPLOYEECPF (6) and EMPLOYERCPF (7)
        // changed, mask is 192 and the statement sets EMPLOYEECPF = :V6, EMPLOYERCPF = :V7.
        unsigned mask = 0;
        QStringList sets;
        for (unsigned i = 0; i < std::size(columns); ++i)
            if (a.*columns[i].second != row.Stored.*columns[i].second) {
                mask |= 1u << i;
                sets << QStringLiteral("%1 = :V%2").arg(QLatin1String(columns[i].first)).arg(i);
            }
        if (mask == 0) continue;
        // One prepared UPDATE per combination of changed columns, kept in updateYtd_ for the
        // writer's lifetime, so later employees with the same changes reuse it.
        auto& update = updateYtd_[mask];
        if (!update) {
            update = std::make_unique<SqlQuery>(c_);
            update->Prepare("UPDATE YTDEMPL SET " + sets.join(", ") +
                            " WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C");
        }
        for (unsigned i = 0; i < std::size(columns); ++i)
            if (mask & (1u << i))
                update->BindMoney(QStringLiteral("V%1").arg(i), a.*columns[i].second);
        update->BindText("E", emp).BindText("P", row.Period).BindText("C", QString(row.Cycle));
        Run(*update);
    }
    for (const auto& [key, run] : e.Runs) {
        // CPF_WAGE is written only for runs given a new wage that differs from the one read.
        if (!run.NewCpfWage || *run.NewCpfWage == run.CpfWage) continue;
        updateCpfWage_.BindMoney("W", *run.NewCpfWage)
            .BindText("P", run.Period)
            .BindText("C", QString(run.Cycle))
            .BindText("E", emp);
        Run(updateCpfWage_);
    }
    // Rows of the processed runs keep their payroll columns: their CPF columns are cleared, or
    // set for the runs whose bonus share was computed; rows of new runs are added.
    QSet<QString> stored;
    // Keys are read back as a six-character period with the cycle character at position 6, the
    // form CycleOf guarantees.
    for (const QString& key : e.StoredEmpBonus) {
        const QString period = key.left(6);
        const QChar cycle = key.at(6);
        if (!processedRun(period, cycle)) continue;
        stored.insert(key);
        const auto it = e.EmpBonus.find(key);
        // A processed run without a computed bonus share gets both CPF columns set to NULL.
        if (it == e.EmpBonus.end())
            clearEmpBonus_.Bind("EE", QVariant()).Bind("ER", QVariant());
        else
            clearEmpBonus_.BindMoney("EE", it->second.Employee)
                .BindMoney("ER", it->second.Employer);
        clearEmpBonus_.BindText("E", emp).BindText("P", period).BindText("C", QString(cycle));
        Run(clearEmpBonus_);
    }
    // Keys already updated above are skipped; every other computed share is inserted as a new row.
    for (const auto& [key, bonus] : e.EmpBonus) {
        if (stored.contains(key)) continue;
        InsertRow(c_, QStringLiteral("EMPBONUS"),
                  {{"EMPCODE", emp},
                   {"PERIOD", key.left(6)},
                   {"CYCLE", key.mid(6, 1)},
                   {"ACT_AWCPFEMPEE", QVariant::fromValue(bonus.Employee)},
                   {"ACT_AWCPFEMPER", QVariant::fromValue(bonus.Employer)}});
    }
    // The employee's warning of this run replaces his earlier one; other employees' rows (of
    // other users' selections) stay.
    Execute(c_, QStringLiteral("DELETE FROM MEMO WHERE EMPCODE = :E"), {{"E", emp}});
    // The delete above runs even when there is no memo, so an employee with no warning in this run
    // loses his old one.
    if (!e.Memo.isEmpty())
        InsertRow(c_, QStringLiteral("MEMO"), {{"EMPCODE", emp}, {"MEMO", e.Memo}});
}

}  // namespace ye::cpf
