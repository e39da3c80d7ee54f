/*
 * Checks that size units divide by powers of 1000, and that a grouping is usable only with nonzero
 * terms inside their limits.
 */
#include "report/ReportSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportSettingsTest, UnitsAreDecimal)
{
    EXPECT_EQ(UnitDivisor(SizeUnit::Byte), 1u);
    EXPECT_EQ(UnitDivisor(SizeUnit::Kilo), 1000u);
    EXPECT_EQ(UnitDivisor(SizeUnit::Mega), 1000000u);
}

TEST(GroupingTest, UsableOnlyWithTermsWithinTheirLimits)
{
    using Kind = Grouping::Kind;
    EXPECT_TRUE(IsUsable({Kind::Frames, 1}));
    EXPECT_FALSE(IsUsable({Kind::Frames, 0}));
    EXPECT_TRUE(IsUsable({Kind::Gop}));
    EXPECT_TRUE(IsUsable({Kind::Seconds, 1, 5, 10}));
    EXPECT_TRUE(IsUsable({Kind::Seconds, 1, kMaxSecondsNumerator, kMaxSecondsDenominator}));
    // A seconds grouping needs a nonzero numerator and denominator, no larger than
    // kMaxSecondsNumerator and kMaxSecondsDenominator. A frames grouping needs at least one frame.
    EXPECT_FALSE(IsUsable({Kind::Seconds, 1, 0, 10})) << "no time";
    EXPECT_FALSE(IsUsable({Kind::Seconds, 1, 5, 0}));
    EXPECT_FALSE(IsUsable({Kind::Seconds, 1, 5, kMaxSecondsDenominator + 1}));
    EXPECT_FALSE(IsUsable({Kind::Seconds, 1, kMaxSecondsNumerator + 1, 1}));
}

} // namespace
