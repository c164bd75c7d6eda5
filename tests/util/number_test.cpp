/*
 * Checks the numeric helpers' rounding rules and the progress helpers' stopping behaviour, using a
 * table of computed-versus-expected values and then direct assertions.
 */
#include "util/number.h"
#include "util/progress.h"

#include <gtest/gtest.h>

using namespace ye;

// RoundWhole and RoundDecimals round halves away from zero (2.5 to 3, -2.5 to -3). RoundUp goes
// toward positive infinity, so -1.5 gives -1.
TEST(NumberHelpers, RoundingRules) {
    struct Case {
        const char* name;
        double got;
        double want;
    };
    const Case cases[] = {
        {"whole half up", RoundWhole(0.5), 1},
        {"whole 2.5", RoundWhole(2.5), 3},
        {"whole -2.5 away from zero", RoundWhole(-2.5), -3},
        {"whole below half", RoundWhole(2.49), 2},
        {"up positive fraction", RoundUp(1.01), 2},
        {"up whole", RoundUp(2.0), 2},
        {"up negative drops fraction", RoundUp(-1.5), -1},
        {"decimals 0 half", RoundDecimals(0, 2.5), 3},
        {"decimals 0 negative half", RoundDecimals(0, -2.5), -3},
        {"decimals 2 tiny is zero", RoundDecimals(2, 0.000000001), 0},
        {"decimals 2 half cent up", RoundDecimals(2, 0.125), 0.13},
        {"decimals 2 below half cent", RoundDecimals(2, 0.1249), 0.12},
        {"decimals 2 negative half cent", RoundDecimals(2, -0.125), -0.13},
        // 1.005 is held as 1.00499999...: below the half, as the floating value says.
        {"decimals 2 binary value below half", RoundDecimals(2, 1.005), 1.0},
        {"decimals 2 plain", RoundDecimals(2, 1234.567), 1234.57},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so 0.13 from RoundDecimals need not
    // match the literal bit for bit. The name tells failing rows apart.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.got, c.want) << c.name;
    // The near-zero bound lies between these two values: 9e-9 counts as zero, 1e-8 does not.
    EXPECT_TRUE(IsNearZero(0.000000009));
    EXPECT_FALSE(IsNearZero(0.00000001));
    EXPECT_EQ(PowerOfTen(0), 1);
    EXPECT_EQ(PowerOfTen(4), 10000);
}

TEST(ProgressHelpers, StoppingProgressEndsLoopAtTheNthStep) {
    // A limit of 3 makes the third StepProgress call return false: steps one and two count, the
    // third breaks the loop, so done ends at 2.
    StoppingProgress progress(3);
    ShowProgress(progress, 10, "Processing");
    int done = 0;
    for (int i = 0; i < 10; ++i) {
        if (!StepProgress(progress)) break;
        ++done;
    }
    EXPECT_EQ(done, 2);
    // ShowProgress keeps the message on the progress object, and CloseProgress clears Visible.
    EXPECT_EQ(progress.Message, "Processing");
    CloseProgress(progress);
    EXPECT_FALSE(progress.Visible);
}
