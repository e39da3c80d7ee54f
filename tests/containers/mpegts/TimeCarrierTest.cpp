// One stream's timestamps carried across wraps, jumps and clock restarts:
// each row gives the raw times as they come and where each must land.
#include "containers/mpegts/TimeCarrier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int64_t kStep = 3600;
constexpr uint64_t kWrap = uint64_t{1} << 33;

struct Stamp {
    uint64_t raw = 0;
    int64_t expected = 0;
    bool restartBefore = false; // the program clock restarts before this time
};

struct CarryCase {
    const char* name;
    std::vector<Stamp> stamps;
    uint32_t jumps = 0;
    bool sparse = false;
};

void PrintTo(const CarryCase& c, std::ostream* os)
{
    *os << c.name;
}

const CarryCase kCases[] = {
    {"EvenTimes", {{1000, 1000}, {4600, 4600}, {8200, 8200}}},
    {"WrapIsNoJump", {{kWrap - kStep, int64_t(kWrap - kStep)}, {0, int64_t(kWrap)}, {kStep, int64_t(kWrap) + kStep}}},
    // Two recordings joined: the second starts over; its frames follow on.
    {"RestartCarriedOn", {{900000, 900000}, {903600, 903600}, {907200, 907200}, {0, 910800}, {3600, 914400}}, 1},
    {"ForwardJumpCarriedOn",
     {{90000, 90000}, {93600, 93600}, {90000 * 3600, 97200}, {90000 * 3600 + kStep, 100800}},
     1},
    {"ForwardStepUnderTenSecondsKept", {{90000, 90000}, {93600, 93600}, {93600 + 9 * 90000, 93600 + 9 * 90000}}},
    // A step back under a second is reordering or a slip, left to the index.
    {"ShortStepBackKept", {{90000, 90000}, {93600, 93600}, {90000, 90000}, {97200, 97200}}},
    // The step across the second jump is the two-second step before it.
    {"TwoJumps", {{900000, 900000}, {903600, 903600}, {0, 907200}, {180000, 1087200}, {0, 1267200}}, 2},
    {"RestartThatGoesOnIsNoJump", {{90000, 90000}, {93600, 93600}, {97200, 97200, true}, {100800, 100800}}},
    // After a restart even a small step forward past the next frame is a new timeline.
    {"RestartAheadCarriedOn", {{90000, 90000}, {93600, 93600}, {93600 + 5 * 90000, 97200, true}}, 1},
    {"RestartBackCarriedOn", {{90000, 90000}, {93600, 93600}, {93000, 97200, true}, {96600, 100800}}, 1},
    {"SparseStreamsMayPause", {{90000, 90000}, {90000 * 600, 90000 * 600}}, 0, true},
    {"SparseStreamsJumpBack", {{90000 * 600, 90000 * 600}, {90000 * 500, 90000 * 600}}, 1, true},
};

class Carry : public testing::TestWithParam<CarryCase> {};

// Fed as a stream's collector feeds it: the course is the last time and the
// step between the last two.
TEST_P(Carry, PlacesEachTime)
{
    const CarryCase& c = GetParam();
    TimeCarrier carrier(c.sparse);
    std::optional<int64_t> last, step;
    for (size_t i = 0; i < c.stamps.size(); ++i) {
        const Stamp& s = c.stamps[i];
        if (s.restartBefore)
            carrier.ClockRestarts();
        std::optional<TimeCourse> course;
        if (last)
            course = TimeCourse{*last, c.sparse ? 0 : step.value_or(0)};
        const int64_t ticks = carrier.Decode(s.raw, course);
        EXPECT_EQ(ticks, s.expected) << "time " << i;
        if (last && ticks > *last)
            step = ticks - *last;
        last = ticks;
    }
    EXPECT_EQ(carrier.Jumps(), c.jumps);
}

INSTANTIATE_TEST_SUITE_P(Times, Carry, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CarryCase>& i) { return std::string(i.param.name); });

// Presentation times take the decode time's offset, also across a jump.
TEST(TimeCarrierTest, PresentationFollowsTheDecodeTimesOffset)
{
    TimeCarrier carrier;
    EXPECT_EQ(carrier.Decode(900000, std::nullopt), 900000);
    EXPECT_EQ(carrier.Presentation(907200), 907200);
    EXPECT_EQ(carrier.Decode(0, TimeCourse{900000, kStep}), 903600);
    EXPECT_EQ(carrier.Presentation(2 * kStep), 903600 + 2 * kStep);
}

} // namespace
