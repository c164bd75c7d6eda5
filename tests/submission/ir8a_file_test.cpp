// The IR8A file byte for byte: header, detail and trailer records of small hand-made rows, for
// original and amended batches, and the writer's loop (skips, cancel, limits, failing disk).

#include "submission/text/ir8a_file.h"
#include "tests/support/test_store.h"
#include "tests/support/amounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ye;
using namespace ye::submission;
using ye::ir8a::Col;

namespace {

using ye::test::M;
// Returns n blanks; every blank run in the expected records below is built from it.
std::string Sp(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}
// text followed by blanks up to width
std::string Pad(const std::string& text, int width) {
    // Pads text with blanks to the given width; callers pass only texts no longer than width, so
    // the result is exactly width characters.
    return text + Sp(width - static_cast<int>(text.size()));
}

// Builds the payer and year settings shared by every test, with batch "O" for original or "A" for
// amended. The batch date is written as "20150210" in the header.
Ir8aFileInput Input(const char* batch) {
    Ir8aFileInput in;
    in.IncomeYear = 2014;
    in.BatchIndicator = batch;
    in.BatchDate = QDate(2015, 2, 10);
    in.Payer = {"1",        "7",          "199912345K",
                "Tan Boss", "Director",   "Steps Engineering Pte Ltd",
                "62345678", "hr@steps.sg"};
    // An empty year tax setting leaves the tax-borne indicator as the records below expect.
    // DatesOfHireCessationBonusAndCommission sets it to "T" to show the other case.
    in.Year.IncomeTax = "";
    // The commission period months become full dates in the record: "201401" is written as
    // "20140101" and "201412" as "20141231". With "201202", the end becomes the last day of that
    // month, "20120229".
    in.Year.CommPeriod1 = "201401";
    in.Year.CommPeriod2 = "201412";
    in.Year.CommPayment = "M";
    // Written as "20141201" in the citizen's record. An empty date is written as "18991230"
    // instead.
    in.Year.BonusDeclared = QDate(2014, 12, 1);
    // Appears as "20140430" in the foreigner's record, which has a director fee; the citizen's
    // record has blanks at that place.
    in.Year.DirectorApproval = QDate(2014, 4, 30);
    return in;
}

// A citizen hired in the year, with a negative Others.
Ir8aEmployee Citizen() {
    // Citizen's expected detail record is kCitizenOriginal; its figures are traced there.
    Ir8aEmployee row;
    SubmissionEmployee& e = row.Employee;
    e.EmpNo = "E001";
    e.Name = "Tan Ah Kow";
    e.NewIc = "S1234567D";
    // Text fields are written upper-cased and padded: this line becomes "BLK 123 ANG MO KIO AVENUE
    // 3" in a 30-character field.
    e.Addr1 = "BLK 123 ANG MO KIO AVENUE 3";
    e.Addr2 = "#05-67";
    e.PostalCode = "560123";
    e.NationalCode = "SG";
    e.NationalityFound = true;
    e.NationalityIrasCode = "301";
    e.Sex = "M";
    e.Dob = QDate(1980, 3, 15);
    // A hire date inside the income year is both the start of the period and the commencement
    // date, "20140315" in two places.
    e.HiredDate = QDate(2014, 3, 15);
    e.BankId = "7171";
    e.Occupation = "ENG";
    e.OccupationDescription = "Engineer";
    ir8a::Ir8arRecord r = ir8a::Ir8arRecord::New("E001", "C");
    // Whole dollars are written for the gross figures. 48000.99 becomes "000048000" and 4000.50
    // becomes "000004000". With the Others of -5, the amount field is 48000 + 4000 - 5 =
    // "000051995".
    r.Set(Col::GROSSWAGE, M("48000.99"));
    r.Set(Col::BONUS, M("4000.50"));
    // A negative Others is what makes the trailer's Others total overpunched in
    // TrailerAddsTheWholeDollarsAsWritten.
    r.Set(Col::TOTAL, M("-5"));
    // Written with cents in an 11-character field as "00000123450". A commission also makes the
    // record carry the period and the "M" indicator.
    r.Set(Col::COMMISSIONAMT, M("1234.5"));
    r.Set(Col::MOSQ, M("30"));
    r.Set(Col::FUNDAMT, M("24"));
    r.Set(Col::CPFEE, M("9600"));
    r.Set(Col::PROFIT, M("150.75"));
    r.Set(Col::TRANSAMT, M("1200"));
    row.Main = r;
    return row;
}

// A foreigner with a FIN, a foreign address, hired before 1969 and leaving in the year, with
// gratuity, compensation, director fee and an Appendix 8A row.
Ir8aEmployee Foreigner() {
    // Foreigner's expected detail record, in an amended batch, is kForeignerAmended.
    Ir8aEmployee row;
    SubmissionEmployee& e = row.Employee;
    e.EmpNo = "E002";
    e.Name = "Lee Mei Ling";
    // With NewIc not usable as shown, the record carries this number with its slash removed,
    // "G1234567N", under ID type "2".
    e.NewIc = "A/123";
    e.IncomeTaxAcNo = "G1234/567N";
    // "F" marks a foreign address. Both address lines are joined into "10 DOWNING STREET LONDON",
    // the postal code is left blank and the country code "110" is written before the nationality.
    e.IsEaOld = "F";
    e.Addr1 = "10 Downing Street";
    e.Addr2 = "London";
    e.PostalCode = "SW1A2AA";
    e.NationalCode = "UK";
    e.NationalityFound = true;
    e.NationalityIrasCode = "110";
    e.Sex = "F";
    // A hire date before 1969 sets the cessation-before-1969 indicator to "Y". Leaving in the year
    // still gives a period ending "20141231", with cessation date "20140630".
    e.HiredDate = QDate(1965, 1, 10);
    e.TerminationDate = QDate(2014, 6, 30);
    e.BankId = "9999";
    // The trailing marker text is dropped, so "MANAGER" is written. A description made only of it
    // counts as blank (see ValidationMessagesOfADetail).
    e.OccupationDescription = "Manager#$D#$A";
    // No Dob is set, so writing this row logs "Employee E002 DOB cannot be blank!" and leaves
    // eight blanks.
    ir8a::Ir8arRecord r = ir8a::Ir8arRecord::New("E002", "C");
    r.Set(Col::GROSSWAGE, M("30000"));
    r.Set(Col::DIRECTORFEE, M("5000"));
    r.Set(Col::GRATUITY1, M("1000"));
    // Amounts with cents are rounded to two places: 2000.456 is written as "00000200046".
    r.Set(Col::GRATUITY2, M("2000.456"));
    r.Set(Col::VARIANCE, M("120.40"));
    r.Set(Col::VALUEINKIND, M("500"));
    row.Main = r;
    Appendix8aMain& a = row.Appendix;
    a.Exists = true;
    // Written in whole dollars as "00300".
    a.LifeInsurance = M("300.9");
    a.S45 = "Y";
    a.IncomeTax = "P";
    // An approved compensation needs its approval date, written as "20140701". Without it the log
    // in ValidationMessagesOfADetail appears.
    a.RetrenchApproved = "Y";
    a.RetrenchApprDate = QDate(2014, 7, 1);
    a.Accrued1 = M("100");
    a.RetireName = "Provident Fund X";
    return row;
}

// Each record is 1200 characters followed by "\r\n", 1202 bytes in all; the test asserts this
// size. The record opens with type "1", ID type "1" and the ID padded to 12.
const std::string kCitizenOriginal =
    "1"
    "1"
    "S1234567D   " +
    Pad("TAN AH KOW", 40) + Sp(40) + "C" + Sp(56) + Pad("BLK 123 ANG MO KIO AVENUE 3", 30) +
    Pad("#05-67", 30) + Sp(30) + "560123" + "   " + "301" + "M" + "19800315" + "000051995" +
    "20140315" + "20141231" + "00030" + "00024" + "0009600" + "00000" + "000048000" + "000004000" +
    "000000000" + "00000000N" + "000000000" + "000000000" + "000000000" + "000000000" + " " + " " +
    "N" + "N" + "N" + "N" + Sp(8) + " " + " " + " " + " " + "00000123450" + "20140101" +
    "20141231" + "M" + "00000000000" + "00000120000" + "00000000000" + "00000000000" +
    "00000000000" + "00000000000" + "00000000000" + "00000000000" + "00000000000" + "00000000000" +
    "00000015000" + "00000000000" + "0000000" + Pad("ENGINEER", 30) + "20140315" + Sp(8) +
    "20141201" + Sp(8) + Sp(60) + Pad("CENTRAL PROVIDENT FUND", 60) + "1" + Sp(8) + Sp(443) +
    "\r\n";

// Differs from the citizen's layout mainly in the ID type, the joined foreign address, the
// appendix indicators and the gratuity, variance and value-in-kind amounts with cents. The amount
// field is 30000 + 5000 = "000035000".
const std::string kForeignerAmended =
    "1"
    "2"
    "G1234567N   " +
    Pad("LEE MEI LING", 40) + Sp(40) + "F" + Sp(56) + Pad("10 DOWNING STREET LONDON", 30) + Sp(30) +
    Sp(30) + Sp(6) + "110" + "110" + "F" + Sp(8) + "000035000" + "20140101" + "20141231" + "00000" +
    "00000" + "0000000" + "00300" + "000030000" + "000000000" + "000005000" + "000000000" +
    "000000000" + "000000000" + "000000000" + "000000000" + "Y" + "Y" + "P" + "Y" + "Y" + "Y" +
    "20140701" + "Y" + "Y" + " " + " " + "00000000000" + Sp(8) + Sp(8) + " " + "00000000000" +
    "00000000000" + "00000000000" + "00000000000" + "00000100000" + "00000200046" + "00000010000" +
    "00000000000" + "00000000000" + "00000012040" + "00000000000" + "00000050000" + "0000000" +
    Pad("MANAGER", 30) + "19650110" + "20140630" + Sp(8) + "20140430" +
    Pad("PROVIDENT FUND X", 60) + Pad("CENTRAL PROVIDENT FUND", 60) + "4" + Sp(8) + Sp(443) +
    "\r\n";

// The header starts with "0" and ends with the form name "IR8A" padded to 10, then 930 blanks.
// Names and the e-mail are upper-cased.
TEST(Ir8aFileTest, HeaderRecord) {
    MemoryLog log;
    Ir8aFileInput in = Input("O");
    const std::string want = "0"
                             "1"
                             "2014"
                             "08"
                             "7"
                             "199912345K  " +
                             Pad("TAN BOSS", 30) + Pad("DIRECTOR", 30) +
                             Pad("STEPS ENGINEERING PTE LTD", 60) + Pad("62345678", 20) +
                             Pad("HR@STEPS.SG", 60) + "O" + "20150210" + Sp(30) + Pad("IR8A", 10) +
                             Sp(930) + "\r\n";
    // A valid payer logs nothing.
    EXPECT_EQ(Ir8aHeaderRecord(in, log), want);
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();

    // An amended batch; an undefined company type, an empty payer ID type, a long payer ID, no
    // authorised person and no company name are logged, and the record keeps its width.
    in.BatchIndicator = "A";
    // Each faulty payer field logs its own message, in the order checked. The header still comes
    // out 1202 bytes long.
    in.Payer.CompanyType = "8";
    in.Payer.PayerIdType = "";
    // The 13-character registration number is cut to its first 12 characters, "199912345678",
    // after the blank left by the empty ID type.
    in.Payer.RegistrationNumber = "1999123456789";
    in.Payer.AuthorisedPerson = " ";
    in.Payer.CompanyName = "";
    const std::string amended = Ir8aHeaderRecord(in, log);
    EXPECT_EQ(amended.substr(0, 22), "09201408 199912345678 ");
    // The batch indicator sits at offset 221 = 1 + 1 + 4 + 2 + 1 + 12 + 30 + 30 + 60 + 20 + 60.
    EXPECT_EQ(amended.substr(221, 1), "A");
    EXPECT_EQ(amended.size(), 1202u);
    EXPECT_EQ(
        log.Messages,
        QStringList(
            {"Undefined Company Type!",
             "Payer ID Type cannot be blank ! Please select Payer ID Type in Parameter Setup. ",
             " Yayer id : 1999123456789 exceeds the Max length 12 chars",
             "Authorised person cannot be blank ! Please specify authorised person in Parameter "
             "Setup. ",
             "Company name cannot be blank!. Please specify company in Parameter Setup. "}));
}

TEST(Ir8aFileTest, DetailRecordsOfAnOriginalAndAnAmendedBatch) {
    MemoryLog log;
    // One Ir8aTotals is shared by every call, so Count reaches 3 after three detail records.
    Ir8aTotals totals;
    ASSERT_EQ(kCitizenOriginal.size(), 1202u);
    ASSERT_EQ(kForeignerAmended.size(), 1202u);
    EXPECT_EQ(Ir8aDetailRecord(Input("O"), Citizen(), log, totals), kCitizenOriginal);
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();
    EXPECT_EQ(Ir8aDetailRecord(Input("A"), Foreigner(), log, totals), kForeignerAmended);
    // The log is also shared; only the foreigner's missing birth date was added.
    EXPECT_EQ(log.Messages, QStringList({"Employee E002 DOB cannot be blank!"}));

    // The blank-or-N indicators of the citizen in an amended batch.
    const std::string amended = Ir8aDetailRecord(Input("A"), Citizen(), log, totals);
    // In an amended batch, indicators the original batch leaves blank are written as "N".
    EXPECT_EQ(amended.substr(381, 1), "N");   // benefit in kind
    EXPECT_EQ(amended.substr(395, 2), "NN");  // cessation before 1969, IR8S
    EXPECT_EQ(totals.Count, 3);
}

// The trailer adds each record's figures in whole dollars as written, not the cent amounts. Salary
// is 48000 + 30000 = "000000078000" and the amount is 51995 + 35000 = "000000086995". The Others
// total of -5 ends in "N", with the sign overpunched on the last digit.
TEST(Ir8aFileTest, TrailerAddsTheWholeDollarsAsWritten) {
    MemoryLog log;
    Ir8aTotals totals;
    Ir8aDetailRecord(Input("O"), Citizen(), log, totals);
    Ir8aDetailRecord(Input("O"), Foreigner(), log, totals);
    // The trailer starts with "2" and the record count "2" padded to 6.
    const std::string want = "2"
                             "2     "
                             "000000086995"
                             "000000078000"
                             "000000004000"
                             "000000005000"
                             "00000000000N"
                             "000000000000"
                             "000000000000"
                             "000000000000"
                             "000000000024"
                             "000000009600"
                             "000000000300"
                             "000000000030" +
                             Sp(1049) + "\r\n";
    EXPECT_EQ(Ir8aTrailerRecord(totals, log), want);

    // A negative sum is overpunched; an empty file's trailer counts 0.
    Ir8aTotals negative;
    negative.Others = M("-1234");
    EXPECT_EQ(Ir8aTrailerRecord(negative, log).substr(0, 67),
              "20     " + std::string(48, '0') + "00000000123M");
}

TEST(Ir8aFileTest, ValidationMessagesOfADetail) {
    // Each case changes a fresh Citizen and Input("O"), then lists the exact log. An empty list
    // means no message.
    const struct {
        const char* name;
        std::function<void(Ir8aEmployee&, Ir8aFileInput&)> change;
        QStringList messages;
    } cases[] = {
        {"FIN that is not F or G",
         [](Ir8aEmployee& r, Ir8aFileInput&) {
             // With NewIc empty, the income tax number is the ID. One not starting with F or G is
             // logged as an invalid FIN.
             r.Employee.NewIc = "";
             r.Employee.IncomeTaxAcNo = "A1234567X";
         },
         {"Invalid Fin Number# Employee ID: E001"}},
        {"work permit without a blank second character",
         [](Ir8aEmployee& r, Ir8aFileInput&) {
             r.Employee.NewIc = "";
             // A work permit number must have a blank second character, so "W1234567" fails and "W
             // 1234567" passes.
             r.Employee.EmpPassAcNo = "W1234567";
         },
         {"Invalid WP Number# Employee ID: E001"}},
        {"work permit W 1234567 passes",
         [](Ir8aEmployee& r, Ir8aFileInput&) {
             r.Employee.NewIc = "";
             r.Employee.EmpPassAcNo = "W 1234567";
         },
         {}},
        {"no ID, no name, no sex",
         [](Ir8aEmployee& r, Ir8aFileInput&) {
             r.Employee.NewIc = "";
             // A name of only blanks counts as blank.
             r.Employee.Name = " ";
             r.Employee.Sex = "";
         },
         {"Employee E001 NRIC/Fin/Work Permit#/Passport# cannot be blank!",
          "Employee E001 Name cannot be blank !", "Employee No E001 Sex cannot be blank !"}},
        {"name and address in scripts the file cannot carry",
         [](Ir8aEmployee& r, Ir8aFileInput&) {
             // Each field is checked on its own, and its message lists only the characters that
             // cannot be written. Latin-1 letters such as those of the next case pass.
             r.Employee.Name = QString::fromUtf8("TAN 陳大文");
             r.Employee.Addr2 = QString::fromUtf8("சென்னை ROAD");
             r.Employee.OccupationDescription = QString::fromUtf8("CHEF 🍜");
         },
         {QString::fromUtf8("Employee E001 Name has characters the submission file cannot "
                            "carry: 陳大文"),
          QString::fromUtf8("Employee E001 Address line 2 has characters the submission file "
                            "cannot carry: சென்னை"),
          QString::fromUtf8("Employee E001 Occupation has characters the submission file "
                            "cannot carry: 🍜")}},
        {"Latin-1 letters are carried",
         [](Ir8aEmployee& r, Ir8aFileInput&) {
             r.Employee.Name = QString::fromUtf8("JOSÉ MÜLLER");
         },
         {}},
        {"local address without postal code",
         [](Ir8aEmployee& r, Ir8aFileInput&) { r.Employee.PostalCode = "000000"; },
         {"ERR 1000. Employee No E001 Invalid Postal code!"}},
        {"local postal code of 5 characters",
         [](Ir8aEmployee& r, Ir8aFileInput&) { r.Employee.PostalCode = "56012"; },
         {"Employee No E001 Postal code must be 6 digits lengths!"}},
        {"foreign address with an unknown nationality",
         [](Ir8aEmployee& r, Ir8aFileInput&) {
             r.Employee.IsEaOld = "F";
             // An unfound nationality logs both the country and the nationality message. A found
             // one with an empty IRAS code (next case) logs its national code "SG" instead.
             r.Employee.NationalityFound = false;
             r.Employee.NationalityIrasCode = "";
         },
         {"Employee No E001  Invalid Country Code!",
          "Employee No E001  Invalid Nationality Code!"}},
        {"foreign address with an unmapped nationality",
         [](Ir8aEmployee& r, Ir8aFileInput&) {
             r.Employee.IsEaOld = "F";
             r.Employee.NationalityIrasCode = "";
         },
         {"Employee # E001 blank IRAS Country ID : SG",
          "Employee # E001 blank IRAS national_code ID : SG"}},
        {"a permanent resident without category needs his nationality's mapping too",
         [](Ir8aEmployee& r, Ir8aFileInput&) {
             // A permanent resident without category uses his nationality's IRAS code, so an
             // unfound nationality is logged for him too.
             r.Employee.FundLevy = "PR";
             r.Employee.NationalityFound = false;
         },
         {"Employee No E001  Invalid Nationality Code!"}},
        {"compensation without Appendix 8A row",
         [](Ir8aEmployee& r, Ir8aFileInput&) { r.Main->Set(Col::GRATUITY2, M("10")); },
         {"ERR 1000 Employee # E001 Kindly set the value for Approval obtained from IRAS for "
          "Compensation/Retrenchment benefits in Benefit In Kind."}},
        {"approved compensation without approval date",
         [](Ir8aEmployee& r, Ir8aFileInput&) {
             r.Main->Set(Col::GRATUITY2, M("10"));
             r.Appendix.Exists = true;
             r.Appendix.RetrenchApproved = "Y";
         },
         {"Employee # E001 Approval date from IRAS, must not be blank if compensation/retrenchment "
          "is not blank"}},
        {"commission without indicator",
         [](Ir8aEmployee&, Ir8aFileInput& in) { in.Year.CommPayment = ""; },
         {"Invalid blank commission indicator!"}},
        {"commission with an empty period end",
         [](Ir8aEmployee&, Ir8aFileInput& in) { in.Year.CommPeriod2 = ""; },
         {"Employee E001 Invalid period of gross commission to : \"\" in Parameter Setup!"}},
        {"commission with a malformed period end",
         [](Ir8aEmployee&, Ir8aFileInput& in) { in.Year.CommPeriod2 = "201413"; },
         {"Employee E001 Invalid period of gross commission to : \"201413\" in Parameter Setup!"}},
        {"occupation without description",
         [](Ir8aEmployee& r, Ir8aFileInput&) { r.Employee.OccupationDescription = "#$D#$A"; },
         {"Employee E001 Occupation description cannot be blank!"}},
        {"salary too wide for its 9 characters",
         [](Ir8aEmployee& r, Ir8aFileInput&) { r.Main->Set(Col::GROSSWAGE, M("1000000000")); },
         {"Employee E001 Amount 1000003995 does not fit in 9 characters!",
          "Employee E001 Salary 1000000000 does not fit in 9 characters!"}},
        {"transport allowance too wide for its 11 characters",
         [](Ir8aEmployee& r, Ir8aFileInput&) { r.Main->Set(Col::TRANSAMT, M("-1000000000.5")); },
         {"Employee E001 Transport allowance -1000000000.50 does not fit in 11 characters!"}},
    };
    for (const auto& c : cases) {
        Ir8aEmployee row = Citizen();
        Ir8aFileInput in = Input("O");
        c.change(row, in);
        MemoryLog log;
        Ir8aTotals totals;
        const std::string record = Ir8aDetailRecord(in, row, log, totals);
        EXPECT_EQ(log.Messages, c.messages) << c.name;
        // Whatever was logged, the record keeps 1202 bytes with its only line break at offset
        // 1200.
        EXPECT_EQ(record.size(), 1202u) << c.name;
        EXPECT_EQ(record.find_first_of("\r\n"), 1200u) << c.name;
    }
}

// The tax authority withdrew the nationality code 300 ("S'PORE PR"): a permanent resident
// without category is reported with the IRAS code his own nationality maps to.
TEST(Ir8aFileTest, PermanentResidentGetsHisMappedNationalityCode) {
    const struct {
        const char* fundLevy;
        const char* category;
        const char* irasCode;
    } cases[] = {{"PR", "", "336"}, {"PR", "", "304"}, {"PR", "A", "332"}, {"CPF", "", "301"}};
    for (const auto& c : cases) {
        Ir8aEmployee row = Citizen();
        row.Employee.FundLevy = c.fundLevy;
        row.Employee.Category = c.category;
        row.Employee.NationalityIrasCode = c.irasCode;
        MemoryLog log;
        Ir8aTotals totals;
        const std::string record = Ir8aDetailRecord(Input("O"), row, log, totals);
        // Country code (blank for a local address), nationality code, sex: positions 248-254.
        EXPECT_EQ(record.substr(247, 7), std::string("   ") + c.irasCode + "M") << c.irasCode;
        EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();
    }
}

TEST(Ir8aFileTest, DatesOfHireCessationBonusAndCommission) {
    MemoryLog log;
    Ir8aTotals totals;
    Ir8aFileInput in = Input("O");
    Ir8aEmployee row = Citizen();
    // Hired in an earlier year, left in June: period from 20140101, to 20141231, no commencement.
    row.Employee.HiredDate = QDate(2005, 6, 1);
    row.Employee.TerminationDate = QDate(2014, 6, 15);
    in.Year.BonusDeclared = QDate();
    in.Year.CommPeriod2 = "201202";
    std::string r = Ir8aDetailRecord(in, row, log, totals);
    EXPECT_EQ(r.substr(271, 16), "2014010120141231");
    // Hired after 1969 in an original batch, the indicator is blank, not "N".
    EXPECT_EQ(r.substr(395, 1), " ");                  // cessation before 1969
    EXPECT_EQ(r.substr(596, 16), Sp(8) + "20140615");  // commencement, cessation
    EXPECT_EQ(r.substr(612, 8), "18991230");           // bonus with an empty declaration date
    EXPECT_EQ(r.substr(418, 8), "20120229");           // February of a leap year
    // A linked employee's hire date is the one of his EMPMERGE row.
    row.Employee.LinkedHireDate = QDate(2014, 2, 3);
    r = Ir8aDetailRecord(in, row, log, totals);
    EXPECT_EQ(r.substr(271, 8), "20140203");
    EXPECT_EQ(r.substr(596, 8), "20140203");
    // No commission: its period and indicator are blank.
    row.Main->Set(Col::COMMISSIONAMT, Money());
    r = Ir8aDetailRecord(in, row, log, totals);
    EXPECT_EQ(r.substr(399, 28), std::string(11, '0') + Sp(17));
    // The employer bears the tax by the year's setting when the employee has no choice.
    in.Year.IncomeTax = "T";
    // Without an employee choice, the year's "T" gives "F" here. The employee's own "X" from
    // Appendix 8A gives "N" instead.
    EXPECT_EQ(Ir8aDetailRecord(in, row, log, totals).substr(383, 1), "F");
    row.Appendix.IncomeTax = "X";
    EXPECT_EQ(Ir8aDetailRecord(in, row, log, totals).substr(383, 1), "N");
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();
}

TEST(Ir8aFileTest, LineBreaksInTextsNeverSplitARecord) {
    MemoryLog log;
    Ir8aTotals totals;
    Ir8aEmployee row = Citizen();
    // Each line-break character becomes one blank, so "\r\n" gives two blanks and no record is
    // split.
    row.Employee.Name = "Tan\r\nAh Kow";
    row.Employee.Addr1 = "BLK 1\nROAD";
    row.Employee.OccupationDescription = "Clerk\r\nSenior";
    Ir8aFileInput in = Input("O");
    in.Payer.AuthorisedPerson = "Tan\nBoss";
    const std::string detail = Ir8aDetailRecord(in, row, log, totals);
    ASSERT_EQ(detail.size(), 1202u);
    EXPECT_EQ(detail.find_first_of("\r\n"), 1200u);
    // The name starts at offset 14 = 1 + 1 + 12. The header's authorised person starts at offset
    // 21 = 1 + 1 + 4 + 2 + 1 + 12.
    EXPECT_EQ(detail.substr(14, 12), "TAN  AH KOW ");
    EXPECT_EQ(detail.substr(151, 11), "BLK 1 ROAD ");
    EXPECT_EQ(detail.substr(566, 14), "CLERK  SENIOR ");
    const std::string header = Ir8aHeaderRecord(in, log);
    EXPECT_EQ(header.find_first_of("\r\n"), 1200u);
    EXPECT_EQ(header.substr(21, 9), "TAN BOSS ");
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();
}

// Progress double that records every message and can cancel the loop. Step returns false once
// TotalSteps has reached StopAt, and StopAt 0 never cancels.
class ScriptedProgress : public SilentProgress {
public:
    bool Step() override {
        SilentProgress::Step();
        return StopAt == 0 || TotalSteps < StopAt;
    }
    void SetMessage(const QString& message) override {
        SilentProgress::SetMessage(message);
        Messages << message;
    }
    int StopAt = 0;
    QStringList Messages;
};

// Returns an empty array when the file cannot be opened, so an absent file reads as size 0.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

TEST(Ir8aFileTest, WriterLoopStopsAtAMissingRecordCancelsAndWritesEveryRecord) {
    ye::test::TempDir dir;
    const QString path = dir.File("ABC_IR8A.txt");
    Ir8aFileInput in = Input("O");
    in.Employees.push_back(Citizen());
    in.Employees.push_back(Foreigner());

    DiskFiles files;
    MemoryLog log;
    RecordingPrompter prompter;
    ScriptedProgress progress;
    {
        // An employee computed moments before whose record is gone: the file would miss him,
        // so the writer stops and the file is never closed (nothing takes the name).
        Ir8aFileInput withMissing = in;
        Ir8aEmployee missing = Citizen();
        missing.Employee.EmpNo = "E0015";
        // Without its IR8AR record, the employee stops the writer with RecordMissing and one error
        // prompt.
        missing.Main.reset();
        withMissing.Employees.insert(withMissing.Employees.begin() + 1, missing);
        RecordingPrompter stopped;
        ScriptedProgress steps;
        auto out = files.Create(path);
        const WriteResult r = WriteIr8aFile(*out, path, withMissing, log, stopped, steps);
        EXPECT_EQ(r.Outcome, WriteOutcome::RecordMissing);
        EXPECT_EQ(stopped.Texts(PromptKind::Error),
                  QStringList({"Employee E0015 Unable to locate IR8AR record."}));
    }
    // Neither the target name nor any other file, hidden ones included, is left in the directory.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    {
        auto out = files.Create(path);
        const WriteResult r = WriteIr8aFile(*out, path, in, log, prompter, progress);
        EXPECT_EQ(r.Outcome, WriteOutcome::Written);
        EXPECT_EQ(r.Count, 2);
    }
    EXPECT_TRUE(prompter.Texts().isEmpty());
    EXPECT_EQ(progress.Messages,
              QStringList({"Ready for writing.........." + path, "IR8A Process Employee E001",
                           "IR8A Process Employee E002", "File(IR8A) have been generated."}));
    EXPECT_EQ(progress.Maximum, 2);
    const QByteArray bytes = ReadAll(path);
    // Header, two details and trailer: 4 records of 1202 bytes, with the citizen's detail second.
    ASSERT_EQ(bytes.size(), 4 * 1202);
    EXPECT_EQ(bytes.mid(1202, 1202).toStdString(), kCitizenOriginal);
    // The trailer counts 2 records.
    EXPECT_EQ(bytes.mid(3 * 1202, 8).toStdString(), "22     0");

    // Cancelled at the second employee: the trailer still closes the file with what was written.
    ScriptedProgress stopping;
    // The second Step returns false, so only the first employee is written. The trailer still
    // follows, counting 1 record with amount 51995.
    stopping.StopAt = 2;
    MemoryLog log2;
    {
        auto out = files.Create(path);
        const WriteResult r = WriteIr8aFile(*out, path, in, log2, prompter, stopping);
        EXPECT_EQ(r.Outcome, WriteOutcome::Cancelled);
        EXPECT_EQ(r.Count, 1);
    }
    const QByteArray cancelled = ReadAll(path);
    ASSERT_EQ(cancelled.size(), 3 * 1202);
    EXPECT_EQ(cancelled.mid(2 * 1202, 19).toStdString(), "21     000000051995");
}

TEST(Ir8aFileTest, MoreThan9999EmployeesWritesNothing) {
    ye::test::TempDir dir;
    const QString path = dir.File("big.txt");
    Ir8aFileInput in = Input("O");
    // 10000 employees exceed the limit of 9999: one error prompt, TooManyEmployees, and no byte is
    // written.
    in.Employees.assign(10000, Citizen());
    DiskFiles files;
    MemoryLog log;
    RecordingPrompter prompter;
    SilentProgress progress;
    auto out = files.Create(path);
    const WriteResult r = WriteIr8aFile(*out, path, in, log, prompter, progress);
    // Releases the file before it is read back.
    out.reset();
    EXPECT_EQ(r.Outcome, WriteOutcome::TooManyEmployees);
    EXPECT_EQ(prompter.Texts(PromptKind::Error),
              QStringList({"The maximun number of employee is 9999. Program exit !"}));
    EXPECT_EQ(ReadAll(path).size(), 0);

    // 9999 employees are allowed.
    in.Employees.resize(9999);
    auto out2 = files.Create(path);
    EXPECT_EQ(WriteIr8aFile(*out2, path, in, log, prompter, progress).Count, 9999);
}

TEST(Ir8aFileTest, AFailingWriteThrows) {
    ye::test::TempDir dir;
    const QString path = dir.File("fail.txt");
    Ir8aFileInput in = Input("O");
    in.Employees = {Citizen(), Foreigner()};
    // Constructed with 3, the files object counts 3 writes, and then the writer lets
    // FileWriteError escape instead of returning an outcome.
    FailingDiskFiles files(3);
    MemoryLog log;
    RecordingPrompter prompter;
    SilentProgress progress;
    auto out = files.Create(path);
    EXPECT_THROW(WriteIr8aFile(*out, path, in, log, prompter, progress), FileWriteError);
    EXPECT_EQ(files.Writes(), 3);
}

}  // namespace
