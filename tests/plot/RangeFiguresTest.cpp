#include "plot/RangeFigures.h"

#include "tests/plot/PlotFixtures.h"
#include "plot/PlotText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

namespace {

constexpr uint32_t kRate = 25; // one tick a frame: a one-second window holds 25 frames
constexpr uint32_t kCount = 300;

// Sizes that differ frame to frame, key frames at uneven distances (the
// first frame one of them), a burst of large frames at 150 and an empty one.
std::vector<TestFrame> Frames()
{
    std::vector<TestFrame> frames;
    for (uint32_t f = 0; f < kCount; ++f) {
        const uint32_t bytes = f == 77 ? 0 : (f >= 150 && f < 160 ? 20000 : 500 + (f * 7919) % 3000);
        frames.push_back({bytes, f % 37 == 0 || f % 53 == 0});
    }
    return frames;
}

// The same figures by plain loops over the frames.
struct Expected {
    uint64_t bytes = 0;
    uint32_t keys = 0, gops = 0;
    uint64_t maxWindow = 0;
};

Expected Count(const std::vector<TestFrame>& frames, uint32_t first, uint32_t end)
{
    Expected e;
    for (uint32_t f = first; f < end; ++f) {
        e.bytes += frames[f].bytes;
        e.keys += frames[f].key ? 1 : 0;
        // The window ending at f: the 25 frames up to it, those of the first
        // whole window before there are 25.
        const uint32_t last = std::max(f, kRate - 1);
        uint64_t window = 0;
        for (uint32_t g = last + 1 - kRate; g <= last; ++g)
            window += frames[g].bytes;
        e.maxWindow = std::max(e.maxWindow, window);
    }
    // A GOP runs from a key frame to the next; the range touches the one its
    // first frame is in and every one that starts inside it.
    e.gops = 1;
    for (uint32_t f = first + 1; f < end; ++f)
        e.gops += frames[f].key ? 1 : 0;
    return e;
}

// A 300 kbit buffer filled at 200 kbit/s, 8,000 bits a frame: the burst of
// 160 kbit frames drains it and underflows.
constexpr BufferLimits kBuffer{200, 300, 100};
constexpr uint64_t kCapacityBits = 300'000, kFillBits = 8'000;

// The bucket by a plain loop: each frame's fullness after its removal, and
// whether it underflowed.
struct Bucket {
    std::vector<double> fullness;
    std::vector<bool> underflow;
};

Bucket RunBucket(const std::vector<TestFrame>& frames)
{
    Bucket bucket;
    uint64_t bits = kCapacityBits;
    for (size_t f = 0; f < frames.size(); ++f) {
        if (f > 0)
            bits = std::min(kCapacityBits, bits + kFillBits);
        const uint64_t taken = uint64_t{frames[f].bytes} * 8;
        bucket.underflow.push_back(taken > bits);
        bits = taken > bits ? 0 : bits - taken;
        bucket.fullness.push_back(static_cast<double>(bits) / kCapacityBits);
    }
    return bucket;
}

struct RangeCase {
    const char* name;
    uint32_t first, end;
};

const RangeCase kRanges[] = {
    {"OneFrame", 40, 41},       {"InsideTheFirstWindow", 3, 20}, {"AcrossBlockEdges", 31, 97},
    {"OverTheBurst", 140, 170}, {"FromAKeyFrame", 37, 74},       {"ToTheStreamsEnd", 250, kCount},
    {"WholeStream", 0, kCount},
};

class RangeFiguresTest : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeFiguresTest, MatchesPlainLoopsOverTheFrames)
{
    const std::vector<TestFrame> frames = Frames();
    const auto model = MakeModel(frames, kRate);
    ASSERT_TRUE(model);
    const RangeCase& range = GetParam();
    const RangeFigures figures = FiguresOf(*model, range.first, range.end);
    const Expected expected = Count(frames, range.first, range.end);

    EXPECT_EQ(figures.Frames(), range.end - range.first);
    EXPECT_EQ(figures.ticks, range.end - range.first);
    EXPECT_EQ(figures.bytes, expected.bytes);
    EXPECT_EQ(figures.keyFrames, expected.keys);
    EXPECT_EQ(figures.gops, expected.gops);
    const double seconds = static_cast<double>(range.end - range.first) / kRate;
    ASSERT_TRUE(figures.averageKbps);
    EXPECT_NEAR(ValueOf(*figures.averageKbps), static_cast<double>(expected.bytes) * 8 / seconds / 1000, 1e-9);
    ASSERT_TRUE(figures.peakKbps);
    EXPECT_NEAR(ValueOf(*figures.peakKbps), static_cast<double>(expected.maxWindow) * 8 / 1000.0, 1e-9);
    EXPECT_FALSE(figures.underflows) << "no buffer, no underflows";
}

// The buffer set on a loaded model, without the file: its fullness and the
// range's underflows as the plain bucket has them; cleared again, gone.
TEST_P(RangeFiguresTest, CountsTheUnderflowsOfABufferSetLater)
{
    const std::vector<TestFrame> frames = Frames();
    const auto model = MakeModel(frames, kRate);
    ASSERT_TRUE(model);
    SetBufferLimits(*model, kBuffer);
    ASSERT_TRUE(model->buffer);
    const Bucket bucket = RunBucket(frames);
    ASSERT_EQ(model->buffer->fullness.size(), frames.size());
    for (size_t f = 0; f < frames.size(); ++f)
        EXPECT_NEAR(model->buffer->fullness[f], bucket.fullness[f], 1e-6) << "frame " << f;
    const RangeCase& range = GetParam();
    const auto underflows = static_cast<uint32_t>(
        std::count(bucket.underflow.begin() + range.first, bucket.underflow.begin() + range.end, true));
    EXPECT_EQ(FiguresOf(*model, range.first, range.end).underflows, std::optional(underflows));

    SetBufferLimits(*model, std::nullopt);
    EXPECT_FALSE(model->buffer);
    EXPECT_FALSE(FiguresOf(*model, range.first, range.end).underflows);
}

// Types given after the model was made, as the window's background typing
// gives them: each range counts its key frames and the others by type.
TEST_P(RangeFiguresTest, TypesSetLaterAreCountedByKind)
{
    const std::vector<TestFrame> frames = Frames();
    const auto model = MakeModel(frames, kRate);
    ASSERT_TRUE(model);
    constexpr FrameType kCycle[] = {FrameType::I, FrameType::P, FrameType::B, FrameType::B, FrameType::Unknown};
    std::vector<FrameType> types;
    for (uint32_t f = 0; f < kCount; ++f)
        types.push_back(kCycle[f % std::size(kCycle)]);
    EXPECT_FALSE(model->frames.SetTypes(std::span(types).first(kCount - 1))); // not one a frame
    EXPECT_FALSE(FiguresOf(*model, 0, kCount).kinds);
    ASSERT_TRUE(model->frames.SetTypes(types));

    const RangeCase& range = GetParam();
    KindTotals expected;
    for (uint32_t f = range.first; f < range.end; ++f) {
        const FrameKind kind = frames[f].key              ? FrameKind::Key
                               : types[f] == FrameType::I ? FrameKind::I
                               : types[f] == FrameType::P ? FrameKind::P
                               : types[f] == FrameType::B ? FrameKind::B
                                                          : FrameKind::Untyped;
        expected.bytes[static_cast<size_t>(kind)] += frames[f].bytes;
        ++expected.frames[static_cast<size_t>(kind)];
    }
    const RangeFigures figures = FiguresOf(*model, range.first, range.end);
    ASSERT_TRUE(figures.kinds);
    EXPECT_EQ(figures.kinds->bytes, expected.bytes);
    EXPECT_EQ(figures.kinds->frames, expected.frames);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RangeFiguresTest, testing::ValuesIn(kRanges),
                         [](const testing::TestParamInfo<RangeCase>& row) { return std::string(row.param.name); });

TEST(RangeFigures, ClampsToTheStreamAndHasNoRatesWithoutATimeBase)
{
    const std::vector<TestFrame> frames = Frames();
    const auto clamped = FiguresOf(*MakeModel(frames, kRate), 290, 400);
    EXPECT_EQ(clamped.end, kCount);
    EXPECT_EQ(clamped.bytes, Count(frames, 290, kCount).bytes);
    EXPECT_EQ(FiguresOf(*MakeModel(frames, kRate), 500, 600).Frames(), 0u);

    const auto noRate = FiguresOf(*MakeModel(frames, 0, 0), 10, 20);
    EXPECT_EQ(noRate.bytes, Count(frames, 10, 20).bytes);
    EXPECT_FALSE(noRate.averageKbps);
    EXPECT_FALSE(noRate.peakKbps);
}

} // namespace
