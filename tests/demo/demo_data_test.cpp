// The demo company's data are believable: the invariants a payroll of 2014 keeps, on both
// stores; one seed gives one company; the file is replaced whole or not at all.

#include "app/passwords.h"
#include "data/catalogue.h"
#include "data/query.h"
#include "data/schema.h"
#include "demo/demo_cpf.h"
#include "demo/demo_generator.h"
#include "tests/support/test_store.h"
#include "util/id_numbers.h"
#include "tests/support/cli_runner.h"

#include <QDir>
#include <QFile>
#include <map>
#include <set>

using namespace ye;
using namespace ye::demo;
using ye::test::TempDir;

namespace {

// The employee count every DemoData test generates. Later checks compare against it: the 40
// identity rows, the 39 distinct identity numbers, the EMP_PROS floor and the more-than-400 CPF
// months.
constexpr int SmallCompany = 40;

// The fields of one EMPLOYEE row that the employment-window and CPF checks need.
// PayOnlyInsideEmployment treats an invalid Terminated date as an employee still in service.
struct EmployeeRow {
    QDate Dob, Hired, Terminated, PrApproved;
    QString FundLevy, Category;
    int VolEe = 0, VolEr = 0;
};

// Reads every employee into a map keyed by EMP_NO, so a later row with the same number would
// replace an earlier one. The voluntary fund columns are read as floats and truncated to whole
// numbers.
std::map<QString, EmployeeRow> ReadEmployees(Connection& c) {
    std::map<QString, EmployeeRow> out;
    for (const Row& r : SelectRows(c, "SELECT * FROM EMPLOYEE"))
        out[r.Text("EMP_NO")] = {r.Date("DOB"),
                                 r.Date("HIRED_DATE"),
                                 r.Date("TERMINATION_DATE"),
                                 r.Date("PR_APPROVE_DATE"),
                                 r.Text("FUND_LEVY"),
                                 r.Text("CATEGORY"),
                                 static_cast<int>(r.Float("EE_VOLNTRY_FUND")),
                                 static_cast<int>(r.Float("ER_VOLNTRY_FUND"))};
    return out;
}

// Every table's rows as sorted text lines: what "the same database" means for the tests.
QStringList TableContents(Connection& c) {
    QStringList lines;
    for (const auto& t : CompanyTables()) {
        QStringList rows;
        // Each table's rows are collected and sorted on their own before being appended. The
        // result then does not depend on the order SELECT returns rows, while tables keep the
        // order CompanyTables gives them.
        for (const Row& r : SelectRows(c, "SELECT * FROM " + QuoteName(t.Name))) {
            QStringList fields;
            for (int i = 0; i < r.Record().count(); ++i) fields << r.Record().value(i).toString();
            // Each line is prefixed with the table name, so equal field values in two different
            // tables still produce distinct lines.
            rows << t.Name + "|" + fields.join('|');
        }
        rows.sort();
        lines << rows;
    }
    return lines;
}

// Fixture for the DemoData tests. TestCompany supplies a fresh company database per test, and
// SetUp fills it with 40 employees from seed 77. summary_ keeps the generator's report, which the
// tests use for the pay-run count and the users list.
class DemoData : public ye::test::TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // If the base setup skipped the test or failed, there is no usable Db(), so the fill is
        // not attempted.
        if (IsSkipped() || HasFatalFailure()) return;
        DemoOptions o;
        o.Employees = SmallCompany;
        o.Seed = 77;
        SilentProgress progress;
        summary_ = FillDemoCompany(Db(), o, progress);
    }
    DemoSummary summary_;
};

// Every employee's identity number and income tax number must pass check-letter validation.
// Employees with FUND_LEVY "NONE" must hold a FIN and the rest an NRIC. The 2014 company
// registration must be a valid local-company UEN, and the one re-hired person must share a single
// tax number across two records.
TEST_P(DemoData, IdNumbersCarryValidCheckLetters) {
    int checked = 0;
    for (const Row& r :
         SelectRows(Db(), "SELECT EMP_NO, NEW_IC, INCOME_TAX_AC_NO, FUND_LEVY FROM EMPLOYEE")) {
        const QString id = r.Text("NEW_IC");
        EXPECT_TRUE(IsValidNricOrFin(id))
            << r.Text("EMP_NO").toStdString() << " " << id.toStdString();
        EXPECT_TRUE(IsValidNricOrFin(r.Text("INCOME_TAX_AC_NO"))) << r.Text("EMP_NO").toStdString();
        if (r.Text("FUND_LEVY") == "NONE")
            EXPECT_TRUE(IsValidFin(id)) << id.toStdString();
        else
            EXPECT_TRUE(IsValidNric(id)) << id.toStdString();
        ++checked;
    }
    // Counting the rows makes the test fail if the loop saw more or fewer employees than were
    // generated.
    EXPECT_EQ(checked, SmallCompany);
    const QString uen =
        SelectOne(Db(), "SELECT CO_REG FROM PAYPARA1 WHERE \"year\" = '2014'").Text("CO_REG");
    EXPECT_TRUE(IsValidUenLocalCompany(uen)) << uen.toStdString();
    // The re-hired person: two employee numbers, one income tax number.
    const Row merge = SelectOne(Db(), "SELECT EMP_NO1, EMP_NO2 FROM EMPMERGE");
    const auto ids =
        SelectRows(Db(), "SELECT INCOME_TAX_AC_NO FROM EMPLOYEE WHERE EMP_NO IN (:A, :B)",
                   {{"A", merge.Text("EMP_NO1")}, {"B", merge.Text("EMP_NO2")}});
    // ASSERT rather than EXPECT, so ids[1] is never read when fewer than two employee rows came
    // back.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].Text("INCOME_TAX_AC_NO"), ids[1].Text("INCOME_TAX_AC_NO"));
    // With 40 employees and one person on two records, 39 distinct identity numbers remain. Every
    // other person therefore has an identity number of their own.
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(DISTINCT NEW_IC) AS N FROM EMPLOYEE").Int("N"),
              SmallCompany - 1);
}

TEST_P(DemoData, MailPasswordsAreLeftForTheUserToGenerate) {
    // Foreigners on work passes are among the employees; E_PASS (the password of their
    // mailed forms) holds nothing of theirs.
    EXPECT_GT(
        SelectOne(Db(), "SELECT COUNT(*) AS N FROM EMPLOYEE WHERE FUND_LEVY = 'NONE'").Int("N"), 0);
    // Each employee with a non-empty E_PASS is reported as a separate failure naming the employee,
    // so one run lists all offenders. The count check above keeps the test from passing with no
    // foreigners at all.
    const auto set = SelectRows(Db(), "SELECT EMP_NO, E_PASS FROM EMPLOYEE WHERE E_PASS <> ''");
    for (const Row& r : set)
        ADD_FAILURE() << r.Text("EMP_NO").toStdString()
                      << " E_PASS=" << r.Text("E_PASS").toStdString();
}

TEST_P(DemoData, EveryPayCodeExistsForItsYearAndEveryTaxLineIsPaid) {
    // The left join keeps pay rows whose code has no ALLOWNCE row for the year. That year is the
    // first four characters of PERIOD, which is YYYYMM; each such code and period becomes one
    // failure.
    const auto missing = SelectRows(
        Db(),
        "SELECT DISTINCT P_DTRXAW.ALLW_DED_CODE, P_DTRXAW.PERIOD FROM P_DTRXAW "
        "LEFT JOIN ALLOWNCE ON ALLOWNCE.ALLOW_CODE = P_DTRXAW.ALLW_DED_CODE AND "
        "ALLOWNCE.\"year\" = SUBSTR(P_DTRXAW.PERIOD, 1, 4) WHERE ALLOWNCE.ALLOW_CODE IS NULL");
    for (const Row& r : missing)
        ADD_FAILURE() << "no ALLOWNCE row for " << r.Text("ALLW_DED_CODE").toStdString() << " in "
                      << r.Text("PERIOD").toStdString();
    // Collects every IS_TAX value of a 2014 code that occurs in pay rows. The float column is
    // turned into an integer string so it can be matched against the literal list below.
    std::set<QString> paidLines;
    for (const Row& r : SelectRows(
             Db(), "SELECT DISTINCT ALLOWNCE.IS_TAX FROM P_DTRXAW, ALLOWNCE WHERE "
                   "ALLOWNCE.ALLOW_CODE = P_DTRXAW.ALLW_DED_CODE AND ALLOWNCE.\"year\" = '2014'"))
        paidLines.insert(QString::number(static_cast<int>(r.Float("IS_TAX"))));
    // Each listed tax line must be reached by at least one 2014 pay row; a missing one is reported
    // by its number.
    for (const char* line : {"1", "2", "3", "4", "41", "5", "61", "62", "6", "9", "71", "72", "73",
                             "74", "75", "12", "0", "99"})
        EXPECT_TRUE(paidLines.count(line)) << "no pay line of tax line " << line;
    // Each listed code must appear in at least one pay row. This check is not limited to 2014.
    for (const char* code : {"BONUSP", "CDAC", "SINDA", "MOSQ", "EUCF", "COMC", "NSP"})
        EXPECT_GT(SelectOne(Db(), "SELECT COUNT(*) AS N FROM P_DTRXAW WHERE ALLW_DED_CODE = :C",
                            {{"C", code}})
                      .Int("N"),
                  0)
            << code;
}

// For every pay-run header, the employee must have been hired by the run's cutoff and must not
// have left before the month began.
TEST_P(DemoData, PayOnlyInsideEmployment) {
    const auto employees = ReadEmployees(Db());
    int runs = 0;
    for (const Row& r : SelectRows(Db(), "SELECT PERIOD, CYCLE, EMPCODE FROM P_HTRX")) {
        const QString period = r.Text("PERIOD");
        // PERIOD is YYYYMM, so "201402" gives a start of 1 Feb 2014 and, one line down, an end of
        // 28 Feb 2014.
        const QDate start(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
        const QDate end(start.year(), start.month(), start.daysInMonth());
        // at() throws for a pay run whose EMPCODE is not in EMPLOYEE, which fails the test.
        const auto& e = employees.at(r.Text("EMPCODE"));
        // A mid-month run ('M') needs the hire date no later than the 15th (start plus 14 days,
        // e.g. 15 Feb). Any other cycle only needs hiring by the month's last day.
        EXPECT_LE(e.Hired, r.Text("CYCLE") == "M" ? start.addDays(14) : end)
            << r.Text("EMPCODE").toStdString() << " " << period.toStdString();
        if (e.Terminated.isValid()) {
            EXPECT_GE(e.Terminated, start)
                << r.Text("EMPCODE").toStdString() << " " << period.toStdString();
        }
        ++runs;
    }
    // Every header is counted, so the total must equal the PayRuns the generator reported.
    EXPECT_EQ(runs, summary_.PayRuns);
}

// Pairs each P_HTRX header with its YTDEMPL row by employee, period and cycle, then checks that
// they agree run by run. It also checks that the monthly totals across all cycles agree.
TEST_P(DemoData, YearToDateRowsAgreeWithThePayRuns) {
    std::map<QString, Row> ytd;
    for (const Row& r : SelectRows(Db(), "SELECT * FROM YTDEMPL"))
        ytd[r.Text("EMPCODE") + r.Text("PERIOD") + r.Text("CYCLE")] = r;
    std::map<QString, Money> periodPaid, periodPortions, periodVoluntary, periodNsp;
    int headers = 0;
    for (const Row& h : SelectRows(Db(), "SELECT * FROM P_HTRX")) {
        ++headers;
        const QString key = h.Text("EMPCODE") + h.Text("PERIOD") + h.Text("CYCLE");
        // ASSERT stops the test here, before ytd.at() below could throw on a missing key.
        ASSERT_TRUE(ytd.count(key)) << key.toStdString();
        const Row& y = ytd.at(key);
        EXPECT_EQ(y.Amount("EmployeeCPF"), h.Amount("CPFEMPEE")) << key.toStdString();
        EXPECT_EQ(y.Amount("EmployerCPF"), h.Amount("CPFEMPER")) << key.toStdString();
        // Headers store employee CPF as a negative deduction and employer CPF as a positive
        // amount. The messages name the sign that broke the rule.
        EXPECT_LE(h.Amount("CPFEMPEE"), Money())
            << "employee CPF is negative " << key.toStdString();
        EXPECT_GE(h.Amount("CPFEMPER"), Money())
            << "employer CPF is positive " << key.toStdString();
        EXPECT_LE(y.Amount("ACTUAL_AW_PAID"), y.Amount("CPFAWWAGE")) << key.toStdString();
        // The wage split is compared only for runs that carry some CPF.
        const bool paid = !h.Amount("CPFEMPEE").IsZero() || !h.Amount("CPFEMPER").IsZero();
        if (paid) {
            EXPECT_EQ(h.Amount("CPF_WAGE"), y.Amount("CPFOWWAGE") + y.Amount("CPFAWWAGE"))
                << key.toStdString();
        }
        // Despite its name, this key is employee plus period, so all cycles of one employee month
        // add into the same totals.
        const QString period = h.Text("EMPCODE") + h.Text("PERIOD");
        // Employer minus a negative employee amount gives the month's total contribution: CPFEMPER
        // 340 and CPFEMPEE −200 add 540.
        periodPaid[period] += h.Amount("CPFEMPER") - h.Amount("CPFEMPEE");
        // The ordinary and additional portions, combined with the same signs as the header, must
        // add up to the same month total.
        periodPortions[period] += y.Amount("OWCPFEMPER") + y.Amount("AWCPFEMPER") -
                                  y.Amount("OWCPFEMPEE") - y.Amount("AWCPFEMPEE");
        periodVoluntary[period] += h.Amount("VOLCPFER") - h.Amount("VOLCPFEE");
        // Per employee month, NSPRATE minus NSPDAILY in YTDEMPL must equal VOLCPFER minus VOLCPFEE
        // in the headers.
        periodNsp[period] += y.Amount("NSPRATE") - y.Amount("NSPDAILY");
    }
    // The ASSERT above proves every header has a YTDEMPL row. With unique keys, equal counts
    // therefore mean no YTDEMPL row lacks a header.
    EXPECT_EQ(headers, static_cast<int>(ytd.size())) << "a YTDEMPL row without its pay run";
    for (const auto& [period, paid] : periodPaid) {
        EXPECT_EQ(periodPortions[period], paid) << "OW and AW portions of " << period.toStdString();
        EXPECT_EQ(periodNsp[period], periodVoluntary[period])
            << "voluntary CPF of " << period.toStdString();
    }
}

// CPF of every employee and month recomputed from the pay rows by the 2014 rules: ordinary
// wages to $5,000 a month, additional wages to $85,000 less the year's capped ordinary wages,
// the rates of the age band and class. What was paid beyond that must have been refunded.
TEST_P(DemoData, CpfMatchesThe2014RatesForAgeBandAndWage) {
    const auto employees = ReadEmployees(Db());
    // IS_FUND marks a code's amounts as ordinary ('O') or additional ('A') wages. An empty value
    // becomes 'N', which add below ignores.
    std::map<QString, char> fund;  // code + year -> IS_FUND
    for (const Row& r : SelectRows(Db(), "SELECT ALLOW_CODE, \"year\", IS_FUND FROM ALLOWNCE"))
        fund[r.Text("ALLOW_CODE") + r.Text("year")] =
            r.Text("IS_FUND").isEmpty() ? 'N' : r.Text("IS_FUND")[0].toLatin1();
    // Overtime and shift types are keyed by year plus type number, and their fund kinds are read
    // from the first character of IS_FUND.
    std::map<QString, char> otFund, sfFund;
    for (const Row& r : SelectRows(Db(), "SELECT \"year\", OTTYPE, IS_FUND FROM PPARA_OT"))
        otFund[r.Text("year") + QString::number(r.Int("OTTYPE"))] = r.Text("IS_FUND")[0].toLatin1();
    for (const Row& r : SelectRows(Db(), "SELECT \"year\", SHIFT_STATUS, IS_FUND FROM PPARA_SF"))
        sfFund[r.Text("year") + QString::number(r.Int("SHIFT_STATUS"))] =
            r.Text("IS_FUND")[0].toLatin1();
    // Rest-day pay has a single fund kind per year, taken from PAYPARA1.
    std::map<QString, char> restFund;
    for (const Row& r : SelectRows(Db(), "SELECT \"year\", RESTDAY_FUND FROM PAYPARA1"))
        restFund[r.Text("year")] = r.Text("RESTDAY_FUND")[0].toLatin1();
    // Voluntary rates are truncated to whole percents before CpfContribution uses them.
    std::map<QString, std::pair<int, int>> voluntary;  // employee + period -> EE, ER percent
    for (const Row& r : SelectRows(Db(), "SELECT * FROM EMPVOL"))
        voluntary[r.Text("EMP_NO") + r.Text("PERIOD")] = {
            static_cast<int>(r.Amount("EE_VOL").ToDouble()),
            static_cast<int>(r.Amount("ER_VOL").ToDouble())};

    // One pay run's CPF-relevant sums. PaidEe and VolEe are negated from the header, so all paid
    // amounts here are positive.
    struct Run {
        char Cycle;
        Money Ow, Aw, PaidEe, PaidEr, VolEe, VolEr;
    };
    std::map<QString, std::map<QString, std::vector<Run>>> runs;  // employee -> period -> runs
    std::map<QString, Run*> byKey;
    for (const Row& h : SelectRows(Db(), "SELECT * FROM P_HTRX ORDER BY EMPCODE, PERIOD, CYCLE")) {
        // Ow starts as BASIC plus TOTAL_NPL and Aw starts at zero. add then raises both from the
        // detail tables.
        Run run{h.Text("CYCLE")[0].toLatin1(),
                h.Amount("BASIC") + h.Amount("TOTAL_NPL"),
                Money(),
                -h.Amount("CPFEMPEE"),
                h.Amount("CPFEMPER"),
                -h.Amount("VOLCPFEE"),
                h.Amount("VOLCPFER")};
        runs[h.Text("EMPCODE")][h.Text("PERIOD")].push_back(run);
    }
    for (auto& [emp, periods] : runs)
        for (auto& [period, list] : periods) {
            // Within a month, mid-month ('M') runs sort first, then 'E', then any other cycle. The
            // additional-wage ceiling is used up in this order below.
            std::sort(list.begin(), list.end(), [](const Run& a, const Run& b) {
                auto order = [](char c) { return c == 'M' ? 0 : c == 'E' ? 1 : 2; };
                return order(a.Cycle) < order(b.Cycle);
            });
            // Pointers are taken only after every vector is complete. A later push_back could move
            // the elements and leave these pointers dangling.
            for (auto& r : list) byKey[emp + period + QLatin1Char(r.Cycle)] = &r;
        }
    // Adds a detail row's amount to its run's ordinary or additional wages according to the fund
    // kind; any other kind stays out of CPF wages. byKey.at() throws, failing the test, for a
    // detail row without a matching header.
    auto add = [&](const Row& r, const QString& amountColumn, char f) {
        if (f == 'O')
            byKey.at(r.Text("EMPCODE") + r.Text("PERIOD") + r.Text("CYCLE"))->Ow +=
                r.Amount(amountColumn);
        if (f == 'A')
            byKey.at(r.Text("EMPCODE") + r.Text("PERIOD") + r.Text("CYCLE"))->Aw +=
                r.Amount(amountColumn);
    };
    for (const Row& r : SelectRows(Db(), "SELECT * FROM P_DTRXAW"))
        add(r, "AMOUNT", fund.at(r.Text("ALLW_DED_CODE") + r.Text("PERIOD").left(4)));
    for (const Row& r : SelectRows(Db(), "SELECT * FROM P_DTRXOT"))
        add(r, "OTAMT", otFund.at(r.Text("PERIOD").left(4) + r.Text("OTTYPE")));
    for (const Row& r : SelectRows(Db(), "SELECT * FROM P_DTRXSF"))
        add(r, "SHIFTAMT",
            sfFund.at(r.Text("PERIOD").left(4) + QString::number(r.Int("SHIFT_STATUS"))));
    for (const Row& r : SelectRows(Db(), "SELECT * FROM P_DTRXRD"))
        add(r, "AMOUNT", restFund.at(r.Text("PERIOD").left(4)));

    // Refunds are keyed by employee plus YEAR1, matching the employee-plus-year keys of overpaid
    // below.
    std::map<QString, std::pair<Money, Money>> refunds;
    for (const Row& r : SelectRows(Db(), "SELECT * FROM IRREFUND"))
        refunds[r.Text("EMPCODE") + r.Text("YEAR1")] = {r.Amount("EE_REFUND"),
                                                        r.Amount("ER_REFUND")};

    const Money owCeiling = Money::Dollars(5000);
    std::set<int> bandsSeen;
    int aboveOwCeiling = 0, awCapped = 0, months = 0;
    for (const auto& [emp, periods] : runs) {
        const EmployeeRow& e = employees.at(emp);
        // First pass: each year's additional-wage ceiling starts at $85,000 and loses each month's
        // ordinary wages capped at $5,000. Twelve months of $6,000 use 12 × $5,000 = $60,000,
        // leaving $25,000.
        std::map<QString, Money> yearCeiling;
        for (const auto& [period, list] : periods) {
            Money ow;
            for (const auto& r : list) ow += r.Ow;
            const QString year = period.left(4);
            if (!yearCeiling.count(year)) yearCeiling[year] = Money::Dollars(85000);
            // The clamp also keeps a negative month from raising the ceiling.
            yearCeiling[year] -= std::clamp(ow, Money(), owCeiling);
        }
        std::map<QString, std::pair<Money, Money>> overpaid;
        // Second pass, in map order. YYYYMM strings sort by date, so the ceiling is used up month
        // by month and, within a month, in the cycle order sorted above.
        for (const auto& [period, list] : periods) {
            const int y = period.left(4).toInt();
            const int m = period.mid(4, 2).toInt();
            const QString year = period.left(4);
            const CpfScheme scheme = SchemeFor(e.FundLevy, e.Category, e.PrApproved, y, m);
            const int band = CpfAgeBand(e.Dob, y, m);
            Money ow, aw, paidEe, paidEr, volEe, volEr;
            for (const auto& r : list) {
                ow += r.Ow;
                // Only the part of a run's additional wages still under the remaining ceiling
                // counts, never below zero. With $25,000 left, a $30,000 bonus gives $25,000 and
                // counts as capped.
                const Money subject = std::min(r.Aw, std::max(yearCeiling[year], Money()));
                if (subject < r.Aw && scheme != CpfScheme::None) ++awCapped;
                yearCeiling[year] -= subject;
                aw += subject;
                paidEe += r.PaidEe;
                paidEr += r.PaidEr;
                volEe += r.VolEe;
                volEr += r.VolEr;
                // Mid-month runs carry no CPF at all; the month's contribution comes from its
                // other runs.
                if (r.Cycle == 'M') {
                    EXPECT_TRUE(r.PaidEe.IsZero() && r.PaidEr.IsZero())
                        << "mid-month run " << emp.toStdString();
                }
            }
            if (ow > owCeiling && scheme != CpfScheme::None) ++aboveOwCeiling;
            // Total wages for the month are capped ordinary wages plus counted additional wages:
            // $6,000 ordinary and $2,000 additional give $7,000.
            const Money tw = std::clamp(ow, Money(), owCeiling) + aw;
            // The statutory shares without voluntary rates. The difference to withVoluntary is the
            // voluntary part the month should show.
            const CpfShares due = CpfContribution(scheme, band, tw);
            const auto vol = voluntary.count(emp + period) ? voluntary.at(emp + period)
                                                           : std::pair<int, int>{0, 0};
            const CpfShares withVoluntary =
                CpfContribution(scheme, band, tw, vol.first, vol.second);
            // Yearly excess of what was paid, less voluntary CPF, over the statutory shares. It
            // must equal that year's refund.
            overpaid[year].first += (paidEe - volEe) - due.Employee;
            overpaid[year].second += (paidEr - volEr) - due.Employer;
            const Money extraEe = (paidEe - volEe) - due.Employee;
            const Money extraEr = (paidEr - volEr) - due.Employer;
            // Voluntary amounts are checked only in months whose statutory part matches the rates
            // exactly.
            if (extraEe.IsZero() && extraEr.IsZero()) {
                EXPECT_EQ(volEe, withVoluntary.Employee - due.Employee)
                    << emp.toStdString() << " " << period.toStdString();
                EXPECT_EQ(volEr, withVoluntary.Employer - due.Employer)
                    << emp.toStdString() << " " << period.toStdString();
            }
            // A band counts only when it had a CPF scheme and non-zero wages, so each of bands 1
            // to 5 must actually have contributed.
            if (scheme != CpfScheme::None && !tw.IsZero()) bandsSeen.insert(band);
            ++months;
        }
        // An employee year with no IRREFUND row is compared against a zero refund.
        for (const auto& [year, extra] : overpaid) {
            const auto refund =
                refunds.count(emp + year) ? refunds.at(emp + year) : std::pair<Money, Money>{};
            EXPECT_EQ(extra.first, refund.first) << emp.toStdString() << " " << year.toStdString()
                                                 << ": employee CPF beyond the rates, less refunds";
            EXPECT_EQ(extra.second, refund.second)
                << emp.toStdString() << " " << year.toStdString()
                << ": employer CPF beyond the rates, less refunds";
        }
    }
    EXPECT_EQ(bandsSeen, (std::set<int>{1, 2, 3, 4, 5})) << "every age band pays CPF";
    EXPECT_GT(aboveOwCeiling, 0) << "someone above the ordinary wage ceiling";
    EXPECT_GT(awCapped, 0) << "someone above the additional wage ceiling";
    // The whole company has exactly one refund row, so exactly one employee year may be overpaid.
    EXPECT_EQ(refunds.size(), 1u);
    // More than 400 employee months must have been checked.
    EXPECT_GT(months, SmallCompany * 10);
}

TEST_P(DemoData, CompanyUsersAndYearEndRecordsArePresent) {
    // Prefixes "SELECT COUNT(*) FROM" to a table name, with or without a WHERE clause.
    auto count = [&](const QString& sql) {
        return SelectOne(Db(), "SELECT COUNT(*) AS N FROM " + sql).Int("N");
    };
    EXPECT_EQ(count("PAYPARA1 WHERE \"year\" = '2014'"), 1);
    EXPECT_EQ(count("IR8APARA WHERE \"year\" IN ('2014', '2015', '9998')"), 3);
    EXPECT_EQ(count("Paypara2"), 2);
    EXPECT_EQ(count("PGRP_HDR"), 4);
    EXPECT_EQ(count("PGRP_TRX WHERE PERIOD BETWEEN '201401' AND '201512' AND MID_DATE IS NOT NULL"),
              48);
    EXPECT_EQ(count("APPD8B WHERE TYPE IN ('A_ESOP', 'B_EESOP', 'C_CSOP', 'D_ERIS')"), 4);
    EXPECT_EQ(count("IRDX8A WHERE REC_ID = 'O' AND RESIDENCE_VALUE > 0"), 2);
    EXPECT_EQ(count("IR8A_ADJ WHERE BATCH_IND = 'A'"), 1);
    EXPECT_EQ(count("EMPMISC WHERE IR21 = 'T'"), 1);
    EXPECT_EQ(count("EMPLOYEE WHERE HIDE_WAGE = 'T'"), 2);
    EXPECT_EQ(count("EMAILPROFILE"), 1);
    EXPECT_GT(count("EMPVOL"), 0);
    EXPECT_GT(count("EMP_PROS"), SmallCompany);
    EXPECT_GT(count("P_HTRX WHERE CYCLE = 'M'"), 0);
    EXPECT_GT(count("P_HTRX WHERE CYCLE = 'B' AND PERIOD = '201412'"), 0);
    EXPECT_GT(count("P_HTRX WHERE PERIOD >= '201501'"), 0);
    EXPECT_EQ(count("CPFNEW2 WHERE \"year\" = '2015' AND CPF_CAT = 'S'"), 5);
    EXPECT_EQ(count("CPFNEW WHERE \"year\" = '2016' AND CPF_CAT = 'S'"), 5);
    // Every class key in every age band: S, PR3, PR1, PR2, PR1_ER, PR2_ER.
    EXPECT_EQ(count("CPF WHERE \"year\" = '2014' AND CPF_CAT = 'PR1'"), 5);
    // Six class keys times five age bands give the 30 rows for 2015.
    EXPECT_EQ(count("CPFNEW2 WHERE \"year\" = '2015'"), 30);
    EXPECT_EQ(count("CPFNEW2 WHERE \"year\" = '2015' AND CPF_CAT = 'PR2_ER'"), 5);
    // Users: MASTER's password in PAYPARA1, the others in PASS, each kept as a hash only.
    ASSERT_EQ(summary_.Users.size(), 4u);
    EXPECT_EQ(summary_.Users[0].Id, "MASTER");
    // A stored password must be a hash, must not contain the plain text, must match it, and must
    // reject it with one extra character added.
    auto checkStored = [&](const QString& stored, const DemoUser& u) {
        EXPECT_TRUE(IsPasswordHash(stored)) << u.Id.toStdString();
        EXPECT_FALSE(stored.contains(u.Password)) << u.Id.toStdString();
        EXPECT_TRUE(PasswordMatches(stored, u.Password)) << u.Id.toStdString();
        EXPECT_FALSE(PasswordMatches(stored, u.Password + "x")) << u.Id.toStdString();
    };
    checkStored(
        SelectOne(Db(), "SELECT MASTER FROM PAYPARA1 WHERE \"year\" = '2014'").Text("MASTER"),
        summary_.Users[0]);
    // Users after MASTER are looked up in PASS by their ID.
    for (size_t i = 1; i < summary_.Users.size(); ++i)
        checkStored(SelectOne(Db(), "SELECT PASSWORD FROM PASS WHERE ID = :ID",
                              {{"ID", summary_.Users[i].Id}})
                        .Text("PASSWORD"),
                    summary_.Users[i]);
    EXPECT_EQ(SelectOne(Db(), "SELECT VALUE FROM PQUERY WHERE CODE = 'SALESHR'").Text("VALUE"),
              "SALES");
    EXPECT_EQ(count("PASS WHERE hidewage = 'T'"), 1);
}

// Instantiates every DemoData test once for each store.
YE_BOTH_STORES(DemoData);

// Two builds with the same options must give the same table contents and the same bytes. A
// different seed must give different contents.
TEST(DemoCompanyFile, OneSeedOneCompanyAnotherSeedAnother) {
    TempDir dir;
    SilentProgress progress;
    DemoOptions o;
    o.Employees = 35;
    o.Seed = 5;
    // Each call builds the named file, opens it with SQLite and returns its sorted table lines.
    auto contents = [&](const QString& name) {
        BuildDemoCompanyFile(dir.File(name), o, progress);
        QString error;
        auto c = Connection::OpenSqlite(dir.File(name), false, &error);
        return TableContents(*c);
    };
    const QStringList first = contents("a.db");
    const QStringList again = contents("b.db");
    EXPECT_EQ(first, again);
    auto bytes = [&](const QString& name) {
        QFile f(dir.File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Byte equality is stricter than TableContents, which compares rows only as text.
    EXPECT_EQ(bytes("a.db"), bytes("b.db")) << "the files are the same byte for byte";
    o.Seed = 6;
    const QStringList other = contents("c.db");
    EXPECT_NE(first, other);
    // Over 1000 lines ensures the comparisons above are not made over nearly empty tables.
    EXPECT_GT(first.size(), 1000);
}

// A build that throws must leave the earlier file untouched and no other file in the folder.
TEST(DemoCompanyFile, AFailedRunLeavesTheOldCompany) {
    TempDir dir;
    SilentProgress progress;
    DemoOptions o;
    o.Employees = 35;
    const QString file = dir.File("DEMO.db");
    BuildDemoCompanyFile(file, o, progress);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    o.Employees = 3;  // too few for the special employees: the run stops
    EXPECT_THROW(BuildDemoCompanyFile(file, o, progress), std::invalid_argument);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // QDir::Hidden is included so that a leftover dot-named file would also show up. Only DEMO.db
    // may remain.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DEMO.db"});
}

TEST(DemoCommand, CreatesTheCompanyAndPrintsTheUsersOnce) {
    TempDir root;
    // Each call puts --data-root in front of the arguments and passes a password to the runner
    // only when one is given. It returns exit code, standard output and standard error.
    auto run = [&](const QStringList& args, const QString& password = {}) {
        const auto r = ye::test::RunYearendCli(QStringList{"--data-root", root.Path()} + args,
                                               password.isEmpty() ? QString() : password, 120000);
        return std::make_tuple(r.exitCode, r.out, r.err);
    };
    auto [code, out, err] = run({"--company", "ACME", "demo", "--employees", "31", "--seed", "9",
                                 "--name", "Acme Pte Ltd"});
    ASSERT_EQ(code, 0) << err.toStdString();
    EXPECT_TRUE(out.contains("Employees: 31")) << out.toStdString();
    QString master;
    for (const QString& line : out.split('\n'))
        if (line.startsWith("  MASTER ")) master = line.simplified().section(' ', 1, 1);
    EXPECT_EQ(master.size(), 10) << out.toStdString();
    EXPECT_TRUE(out.contains("  SALESHR   ")) << out.toStdString();
    std::tie(code, out, err) = run({"companies"});
    EXPECT_TRUE(out.contains("ACME      Acme Pte Ltd")) << out.toStdString();
    EXPECT_TRUE(out.contains("Total Staff : 31")) << out.toStdString();
    // The printed password opens the company; the database keeps only its hash.
    std::tie(code, out, err) = run({"--company", "ACME", "session"}, master);
    EXPECT_EQ(code, 0) << err.toStdString();
    EXPECT_TRUE(out.contains("Company            : ACME  Acme Pte Ltd")) << out.toStdString();
    EXPECT_TRUE(out.contains("Emp Size : 31")) << out.toStdString();
    // Again: the company is replaced, the list keeps one row.
    std::tie(code, out, err) = run({"--company", "ACME", "demo", "--employees", "32"});
    EXPECT_EQ(code, 0) << err.toStdString();
    std::tie(code, out, err) = run({"companies"});
    EXPECT_TRUE(out.contains("Total Staff : 32")) << out.toStdString();
    // Without --company and with only 5 employees, the command exits with code 2 and names the
    // allowed range.
    std::tie(code, out, err) = run({"demo", "--employees", "5"});
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(err.contains("--employees takes a number from")) << err.toStdString();
    // A company code with a path in it is refused with exit code 2.
    std::tie(code, out, err) = run({"--company", "../X", "demo"});
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(err.contains("company code \"../X\"")) << err.toStdString();
}

}  // namespace
