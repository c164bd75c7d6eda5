// The IR8A supplement file byte for byte: the IR8A layout for a supplementary record, reported
// against the year before the income year with its own indicators, zeros and checks.

#include "submission/text/ir8a_file.h"
#include "tests/submission/record_text.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::submission;
using namespace ye::test;
using ye::ir8a::Col;

namespace {

// E005 carries amounts in the IR8A record and in an appendix that exists. E006 keeps a default
// Ir8aEmployee apart from its number.
Ir8aFileInput SupplementInput() {
    Ir8aFileInput in;
    in.Supplement = true;
    in.IncomeYear = 2014;
    in.BatchIndicator = "A";
    in.BatchDate = QDate(2015, 2, 10);
    in.Payer = {"8",        "",           "199912345K",
                "Tan Boss", "Director",   "Steps Engineering Pte Ltd",
                "62345678", "hr@steps.sg"};
    in.Year.IncomeTax = "T";
    in.Year.CommPeriod1 = "201401";
    in.Year.CommPeriod2 = "201412";
    in.Year.CommPayment = "M";
    in.Year.BonusDeclared = QDate(2014, 12, 1);
    // Only SupplementBonusDeclared, 20131215, appears in the detail record; the 2014 BonusDeclared
    // does not.
    in.Year.SupplementBonusDeclared = QDate(2013, 12, 15);

    Ir8aEmployee row;
    SubmissionEmployee& e = row.Employee;
    e.EmpNo = "E005";
    e.Name = "Ong Bee Lian";
    e.NewIc = "S1111111A";
    e.Addr1 = "1 Orchard Road";
    e.PostalCode = "238823";
    e.NationalCode = "ZZ";  // no CODE row: "999", nothing logged
    e.Sex = "F";
    e.Dob = QDate(1975, 7, 1);
    e.HiredDate = QDate(2005, 1, 3);
    e.TerminationDate = QDate(2014, 6, 30);
    e.BankId = "7171";
    e.OccupationDescription = "Engineer";
    ir8a::Ir8arRecord r = ir8a::Ir8arRecord::New("E005", "L");
    // The 80 cents are dropped in the record: the bonus field reads 5000, and with the 300 of
    // others the gross is 5300.
    r.Set(Col::BONUS, M("5000.80"));
    r.Set(Col::TOTAL, M("300"));
    r.Set(Col::COMMISSIONAMT, M("300"));
    r.Set(Col::CPFEE, M("1000"));
    r.Set(Col::MOSQ, M("10"));
    r.Set(Col::PENSIONAMT, M("99"));
    row.Main = r;
    row.Appendix.Exists = true;
    row.Appendix.S45 = "Y";
    row.Appendix.LifeInsurance = M("300");
    row.Appendix.IncomeTax = "P";  // the supplement follows IR8APARA.INCOME_TAX only
    row.Appendix.RetireName = "Fund X";
    in.Employees.push_back(row);

    Ir8aEmployee only;  // a TYPE "C" record only: not in the supplement
    only.Employee.EmpNo = "E006";
    in.Employees.push_back(only);
    return in;
}

TEST(SupplementFileTest, SupplementRecordsByteForByte) {
    // The header reports year 2013, the income year 2014 less one, followed by batch indicator A
    // and batch date 20150210.
    const std::string header = "0"
                               "8"
                               "2013"
                               "08"
                               " "
                               "199912345K  " +
                               Pad("TAN BOSS", 30) + Pad("DIRECTOR", 30) +
                               Pad("STEPS ENGINEERING PTE LTD", 60) + Pad("62345678", 20) + Sp(60) +
                               "A" + "20150210" + Sp(30) + Pad("IR8A", 10) + Sp(930) + "\r\n";
    const std::string detail =
        "1"
        "1"
        "S1111111A   " +
        Pad("ONG BEE LIAN", 40) + Sp(40) + "C" + Sp(56) + Pad("1 ORCHARD ROAD", 30) + Sp(60) +
        "238823" + "   " + "999" + "F" + "19750701" + "000005300" +  // bonus 5000 + others 300
        "20130101" + "20131231" +  // the year before the income year
        "00000" + "00000" + "0001000" + "00000" + "000000000" + "000005000" + "000000000" +
        "000000300" + Times("000000000", 4) + "N" + "Y" + "F" + "N" + "N" + " " + Sp(8) + "N" +
        "N" + "N" + " " + "00000030000" + "20130101" + "20131231" + "M" + Times("00000000000", 12) +
        "0000000" + Pad("ENGINEER", 30) + "20050103" + Sp(8) + "20131215" + Sp(8) +
        Pad("FUND X", 60) + Pad("CENTRAL PROVIDENT FUND", 60) + " " + Sp(8) + Sp(443) + "\r\n";
    // The trailer counts one record and sums E005 alone: 5300, 5000, 300 and 1000 in twelve-digit
    // fields.
    const std::string trailer = "2"
                                "1     "
                                "000000005300"
                                "000000000000"
                                "000000005000"
                                "000000000000"
                                "000000000300" +
                                Times("000000000000", 3) + "000000000000" + "000000001000" +
                                "000000000000" + "000000000000" + Sp(1049) + "\r\n";
    // Each record is 1200 characters plus CRLF, so the three records make 3606 bytes.
    ASSERT_EQ(header.size(), 1202u);
    ASSERT_EQ(detail.size(), 1202u);
    ASSERT_EQ(trailer.size(), 1202u);

    MemoryFile out;
    MemoryLog log;
    RecordingPrompter prompter;
    SilentProgress progress;
    const WriteResult r =
        WriteSupplementFile(out, "SUP.txt", SupplementInput(), log, prompter, progress);
    EXPECT_EQ(r.Outcome, WriteOutcome::Written);
    // Count is 1, because E006 writes no detail record.
    EXPECT_EQ(r.Count, 1);
    ASSERT_EQ(out.Bytes.size(), 3 * 1202u);
    EXPECT_EQ(out.Bytes.substr(0, 1202), header);
    EXPECT_EQ(out.Bytes.substr(1202, 1202), detail);
    EXPECT_EQ(out.Bytes.substr(2404, 1202), trailer);
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();
    EXPECT_TRUE(prompter.Texts().isEmpty());  // E006 is skipped without a box
    EXPECT_EQ(progress.Message, "File(IR8A) Supplement have been generated.");
}

TEST(SupplementFileTest, SupplementChecksItsOwnMessages) {
    // Three faults each log a message in the supplement's own wording: a blank NRIC, a blank name,
    // and a nationality found without an IRAS code.
    Ir8aFileInput in = SupplementInput();
    SubmissionEmployee& e = in.Employees[0].Employee;
    e.NewIc = "";
    e.Name = " ";
    e.NationalCode = "SG";
    e.NationalityFound = true;  // mapped, but without IRAS code
    e.IncomeTaxAcNo = "";
    MemoryLog log;
    Ir8aTotals totals;
    // The detail record is built directly, so only its logging and its nationality field are
    // checked.
    const std::string record = Ir8aDetailRecord(in, in.Employees[0], log, totals);
    // The nationality code starts at offset 250 (1+1+12+40+40+1+56+30+60+6+3). With no IRAS code
    // it stays blank rather than 999.
    EXPECT_EQ(record.substr(250, 3), Sp(3));
    EXPECT_EQ(log.Messages,
              QStringList({"NRIC, FIN/Income Tax No, Employment Pass & Passport Number is empty. "
                           "Employee ID: E005",
                           "Employee Name# empty. Employee ID: E005",
                           "Employee # E005 blank IRAS national_code ID : SG"}));
}

}  // namespace
