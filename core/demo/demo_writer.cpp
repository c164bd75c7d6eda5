// Writing one demo employee: master, progressions, bank, voluntary CPF, pay runs and CPF rows.

#include "data/batch_insert.h"
#include "demo/demo_model.h"

#include <cmath>
#include <map>

namespace ye::demo {

namespace {

// Wraps a Money value as a QVariant so it can sit in a BatchInsert row next to text, dates and
// plain numbers.
QVariant V(Money m) {
    return QVariant::fromValue(m);
}
// Text cells for row values; the const char* overload reads the literal as Latin-1.
QVariant T(const QString& s) {
    return s;
}
QVariant T(const char* s) {
    return QString::fromLatin1(s);
}
QVariant D(const QDate& d) {
    return d;
}

// Builds a table's column list from literals. The column order set here is the order in which
// every Add call in Write must give its values.
QStringList Cols(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* n : names) list << QString::fromLatin1(n);
    return list;
}

// Turns a pay run's one-character cycle into the text stored in each CYCLE column.
QString CycleText(char c) {
    return QString(QLatin1Char(c));
}

// The split of a month's mosque building and Mendaki fund deduction a (positive): the mosque
// part, the rest going to Mendaki.
Money MosquePart(Money a) {
    // The fixed tiers are checked from the highest down, so 16.00 or more always gives 10.75 and
    // 5.00 up to 12.49 gives 3.60.
    if (a >= Money::Cents(1600)) return Money::Cents(1075);
    if (a >= Money::Cents(1250)) return Money::Cents(800);
    if (a >= Money::Cents(500)) return Money::Cents(360);
    if (a >= Money::Cents(350)) return Money::Cents(225);
    // Below the lowest tier, half of a, rounded to two decimals, goes to Mendaki and the remainder
    // is the mosque part. For example, 3.00 gives 1.50 to each.
    return a - Money::FromRaw(a.Raw() / 2).RoundDecimals(2);
}

}  // namespace

// Holds one BatchInsert per target table, all on the same connection. Each constructor argument
// names the table and its columns, and the matching Add in Write lists its values in exactly that
// order. Adding, removing or moving a column here needs the same change to the value list there.
struct EmployeeWriter::Impl {
    explicit Impl(Connection& c)
        : Employee(c, "EMPLOYEE",
                   Cols({"EMP_NO",
                         "EMP_NAME",
                         "EMP_ALIAS",
                         "LAST_PAYMENT_DATE",
                         "IS_SEMI_MTH",
                         "PAY_TYPE",
                         "HIDE_WAGE",
                         "FUND_CLASS",
                         "EE_VOLNTRY_FUND",
                         "ER_VOLNTRY_FUND",
                         "SOCSO_CLASS",
                         "DAY_WORK_PERWEEK",
                         "HRS_WORK_PERYEAR",
                         "DOB",
                         "AGE",
                         "SEX",
                         "MARITAL_STATUS",
                         "SEX_TITLE",
                         "RFUND_CODE1",
                         "RFUND_CODE2",
                         "NATIONAL_CODE",
                         "BRANCH_CODE",
                         "DEPARTMENT_CODE",
                         "CATEGORY_CODE",
                         "COST_CENTRE_CODE",
                         "SECTION_CODE",
                         "OCCUPATION_CODE",
                         "BANK_ID",
                         "BANK_BRANCH_CODE",
                         "HIRED_DATE",
                         "LEN_OF_SVS_MTH",
                         "LEN_OF_SVS_YRS",
                         "TERMINATION_DATE",
                         "CONFIRM_DUE_DATE",
                         "NEW_IC",
                         "PASSPORT_NO",
                         "IS_EA_OLD",
                         "FUND_AC_NO",
                         "INCOME_TAX_AC_NO",
                         "EMP_PASS_AC_NO",
                         "PR_APPROVE_DATE",
                         "EMAIL_AC_NO",
                         "REMARK1",
                         "PAY_GROUP",
                         "CATEGORY",
                         "FUND_LEVY",
                         "ADDR1",
                         "ADDR2",
                         "ADDR3",
                         "POSTAL_CODE",
                         "ADDRO1",
                         "ADDRO2",
                         "ADDRO3",
                         "OPOSTAL_CODE",
                         "COMPANY_CODE",
                         "EE_VOL",
                         "ER_VOL",
                         "BATCH_NO",
                         "SUPERVISOR_CODE"})),
          Progression(
              c, "EMP_PROS",
              Cols({"EMP_CODE", "PAY_EFFECTIVE_DATE", "CODE", "PROGRESSION_DATE", "COST_CENTRE",
                    "DEPARTMENT", "CATEGORY", "OCCUPATION", "SECTION", "OLD_SALARY",
                    "INCREMENT_AMT", "NEW_SALARY", "COMPANY", "GROSS_WAGE", "PERCENT"})),
          Bank(c, "EMP_BNK", Cols({"EMP_NO", "BANK_ID", "BANK_BRANCH", "BANK_AC_NO"})),
          Voluntary(c, "EMPVOL", Cols({"EMP_NO", "PERIOD", "EE_VOL", "ER_VOL"})),
          Header(c, "P_HTRX", Cols({"PERIOD",
                                    "CYCLE",
                                    "EMPCODE",
                                    "PAYDAY",
                                    "DAILY_RATE",
                                    "HOURLY_RATE",
                                    "BASIC",
                                    "NPL_AMT",
                                    "ABSENT_AMT",
                                    "LATENESS_AMT",
                                    "TOTAL_NPL",
                                    "CPFEMPEE",
                                    "CPFEMPER",
                                    "FWL",
                                    "SDF",
                                    "GROSS_WAGE",
                                    "CPF_WAGE",
                                    "NETT_WAGE",
                                    "OTAMT",
                                    "SHIFTAMT",
                                    "RESTAMT",
                                    "TOTAL_ALLOWANCE",
                                    "TOTAL_DEDUCTION",
                                    "ANLV_CUR",
                                    "ANLV_YTD",
                                    "ANLV_BAL",
                                    "SICKLV_CUR",
                                    "SICKLV_YTD",
                                    "SICKLV_BAL",
                                    "TOTAL_CPF",
                                    "NVC",
                                    "BASICNVC",
                                    "USERID",
                                    "DEPARTMENT",
                                    "COSTCENTE",
                                    "CATEGORY",
                                    "COMPANY",
                                    "VOLCPFEE",
                                    "VOLCPFER",
                                    "CHEQAMT",
                                    "BANKAMT",
                                    "CASHAMT",
                                    "CHEQNO",
                                    "S_FWL",
                                    "S_SDF",
                                    "S_CPFWAGE",
                                    "S_CPFEMPEE",
                                    "S_CPFEMPER"})),
          Lines(c, "P_DTRXAW",
                Cols({"PERIOD", "CYCLE", "EMPCODE", "ALLW_DED_CODE", "NO", "AMOUNT", "RATE",
                      "FREQUENCY"})),
          Overtime(c, "P_DTRXOT", Cols({"PERIOD", "CYCLE", "EMPCODE", "OTTYPE", "OTAMT"})),
          Shift(c, "P_DTRXSF", Cols({"PERIOD", "CYCLE", "EMPCODE", "SHIFT_STATUS", "SHIFTAMT"})),
          RestDay(c, "P_DTRXRD", Cols({"PERIOD", "CYCLE", "EMPCODE", "RESTDAY_TYPE", "AMOUNT"})),
          NoPay(c, "P_DTRXND",
                Cols({"PERIOD", "CYCLE", "EMPCODE", "NPL_DAY_TYPE", "RATE", "AMOUNT"})),
          YearToDate(
              c, "YTDEMPL",
              Cols({"EMPCODE",        "PERIOD",      "CYCLE",      "CPFOWWAGE",  "CPFAWWAGE",
                    "ACTUAL_AW_PAID", "OWCPFEMPEE",  "OWCPFEMPER", "AWCPFEMPEE", "AWCPFEMPER",
                    "EmployeeCPF",    "EmployerCPF", "BONUSP",     "BONUSPEE",   "BONUSPER",
                    "NSPDAILY",       "NSPRATE",     "OTWAGE",     "NPLWAGE",    "NPLDAY",
                    "ABSENTDAY",      "WORKDAY"})),
          Bonus(c, "EMPBONUS",
                Cols({"EMPCODE", "PERIOD", "CYCLE", "BONUS", "EMPLOYEECPF", "EMPLOYERCPF", "BONUSP",
                      "AWCPFEMPEE", "AWCPFEMPER", "ACT_AWCPFEMPEE", "ACT_AWCPFEMPER"})),
          Fund(c, "CONTR_FUND",
               Cols({"YEAR", "EMP_NO", "CATEGORY", "CODE1_AMT", "CODE2_AMT", "TOTAL_AMT",
                     "EMP_NAME"})) {}

    // Write fills these in a fixed order: the employee, progressions, bank, voluntary rates, then
    // per-run header, line, overtime, shift, rest day, no-pay, year-to-date and bonus rows, and
    // last the yearly fund row.
    BatchInsert Employee, Progression, Bank, Voluntary, Header, Lines, Overtime, Shift, RestDay,
        NoPay, YearToDate, Bonus, Fund;
};

// Impl is created once per writer, so every Write call on it adds rows through the same batch
// inserters.
EmployeeWriter::EmployeeWriter(Connection& c) : d_(std::make_unique<Impl>(c)) {}
// The destructor is defaulted here, where Impl is a complete type, which std::unique_ptr<Impl>
// requires.
EmployeeWriter::~EmployeeWriter() = default;

// Writes every table row for one employee and the given pay runs. Each row is built directly from
// the Employee and PayRun fields, and no lookups are made on the connection.
void EmployeeWriter::Write(const Employee& e, const std::vector<PayRun>& runs) {
    const QDate yearEnd(IncomeYear, 12, 31);
    // Service is measured up to the termination date when one is set, otherwise up to the last day
    // of the income year.
    const QDate serviceEnd = e.Terminated.isValid() ? e.Terminated : yearEnd;
    // Converts days into months on a 365-day year, and clamps a negative span to zero when the
    // hire date is after serviceEnd. For example, 730 days gives 730 / 365 * 12 = 24 months.
    const double serviceMonths = std::max<qint64>(0, e.Hired.daysTo(serviceEnd)) / 365.0 * 12.0;
    int age = IncomeYear - e.Dob.year();
    if (QDate(IncomeYear, e.Dob.month(), std::min(e.Dob.day(), 28)) > yearEnd) --age;
    QDate lastPayment;
    // The latest period end among the runs becomes LAST_PAYMENT_DATE. With no runs it stays a
    // default-constructed, invalid QDate.
    for (const auto& run : runs) lastPayment = std::max(lastPayment, run.PeriodEnd());
    // Only citizens and permanent residents count as national, which decides whether the NRIC also
    // goes into FUND_AC_NO.
    const bool national = e.Res == Residency::Citizen || e.Res == Residency::PermanentResident;

    // One EMPLOYEE row. IS_SEMI_MTH is "T" only for pay group MID, and RFUND_CODE2 is "COMC" only
    // with a community chest flag. Service months are rounded to four decimals and years to two,
    // so 30 months gives 2.5 years. The confirmation due date is three months after hire.
    d_->Employee.Add({T(e.EmpNo),
                      T(e.Name),
                      T(e.Alias),
                      D(lastPayment),
                      T(e.PayGroup == QLatin1String("MID") ? "T" : "F"),
                      T("MONTHLY"),
                      T(e.HideWage ? "T" : "F"),
                      T(""),
                      e.VoluntaryEmployeePercent,
                      e.VoluntaryEmployerPercent,
                      0,
                      5.5,
                      2288,
                      D(e.Dob),
                      age,
                      T(QString(e.Sex)),
                      T(e.Marital),
                      T(e.Title),
                      T(e.FundCode),
                      T(e.CommunityChest ? "COMC" : ""),
                      T(e.Nationality),
                      T(e.Branch),
                      T(e.Department),
                      T(e.CategoryCode),
                      T(e.CostCentre),
                      T(e.Section),
                      T(e.Occupation),
                      T(e.BankId),
                      T(e.BankBranch),
                      D(e.Hired),
                      std::round(serviceMonths * 10000) / 10000,
                      std::round(serviceMonths / 12.0 * 100) / 100,
                      D(e.Terminated),
                      D(e.Hired.addMonths(3)),
                      T(e.Nric),
                      T(e.Passport),
                      T(e.ForeignAddress ? "F" : ""),
                      T(national ? e.Nric : QString()),
                      T(e.TaxRef),
                      T(e.PassNo),
                      D(e.PrApproved),
                      T(e.Email),
                      T(e.Director ? "DIRECTOR" : ""),
                      T(e.PayGroup),
                      T(e.CpfCategory),
                      T(e.FundLevy),
                      T(e.Addr1),
                      T(e.Addr2),
                      T(e.Addr3),
                      T(e.Postal),
                      T(e.OAddr1),
                      T(e.OAddr2),
                      T(e.OAddr3),
                      T(e.OPostal),
                      T(""),
                      V(Money()),
                      V(Money()),
                      T(""),
                      T("")});

    // One EMP_PROS row per progression, with the same date used as both the effective and the
    // progression date. The new salary is written as NEW_SALARY and again as GROSS_WAGE.
    for (const auto& p : e.Progressions) {
        const Money increment = p.NewSalary - p.OldSalary;
        // A zero old salary gives 0 percent instead of dividing by zero. For example, 2000 rising
        // to 2200 gives an increment of 200 and a PERCENT of 10.00, rounded to two decimals.
        const double percent =
            p.OldSalary.IsZero() ? 0.0 : increment.ToDouble() * 100.0 / p.OldSalary.ToDouble();
        d_->Progression.Add({T(e.EmpNo), D(p.Date), T(p.Code), D(p.Date), T(e.CostCentre),
                             T(e.Department), T(e.CategoryCode), T(p.Occupation), T(e.Section),
                             V(p.OldSalary), V(increment), V(p.NewSalary), T(""), V(p.NewSalary),
                             V(Money::FromDouble(std::round(percent * 100) / 100))});
    }
    // Every employee gets exactly one bank row, even when the bank fields are empty.
    d_->Bank.Add({T(e.EmpNo), T(e.BankId), T(e.BankBranch), T(e.BankAccount)});
    // Rows are written only when at least one voluntary percentage is nonzero. That gives 24 rows,
    // with periods such as "202403" built from the year and the zero-padded month. Each percentage
    // is stored as a Money amount of that many dollars.
    if (e.VoluntaryEmployeePercent || e.VoluntaryEmployerPercent) {
        // Percentages of the wage, one row per month of the income year and the next.
        for (int y : {IncomeYear, NextYear})
            for (int m = 1; m <= 12; ++m)
                d_->Voluntary.Add({T(e.EmpNo),
                                   T(QStringLiteral("%1%2").arg(y).arg(m, 2, 10, QLatin1Char('0'))),
                                   V(Money::Dollars(e.VoluntaryEmployeePercent)),
                                   V(Money::Dollars(e.VoluntaryEmployerPercent))});
    }

    // A std::map keeps the periods in sorted order and merges several runs of the same period into
    // one sum.
    std::map<QString, Money> mosque;  // period -> MBMF deduction of the income year
    for (const auto& run : runs) {
        const QString period = run.Period();
        const QString cycle = CycleText(run.Cycle);
        // CPF_WAGE is OW plus AW only when the run paid some CPF, otherwise zero.
        const bool cpfPaid = !run.CpfEmployee.IsZero() || !run.CpfEmployer.IsZero();
        // For pass type WP nothing goes to the bank and the whole nett becomes CASHAMT. For every
        // other pass type the whole nett is BANKAMT and cash is zero.
        const Money paidInBank = e.PassType == QLatin1String("WP") ? Money() : run.Nett;
        Money lateness;
        // LATENESS_AMT is the sum of all LATE lines in the run.
        for (const auto& l : run.Lines)
            if (l.Code == QLatin1String("LATE")) lateness += l.Amount;
        // One P_HTRX row per run. The employee CPF and employee voluntary CPF are stored negated,
        // while the employer amounts stay positive. NPL_AMT and TOTAL_NPL both carry run.Npl, and
        // the leave columns are zero.
        d_->Header.Add({T(period),
                        T(cycle),
                        T(e.EmpNo),
                        run.PayDays,
                        V(run.DailyRate),
                        V(run.HourlyRate),
                        V(run.Basic),
                        V(run.Npl),
                        V(Money()),
                        V(lateness),
                        V(run.Npl),
                        V(-run.CpfEmployee),
                        V(run.CpfEmployer),
                        V(run.Fwl),
                        V(run.Sdf),
                        V(run.Gross),
                        V(cpfPaid ? run.Ow + run.Aw : Money()),
                        V(run.Nett),
                        V(run.OtAmount),
                        V(run.ShiftAmount),
                        V(run.RestAmount),
                        V(run.TotalAllowance),
                        V(run.TotalDeduction),
                        0.0,
                        0.0,
                        0.0,
                        0.0,
                        0.0,
                        0.0,
                        V(run.CpfEmployee + run.CpfEmployer),
                        V(Money()),
                        V(Money()),
                        T("PAYADM"),
                        T(e.Department),
                        T(e.CostCentre),
                        T(e.CategoryCode),
                        T(""),
                        V(-run.VolEmployee),
                        V(run.VolEmployer),
                        V(Money()),
                        V(paidInBank),
                        V(run.Nett - paidInBank),
                        V(Money()),
                        V(Money()),
                        V(Money()),
                        V(Money()),
                        V(Money()),
                        V(Money())});
        // Line numbers restart at 1 for each run and follow the order of run.Lines. AMOUNT and
        // RATE both hold the line amount, with a FREQUENCY of 1.
        int no = 0;
        for (const auto& l : run.Lines) {
            d_->Lines.Add({T(period), T(cycle), T(e.EmpNo), T(l.Code), ++no, V(l.Amount),
                           V(l.Amount), V(Money::Dollars(1))});
            // Only MOSQ lines from runs in the income year feed the fund summary, so runs of
            // NextYear are left out.
            if (l.Code == QLatin1String("MOSQ") && run.Year == IncomeYear)
                mosque[period] += l.Amount;
        }
        for (const auto& o : run.Overtime)
            d_->Overtime.Add(
                {T(period), T(cycle), T(e.EmpNo), T(QString::number(o.Type)), V(o.Amount)});
        for (const auto& s : run.Shift)
            d_->Shift.Add({T(period), T(cycle), T(e.EmpNo), s.Type, V(s.Amount)});
        for (const auto& rd : run.RestDay)
            d_->RestDay.Add({T(period), T(cycle), T(e.EmpNo), rd.Type, V(rd.Amount)});
        // A no-pay row is written only when the run has no-pay leave, always with type 1, the
        // daily rate and the no-pay amount.
        if (!run.Npl.IsZero())
            d_->NoPay.Add({T(period), T(cycle), T(e.EmpNo), 1, V(run.DailyRate), V(run.Npl)});

        // The period's voluntary CPF sits on its portion row, with the OW and AW portions.
        Money volEe, volEr;
        // Only the portion row sums the voluntary CPF of every run in the same year and month,
        // itself included, so 10 and 15 in one month put 25 on that row. The other rows of that
        // month keep zero.
        if (run.PortionRow)
            for (const auto& other : runs)
                if (other.Year == run.Year && other.Month == run.Month) {
                    volEe += other.VolEmployee;
                    volEr += other.VolEmployer;
                }
        // OW, AW and the AW subject to CPF are filled only for a CPF employee. The contribution
        // portions are written either way.
        const bool cpf = e.Cpf();
        d_->YearToDate.Add({T(e.EmpNo),
                            T(period),
                            T(cycle),
                            V(cpf ? run.Ow : Money()),
                            V(cpf ? run.Aw : Money()),
                            V(cpf ? run.AwSubject : Money()),
                            V(-run.OwPortionEe),
                            V(run.OwPortionEr),
                            V(-run.AwPortionEe),
                            V(run.AwPortionEr),
                            V(-run.CpfEmployee),
                            V(run.CpfEmployer),
                            V(run.BonusP),
                            V(run.BonusP.IsZero() ? Money() : -run.CpfEmployee),
                            V(Money()),
                            V(-volEe),
                            V(volEr),
                            V(run.OtAmount),
                            V(run.Npl),
                            run.NplDays,
                            0.0,
                            run.PayDays});
        // A bonus row appears only for runs with a nonzero BONUSP. It repeats the employee CPF
        // negated and the employer CPF, first as doubles and then as Money.
        if (!run.BonusP.IsZero())
            d_->Bonus.Add({T(e.EmpNo), T(period), T(cycle), run.BonusP.ToDouble(),
                           (-run.CpfEmployee).ToDouble(), run.CpfEmployer.ToDouble(), T("T"),
                           (-run.AwPortionEe).ToDouble(), run.AwPortionEr.ToDouble(),
                           V(-run.CpfEmployee), V(run.CpfEmployer)});
    }
    // At most one CONTR_FUND row per employee, for the income year, written only when any MOSQ
    // deduction was collected.
    if (!mosque.empty()) {
        Money code1, total;
        for (const auto& [period, c] : mosque) {
            // Negates each period's summed deduction so that MosquePart gets the positive amount
            // its tiers are written for. For example, periods of -16.00 and -5.00 give mosque
            // parts of 10.75 and 3.60. That makes CODE1_AMT 14.35, TOTAL_AMT 21.00 and CODE2_AMT
            // 6.65.
            const Money a = -c;
            total += a;
            code1 += MosquePart(a);
        }
        d_->Fund.Add({T(QString::number(IncomeYear)), T(e.EmpNo), T("MOSQ"), V(code1),
                      V(total - code1), V(total), T(e.Name)});
    }
}

}  // namespace ye::demo
