#include "plot/FrameSeries.h"
#include "plot/PlotView.h"
#include "tests/plot/PlotFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

std::vector<TestFrame> RandomFrames(uint32_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<TestFrame> frames(count);
    for (TestFrame& frame : frames) {
        const auto kind = static_cast<uint32_t>(random() % 16);
        // Zero-length and huge frames among ordinary ones.
        frame.bytes = static_cast<uint32_t>(kind == 0 ? 0 : kind == 1 ? 4'000'000'000U - random() % 1000 : random() % 50'000);
        frame.key = random() % 12 == 0;
    }
    return frames;
}

uint64_t BruteWindow(const std::vector<TestFrame>& frames, uint32_t window, uint32_t frame)
{
    const uint32_t count = static_cast<uint32_t>(frames.size());
    const uint32_t size = std::min(window, count);
    const uint32_t end = std::max(frame + 1, size);
    uint64_t sum = 0;
    for (uint32_t f = end - size; f < end; ++f) sum += frames[f].bytes;
    return sum;
}

struct SeriesCase {
    const char* name;
    uint32_t frames;
    uint32_t rate, scale;
    uint32_t window;  // frames of a bitrate window: the rate rounded, at least 1
};

class FrameSeriesAgainstBruteForce : public testing::TestWithParam<SeriesCase> {};

// Every summary answer equals a pass over the frames themselves, for runs that
// start and end inside blocks, on block edges, and cover the whole stream.
TEST_P(FrameSeriesAgainstBruteForce, SpansAndWindowsMatch)
{
    const SeriesCase& c = GetParam();
    const std::vector<TestFrame> frames = RandomFrames(c.frames, c.frames);
    const auto model = MakeModel(frames, c.rate, c.scale);
    const FrameSeries& series = model->frames;
    const uint32_t window = c.window;

    std::mt19937 random(7);
    for (int trial = 0; trial < 400; ++trial) {
        auto first = static_cast<uint32_t>(random() % (c.frames + 1));
        auto end = static_cast<uint32_t>(random() % (c.frames + 1));
        if (trial == 0) first = 0, end = c.frames;
        if (trial == 1) first = std::min(FrameSeries::kBlock, c.frames), end = std::min(3 * FrameSeries::kBlock, c.frames);
        if (first > end) std::swap(first, end);
        FrameSpan expected;
        WindowSpan expectedWindows;
        for (uint32_t f = first; f < end; ++f) {
            expected = FrameSpan::Combine(expected, FrameSpan::Of(frames[f].bytes, frames[f].key));
            const uint64_t sum = BruteWindow(frames, window, f);
            expectedWindows = WindowSpan::Combine(expectedWindows, {sum, sum});
        }
        const FrameSpan span = series.Span(first, end);
        ASSERT_EQ(span.maxBytes, expected.maxBytes) << first << ".." << end;
        ASSERT_EQ(span.minBytes, expected.minBytes) << first << ".." << end;
        ASSERT_EQ(span.key, expected.key) << first << ".." << end;
        ASSERT_EQ(span.maxKeyBytes, expected.maxKeyBytes) << first << ".." << end;
        const WindowSpan windows = series.WindowRange(first, end);
        ASSERT_EQ(windows.maxBytes, expectedWindows.maxBytes) << first << ".." << end;
        ASSERT_EQ(windows.minBytes, expectedWindows.minBytes) << first << ".." << end;
    }
    for (uint32_t f = 0; f < c.frames; f += 1 + c.frames / 97) ASSERT_EQ(series.WindowBytes(f), BruteWindow(frames, window, f));
}

INSTANTIATE_TEST_SUITE_P(
    Streams, FrameSeriesAgainstBruteForce,
    testing::Values(SeriesCase{"ShorterThanABlock", 7, 25, 1, 25}, SeriesCase{"ShorterThanTheWindow", 20, 25, 1, 25},
                    SeriesCase{"ExactBlocks", 4 * FrameSeries::kBlock, 30000, 1001, 30},
                    SeriesCase{"ManyLevels", 20'011, 25, 1, 25}, SeriesCase{"WindowOfOneFrame", 3'000, 1, 2, 1},
                    SeriesCase{"NoRate", 1'000, 0, 0, 1}),
    [](const testing::TestParamInfo<SeriesCase>& param) { return param.param.name; });

TEST(FrameSeriesTest, HoldsAboutFourBytesAFrame)
{
    const auto model = MakeModel(RandomFrames(100'000, 3));
    EXPECT_LE(model->frames.MemoryBytes(), 100'000U * 8);
}

TEST(FrameSeriesTest, KeyFlagsSurviveWordEdges)
{
    std::vector<TestFrame> frames(130, {10, false});
    for (uint32_t f : {0U, 63U, 64U, 127U, 129U}) frames[f].key = true;
    const auto model = MakeModel(frames);
    for (uint32_t f = 0; f < frames.size(); ++f) EXPECT_EQ(model->frames.Key(f), frames[f].key) << f;
}

TEST(GroupSeriesTest, BarsOverAndPeakMatchAPass)
{
    const std::vector<TestFrame> frames = RandomFrames(5'000, 11);
    const auto model = MakeModel(frames, 30000, 1001);
    const GroupSeries& gops = model->gops;
    ASSERT_GT(gops.Count(), 100U);
    std::mt19937 random(5);
    for (int trial = 0; trial < 300; ++trial) {
        const auto first = static_cast<uint32_t>(random() % 5'000);
        const auto end = static_cast<uint32_t>(random() % 5'001);
        if (first >= end) continue;
        uint32_t from = 0, to = 0;
        gops.BarsOver(first, end, from, to);
        GroupPeak expected;
        for (uint32_t b = 0; b < gops.Count(); ++b) {
            const GroupBar& bar = gops.Bar(b);
            const bool overlaps = bar.firstFrame < end && first < bar.firstFrame + bar.frames;
            ASSERT_EQ(overlaps, b >= from && b < to) << "bar " << b << " frames " << first << ".." << end;
            if (overlaps) expected = GroupPeak::Combine(expected, {gops.BitsPerSecond(b), b});
        }
        const GroupPeak peak = gops.Peak(from, to);
        EXPECT_EQ(peak.bar, expected.bar);
        EXPECT_EQ(peak.bitsPerSecond, expected.bitsPerSecond);
    }
}

TEST(PlotViewTest, ZoomKeepsTheAnchorAndStaysInTheStream)
{
    const auto model = MakeModel(std::vector<TestFrame>(1'000, {100, false}));
    const PlotView whole = WholeView(*model, PlotKind::Frames);
    EXPECT_EQ(whole.first, 0.0);
    EXPECT_EQ(whole.end, 1'000.0);

    const PlotView in = Zoomed(whole, *model, 250.0, 0.5);
    EXPECT_DOUBLE_EQ(in.first, 125.0);
    EXPECT_DOUBLE_EQ(in.end, 625.0);

    const PlotView out = Zoomed(in, *model, 600.0, 4.0);
    EXPECT_EQ(out.first, 0.0) << "zooming out past the stream shows all of it";
    EXPECT_EQ(out.end, 1'000.0);

    const PlotView deepest = Zoomed(whole, *model, 500.0, 1e-6);
    EXPECT_DOUBLE_EQ(deepest.Frames(), kFewestFramesShown);
    EXPECT_LE(deepest.first, 500.0);
    EXPECT_GE(deepest.end, 500.0);

    const PlotView panned = Panned(in, *model, 10'000.0);
    EXPECT_DOUBLE_EQ(panned.end, 1'000.0) << "panning stops at the end";
    EXPECT_DOUBLE_EQ(panned.Frames(), in.Frames());
    EXPECT_DOUBLE_EQ(Panned(in, *model, -10'000.0).first, 0.0);
}

TEST(PlotViewTest, StreamShorterThanTheFewestFrames)
{
    const auto model = MakeModel(std::vector<TestFrame>(3, {100, true}));
    const PlotView view = Zoomed(WholeView(*model, PlotKind::Gops), *model, 1.0, 0.1);
    EXPECT_EQ(view.first, 0.0);
    EXPECT_EQ(view.end, 3.0);
    EXPECT_EQ(view.kind, PlotKind::Gops);
}

}  // namespace
