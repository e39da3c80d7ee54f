#include "FakeVideoStream.h"
#include "report/BufferModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct NoRows : IRowSink {
    void OnRow(const ReportRow&) override {}
};

// Each row's figures are worked out by hand in its comment: the fullness in
// whole bits, or where a tick's fill is not whole, in thirds of a bit.
struct BufferCase {
    const char* name;
    TimeBase timeBase;
    std::vector<uint64_t> starts;
    std::vector<uint32_t> sizes;
    BufferLimits limits;
    uint32_t underflows;
    std::optional<uint32_t> firstUnderflow;
    uint64_t leastBitsNum, leastBitsDen; // the least fullness after a removal, in bits
};

constexpr TimeBase k25Fps{25, 1};
constexpr TimeBase kNtsc{30000, 1001};
// 8 kbit/s into 8000 bits: a frame of 1/25 s brings 320 bits, 40 bytes.
constexpr BufferLimits kSmall{8, 8, 100};

const BufferCase kCases[] = {
    // 8000 bits − 1000 bytes = 0; + 320 − 40 bytes = 0.
    {"ExactlyFullFrameEmptiesWithoutUnderflow", k25Fps, {0, 1}, {1000, 40}, kSmall, 0, std::nullopt, 0, 1},
    // 8008 bits > 8000: empty; then + 320 − 320 = 0.
    {"OneByteOverTheFullBufferUnderflows", k25Fps, {0, 1}, {1001, 40}, kSmall, 1, 0, 0, 1},
    // 0 + 320 = 320 < 328.
    {"OneByteOverTheFillUnderflows", k25Fps, {0, 1}, {1000, 41}, kSmall, 1, 1, 0, 1},
    // 8000 − 4000 = 4000; 40 s fill far past the top: 8000 − 800 = 7200;
    // + 320 = 7520 < 8000: only because the pause stopped at the top.
    {"LongPauseRefillsToTheTopOnly", k25Fps, {0, 1000, 1001}, {500, 100, 1000}, kSmall, 1, 2, 0, 1},
    // 8000 − 2000 = 6000; 1000 ticks fill to 8000 − 4000 = 4000 (the least).
    {"PauseEndsFull", k25Fps, {0, 1000}, {250, 500}, kSmall, 0, std::nullopt, 4000, 1},
    // 0 − 0 = 0; + 320 − 320 = 0; + 320 < 328.
    {"InitiallyEmpty", k25Fps, {0, 1, 2}, {0, 40, 41}, {8, 8, 0}, 1, 2, 0, 1},
    // 4000 − 800 = 3200; + 320 − 800 = 2720 (the least).
    {"HalfFullAtTheStart", k25Fps, {0, 1}, {100, 100}, {8, 8, 50}, 0, std::nullopt, 2720, 1},
    // In thirds of a bit, 1000 kbit/s over 1001/30000 s brings 100100:
    // 150000 − 120000 = 30000; + 100100 − 130080 = 20; + 100100 − 100104 = 16.
    {"FillOfAThirdOfABitPerTick", kNtsc, {0, 1, 2}, {5000, 5420, 4171}, {1000, 100, 50}, 0, std::nullopt, 16, 3},
    // The same with one more byte at the end: 100120 < 100128.
    {"AThirdOfABitShort", kNtsc, {0, 1, 2}, {5000, 5420, 4172}, {1000, 100, 50}, 1, 2, 0, 1},
};

class BufferModelTest : public ::testing::TestWithParam<BufferCase> {};

TEST_P(BufferModelTest, EveryFigureIsKnown)
{
    const BufferCase& c = GetParam();
    FakeVideoStream stream(c.timeBase, SizedFrames(c.sizes, {0}));
    stream.starts = c.starts;
    BufferModel model(c.limits, c.timeBase);
    NoRows rows;
    ASSERT_EQ(WalkRows(stream, Grouping{}, rows, &model), WalkResult::Completed);
    const BufferFigures figures = model.Result();
    EXPECT_EQ(figures.rateKbps, c.limits.rateKbps);
    EXPECT_EQ(figures.bufferKbit, c.limits.bufferKbit);
    EXPECT_EQ(figures.underflowFrames, c.underflows);
    EXPECT_EQ(figures.firstUnderflowFrame, c.firstUnderflow);
    ASSERT_TRUE(figures.minFullnessPercent);
    // least ÷ (buffer × 1000) × 100 percent, compared crosswise.
    const Fraction& least = *figures.minFullnessPercent;
    EXPECT_TRUE(least.num * c.leastBitsDen * c.limits.bufferKbit * 1000 == least.den * c.leastBitsNum * 100)
        << "expected " << c.leastBitsNum << "/" << c.leastBitsDen << " bits";
}

INSTANTIATE_TEST_SUITE_P(Streams, BufferModelTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BufferCase>& row) { return row.param.name; });

TEST(BufferModelTest, NoFramesNoLeastFullness)
{
    const BufferModel model(kSmall, k25Fps);
    EXPECT_FALSE(model.Result().minFullnessPercent);
    EXPECT_EQ(model.Result().underflowFrames, 0U);
}

} // namespace
