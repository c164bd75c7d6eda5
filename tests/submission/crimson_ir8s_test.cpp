// The CrimsonLogic IR8S and Appendix 8A files worked out by hand: monthly CPF lines with
// rounding, a negative month and the truncated totals, a refund in the first slot and the
// all-zero form of the slots without a refund, an overseas posting, an employee left out, and
// Appendix 8A groups of a shared residence and of a rented one (additional records). Which
// employees are reported and their figures come from the run's employee figures.

#include "submission/crimson/ir8s_segments.h"
#include "tests/submission/record_text.h"
#include "tests/support/amounts.h"

#include <gtest/gtest.h>
#include <map>

using namespace ye;
using namespace ye::submission;
using namespace ye::submission::crimson;
using ye::ir8a::Col;
using ye::test::M;

namespace {

// A run of n blanks for the fixed-width fields of the expected segments; n of zero gives an empty
// string.
std::string B(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}
// Left-justifies text in a field of width bytes by appending blanks, e.g. Pad("101", 7) is "101"
// followed by four blanks.
std::string Pad(const std::string& text, int width) {
    return text + B(width - static_cast<int>(text.size()));
}

// An OutputFile whose writes append to a string held by MemoryFiles; Close does nothing, so the
// bytes can be read as soon as Write returns.
class MemoryFile : public OutputFile {
public:
    explicit MemoryFile(std::string& bytes) : bytes_(bytes) {}
    void Write(const std::string& bytes) override { bytes_ += bytes; }
    void Close() override {}

private:
    // Refers to an entry of MemoryFiles::Files; a std::map entry stays in place while other paths
    // are added, but erasing its path ends it, so the path must not be removed while this file is
    // still being written.
    std::string& bytes_;
};

// Keeps the bytes of each created file in Files under its path, so a test reads what a writer
// produced and sees a removed path vanish from the map.
class MemoryFiles : public OutputFiles {
public:
    std::unique_ptr<OutputFile> Create(const QString& path) override {
        // Empties any earlier bytes under the path, as a truncating open would, so content from
        // before never shows up in a new file.
        Files[path].clear();
        return std::make_unique<MemoryFile>(Files[path]);
    }
    // Erases the entry and reports success even when the path was never created.
    bool Remove(const QString& path) override {
        Files.erase(path);
        return true;
    }
    std::map<QString, std::string> Files;
};

// Splits the bytes at each CR LF; a last piece without CR LF keeps the marker <no CR LF> so a
// missing terminator shows up as a mismatch, and bytes ending in CR LF give no empty last entry.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            out.push_back(bytes.substr(pos) + "<no CR LF>");
            break;
        }
        out.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

// The file's lines against the expected segments as the file holds them (lines of 255 bytes,
// a longer segment continued on the next lines).
void ExpectFile(const std::string& bytes, const std::vector<std::string>& segments) {
    std::vector<std::string> want;
    for (const std::string& s : segments)
        for (const std::string& line : ye::test::GatewayLines(s)) want.push_back(line);
    const auto got = Lines(bytes);
    // The sizes must agree first so the indexed loop reads got only within range; each mismatch
    // then names its one-based line.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

// Header fields that show up in Header(): YearText 2014 in DTM 441, Today in DTM 416 as 20150210,
// CoReg without its dot as 199912345K, and the name upper-cased in NAD SE.
CrimsonInput Company() {
    CrimsonInput in;
    in.Header.YearText = "2014";
    in.Header.Today = QDate(2015, 2, 10);
    in.Header.BatchIndicator = "A";
    in.Header.Payer.CompanyType = "1";
    in.Header.Payer.PayerIdType = "7";
    in.Header.Payer.CompanyName = "Run Co Pte Ltd";
    in.Header.CoReg = "199912345.K";
    return in;
}

// The eleven header segments the writer should produce; unb is the file kind placed after a
// 156-byte UNB field, and unh the message kind after a 19-byte UNH field, followed by 011.
std::vector<std::string> Header(const char* unb, const char* unh) {
    return {Pad("UNB", 156) + unb,
            Pad("UNH", 19) + unh + "011",
            "BGM  938",
            "RFF  AWJ0",
            "RFF  AWK1",
            "RFF  AWM7",
            "RFF  AWZA ",
            "DTM  4412014    602",
            "DTM  41620150210102",
            "NAD  SE 199912345K  " + B(239) + Pad("RUN CO PTE LTD", 60) + B(90),
            "COM  " + B(20)};
}

// An employee whose upper-cased name, EMPLOYEE plus the number, appears in NAD PE; Main starts as
// an empty IR8A record so a test can Set columns on it.
CrimsonEmployee Person(const char* no, const char* nric, const char* passport) {
    CrimsonEmployee e;
    e.Employee.EmpNo = no;
    e.Employee.Name = QString("Employee ") + no;
    e.Employee.NewIc = nric;
    e.Employee.PassportNo = passport;
    e.Main = ir8a::Ir8arRecord();
    return e;
}

// The ten segments of a refund slot without a refund: MOA 410 to 414 with seven zeros rather than
// a padded 0, and DTM 502 to 506 with blank dates.
std::vector<std::string> ZeroSlot() {
    std::vector<std::string> l;
    for (const char* q : {"410", "411", "412", "413", "414"})
        l.push_back("MOA  " + std::string(q) + "0000000");
    for (const char* q : {"502", "503", "504", "505", "506"})
        l.push_back("DTM  " + std::string(q) + B(8) + "102");
    return l;
}

// E001 and E002 qualify and E003 does not, so Count is 2; each reported employee takes 134
// segments: 8 of identity, 12 months of 7, a total block of 7, 5 for overseas dates and voluntary
// amounts, and three refund slots of 10.
TEST(CrimsonIr8s, GoldenFileWithRefundOverseasPostingAndALeftOutEmployee) {
    CrimsonInput in = Company();
    in.Employees = {Person("E001", "S1234567D", ""), Person("E002", " S7654321A", "K7654321"),
                    Person("E003", "S1111111A", "")};
    in.Employees[0].Employee.PrApproveDate = QDate(2014, 12, 31);
    in.Employees[0].Employee.FundLevy = "PR_ER";
    in.Employees[0].InPayHistory = true;
    in.Employees[0].Main->Set(Col::VOLEMPEE, M("120.99"));
    in.Employees[1].Employee.PrApproveDate = QDate(2015, 1, 1);
    in.Employees[2].InPayHistory = true;

    std::vector<Ir8sEmployee> data(3);
    for (size_t i = 0; i < 3; ++i) data[i].Employee = &in.Employees[i];
    data[0].Qualifies = data[1].Qualifies = true;  // E003 is not reported
    // Column 0 of every month is 100.50, written per month as 101 but totalled before any cut, 12
    // x 100.50 = 1206, for MOA 400 of TTL.
    for (auto& m : data[0].Months) m[0] = M("100.50");
    // Column 2 of March is negative; it is written without its sign as 50 both in March and in the
    // total.
    data[0].Months[2][2] = M("-50.70");
    ir8a::RefundRow refund;
    refund.AddWages = M("1000.50");
    refund.ErRefund = M("200.4");
    refund.ErInt = M("1.5");
    refund.EeRefund = M("300");
    refund.AddFromDate = QDate(2014, 1, 1);
    refund.AddToDate = QDate(2014, 12, 31);
    refund.AddPayDate = QDate(2014, 12, 15);
    refund.RefundErDate = QDate(2015, 1, 15);
    data[0].Refunds = {refund};
    data[0].OverseaContribute = "T";
    data[1].OverseaFrom = QDate(2014, 2, 1);
    data[1].OverseaTo = QDate(2014, 6, 30);
    data[1].PrContStatus = "F";
    data[1].IsCapping = "T";
    data[2].Refunds = {ir8a::RefundRow()};  // a refund row of zeros is no reason

    // E001 has one refund, so its first slot is filled and the other two are zero slots; E002 has
    // none, so all three of its slots are zero slots.
    std::vector<std::string> want = Header("IR8S  ", "IRCPPF");
    // E001: a refund, a voluntary contribution; PR approved on the last day of the year.
    for (const char* s : {"LIN  1   ", "RFF  AWJ1  ", "RFF  AWM1  ", "RFF  AYAY  ", "RFF  AYBN  ",
                          "RFF  AYDY  ", "RFF  AYEY  "})
        want.push_back(s);
    // The NRIC fills the identity field, and the upper-cased name is padded to 80 bytes.
    want.push_back("NAD  PE S1234567D   " + B(204) + Pad("EMPLOYEE E001", 80));
    const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int m = 0; m < 12; ++m) {
        want.push_back("LIN  " + std::string(months[m]));
        want.push_back("MOA  400" + Pad("101", 7));  // 100.50 rounded
        want.push_back("MOA  401" + Pad("0", 7));
        want.push_back("MOA  402" + Pad(m == 2 ? "50" : "0", 7));  // -50.70 as 50
        for (const char* q : {"404", "405", "406"})
            want.push_back("MOA  " + std::string(q) + Pad("0", 7));
    }
    want.push_back("LIN  TTL");
    for (const auto& [q, v] : std::vector<std::pair<const char*, const char*>>{{"400", "1206"},
                                                                               {"401", "0"},
                                                                               {"402", "50"},
                                                                               {"404", "0"},
                                                                               {"405", "0"},
                                                                               {"406", "0"}})
        want.push_back("MOA  " + std::string(q) + Pad(v, 7));
    // E001 has no overseas posting, so DTM 500 and 501 carry blank dates.
    want.push_back("DTM  500" + B(8) + "102");
    want.push_back("DTM  501" + B(8) + "102");
    want.push_back("MOA  408" + Pad("0", 7));
    // VOLEMPEE 120.99 is cut to whole dollars, 120, not rounded to 121.
    want.push_back("MOA  409" + Pad("120", 7));
    want.push_back("RFF  AWJ3");
    // The refund amounts: AddWages 1000.50 becomes 1001, ErRefund 200.4 becomes 200, ErInt 1.5
    // becomes 2, EeRefund 300 stays, and the fifth amount, never set in the row, is 0.
    for (const auto& [q, v] : std::vector<std::pair<const char*, const char*>>{
             {"410", "1001"}, {"411", "200"}, {"412", "2"}, {"413", "300"}, {"414", "0"}})
        want.push_back("MOA  " + std::string(q) + Pad(v, 7));
    // AddFromDate, AddToDate, AddPayDate and RefundErDate fill DTM 502 to 505 in that order; DTM
    // 506 gets no date from the row and stays blank.
    want.push_back("DTM  50220140101102");
    want.push_back("DTM  50320141231102");
    want.push_back("DTM  50420141215102");
    want.push_back("DTM  50520150115102");
    want.push_back("DTM  506" + B(8) + "102");
    for (int slot = 0; slot < 2; ++slot)
        for (const auto& l : ZeroSlot()) want.push_back(l);
    // E002: overseas posting without pay in the year; NRIC with a leading blank.
    for (const char* s : {"LIN  2   ", "RFF  AWJ1  ", "RFF  AWM1  ", "RFF  AYA   ", "RFF  AYBY  ",
                          "RFF  AYDN  ", "RFF  AYEN  "})
        want.push_back(s);
    // E002's identity field holds the passport number K7654321, not the NRIC with its leading
    // blank.
    want.push_back("NAD  PE K7654321    " + B(204) + Pad("EMPLOYEE E002", 80));
    for (int m = 0; m < 12; ++m) {
        want.push_back("LIN  " + std::string(months[m]));
        for (const char* q : {"400", "401", "402", "404", "405", "406"})
            want.push_back("MOA  " + std::string(q) + Pad("0", 7));
    }
    want.push_back("LIN  TTL");
    for (const char* q : {"400", "401", "402", "404", "405", "406"})
        want.push_back("MOA  " + std::string(q) + Pad("0", 7));
    // OverseaFrom and OverseaTo fill DTM 500 and 501 even though every month of E002 is zero.
    want.push_back("DTM  50020140201102");
    want.push_back("DTM  50120140630102");
    want.push_back("MOA  408" + Pad("0", 7));
    want.push_back("MOA  409" + Pad("0", 7));
    want.push_back("RFF  AWJ3");
    for (int slot = 0; slot < 3; ++slot)
        for (const auto& l : ZeroSlot()) want.push_back(l);
    want.push_back("RES  ZZ");
    // Eleven header segments, 134 for each of the two reported employees, and the closing RES ZZ.
    ASSERT_EQ(want.size(), 11u + 2 * 134 + 1);

    MemoryFiles files;
    MemoryLog log;
    RecordingPrompter prompter;
    SilentProgress progress;
    const FileResult r = WriteCrimsonIr8s(files, "ir8s.txt", in, data, log, prompter, progress);
    EXPECT_EQ(r.Outcome, FileOutcome::Written);
    EXPECT_EQ(r.Count, 2);
    // The log's messages are joined with | so that a failure shows all of them.
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();
    ExpectFile(files.Files["ir8s.txt"], want);
}

// With no entry marked Qualifies nothing is written, and the bytes of an earlier run under the
// same path are removed rather than left behind.
TEST(CrimsonIr8s, NoQualifyingEmployeeLeavesNoFile) {
    CrimsonInput in = Company();
    in.Employees = {Person("E001", "S1234567D", "")};
    std::vector<Ir8sEmployee> data(1);
    data[0].Employee = &in.Employees[0];
    MemoryFiles files;
    files.Files["ir8s.txt"] = "from an earlier run";
    MemoryLog log;
    RecordingPrompter prompter;
    SilentProgress progress;
    const FileResult r = WriteCrimsonIr8s(files, "ir8s.txt", in, data, log, prompter, progress);
    EXPECT_EQ(r.Outcome, FileOutcome::NotWritten);
    EXPECT_TRUE(files.Files.empty());
}

// A shared, furnished residence: annual value 365/365 x 36500 / 2 = 18250, plus furniture 9125,
// gives 27375; OtherBenefit and the negative car benefit count towards the grand total in MOA 523.
Appendix8aRow Residence() {
    Appendix8aRow a;
    a.EmpCode = "E001";
    a.QhqStatus = "N";
    a.FurnitureIndicator = "F";
    a.Addr1 = "12 Nassim Road";
    a.Postal = "258390";
    a.NoOfDay = M("365");
    a.AvRentEmployer = M("36500");
    a.NoOfEmpShare = 2;
    a.FurnitureValue = M("9125");
    a.FurnitureRent = M("120.5");
    a.ResidenceValue = M("27375");
    a.PublicUtilities = M("1200.90");
    a.Tel = M("300.50");
    a.HomePassageSelf = M("1");
    a.CarBenefit1 = M("-50");  // car benefit: not written, still in the total
    a.OtherBenefit = M("100");
    a.OccpFrom = QDate(2014, 1, 1);
    a.OccpTo = QDate(2014, 12, 31);
    return a;
}

// E001's value in kind gets it a group; E002's row gets none, so Count is 1.
TEST(CrimsonAppendix8a, GoldenGroupsOfBothFiles) {
    CrimsonInput in = Company();
    in.Employees = {Person("E001", "S1234567D", ""), Person("E002", "S7654321A", "")};
    in.Employees[0].Main->Set(Col::VALUEINKIND, M("28975"));
    // E002 has a row but no benefit in kind in his IR8A record: no group.
    Appendix8aRow other = Residence();
    other.EmpCode = "E002";

    MemoryFiles files;
    MemoryLog log;
    RecordingPrompter prompter;
    SilentProgress progress;
    FileResult r = WriteCrimsonAppendix8a(files, "8a.txt", in, {Residence(), other}, true, log,
                                          prompter, progress);
    EXPECT_EQ(r.Count, 1);
    std::vector<std::string> want = Header("IRA8A ", "IRVBIK");
    for (const char* s : {"LIN  1   ", "RFF  AWJ1  ", "RFF  AWM1  ", "RFF  AYAN  ", "RFF  AWFF  "})
        want.push_back(s);
    // The address lines are joined with commas before the postal code and upper-cased in a 30-byte
    // field; the name takes 35 bytes and the block ends with 45 blanks.
    want.push_back("NAD  PE S1234567D   " + B(29) + Pad("12 NASSIM ROAD,,,258390", 30) + B(5) +
                   B(30) + B(5) + B(30) + B(75) + Pad("EMPLOYEE E001", 35) + B(45));
    // 18250.00 is the shared annual value, 9125.00 the furniture and 27375.00 their sum; the grand
    // total 28925.00 is 27375 + the 1500 of MOA 509 + OtherBenefit 100 - the car benefit 50.
    for (const auto& [q, v] : std::vector<std::pair<const char*, const char*>>{
             {"500", "18250.00"}, {"501", "9125.00"},  {"502", "0"},       {"503", "27375.00"},
             {"504", "0"},        {"505", "27375.00"}, {"506", "1500.00"}, {"507", "0"},
             {"508", "0"},        {"509", "1500.00"},  {"510", "0"},       {"511", "0"},
             {"512", "0"},        {"513", "0"},        {"514", "0"},       {"515", "0"},
             {"516", "0"},        {"517", "0"},        {"518", "0"},       {"519", "0"},
             {"520", "0"},        {"521", "0"},        {"522", "0"},       {"523", "28925.00"},
             {"524", "100.00"}})
        want.push_back("MOA  " + std::string(q) + Pad(v, 11));
    // NoOfDay gives QTY 300 as 365; the quantity fields are 3 bytes wide.
    for (const auto& [q, v] : std::vector<std::pair<const char*, const char*>>{
             {"300", "365"}, {"301", "1"}, {"302", "0"}, {"303", "0"}})
        want.push_back("QTY  " + std::string(q) + Pad(v, 3));
    // NoOfEmpShare 2 becomes QTY 329.
    want.push_back("QTY  329  2");
    // OccpFrom and OccpTo give DTM 600 and 601.
    want.push_back("DTM  60020140101102");
    want.push_back("DTM  60120141231102");
    want.push_back("RES  ZZ");
    ExpectFile(files.Files["8a.txt"], want);
    EXPECT_EQ(want[16].size(), 304u);  // the residence block: two lines in the file

    // Additional records: a rented place without annual value; the count starts again at 1.
    Appendix8aRow rented;
    // Only the code, the furniture rent and one address line are set, so the days, the rent paid
    // by the employer and the share count are all zero.
    rented.EmpCode = "E001";
    rented.FurnitureRent = M("120.5");
    rented.Addr1 = "1 Rented Lane";
    r = WriteCrimsonAppendix8a(files, "8a_AdditionalRecord.txt", in, {rented}, true, log, prompter,
                               progress);
    EXPECT_EQ(r.Count, 1);
    // Lines of 255 bytes: the header's NAD SE (409) and the group's residence block (304)
    // take two lines each.
    const auto lines = Lines(files.Files["8a_AdditionalRecord.txt"]);
    // 12 header lines, a group of 39 lines (its 38 segments, with the residence block on two
    // lines) and RES ZZ.
    ASSERT_EQ(lines.size(), 12u + 39 + 1);
    for (const std::string& line : lines) EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(lines[12], Pad("LIN  1   ", 255));
    EXPECT_EQ(lines[17],
              "NAD  PE S1234567D   " + B(29) + B(100) + B(75) + Pad("EMPLOYEE E001", 31));
    EXPECT_EQ(lines[18], B(255));
    // Without days or rent paid by the employer there is no annual value: MOA 500 is 0.
    EXPECT_EQ(lines[19], Pad("MOA  500" + Pad("0", 11), 255));
    // FurnitureRent 120.5 is written with two decimals in MOA 502 and is all of MOA 503.
    EXPECT_EQ(lines[21], Pad("MOA  502" + Pad("120.50", 11), 255));
    EXPECT_EQ(lines[22], Pad("MOA  503" + Pad("120.50", 11), 255));
    EXPECT_EQ(lines[48], Pad("QTY  329  0", 255));
    EXPECT_EQ(lines[49], Pad("DTM  600" + B(8) + "102", 255));
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();

    // No benefit in kind in any record, or no rows: no file, and an old one is removed.
    for (bool benefit : {false, true}) {
        files.Files["8a.txt"] = "old";
        const std::vector<Appendix8aRow> rows =
            benefit ? std::vector<Appendix8aRow>{} : std::vector<Appendix8aRow>{Residence()};
        EXPECT_EQ(
            WriteCrimsonAppendix8a(files, "8a.txt", in, rows, benefit, log, prompter, progress)
                .Outcome,
            FileOutcome::NotWritten);
        EXPECT_EQ(files.Files.count("8a.txt"), 0u);
    }
}

// -3650 shared by two for the whole year gives -1825; MOA 500 carries the sign in its last digit,
// with the closing 0 written as }.
TEST(CrimsonAppendix8a, NegativeAmountIsOverpunched) {
    CrimsonInput in = Company();
    in.Employees = {Person("E001", "S1234567D", "")};
    Appendix8aRow a = Residence();
    a.AvRentEmployer = M("-3650");  // 365 / 365 x -3650 / 2
    MemoryLog log;
    const auto s = Appendix8aGroup(in, in.Employees[0], a, 1, log);
    EXPECT_EQ(s[6].Content(), "MOA  5001825.0}    ");
    EXPECT_EQ(ResidenceAnnualValue(a, 2014), M("-1825"));
    // A share count of zero yields a zero Money rather than a division by zero.
    a.NoOfEmpShare = 0;
    EXPECT_EQ(ResidenceAnnualValue(a, 2014), Money());
    // The year argument picks the day count that NoOfDay is divided by; 2016 has 366 days.
    a.NoOfEmpShare = 3;
    a.AvRentEmployer = M("1000");
    a.NoOfDay = M("100");
    EXPECT_EQ(ResidenceAnnualValue(a, 2016), M("91.07"));  // 100 / 366 x 1000 / 3, cut to cents
}

}  // namespace
