// Field kinds and the per-employee rules of the submission files, byte for byte.

#include "submission/employee_rules.h"
#include "submission/field_coding.h"
#include "tests/support/test_store.h"
#include "tests/support/amounts.h"

#include <gtest/gtest.h>

using namespace ye;
using namespace ye::submission;

namespace {

using ye::test::M;

// LeftField trims its text, pads it on the right with blanks or the given fill, and cuts it at the
// width. RightField pads on the left without trimming and keeps the leading characters when the
// text is too long. Each field is built while the table is built, so a throw shows before any
// EXPECT runs.
TEST(FieldCodingTest, TextFieldsTrimPadCutAndNeverCarryALineBreak) {
    const struct {
        const char* name;
        // The call under test has already produced got, and want is held as std::string, so the
        // comparison checks the exact bytes, including the "?" written for a character outside
        // Latin-1.
        std::string got;
        std::string want;
    } cases[] = {
        {"L trims and pads", LeftField("  Tan Ah Kow ", 12), "Tan Ah Kow  "},
        {"L cuts", LeftField("ABCDEFGHIJ", 4), "ABCD"},
        {"L with fill", LeftField("7", 3, '0'), "700"},
        {"L empty", LeftField("", 3), "   "},
        {"R pads on the left, untrimmed", RightField("12 ", 6, '0'), "00012 "},
        {"R cuts to the first characters", RightField("123456", 4, '0'), "1234"},
        {"CR LF inside a text become blanks", LeftField("ENGINEER\r\nSENIOR", 20),
         "ENGINEER  SENIOR    "},
        {"TAB and other controls too", LeftField(QString("A\tB") + QChar(0x1b) + "C", 5), "A B C"},
        {"a character outside Latin-1 is one byte",
         LeftField(QString::fromUtf8("Lee \xe6\x9d\x8e"), 6), "Lee ? "},
        {"D", DateField(QDate(2014, 3, 15)), "20140315"},
        {"D of an empty date is day 0", DateField(QDate()), "18991230"},
        {"D or blanks", DateOrBlanks(QDate()), "        "},
        {"X", Filler(5), "     "},
    };
    // EXPECT_EQ does not stop the loop, so every mismatch is reported under its case name. The
    // date cases show DateField writing 18991230 for an invalid QDate, while DateOrBlanks writes
    // eight blanks.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// WholeDollarField cuts the cents toward zero, so -12.99 becomes 12. CentsField rounds half away
// from zero, so 2000.455 becomes 200046 and -0.005 becomes 1. FiveDecimalField scales by 100000,
// so 1.25 becomes 125000. A negative value swaps its last digit for Overpunch of that digit: -5
// ends in N, and -10 as 1000 cents ends in }. A negative that cuts to 0 is written as plain zeros.
// Too many digits keeps the leading ones and sets Fits false.
TEST(FieldCodingTest, AmountsWithOverpunchedNegativesAndWidths) {
    const struct {
        const char* name;
        // An AmountField carries the written text and whether the value fitted the width.
        AmountField got;
        std::string want;
        bool fits;
    } cases[] = {
        {"W truncates cents", WholeDollarField(M("1234.99"), 9), "000001234", true},
        {"W negative -5 in 9", WholeDollarField(M("-5"), 9), "00000000N", true},
        {"W negative truncates toward zero", WholeDollarField(M("-12.99"), 7), "000001K", true},
        {"W negative below a dollar is zero", WholeDollarField(M("-0.99"), 5), "00000", true},
        {"W zero", WholeDollarField(Money(), 5), "00000", true},
        {"W exactly the width", WholeDollarField(M("99999"), 5), "99999", true},
        {"W one digit too wide", WholeDollarField(M("100000"), 5), "10000", false},
        {"C 1234.5 in 11", CentsField(M("1234.5"), 11), "00000123450", true},
        {"C -12.34 in 11", CentsField(M("-12.34"), 11), "0000000123M", true},
        {"C rounds half away from zero", CentsField(M("2000.455"), 11), "00000200046", true},
        {"C negative rounds half away", CentsField(M("-0.005"), 4), "000J", true},
        {"C -10.00 ends in }", CentsField(M("-10"), 6), "00100}", true},
        {"C 12 digits in 11 keep the first 11", CentsField(M("1000000000.00"), 11), "10000000000",
         false},
        {"C 11 digits fill 11", CentsField(M("100000000.00"), 11), "10000000000", true},
        {"F 1.25 in 12", FiveDecimalField(1.25, 12), "000000125000", true},
        {"F 1000 shares", FiveDecimalField(1000, 12), "000100000000", true},
        {"F negative", FiveDecimalField(-1.00003, 12), "00000010000L", true},
    };
    for (const auto& c : cases) {
        // Text and Fits are checked apart, so a wide value that is cut to the right length still
        // fails on Fits.
        EXPECT_EQ(c.got.Text, c.want) << c.name;
        EXPECT_EQ(c.got.Fits, c.fits) << c.name;
    }
    std::string letters;
    // Pins the whole digit-to-letter table, 0 through 9. Every negative case above ends in one of
    // these letters.
    for (int d = 0; d <= 9; ++d) letters += Overpunch(d);
    EXPECT_EQ(letters, "}JKLMNOPQR");
    // AmountText with a two-decimal pattern writes the cents with no padding and overpunches a
    // negative: -12.34 gives 1234, then 123M. A zero with the pattern "0" is just "0".
    EXPECT_EQ(AmountText("0.00", M("-12.34")), "123M");
    EXPECT_EQ(AmountText("0", M("0")), "0");
}

// The fields must come in order of their 1-based start with no gap, and each text must be exactly
// its width. Any other call throws std::logic_error, and so does Finish until the record reaches
// the length given to the constructor.
TEST(FieldCodingTest, RecordBuilderHoldsTheLayout) {
    RecordBuilder r(6);
    r.Field(1, 2, "ab");
    EXPECT_THROW(r.Field(4, 1, "x"), std::logic_error);    // a gap
    EXPECT_THROW(r.Field(3, 2, "xyz"), std::logic_error);  // wrong width
    EXPECT_THROW(r.Finish(), std::logic_error);            // short record
    // After the throws above the builder is still usable, and a field at 3 follows the
    // two-character field at 1 with no gap.
    r.Field(3, 4, "c.d9");
    // Finish upper-cases the whole record, so "ab" and "c.d9" become ABC.D9, and it appends CR LF.
    EXPECT_EQ(r.Finish(), "ABC.D9\r\n");
}

// The sources are tried in order: new IC, FIN, pass, passport. The type codes are 1, 2, 4 and 6,
// with a blank and an empty number when none applies. A new IC counts only in forms like the S and
// T cases, so A/123 and X123 fall through. FIN and passport numbers lose their slashes, and the
// other numbers keep their blanks.
TEST(EmployeeRulesTest, IdTypeAndNumber) {
    const struct {
        const char* name;
        const char *newIc, *fin, *pass, *passport;
        const char *type, *number;
        IdSource source;
    } cases[] = {
        {"NRIC", "S1234567D", "G7654321K", "", "", "1", "S1234567D", IdSource::Nric},
        {"NRIC of the T series", "T0123456G", "", "", "", "1", "T0123456G", IdSource::Nric},
        {"FIN with its slash removed", "A/123", "G1234/567N", "", "", "2", "G1234567N",
         IdSource::Fin},
        {"work permit", "", "", "W 1234567", "E1", "4", "W 1234567", IdSource::WorkPermit},
        {"passport", "X123", " ", "", "K/12/34", "6", "K1234", IdSource::Passport},
        {"none", "", "", "", "", " ", "", IdSource::None},
    };
    for (const auto& c : cases) {
        const IdNumber id = IdTypeAndNumber(c.newIc, c.fin, c.pass, c.passport);
        EXPECT_EQ(id.Type, c.type) << c.name;
        EXPECT_EQ(id.Number, c.number) << c.name;
        EXPECT_EQ(id.Source, c.source) << c.name;
    }
}

// AddressLines joins the words of the three trimmed lines and wraps them again into at most three
// lines of 29 characters. In the last case the 10-character words fill two per line, because a
// third would make 32. A word longer than 29 is cut after its 29th character and goes on in the
// next line.
TEST(EmployeeRulesTest, AddressLinesWrapAt29) {
    const struct {
        const char* name;
        const char *a1, *a2, *a3;
        std::array<QString, 3> want;
        const char* type;
    } cases[] = {
        {"two lines",
         "BLK 123 ANG MO KIO AVENUE 3",
         "#05-67",
         "",
         {"BLK 123 ANG MO KIO AVENUE 3", "#05-67", ""},
         "C"},
        {"only the second line", "", "  2 ORCHARD ROAD", "", {"2 ORCHARD ROAD", "", ""}, "C"},
        {"a word of exactly 29 ends its line",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ123",
         "NEXT",
         "",
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZ123", "NEXT", ""},
         "C"},
        {"a word longer than 29 is broken after its 29th character",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567",
         "",
         "",
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZ123", "4567", ""},
         "C"},
        {"further lines are dropped",
         "1111111111 2222222222 3333333333",
         "4444444444 5555555555 6666666666",
         "7777777777 8888888888",
         {"1111111111 2222222222", "3333333333 4444444444", "5555555555 6666666666"},
         "C"},
        {"blank", " ", "", "", {"", "", ""}, "N"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressLines(c.a1, c.a2, c.a3), c.want) << c.name;
        // With a blank first argument, AddressType gives C when any address text is present and N
        // when all of it is blank.
        EXPECT_EQ(AddressType("", c.a1, c.a2, c.a3), c.type) << c.name;
    }
    // A non-blank first argument is trimmed, and F is kept. T with an address present still gives
    // C.
    EXPECT_EQ(AddressType(" F", "", "", ""), "F");
    EXPECT_EQ(AddressType("T", "X", "", ""), "C");
}

TEST(EmployeeRulesTest, PayerOccupationBankAndDates) {
    // The full stop is dropped, and only one character after it is kept, so 199912345.KXY gives
    // 199912345K. A number with no stop passes through unchanged.
    EXPECT_EQ(PayerRegistrationNumber("199912345.K"), "199912345K");
    EXPECT_EQ(PayerRegistrationNumber("199912345.KXY"), "199912345K");
    EXPECT_EQ(PayerRegistrationNumber("53123456X"), "53123456X");
    EXPECT_EQ(PayerIdTooLongMessage("1234567890123"),
              " Yayer id : 1234567890123 exceeds the Max length 12 chars");
    // The #$d and #$a markers are removed in either case, as are CR and LF, and the rest is
    // trimmed. Text made only of markers becomes empty.
    EXPECT_EQ(OccupationText("  Senior Engineer#$d#$aTeam lead "), "Senior EngineerTeam lead");
    EXPECT_EQ(OccupationText("Clerk\r\n"), "Clerk");
    EXPECT_EQ(OccupationText("#$D#$A"), "");
    const struct {
        const char* bank;
        const char* letter;
    } banks[] = {{"7047", "C"}, {"7171", "1"}, {"9812", "1"}, {"7621", "Q"},
                 {"7366", "S"}, {"7144", "9"}, {"1234", "4"}, {"", "4"}};
    // Each listed code has its own letter, while 1234 and the empty code both give 4.
    for (const auto& b : banks) EXPECT_EQ(BankLetter(b.bank), b.letter) << b.bank;
    EXPECT_EQ(BlankOrN("O"), " ");
    EXPECT_EQ(BlankOrN("A"), "N");
    // The first date is used when there is one, otherwise the second.
    EXPECT_EQ(EffectiveHireDate(QDate(2001, 2, 3), QDate(2010, 1, 1)), QDate(2001, 2, 3));
    EXPECT_EQ(EffectiveHireDate(std::nullopt, QDate(2010, 1, 1)), QDate(2010, 1, 1));
    // The income year runs from 1 January to 31 December inclusive, and an invalid date is never
    // in it. DateBefore treats an invalid date as earlier than 1969-01-01.
    EXPECT_TRUE(InIncomeYear(QDate(2014, 1, 1), 2014));
    EXPECT_TRUE(InIncomeYear(QDate(2014, 12, 31), 2014));
    EXPECT_FALSE(InIncomeYear(QDate(2015, 1, 1), 2014));
    EXPECT_FALSE(InIncomeYear(QDate(), 2014));
    EXPECT_TRUE(DateBefore(QDate(), QDate(1969, 1, 1)));
}

}  // namespace
