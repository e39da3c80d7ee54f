/*
 * Checks exact fraction rounding to a fixed number of decimals, the seconds and kbps conversions
 * that give nothing without a usable rate or duration, and clock-time text at the extremes of
 * ticks and time base. Rounded writes into a stack buffer of kMaxRoundedChars and keeps only what
 * AppendRounded reports it wrote.
 */
#include "report/ClockTime.h"
#include "report/ExactNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Rounded(WideUint num, WideUint den, unsigned decimals)
{
    char text[kMaxRoundedChars];
    return {text, AppendRounded(text, {num, den}, decimals)};
}

struct RoundCase {
    const char* name;
    WideUint num;
    WideUint den;
    unsigned decimals;
    const char* text;
};

class RoundedTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundedTest, HalvesGoAwayFromZero)
{
    const RoundCase& c = GetParam();
    EXPECT_EQ(Rounded(c.num, c.den, c.decimals), c.text);
}

// Every bit set; the expected text of LargestNumerator shows this is 2^128 − 1.
constexpr WideUint kLargest = ~WideUint{0};

// Traced: 5/2 = 2.5 → 3; 1/8 = 0.125 → 0.13; 0.1249 → 0.12; 0.999999 rounds up through every digit
// into 1.000; (2^128 − 1)/2 ends in .5 and rounds up to 2^127 without overflowing; 1 over about
// 3.4 × 10^29 is far below 10^−9 and rounds to zero; 2/3 → 0.666666667.
INSTANTIATE_TEST_SUITE_P(
    Fractions, RoundedTest,
    ::testing::Values(RoundCase{"WholeHalfUp", 5, 2, 0, "3"}, RoundCase{"ThirdDecimalHalfUp", 1, 8, 2, "0.13"},
                      RoundCase{"BelowHalfDown", 1249, 10000, 2, "0.12"},
                      RoundCase{"CarryIntoTheWholePart", 999999, 1000000, 3, "1.000"},
                      RoundCase{"ZeroKeepsItsDecimals", 0, 7, 6, "0.000000"},
                      RoundCase{"NtscFrameInSeconds", 1001, 30000, 6, "0.033367"},
                      RoundCase{"LargestNumerator", kLargest, 1, 3, "340282366920938463463374607431768211455.000"},
                      RoundCase{"LargestNumeratorHalved", kLargest, 2, 0, "170141183460469231731687303715884105728"},
                      RoundCase{"HugeDenominatorSmallValue", 1, kLargest / 1000000000, 9, "0.000000000"},
                      RoundCase{"NineDecimals", 2, 3, 9, "0.666666667"}),
    [](const auto& test) { return test.param.name; });

// Arguments are a count of ticks or bytes and ticks over a time base; a zero rate, a zero scale or
// zero ticks yields no value.
TEST(ExactNumberTest, SecondsAndKbpsNeedARate)
{
    EXPECT_FALSE(SecondsOf(10, {0, 1}));
    EXPECT_FALSE(SecondsOf(10, {25, 0}));
    EXPECT_FALSE(KbpsOf(10, 1, {0, 1}));
    EXPECT_FALSE(KbpsOf(10, 0, {25, 1})) << "no time, no rate";
    // 3 ticks × 1001 / 30000 = 0.1001 s.
    const auto seconds = SecondsOf(3, {30000, 1001});
    ASSERT_TRUE(seconds);
    char text[kMaxRoundedChars];
    EXPECT_EQ(std::string(text, AppendRounded(text, *seconds, 6)), "0.100100");
    // 85955 bytes × 8 = 687640 bits over 1/15 s is 10314600 bit/s, so 10314.6 kbps.
    const auto kbps = KbpsOf(85955, 1, {15, 1});
    ASSERT_TRUE(kbps);
    EXPECT_EQ(std::string(text, AppendRounded(text, *kbps, 3)), "10314.600");
}

TEST(ClockTimeTest, LargestTicksAndScaleDoNotOverflow)
{
    char text[kMaxClockTimeChars];
    // One tick lasts 2^32 − 1 seconds, the longest a 32-bit scale allows.
    const TimeBase slowest{1, 0xFFFFFFFF};
    // (2^64 − 1) × (2^32 − 1) seconds.
    EXPECT_EQ(std::string(text, AppendClockTime(text, ~uint64_t{0}, slowest)), "22007822915504887087649842:03:45.00");
    // A zero time base prints zero time instead of failing.
    EXPECT_EQ(std::string(text, AppendClockTime(text, ~uint64_t{0}, {0, 0})), "00:00:00.00");
}

} // namespace
