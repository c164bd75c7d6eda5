// The Appendix 8A file byte for byte on both stores: a residence with an annual value,
// furniture and benefits, a second rented residence ("P" row) of the same employee, the
// header, and which employees the writer reports.

#include "submission/employee_figures.h"
#include "submission/text/appendix8a_file.h"
#include "tests/submission/record_text.h"
#include "tests/support/test_store.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::submission;
using namespace ye::test;

namespace {

// Payer particulars for every file in this test. The header expectation below shows the writer
// upper-casing the text fields and padding each one to its own fixed width.
PayerParticulars Payer() {
    return {"1",        "7",          "199912345K",
            "Tan Boss", "Director",   "Steps Engineering Pte Ltd",
            "62345678", "hr@steps.sg"};
}

// Fixture that runs once per store. It seeds two employees with IR8A rows of type "C" and their
// Appendix 8A residence rows for 2014.
class Appendix8aFileTest : public TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // Skip the inserts when the base fixture skipped or failed, so that no data is written to
        // a store that is not usable.
        if (IsSkipped() || HasFailure()) return;
        // The session user id matches the USERID on the IR8AR rows inserted below.
        session.UserId = "ANN";
        // E001 is the employee with a value of benefits in kind. The test counts him once per
        // residence row; E002, who has no such value, is not reported.
        Insert("IR8AR",
               {{"USERID", "ANN"}, {"EMPCODE", "E001"}, {"TYPE", "C"}, {"VALUEINKIND", 42231.0}});
        // The "O" row: 181 days at an annual value of 24000, one sharer, a "P" furniture
        // indicator, and a value in every benefit field. Each of these feeds a field of
        // kResidence.
        Insert("IRDX8A", {{"EMPCODE", "E001"},
                          {"YEAR", "2014"},
                          {"REC_ID", "O"},
                          {"ADDR1", "BLK 123 ANG MO KIO AVENUE 3"},
                          {"ADDR2", "#05-67"},
                          {"ADDR3", "SINGAPORE"},
                          {"POSTAL", "560123"},
                          {"OCCP_FROM", QDate(2014, 1, 1)},
                          {"OCCP_TO", QDate(2014, 12, 31)},
                          {"NO_OF_DAY", 181.0},
                          {"AV/RENT_EMPLOYER", 24000.0},
                          {"NO_OF_EMP_SHARE", 1},
                          {"FURNITURE_INDICATOR", "P"},
                          {"FURNITURE_VALUE", 4760.54},
                          {"AV/RENT_EMPLOYEE", -1200.0},
                          {"AVRENT_EMPLOYEE1", 300.50},
                          {"RESIDENCE_VALUE", 15161.40},
                          {"PUBLICUTILITIES", 3600.75},
                          {"TEL", 960.40},
                          {"DRIVER", 1200.99},
                          {"UPKEEP", 100.5},
                          {"SERVANT", 250.0},
                          {"HOTEL_ACCOMMODATION", 8700.0},
                          {"HOTEL_AMT", 700.25},
                          {"COST_OF_HOME", 3200.40},
                          {"HOME_PASSAGE_SELF", 1.0},
                          {"HOME_PASSAGE_WIFE", 1.0},
                          {"HOME_PASSAGE_CHILD", 2.0},
                          {"QHQ_STATUS", "N"},
                          {"INTEREST_PAYMENT", 100.90},
                          {"INTEREST_PAYMENT1", 50.90},
                          {"CAR_BENEFIT1", 9600.0},
                          {"OTHER_BENEFIT", 10.5}});
        // A second, rented residence of the same employee: 275 days, two sharers and a furniture
        // rent of 1200.50. It has no occupation dates, so its record carries 16 blanks where the
        // dates go.
        Insert("IRDX8A", {{"EMPCODE", "E001"},
                          {"YEAR", "2014"},
                          {"REC_ID", "P"},
                          {"ADDR1", "21 ORCHARD BOULEVARD"},
                          {"ADDR2", "#11-03"},
                          {"POSTAL", "248646"},
                          {"NO_OF_DAY", 275.0},
                          {"NO_OF_EMP_SHARE", 2},
                          {"FURNITURE_RENT", 1200.50},
                          {"RESIDENCE_VALUE", 1200.50}});
        // E002 has an Appendix 8A row but no value of benefits in kind.
        Insert("IR8AR", {{"USERID", "ANN"}, {"EMPCODE", "E002"}, {"TYPE", "C"}});
        // E002's only residence row. With no VALUEINKIND on its IR8AR row, the writer leaves E002
        // out and Count stays at 2.
        Insert("IRDX8A",
               {{"EMPCODE", "E002"}, {"YEAR", "2014"}, {"REC_ID", "O"}, {"DRIVER", 500.0}});
    }

    // Builds the writer's input from three employees. The batch letter ("O" or "A") becomes the
    // header's batch field, and the date passed last becomes the header's eight-digit date.
    Appendix8aFileInput Input(const char* batch) {
        SubmissionEmployee a;
        a.EmpNo = "E001";
        a.Name = "Tan Ah Kow";
        a.NewIc = "S1234567D";
        SubmissionEmployee b;
        b.EmpNo = "E002";
        b.Name = "Lee Mei Ling";
        b.NewIc = "S7654321A";
        // E003 is dropped because no IR8AR row exists for it.
        SubmissionEmployee c;  // no IR8A record
        c.EmpNo = "E003";
        EmployeeFigures figures(Db(), session);
        return ReadAppendix8aFileInput(figures, {a, b, c}, Payer(), 2014, batch,
                                       QDate(2015, 2, 10));
    }

    SessionContext session;
};
// Instantiates every TEST_P of the fixture once for each store.
YE_BOTH_STORES(Appendix8aFileTest);

// Expected record for the "O" row. Address line one fills the first 30-byte slot; lines two and
// three and the postal code are joined in the second. Amounts are nine digits of cents without a
// point. Utilities, telephone, driver, upkeep, servant, interest, car and other benefits appear in
// whole dollars: 3600.75 and 960.40 give "000456000", and 10.5 gives "000001000". The residence,
// furniture, hotel and passage cost keep their cents.
const std::string kResidence =
    "1"
    "1"
    "S1234567D   " +
    Pad("TAN AH KOW", 40) + Sp(40) + Pad("BLK 123 ANG MO KIO AVENUE 3", 30) +
    Pad("#05-67 SINGAPORE 560123", 30) + Sp(30) + "20140101" + "20141231" + "181" + "01" +
    "001190136" +                // 181 / 365 x 24000 / 1 = 11901.369..., cut to 11901.36
    "P" + "000476054" + Sp(9) +  // a residence with an annual value has no rent to landlord
    "001666190" +                // 4760.54 + 11901.36
    "000150050" +                // |-1200| + 300.50
    "001516140" +                // residence value
    "000456000" + "000120000" + "000035000" + "000611000" +  // 3600 + 960, 1200, 100 + 250
    "000870000" + "000070025" + "000799975" + "000320040" + "01" + "01" + "02" + "N" +
    "000015000" +                                        // 100 + 50
    Times("000000000", 7) + "000960000" + "000001000" +  // car 9600, other 10
    "004223155" +  // 15161.40 + 6110 + 7999.75 + 3200.40 + 150 + 9600 + 10
    Sp(212) + Sp(50) + "\r\n";

// Expected record for the "P" row. Address lines one and two share the first slot and the postal
// code fills the second. The annual value and furniture value are zero and the furniture indicator
// is blank. The rent of 1200.50 appears as rent, subtotal, residence value and the whole total.
// The passage counts are "00", the status is blank, and 262 trailing blanks keep the record at 702
// bytes.
const std::string kRented =
    "1"
    "1"
    "S1234567D   " +
    Pad("TAN AH KOW", 40) + Sp(40) + Pad("21 ORCHARD BOULEVARD #11-03", 30) + Pad("248646", 30) +
    Sp(30) + Sp(16) + "275" + "02" + "000000000" + " " + "000000000" + "000120050" + "000120050" +
    "000000000" + "000120050" + Times("000000000", 8) + "00" + "00" + "00" + " " +
    Times("000000000", 10) + "000120050" + Sp(262) + "\r\n";

TEST_P(Appendix8aFileTest, OneRecordPerResidenceRowOfEmployeesWithBenefitsInKind) {
    // Every record, header included, is 702 bytes with its CRLF.
    ASSERT_EQ(kResidence.size(), 702u);
    ASSERT_EQ(kRented.size(), 702u);
    const Appendix8aFileInput in = Input("O");
    MemoryFile out;
    MemoryLog log;
    RecordingPrompter prompter;
    SilentProgress progress;
    // The writer emits one header and then one record per residence row of each reported employee.
    const WriteResult r = WriteAppendix8AFile(out, "A8A.txt", in, log, prompter, progress);
    EXPECT_EQ(r.Outcome, WriteOutcome::Written);
    EXPECT_EQ(r.Count, 2);  // the employee counts once per residence row
    EXPECT_TRUE(out.Closed);
    const std::string header = "0"
                               "1"
                               "2014"
                               "7"
                               "199912345K  " +
                               Pad("TAN BOSS", 30) + Pad("DIRECTOR", 30) +
                               Pad("STEPS ENGINEERING PTE LTD", 60) + Pad("62345678", 20) +
                               Pad("HR@STEPS.SG", 60) + "O" + "20150210" + Sp(30) + Pad("A8A", 10) +
                               Sp(432) + "\r\n";
    // Three records: the header, the "O" row and the "P" row.
    ASSERT_EQ(out.Bytes.size(), 3 * 702u);
    EXPECT_EQ(out.Bytes.substr(0, 702), header);
    EXPECT_EQ(out.Bytes.substr(702, 702), kResidence);
    EXPECT_EQ(out.Bytes.substr(1404, 702), kRented);
    // Nothing is logged when the payer particulars are complete.
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join("|").toStdString();
    EXPECT_EQ(progress.TotalSteps, 3);
    EXPECT_EQ(progress.Message, "File(Appendix 8A) have been generated.");

    // An amended batch; an empty authorised person is the file's only message.
    Appendix8aFileInput amended = Input("A");
    // The log is not cleared; it was empty after the first run, so the expected list holds only
    // what this second run adds.
    amended.Payer.AuthorisedPerson = "";
    MemoryFile out2;
    WriteAppendix8AFile(out2, "A8A.txt", amended, log, prompter, progress);
    // Byte 219 is the batch field: 19 leading bytes plus 200 bytes of payer text come before it.
    EXPECT_EQ(out2.Bytes.substr(219, 1), "A");
    EXPECT_EQ(log.Messages, QStringList({"Authorised person cannot be blank ! Please specify "
                                         "authorised person in Parameter Setup. "}));
}

// The annual value is days / days in the year × annual value / sharers, cut (not rounded) to
// cents. For example, 183 / 366 × 36600 / 1 = 18300 in a leap year. Zero sharers gives 0 instead
// of a division by zero.
TEST(Appendix8aResidenceTest, AnnualValueIsCutToCents) {
    const struct {
        const char* name;
        double days, annual;
        int sharers, year;
        const char* want;
    } cases[] = {
        {"181 days of 24000, one sharer", 181, 24000, 1, 2014, "11901.36"},
        {"a whole year", 365, 24000, 1, 2014, "24000"},
        {"two sharers", 365, 24000, 2, 2014, "12000"},
        {"a leap year has 366 days", 183, 36600, 1, 2016, "18300"},
        {"no sharer: no annual value", 365, 24000, 0, 2014, "0"},
        {"3 / 365 x 3650 is 29.999999999999996 in binary: 30.00", 3, 3650, 1, 2014, "30"},
    };
    for (const auto& c : cases) {
        Appendix8aRow row;
        row.NoOfDay = Money::FromDouble(c.days);
        row.AvRentEmployer = Money::FromDouble(c.annual);
        row.NoOfEmpShare = c.sharers;
        // The last case shows the cut tolerates binary error: the product 29.999999999999996 must
        // still yield 30, not 29.99.
        EXPECT_EQ(ResidenceAnnualValue(row, c.year), M(c.want)) << c.name;
    }
}

}  // namespace
