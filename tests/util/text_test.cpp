/*
 * Fixes the byte-level behaviour of the text helpers (trimming, cutting, padding, replacing,
 * splitting, counting) and of the calendar helpers. The cases cover widths and positions that wrap
 * at 256, empty inputs and out-of-range months.
 */
#include "util/date.h"
#include "util/text.h"

#include <gtest/gtest.h>

using namespace ye;

// A label printed on failure, the string a helper produced and the expected string.
struct TextCase {
    const char* name;
    std::string got;
    std::string want;
};

TEST(TextHelpers, ByteSemanticsAndEdges) {
    // Widths and start positions act modulo 256: 258 acts as 2, 257 as 1, 300 as 44, 256 as 0.
    // Blanks is the exception and takes the full count. MidText is 1-based, with a start of 0 read
    // as 1.
    const TextCase cases[] = {
        {"trim both ends", TrimBlanks("  ab c  "), "ab c"},
        {"trim blanks only", TrimBlanks("    "), ""},
        {"tab is not a blank", TrimBlanks("\tab "), "\tab"},
        {"left shorter", LeftText("ab", 5), "ab"},
        {"left cut", LeftText("abcdef", 3), "abc"},
        {"left width modulo 256", LeftText("abcdef", 258), "ab"},
        {"right cut", RightText("201412", 2), "12"},
        {"right of empty", RightText("", 3), ""},
        {"right shorter", RightText("ab", 5), "ab"},
        {"mid month", MidText("201412", 5, 2), "12"},
        {"mid past end", MidText("2014", 5, 2), ""},
        {"mid start 0 as 1", MidText("2014", 0, 2), "20"},
        {"mid count past end", MidText("2014", 3, 10), "14"},
        {"mid start modulo 256", MidText("2014", 257, 2), "20"},
        {"pad left never cuts", PadLeftText("12345", 3, '0'), "12345"},
        {"pad left", PadLeftText("12", 5, '0'), "00012"},
        {"pad right", PadRightText("12", 4, ' '), "12  "},
        {"pad right never cuts", PadRightText("12345", 3, ' '), "12345"},
        {"fit cuts", FitText("ABCDEF", 4, ' '), "ABCD"},
        {"fit pads with the char", FitText("AB", 4, '0'), "AB00"},
        {"fit width 256 is 0", FitText("AB", 256, ' '), ""},
        {"fit width 300 is 44", FitText("", 300, ' '), std::string(44, ' ')},
        {"replace one char text unchanged", ReplaceText("a", "a", ""), "a"},
        {"replace delete", ReplaceText("ab.c", ".", ""), "abc"},
        {"replace shorter", ReplaceText("FILE.TXT", ".TXT", "_1"), "FILE_1"},
        {"replace longer cut to length", ReplaceText("a.b", ".", "XYZ"), "aXY"},
        {"replace empty old never matches", ReplaceText("abc", "", "x"), "abc"},
        {"replace inserted text not rescanned", ReplaceText("aab", "a", "aa"), "aaa"},
        {"repeat", RepeatText(3, "ab"), "ababab"},
        {"repeat zero", RepeatText(0, "ab"), ""},
        {"char run", CharRun(3, '*'), "***"},
        {"char run of NUL", CharRun(3, '\0'), ""},
        {"blanks", Blanks(3), "   "},
        {"blanks full integer", Blanks(300), std::string(300, ' ')},
        {"whole dollars no dot", WholeDollarsText("100"), "100"},
        {"whole dollars", WholeDollarsText("100.9"), "100.00"},
        {"whole dollars leading dot", WholeDollarsText(".5"), ".00"},
        {"whole dollars first dot", WholeDollarsText("1.2.3"), "1.00"},
        {"remove chars", RemoveChars("S1234567-A", "-"), "S1234567A"},
    };
    // Each case's name goes into the failure message.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(TextHelpers, SplitAndCount) {
    EXPECT_EQ(SplitText("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(SplitText("abc", ","), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(SplitText("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitText("a::b", "::"), (std::vector<std::string>{"a", "b"}));
    // A delimiter beyond the 255th character of the remaining text is not seen.
    const std::string longText = std::string(300, 'x') + ",y";
    EXPECT_EQ(SplitText(longText, ",").size(), 1u);
    // At most 256 parts: the rest stays in the last one.
    std::string many;
    for (int i = 0; i < 300; ++i) many += "a,";
    // 300 "a," pairs make 600 characters. Splitting stops after 255 single "a" parts, and the last
    // part keeps the remaining 90 characters, which are 45 "a," pairs including the trailing
    // comma.
    const auto parts = SplitText(many, ",");
    ASSERT_EQ(parts.size(), 256u);
    EXPECT_EQ(parts.back(), RepeatText(45, "a,"));

    // Matches are counted without overlap: "aaaa" holds "aa" twice, not three times. An empty
    // needle counts 0.
    EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2);
    EXPECT_EQ(CountOccurrences("abcabc", "bc"), 2);
    EXPECT_EQ(CountOccurrences("abc", ""), 0);
    EXPECT_EQ(Choose(true, 1, 2), 1);
    // The explicit template argument turns both literals into std::string, so the comparison is by
    // contents.
    EXPECT_EQ(Choose<std::string>(false, "a", "b"), "b");
}

TEST(DateHelpers, MonthsAndLeapYears) {
    struct Case {
        int y, m, days;
    };
    // 1900 is a century year and not leap, 2000 is divisible by 400 and leap. Months outside 1 to
    // 12 give 0 days.
    const Case cases[] = {{1900, 2, 28},  {2000, 2, 29}, {2014, 2, 28},
                          {2016, 2, 29},  {2014, 1, 31}, {2014, 4, 30},
                          {2014, 12, 31}, {2014, 13, 0}, {2014, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(MonthDays(c.y, c.m), c.days) << c.y << "-" << c.m;
    EXPECT_FALSE(LeapYear(2100));
    EXPECT_TRUE(LeapYear(2400));
    EXPECT_EQ(MonthName(1), "January");
    EXPECT_EQ(MonthName(12), "December");
    EXPECT_EQ(MonthName(0), "");
    EXPECT_EQ(MonthName(13), "");
    EXPECT_EQ(MonthEndDate(QDate(2016, 2, 3)), QDate(2016, 2, 29));
    // An invalid date has no month end, so the result stays invalid.
    EXPECT_FALSE(MonthEndDate(QDate()).isValid());
    EXPECT_EQ(DateYear(QDate(2014, 5, 1)), 2014);
    // An invalid date formats as "18991230", not as an empty string.
    EXPECT_EQ(DateText8(QDate()), "18991230");
    EXPECT_EQ(DateText8(QDate(2014, 1, 2)), "20140102");
    // Empty ISO text yields an invalid date rather than failing.
    EXPECT_FALSE(DateFromIso("").isValid());
    EXPECT_EQ(DateFromIso("2014-03-31"), QDate(2014, 3, 31));
}
