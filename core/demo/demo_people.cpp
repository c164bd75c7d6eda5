// The demo company's people: identities, addresses, employment and pay arrangements.

#include "demo/demo_model.h"
#include "util/id_numbers.h"

#include <array>

namespace ye::demo {

namespace {

using Names = std::vector<const char*>;

// Uniform pick by index below the list's size. Every list passed here is non-empty.
template <typename T> const T& Pick(Prng& r, const std::vector<T>& list) {
    return list[r.Below(list.size())];
}

QString L1(const char* s) {
    return QString::fromLatin1(s);
}

// Left-pads with zeros to count digits and keeps only the last count digits when the value is
// longer. Example: 42 with 3 gives "042"; 1234567 with 5 gives "34567".
QString Digits(std::uint64_t value, int count) {
    return QStringLiteral("%1").arg(value, count, 10, QLatin1Char('0')).right(count);
}

// A number unique per employee index below 10^digits, scrambled by the seed.
// The multiplier is prime to 10, so index -> number is one to one below the modulus.
std::uint64_t Scramble(std::uint64_t seed, int index, std::uint64_t modulus,
                       std::uint64_t multiplier) {
    // The offset comes from the seed alone, so every index in one company shares it. Example with
    // a zero offset, modulus 100000 and multiplier 38201: index 1 gives 38201, 2 gives 76402, 3
    // gives 14603.
    std::uint64_t state = seed ^ multiplier;
    return (static_cast<std::uint64_t>(index) * multiplier + SplitMix64(state) % modulus) % modulus;
}

// The ID is prefix, then digits, then the check letter NricCheckLetter computes from the two.
QString WithCheckLetter(QChar prefix, const QString& digits) {
    return prefix + digits + NricCheckLetter(prefix, digits);
}

// Low and High bound the monthly salary in whole dollars. Overtime marks jobs that earn overtime
// and belong to the non-executive category; Sales marks jobs that get commission and sales
// allowances.
struct Occupation {
    const char* Code;
    const char* Department;
    int Low;
    int High;
    bool Overtime;
    bool Sales;
};

// Built once on first use. DIR has a 0 to 0 salary range.
const std::vector<Occupation>& Occupations() {
    static const std::vector<Occupation> list = {
        {"MD", "MGT", 18000, 25000, false, false},    {"DIR", "MGT", 0, 0, false, false},
        {"FINMGR", "FIN", 8000, 12000, false, false}, {"HRMGR", "HR", 7000, 10000, false, false},
        {"ITMGR", "IT", 8000, 13000, false, false},   {"OPSMGR", "OPS", 8000, 11000, false, false},
        {"ENG", "OPS", 3800, 6500, false, false},     {"SWDEV", "IT", 4000, 7500, false, false},
        {"ACCT", "FIN", 3200, 5500, false, false},    {"ADMIN", "HR", 2200, 3500, false, false},
        {"CLERK", "FIN", 1600, 2400, true, false},    {"SALESEX", "SALES", 2000, 3500, false, true},
        {"TECH", "OPS", 2000, 3200, true, false},     {"SUPV", "OPS", 2800, 4000, true, false},
        {"OPR", "OPS", 1400, 2200, true, false},      {"DRIVER", "LOG", 1800, 2400, true, false},
        {"CLEANER", "OPS", 900, 1300, true, false},
    };
    return list;
}

// An unknown code falls back to the first entry, MD, but e.Occupation keeps the code it was given.
const Occupation& OccupationOf(const QString& code) {
    for (const auto& o : Occupations())
        if (code == QLatin1String(o.Code)) return o;
    return Occupations().front();
}

// Sector is the two-digit prefix of every postal code made on that street.
struct Street {
    const char* Name;
    int Sector;
};

const std::vector<Street>& HdbStreets() {
    static const std::vector<Street> list = {
        {"ANG MO KIO AVENUE 3", 56},    {"BEDOK NORTH STREET 1", 46},
        {"TAMPINES STREET 21", 52},     {"JURONG WEST STREET 42", 64},
        {"YISHUN RING ROAD", 76},       {"TOA PAYOH LORONG 1", 31},
        {"CLEMENTI AVENUE 2", 12},      {"WOODLANDS DRIVE 16", 73},
        {"HOUGANG AVENUE 8", 53},       {"SENGKANG EAST WAY", 54},
        {"PUNGGOL FIELD", 82},          {"BUKIT BATOK WEST AVENUE 6", 65},
        {"CHOA CHU KANG AVENUE 4", 68}, {"PASIR RIS DRIVE 6", 51},
        {"SERANGOON AVENUE 2", 55},     {"BUKIT MERAH VIEW", 15},
    };
    return list;
}

const std::vector<Street>& CondoStreets() {
    static const std::vector<Street> list = {
        {"NASSIM ROAD", 25},      {"ORCHARD BOULEVARD", 24}, {"RIVER VALLEY ROAD", 23},
        {"BUKIT TIMAH ROAD", 26}, {"EAST COAST ROAD", 42},   {"HOLLAND ROAD", 27},
    };
    return list;
}

// The postal code is the two-digit sector followed by the four-digit block. Example: sector 56 and
// block 123 give "560123". Floors run 02 to 16.
void HdbAddress(Prng& r, Employee& e) {
    const Street& s = Pick(r, HdbStreets());
    const int block = r.Range(101, 699);
    e.Addr1 = QStringLiteral("BLK %1 %2").arg(block).arg(L1(s.Name));
    e.Addr2 =
        QStringLiteral("#%1-%2").arg(r.Range(2, 16), 2, 10, QLatin1Char('0')).arg(r.Range(10, 580));
    e.Addr3.clear();
    e.Postal = QStringLiteral("%1%2")
                   .arg(s.Sector, 2, 10, QLatin1Char('0'))
                   .arg(block, 4, 10, QLatin1Char('0'));
}

// The postal code is the sector followed by a number from 8000 to 9999. Example: 25 and 8123 give
// "258123".
void CondoAddress(Prng& r, Employee& e) {
    const Street& s = Pick(r, CondoStreets());
    e.Addr1 = QStringLiteral("%1 %2").arg(r.Range(1, 99)).arg(L1(s.Name));
    e.Addr2 = QStringLiteral("#%1-%2")
                  .arg(r.Range(2, 30), 2, 10, QLatin1Char('0'))
                  .arg(r.Range(1, 8), 2, 10, QLatin1Char('0'));
    e.Addr3.clear();
    e.Postal = QStringLiteral("%1%2").arg(s.Sector).arg(r.Range(8000, 9999));
}

// Dormitories have fixed addresses and postal codes; only the room is drawn.
void DormitoryAddress(Prng& r, Employee& e) {
    static const std::vector<std::array<const char*, 2>> dorms = {
        {"10 TUAS SOUTH STREET 15", "637076"},
        {"2 KRANJI WAY", "739425"},
        {"30 SUNGEI KADUT AVENUE", "729671"}};
    const auto& d = Pick(r, dorms);
    e.Addr1 = L1(d[0]);
    e.Addr2 = QStringLiteral("ROOM %1-%2")
                  .arg(r.Range(1, 6))
                  .arg(r.Range(1, 40), 2, 10, QLatin1Char('0'));
    e.Addr3.clear();
    e.Postal = L1(d[1]);
}

// Marks the address as foreign; the street number and block are the only drawn parts.
void JohorAddress(Prng& r, Employee& e) {
    e.Addr1 = QStringLiteral("NO %1 JALAN HARMONIUM 23/%2").arg(r.Range(1, 80)).arg(r.Range(1, 9));
    e.Addr2 = QStringLiteral("TAMAN DESA TEBRAU");
    e.Addr3 = QStringLiteral("JOHOR BAHRU, JOHOR, MALAYSIA");
    e.Postal = QStringLiteral("81100");
    e.ForeignAddress = true;
}

// PassportPrefix decides the passport's digit count in MakeIdentity: 7 digits when the prefix has
// more than one character, otherwise 8.
struct Nationality {
    const char* Code;
    Names Male;
    Names Female;
    Names Family;  // empty: names are built by race
    const char* PassportPrefix;
    const char* HomeAddress;
    const char* HomePostal;
};

const std::vector<Nationality>& Foreigners() {
    static const std::vector<Nationality> list = {
        {"MAL",
         {"LIM CHEE WAI", "TAN KOK MENG", "AHMAD FAUZI BIN YUSOF", "RAVI A/L MUNIANDY"},
         {"NG SIEW MEI", "NURUL IZZAH BINTI AHMAD", "LEE PEI SHAN"},
         {},
         "A",
         "NO 5 JALAN SS2/24, PETALING JAYA",
         "47300"},
        {"CHN",
         {"ZHANG WEI", "WANG LEI", "LIU YANG", "CHEN JIAN"},
         {"LI NA", "WANG FANG", "ZHAO MIN", "CHEN JING"},
         {},
         "E",
         "NO 88 HUAIHAI ROAD, SHANGHAI",
         "200031"},
        {"IND",
         {"ANIL SHARMA", "DEEPAK GUPTA", "RAHUL SINGH", "VIKRAM IYER"},
         {"POOJA VERMA", "ANITA REDDY", "SNEHA PATEL"},
         {},
         "K",
         "12 MG ROAD, BANGALORE",
         "560001"},
        {"PHI",
         {"JOSE REYES", "MARK DELA CRUZ", "PAOLO SANTOS"},
         {"MARIA SANTOS", "GRACE BAUTISTA", "JOY MENDOZA"},
         {},
         "EB",
         "45 KATIPUNAN AVENUE, QUEZON CITY",
         "1108"},
        {"BAN",
         {"MOHAMMAD RAHIM UDDIN", "ABDUL KARIM", "MD HASAN ALI", "SHAHIDUL ISLAM"},
         {"NASRIN AKTER"},
         {},
         "BA",
         "HOUSE 12, ROAD 5, DHANMONDI, DHAKA",
         "1205"},
        {"MYA",
         {"AUNG KYAW MIN", "ZAW MYO HTET"},
         {"THIDA WIN", "SU MYAT NOE"},
         {},
         "MB",
         "NO 21 PANSODAN STREET, YANGON",
         "11182"},
        {"GBR",
         {"JOHN SMITH", "JAMES WALKER", "DAVID TAYLOR"},
         {"EMMA CLARKE", "SOPHIE TURNER"},
         {},
         "5",
         "14 ELM GROVE, LONDON",
         "SW19 4HE"},
        {"JPN",
         {"HIROSHI TANAKA", "KENJI SATO", "TAKESHI YAMADA"},
         {"YUKI SATO", "AYAKO SUZUKI"},
         {},
         "TZ",
         "2-3-1 MARUNOUCHI, CHIYODA-KU, TOKYO",
         "100-0005"},
        {"AUS",
         {"OLIVER BROWN", "JACK WILSON"},
         {"CHLOE MARTIN"},
         {},
         "PA",
         "22 GEORGE STREET, SYDNEY NSW",
         "2000"},
        {"USA",
         {"MICHAEL JOHNSON", "ROBERT MILLER"},
         {"JENNIFER DAVIS"},
         {},
         "",
         "350 FIFTH AVENUE, NEW YORK NY",
         "10118"},
    };
    return list;
}

// An unknown code falls back to the first entry, MAL.
const Nationality& ForeignerOf(const QString& code) {
    for (const auto& n : Foreigners())
        if (code == QLatin1String(n.Code)) return n;
    return Foreigners().front();
}

// Each race has its own pattern: family name then given name; given name with BIN or BINTE and the
// father's name; or given name with S/O or D/O and the father's name. Race::Foreign shares the
// Eurasian lists. Changing the order of the Pick calls changes the names drawn.
QString LocalName(Prng& r, Race race, QChar sex) {
    static const Names chineseFamily = {"TAN",  "LIM",  "LEE", "NG",  "ONG",   "WONG", "GOH",
                                        "CHUA", "CHAN", "KOH", "TEO", "ANG",   "YEO",  "TAY",
                                        "HO",   "LOW",  "TOH", "SIM", "CHONG", "CHIA"};
    static const Names chineseMale = {"WEI MING",  "KOK LEONG",  "BOON KENG", "ZHI HAO",
                                      "JUN JIE",   "CHEE KEONG", "WEE KIAT",  "YONG SHENG",
                                      "KAI XIANG", "MENG HOCK",  "JIAN HUI",  "ELVIN"};
    static const Names chineseFemale = {"JIA HUI",   "SIEW LING", "HUI MIN", "MEI LING",
                                        "XIN YI",    "LI TING",   "SHU FEN", "PEI SHAN",
                                        "HWEE LENG", "YU TING",   "WAN QI",  "SHIRLEY"};
    static const Names malayMale = {"MUHAMMAD HAFIZ", "AHMAD FAIZAL",  "MOHAMED RIZAL", "NUR HAKIM",
                                    "IRFAN",          "SYED ABDULLAH", "HAIRUL ANUAR",  "ZULKIFLI"};
    static const Names malayFemale = {"NUR AISYAH", "SITI NURHALIZA", "NURUL HUDA", "FARAH DIANA",
                                      "ATIQAH",     "NORASHIKIN",     "ROSLINDA"};
    static const Names malayFather = {"ISMAIL", "RAHMAN", "OSMAN",    "HASSAN", "IBRAHIM",
                                      "YUSOF",  "SALLEH", "ABDULLAH", "KASSIM", "HAMID"};
    static const Names indianMale = {"RAJESH", "SURESH",  "KUMAR",  "ARUN",
                                     "VIJAY",  "PRAKASH", "GANESH", "RAMESH"};
    static const Names indianFemale = {"PRIYA", "KAVITHA", "LAKSHMI",   "DEVI",
                                       "MEENA", "ANITHA",  "SARASWATHY"};
    static const Names indianFather = {"SUBRAMANIAM", "KRISHNAN", "RAJU",        "PILLAI",
                                       "NAIR",        "MUTHU",    "GOVINDASAMY", "SELVAM"};
    static const Names eurasianMale = {"DANIEL", "MICHAEL", "ANDREW", "GERALD", "BRIAN"};
    static const Names eurasianFemale = {"SARAH", "RACHEL", "MELISSA", "JOANNE", "CHRISTINE"};
    static const Names eurasianFamily = {"PEREIRA",   "DE SOUZA",    "RODRIGUES", "OLIVEIRA",
                                         "FERNANDEZ", "SHEPHERDSON", "AERIA",     "CONCEICAO"};
    const bool male = sex == QLatin1Char('M');
    switch (race) {
    case Race::Chinese:
        return L1(Pick(r, chineseFamily)) + ' ' + L1(Pick(r, male ? chineseMale : chineseFemale));
    case Race::Malay:
        return L1(Pick(r, male ? malayMale : malayFemale)) + (male ? " BIN " : " BINTE ") +
               L1(Pick(r, malayFather));
    case Race::Indian:
        return L1(Pick(r, male ? indianMale : indianFemale)) + (male ? " S/O " : " D/O ") +
               L1(Pick(r, indianFather));
    case Race::Eurasian:
    case Race::Foreign:
        return L1(Pick(r, male ? eurasianMale : eurasianFemale)) + ' ' +
               L1(Pick(r, eurasianFamily));
    }
    return {};
}

// Both ends can be drawn, since there are daysTo + 1 days to choose from. from must not be after
// to.
QDate RandomDate(Prng& r, const QDate& from, const QDate& to) {
    return from.addDays(
        static_cast<qint64>(r.Below(static_cast<std::uint64_t>(from.daysTo(to) + 1))));
}

// Citizens and permanent residents get a community fund by race; Race::Foreign gets an empty code
// and so no fund line.
QString FundCodeOf(Race race) {
    switch (race) {
    case Race::Chinese:
        return QStringLiteral("CDAC");
    case Race::Malay:
        return QStringLiteral("MOSQ");
    case Race::Indian:
        return QStringLiteral("SINDA");
    case Race::Eurasian:
        return QStringLiteral("EUCF");
    case Race::Foreign:
        return {};
    }
    return {};
}

// Nearest ten dollars with halves up, for positive amounts. Example: 4285.7 gives 428.57 + 0.5 =
// 429.07, truncated to 429, so $4,290.
Money RoundTo10(double dollars) {
    return Money::Dollars(static_cast<std::int64_t>(dollars / 10.0 + 0.5) * 10);
}

// Identity: residency, race, nationality, sex, name, birth date, ID numbers.
void MakeIdentity(Prng& r, std::uint64_t seed, int index, Employee& e) {
    // Weights 60, 15, 10, 7 and 8 map in order to citizen, permanent resident, Employment Pass, S
    // Pass and work permit.
    switch (r.Weighted({60, 15, 10, 7, 8})) {
    case 0:
        e.Res = Residency::Citizen;
        break;
    case 1:
        e.Res = Residency::PermanentResident;
        break;
    case 2:
        e.Res = Residency::EmploymentPass;
        break;
    case 3:
        e.Res = Residency::SPass;
        break;
    default:
        e.Res = Residency::WorkPermit;
        break;
    }
    e.Sex = r.Chance(520) ? QLatin1Char('M') : QLatin1Char('F');
    const bool local = e.Res == Residency::Citizen;
    if (local) {
        // The weighted index is cast straight to Race, so these weights follow the enum's order,
        // from Chinese through Eurasian.
        const int race = r.Weighted({74, 13, 9, 4});
        e.Ethnic = static_cast<Race>(race);
        e.Nationality = QStringLiteral("SIN");
        e.Name = LocalName(r, e.Ethnic, e.Sex);
    } else {
        static const std::vector<const char*> prFrom = {"MAL", "MAL", "CHN", "CHN", "IND", "PHI"};
        static const std::vector<const char*> epFrom = {"IND", "CHN", "GBR", "JPN",
                                                        "AUS", "USA", "MAL", "PHI"};
        static const std::vector<const char*> spFrom = {"PHI", "MAL", "CHN", "IND", "MYA"};
        static const std::vector<const char*> wpFrom = {"BAN", "BAN", "IND", "CHN", "MYA", "MAL"};
        const std::vector<const char*>& from = e.Res == Residency::PermanentResident ? prFrom
                                               : e.Res == Residency::EmploymentPass  ? epFrom
                                               : e.Res == Residency::SPass           ? spFrom
                                                                                     : wpFrom;
        const Nationality& n = ForeignerOf(L1(Pick(r, from)));
        e.Nationality = L1(n.Code);
        // If a nationality had no female names, a male name would be drawn and the sex set to M,
        // so name and sex always agree.
        e.Name = L1(Pick(r, e.Sex == QLatin1Char('M') || n.Female.empty() ? n.Male : n.Female));
        if (n.Female.empty()) e.Sex = QLatin1Char('M');
        e.Ethnic = Race::Foreign;
        // Permanent residents from MAL or CHN become Malay when the name contains " BIN",
        // otherwise Chinese; those from IND become Indian. All other non-citizens stay
        // Race::Foreign.
        if (e.Res == Residency::PermanentResident) {
            if (e.Nationality == QLatin1String("MAL") || e.Nationality == QLatin1String("CHN"))
                e.Ethnic = e.Name.contains(QLatin1String(" BIN")) ? Race::Malay : Race::Chinese;
            else if (e.Nationality == QLatin1String("IND"))
                e.Ethnic = Race::Indian;
        }
    }
    e.Title = e.Sex == QLatin1Char('M') ? QStringLiteral("MR") : QStringLiteral("MS");

    // Ages at the end of the income year across every CPF age band; first and second year
    // permanent residents stay at 50 or below through the next year.
    int age = 0;
    switch (r.Weighted({24, 44, 10, 9, 8, 5})) {
    case 0:
        age = r.Range(19, 30);
        break;
    case 1:
        age = r.Range(31, 50);
        break;
    case 2:
        age = r.Range(51, 55);
        break;
    case 3:
        age = r.Range(56, 60);
        break;
    case 4:
        age = r.Range(61, 65);
        break;
    default:
        age = r.Range(66, 72);
        break;
    }
    // S Pass and work permit holders are capped at a random age from 22 to 48.
    if (e.Res == Residency::WorkPermit || e.Res == Residency::SPass)
        age = std::min(age, r.Range(22, 48));
    // Age is taken at the end of the income year, so the birth date is drawn anywhere within the
    // birth year.
    const int birthYear = IncomeYear - age;
    e.Dob = RandomDate(r, QDate(birthYear, 1, 1), QDate(birthYear, 12, 31));
    e.Marital = age > 28 && r.Chance(700) ? QStringLiteral("M") : QStringLiteral("S");
    if (e.Marital == QLatin1String("M") && e.Sex == QLatin1Char('F'))
        e.Title = QStringLiteral("MDM");

    if (e.Res == Residency::Citizen) {
        // Citizen NRIC: S, then the two-digit birth year, then 5 scrambled digits and the check
        // letter. Scrambling uses the identity index, so both records of one person get the same
        // number.
        e.Nric = WithCheckLetter(QLatin1Char('S'),
                                 Digits(static_cast<std::uint64_t>(birthYear % 100), 2) +
                                     Digits(Scramble(seed, index, 100000, 38201), 5));
        e.TaxRef = e.Nric;
    } else if (e.Res == Residency::PermanentResident) {
        e.Nric = WithCheckLetter(QLatin1Char('S'),
                                 QStringLiteral("3") +
                                     Digits(Scramble(seed, index, 1000000, 385471), 6));
        e.TaxRef = e.Nric;
    } else {
        // Foreigners get an F or G prefix with 7 scrambled digits, so their numbers stay one to
        // one per index.
        const QChar prefix = r.Chance(150) ? QLatin1Char('F') : QLatin1Char('G');
        e.Nric = WithCheckLetter(prefix, Digits(Scramble(seed, index, 10000000, 3000017), 7));
        e.TaxRef = e.Nric;
        const Nationality& n = ForeignerOf(e.Nationality);
        // The draw is reduced below 10^8 and Digits keeps its last 7 or 8 digits, depending on the
        // prefix length.
        e.Passport =
            L1(n.PassportPrefix) + Digits(r.Next() % 100000000ULL,
                                          QString::fromLatin1(n.PassportPrefix).size() > 1 ? 7 : 8);
        e.OAddr1 = L1(n.HomeAddress);
        e.OAddr2 = e.Nationality == QLatin1String("MAL") ? QStringLiteral("MALAYSIA") : QString();
        e.OPostal = L1(n.HomePostal);
        if (e.Res == Residency::EmploymentPass) e.PassType = QStringLiteral("EP");
        if (e.Res == Residency::SPass) e.PassType = QStringLiteral("SP");
        if (e.Res == Residency::WorkPermit) {
            e.PassType = QStringLiteral("WP");
            e.PassNo = QStringLiteral("W ") + Digits(Scramble(seed, index, 10000000, 4000037), 7);
        }
    }
}

// Everything except the code comes from the occupation table. Section is PLANT for OPS and LOG
// departments and HQ otherwise, and the branch follows the section.
void SetOccupation(Employee& e, const QString& code) {
    const Occupation& o = OccupationOf(code);
    e.Occupation = code;
    e.Department = L1(o.Department);
    e.CostCentre = QStringLiteral("CC-") + e.Department;
    e.Section = e.Department == QLatin1String("OPS") || e.Department == QLatin1String("LOG")
                    ? QStringLiteral("PLANT")
                    : QStringLiteral("HQ");
    e.Branch =
        e.Section == QLatin1String("PLANT") ? QStringLiteral("TUAS") : QStringLiteral("MAIN");
    e.Overtime = o.Overtime;
    e.Sales = o.Sales;
    e.CategoryCode = o.Overtime ? QStringLiteral("NONEXEC") : QStringLiteral("EXEC");
}

// Codes listed twice are drawn twice as often. Pass holders draw only from their own shorter
// lists.
QString RandomOccupation(Prng& r, Residency res) {
    static const std::vector<const char*> local = {
        "FINMGR", "HRMGR", "ITMGR", "OPSMGR", "ENG",   "ENG",    "SWDEV",   "SWDEV",
        "ACCT",   "ACCT",  "ADMIN", "ADMIN",  "CLERK", "CLERK",  "SALESEX", "SALESEX",
        "TECH",   "TECH",  "SUPV",  "OPR",    "OPR",   "DRIVER", "CLEANER"};
    static const std::vector<const char*> ep = {"FINMGR", "ITMGR", "OPSMGR", "ENG",
                                                "SWDEV",  "SWDEV", "ENG"};
    static const std::vector<const char*> sp = {"TECH", "SUPV", "ACCT", "ENG", "SWDEV", "ADMIN"};
    static const std::vector<const char*> wp = {"OPR", "OPR", "CLEANER", "DRIVER", "TECH"};
    switch (res) {
    case Residency::EmploymentPass:
        return L1(Pick(r, ep));
    case Residency::SPass:
        return L1(Pick(r, sp));
    case Residency::WorkPermit:
        return L1(Pick(r, wp));
    default:
        return L1(Pick(r, local));
    }
}

// Work permits always fall in $550 to $1,100. S Pass salaries start no lower than $2,200.
Money RandomSalary(Prng& r, const Employee& e) {
    const Occupation& o = OccupationOf(e.Occupation);
    int low = o.Low;
    int high = o.High;
    if (e.Res == Residency::WorkPermit) {
        low = 550;
        high = 1100;
    }
    if (e.Res == Residency::SPass) low = std::max(low, 2200);
    return RoundTo10(r.Range(low, high));
}

// Employment dates, progression of the salary and the monthly allowances.
void MakeEmployment(Prng& r, Employee& e, Money salary2014) {
    const int ageAtHireMin = 18;
    // The earliest hire is 1985 or the 18th birthday, whichever is later. Foreigners also cannot
    // be hired before 2005.
    const QDate earliest = std::max(QDate(1985, 1, 1), e.Dob.addYears(ageAtHireMin));
    const QDate foreignEarliest = std::max(earliest, QDate(2005, 1, 1));
    // Those hired within the income year join between 2 January and 28 November; everyone else
    // joins by 31 December of the year before.
    if (r.Chance(120)) {
        e.Hired = RandomDate(r, QDate(IncomeYear, 1, 2), QDate(IncomeYear, 11, 28));
    } else {
        const QDate from = e.Res == Residency::Citizen || e.Res == Residency::PermanentResident
                               ? earliest
                               : foreignEarliest;
        // std::min keeps the range non-empty when the earliest hire date falls in December of the
        // previous year or later.
        e.Hired = RandomDate(r, std::min(from, QDate(IncomeYear - 1, 12, 1)),
                             QDate(IncomeYear - 1, 12, 31));
    }
    if (r.Chance(100)) {
        // Termination is at least a month after hire and no earlier than 15 January. If that
        // leaves no room before 20 December, there is no termination.
        const QDate from = std::max(e.Hired.addMonths(1), QDate(IncomeYear, 1, 15));
        if (from < QDate(IncomeYear, 12, 20))
            e.Terminated = RandomDate(r, from, QDate(IncomeYear, 12, 20));
    }
    if (e.Res == Residency::PermanentResident) {
        // Third year on: approved at least two years before the income year.
        e.PrApproved = RandomDate(r, std::max(e.Dob.addYears(21), QDate(1995, 1, 1)),
                                  QDate(IncomeYear - 3, 12, 1));
        // An approval drawn after the hire date is moved to one year before the hire.
        if (e.PrApproved > e.Hired) e.PrApproved = e.Hired.addYears(-1);
    }
    const bool raise = e.Hired < QDate(IncomeYear, 1, 1) && r.Chance(850);
    const int pct = r.Range(2, 7);
    // Those hired before the income year mostly get a 2 to 7% raise on 1 April, and before is
    // worked back from the income-year salary. Example: $5,000 at 4% gives 4807.69, rounded to
    // $4,810.
    const Money before =
        raise ? RoundTo10(salary2014.ToDouble() / (1.0 + pct / 100.0)) : salary2014;
    // Staff hired before April of the previous year start at 85% of before, with a raise in that
    // April. Example: $4,810 gives 4088.5, rounded to $4,090.
    const Money atHire =
        e.Hired < QDate(IncomeYear - 1, 4, 1) ? RoundTo10(before.ToDouble() * 0.85) : before;
    // Progressions are pushed in date order, which SalaryOn relies on: NEW, then the optional
    // raise of the previous year, then the optional raise of the income year.
    e.Progressions.push_back({e.Hired, QStringLiteral("NEW"), Money(), atHire, e.Occupation});
    if (atHire != before)
        e.Progressions.push_back(
            {QDate(IncomeYear - 1, 4, 1), QStringLiteral("INC"), atHire, before, e.Occupation});
    if (raise)
        e.Progressions.push_back(
            {QDate(IncomeYear, 4, 1), QStringLiteral("INC"), before, salary2014, e.Occupation});
}

void MakeAllowances(Prng& r, Employee& e) {
    const QString& o = e.Occupation;
    const bool manager = o.endsWith(QLatin1String("MGR")) || o == QLatin1String("MD");
    if (manager) {
        // Managers and MD get transport and entertainment allowances in whole hundreds; sales
        // staff get fixed transport and phone amounts.
        e.Allowances.push_back({QStringLiteral("TRANSP"), Money::Dollars(r.Range(4, 9) * 100)});
        e.Allowances.push_back({QStringLiteral("ENTERT"), Money::Dollars(r.Range(2, 6) * 100)});
    }
    if (e.Sales) {
        e.Allowances.push_back({QStringLiteral("TRANSP"), Money::Dollars(300)});
        e.Allowances.push_back({QStringLiteral("PHONE"), Money::Dollars(80)});
    }
    if (o == QLatin1String("SWDEV") || o == QLatin1String("ITMGR"))
        e.Allowances.push_back({QStringLiteral("PHONE"), Money::Dollars(50)});
    // Meal allowance goes only to overtime workers who are not on work permits.
    if (e.Overtime && e.Res != Residency::WorkPermit && r.Chance(600))
        e.Allowances.push_back({QStringLiteral("MEAL"), Money::Dollars(r.Range(8, 15) * 10)});
    if (e.Res == Residency::SPass && r.Chance(500))
        e.Allowances.push_back({QStringLiteral("HOUSING"), Money::Dollars(r.Range(3, 6) * 100)});
}

void MakeBank(Prng& r, Employee& e) {
    // Bank IDs listed twice are drawn twice as often. Branch is three digits and the account is
    // ten.
    static const std::vector<const char*> banks = {"7171", "7171", "7339", "7375", "7232", "7214"};
    e.BankId = L1(Pick(r, banks));
    e.BankBranch = Digits(r.Range(1, 80), 3);
    e.BankAccount = Digits(r.Next() % 10000000000ULL, 10);
}

// Non-residents get NONE for both levy class and category. Citizens and permanent residents keep
// whatever CpfCategory already held.
void SetCpfClass(Employee& e) {
    switch (e.Res) {
    case Residency::Citizen:
        e.FundLevy = QStringLiteral("CLASS1");
        break;
    case Residency::PermanentResident:
        e.FundLevy = QStringLiteral("PR");
        break;
    default:
        e.FundLevy = QStringLiteral("NONE");
        e.CpfCategory = QStringLiteral("NONE");
        break;
    }
    // Only citizens and permanent residents get a fund code, and only if their race has one.
    if (e.Res == Residency::Citizen || e.Res == Residency::PermanentResident)
        e.FundCode = FundCodeOf(e.Ethnic);
}

QString EmailOf(const Employee& e) {
    QString local = e.Name.toLower();
    local.replace(QLatin1String(" bin "), QLatin1String(" "))
        .replace(QLatin1String(" binte "), QLatin1String(" "));
    local.replace(QLatin1String(" s/o "), QLatin1String(" "))
        .replace(QLatin1String(" d/o "), QLatin1String(" "));
    local.replace(QLatin1String(" a/l "), QLatin1String(" "))
        .replace(QLatin1String(" binti "), QLatin1String(" "));
    local = local.simplified().replace(QLatin1Char(' '), QLatin1Char('.'));
    return QStringLiteral("%1.%2@example.com").arg(local, e.EmpNo.toLower());
}

// The parts the special employees play.
void ApplyRole(Prng& r, Employee& e, std::uint64_t seed) {
    // Turns the record into a citizen: clears pass and overseas fields and draws a new HDB
    // address. The NRIC is scrambled from e.Index, which the caller sets to the identity index, so
    // both re-hired records match.
    auto citizen = [&](Race race, QChar sex, const QDate& dob) {
        e.Res = Residency::Citizen;
        e.Ethnic = race;
        e.Sex = sex;
        e.Title = sex == QLatin1Char('M') ? QStringLiteral("MR") : QStringLiteral("MS");
        e.Dob = dob;
        e.Nationality = QStringLiteral("SIN");
        e.Name = LocalName(r, race, sex);
        e.Nric = WithCheckLetter(QLatin1Char('S'),
                                 Digits(static_cast<std::uint64_t>(dob.year() % 100), 2) +
                                     Digits(Scramble(seed, e.Index, 100000, 38201), 5));
        e.TaxRef = e.Nric;
        e.Passport.clear();
        e.PassNo.clear();
        e.PassType.clear();
        e.OAddr1.clear();
        e.OAddr2.clear();
        e.OPostal.clear();
        HdbAddress(r, e);
    };
    // Sets identity, G-prefixed NRIC, a 7-digit passport and pass data. It writes no local address
    // and leaves OAddr2 as it was, so each case sets the address itself.
    auto foreigner = [&](Residency res, const char* nat, QChar sex, const QDate& dob,
                         const char* name) {
        e.Res = res;
        e.Ethnic = Race::Foreign;
        e.Sex = sex;
        e.Title = sex == QLatin1Char('M') ? QStringLiteral("MR") : QStringLiteral("MS");
        e.Dob = dob;
        e.Nationality = L1(nat);
        e.Name = L1(name);
        const Nationality& n = ForeignerOf(e.Nationality);
        e.Nric = WithCheckLetter(QLatin1Char('G'),
                                 Digits(Scramble(seed, e.Index, 10000000, 3000017), 7));
        e.TaxRef = e.Nric;
        e.Passport = L1(n.PassportPrefix) + Digits(r.Next() % 10000000ULL, 7);
        e.OAddr1 = L1(n.HomeAddress);
        e.OPostal = L1(n.HomePostal);
        e.PassType = res == Residency::EmploymentPass ? QStringLiteral("EP")
                     : res == Residency::SPass        ? QStringLiteral("SP")
                                                      : QStringLiteral("WP");
        e.PassNo =
            res == Residency::WorkPermit
                ? QStringLiteral("W ") + Digits(Scramble(seed, e.Index, 10000000, 4000037), 7)
                : QString();
    };
    // A permanent resident: an HDB address and an NRIC of his own instead of a pass.
    auto PermanentResident = [&](Race race) {
        HdbAddress(r, e);
        e.Ethnic = race;
        e.Passport.clear();
        e.PassType.clear();
        e.Nric = WithCheckLetter(QLatin1Char('S'),
                                 QStringLiteral("3") +
                                     Digits(Scramble(seed, e.Index, 1000000, 385471), 6));
        e.TaxRef = e.Nric;
    };
    // Must run after citizen or foreigner, because MakeAllowances reads residency and the
    // occupation's flags. It resets the dates and leaves one NEW progression.
    auto job = [&](const char* occupation, const QDate& hired, int salary) {
        SetOccupation(e, L1(occupation));
        e.Hired = hired;
        e.Terminated = {};
        e.Progressions = {
            {hired, QStringLiteral("NEW"), Money(), Money::Dollars(salary), e.Occupation}};
        e.Allowances.clear();
        MakeAllowances(r, e);
    };
    // Appends a progression whose old salary is the last new one, so it must follow job.
    auto raise = [&](const QDate& on, const char* code, int salary) {
        const Money old = e.Progressions.back().NewSalary;
        e.Progressions.push_back({on, L1(code), old, Money::Dollars(salary), e.Occupation});
    };

    // These defaults apply to every role before its case runs: one month's bonus, AWS on, no
    // deferred bonus.
    e.PrApproved = {};
    e.CpfCategory.clear();
    e.BonusTenths = 10;
    e.Aws = true;
    e.BonusNextYear = false;
    e.ForeignAddress = false;
    switch (e.Part) {
    case Role::ExecutiveDirector:
        citizen(Race::Chinese, QLatin1Char('M'), QDate(1956, 8, 14));
        job("MD", QDate(1998, 3, 2), 20000);
        raise(QDate(IncomeYear, 4, 1), "INC", 21000);
        e.Director = true;
        e.BonusTenths = 20;
        break;
    case Role::NonExecutiveDirector:
        citizen(Race::Chinese, QLatin1Char('M'), QDate(1961, 1, 23));
        // Zero salary and no bonus or AWS. MakePayRuns makes no monthly runs for this role, so the
        // December DIRFEE is his only pay.
        job("DIR", QDate(2009, 6, 1), 0);
        e.Director = true;
        e.BonusTenths = 0;
        e.Aws = false;
        e.Addr1 = QStringLiteral("FLAT 12B, TOWER 2, THE HARBOURSIDE");
        e.Addr2 = QStringLiteral("1 AUSTIN ROAD WEST, KOWLOON");
        e.Addr3 = QStringLiteral("HONG KONG");
        e.Postal.clear();
        e.ForeignAddress = true;
        break;
    case Role::Expatriate1:
        foreigner(Residency::EmploymentPass, "GBR", QLatin1Char('M'), QDate(1969, 5, 3),
                  "JAMES WALKER");
        CondoAddress(r, e);
        job("ITMGR", QDate(2012, 2, 1), 15000);
        raise(QDate(IncomeYear, 4, 1), "INC", 15500);
        e.BonusTenths = 15;
        break;
    case Role::Expatriate2:
        foreigner(Residency::EmploymentPass, "JPN", QLatin1Char('M'), QDate(1975, 10, 9),
                  "KENJI SATO");
        CondoAddress(r, e);
        job("FINMGR", QDate(IncomeYear, 3, 3), 12000);
        e.BonusTenths = 8;
        break;
    case Role::RehiredFirst:
    case Role::RehiredSecond:
        // Both records are one person, with the same name, NRIC and address through the shared
        // role stream. The first leaves on 31 March and the second is hired on 1 July.
        citizen(Race::Malay, QLatin1Char('F'), QDate(1983, 2, 17));
        e.Name = QStringLiteral("NUR AISYAH BINTE ISMAIL");
        if (e.Part == Role::RehiredFirst) {
            job("ADMIN", QDate(2010, 5, 3), 2800);
            e.Terminated = QDate(IncomeYear, 3, 31);
        } else {
            job("ADMIN", QDate(IncomeYear, 7, 1), 3000);
        }
        break;
    case Role::Ir21Leaver:
        foreigner(Residency::SPass, "PHI", QLatin1Char('F'), QDate(1987, 4, 30), "MARIA SANTOS");
        job("ACCT", QDate(2011, 9, 1), 3200);
        e.Terminated = QDate(IncomeYear, 8, 15);
        e.Addr1 = QStringLiteral("45 KATIPUNAN AVENUE");
        e.Addr2 = QStringLiteral("LOYOLA HEIGHTS, QUEZON CITY");
        e.Addr3 = QStringLiteral("PHILIPPINES");
        e.Postal = QStringLiteral("1108");
        e.ForeignAddress = true;
        break;
    case Role::Amended:
        citizen(Race::Chinese, QLatin1Char('M'), QDate(1979, 11, 5));
        job("ACCT", QDate(2008, 1, 7), 4200);
        break;
    case Role::CpfRefund:
        citizen(Race::Chinese, QLatin1Char('F'), QDate(1982, 6, 12));
        job("SWDEV", QDate(2009, 1, 5), 4500);
        // A promotion mid-year with no December bonus. MakePayRuns adds a March BONUS whose CPF is
        // overpaid and later refunded.
        raise(QDate(IncomeYear, 7, 1), "PRO", 6000);
        e.BonusTenths = 0;
        e.Aws = false;
        break;
    case Role::VoluntaryEmployer:
        citizen(Race::Indian, QLatin1Char('M'), QDate(1972, 9, 8));
        job("ENG", QDate(2005, 3, 1), 5800);
        e.VoluntaryEmployerPercent = 2;
        break;
    case Role::VoluntaryBoth:
        foreigner(Residency::PermanentResident, "CHN", QLatin1Char('F'), QDate(1980, 12, 2),
                  "CHEN JING");
        // Replaces the G-prefixed foreigner NRIC with an S3 permanent-resident NRIC.
        PermanentResident(Race::Chinese);
        job("SWDEV", QDate(2006, 4, 3), 4200);
        e.PrApproved = QDate(2005, 7, 1);
        e.VoluntaryEmployeePercent = 1;
        e.VoluntaryEmployerPercent = 1;
        break;
    case Role::HiddenWage1:
        citizen(Race::Chinese, QLatin1Char('F'), QDate(1970, 3, 21));
        job("HRMGR", QDate(2001, 8, 1), 9500);
        e.HideWage = true;
        break;
    case Role::HiddenWage2:
        citizen(Race::Eurasian, QLatin1Char('M'), QDate(1966, 7, 30));
        job("FINMGR", QDate(1999, 11, 1), 11000);
        e.HideWage = true;
        break;
    case Role::Retrenched:
        citizen(Race::Chinese, QLatin1Char('M'), QDate(1951, 11, 19));
        job("SUPV", QDate(1988, 4, 1), 3800);
        e.Terminated = QDate(IncomeYear, 6, 30);
        break;
    case Role::Pensioner:
        citizen(Race::Chinese, QLatin1Char('M'), QDate(1946, 3, 4));
        job("CLERK", QDate(2011, 1, 3), 1200);
        e.Allowances.push_back({QStringLiteral("PENSION"), Money::Dollars(800)});
        break;
    case Role::Salesman:
        citizen(Race::Chinese, QLatin1Char('M'), QDate(1988, 12, 1));
        job("SALESEX", QDate(2012, 6, 4), 2500);
        e.BonusTenths = 15;
        e.BonusNextYear = true;
        break;
    case Role::PrYear1:
        foreigner(Residency::PermanentResident, "MAL", QLatin1Char('F'), QDate(1990, 1, 25),
                  "NG SIEW MEI");
        PermanentResident(Race::Chinese);
        job("ENG", QDate(2012, 8, 1), 3800);
        // Approved in September of the previous year, so the approval is still recent during the
        // income year.
        e.PrApproved = QDate(IncomeYear - 1, 9, 10);
        break;
    case Role::PrYear2:
        // Above 50: the 2nd year's graduated rates of the age band above 50 to 55.
        foreigner(Residency::PermanentResident, "IND", QLatin1Char('M'), QDate(1961, 4, 14),
                  "VIKRAM IYER");
        PermanentResident(Race::Indian);
        job("ACCT", QDate(2010, 10, 1), 4200);
        e.PrApproved = QDate(IncomeYear - 2, 5, 20);
        break;
    case Role::PrFullEmployer:
        // Above 55: the 1st year's full employer rate of the age band above 55 to 60.
        foreigner(Residency::PermanentResident, "CHN", QLatin1Char('M'), QDate(1957, 6, 6),
                  "LIU YANG");
        PermanentResident(Race::Chinese);
        job("TECH", QDate(IncomeYear, 2, 10), 2900);
        // Approved a week before hire in the income year. MakeEmployee sets the PR_ER levy for
        // this role afterwards.
        e.PrApproved = QDate(IncomeYear, 2, 3);
        break;
    case Role::LowWage1:
        citizen(Race::Chinese, QLatin1Char('F'), QDate(1956, 5, 5));
        job("CLEANER", QDate(2007, 9, 3), 450);
        e.BonusTenths = 5;
        break;
    case Role::LowWage2:
        citizen(Race::Malay, QLatin1Char('M'), QDate(1951, 2, 11));
        job("CLEANER", QDate(2006, 2, 6), 680);
        e.BonusTenths = 5;
        break;
    case Role::MidMonth:
        citizen(Race::Indian, QLatin1Char('M'), QDate(1978, 9, 22));
        job("OPR", QDate(2004, 7, 1), 1900);
        // MakeEmployee forces this pay group again after the role is applied.
        e.PayGroup = QStringLiteral("MID");
        break;
    case Role::HiredMidYear:
        citizen(Race::Chinese, QLatin1Char('M'), QDate(1992, 10, 10));
        job("SWDEV", QDate(IncomeYear, 9, 15), 3600);
        break;
    case Role::Turns50:
        citizen(Race::Chinese, QLatin1Char('F'), QDate(1964, 6, 18));
        job("ACCT", QDate(1996, 5, 2), 5200);
        break;
    case Role::Turns55:
        citizen(Race::Malay, QLatin1Char('M'), QDate(1959, 3, 3));
        job("SUPV", QDate(1993, 1, 4), 4000);
        break;
    case Role::Turns60:
        citizen(Race::Indian, QLatin1Char('F'), QDate(1954, 10, 28));
        job("CLERK", QDate(2000, 6, 5), 2300);
        break;
    case Role::Turns65:
        citizen(Race::Eurasian, QLatin1Char('M'), QDate(1949, 5, 9));
        job("DRIVER", QDate(2003, 3, 3), 2400);
        break;
    case Role::WorkPermit:
        foreigner(Residency::WorkPermit, "BAN", QLatin1Char('M'), QDate(1990, 8, 15),
                  "MOHAMMAD RAHIM UDDIN");
        DormitoryAddress(r, e);
        job("OPR", QDate(2011, 5, 9), 650);
        e.Shift = true;
        e.RestDay = true;
        break;
    case Role::BenefitCodes:
        citizen(Race::Chinese, QLatin1Char('M'), QDate(1968, 2, 2));
        job("OPSMGR", QDate(2003, 10, 1), 10500);
        break;
    case Role::Ordinary:
    case Role::Count:
        break;
    }
    if (e.Part == Role::Turns50 || e.Part == Role::Turns55 || e.Part == Role::Turns60 ||
        e.Part == Role::Turns65)
        e.BonusTenths = 10;
}

}  // namespace

// Returns the latest progression dated on or before d. This relies on Progressions being in date
// order, since later matches overwrite. A date before the first progression gets the starting
// salary, and an empty list gives zero. Example: NEW 2012 $4,090, INC April 2013 $4,810, INC April
// 2014 $5,000; SalaryOn(31 March 2014) is $4,810.
Money Employee::SalaryOn(const QDate& d) const {
    Money salary;
    for (const auto& p : Progressions)
        if (p.Date <= d) salary = p.NewSalary;
    if (salary.IsZero() && !Progressions.empty() && d < Progressions.front().Date)
        salary = Progressions.front().NewSalary;
    return salary;
}

Employee MakeEmployee(std::uint64_t seed, int index) {
    Employee e;
    e.Index = index;
    // The first SpecialRoleCount indexes each take the role numbered index + 1; all later indexes
    // are ordinary.
    e.Part = index < SpecialRoleCount ? static_cast<Role>(index + 1) : Role::Ordinary;
    // The re-hired person is one identity under two employee numbers.
    const int identityIndex = e.Part == Role::RehiredSecond ? index - 1 : index;
    // Each employee has his own stream. Every draw below happens in a fixed order, so adding or
    // moving one changes all later values for that employee.
    Prng r(seed, static_cast<std::uint64_t>(index) + 1);
    // Example: index 0 becomes E000001.
    e.EmpNo = QStringLiteral("E%1").arg(index + 1, 6, 10, QLatin1Char('0'));
    e.PayGroup = QStringLiteral("STD");

    MakeIdentity(r, seed, identityIndex, e);
    SetOccupation(e, RandomOccupation(r, e.Res));
    if (e.Res == Residency::EmploymentPass)
        CondoAddress(r, e);
    else if (e.Res == Residency::WorkPermit)
        DormitoryAddress(r, e);
    else
        HdbAddress(r, e);
    // Some Malaysian S Pass and work permit holders live in Johor instead.
    if ((e.Res == Residency::WorkPermit || e.Res == Residency::SPass) &&
        e.Nationality == QLatin1String("MAL") && r.Chance(400))
        JohorAddress(r, e);
    MakeEmployment(r, e, RandomSalary(r, e));
    MakeAllowances(r, e);
    MakeBank(r, e);
    if (e.Overtime && e.Res != Residency::EmploymentPass) {
        e.Shift = e.Department == QLatin1String("OPS") && r.Chance(400);
        e.RestDay = e.Res == Residency::WorkPermit && r.Chance(500);
    }
    if (r.Chance(100) && e.Res != Residency::WorkPermit) e.PayGroup = QStringLiteral("MID");
    e.HideWage = false;
    e.BonusTenths = r.Chance(800) ? r.Range(5, 20) : 0;
    e.Aws = r.Chance(500);
    // A bonus is deferred to the next year only when there is one and the 1 December salary is at
    // most $8,000.
    e.BonusNextYear = e.BonusTenths > 0 && r.Chance(150) &&
                      e.SalaryOn(QDate(IncomeYear, 12, 1)) <= Money::Dollars(8000);
    e.CommunityChest = r.Chance(120);

    if (e.Part != Role::Ordinary) {
        // The role uses its own stream keyed by the identity index, so the ordinary draws above do
        // not change role data, and both re-hired records draw alike. e.Index is switched to the
        // identity index for the NRIC, then restored.
        Prng roleRng(seed, 0x5EC1A1ULL + static_cast<std::uint64_t>(identityIndex));
        e.Index = identityIndex;
        ApplyRole(roleRng, e, seed);
        e.Index = index;
    }
    // Runs after the role, because a role can change residency and race.
    SetCpfClass(e);
    if (e.Part == Role::PrFullEmployer) e.FundLevy = QStringLiteral("PR_ER");
    if (e.Part == Role::MidMonth) e.PayGroup = QStringLiteral("MID");
    // Mid-month payees who leave are moved to the last day of their termination month. Example: 15
    // August becomes 31 August.
    if (e.Terminated.isValid() && e.PayGroup == QLatin1String("MID"))
        e.Terminated = QDate(e.Terminated.year(), e.Terminated.month(), e.Terminated.daysInMonth());
    // The hire is moved to 1 to 60 days after approval. The first progression is redated to the
    // new hire, and any later progression on or before it is dropped so the dates stay ordered.
    if (e.Part == Role::Ordinary && e.Res == Residency::PermanentResident && r.Chance(200)) {
        // A few recent permanent residents, hired after their approval, of every age band.
        e.PrApproved = RandomDate(r, QDate(IncomeYear - 2, 1, 1), QDate(IncomeYear, 6, 30));
        if (e.Hired < e.PrApproved) {
            e.Hired = e.PrApproved.addDays(r.Range(1, 60));
            e.Progressions.front().Date = e.Hired;
            while (e.Progressions.size() > 1 && e.Progressions[1].Date <= e.Hired)
                e.Progressions.erase(e.Progressions.begin() + 1);
        }
        // A termination on or before the moved hire date is cleared.
        if (e.Terminated.isValid() && e.Terminated <= e.Hired) e.Terminated = {};
        if (r.Chance(300)) e.FundLevy = QStringLiteral("PR_ER");
    }
    // Built last, after the role has fixed the final name.
    e.Email = EmailOf(e);
    return e;
}

}  // namespace ye::demo
