// The demo company as a whole: parameters, codes, rate tables, users and year-end records
// around the employees, and the building of the company file.

#include "demo/demo_generator.h"

#include "app/passwords.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "data/schema.h"
#include "demo/demo_model.h"
#include "util/id_numbers.h"
#include "util/safe_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

namespace ye {

using namespace demo;

namespace {

// Wraps Money with QVariant::fromValue, so the row writer receives a Money value rather than a
// plain number.
QVariant V(Money m) {
    return QVariant::fromValue(m);
}
QString Year(int y) {
    return QString::number(y);
}
// Turns the Latin-1 table and column literals used throughout this file into QString.
QString L1(const char* s) {
    return QString::fromLatin1(s);
}

// How a password is kept in the store (PASS.PASSWORD, PAYPARA1.MASTER): a salted slow hash,
// never the text itself. Every password the demo writes goes through here. The salt comes
// from the seed and the user, so one seed still gives one database.
QString StoredPassword(const QString& plain, std::uint64_t seed, const QString& userId) {
    // The salt stream is keyed by the demo seed and a hash of the user id. Each user therefore
    // gets a different but repeatable salt, and any change to either key changes every stored
    // hash.
    Prng r(seed, qHash(userId, 0) ^ 0x5A175A17ULL);
    QByteArray salt;
    // Each Below(256) draw yields one byte value, and 16 draws make the salt.
    for (int i = 0; i < 16; ++i) salt.append(static_cast<char>(r.Below(256)));
    return HashPasswordWithSaltBytes(plain, salt);
}

QString MakePassword(Prng& r) {
    // The alphabet has no I, O, l, o, 0 or 1, which leaves 24 capitals, 24 lower-case letters and
    // 8 digits: 56 characters in all.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString p;
    // sizeof counts the terminating zero, so subtracting one keeps every draw within the 56 usable
    // characters. Each password is 10 characters long.
    for (int i = 0; i < 10; ++i) p += QLatin1Char(alphabet[r.Below(sizeof(alphabet) - 1)]);
    return p;
}

// The registration number and display name, written into the company rows and copied into every
// share option record.
struct Company {
    QString Uen;
    QString Name;
};

// The number is nine digits, a fixed four-digit prefix followed by a five-digit draw, plus the
// check letter computed from those digits. Example: a draw of 12345 gives 201012345 followed by
// its letter.
QString Uen(Prng& r) {
    const QString digits = QStringLiteral("2010%1").arg(r.Range(10000, 99999));
    return digits + UenLocalCompanyCheckLetter(digits);
}

// Table names can be passed as plain literals. Any error comes straight from InsertRow.
void Put(Connection& c, const char* table, const QVariantMap& values) {
    InsertRow(c, L1(table), values);
}

// Writes the company header for both years, the HQ and SVC entity rows, the pay group calendars,
// the site switches and the bank list.
void WriteCompany(Connection& c, const DemoOptions& o, const Company& co,
                  const QString& masterPassword) {
    // The master password is kept only here, as a salted hash under the id MASTER. WriteUsers
    // writes no PASS row for MASTER.
    const QString master = StoredPassword(masterPassword, o.Seed, QStringLiteral("MASTER"));
    // PAYPARA1 gets one identical header per year, except for YEAR. The SDF limits are $2.00 and
    // $11.25.
    for (int y : {IncomeYear, NextYear})
        Put(c, "PAYPARA1",
            {{"YEAR", Year(y)},
             {"CO_REG", co.Uen},
             {"COMPANY", co.Name},
             {"CADDR1", "1 RAFFLES PLACE"},
             {"CADDR2", "#20-01 ONE RAFFLES PLACE"},
             {"CADDR3", "SINGAPORE"},
             {"CPOSTAL_CODE", "048616"},
             {"CTEL_NO", "6123 4567"},
             {"NO_MTH_SALARY", 12},
             {"SDF", 0.25},
             {"SDF_MIN", V(Money::Dollars(2))},
             {"SDF_MAX", V(Money::Cents(1125))},
             {"RESTDAY_FUND", QString(QLatin1Char(RestDayFund))},
             {"RESTDAY_TAX", 1},
             {"DEDUCT_MID_CPF", "F"},
             {"AUDIT", "F"},
             {"MASTER", master}});
    Put(c, "PAYPARA", {{"COMPUTE_RESIDENCE", "T"}});
    Put(c, "Paypara2",
        {{"CODE", "HQ"},
         {"CO_REG", co.Uen},
         {"COMPANY", co.Name.left(40)},
         {"CADDR1", "1 RAFFLES PLACE"},
         {"CADDR2", "#20-01 ONE RAFFLES PLACE"},
         {"CADDR3", "SINGAPORE"},
         {"CPOSTAL_CODE", "048616"},
         {"TYPE", "ROC"}});
    // The second entity reuses the first four digits and shifts the five-digit part by 4321 modulo
    // 100000, padded back to five digits. It then gets its own check letter. Examples: 12345
    // becomes 16666, and 98000 wraps to 02321.
    const QString subsidiaryDigits =
        co.Uen.left(4) + QStringLiteral("%1").arg((co.Uen.mid(4, 5).toInt() + 4321) % 100000, 5, 10,
                                                  QLatin1Char('0'));
    // Its name is the first word of the configured company name plus a fixed suffix, cut to 40
    // characters like the HQ row.
    Put(c, "Paypara2",
        {{"CODE", "SVC"},
         {"CO_REG", subsidiaryDigits + UenLocalCompanyCheckLetter(subsidiaryDigits)},
         {"COMPANY",
          (o.CompanyName.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" Services Pte Ltd"))
              .left(40)},
         {"CADDR1", "10 TUAS SOUTH AVENUE 2"},
         {"CADDR2", ""},
         {"CADDR3", "SINGAPORE"},
         {"CPOSTAL_CODE", "637610"},
         {"TYPE", "ROC"}});

    // Pay groups: monthly "STD" and semi-monthly "MID", periods of the income year and the next.
    for (const char* group : {"STD", "MID"})
        for (int y : {IncomeYear, NextYear}) {
            // One header per group and year spans the whole calendar year. Each month of that year
            // then gets its own PGRP_TRX row.
            Put(c, "PGRP_HDR",
                {{"PAY_GROUP", group},
                 {"YEAR", y},
                 {"START_DATE", QDate(y, 1, 1)},
                 {"END_DATE", QDate(y, 12, 31)}});
            for (int m = 1; m <= 12; ++m) {
                const QDate start(y, m, 1);
                const QDate end(y, m, start.daysInMonth());
                // Weekdays (dayOfWeek 1 to 5) up to the 15th count as first-half days and the rest
                // as second-half days. Public holidays are not removed. Example: a 30-day month
                // starting on a Monday gives 11 and 11, so TOTAL is 22.
                int first = 0, second = 0;
                for (QDate d = start; d <= end; d = d.addDays(1))
                    if (d.dayOfWeek() <= 5) (d.day() <= 15 ? first : second) += 1;
                // PERIOD is the four-digit year followed by the month padded to two digits, so
                // month 3 ends in 03. MID_DATE is always the 15th.
                Put(c, "PGRP_TRX",
                    {{"PAY_GROUP", group},
                     {"YEAR", y},
                     {"PERIOD", QStringLiteral("%1%2").arg(y).arg(m, 2, 10, QLatin1Char('0'))},
                     {"START_DATE", start},
                     {"MID_DATE", QDate(y, m, 15)},
                     {"END_DATE", end},
                     {"WORK_DAY1", first},
                     {"WORK_DAY2", second},
                     {"TOTAL", first + second}});
            }
        }

    // Site switches: the E-IRAS commands, and notes on the sample reference lists.
    Put(c, "CUSTOM", {{"MODULE", "EMAIL"}, {"PARAMETER", "E-IR8A"}, {"PARAMETER_VALUE", "T"}});
    Put(c, "CUSTOM", {{"MODULE", "EMAIL"}, {"PARAMETER", "E-PAYSLIP"}, {"PARAMETER_VALUE", "T"}});
    // Each of the three reference tables that WriteCodes fills is flagged as sample data under
    // MODULE DEMO.
    for (const char* table : {"IRAS_NAT_2007", "IR8ACODE", "IR8ATBL"})
        Put(c, "CUSTOM",
            {{"MODULE", "DEMO"},
             {"PARAMETER", table},
             {"PARAMETER_VALUE", "sample list made for the demo company"}});
    // The generating seed is stored as decimal text, so the file records which seed produced it.
    Put(c, "CUSTOM",
        {{"MODULE", "DEMO"}, {"PARAMETER", "SEED"}, {"PARAMETER_VALUE", QString::number(o.Seed)}});

    // Each triple is read as bank id, name and branch. Structured bindings unpack the array in
    // that order.
    for (const auto& [id, name, branch] :
         std::vector<std::array<const char*, 3>>{{"7171", "DBS BANK LTD", "001"},
                                                 {"7339", "OVERSEA-CHINESE BANKING CORP", "501"},
                                                 {"7375", "UNITED OVERSEAS BANK LTD", "001"},
                                                 {"7232", "HSBC BANK (SINGAPORE) LTD", "146"},
                                                 {"7214", "STANDARD CHARTERED BANK", "001"}})
        Put(c, "PAY_BANK", {{"BANK_ID", id}, {"BANK_BRANCH", branch}, {"BANK_NAME", name}});
}

// Nationalities (payroll code, description, sample IRAS code, country, nationality).
const std::vector<std::array<const char*, 5>>& NationalityCodes() {
    // WriteCodes reads this list twice. Columns 0 to 2 feed the CODE table with the sample code in
    // N1CLAIM, and columns 0 and 2 to 4 feed IR8ACODE and IRAS_NAT_2007. The sample code therefore
    // links the payroll code to its country row.
    static const std::vector<std::array<const char*, 5>> list = {
        {"SIN", "SINGAPOREAN", "301", "SINGAPORE", "SINGAPORE CITIZEN"},
        {"SPR", "SINGAPORE PR", "300", "SINGAPORE", "SINGAPORE PERMANENT RESIDENT"},
        {"MAL", "MALAYSIAN", "304", "MALAYSIA", "MALAYSIAN"},
        {"CHN", "CHINESE", "336", "CHINA", "CHINESE"},
        {"IND", "INDIAN", "332", "INDIA", "INDIAN"},
        {"PHI", "FILIPINO", "307", "PHILIPPINES", "FILIPINO"},
        {"BAN", "BANGLADESHI", "333", "BANGLADESH", "BANGLADESHI"},
        {"MYA", "MYANMAR", "311", "MYANMAR", "MYANMAR"},
        {"GBR", "BRITISH", "110", "UNITED KINGDOM", "BRITISH"},
        {"JPN", "JAPANESE", "331", "JAPAN", "JAPANESE"},
        {"AUS", "AUSTRALIAN", "701", "AUSTRALIA", "AUSTRALIAN"},
        {"USA", "AMERICAN", "503", "UNITED STATES", "AMERICAN"},
        {"INA", "INDONESIAN", "305", "INDONESIA", "INDONESIAN"},
    };
    return list;
}

void WriteCodes(Connection& c) {
    // n1claim defaults to empty. Only the nationality rows pass a value.
    auto code = [&](const char* category, const char* value, const char* desc,
                    const char* n1claim = "") {
        Put(c, "CODE",
            {{"CODE", value}, {"CATEGORY", category}, {"DESC", desc}, {"N1CLAIM", n1claim}});
    };
    for (const auto& n : NationalityCodes()) code("NAT", n[0], n[1], n[2]);
    for (const auto& [value, desc] :
         std::vector<std::array<const char*, 2>>{{"MD", "MANAGING DIRECTOR"},
                                                 {"DIR", "DIRECTOR"},
                                                 {"FINMGR", "FINANCE MANAGER"},
                                                 {"HRMGR", "HUMAN RESOURCE MANAGER"},
                                                 {"ITMGR", "IT MANAGER"},
                                                 {"OPSMGR", "OPERATIONS MANAGER"},
                                                 {"ENG", "ENGINEER"},
                                                 {"SWDEV", "SOFTWARE DEVELOPER"},
                                                 {"ACCT", "ACCOUNTANT"},
                                                 {"ADMIN", "ADMINISTRATIVE EXECUTIVE"},
                                                 {"CLERK", "ACCOUNTS CLERK"},
                                                 {"SALESEX", "SALES EXECUTIVE"},
                                                 {"TECH", "TECHNICIAN"},
                                                 {"SUPV", "PRODUCTION SUPERVISOR"},
                                                 {"OPR", "MACHINE OPERATOR"},
                                                 {"DRIVER", "DELIVERY DRIVER"},
                                                 {"CLEANER", "CLEANER"}})
        code("OCU", value, desc);
    for (const auto& [value, desc] :
         std::vector<std::array<const char*, 2>>{{"MGT", "MANAGEMENT"},
                                                 {"FIN", "FINANCE"},
                                                 {"HR", "HUMAN RESOURCE"},
                                                 {"IT", "INFORMATION TECHNOLOGY"},
                                                 {"SALES", "SALES"},
                                                 {"OPS", "OPERATIONS"},
                                                 {"LOG", "LOGISTICS"}}) {
        code("DEP", value, desc);
        // Each department also gets a cost centre named CC- plus the department code, with " COST
        // CENTRE" appended to its description. Example: FIN gives CC-FIN, "FINANCE COST CENTRE".
        // The QByteArray temporaries live to the end of the full expression, so constData stays
        // valid while code writes the row.
        code("CST", QStringLiteral("CC-%1").arg(L1(value)).toLatin1().constData(),
             (L1(desc) + QStringLiteral(" COST CENTRE")).toLatin1().constData());
    }
    code("SEC", "HQ", "HEAD OFFICE");
    code("SEC", "PLANT", "TUAS PLANT");
    code("BRN", "MAIN", "RAFFLES PLACE");
    code("BRN", "TUAS", "TUAS");
    code("CAT", "EXEC", "EXECUTIVE");
    code("CAT", "NONEXEC", "NON-EXECUTIVE");

    for (const auto& n : NationalityCodes()) {
        Put(c, "IRAS_NAT_2007",
            {{"COUNTRY", n[3]}, {"IRAS_NAT_CODE", n[2]}, {"NATIONALITY", n[4]}});
        Put(c, "IR8ACODE", {{"NATIONAL_CODE", n[0]}, {"CODE", n[2]}});
    }
    // ID numbers the furniture rows from 1 in list order. Each rate is written as the text given.
    int id = 0;
    for (const auto& [value, desc, rate] :
         std::vector<std::array<const char*, 3>>{{"A-1", "Sofa set", "15"},
                                                 {"B-2", "Dining table and chairs", "10"},
                                                 {"C-3", "Bed and mattress", "10"},
                                                 {"D-4", "Air-conditioner", "20"},
                                                 {"D-5", "Air Purifier", "10"},
                                                 {"E-3", "surveillance system", "25"},
                                                 {"F-1", "Refrigerator", "10"},
                                                 {"G-1", "Swimming Pool", "100"}})
        Put(c, "IR8ATBL",
            {{"CODE", value}, {"DESC", desc}, {"ID", ++id}, {"RATE", QString::fromLatin1(rate)}});
}

// Writes every pay code for both years together with a report column per code, then the overtime,
// shift and rest-day types for both years.
void WritePayCodes(Connection& c) {
    // trn numbers the codes from 1 in PayCodes() order and is shared by ALLOWNCE.TRNNO and
    // RTABLE.NO. Its final value, 42 for the list as it stands, is stored in TRNNO.
    int trn = 0;
    for (const auto& p : PayCodes()) {
        ++trn;
        // The tax line text sets two columns. Exactly "6" gives IS_VOL "O", and every other line
        // gives "F". IS_TAX gets the numeric value, so "61" stores 61 and "0" stores 0.
        const QString line = L1(p.TaxLine);
        // IS_RECURRING and IS_PRORATE both follow the recurring flag. IS_GROSS is "T" only for
        // CodeKind::Pay, so memo and deduction codes stay out of gross.
        for (int y : {IncomeYear, NextYear})
            Put(c, "ALLOWNCE",
                {{"ALLOW_CODE", p.Code},
                 {"YEAR", Year(y)},
                 {"DESC", p.Desc},
                 {"EA_IRA", 0},
                 {"IS_FUND", QString(QLatin1Char(p.Fund))},
                 {"IS_VOL", line == QLatin1String("6") ? "O" : "F"},
                 {"IS_SOCSO", "N"},
                 {"IS_OT", "N"},
                 {"IS_TAX", line.toDouble()},
                 {"IS_RECURRING", p.Recurring ? "T" : "F"},
                 {"IS_PCB", "N"},
                 {"IS_PCB_FREQ", 0.0},
                 {"IS_NSP", QString::fromLatin1(p.Code) == QLatin1String("NSP") ? "T" : "F"},
                 {"IS_GROSS_RATEPAY", "F"},
                 {"IS_FORMULA", "F"},
                 {"IS_SHIFT", "N"},
                 {"IS_NPL", "N"},
                 {"IS_PRORATE", p.Recurring ? "T" : "F"},
                 {"AMOUNT", V(Money())},
                 {"IS_GRP", "N"},
                 {"TRNNO", trn},
                 {"POPULATE", "F"},
                 {"BFIELD", p.BField},
                 {"RATE", V(Money())},
                 {"IS_GROSS", p.Kind == CodeKind::Pay ? "T" : "F"}});
        // RTABLE sits outside the year loop, so each code gets one 12-wide numeric report column
        // pointing at its own ALLW field, while ALLOWNCE gets two rows per code.
        Put(c, "RTABLE",
            {{"NO", trn},
             {"HEADING", p.Desc},
             {"CODE", "AMOUNT"},
             {"DATABASE1", "ALLW"},
             {"FIELD", p.Code},
             {"WIDTH", 12},
             {"TYPE1", "N"},
             {"HIDE_WAGE", "T"}});
    }
    Put(c, "TRNNO", {{"TRNNO", trn}});
    // Overtime rows carry no RATE column, while shift and rest-day rows store the rate from their
    // type lists.
    for (int y : {IncomeYear, NextYear}) {
        for (const auto& t : OvertimeTypes())
            Put(c, "PPARA_OT",
                {{"YEAR", Year(y)},
                 {"OTTYPE", t.Number},
                 {"OT_DESC", t.Desc},
                 {"IS_FUND", QString(QLatin1Char(t.Fund))},
                 {"IS_NPL", "N"},
                 {"IS_TAX", t.TaxCode},
                 {"IS_GRP", "N"},
                 {"SDF_MAX", V(Money())},
                 {"SDF_MIN", V(Money())}});
        for (const auto& t : ShiftTypes())
            Put(c, "PPARA_SF",
                {{"YEAR", Year(y)},
                 {"SHIFT_STATUS", t.Number},
                 {"SHIFT_DESC", t.Desc},
                 {"RATE", t.Rate},
                 {"IS_FUND", QString(QLatin1Char(t.Fund))},
                 {"IS_OT", "N"},
                 {"IS_NPL", "N"},
                 {"IS_TAX", t.TaxCode},
                 {"IS_GRP", "N"}});
        for (const auto& t : RestDayTypes())
            Put(c, "PPARA_DR",
                {{"YEAR", Year(y)},
                 {"RESTDAY_TYPE", t.Number},
                 {"RESTDAY_DESC", t.Desc},
                 {"RATE", t.Rate},
                 {"IS_FUND", QString(QLatin1Char(t.Fund))},
                 {"IS_NPL", "N"},
                 {"IS_TAX", t.TaxCode},
                 {"IS_GRP", "N"}});
    }
}

}  // namespace

// CPF rate rows in the layout the CPF recalculation reads: one row per year, class key and age
// band; bands: up to $50 nothing, to $500 employer only, to $749.99 graduated employee part,
// from $750 the full rates (band 5). Rates as percentages. Rows carry the years 2014 to 2016
// because the 2014 periods look up the rows of 2015 and the 2015 periods those of 2016; all
// carry the published 2014 rates: citizens and PRs from the 3rd year ("S", "PR3"), PRs in the
// 1st and 2nd year on graduated ("PR1", "PR2") and on full employer rates ("PR1_ER",
// "PR2_ER"), each in all five age bands.
void WriteDemoRateTables(Connection& c) {
    // Pairs the CPF_CAT name written to the rows with the scheme whose rates RatesOf returns.
    struct Key {
        const char* Name;
        CpfScheme Scheme;
    };
    static const Key keys[] = {{"S", CpfScheme::Full},
                               {"PR3", CpfScheme::Full},
                               {"PR1", CpfScheme::PrYear1Graduated},
                               {"PR2", CpfScheme::PrYear2Graduated},
                               {"PR1_ER", CpfScheme::PrYear1FullEmployer},
                               {"PR2_ER", CpfScheme::PrYear2FullEmployer}};
    static const char* const bandDesc[] = {"AGE 50 AND BELOW", "ABOVE 50 TO 55", "ABOVE 55 TO 60",
                                           "ABOVE 60 TO 65", "ABOVE 65"};
    // Band n uses element n-1 of these arrays. The fifth band's AGE_TO is 0, while the other
    // limits run from 50 to 65.
    static const int ageFrom[] = {0, 50, 55, 60, 65};
    static const int ageTo[] = {50, 55, 60, 65, 0};
    // $749.99 is the top of the three lower wage bands in CPFNEW and of the third band in the
    // older layout.
    const Money top = Money::Cents(74999);
    for (int y : {2014, 2015, 2016})
        for (const Key& k : keys)
            for (int band = 1; band <= 5; ++band) {
                const auto rates = RatesOf(k.Scheme, band);
                // When a scheme has no rates for a band, no row is written to any of the three
                // tables for that band.
                if (!rates) continue;
                // Dividing by 10 turns RatesOf's integers into the percentages the rows carry.
                // Example: 170 becomes 17.0.
                const double er = rates->Employer / 10.0;
                const double ee = rates->Employee / 10.0;
                const double grad = rates->Graduated / 10.0;
                // Band 3 gives CPF_AGE_TYPE "03" but AGE_CODE "3": only the age type is
                // zero-padded.
                const QString ageType = QStringLiteral("0%1").arg(band);
                QVariantMap head{{"YEAR", Year(y)},
                                 {"CPF_CAT", k.Name},
                                 {"CPF_AGE_TYPE", ageType},
                                 {"AGE_CODE", QString::number(band)},
                                 {"DESC", bandDesc[band - 1]},
                                 {"AGE_FROM", ageFrom[band - 1]},
                                 {"AGE_TO", ageTo[band - 1]}};
                // banded and old both start from head, so CPFNEW, CPFNEW2 and CPF share the same
                // key and age columns.
                QVariantMap banded = head;
                // The employee share in band 2 uses grad with S2_MINUS_EE at $500. The band-5 caps
                // are the ordinary wage ceiling times the rate over 100: for a $5,000 ceiling and
                // er 17.0 the cap is $850.00.
                banded.insert(
                    {{"SALARY_TO1", V(Money::Dollars(50))},
                     {"SALARY_TO2", V(Money::Dollars(500))},
                     {"SALARY_TO3", V(top)},
                     {"SALARY_TO4", V(top)},
                     {"SALARY_TO5", V(top)},
                     {"S1_ER%", er},
                     {"S1_EE%", 0.0},
                     {"S2_ER%", er},
                     {"S2_EE%", grad},
                     {"S2_MINUS_EE", V(Money::Dollars(500))},
                     {"S3_ER%", er},
                     {"S3_EE%", ee},
                     {"S4_ER%", er},
                     {"S4_EE%", ee},
                     {"S5_ER_OW", er},
                     {"S5_AW_EE", ee},
                     {"S5_MAXWAGE_ER", V(Money::FromDouble(OrdinaryWageCeilingDollars * er / 100))},
                     {"S5_MAXWAGE_EE",
                      V(Money::FromDouble(OrdinaryWageCeilingDollars * ee / 100))}});
                // Every remaining add and minus column is set to zero. S2_MINUS_EE is left out of
                // this list, because QMap::insert would overwrite the $500 set above.
                for (const char* field :
                     {"S1_ADD_ER", "S1_ADD_EE", "S1_MINUS_ER", "S1_MINUS_EE", "S2_ADD_ER",
                      "S2_ADD_EE", "S2_MINUS_ER", "S3_ADD_ER", "S3_ADD_EE", "S3_MINUS_ER",
                      "S3_MINUS_EE", "S4_ADD_ER", "S4_ADD_EE", "S4_MINUS_ER", "S4_MINUS_EE"})
                    banded.insert(L1(field), V(Money()));
                // CPFNEW and CPFNEW2 receive identical rows.
                InsertRow(c, QStringLiteral("CPFNEW"), banded);
                InsertRow(c, QStringLiteral("CPFNEW2"), banded);
                // The older layout: four wage bands with from/to limits and the same rates; the
                // graduated band keeps the $500 taken off the wage in AMT1_3.
                QVariantMap old = head;
                // The four bands meet to the cent: 0 to 50, 50.01 to 500, 500.01 to 749.99, then
                // 750 up to a very large ceiling. Bands 1 to 3 carry the same rates as the new
                // layout.
                old.insert(
                    {{"SALARY_FROM1", V(Money())},
                     {"SALARY_TO1", V(Money::Dollars(50))},
                     {"EMP_R%1", 0.0},
                     {"EMP_E%1", 0.0},
                     {"SALARY_FROM2", V(Money::Cents(5001))},
                     {"SALARY_TO2", V(Money::Dollars(500))},
                     {"EMP_R%2", er},
                     {"EMP_E%2", 0.0},
                     {"SALARY_FROM3", V(Money::Cents(50001))},
                     {"SALARY_TO3", V(top)},
                     {"EMP_R%3", er},
                     {"EMP_E%3", grad},
                     {"FRACTOR1_3", 0},
                     {"FRACTOR2_3", 0},
                     {"FRACTOR1A_3", 0},
                     {"FRACTOR2A_3", 0},
                     {"WAGE1_3", "TW"},
                     {"WAGE2_3", ""},
                     {"AMT1_3", V(Money::Dollars(500))},
                     {"AMT2_3", V(Money())},
                     {"SALARY_FROM4", V(Money::Dollars(750))},
                     {"SALARY_TO4", V(Money::Dollars(99999999))},
                     {"EMP_R%4", er},
                     {"EMP_E%4", ee},
                     {"WAGE_CODE1_4", "OW"},
                     {"WAGE_CODE2_4", "AW"},
                     {"MAX_CPF1_4", V(Money::FromDouble(OrdinaryWageCeilingDollars * er / 100))},
                     {"MAX_CPF2_4", V(Money::FromDouble(OrdinaryWageCeilingDollars * ee / 100))},
                     {"OTH_WAGE_CODE1_4", ""},
                     {"OTH_WAGE_CODE2_4", ""},
                     {"OTH_EMP_R%4", 0.0},
                     {"OTH_EMP_E%4", 0.0}});
                InsertRow(c, QStringLiteral("CPF"), old);
            }
    // A single row under a fixed period. The two ordinary wage limits and the yearly limit come
    // from the shared ceiling constants.
    Put(c, "CPFMAX",
        {{"PERIOD", "201201"},
         {"OWLIMITGOV", V(Money::Dollars(5500))},
         {"OWLIMIT", V(Money::Dollars(OrdinaryWageCeilingDollars))},
         {"OWAW", V(Money::Dollars(YearWageCeilingDollars))},
         {"OW", V(Money::Dollars(60000))},
         {"PERCENT", 30.0}});
    // Each levy class is written for both years. CLASS1, PR and PR_ER fall under category CPF, and
    // NONE under FOR.
    for (const auto& [cls, cat, desc] :
         std::vector<std::array<const char*, 3>>{{"CLASS1", "CPF", "CITIZEN / PR 3RD YEAR ON"},
                                                 {"PR", "CPF", "PERMANENT RESIDENT (G/G)"},
                                                 {"PR_ER", "CPF", "PERMANENT RESIDENT (F/G)"},
                                                 {"NONE", "FOR", "FOREIGN EMPLOYEE, NO CPF"}})
        for (int y : {IncomeYear, NextYear})
            Put(c, "FW_LEVY",
                {{"YEAR", Year(y)}, {"CLASS", cls}, {"CATEGORY", cat}, {"DESC", desc}});
}

namespace {

std::vector<DemoUser> WriteUsers(Connection& c, std::uint64_t seed) {
    // Passwords come from their own stream keyed by the seed, separate from the company and salt
    // streams. Reordering the user list changes which user gets which password.
    Prng r(seed, 0xA55E5ULL);
    std::vector<DemoUser> users = {
        {QStringLiteral("MASTER"), MakePassword(r), QStringLiteral("built-in user, every right")},
        {QStringLiteral("PAYADM"), MakePassword(r), QStringLiteral("full rights")},
        {QStringLiteral("SALESHR"), MakePassword(r),
         QStringLiteral("sees the SALES department only")},
        {QStringLiteral("CLERK1"), MakePassword(r),
         QStringLiteral("wages of hidden-wage employees hidden")},
    };
    struct Rights {
        const char* HideWage;
        const char* Query;
        const char* Audit;
    };
    // rights[i-1] belongs to users[i]: PAYADM gets audit, SALESHR gets query and CLERK1 gets
    // hidden wages.
    const Rights rights[] = {{"F", "F", "T"}, {"F", "T", "F"}, {"T", "F", "F"}};
    // The loop starts at 1, so MASTER gets no PASS or PASSTBL row. Its hash lives in
    // PAYPARA1.MASTER.
    for (int i = 1; i < 4; ++i) {
        const DemoUser& u = users[static_cast<size_t>(i)];
        Put(c, "PASS",
            {{"ID", u.Id},
             {"PASSWORD", StoredPassword(u.Password, seed, u.Id)},
             {"hidewage", rights[i - 1].HideWage},
             {"viewdata", "F"},
             {"audit", rights[i - 1].Audit},
             {"query", rights[i - 1].Query},
             {"printer", 0}});
        Put(c, "PASSTBL", {{"ID", u.Id}, {"MENU", "PayHistory1"}, {"ACCESS", true}});
        // All three users can see pay history, but only PAYADM (i == 1) may process pay items.
        Put(c, "PASSTBL", {{"ID", u.Id}, {"MENU", "Processitem"}, {"ACCESS", i == 1}});
    }
    Put(c, "PASSDEF", {{"MENU", "PayHistory1"}, {"DESC", "Pay history"}});
    Put(c, "PASSDEF", {{"MENU", "Processitem"}, {"DESC", "Process pay items"}});
    // This query row limits SALESHR to DEPARTMENT_CODE = SALES, matching the description in the
    // user list.
    Put(c, "PQUERY",
        {{"CODE", "SALESHR"},
         {"ID", 1},
         {"STATUS", ""},
         {"FIELDNO", 0},
         {"DESCRIPTION", "Department Code"},
         {"OP", "="},
         {"VALUE", "SALES"},
         {"STATUS2", ""},
         {"RELATION", ""},
         {"TYPE", "A"},
         {"FIELD", "DEPARTMENT_CODE"}});
    // The plain passwords are returned to the caller. Only their salted hashes reach the database.
    return users;
}

void WriteMailProfile(Connection& c) {
    // MEMO holds the document mail text, MEMO2 the separate password mail and MEMO3 a one-line
    // listing. Each uses $...$ fields such as $MAIL_PASSWORD$.
    Put(c, "EMAILPROFILE",
        {{"USERID", "PAYROLL"},
         {"NAME", "payroll"},
         {"EMAIL", "payroll@example.com"},
         {"IP", "127.0.0.1"},
         {"DATAPATH", "/tmp/yearend-mail"},
         {"DESC1", "IR8A for the Year of Assessment 2015"},
         {"DESC2", "Password of your IR8A document"},
         {"DESC3", ""},
         {"PROTOCAL", "2"},
         {"PWD", ""},
         {"LOGIN_REQUIRED", "FALSE"},
         {"MEMO", "Dear $GENDER_TITLE$ $EMPLOYEE_NAME$,\n\nAttached is your Form IR8A for the Year "
                  "of Assessment "
                  "2015 ($DATEFORMAT$).\nThe document is protected; its password follows in a "
                  "separate mail.\n\n"
                  "Payroll Department"},
         {"MEMO2", "Dear $EMPLOYEE_NAME$,\n\nThe password of your IR8A document is "
                   "$MAIL_PASSWORD$.\n\nPayroll Department"},
         {"MEMO3", "Employee $EMPLOYEE_NO$ ($NRIC$): password $MAIL_PASSWORD$"},
         {"FILETYPE", "PDF"},
         {"PASSREAD", ""},
         {"CLIENT_EMAIL", ""},
         {"TEMPFOLDER", ""}});
}

void WriteParameters(Connection& c) {
    // The income year's parameters, the next year's (its payroll runs and the CPF recalculation
    // of its first months need them) and the reference row.
    for (int y : {IncomeYear, NextYear}) {
        const QString p = Year(y);
        // Only the income year marks BONUS_PAID_1999 as "T". The next year's row otherwise differs
        // only in the year-based columns.
        const bool income = y == IncomeYear;
        // The period columns are the year plus a two-digit month, so the commission and bonus
        // windows cover months 01 to 12 of that year.
        Put(c, "IR8APARA",
            {{"YEAR", p},
             {"COMM_PERIOD1", p + "01"},
             {"COMM_PERIOD2", p + "12"},
             {"COMM_PAYMENT", "M"},
             {"PAID_1997_1998", "F"},
             {"BONUS_PAID_1999", income ? "T" : "F"},
             {"BONUS_MTH", 12},
             {"1997_BONUS_PAYMENT", "F"},
             {"1997_BONUS_DECLARED", QDate(y - 1, 12, 31)},
             {"1998_BONUS_PAYMENT", "F"},
             {"1998_BONUS_DECLARED", QDate(y, 12, 31)},
             {"INCOME_TAX", "F"},
             {"AUTHORISED_PERSON", "TAN MEI LING"},
             {"DESIGNATION", "FINANCE MANAGER"},
             {"COMPANY_TYPE", "6"},
             {"CURYEAR_BONUS_PAYMENT", "F"},
             {"BONUS_FROM", p + "01"},
             {"BONUS_TO", p + "12"},
             {"BONUS_PERIOD", p + "12"},
             {"PAYER_ID", "8"},
             {"ALLW", V(Money())},
             {"NSP1", "NSP"},
             {"NSP2", ""},
             {"DESC", ""},
             {"CONVERTPERIOD", p + "12"},
             {"IS_CONVERTED", "F"},
             {"DIRECTOR_APPROVAL", QDate(y, 12, 15)},
             {"INCLUDE1", "F"},
             {"INCLUDE2", "F"},
             {"METHOD", ""},
             {"GROUPID", ""},
             {"EMAIL_ADDR", "payroll@example.com"},
             {"BOOLEAN1", false},
             {"BOOLEAN2", false},
             {"ERIS_DATE", QDate(2012, 1, 16)}});
    }
    Put(c, "IR8APARA", {{"YEAR", "9998"}, {"INCLUDE2", "T"}, {"INCOME_TAX", "F"}});
}

// Money values kept to the cent, as the share option window stores them: cut, not rounded.
Money ShareGain(Money from, Money to, int shares) {
    // The raw difference is multiplied by the share count before truncating, so the total is cut
    // to the cent once. Example: $1.25 to $2.48 on 20,000 shares gives $1.23 × 20,000 =
    // $24,600.00.
    return Money::FromRaw((to - from).Raw() * shares).TruncCents();
}

void WriteYearEndRecords(Connection& c, const Company& co,
                         const std::map<Role, EmployeeFacts>& facts) {
    // facts.at throws std::out_of_range for a role that was never generated. Every role looked up
    // in this function must appear among the employees made.
    const auto& ex1 = facts.at(Role::Expatriate1);
    const auto& ex2 = facts.at(Role::Expatriate2);
    // Columns common to both expatriate rows, with "NA" in the text remarks. Of these, only
    // BENEFIT_REMARK is replaced later.
    auto mainRow = [&](const EmployeeFacts& f) {
        return QVariantMap{
            {"EMPCODE", f.EmpNo},      {"YEAR", Year(IncomeYear)}, {"REC_ID", "O"},
            {"REC_COUNT_ID", 1},       {"ID_TYPE", "F"},           {"ID_NOS", f.IdNumber},
            {"NAME1", f.Name},         {"RETRENCH_APPROVED", "N"}, {"S45", "N"},
            {"INCOME_TAX", "N"},       {"OTHER_CONTRIBUTE", "F"},  {"RECORD_INDICATOR", "F"},
            {"GRATUITY_REMARK", "NA"}, {"DETAIL_SHARE", "NA"},     {"REMARK", "NA"},
            {"RETIRE_NAME", "NA"},     {"BENEFIT_REMARK", "NA"},   {"LUMPSUM_DESC1", "NA"},
            {"LUMPSUM_DESC2", "NA"},   {"TAX_REMARK", "NA"},       {"OVERWRITE", false},
            {"NO_OF_EMP_SHARE", 1}};
    };
    // Residence value: days/365 x annual value per sharer, furniture 50% (full) or 40% (part),
    // less the rent the employee paid.
    auto residence = [](int days, Money annualValue, int furniturePercent, Money rentPaid,
                        QVariantMap& row) {
        // The multiply by days comes before the divide by 365, so integer division only drops the
        // final remainder. With 365 days the share is the whole annual value.
        const Money share = Money::Cents(annualValue.Raw() / 100 * days / 365);
        // Furniture is the given percentage of the share, truncated to the cent. Exactly 50 gives
        // indicator "F"; any other value gives "P".
        const Money furniture = Money::FromRaw(share.Raw() * furniturePercent / 100).TruncCents();
        row.insert("NO_OF_DAY", V(Money::Dollars(days)));
        row.insert("AV/RENT_EMPLOYER", V(annualValue));
        row.insert("FURNITURE_INDICATOR", furniturePercent == 50 ? "F" : "P");
        row.insert("FURNITURE_VALUE", V(furniture));
        row.insert("RESIDENCE_VALUE", V(share + furniture - (-rentPaid)));
    };
    QVariantMap a = mainRow(ex1);
    a.insert({{"ADDR1", "8 NASSIM ROAD"},
              {"ADDR2", "#05-02"},
              {"ADDR3", ""},
              {"POSTAL", "258372"},
              {"OCCP_FROM", QDate(IncomeYear, 1, 1)},
              {"OCCP_TO", QDate(IncomeYear, 12, 31)},
              {"AV/RENT_EMPLOYEE", V(ex1.RentRecovered2014)},
              {"AVRENT_EMPLOYEE1", V(Money())},
              {"PUBLICUTILITIES", V(Money::Dollars(3600))},
              {"TEL", V(Money::Dollars(960))},
              {"DRIVER", V(ex1.Driver2014)},
              {"CAR_BENEFIT1", V(Money::Dollars(9600))},
              {"FUND_PAID_EMPLOYER", V(ex1.OverseasFund2014.TruncDollars())},
              {"FUND_DESC", "UK PERSONAL PENSION PLAN"},
              {"BENEFIT_REMARK", "HOUSING, FURNITURE, UTILITIES, CAR AND DRIVER"}});
    // The first expatriate: a full year at $84,000 with 50 percent furniture, using the rent
    // recovered from the facts.
    residence(365, Money::Dollars(84000), 50, ex1.RentRecovered2014, a);
    InsertRow(c, QStringLiteral("IRDX8A"), a);
    QVariantMap b = mainRow(ex2);
    b.insert({{"ADDR1", "21 ORCHARD BOULEVARD"},
              {"ADDR2", "#11-03"},
              {"ADDR3", ""},
              {"POSTAL", "248646"},
              {"OCCP_FROM", QDate(IncomeYear, 4, 1)},
              {"OCCP_TO", QDate(IncomeYear, 12, 31)},
              {"AV/RENT_EMPLOYEE", V(Money())},
              {"AVRENT_EMPLOYEE1", V(Money())},
              {"HOTEL_ACCOMMODATION", V(Money::Dollars(8700))},
              {"HOTEL_AMT", V(Money())},
              {"PUBLICUTILITIES", V(Money::Dollars(2250))},
              {"COST_OF_HOME", V(Money::Dollars(3200))},
              {"BENEFIT_REMARK", "HOTEL ON ARRIVAL, PARTLY FURNISHED FLAT, HOME LEAVE PASSAGE"}});
    // 275 days is the occupation from OCCP_FROM to the end of the year, taken on $60,000 with 40
    // percent furniture and no rent.
    residence(275, Money::Dollars(60000), 40, Money(), b);
    InsertRow(c, QStringLiteral("IRDX8A"), b);

    // Share option exercises, one of each kind.
    struct Exercise {
        Role Who;
        const char* Type;
        QDate Granted, Exercised;
        Money Price, AtGrant, AtExercise;
        int Shares;
        const char* ShareType;
    };
    // Prices, market values at grant and market values at exercise are in cents. Example: the
    // first option is granted at $1.25, worth $1.30 at grant and $2.48 at exercise, on 20,000
    // shares.
    const Exercise exercises[] = {
        {Role::ExecutiveDirector, "A_ESOP", QDate(2011, 3, 1), QDate(IncomeYear, 6, 16),
         Money::Cents(125), Money::Cents(130), Money::Cents(248), 20000, "ESOP"},
        {Role::Expatriate1, "B_EESOP", QDate(2012, 9, 3), QDate(IncomeYear, 9, 15),
         Money::Cents(85), Money::Cents(90), Money::Cents(142), 15000, "ESOP"},
        {Role::HiddenWage2, "C_CSOP", QDate(2010, 5, 3), QDate(IncomeYear, 11, 20),
         Money::Cents(110), Money::Cents(110), Money::Cents(195), 8000, "ESOW"},
        {Role::BenefitCodes, "D_ERIS", QDate(2012, 1, 16), QDate(IncomeYear, 7, 7),
         Money::Cents(50), Money::Cents(55), Money::Cents(180), 10000, "ESOP"},
    };
    for (const auto& x : exercises) {
        const QString type = L1(x.Type);
        QVariantMap row{{"EMP_NO", facts.at(x.Who).EmpNo},
                        {"YEAR", Year(IncomeYear)},
                        {"GRPID", 1},
                        {"TYPE", type},
                        {"RCB_NO", co.Uen},
                        {"COMPY_NAME", co.Name.left(40)},
                        {"DATE_SOG", x.Granted},
                        {"DATE_ESO", x.Exercised},
                        {"PRICE_SO", V(x.Price)},
                        {"MKT_VAL_SOG", V(x.AtGrant)},
                        {"MKT_VAL_ESO", V(x.AtExercise)},
                        {"NUM_SHARE_ACQ", x.Shares},
                        {"SHARE_TYPE", x.ShareType},
                        {"EESOP", V(Money())},
                        {"CSOP", V(Money())},
                        {"ERIS", 0.0}};
        // For A_ESOP both gross columns hold exercise value less price. The other kinds split the
        // gain at the market value at grant. Example B: (0.90-0.85)×15000 = $750 in GROSS_NQTE,
        // and (1.42-0.90)×15000 = $7,800, so GROSS_SOG is $8,550.
        if (type == QLatin1String("A_ESOP")) {
            const Money gross = ShareGain(x.Price, x.AtExercise, x.Shares);
            row.insert({{"GROSS_NQTE", V(gross)}, {"GROSS_SOG", V(gross)}});
        } else {
            const Money section = ShareGain(x.AtGrant, x.AtExercise, x.Shares);
            const Money notQualifying = ShareGain(x.Price, x.AtGrant, x.Shares);
            row.insert(
                {{"GROSS_NQTE", V(notQualifying)}, {"GROSS_SOG", V(notQualifying + section)}});
            // The part after grant goes to exactly one of EESOP, CSOP or ERIS, by type. ERIS takes
            // a double rather than Money. Example C: the price equals the value at grant, so
            // GROSS_NQTE is 0 and CSOP is $0.85×8000 = $6,800.
            if (type == QLatin1String("B_EESOP")) row.insert("EESOP", V(section));
            if (type == QLatin1String("C_CSOP")) row.insert("CSOP", V(section));
            if (type == QLatin1String("D_ERIS")) row.insert("ERIS", section.ToDouble());
        }
        InsertRow(c, QStringLiteral("APPD8B"), row);
    }
    // A remark row of type REM for the executive director, next to that employee's A_ESOP row.
    Put(c, "APPD8B",
        {{"EMP_NO", facts.at(Role::ExecutiveDirector).EmpNo},
         {"YEAR", Year(IncomeYear)},
         {"GRPID", 1},
         {"TYPE", "REM"},
         {"REMARK1", "OPTIONS UNDER THE EMPLOYEE SHARE OPTION SCHEME 2010"},
         {"REMARK2", "EXERCISED IN JUNE 2014"}});

    // The amended employee: a salary adjustment of $4,000 settled after the original filing.
    const auto& am = facts.at(Role::Amended);
    // The four amounts are cut to whole dollars before they are summed, so TOTAL equals the sum of
    // the four stored columns.
    const Money transport = am.Transport2014.TruncDollars();
    const Money entertainment = am.Entertainment2014.TruncDollars();
    const Money other = am.Other2014.TruncDollars();
    const Money commission = am.Commission2014.TruncDollars();
    // GROSSWAGE is the truncated gross plus the $4,000 adjustment. BONUS is truncated too, while
    // FUNDAMT and CPFEE are stored uncut.
    Put(c, "IR8A_ADJ",
        {{"IRYEAR", Year(IncomeYear)},
         {"COMPANY_CODE", ""},
         {"EMPCODE", am.EmpNo},
         {"TYPE", "C"},
         {"BATCH_IND", "A"},
         {"GROSSWAGE", V(am.Gross2014.TruncDollars() + Money::Dollars(4000))},
         {"BONUS", V(am.Bonus2014.TruncDollars())},
         {"ENTERAMT", V(entertainment)},
         {"TRANSAMT", V(transport)},
         {"OTHERAMT", V(other)},
         {"FUNDAMT", V(am.FundTotal2014)},
         {"MOSQ", V(Money())},
         {"COMMISSIONAMT", V(commission)},
         {"VALUEINKIND", V(Money())},
         {"VARIANCE", V(Money())},
         {"PENSIONAMT", V(Money())},
         {"DIRECTORFEE", V(Money())},
         {"GRATUITY1", V(Money())},
         {"GRATUITY2", V(Money())},
         {"GRATUITY3", V(Money())},
         {"GRATUITY4", V(Money())},
         {"GRATUITY5", V(Money())},
         {"GRATUITYAMT", V(Money())},
         {"PROFIT", V(Money())},
         {"PROFIT_BEFORE_2003", V(Money())},
         {"PROFIT_AFTER_2003", V(Money())},
         {"CPFEE", V(am.Cpf2014)},
         {"TOTAL", V(transport + entertainment + other + commission)},
         {"FUND_PAID_EMPLOYER", V(Money())},
         {"ACCRUED_2", V(Money())}});

    const auto& first = facts.at(Role::RehiredFirst);
    const auto& second = facts.at(Role::RehiredSecond);
    // Links the two employee numbers of the rehired person, taking the hire date from the first
    // and cutting both names to 30 characters.
    Put(c, "EMPMERGE",
        {{"EMP_NO1", first.EmpNo},
         {"EMP_NO2", second.EmpNo},
         {"HIRED_DATE", first.Hired},
         {"NAME1", first.Name.left(30)},
         {"NAME2", second.Name.left(30)}});

    // Only the IR21 leaver is flagged "T". Both expatriates get explicit "F" rows.
    Put(c, "EMPMISC", {{"EMP_NO", facts.at(Role::Ir21Leaver).EmpNo}, {"IR21", "T"}});
    Put(c, "EMPMISC", {{"EMP_NO", ex1.EmpNo}, {"IR21", "F"}});
    Put(c, "EMPMISC", {{"EMP_NO", ex2.EmpNo}, {"IR21", "F"}});

    const auto& rf = facts.at(Role::CpfRefund);
    // The refund row covers additional wages from the first to the last of March of the income
    // year. Both refunds are dated in the next year, with fixed interest of $2.50 for the employer
    // and $3.12 for the employee.
    Put(c, "IRREFUND",
        {{"EMPCODE", rf.EmpNo},
         {"YEAR1", Year(IncomeYear)},
         {"ADD_WAGES", V(rf.RefundWages)},
         {"ER_REFUND", V(rf.RefundEmployer)},
         {"ER_INT", V(Money::Cents(250))},
         {"EE_REFUND", V(rf.RefundEmployee)},
         {"EE_INT", V(Money::Cents(312))},
         {"ADD_FROM_DATE", QDate(IncomeYear, 3, 1)},
         {"ADD_TO_DATE", QDate(IncomeYear, 3, 31)},
         {"ADD_PAY_DATE", QDate(IncomeYear, 3, 31)},
         {"REFUND_EE_DATE", QDate(NextYear, 1, 20)},
         {"REFUND_ER_DATE", QDate(NextYear, 1, 20)}});
}

// A scope guard for a SQLite store. It turns off journaling and syncing while the file is built
// and restores DELETE journaling and full sync when it goes out of scope. Other store kinds are
// left untouched.
class SqliteBulkMode {
public:
    explicit SqliteBulkMode(Connection& c) : c_(c) {
        if (c_.Kind() != StoreKind::Sqlite) return;
        Execute(c_, QStringLiteral("PRAGMA journal_mode = OFF"));
        Execute(c_, QStringLiteral("PRAGMA synchronous = OFF"));
        // A negative cache_size is counted in KiB, so this asks for 64 MiB of page cache.
        Execute(c_, QStringLiteral("PRAGMA cache_size = -65536"));
    }
    ~SqliteBulkMode() {
        if (c_.Kind() != StoreKind::Sqlite) return;
        // A destructor is implicitly noexcept, so a DbError escaping here would end the program. A
        // failed restore is ignored instead.
        try {
            Execute(c_, QStringLiteral("PRAGMA journal_mode = DELETE"));
            Execute(c_, QStringLiteral("PRAGMA synchronous = FULL"));
        } catch (const DbError&) {
        }
    }

private:
    Connection& c_;
};

}  // namespace

// The minimum equals SpecialRoleCount. FillDemoCompany rejects any smaller employee count.
int DemoMinimumEmployees() {
    return SpecialRoleCount;
}

DemoSummary FillDemoCompany(Connection& c, const DemoOptions& options, Progress& progress) {
    // The count is checked before anything is written, so an out-of-range request leaves the
    // connection unchanged.
    if (options.Employees < DemoMinimumEmployees() || options.Employees > DemoMaximumEmployees)
        throw std::invalid_argument("employees out of range");
    const std::uint64_t seed = options.Seed;
    // Stream 0 is used only to draw the registration number.
    Prng companyRng(seed, 0);
    const Company co{Uen(companyRng), options.CompanyName};
    DemoSummary summary;

    {
        Transaction t(c);
        // Users are written first because WriteCompany needs MASTER's plain password to hash into
        // PAYPARA1.
        summary.Users = WriteUsers(c, seed);
        WriteCompany(c, options, co, summary.Users.front().Password);
        WriteCodes(c);
        WritePayCodes(c);
        WriteDemoRateTables(c);
        WriteMailProfile(c);
        WriteParameters(c);
        // The mark by which "demo" knows a company it may replace without asking.
        Put(c, "CUSTOM",
            {{"MODULE", "YEAREND"}, {"PARAMETER", "DEMO"}, {"PARAMETER_VALUE", "GENERATED"}});
        t.Commit();
    }

    // Employees are made, written and forgotten one at a time, in chunks of one transaction.
    std::map<Role, EmployeeFacts> facts;
    // The set keeps each distinct pair of period and cycle letter seen across all pay runs. These
    // pairs become the CYCLE rows once every employee is written.
    std::set<std::pair<QString, char>> cycles;
    EmployeeWriter writer(c);
    progress.Show(options.Employees,
                  QStringLiteral("Creating demo company %1").arg(options.CompanyCode));
    // Employees are committed 500 per transaction. Example: 1,200 employees commit three times,
    // after 500, 1,000 and 1,200.
    const int chunk = 500;
    for (int start = 0; start < options.Employees; start += chunk) {
        Transaction t(c);
        for (int i = start; i < std::min(options.Employees, start + chunk); ++i) {
            const Employee e = MakeEmployee(seed, i);
            EmployeeFacts* f = nullptr;
            // Only special-role employees keep facts, and MakePayRuns fills in the rest through f,
            // which stays null for ordinary employees. Pointers into a std::map stay valid as
            // later roles are added.
            if (e.Part != Role::Ordinary) {
                f = &facts[e.Part];
                f->EmpNo = e.EmpNo;
                f->Name = e.Name;
                f->IdNumber = e.TaxRef;
                f->Hired = e.Hired;
            }
            const std::vector<PayRun> runs = MakePayRuns(e, seed, f);
            writer.Write(e, runs);
            // Only the period and cycle of each run are kept here. The runs themselves go out with
            // the writer and are dropped at the end of the iteration.
            for (const auto& run : runs) cycles.insert({run.Period(), run.Cycle});
            summary.PayRuns += static_cast<qint64>(runs.size());
            progress.Step();
        }
        t.Commit();
    }
    progress.Close();

    Transaction t(c);
    for (const auto& [period, cycle] : cycles) {
        // "L" marks the next year's bonus run that belongs to the income year.
        const bool lastYearBonus = cycle == 'B' && period.startsWith(QString::number(NextYear));
        Put(c, "CYCLE",
            {{"PERIOD", period},
             {"CYCLE", QString(QLatin1Char(cycle))},
             {"FLAG", lastYearBonus ? "L" : "C"}});
    }
    // The year-end records need the facts gathered in the employee loop, so they are written last,
    // in the same transaction as the cycles.
    WriteYearEndRecords(c, co, facts);
    t.Commit();
    summary.Employees = options.Employees;
    return summary;
}

DemoSummary BuildDemoCompanyFile(const QString& file, const DemoOptions& options,
                                 Progress& progress) {
    const QFileInfo target(file);
    MakeFolder(target.absolutePath(), nullptr);
    // The file is built under a hidden name in the same folder as the target, e.g.
    // .pay.db.building for pay.db, so the final rename stays within one folder.
    const QString temp =
        target.absolutePath() + QStringLiteral("/.%1.building").arg(target.fileName());
    // A leftover temp file from an earlier build is removed first, so the build does not start
    // from stale contents.
    QFile::remove(temp);
    DemoSummary summary;
    try {
        QString error;
        // The second argument is passed as true. A null result means the open failed, and its
        // message is raised as DbError.
        auto c = Connection::OpenSqlite(temp, true, &error);
        if (!c) throw DbError(error);
        {
            // Tables are created without indexes, filled, and only then indexed. Bulk mode is
            // undone when this block ends, before the connection is closed.
            SqliteBulkMode bulk(*c);
            CreateCompanyTablesWithoutIndexes(*c);
            summary = FillDemoCompany(*c, options, progress);
            CreateCompanyIndexes(*c);
        }
        // The connection is closed before the rename, so the file is no longer held open when it
        // is moved into place.
        c.reset();
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    std::error_code ec;
    // The error_code form of rename reports failure without throwing, which lets the temp file be
    // removed before DbError is raised. On success an existing target is replaced.
    std::filesystem::rename(temp.toStdString(), target.absoluteFilePath().toStdString(), ec);
    if (ec) {
        QFile::remove(temp);
        throw DbError(QStringLiteral("Cannot replace %1: %2")
                          .arg(file, QString::fromStdString(ec.message())));
    }
    return summary;
}

}  // namespace ye
