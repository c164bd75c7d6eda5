/*
 * Builds a small CPF test company and the helpers its tests use to add data and read it back.
 * SetUp runs the base company setup, names the session company "CPF" and user "MASTER", then fills
 * the year parameters, pay codes, rate rows and pay periods through FillCpfCompanyBase. The Add
 * helpers insert EMPLOYEE, P_HTRX, P_DTRXAW and YTDEMPL rows, where the caller's columns replace
 * the defaults. The readers return YTDEMPL rows for checks. Recalc prepares the user's employee
 * rows before each recalculation, and every call shares the fixture's Session, Prompter and Bar.
 */
#include "tests/cpf/cpf_fixture.h"

#include "app/employees.h"
#include "data/dialect.h"
#include "data/row_writer.h"
#include "tests/cpf/cpf_rates.h"

namespace ye::cpf::test {

namespace {
// Turns the text into money through M, so test amounts can be written as plain strings.
QVariant Amount(const char* text) {
    return QVariant::fromValue(M(text));
}
}  // namespace

void FillCpfCompanyBase(Connection& c) {
    auto insert = [&](const char* table, const QVariantMap& values) {
        InsertRow(c, table, values);
    };
    // Only 2014 gets its parameters here, with the MASTER password; ReportNextYearBonuses adds the
    // 2015 rows.
    insert("PAYPARA1", {{"YEAR", "2014"},
                        {"COMPANY", "Lim Engineering Pte Ltd"},
                        {"RESTDAY_FUND", "O"},
                        {"DEDUCT_MID_CPF", "F"},
                        {"MASTER", "master-pass"}});
    insert("IR8APARA", {{"YEAR", "2014"}, {"BONUS_PAID_1999", "F"}, {"PAID_1997_1998", "F"}});
    // Each of the four pay codes is filed for both 2014 and 2015 with the same IS_FUND flag.
    for (const char* year : {"2014", "2015"}) {
        const struct {
            const char* code;
            const char* fund;
        } codes[] = {{"TRANS", "O"}, {"MEAL", "N"}, {"BONUS", "A"}, {"BONUSP", "A"}};
        for (const auto& k : codes)
            insert("ALLOWNCE", {{"ALLOW_CODE", k.code}, {"YEAR", year}, {"IS_FUND", k.fund}});
    }
    // A bonus code the next year's setup knows and the income year's does not.
    insert("ALLOWNCE", {{"ALLOW_CODE", "BONUSPNY"}, {"YEAR", "2015"}, {"IS_FUND", "A"}});
    // The eight published 2014 rates are written once per year, which gives 16 CPFNEW2 rows filed
    // under 2015 and 2016.
    for (const char* year : {"2015", "2016"}) {
        for (const auto& p : PublishedRates2014) {
            const RateRow r = MakeRateRow(p, year);
            QVariantMap row{{"YEAR", r.Year},
                            {"CPF_CAT", r.Category},
                            {"CPF_AGE_TYPE", r.AgeType},
                            {"AGE_FROM", r.AgeFrom},
                            {"AGE_TO", r.AgeTo},
                            {"S5_ER_OW", r.S5ErOw},
                            {"S5_AW_EE", r.S5AwEe},
                            {"S5_MAXWAGE_EE", QVariant::fromValue(r.S5MaxWageEe)}};
            // Column names are 1-based while the arrays are 0-based: SalaryTo[0] goes to
            // SALARY_TO1.
            for (int n = 0; n < 5; ++n)
                row.insert(QStringLiteral("SALARY_TO%1").arg(n + 1),
                           QVariant::fromValue(r.SalaryTo[n]));
            // Only bands 1 to 4 get rate columns; band 5 is carried by S5_ER_OW, S5_AW_EE and
            // S5_MAXWAGE_EE above.
            for (int n = 0; n < 4; ++n) {
                row.insert(QStringLiteral("S%1_ER%").arg(n + 1), r.Er[n]);
                row.insert(QStringLiteral("S%1_EE%").arg(n + 1), r.Ee[n]);
                row.insert(QStringLiteral("S%1_MINUS_EE").arg(n + 1),
                           QVariant::fromValue(r.MinusEe[n]));
            }
            insert("CPFNEW2", row);
        }
    }
    // This writes 24 STD periods. For example, February 2014 gives PERIOD "201402", a start date
    // of 1 Feb, a mid date of 15 Feb, and an end date of 1 March minus one day, which is 28 Feb.
    for (int year : {2014, 2015}) {
        for (int month = 1; month <= 12; ++month) {
            const QDate start(year, month, 1);
            insert("PGRP_TRX", {{"PAY_GROUP", "STD"},
                                {"YEAR", year},
                                {"PERIOD", QStringLiteral("%1%2").arg(year).arg(month, 2, 10,
                                                                                QLatin1Char('0'))},
                                {"START_DATE", start},
                                {"MID_DATE", QDate(year, month, 15)},
                                {"END_DATE", start.addMonths(1).addDays(-1)}});
        }
    }
}

void CpfCompany::SetUp() {
    TestCompany::SetUp();
    // A skipped or failed base setup leaves the session and store untouched.
    if (IsSkipped() || HasFatalFailure()) return;
    Session.CompanyCode = "CPF";
    Session.UserId = "MASTER";
    FillCpfCompanyBase(Db());
}

void CpfCompany::ReportNextYearBonuses() {
    // The 2015 PAYPARA1 row written next has no MASTER column, unlike the 2014 one.
    Execute(Db(), "UPDATE IR8APARA SET BONUS_PAID_1999 = :T WHERE YEAR = :Y",
            {{"T", "T"}, {"Y", "2014"}});
    Insert("PAYPARA1", {{"YEAR", "2015"},
                        {"COMPANY", "Lim Engineering Pte Ltd"},
                        {"RESTDAY_FUND", "O"},
                        {"DEDUCT_MID_CPF", "F"}});
    Insert("IR8APARA", {{"YEAR", "2015"}, {"BONUS_PAID_1999", "F"}, {"PAID_1997_1998", "F"}});
}

void CpfCompany::AddEmployee(const QString& empNo, const QVariantMap& columns) {
    QVariantMap row{{"EMP_NO", empNo},          {"EMP_NAME", "Employee " + empNo},
                    {"FUND_LEVY", "CLASS1"},    {"PAY_GROUP", "STD"},
                    {"DOB", QDate(1980, 5, 1)}, {"HIRED_DATE", QDate(2010, 1, 4)}};
    // QVariantMap::insert replaces an existing key, so for example FUND_LEVY "PR" overrides the
    // default "CLASS1".
    for (auto it = columns.begin(); it != columns.end(); ++it) row.insert(it.key(), it.value());
    Insert("EMPLOYEE", row);
}

void CpfCompany::AddRun(const QString& empNo, const QString& period, const QString& cycle,
                        const char* basic, const char* employeeCpf, const char* employerCpf,
                        const QVariantMap& columns) {
    // The CPF amounts are stored as passed, and tests give the employee share as a negative
    // number.
    QVariantMap row{{"PERIOD", period},
                    {"CYCLE", cycle},
                    {"EMPCODE", empNo},
                    {"BASIC", Amount(basic)},
                    {"CPFEMPEE", Amount(employeeCpf)},
                    {"CPFEMPER", Amount(employerCpf)}};
    for (auto it = columns.begin(); it != columns.end(); ++it) row.insert(it.key(), it.value());
    Insert("P_HTRX", row);
}

void CpfCompany::AddLine(const QString& empNo, const QString& period, const QString& cycle,
                         const QString& code, const char* amount) {
    Insert("P_DTRXAW", {{"PERIOD", period},
                        {"CYCLE", cycle},
                        {"EMPCODE", empNo},
                        {"ALLW_DED_CODE", code},
                        {"AMOUNT", Amount(amount)}});
}

void CpfCompany::AddYtd(const QString& empNo, const QString& period, const QString& cycle,
                        const QVariantMap& columns) {
    QVariantMap row{{"EMPCODE", empNo}, {"PERIOD", period}, {"CYCLE", cycle}};
    for (auto it = columns.begin(); it != columns.end(); ++it) row.insert(it.key(), it.value());
    Insert("YTDEMPL", row);
}

Row CpfCompany::YtdRow(const QString& empNo, const QString& period, const QString& cycle) {
    return SelectOne(Db(),
                     "SELECT * FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C",
                     {{"E", empNo}, {"P", period}, {"C", cycle}});
}

bool CpfCompany::HasYtdRow(const QString& empNo, const QString& period, const QString& cycle) {
    // This relies on SelectOne giving an empty Row when no YTDEMPL row matches the key.
    return !YtdRow(empNo, period, cycle).IsEmpty();
}

QStringList CpfCompany::YtdDump() {
    static const char* const columns[] = {
        "CPFOWWAGE",  "CPFAWWAGE",  "ACTUAL_AW_PAID", "OWCPFEMPEE",  "OWCPFEMPER",
        "AWCPFEMPEE", "AWCPFEMPER", "EMPLOYEECPF",    "EMPLOYERCPF", "BONUSP",
        "BONUSPEE",   "BONUSPER",   "NSPDAILY",       "NSPRATE"};
    QStringList out;
    // Each line holds EMPCODE, PERIOD and CYCLE, then the fourteen amounts below in this fixed
    // order with two decimals. Tests that split lines on spaces depend on this layout.
    for (const Row& r : SelectRows(Db(), "SELECT * FROM YTDEMPL ORDER BY EMPCODE, PERIOD, CYCLE")) {
        QString line = r.Text("EMPCODE") + " " + r.Text("PERIOD") + " " + r.Text("CYCLE");
        for (const char* c : columns) line += " " + r.Amount(c).Text(2);
        out << line;
    }
    return out;
}

void CpfCompany::ExpectAmounts(const Row& row,
                               std::initializer_list<std::pair<const char*, const char*>> expected,
                               const char* what) {
    // ASSERT_FALSE returns only from this helper, so for a missing row the amount checks are
    // skipped and the test itself goes on.
    ASSERT_FALSE(row.IsEmpty()) << what << ": no such row";
    for (const auto& [column, amount] : expected)
        EXPECT_EQ(row.Amount(column), M(amount))
            << what << " " << column << " is " << row.Amount(column).Text(4).toStdString();
}

void CpfCompany::PrepareUserRows() {
    SilentProgress quiet;
    // On failure the message joins every recorded prompt with "|".
    ASSERT_TRUE(PrepareUserEmployees(Db(), Session, quiet, Prompter))
        << Prompter.Texts().join("|").toStdString();
}

CpfRecalcResult CpfCompany::Recalc(CpfRecalcOptions options) {
    // The user's rows must be prepared before RecalculateCpf runs, so every Recalc call repeats
    // the preparation.
    PrepareUserRows();
    return RecalculateCpf(Db(), Session, options, Prompter, Bar);
}

}  // namespace ye::cpf::test
