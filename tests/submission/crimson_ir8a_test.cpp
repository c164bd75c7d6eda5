// The CrimsonLogic segment files line by line: the field helpers, the interchange header of
// each message kind, and the IR8A and supplement groups of a local and a foreign employee,
// worked out by hand and compared whole, with each line's length.

#include "submission/crimson/ir8a_segments.h"
#include "tests/submission/record_text.h"
#include "tests/support/amounts.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::submission;
using namespace ye::submission::crimson;
using ye::ir8a::Col;
using ye::test::GatewayBytes;
using ye::test::GatewayLines;
using ye::test::M;

namespace {

std::string B(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}
// Left-aligns text in a field of the given width with trailing blanks. Callers pass text no wider
// than the width.
std::string Pad(const std::string& text, int width) {
    return text + B(width - static_cast<int>(text.size()));
}
// Compares the segments with the expected segments one by one, as built and as the file
// holds them (lines of 255 bytes).
void ExpectLines(const std::vector<Segment>& got, const std::vector<std::string>& want) {
    // The count is asserted first so the loop never indexes past either vector. Each segment is
    // checked three ways: Content is its text as built, Line is that text as the file holds it,
    // and Length is the content's size.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].Content(), want[i]) << "segment " << i + 1;
        EXPECT_EQ(got[i].Line(), GatewayBytes({want[i]})) << "segment " << i + 1;
        EXPECT_EQ(got[i].Length(), static_cast<int>(want[i].size())) << "segment " << i + 1;
    }
}

// Compares a file's lines with the expected segments as the file holds them, line by line
// first so that a difference names its line.
void ExpectFile(const std::string& bytes, const std::vector<std::string>& segments) {
    // Each expected segment is flattened into the 255-byte lines GatewayLines makes of it, in
    // order. A segment longer than 255 bytes therefore adds several lines.
    std::vector<std::string> want;
    for (const std::string& s : segments)
        for (const std::string& line : GatewayLines(s)) want.push_back(line);
    const std::vector<std::string> got = ye::test::FileLines(bytes);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
    // After the line-by-line check, the whole file is compared byte for byte with GatewayBytes of
    // all segments in order.
    EXPECT_EQ(bytes, GatewayBytes(segments));
}

// OutputFile sink that keeps every write in memory. Closed lets a test check that the writer
// closed the file.
class CollectFile : public OutputFile {
public:
    void Write(const std::string& bytes) override { Bytes += bytes; }
    void Close() override { Closed = true; }
    std::string Bytes;
    bool Closed = false;
};

// Fixed payer inputs for the header tests; only the batch indicator varies. Today shows up as DTM
// 416 "20150210" and ErisDate as Appendix 8B's DTM 417 "20140630". CoReg "199912345.K" becomes
// "199912345K  ", and the name and email appear uppercased.
HeaderInput Header(const char* batch) {
    HeaderInput h;
    h.YearText = "2014";
    h.Today = QDate(2015, 2, 10);
    h.BatchIndicator = batch;
    h.Payer.CompanyType = "1";
    h.Payer.PayerIdType = "7";
    h.Payer.CompanyName = "Run Co Pte Ltd";
    h.Payer.Email = "hr@run.sg";
    h.Payer.Telephone = "62345678";
    h.CoReg = "199912345.K";
    h.ErisDate = QDate(2014, 6, 30);
    return h;
}

// Expected opening segments for any message kind. UNB is padded so the six-character kind text
// starts after 156 bytes, giving 162. UNH is padded to 19, then takes the type and "011", giving
// 28. Next come BGM, the kind's RFF segments, DTM 441 with the year text, and DTM 416 with the
// Today date.
std::vector<std::string> HeaderLines(const char* unb, const char* unh, const std::string& dtm441,
                                     std::vector<std::string> rffs) {
    std::vector<std::string> lines{Pad("UNB", 156) + unb, Pad("UNH", 19) + unh + "011", "BGM  938"};
    for (auto& r : rffs) lines.push_back(r);
    lines.push_back("DTM  441" + dtm441 + "    602");
    lines.push_back("DTM  41620150210102");
    return lines;
}
// NAD SE is built from an 8-byte tag, the 12-character registration number, 239 blanks, a
// 60-character name, 10 blanks, a 50-character email and 30 blanks. That is 409 bytes, so the file
// holds it on two lines.
const std::string kNadSe = "NAD  SE 199912345K  " + B(239) + Pad("RUN CO PTE LTD", 60) + B(10) +
                           Pad("HR@RUN.SG", 50) + B(30);
const std::string kCom = Pad("COM  62345678", 25);

TEST(CrimsonFields, HelpersFitCutAndOverpunch) {
    // The registration number loses its "." and is fitted to 12 characters. "12345678.AB" keeps
    // only "12345678A", which matches taking the first ten characters and then removing the dot.
    EXPECT_EQ(RegistrationNoText("12345678.AB"), "12345678A   ");
    EXPECT_EQ(RegistrationNoText("199912345K"), "199912345K  ");
    // FitTextRight right-aligns short text with leading blanks. Long text is cut on the right,
    // keeping "123" of "12345".
    EXPECT_EQ(FitTextRight("2", 3), "  2");
    EXPECT_EQ(FitTextRight("12345", 3), "123");
    EXPECT_EQ(FitText("AB", 4, '0'), "AB00");
    EXPECT_EQ(FitText("A\r\nB", 4), "A  B");  // a line break in data never splits a segment
    const struct {
        const char* value;
        const char* text;
    } amounts[] = {{"120.5", "120.50"},      {"-12.34", "12.3M"}, {"-0.5", "0.5}"},
                   {"-3000.005", "3000.0J"}, {"0", "0.00"},       {"1234567.891", "1234567.89"}};
    // OverpunchAmount rounds to two decimals, so "1234567.891" gives "1234567.89". A negative
    // amount drops its minus and replaces its last digit with the signed-overpunch letter. For
    // -12.34 the 4 becomes M, and for -0.50 the 0 becomes }. -3000.005 rounds away from zero to
    // 3000.01, whose 1 becomes J.
    for (const auto& a : amounts) EXPECT_EQ(OverpunchAmount("0.00", M(a.value)), a.text) << a.value;
    // WholeDollarsText cuts toward zero rather than rounding: -12.99 gives -12 and 1000.99 gives
    // 1000.
    EXPECT_EQ(WholeDollarsText(M("-12.99")), "-12");
    EXPECT_EQ(WholeDollarsText(M("1000.99")), "1000");
}

TEST(CrimsonFields, PayeeIdAndPassport) {
    const struct {
        const char* id;
        const char* text;
        bool logged;
    } cases[] = {{"S1234567D", "S1234567D", false},
                 {"S1234567D ", "S1234567D ", true},
                 {"8/0/12345", "8/0/12345", false},
                 {"G1234.567/X", "G1234567", true},  // first ten characters, then "." "/" out
                 {"A12/345678B", "A12345678", false}};
    // Each id keeps its first ten characters, with "." and "/" then removed. "A12/345678B"
    // shortens to "A12345678" without a message, while "G1234.567/X" is logged. So the cut alone
    // does not log; a trailing blank is kept but logged.
    for (const auto& c : cases) {
        MemoryLog log;
        EXPECT_EQ(PayeeIdText(c.id, "E9", log), c.text) << c.id;
        EXPECT_EQ(log.Messages.size(), c.logged ? 1 : 0) << c.id;
        if (c.logged) {
            // The logged message quotes the id text as returned, not as stored.
            EXPECT_EQ(log.Messages.value(0), QString("Employee # E9 Invalid payee ID : ") + c.text);
        }
    }
    MemoryLog log;
    // An empty passport returns empty text and logs one message naming the employee number.
    EXPECT_EQ(PassportText("", "E9", log), "");
    EXPECT_EQ(log.Messages, QStringList({"Employee E9 passport cannot be blank !"}));
}

TEST(CrimsonFields, IdTypeAndNumberWithLeadingBlank) {
    SubmissionEmployee e;
    e.EmpNo = "E7";
    e.NewIc = " S1234567D";
    e.EmpPassAcNo = "";
    e.PassportNo = "K1234567";
    MemoryLog log;
    // The IR8A file trims the NRIC; IR8S and Appendix 8B take it as stored and fall through.
    EXPECT_EQ(IdTypeCode(e, true, log), "1");
    EXPECT_EQ(IdNumberText(e, true, log), "S1234567D");
    EXPECT_EQ(IdTypeCode(e, false, log), "6");
    EXPECT_EQ(IdNumberText(e, false, log), "K1234567");
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();

    // With no id field set, both calls return empty text. Between them they log two messages: the
    // empty-id message and then the blank-passport message from the passport fall-through.
    SubmissionEmployee none;
    none.EmpNo = "E8";
    EXPECT_EQ(IdTypeCode(none, true, log), "");
    EXPECT_EQ(IdNumberText(none, true, log), "");
    EXPECT_EQ(log.Messages,
              QStringList({"NRIC, FIN/Income Tax No, Employment Pass & Passport Number is "
                           "empty. Employee ID: E8",
                           "Employee E8 passport cannot be blank !"}));
}

TEST(CrimsonHeader, EveryMessageKind) {
    MemoryLog log;
    const HeaderInput original = Header("O");
    // The lambda builds the expected IR8A header in place: the shared opening, the five RFF
    // segments, then NAD SE and COM.
    ExpectLines(HeaderSegments(MessageKind::Ir8a, original, log), [&] {
        auto l =
            HeaderLines("IR8A  ", "IREERN", "2014",
                        {"RFF  AWJ0 ", "RFF  AWK1 ", "RFF  AWL08", "RFF  AWM7 ", "RFF  AWZO "});
        l.push_back(kNadSe);
        l.push_back(kCom);
        return l;
    }());
    EXPECT_TRUE(log.Messages.isEmpty());

    // The supplement carries the year before; the amendment batch; lengths of UNB, UNH, NAD.
    ExpectLines(HeaderSegments(MessageKind::Ir8aSupplement, Header("A"), log), [&] {
        auto l =
            HeaderLines("IR8A  ", "IREERN", "2013",
                        {"RFF  AWJ0 ", "RFF  AWK1 ", "RFF  AWL08", "RFF  AWM7 ", "RFF  AWZA "});
        l.push_back(kNadSe);
        l.push_back(kCom);
        return l;
    }());
    // UNB is 162 bytes and UNH 28, as traced in HeaderLines.
    EXPECT_EQ(HeaderSegments(MessageKind::Ir8a, original, log)[0].Length(), 162);
    EXPECT_EQ(HeaderSegments(MessageKind::Ir8a, original, log)[1].Length(), 28);

    // IR8S writes its first three RFF segments one byte shorter than IR8A, without a trailing
    // blank. Its empty payer id type gives "AWM0" and logs nothing, as the empty-log check after
    // Appendix 8B shows.
    HeaderInput noPayerId = Header("O");
    noPayerId.Payer.PayerIdType = "";
    auto ir8s = HeaderLines("IR8S  ", "IRCPPF", "2014",
                            {"RFF  AWJ0", "RFF  AWK1", "RFF  AWM0", "RFF  AWZO "});
    ir8s.push_back(kNadSe);
    ir8s.push_back(kCom);
    ExpectLines(HeaderSegments(MessageKind::Ir8s, noPayerId, log), ir8s);

    auto app8a = HeaderLines("IRA8A ", "IRVBIK", "2014",
                             {"RFF  AWJ0", "RFF  AWK1", "RFF  AWM7", "RFF  AWZO "});
    app8a.push_back(kNadSe);
    app8a.push_back(kCom);
    // Appendix 8A uses the same four RFF codes as IR8S but takes AWM7 from the payer id type.
    ExpectLines(HeaderSegments(MessageKind::Appendix8a, original, log), app8a);

    // Appendix 8B uses the RFF codes AWH, AWI, AWJ, AWK and AWL, with its batch indicator in AWL
    // instead of AWZ and no AWM. After DTM 416 it adds DTM 417, which carries ErisDate.
    auto app8b = HeaderLines("IRA8B ", "IRESOP", "2014",
                             {"RFF  AWH0 ", "RFF  AWI1", "RFF  AWJ13", "RFF  AWK0 ", "RFF  AWLA"});
    app8b.push_back("DTM  41720140630102");
    app8b.push_back(kNadSe);
    app8b.push_back(kCom);
    HeaderInput amended8b = noPayerId;
    amended8b.BatchIndicator = "A";
    ExpectLines(HeaderSegments(MessageKind::Appendix8b, amended8b, log), app8b);
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();

    // An empty payer id type gives "AWM" and one blank in the IR8A file (and is logged there).
    EXPECT_EQ(HeaderSegments(MessageKind::Ir8a, noPayerId, log)[6].Content(), "RFF  AWM ");
    EXPECT_EQ(log.Messages, QStringList({"Invalid Payer ID Type!. Please select Payer ID Type "
                                         "in Parameter Setup"}));
}

// CompanyFound false is logged for every kind except Appendix 8A. Company type "2" is reported
// only by the IR8A kind.
TEST(CrimsonHeader, CompanyAndParameterChecks) {
    HeaderInput h = Header("O");
    h.CompanyFound = false;
    h.Payer.CompanyType = "2";
    h.Payer.CompanyName = "";
    const struct {
        MessageKind kind;
        QStringList messages;
    } cases[] = {
        {MessageKind::Ir8a,
         {"Company not found !",
          "Invalid Payer Company Type!. Please select Company Type in Parameter Setup"}},
        {MessageKind::Ir8aSupplement, {"Company not found !"}},
        {MessageKind::Ir8s, {"Company not found !"}},
        {MessageKind::Appendix8a, {}},
        {MessageKind::Appendix8b, {"Company not found !"}},
    };
    for (const auto& c : cases) {
        MemoryLog log;
        const auto segments = HeaderSegments(c.kind, h, log);
        EXPECT_EQ(log.Messages, c.messages) << static_cast<int>(c.kind);
        // The header is completed with the empty company fields.
        EXPECT_EQ(segments[segments.size() - 2].Length(), 409);
    }
}

// Shared input for the group and file tests, covering three employees. The local employee has a
// main and a supplement record. The foreign employee has a main record and appendix values. The
// third employee has no record. The foreign group's DTM 159 and 160 follow CommPeriod1 and
// CommPeriod2: the first day 20140201 and the last day 20140228.
CrimsonInput SmallCompany() {
    CrimsonInput in;
    in.Header = Header("O");
    in.IncomeYear = 2014;
    in.Year.CommPeriod1 = "201402";
    in.Year.CommPeriod2 = "201402";
    in.Year.CommPayment = "M";

    CrimsonEmployee local;
    SubmissionEmployee& e = local.Employee;
    e.EmpNo = "E001";
    e.Name = "Employee E001";
    e.NewIc = "S1234567D";
    e.NationalCode = "SG";
    e.NationalityFound = true;
    e.NationalityIrasCode = "301";
    e.FundLevy = "PR";
    e.Sex = "M";
    e.Dob = QDate(1980, 5, 1);
    e.HiredDate = QDate(2010, 1, 4);
    e.Addr1 = "1 Orchard Road";
    // The trailing blank of "#02-01 " does not reach the address, which reads "1 ORCHARD
    // ROAD,#02-01,".
    e.Addr2 = "#02-01 ";
    // The four-digit postal code appears in NAD PE as "238800", fitted to six characters with
    // zeros on the right.
    e.PostalCode = "2388";
    e.BankId = "7171";
    e.Occupation = "ENG";
    e.OccupationDescription = "Engineer";
    local.OccupationFound = true;
    local.InPayHistory = true;
    ir8a::Ir8arRecord c;
    // In the expected MOA values, amounts with cents appear as whole dollars: 36000.99 as 36000,
    // 3000.50 as 3000 and 500.75 as 500. The expected 39500 equals the sum of those cut values,
    // not 39502 from cutting the sum.
    c.Set(Col::GROSSWAGE, M("36000.99"));
    c.Set(Col::BONUS, M("3000.50"));
    c.Set(Col::TOTAL, M("500.75"));
    c.Set(Col::CPFEE, M("7200"));
    c.Set(Col::FUNDAMT, M("2"));
    c.Set(Col::MOSQ, M("5.5"));
    local.Main = c;
    ir8a::Ir8arRecord l;
    // In the supplement file these give 1500 for MOA 128 and 369 and 300 for MOA 368.
    l.Set(Col::BONUS, M("1500.60"));
    l.Set(Col::CPFEE, M("300"));
    local.Supplement = l;

    CrimsonEmployee foreign;
    SubmissionEmployee& f = foreign.Employee;
    f.EmpNo = "E002";
    f.Name = "Employee E002";
    f.IncomeTaxAcNo = "G1234567X";
    f.NationalCode = "MY";
    f.NationalityFound = true;
    f.NationalityIrasCode = "303";
    f.Sex = "F";
    f.Dob = QDate(1975, 12, 31);
    f.HiredDate = QDate(2014, 3, 15);
    // Hired and terminated inside the income year. DTM 155 therefore carries 20140315 instead of
    // the year start, and DTM 156 and 158 carry 20140831.
    f.TerminationDate = QDate(2014, 8, 31);
    f.IsEaOld = "F";
    f.Addr1 = "88 Jalan Ampang";
    f.Addr2 = "Kuala Lumpur";
    f.PostalCode = "50450";
    f.BankId = "";
    // Occupation "MGR" without OccupationFound leaves "NONE" in the NAD PE occupation field.
    f.Occupation = "MGR";
    foreign.InPayHistory = true;
    foreign.FullRefund = true;
    ir8a::Ir8arRecord fc;
    fc.Set(Col::GROSSWAGE, M("60000"));
    fc.Set(Col::COMMISSIONAMT, M("1200.50"));
    fc.Set(Col::VALUEINKIND, M("2400"));
    fc.Set(Col::GRATUITY2, M("-100"));
    fc.Set(Col::TOTAL, M("3600.50"));
    foreign.Main = fc;
    foreign.Appendix.Exists = true;
    foreign.Appendix.S45 = "Y";
    foreign.Appendix.IncomeTax = "P";
    foreign.Appendix.ExemptInd = "Y";
    // LifeInsurance 150.90 is expected as MOA 67 "150" and Accrued1 as MOA 346 "1000".
    foreign.Appendix.LifeInsurance = M("150.90");
    foreign.Appendix.Accrued1 = M("1000");
    foreign.FundDesc = "Overseas Fund";

    CrimsonEmployee missing;  // no IR8A record: left out of the file without a message
    missing.Employee.EmpNo = "E003";

    in.Employees = {local, foreign, missing};
    return in;
}

// Each MOA is the tag, a three-character qualifier and the value left-aligned in 13 characters, 21
// bytes in all.
std::vector<std::string> Moas(const std::vector<std::pair<const char*, const char*>>& values) {
    std::vector<std::string> out;
    for (const auto& [q, v] : values) out.push_back("MOA  " + std::string(q) + Pad(v, 13));
    return out;
}

// The local employee's expected group has 58 segments. They are LIN with the sequence number, 16
// RFF, NAD PE at index 17, 27 MOA, 11 DTM and two FTX.
std::vector<std::string> LocalGroup() {
    std::vector<std::string> l{
        "LIN  1   ",   "RFF  AWJ1  ", "RFF  AWM1  ", "RFF  AWO301", "RFF  AWPM  ", "RFF  AWQN  ",
        "RFF  AWRN  ", "RFF  AWSN  ", "RFF  AWTN  ", "RFF  AWUN  ", "RFF  AWVN  ", "RFF  AWWN  ",
        "RFF  AWX   ", "RFF  AWBC  ", "RFF  AWCN  ", "RFF  AWD   ", "RFF  AWE1  "};
    // NAD PE layout: the tag and 12-character id, 29 blanks, a 30-character occupation and 40
    // blanks. Next come three 30-character address fields, each followed by 5 blanks (the test
    // fills two with blanks). Last are the 80-character name, 282 blanks, the 6-character postal
    // code and the 3-character country, 595 bytes in all.
    l.push_back("NAD  PE S1234567D   " + B(29) + Pad("ENGINEER", 30) + B(40) +
                Pad("1 ORCHARD ROAD,#02-01,", 30) + B(5) + B(30) + B(5) + B(30) + B(5) +
                Pad("EMPLOYEE E001", 80) + B(282) + "238800" + B(3));
    for (auto& m :
         Moas({{"128", "39500"}, {"367", "2"}, {"368", "7200"}, {"67 ", "0"}, {"776", "36000"},
               {"369", "3000"},  {"340", "0"}, {"275", "500"},  {"265", "0"}, {"341", "0"},
               {"342", "0"},     {"343", "0"}, {"344", "0"},    {"345", "0"}, {"346", "0"},
               {"347", "0"},     {"348", "0"}, {"349", "0"},    {"350", "0"}, {"351", "0"},
               {"352", "0"},     {"366", "5"}, {"370", "0"},    {"371", "0"}, {"372", "0"},
               {"373", "0"},     {"374", "0"}}))
        l.push_back(m);
    // DTM 329 carries Dob, and 155 and 156 the first and last day of IncomeYear 2014. DTM 157
    // carries the hire date.
    for (const char* d :
         {"DTM  32919800501", "DTM  15520140101", "DTM  15620141231", "DTM  15720100104"})
        l.push_back(d);
    // Each remaining date qualifier is followed by eight blanks.
    for (const char* q : {"158", "159", "160", "161", "162", "163", "164"})
        l.push_back("DTM  " + std::string(q) + B(8));
    // The local employee has a blank AEV and names the fund in AEW. ForeignGroup has them the
    // other way round, with FundDesc in AEV.
    l.push_back("FTX  AEV" + B(86));
    l.push_back("FTX  AEW" + B(26) + Pad("CENTRAL PROVIDENT FUND", 60));
    return l;
}

std::vector<std::string> ForeignGroup() {
    std::vector<std::string> l{
        "LIN  2   ",   "RFF  AWJ1  ", "RFF  AWM2  ", "RFF  AWO303", "RFF  AWPF  ", "RFF  AWQY  ",
        "RFF  AWRY  ", "RFF  AWSP  ", "RFF  AWTN  ", "RFF  AWUY  ", "RFF  AWVN  ", "RFF  AWWY  ",
        "RFF  AWXM  ", "RFF  AWBF  ", "RFF  AWCY  ", "RFF  AWDN  ", "RFF  AWE4  "};
    // "88 Jalan Ampang,Kuala Lumpur," is exactly 29 characters: one line.
    l.push_back("NAD  PE G1234567X   " + B(29) + Pad("NONE", 30) + B(40) +
                Pad("88 JALAN AMPANG,KUALA LUMPUR,", 30) + B(5) + B(30) + B(5) + B(30) + B(5) +
                Pad("EMPLOYEE E002", 80) + B(282) + B(6) + "303");
    // 63600 equals 60000 plus 3600, cut from 3600.50. The commission 1200.50 is expected as 1200
    // with qualifier 265, and VALUEINKIND as 2400 with 351.
    for (auto& m :
         Moas({{"128", "63600"}, {"367", "0"}, {"368", "0"},    {"67 ", "150"},  {"776", "60000"},
               {"369", "0"},     {"340", "0"}, {"275", "3600"}, {"265", "1200"}, {"341", "0"},
               {"342", "0"},     {"343", "0"}, {"344", "0"},    {"345", "0"},    {"346", "1000"},
               {"347", "0"},     {"348", "0"}, {"349", "0"},    {"350", "0"},    {"351", "2400"},
               {"352", "0"},     {"366", "0"}, {"370", "0"},    {"371", "0"},    {"372", "0"},
               {"373", "0"},     {"374", "0"}}))
        l.push_back(m);
    for (const char* d :
         {"DTM  32919751231", "DTM  15520140315", "DTM  15620140831", "DTM  15720140315",
          "DTM  15820140831", "DTM  15920140201", "DTM  16020140228"})
        l.push_back(d);
    for (const char* q : {"161", "162", "163", "164"}) l.push_back("DTM  " + std::string(q) + B(8));
    l.push_back("FTX  AEV" + B(26) + Pad("OVERSEAS FUND", 60));
    l.push_back("FTX  AEW" + B(86));
    return l;
}

// The gateway reads lines of exactly 255 bytes and CR LF; a longer segment continues on the
// next lines so that every field keeps its position within the segment. Worked out from the
// segment layouts.
TEST(CrimsonLines, EveryLineIs255BytesAndALongSegmentContinues) {
    // Short segments are blank-padded to 255.
    EXPECT_EQ(Segment("RFF").Code("AWZO ").Line(), "RFF  AWZO " + B(245) + "\r\n");
    EXPECT_EQ(Segment("RES").Code("ZZ").Line(), "RES  ZZ" + B(248) + "\r\n");
    // 255 bytes take one line, 256 two.
    EXPECT_EQ(Segment("FTX").Space(250).Line(), "FTX" + B(252) + "\r\n");
    EXPECT_EQ(Segment("FTX").Space(250).Code("X").Line(),
              "FTX" + B(252) + "\r\n" + "X" + B(254) + "\r\n");

    MemoryLog log;
    const std::vector<Segment> header = HeaderSegments(MessageKind::Ir8a, Header("O"), log);
    // UNB (162 bytes): one line.
    EXPECT_EQ(header[0].Line(), "UNB" + B(153) + "IR8A  " + B(93) + "\r\n");
    // NAD SE (409 bytes): the company name at 260-319 of the block is at 5-64 of line 2.
    EXPECT_EQ(header[10].Line(), "NAD  SE 199912345K  " + B(235) + "\r\n" + B(4) +
                                     Pad("RUN CO PTE LTD", 60) + B(10) + Pad("HR@RUN.SG", 50) +
                                     B(30) + B(101) + "\r\n");

    // NAD PE (595 bytes): three lines. Line 1 holds positions 1-255 (the name's field begins at
    // 225), line 2 positions 256-510 (the rest of the name and reserved blanks), line 3
    // positions 511-765: the postal code at 587-592 is at 77-82, the country at 83-85.
    const CrimsonInput in = SmallCompany();
    Ir8aSegmentTotals totals;
    // Index 17 of the group is NAD PE.
    const std::string local = Ir8aGroup(in, in.Employees[0], 1, log, totals)[17].Line();
    const std::string line1 = "NAD  PE S1234567D   " + B(29) + Pad("ENGINEER", 30) + B(40) +
                              Pad("1 ORCHARD ROAD,#02-01,", 30) + B(5) + B(30) + B(5) + B(30) +
                              B(5) + Pad("EMPLOYEE E001", 31);
    ASSERT_EQ(line1.size(), 255u);
    EXPECT_EQ(local, line1 + "\r\n" + B(255) + "\r\n" + B(76) + "238800" + B(3) + B(170) + "\r\n");
    EXPECT_EQ(local.substr(2 * 257 + 76, 6), "238800");

    const std::string foreign = Ir8aGroup(in, in.Employees[1], 2, log, totals)[17].Line();
    ASSERT_EQ(foreign.size(), 3u * 257);
    // The foreign employee's postal field stays blank, and its nationality code 303 fills the
    // country field.
    EXPECT_EQ(foreign.substr(2 * 257), B(76) + B(6) + "303" + B(170) + "\r\n");
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();
}

TEST(CrimsonIr8a, GoldenFileOfALocalAndAForeignEmployee) {
    const CrimsonInput in = SmallCompany();
    MemoryLog log;
    RecordingPrompter prompter;
    SilentProgress progress;
    CollectFile file;
    // Writes the header, one group per employee with a main record, the trailer and RES ZZ, then
    // closes the file.
    const SegmentResult r = WriteCrimsonIr8a(file, in, log, prompter, progress);
    EXPECT_EQ(r.Outcome, SegmentOutcome::Written);
    // The count is 2 because the third employee has no main record and is skipped without a
    // message.
    EXPECT_EQ(r.Count, 2);
    EXPECT_TRUE(file.Closed);
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();
    EXPECT_TRUE(prompter.Texts().isEmpty());

    std::vector<std::string> want =
        HeaderLines("IR8A  ", "IREERN", "2014",
                    {"RFF  AWJ0 ", "RFF  AWK1 ", "RFF  AWL08", "RFF  AWM7 ", "RFF  AWZO "});
    want.push_back(kNadSe);
    want.push_back(kCom);
    const auto local = LocalGroup();
    const auto foreign = ForeignGroup();
    ASSERT_EQ(local.size(), 58u);
    ASSERT_EQ(foreign.size(), 58u);
    want.insert(want.end(), local.begin(), local.end());
    want.insert(want.end(), foreign.begin(), foreign.end());
    // The trailer is AWJ2, then AWY with the employee count of 2, then 12 MOA totals over both
    // groups. The totals trace as follows: 103100 = 39500 + 63600, 96000 = 36000 + 60000 and 4100
    // = 500 + 3600. The values 3000, 2, 7200, 150 and 5 each come from the only group with that
    // amount.
    want.push_back("RFF  AWJ2     ");
    want.push_back("RFF  AWY2     ");
    for (auto& m : Moas({{"353", "103100"},
                         {"354", "96000"},
                         {"355", "3000"},
                         {"356", "0"},
                         {"357", "4100"},
                         {"358", "2"},
                         {"359", "7200"},
                         {"360", "150"},
                         {"361", "5"},
                         {"362", "0"},
                         {"363", "0"},
                         {"364", "0"}}))
        want.push_back(m);
    want.push_back("RES  ZZ");

    ExpectFile(file.Bytes, want);
    // At 595 bytes, NAD PE is the segment that spans three file lines.
    EXPECT_EQ(local[17].size(), 595u);
}

TEST(CrimsonIr8a, AmendedBatchDesignatedFundAndChecks) {
    CrimsonInput in = SmallCompany();
    in.Header = Header("A");
    in.DesignatedFundName = "Designated Pension/Provident Fund";
    MemoryLog log;
    Ir8aSegmentTotals totals;
    // The index passed in becomes the LIN number, giving "LIN  7   ".
    const auto segments = Ir8aGroup(in, in.Employees[0], 7, log, totals);
    EXPECT_EQ(segments[0].Content(), "LIN  7   ");
    // DesignatedFundName replaces "CENTRAL PROVIDENT FUND" in the local employee's FTX AEW.
    EXPECT_EQ(segments[57].Content(),
              "FTX  AEW" + B(26) + Pad("DESIGNATED PENSION/PROVIDENT FUND", 60));
    // Index 7 is the AWZ segment, which now carries the amended batch indicator "A".
    EXPECT_EQ(HeaderSegments(MessageKind::Ir8a, in.Header, log)[7].Content(), "RFF  AWZA ");

    // Data problems are logged and the group is still written.
    CrimsonEmployee bad = in.Employees[1];
    bad.Employee.IncomeTaxAcNo = "A1234567X";
    bad.Employee.Sex = "";
    bad.Employee.Dob = QDate();
    bad.Employee.NationalityIrasCode = "";
    bad.Main->Set(Col::DIRECTORFEE, M("100"));
    bad.Employee.Addr1 = QString::fromUtf8("BLK 1 林厝港");
    // The same totals object is reused across both calls. The group keeps all 58 segments despite
    // the bad data.
    const auto written = Ir8aGroup(in, bad, 1, log, totals);
    EXPECT_EQ(written.size(), 58u);
    // An empty NationalityIrasCode leaves the AWO value blank.
    EXPECT_EQ(written[3].Content(), "RFF  AWO   ");
    // An invalid Dob leaves DTM 329, at index 45, with eight blanks.
    EXPECT_EQ(written[45].Content(), "DTM  329" + B(8));
    // The message order pins the order of the checks. That order is the id, nationality, sex,
    // address characters, country, director fee with no approval date, and then the birth date.
    EXPECT_EQ(log.Messages,
              QStringList({"Invalid Fin Number# Employee ID: E002",
                           "Employee # E002 blank IRAS national_code ID : MY",
                           "Employee No E002 Sex cannot be blank !",
                           QString::fromUtf8("Employee E002 Address line 1 has characters the "
                                             "submission file cannot carry: 林厝港"),
                           "Employee # E002 blank IRAS Country ID : MY",
                           "Director Fee is not zero, Director approval date cannot be blank !  "
                           "Empcode : E002",
                           "Employee E002 DOB cannot be blank!"}));
}

TEST(CrimsonIr8a, DatesAndFlagsAtTheirEdges) {
    CrimsonInput in = SmallCompany();
    // 2016 is a leap year, so DTM 160 at index 51 must be 20160229.
    in.Year.CommPeriod2 = "201602";  // a leap year's February
    const struct {
        QDate hired, left;
        const char* awv;
        const char* dtm155;
        const char* dtm157;
    } cases[] = {
        {QDate(1965, 6, 1), QDate(2014, 6, 30), "RFF  AWVY  ", "20140101", "19650601"},
        {QDate(1965, 6, 1), QDate(2015, 1, 2), "RFF  AWVN  ", "20140101", "19650601"},
        {QDate(2014, 3, 15), QDate(), "RFF  AWVN  ", "20140315", "20140315"},
        {QDate(1969, 1, 1), QDate(2014, 6, 30), "RFF  AWVN  ", "20140101", "19690101"},
    };
    // Each case copies the foreign employee and changes only the hire and termination dates.
    for (const auto& c : cases) {
        CrimsonEmployee e = in.Employees[1];
        e.Employee.HiredDate = c.hired;
        e.Employee.TerminationDate = c.left;
        MemoryLog log;
        Ir8aSegmentTotals totals;
        const auto s = Ir8aGroup(in, e, 1, log, totals);
        // Index 10 is AWV. It is Y only for the 1965 hire who leaves inside the year. Leaving in
        // 2015 or being hired in 1969 gives N. DTM 155 is the year start unless the hire falls
        // inside the year.
        EXPECT_EQ(s[10].Content(), c.awv) << c.hired.toString().toStdString();
        EXPECT_EQ(s[46].Content(), std::string("DTM  155") + c.dtm155);
        EXPECT_EQ(s[48].Content(), std::string("DTM  157") + c.dtm157);
        EXPECT_EQ(s[51].Content(), "DTM  16020160229");
    }
    // A linked employee's hire date comes from his link.
    CrimsonEmployee linked = in.Employees[1];
    linked.Employee.LinkedHireDate = QDate(2014, 5, 2);
    MemoryLog log;
    Ir8aSegmentTotals totals;
    // LinkedHireDate takes the place of the hire date in DTM 155.
    EXPECT_EQ(Ir8aGroup(in, linked, 1, log, totals)[46].Content(), "DTM  15520140502");
}

TEST(CrimsonIr8a, AddressWrapsAtTheLastBlankThatFits) {
    const struct {
        const char* a1;
        const char* a2;
        const char* a3;
        std::array<const char*, 3> lines;
    } cases[] = {
        // The stated rule: break at the last blank within 29 characters.
        {"10 ANSON ROAD",
         "#10-01",
         "INTERNATIONAL PLAZA",
         {"10 ANSON", "ROAD,#10-01,INTERNATIONAL", "PLAZA"}},
        // A word longer than the line is cut at 29.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
         "",
         "",
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012", "3456789,,", ""}},
        // Text beyond the third line is dropped.
        {"AAAA BBBB CCCC DDDD EEEE FFFF GGGG",
         "HHHH IIII JJJJ KKKK LLLL MMMM",
         "NNNN OOOO PPPP QQQQ RRRR SSSS TTTT",
         {"AAAA BBBB CCCC DDDD EEEE FFFF", "GGGG,HHHH IIII JJJJ KKKK LLLL",
          "MMMM,NNNN OOOO PPPP QQQQ RRRR"}},
    };
    CrimsonInput in = SmallCompany();
    // The three address lines are joined as "a1,a2,a3" and uppercased, then broken at the last
    // blank within 29 characters. The blank at each break is dropped. In the first case, "10 ANSON
    // ROAD,#10-01,INTERNATIONAL PLAZA" breaks after "10 ANSON", and the rest breaks after
    // "INTERNATIONAL".
    for (const auto& c : cases) {
        CrimsonEmployee e = in.Employees[0];
        e.Employee.Addr1 = c.a1;
        e.Employee.Addr2 = c.a2;
        e.Employee.Addr3 = c.a3;
        MemoryLog log;
        Ir8aSegmentTotals totals;
        const std::string nad = Ir8aGroup(in, e, 1, log, totals)[17].Content();
        // Offsets 119, 154 and 189 are the three 30-character address fields of NAD PE.
        EXPECT_EQ(nad.substr(119, 30), Pad(c.lines[0], 30)) << c.a1;
        EXPECT_EQ(nad.substr(154, 30), Pad(c.lines[1], 30)) << c.a1;
        EXPECT_EQ(nad.substr(189, 30), Pad(c.lines[2], 30)) << c.a1;
        EXPECT_EQ(nad.size(), 595u);
    }
}

TEST(CrimsonIr8a, SupplementGoldenAndEmptySupplement) {
    const CrimsonInput in = SmallCompany();
    MemoryLog log;
    RecordingPrompter prompter;
    SilentProgress progress;
    CollectFile file;
    // Only the local employee has a supplement record, so the count is 1 and no message is logged.
    const SegmentResult r = WriteCrimsonIr8aSupplement(file, in, log, prompter, progress);
    EXPECT_EQ(r.Count, 1);
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();

    // The supplement header carries the year before, 2013.
    std::vector<std::string> want =
        HeaderLines("IR8A  ", "IREERN", "2013",
                    {"RFF  AWJ0 ", "RFF  AWK1 ", "RFF  AWL08", "RFF  AWM7 ", "RFF  AWZO "});
    want.push_back(kNadSe);
    want.push_back(kCom);
    // A permanent resident without category is reported with his own nationality's code.
    for (const char* s :
         {"LIN  1   ", "RFF  AWJ1  ", "RFF  AWM1  ", "RFF  AWO301", "RFF  AWPM  ", "RFF  AWQN  ",
          "RFF  AWRN  ", "RFF  AWSN  ", "RFF  AWTN  ", "RFF  AWUN  ", "RFF  AWVN  ", "RFF  AWWN",
          "RFF  AWX   ", "RFF  AWBC  ", "RFF  AWCN  ", "RFF  AWD   ", "RFF  AWE1  "})
        want.push_back(s);
    want.push_back("NAD  PE S1234567D   " + B(29) + Pad("ENGINEER", 30) + B(40) +
                   Pad("1 ORCHARD ROAD,#02-01,", 30) + B(5) + B(30) + B(5) + B(30) + B(5) +
                   Pad("EMPLOYEE E001", 80) + B(282) + "238800" + B(3));
    for (const char* q : {"128", "367", "368", "67 ", "776", "369", "340", "275", "265",
                          "341", "342", "343", "344", "345", "346", "347", "348", "349",
                          "350", "351", "352", "366", "370", "371", "372", "373", "374"}) {
        const std::string qs = q;
        // Only MOA 128 and 369 carry 1500, cut from the supplement's BONUS 1500.60, and MOA 368
        // carries 300. Every other qualifier is 0.
        const char* v = qs == "128" || qs == "369" ? "1500" : qs == "368" ? "300" : "0";
        want.push_back("MOA  " + qs + Pad(v, 13));
    }
    // The supplement group's dates run over 2013 instead of the income year.
    for (const char* d :
         {"DTM  32919800501", "DTM  15520130101", "DTM  15620131231", "DTM  15720100104"})
        want.push_back(d);
    want.push_back("DTM  158" + B(8));
    want.push_back("DTM  159" + B(8));
    want.push_back("DTM  160" + B(8));
    // DTM 161 carries 20131231 here, whereas the main IR8A group leaves it blank.
    want.push_back("DTM  16120131231");
    for (const char* q : {"162", "163", "164"}) want.push_back("DTM  " + std::string(q) + B(8));
    want.push_back("FTX  AEV" + B(60));
    want.push_back("FTX  AEW" + B(26) + Pad("CENTRAL PROVIDENT FUND", 60));
    want.push_back("RFF  AWJ2     ");
    // AWY carries the one supplement group written.
    want.push_back("RFF  AWY1     ");
    for (auto& m : Moas({{"353", "1500"},
                         {"354", "0"},
                         {"355", "1500"},
                         {"356", "0"},
                         {"357", "0"},
                         {"358", "0"},
                         {"359", "300"},
                         {"360", "0"},
                         {"361", "0"},
                         {"362", "0"},
                         {"363", "0"},
                         {"364", "0"}}))
        want.push_back(m);
    want.push_back("RES  ZZ");
    ExpectFile(file.Bytes, want);

    // Without prior-year bonus: header, a trailer with count 0 and zero totals, closing.
    CrimsonInput none = in;
    // With every Supplement cleared, no employee qualifies for a group.
    for (auto& e : none.Employees) e.Supplement.reset();
    CollectFile empty;
    EXPECT_EQ(WriteCrimsonIr8aSupplement(empty, none, log, prompter, progress).Count, 0);
    // Twelve header segments (NAD SE on two lines), 14 trailer segments and the closing one.
    const std::vector<std::string> lines = ye::test::FileLines(empty.Bytes);
    // The header's 12 segments take 13 lines, because NAD SE spans two. Then come the AWJ2 and
    // AWY0 segments, 12 MOA totals and RES ZZ.
    ASSERT_EQ(lines.size(), 13u + 14 + 1);
    EXPECT_EQ(lines[14], Pad("RFF  AWY0     ", 255));
    EXPECT_EQ(lines[15], Pad("MOA  353" + Pad("0", 13), 255));
}

TEST(CrimsonIr8a, CancelAndEmployeeLimit) {
    CrimsonInput in = SmallCompany();
    MemoryLog log;
    RecordingPrompter prompter;
    // Progress reports a stop when the second employee is reached.
    StoppingProgress stopAtSecond(2);
    CollectFile file;
    const SegmentResult r = WriteCrimsonIr8a(file, in, log, prompter, stopAtSecond);
    EXPECT_EQ(r.Outcome, SegmentOutcome::Cancelled);
    // Only the first group is counted. The trailer still follows with AWY1, and RES ZZ is still
    // the last 257 bytes.
    EXPECT_EQ(r.Count, 1);
    EXPECT_NE(file.Bytes.find(GatewayBytes({"RFF  AWY1     "})), std::string::npos);
    EXPECT_EQ(file.Bytes.substr(file.Bytes.size() - 257), GatewayBytes({"RES  ZZ"}));

    // 10000 employees exceed the limit of 9999. Nothing is written to the file, and exactly one
    // prompt is shown.
    in.Employees.resize(10000, in.Employees[0]);
    SilentProgress progress;
    CollectFile big;
    EXPECT_EQ(WriteCrimsonIr8a(big, in, log, prompter, progress).Outcome,
              SegmentOutcome::TooManyEmployees);
    EXPECT_TRUE(big.Bytes.empty());
    EXPECT_EQ(prompter.Texts(),
              QStringList({"The maximun number of employee is 9999. Program exit !"}));
}

}  // namespace
