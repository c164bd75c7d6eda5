// The CrimsonLogic Appendix 8B file worked out by hand: an early ESOP grant, an EESOP record,
// an early ERIS grant (three messages, left out of the NSOP subtotals but kept in "602" and
// "604"), a negative early subtotal left out of "710", and the files the writer leaves when
// it has nothing to write.

#include "submission/crimson/appendix8b_segments.h"
#include "tests/submission/record_text.h"
#include "tests/support/amounts.h"
#include "tests/support/test_store.h"

#include <QFile>
#include <map>
#include <gtest/gtest.h>

using namespace ye;
using namespace ye::submission;
using namespace ye::submission::crimson;
using ye::test::M;

namespace {

// Returns n blanks.
std::string B(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}
// Pads text with blanks up to the given width.
std::string Pad(const std::string& text, int width) {
    return text + B(width - static_cast<int>(text.size()));
}

// Writer that appends into a string owned by the caller. Close does nothing, so the bytes stay
// readable afterwards.
class MemoryFile : public OutputFile {
public:
    explicit MemoryFile(std::string& bytes) : bytes_(bytes) {}
    void Write(const std::string& bytes) override { bytes_ += bytes; }
    void Close() override {}

private:
    std::string& bytes_;
};

// In-memory OutputFiles. Create empties any earlier content at the path, the way truncating a real
// file does. The writer it returns holds a reference into Files; std::map keeps element references
// valid across later inserts.
class MemoryFiles : public OutputFiles {
public:
    std::unique_ptr<OutputFile> Create(const QString& path) override {
        Files[path].clear();
        return std::make_unique<MemoryFile>(Files[path]);
    }
    // Drops the file, records its path, and reports success.
    bool Remove(const QString& path) override {
        Files.erase(path);
        Removed << path;
        return true;
    }
    std::map<QString, std::string> Files;
    QStringList Removed;
};

// An employee whose nationality was found. The file upper-cases the name "Employee <no>". Main is
// set to a default-constructed IR8AR record.
CrimsonEmployee Person(const char* no, const char* nric, const char* nat, const char* sex,
                       QDate dob) {
    CrimsonEmployee e;
    e.Employee.EmpNo = no;
    e.Employee.Name = QString("Employee ") + no;
    e.Employee.NewIc = nric;
    e.Employee.NationalityFound = true;
    e.Employee.NationalityIrasCode = nat;
    e.Employee.Sex = sex;
    e.Employee.Dob = dob;
    e.Main = ir8a::Ir8arRecord();
    return e;
}

// Unlike the band test's Share, this sets no section amount; callers assign Eesop or Eris
// themselves.
ShareRecord Share(const char* type, const char* shareType, QDate granted, QDate exercised,
                  double price, double mktSog, double mktEso, double count, const char* nqte,
                  const char* sog) {
    ShareRecord r;
    r.Type = type;
    r.ShareType = shareType;
    r.DateSog = granted;
    r.DateEso = exercised;
    r.PriceSo = price;
    r.MktValSog = mktSog;
    r.MktValEso = mktEso;
    r.NumShareAcq = count;
    r.GrossNqte = M(nqte);
    r.GrossSog = M(sog);
    return r;
}

// A date segment: qualifier, eight-digit date, 27 blanks, then format code 102, the EDIFACT code
// for dates written CCYYMMDD.
std::string Dtm(const char* q, const char* date) {
    return "DTM  " + std::string(q) + date + B(27) + "102";
}
// An amount segment with its value padded to a fixed width. The expectations use 9 for prices, 10
// and 12 for per-record amounts, 11 for two-decimal subtotals and 15 for file totals.
std::string Moa(const char* q, const char* v, int width) {
    return "MOA  " + std::string(q) + Pad(v, width);
}

// Whole numbers lose the point, fractions keep only their significant digits, and negatives keep
// the sign.
TEST(CrimsonAppendix8b, ShortestDecimalText) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{1234.5, "1234.5"}, {1000, "1000"},       {0, "0"},
                 {-12.25, "-12.25"}, {1000000, "1000000"}, {0.1, "0.1"}};
    for (const auto& c : cases) EXPECT_EQ(ShortestDecimal(c.value), c.text) << c.value;
}

TEST(CrimsonAppendix8b, GoldenFileWithEarlyGrantsAndErisRecord) {
    CrimsonInput in;
    in.Header.YearText = "2014";
    in.Header.Today = QDate(2015, 2, 10);
    in.Header.Payer.CompanyType = "1";
    in.Header.Payer.PayerIdType = "7";
    in.Header.Payer.CompanyName = "Run Co Pte Ltd";
    // The company registration keeps its dot here; the payer NAD writes it as "199912345K".
    in.Header.CoReg = "199912345.K";
    in.Employees = {Person("E001", "S1234567D", "301", "M", QDate(1980, 5, 1)),
                    Person("E002", "S7654321A", "303", "F", QDate(1975, 12, 31)),
                    Person("E003", "S1111111A", "301", "F", QDate(1990, 1, 1))};

    // An early ESOP grant. Its 304 and 305 carry 750.00 and 300.00, and 351 and 352 stay at zero.
    ShareRecord esop = Share("A_ESOP", "ESOP", QDate(2002, 12, 31), QDate(2014, 5, 10), 1.5, 1.8,
                             2.25, 1000, "750", "300");
    esop.RcbNo = "199912345.K";
    esop.CompanyName = "Run Co Holdings Pte Ltd";
    // The EESOP row: 353 to 355 repeat 314 to 316 with two decimals.
    ShareRecord eesop = Share("B_EESOP", "ESOW", QDate(2010, 1, 1), QDate(2014, 7, 1), 1, 1.2, 2,
                              500, "1000", "200");
    eesop.Eesop = M("1234.5");
    eesop.CompanyName = "Run Co";
    // An early ERIS grant. It yields three identical messages, writes zero NSOP subtotals 346 to
    // 348, and still adds its 20 gains and 50 not-qualifying amount to 602 and 604.
    ShareRecord eris = Share("D_ERIS", "ESOP", QDate(2001, 6, 1), QDate(2014, 3, 1), 0.5, 0.6, 0.7,
                             100.5, "50", "20");
    eris.Eris = 10;
    // A negative early grant for E002. Its -40 stays in his 302, 303, 304 and 603, but "710"
    // leaves it out.
    ShareRecord negative =
        Share("A_ESOP", "ESOP", QDate(2002, 1, 1), QDate(2014, 2, 1), 1, 1, 1, 10, "-40", "10");

    Appendix8bInput shares;
    shares.HasShares = true;
    // The entries point into in.Employees, so that vector must not grow afterwards. E003 has no
    // entry and gets no record.
    shares.Employees = {{&in.Employees[0], {esop, eesop, eris}}, {&in.Employees[1], {negative}}};

    MemoryFiles files;
    MemoryLog log;
    RecordingPrompter prompter;
    SilentProgress progress;
    const Appendix8bResult r =
        WriteCrimsonAppendix8b(files, "ABC_8B.txt", in, shares, log, prompter, progress);
    EXPECT_EQ(r.Outcome, Appendix8bOutcome::Written);
    // Two employees are written; E003 is not.
    EXPECT_EQ(r.Count, 2);
    EXPECT_EQ(log.Messages, QStringList({"Employee#E001 Invalid date in ERIS record",
                                         "Employee#E001 Invalid date in ERIS record",
                                         "Employee#E001 Invalid date in ERIS record"}));

    // The payer NAD: registration without its dot in 12 bytes, 239 blanks, then the company name
    // in capitals in 60 bytes.
    const std::string nadSe =
        "NAD  SE 199912345K  " + B(239) + Pad("RUN CO PTE LTD", 60) + B(10) + B(50) + B(30);
    // Employee subtotals are sums, for example 602 = 200 + 20 = 220 and 604 = 1000 + 50 = 1050. A
    // company name over 20 bytes wraps after its twentieth byte into a second 20-byte slot, with
    // 15 blanks between the slots.
    std::vector<std::string> want{
        Pad("UNB", 156) + "IRA8B ", Pad("UNH", 19) + "IRESOP011", "BGM  938", "RFF  AWH0 ",
        "RFF  AWI1", "RFF  AWJ13", "RFF  AWK7 ", "RFF  AWLO", "DTM  4412014    602",
        "DTM  41620150210102", "DTM  417" + B(8) + "102", nadSe, "COM  " + B(20),
        // E001
        "LIN  1     LN1", "RFF  AWM1  ", "RFF  AWN1  ", "RFF  AWO301", "RFF  AWPM  ",
        "NAD  PE S1234567D   " + B(204) + Pad("EMPLOYEE E001", 80), Dtm("329", "19800501"),
        "GIS  ESOP ", "LIN  1     LN2", "RFF  AWQESOP ", "RFF  AWR8    ", "RFF  AWAESOP ",
        "NAD  R1 199912345K  " + B(29) + "RUN CO HOLDINGS PTE " + B(15) + Pad("LTD", 20),
        Moa("300", "1.50000", 9), Moa("301", "2.25000", 9), Moa("302", "750", 10),
        Moa("303", "750", 10), Moa("350", "1.80", 9), Dtm("400", "20140510"),
        Dtm("401", "20021231"), "QTY  500" + Pad("1000", 7), Moa("304", "750.00", 11),
        Moa("305", "300.00", 11), Moa("351", "0.00", 11), Moa("352", "0.00", 11), "GIS  EESOP",
        "LIN  1     LN3", "RFF  AWSEESOP", "RFF  AWT     ", "RFF  AWFESOW ",
        "NAD  R2 " + B(12) + B(29) + Pad("RUN CO", 20) + B(15) + B(20), Moa("311", "1.00000", 9),
        Moa("312", "1.20000", 9), Moa("313", "2.00000", 9), Moa("314", "1234.5", 10),
        Moa("315", "1000", 10), Moa("316", "200", 10), Dtm("410", "20100101"),
        Dtm("411", "20140701"), "QTY  510" + Pad("500", 7), Moa("317", "0.00", 11),
        Moa("318", "0.00", 11), Moa("319", "0.00", 11), Moa("353", "1234.50", 11),
        Moa("354", "1000.00", 11), Moa("355", "200.00", 11), "GIS  CSOP ", Moa("337", "0.00", 11),
        Moa("338", "0.00", 11), Moa("339", "0.00", 11), Moa("601", "300.00", 11),
        Moa("356", "0.00", 11), Moa("357", "0.00", 11), Moa("358", "0.00", 11),
        Moa("602", "220.00", 11), Moa("603", "750.00", 11), Moa("604", "1050.00", 11), "GIS  NSOP ",
        "LIN  1     LN5", "RFF  AWYNSOP ", "RFF  AWZ     ", "RFF  AWBESOP ",
        "NAD  R4 " + B(12) + B(29) + B(20) + B(15) + B(20), Moa("340", "0.50000", 12),
        Moa("341", "0.60000", 12), Moa("342", "0.70000", 12), Moa("343", "10", 12),
        Moa("344", "50", 12), Moa("345", "20", 12), Dtm("430", "20010601"), Dtm("431", "20140301"),
        "QTY  530" + Pad("100.50", 12), Moa("346", "0.00", 11), Moa("347", "0.00", 11),
        Moa("348", "0.00", 11),
        // E002
        "LIN  2     LN1", "RFF  AWM1  ", "RFF  AWN1  ", "RFF  AWO303", "RFF  AWPF  ",
        "NAD  PE S7654321A   " + B(204) + Pad("EMPLOYEE E002", 80), Dtm("329", "19751231"),
        "GIS  ESOP ", "LIN  1     LN2", "RFF  AWQESOP ", "RFF  AWR8    ", "RFF  AWAESOP ",
        "NAD  R1 " + B(12) + B(29) + B(20) + B(15) + B(20), Moa("300", "1.00000", 9),
        Moa("301", "1.00000", 9), Moa("302", "-40", 10), Moa("303", "-40", 10),
        Moa("350", "1.00", 9), Dtm("400", "20140201"), Dtm("401", "20020101"),
        "QTY  500" + Pad("10", 7), Moa("304", "-40.00", 11), Moa("305", "10.00", 11),
        Moa("351", "0.00", 11), Moa("352", "0.00", 11), "GIS  EESOP"};
    // E002 has no EESOP row, so his EESOP amounts are all zero.
    for (const char* q : {"317", "318", "319", "353", "354", "355"})
        want.push_back(Moa(q, "0.00", 11));
    want.push_back("GIS  CSOP ");
    // E002's 601 is his 10 of gains, and 603 is his -40.
    for (const auto& [q, v] : std::vector<std::pair<const char*, const char*>>{{"337", "0.00"},
                                                                               {"338", "0.00"},
                                                                               {"339", "0.00"},
                                                                               {"601", "10.00"},
                                                                               {"356", "0.00"},
                                                                               {"357", "0.00"},
                                                                               {"358", "0.00"},
                                                                               {"602", "0.00"},
                                                                               {"603", "-40.00"},
                                                                               {"604", "0.00"}})
        want.push_back(Moa(q, v, 11));
    want.push_back("GIS  NSOP ");
    for (const char* q : {"346", "347", "348"}) want.push_back(Moa(q, "0.00", 11));
    want.push_back("RFF  AWW2     ");
    want.push_back("RFF  AWX2     ");
    // "710" leaves out E002's negative "304"; "728" adds his "603" as it is.
    for (const auto& [q, v] : std::vector<std::pair<const char*, const char*>>{
             {"710", "750.00"},  {"711", "310.00"}, {"712", "0.00"},   {"713", "0.00"},
             {"714", "0.00"},    {"715", "0.00"},   {"716", "0.00"},   {"717", "0.00"},
             {"718", "310.00"},  {"719", "0.00"},   {"720", "0.00"},   {"721", "1234.50"},
             {"722", "1000.00"}, {"723", "200.00"}, {"724", "0.00"},   {"725", "0.00"},
             {"726", "0.00"},    {"727", "220.00"}, {"728", "710.00"}, {"729", "1050.00"},
             {"730", "0.00"},    {"731", "0.00"},   {"732", "0.00"}})
        want.push_back(Moa(q, v, 15));
    // The closing segment.
    want.push_back("RES  ZZ");

    ASSERT_EQ(files.Files.count("ABC_8B.txt"), 1u);
    // 304 bytes exceed one 255-byte line, so this segment takes two lines.
    EXPECT_EQ(want[18].size(), 304u);  // NAD PE: two lines in the file
    EXPECT_EQ(want[25].size(), 104u);  // NAD R1: one line
    // The file holds every segment in lines of 255 bytes; line by line first, so that a
    // difference names its line.
    std::vector<std::string> lines;
    // Each segment is split into 255-byte lines. Comparing line by line first makes a failure name
    // its line; the whole-byte comparison then also checks what lies between the lines.
    for (const std::string& segment : want)
        for (const std::string& line : ye::test::GatewayLines(segment)) lines.push_back(line);
    const std::vector<std::string> got = ye::test::FileLines(files.Files["ABC_8B.txt"]);
    ASSERT_EQ(got.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(got[i], lines[i]) << "line " << i + 1;
    EXPECT_EQ(files.Files["ABC_8B.txt"], ye::test::GatewayBytes(want));
}

// Writing nothing, whether there are no shares or duplicates were found, leaves the result
// NotWritten and removes the file already at the target path.
TEST(CrimsonAppendix8b, NothingToWriteRemovesAStaleFile) {
    CrimsonInput in;
    in.Employees = {Person("E001", "S1234567D", "301", "M", QDate(1980, 5, 1))};
    MemoryLog log;
    RecordingPrompter prompter;
    SilentProgress progress;
    const struct {
        bool hasShares;
        QStringList duplicates;
    } cases[] = {{false, {}},
                 {true,
                  {"Employee No E001 Section A (EEBR) - Duplicate sub-record exists. Please "
                   "combine the same transaction in one record."}}};
    // Files is rebuilt each time, so an old file sits at the target path in both cases.
    for (const auto& c : cases) {
        MemoryFiles files;
        files.Files["old.txt"] = "stale";
        Appendix8bInput shares;
        shares.HasShares = c.hasShares;
        shares.Duplicates = c.duplicates;
        log.Messages.clear();
        const auto r =
            WriteCrimsonAppendix8b(files, "old.txt", in, shares, log, prompter, progress);
        EXPECT_EQ(r.Outcome, Appendix8bOutcome::NotWritten);
        // An empty map shows that the old file was removed and no new one was created.
        EXPECT_TRUE(files.Files.empty());
        // Duplicate messages reach the log exactly as given; having no shares logs nothing.
        EXPECT_EQ(log.Messages, c.duplicates);
    }
}

}  // namespace
