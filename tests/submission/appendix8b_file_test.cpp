// An Appendix 8B band file byte for byte: the header, a detail with an early grant, a
// sixteenth row in one section (fifteen written and summed), a section D row with a negative
// gain, an employee whose shares lie in another band, and the trailer with its 26 totals; the
// incorporation-date check and the band file names.

#include "submission/text/appendix8b_file.h"
#include "tests/submission/record_text.h"
#include "tests/support/test_store.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::submission;
using namespace ye::test;

namespace {

// Builds a ShareRow. The section amount goes into Eesop, Csop or Eris only when the type matches,
// so an A_ESOP row keeps none and only its not-qualifying and gains amounts count.
ShareRow Share(const char* type, const char* rcb, const char* company, const char* plan,
               QDate granted, QDate exercised, double price, double atGrant, double atExercise,
               double shares, const char* section, const char* notQualifying, const char* gains) {
    ShareRow s;
    s.Type = type;
    s.RcbNo = rcb;
    s.CompanyName = company;
    s.ShareType = plan;
    s.DateSog = granted;
    s.DateEso = exercised;
    s.PriceSo = price;
    s.MktValSog = atGrant;
    s.MktValEso = atExercise;
    s.NumShareAcq = shares;
    const Money amount = M(section);
    if (QString(type) == "B_EESOP") s.Eesop = amount;
    if (QString(type) == "C_CSOP") s.Csop = amount;
    if (QString(type) == "D_ERIS") s.Eris = amount;
    s.GrossNqte = M(notQualifying);
    s.GrossSog = M(gains);
    return s;
}

// Band file input for income year 2014 with three employees. The header writes company type "1" as
// "9". ErisDate becomes the header's second eight-digit date.
Appendix8bFileInput Input() {
    Appendix8bFileInput in;
    in.IncomeYear = 2014;
    in.Band = {1, 1, 5};
    in.BatchDate = QDate(2015, 2, 10);
    in.CompanyType = "1";
    in.ErisDate = QDate(2012, 1, 1);
    in.Payer = {"1",        "7",          "199912345K",
                "Tan Boss", "Director",   "Steps Engineering Pte Ltd",
                "62345678", "hr@steps.sg"};

    Appendix8bEmployee a;
    a.Employee.EmpNo = "E001";
    a.Employee.Name = "Tan Ah Kow";
    a.Employee.NewIc = "S1234567D";
    a.Employee.NationalityFound = true;
    a.Employee.NationalityIrasCode = "301";
    a.Employee.Sex = "M";
    a.Employee.Dob = QDate(1980, 3, 15);
    a.Included = true;
    // Sections[0] is section A. Both rows share the same grant date but differ in plan, so the
    // expectations show the ESOP row as early (A2) and the ESOW row as ordinary (A1).
    auto& sa = a.Sections[0];
    // An ESOP granted on 31 December 2002: an early grant. The same date under ESOW: ordinary.
    sa.push_back(Share("A_ESOP", "199912345.K", "Steps Engineering Pte Ltd", "ESOP",
                       QDate(2002, 12, 31), QDate(2014, 6, 16), 1.5, 0, 2.48, 1000, "0", "980",
                       "980"));
    // No exercise date is given, so the record leaves 8 blanks there. Its gains of -12.34 are
    // written "00000123M": the last digit carries the zoned-decimal minus sign.
    sa.push_back(Share("A_ESOP", "199912345.K", "Steps Engineering Pte Ltd", "ESOW",
                       QDate(2002, 12, 31), QDate(), 1.25, 0, 2.5, 100, "0", "125", "-12.34"));
    // Sixteen identical section B rows. A section has 15 slots, so one row is left out of both the
    // slots and the subtotals: 15 × 10 = 150, 15 × 1 = 15 and 15 × 11 = 165.
    for (int i = 0; i < 16; ++i)
        a.Sections[1].push_back(Share("B_EESOP", "R1", "Co B", "ESOP", QDate(2012, 9, 3),
                                      QDate(2014, 9, 15), 0.85, 0.9, 1.42, 100, "10", "1", "11"));
    // The section D row: ERIS -50, not-qualifying 5, gains -45. The detail record writes D1 as
    // zero, but the trailer keeps -50.
    a.Sections[3].push_back(Share("D_ERIS", "R2", "Co D", "ESOP", QDate(2012, 1, 16),
                                  QDate(2014, 7, 7), 0.5, 0.55, 1.8, 10000, "-50", "5", "-45"));
    in.Employees.push_back(a);

    // Shares only in another band; no ID, sex, birth date nor mapped nationality.
    Appendix8bEmployee b;
    b.Employee.EmpNo = "E002";
    b.Employee.Name = "Lee Mei Ling";
    b.Employee.NationalCode = "ZZ";
    b.Included = true;
    in.Employees.push_back(b);

    // Included is left untouched and E003 is not written, so the result counts two records.
    Appendix8bEmployee c;  // no share row at all
    c.Employee.EmpNo = "E003";
    in.Employees.push_back(c);
    return in;
}

// An empty slot is 73 blanks (flag, 12-byte registration, 40-byte name, 4-byte plan and two 8-byte
// dates) followed by zero amounts. Section A slots have two 9-digit fields (139 bytes); the other
// sections have three (148 bytes).
const std::string kEmptySlotA = Sp(73) + Times("000000000000", 4) + Times("000000000", 2);
const std::string kEmptySlot = Sp(73) + Times("000000000000", 4) + Times("000000000", 3);

TEST(Appendix8bFileTest, BandFileByteForByte) {
    ASSERT_EQ(kEmptySlotA.size(), 139u);
    ASSERT_EQ(kEmptySlot.size(), 148u);
    // The header starts with record type "0", then company type, income year and the payer block;
    // the batch letter and two dates follow the 200 bytes of payer text.
    const std::string header = "0"
                               "9"  // company type "1" is reported as "9"
                               "2014"
                               "13"
                               "7"
                               "199912345K  " +
                               Pad("TAN BOSS", 30) + Pad("DIRECTOR", 30) +
                               Pad("STEPS ENGINEERING PTE LTD", 60) + Pad("62345678", 20) +
                               Pad("HR@STEPS.SG", 60) + "O" + "20150210" + "20120101" + Sp(30) +
                               "       A8B" + Sp(9022) + "\r\n";

    // Registration "199912345.K" loses its dot and is padded to 12. Prices and share counts carry
    // five decimals in 12 digits: 1.5 gives "000000150000" and 1000 gives "000100000000". Amounts
    // carry two decimals in 9 digits.
    const std::string early = " " + Pad("199912345K", 12) + Pad("STEPS ENGINEERING PTE LTD", 40) +
                              "ESOP" + "20021231" + "20140616" + "000000150000" + "000000000000" +
                              "000000248000" + "000100000000" + "000098000" + "000098000";
    const std::string ordinary = " " + Pad("199912345K", 12) +
                                 Pad("STEPS ENGINEERING PTE LTD", 40) + "ESOW" + "20021231" +
                                 Sp(8) + "000000125000" + "000000000000" + "000000250000" +
                                 "000010000000" + "000012500" + "00000123M";
    // One of the fifteen written section B slots. 10 is the EESOP amount, 1 the not-qualifying
    // amount, 11 the gains.
    const std::string eesop = " " + Pad("R1", 12) + Pad("CO B", 40) + "ESOP" + "20120903" +
                              "20140915" + "000000085000" + "000000090000" + "000000142000" +
                              "000010000000" + "000001000" + "000000100" + "000001100";
    // "00000500}" is -50.00: the closing brace is the zoned-decimal sign on a final zero.
    const std::string eris = " " + Pad("R2", 12) + Pad("CO D", 40) + "ESOP" + "20120116" +
                             "20140707" + "000000050000" + "000000055000" + "000000180000" +
                             "001000000000" + "00000500}" + "000000500" + "00000450}";
    // Subtotals in the detail record are 10 digits and the grand totals 11.
    const std::string first =
        "1"
        "1"
        "S1234567D   " +
        Pad("TAN AH KOW", 40) + Sp(40) + "301" + "M" + "19800315" +
        // Section A: A1 125 (ordinary), A2 980 (early), A3 -12.34, A4 980.
        early + ordinary + Times(kEmptySlotA, 13) + "0000012500" + "0000098000" + "000000123M" +
        "0000098000" +
        // Section B: fifteen of the sixteen rows, summed: 150, 0, 15, 0, 165, 0.
        Times(eesop, 15) + "0000015000" + "0000000000" + "0000001500" + "0000000000" +
        "0000016500" + "0000000000" +
        // Section C: empty.
        Times(kEmptySlot, 15) + Times("0000000000", 6) +
        // Section D: D1 of -50 is written as zero.
        eris + Times(kEmptySlot, 14) + "0000000000" + "0000000000" + "0000000500" + "0000000000" +
        "000000450}" + "0000000000" +
        // Grand totals: 125 + 15 + 5; 980; -12.34 + 165 - 45; 980.
        "00000014500" + "00000098000" + "00000010766" + "00000098000" + Sp(185) + "\r\n";
    // E002: ID type and ID blank, "999" nationality, blank sex and birth date, and all four
    // sections empty with zero subtotals.
    const std::string second = "1"
                               " " +
                               Sp(12) + Pad("LEE MEI LING", 40) + Sp(40) + "999" + " " + Sp(8) +
                               Times(kEmptySlotA, 15) + Times("0000000000", 4) +
                               Times(Times(kEmptySlot, 15) + Times("0000000000", 6), 3) +
                               Times("00000000000", 4) + Sp(185) + "\r\n";
    // The trailer holds 26 totals of 14 characters each: 4 for section A, 6 each for B, C and D,
    // and 4 grand totals. 1 + 6 + 364 + 8929 + 2 = 9302 bytes.
    const std::string trailer = std::string("2") + "2     " +
                                // A1..A4
                                "00000000012500" + "00000000098000" + "0000000000123M" +
                                "00000000098000" +
                                // B1..B6
                                "00000000015000" + "00000000000000" + "00000000001500" +
                                "00000000000000" + "00000000016500" + "00000000000000" +
                                // C1..C6
                                Times("00000000000000", 6) +
                                // D1..D6: the negative D1 stays in the file total.
                                "0000000000500}" + "00000000000000" + "00000000000500" +
                                "00000000000000" + "0000000000450}" + "00000000000000" +
                                // Grand totals 1..4
                                "00000000014500" + "00000000098000" + "00000000010766" +
                                "00000000098000" + Sp(8929) + "\r\n";
    // Every record, trailer included, is 9302 bytes with its CRLF.
    ASSERT_EQ(first.size(), 9302u);
    ASSERT_EQ(second.size(), 9302u);
    ASSERT_EQ(trailer.size(), 9302u);

    MemoryFile out;
    MemoryLog log;
    RecordingPrompter prompter;
    SilentProgress progress;
    // Output is header, two detail records and trailer; E003 writes nothing.
    const WriteResult r = WriteAppendix8BFile(out, "B_1.TXT", Input(), log, prompter, progress);
    EXPECT_EQ(r.Outcome, WriteOutcome::Written);
    EXPECT_EQ(r.Count, 2);
    ASSERT_EQ(out.Bytes.size(), 4 * 9302u);
    EXPECT_EQ(out.Bytes.substr(0, 9302), header);
    EXPECT_EQ(out.Bytes.substr(9302, 9302), first);
    EXPECT_EQ(out.Bytes.substr(2 * 9302, 9302), second);
    EXPECT_EQ(out.Bytes.substr(3 * 9302, 9302), trailer);
    // Only E002's sex and birth date are logged here. His blank ID and unmapped nationality add no
    // message in this call.
    EXPECT_EQ(log.Messages, QStringList({"Employee No E002 Sex cannot be blank !",
                                         "Employee E002 DOB cannot be blank!"}));
}

TEST(Appendix8bFileTest, ChecksOfTheHeaderSlotsAndNationality) {
    Appendix8bFileInput in = Input();
    // Company type "6" is written as it stands, unlike "1", which becomes "9".
    in.CompanyType = "6";
    in.ErisDate = QDate();
    in.Payer.AuthorisedPerson = "";
    in.Payer.PayerIdType = "";
    in.Payer.CompanyName = "";
    MemoryLog log;
    const std::string header = Appendix8bHeaderRecord(in, log);
    // The record type "0" comes first, so the company type is byte 1.
    EXPECT_EQ(header.substr(0, 2), "06");
    // Byte 230 is the incorporation date. It follows the 9 leading bytes, the 12-byte ID, 200
    // bytes of payer text, the batch letter and the batch date.
    EXPECT_EQ(header.substr(230, 8), Sp(8));  // no incorporation date
    // A blank payer ID type and company name add no message; only the authorised person does.
    EXPECT_EQ(log.Messages, QStringList({"Authorised person cannot be blank ! Please specify "
                                         "authorised person in Parameter Setup. "}));

    // Fifteen ERIS rows without incorporation date: the fifteenth slot's amount is checked.
    // A long registration number and ten million shares are logged too.
    Appendix8bEmployee e = in.Employees[0];
    // A blank mapped nationality is logged with the national code the employee has, and written as
    // three blanks.
    e.Employee.NationalityIrasCode = "";
    e.Sections = {};
    // Fifteen ERIS rows fill every section D slot. The blank incorporation date is logged once,
    // when the fifteenth slot's amount is checked.
    for (int i = 0; i < 15; ++i)
        e.Sections[3].push_back(Share("D_ERIS", "R2", "Co D", "ESOP", QDate(2012, 1, 16),
                                      QDate(2014, 7, 7), 0.5, 0.55, 1.8, 100, "5", "5", "10"));
    // The registration number becomes 14 characters once the dot is dropped, over the 12-byte
    // field. Ten million shares need 13 digits with five decimals, one more than the 12-digit
    // field holds.
    e.Sections[0].push_back(Share("A_ESOP", "12345678901234.X", "Co", "ESOP", QDate(2012, 1, 16),
                                  QDate(2014, 7, 7), 0.5, 0, 1.8, 10000000, "0", "1", "1"));
    log.Messages.clear();
    Appendix8bTotals totals;
    // Appendix8bDetailRecord adds to the totals passed in; the later call below reuses the same
    // object.
    const std::string record = Appendix8bDetailRecord(in, e, log, totals);
    EXPECT_EQ(record.size(), 9302u);
    // Byte 94 is the nationality: 1 + 1 + 12 + 40 + 40.
    EXPECT_EQ(record.substr(94, 3), Sp(3));
    EXPECT_EQ(log.Messages,
              QStringList({"Employee # E001 blank IRAS national_code ID : ",
                           " Yayer id : 12345678901234X exceeds the Max length 12 chars",
                           "Employee E001 section A slot 1 number of shares 10000000.00000 does "
                           "not fit in 12 characters!",
                           "Employee E001ERIS Incorporation Date cannot be blank !"}));

    // Fourteen ERIS rows: the fifteenth slot is empty and nothing is logged.
    e.Sections[3].pop_back();
    // With fourteen ERIS rows the fifteenth slot is empty, so the missing incorporation date
    // raises no message.
    e.Sections[0].clear();
    e.Employee.NationalityIrasCode = "301";
    log.Messages.clear();
    Appendix8bDetailRecord(in, e, log, totals);
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();
}

// The band number is appended as "_<band>.TXT" in place of the extension. A name that already ends
// in a band keeps it, giving "_1_2.TXT". A dot in a directory name is not taken as an extension.
TEST(Appendix8bFileTest, BandFileNames) {
    const struct {
        const char* base;
        int band;
        const char* want;
    } cases[] = {
        {"/out/ABCIRAS_APP8B_2015.txt", 1, "/out/ABCIRAS_APP8B_2015_1.TXT"},
        {"/out/ABCIRAS_APP8B_2015_1.TXT", 2, "/out/ABCIRAS_APP8B_2015_1_2.TXT"},
        {"/out/ABC_APP8B.txt", 5, "/out/ABC_APP8B_5.TXT"},
        {"/out/ABC_APP8B", 3, "/out/ABC_APP8B_3.TXT"},  // no extension: still one file per band
        {"/out.d/ABC_APP8B", 2, "/out.d/ABC_APP8B_2.TXT"},
    };
    for (const auto& c : cases) EXPECT_EQ(Appendix8bBandFileName(c.base, c.band), c.want) << c.base;
}

// Fixture for reading APPD8B rows, run once per store.
class ShareRowsTest : public TestCompany {};
YE_BOTH_STORES(ShareRowsTest);

// Each call inserts one APPD8B row for 2014 with the given group, type and share count.
TEST_P(ShareRowsTest, RowsOfASectionComeInGroupThenEntryOrderPerBand) {
    auto share = [&](const char* emp, int group, const char* type, double shares,
                     const char* name) {
        Insert("APPD8B", {{"EMP_NO", emp},
                          {"YEAR", "2014"},
                          {"GRPID", group},
                          {"TYPE", type},
                          {"COMPY_NAME", name},
                          {"NUM_SHARE_ACQ", shares}});
    };
    // Group 3 is entered first but sorts after group 1: rows come in group order, then entry
    // order.
    share("E001", 3, "B_EESOP", 10, "third group");
    share("E001", 1, "B_EESOP", 10, "first group, entered second");
    share("E001", 1, "B_EESOP", 10, "first group, entered third");
    share("E001", 2, "A_ESOP", 10, "section A");
    // A group-4 row with zero shares is not among the band's section B rows.
    share("E001", 4, "B_EESOP", 0, "no shares");
    // Groups 8 and 9 fall in the second band.
    share("E001", 8, "B_EESOP", 5, "band 2");
    share("E002", 9, "D_ERIS", -5, "band 2, sold back");
    share("E003", 1, "REM", 0, "remark only");
    // A 2013 row, which must not count for 2014.
    Insert("APPD8B", {{"EMP_NO", "E004"},
                      {"YEAR", "2013"},
                      {"GRPID", 1},
                      {"TYPE", "B_EESOP"},
                      {"NUM_SHARE_ACQ", 10.0}});
    SessionContext session;
    session.UserId = "ANN";
    const EmployeeFigures figures(Db(), session);
    const auto bands = ShareBands();
    QStringList names;
    for (const ShareRow& r : figures.SectionRows("E001", ShareSection::B, bands[0]))
        names << r.CompanyName;
    EXPECT_EQ(names, QStringList({"first group, entered second", "first group, entered third",
                                  "third group"}));
    EXPECT_EQ(figures.SectionRows("E001", ShareSection::A, bands[0]).size(), 1u);
    EXPECT_EQ(figures.SectionRows("E001", ShareSection::B, bands[1]).size(), 1u);
    // 40 = the 10 shares of groups 3, 1, 1 and 2. The 2013 row and the zero-share row add nothing.
    EXPECT_EQ(figures.BandShares(bands[0]), 40.0);
    EXPECT_EQ(figures.BandShares(bands[1]), 0.0);  // 5 and -5: the band holds no shares
    EXPECT_EQ(figures.BandShares(bands[2]), 0.0);
    // E002's only row holds -5 shares, which still counts as shares.
    EXPECT_TRUE(figures.HasShares("E002"));
    // A REM row with zero shares gives E003 no shares.
    EXPECT_FALSE(figures.HasShares("E003"));  // a remark row has no shares
    EXPECT_FALSE(figures.HasShares("E004"));  // another year
}

}  // namespace
