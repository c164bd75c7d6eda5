/*
 * Checks the identity-number helpers against fixed examples: whole NRIC and FIN strings judged
 * valid or invalid, the check letter computed from a prefix and seven digits, the NRIC-only and
 * FIN-only checks, and the check letter of a local company UEN.
 */
#include "util/id_numbers.h"

#include <gtest/gtest.h>

using namespace ye;

TEST(IdNumbers, NricAndFinCheckLetters) {
    struct Case {
        const char* name;
        const char* id;
        bool valid;
    };
    // The valid cases cover several remainders for the S, T, F and G prefixes. Each invalid case
    // changes one thing: the check letter, the prefix's case or kind, the digit count, or a letter
    // among the digits; empty input is also invalid.
    const Case cases[] = {
        {"NRIC S, remainder 7", "S1234567D", true},
        {"NRIC T adds 4, remainder 0", "T1234567J", true},
        {"FIN F, remainder 7", "F1234567N", true},
        {"FIN G adds 4, remainder 0", "G1234567X", true},
        {"NRIC S, remainder 0", "S0000000J", true},
        {"NRIC S, remainder 1", "S0000006Z", true},
        {"NRIC S, remainder 2", "S0000001I", true},
        {"NRIC S, remainder 4", "S0000002G", true},
        {"NRIC S, remainder 10", "S0000019A", true},
        {"FIN F, remainder 10", "F0000019K", true},
        {"wrong check letter", "S1234567A", false},
        {"NRIC letter on a FIN", "F1234567D", false},
        {"lower-case prefix", "s1234567D", false},
        {"unknown prefix", "M1234567K", false},
        {"six digits", "S123456D", false},
        {"letter among the digits", "S12345A7D", false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidNricOrFin(QString::fromLatin1(c.id)), c.valid) << c.name;
}

TEST(IdNumbers, CheckLetterOfPrefixAndDigits) {
    EXPECT_EQ(NricCheckLetter('S', "1234567"), QChar('D'));
    EXPECT_EQ(NricCheckLetter('G', "1234567"), QChar('X'));
    // A null QChar is the answer for an unknown prefix or for a digit string of the wrong length.
    EXPECT_TRUE(NricCheckLetter('X', "1234567").isNull());
    EXPECT_TRUE(NricCheckLetter('S', "123456").isNull());
    EXPECT_TRUE(IsValidNric("S1234567D"));
    EXPECT_FALSE(IsValidNric("F1234567N"));
    EXPECT_TRUE(IsValidFin("F1234567N"));
    EXPECT_FALSE(IsValidFin("T1234567J"));
}

TEST(IdNumbers, LocalCompanyUen) {
    struct Case {
        const char* name;
        const char* uen;
        bool valid;
    };
    const Case cases[] = {
        {"1974 company", "197401143C", true},
        {"2016 company", "201608355W", true},
        {"wrong letter", "197401143D", false},
        {"nine characters", "19740114C", false},
        {"letter among the digits", "1974A1143C", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUenLocalCompany(QString::fromLatin1(c.uen)), c.valid) << c.name;
    // The nine-character body of the valid 1974 case yields the letter C.
    EXPECT_EQ(UenLocalCompanyCheckLetter("197401143"), QChar('C'));
}
