/*
 * Checks the PlotText formatters against fixed strings: digits grouped by thousands, decimals and
 * exact fractions rounded half away from zero, and clock times whose hours run past 24.
 */
#include "plot/PlotText.h"

#include <gtest/gtest.h>

namespace {

TEST(PlotTextTest, GroupsDigitsByThousands)
{
    EXPECT_EQ(GroupedDigits(0), "0");
    EXPECT_EQ(GroupedDigits(999), "999");
    EXPECT_EQ(GroupedDigits(1000), "1,000");
    EXPECT_EQ(GroupedDigits(18'446'744'073'709'551'615ULL), "18,446,744,073,709,551,615");
}

TEST(PlotTextTest, DecimalsRoundHalfAwayFromZero)
{
    EXPECT_EQ(GroupedDecimal(1234.5, 0), "1,235");
    EXPECT_EQ(GroupedDecimal(-0.25, 1), "-0.3");
    // A negative value that rounds to zero prints without a minus sign.
    EXPECT_EQ(GroupedDecimal(-0.0001, 2), "0.00");
    EXPECT_EQ(GroupedDecimal(999.9996, 3), "1,000.000");
    EXPECT_EQ(TrimmedDecimal(29.97002997, 3), "29.97");
    EXPECT_EQ(TrimmedDecimal(25.0, 3), "25");
}

TEST(PlotTextTest, ExactValuesRoundLikeTheReports)
{
    EXPECT_EQ(GroupedRounded({2'469'135'783, 2'000}, 3), "1,234,567.892") << "the half away from zero";
    EXPECT_EQ(GroupedRounded({999, 1}, 0), "999");
    // 90,000 ticks of 1001/30000 s are 3003 s, that is 50 min 3 s.
    EXPECT_EQ(StreamClock(90'000, {30000, 1001}), "00:50:03.00");
    EXPECT_DOUBLE_EQ(ValueOf({1, 4}), 0.25);
}

TEST(PlotTextTest, ClockTimes)
{
    EXPECT_EQ(ClockTime(0, 0), "00:00:00");
    EXPECT_EQ(ClockTime(3661.5, 1), "01:01:01.5");
    // Rounding to 60.000 carries into the minutes.
    EXPECT_EQ(ClockTime(59.9996, 3), "00:01:00.000");
    EXPECT_EQ(ClockTime(400'000, 0), "111:06:40");
}

} // namespace
