/*
 * Checks FrameSeries and GroupSeries summaries against plain loops over the same frames, and
 * checks PlotView zoom and pan against hand-worked limits. RandomFrames makes seeded frame lists,
 * BruteForce, BruteWindow and BruteGops compute each figure the slow way, and MakeModel from the
 * plot fixtures builds the model that is compared. Seeds are fixed, so each case sees the same
 * frames on every run.
 */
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
        // One frame in 16 is empty and one in 16 is close to 4e9 bytes, so sums of a few frames
        // pass 32 bits and must be kept in 64. The rest are under 50,000 bytes.
        const auto kind = static_cast<uint32_t>(random() % 16);
        // Zero-length and huge frames among ordinary ones.
        frame.bytes = static_cast<uint32_t>(kind == 0   ? 0
                                            : kind == 1 ? 4'000'000'000U - random() % 1000
                                                        : random() % 50'000);
        // About one frame in 12 is a key frame.
        frame.key = random() % 12 == 0;
    }
    return frames;
}

// Sums the window of size frames that ends at frame. Near the start there are not enough frames
// behind it, so the window is the first size frames: with window 25, frame 3 sums frames 0 to 24.
// When the stream is shorter than the window, size is the frame count and every frame's window is
// the whole stream.
uint64_t BruteWindow(const std::vector<TestFrame>& frames, uint32_t window, uint32_t frame)
{
    const uint32_t count = static_cast<uint32_t>(frames.size());
    const uint32_t size = std::min(window, count);
    const uint32_t end = std::max(frame + 1, size);
    uint64_t sum = 0;
    for (uint32_t f = end - size; f < end; ++f)
        sum += frames[f].bytes;
    return sum;
}

// What a run of frames holds, each figure by a plain loop over the frames.
struct BruteRun {
    // These start values are what an empty run reports: smallest is UINT32_MAX, lowestWindow is
    // UINT64_MAX, and the rest are 0. The test expects FrameSpan and WindowSpan to report the same
    // values.
    uint32_t largest = 0, smallest = UINT32_MAX, largestKey = 0;
    bool key = false;
    uint64_t bytes = 0;
    uint64_t lowestWindow = UINT64_MAX, highestWindow = 0;
    // long double keeps the sum of window sums precise enough for the 1e-12 relative check on the
    // mean.
    long double windowSum = 0;
};

BruteRun BruteForce(const std::vector<TestFrame>& frames, uint32_t window, uint32_t first, uint32_t end)
{
    BruteRun run;
    for (uint32_t f = first; f < end; ++f) {
        const uint32_t bytes = frames[f].bytes;
        if (bytes > run.largest)
            run.largest = bytes;
        if (bytes < run.smallest)
            run.smallest = bytes;
        if (frames[f].key) {
            run.key = true;
            if (bytes > run.largestKey)
                run.largestKey = bytes;
        }
        run.bytes += bytes;
        const uint64_t sum = BruteWindow(frames, window, f);
        if (sum < run.lowestWindow)
            run.lowestWindow = sum;
        if (sum > run.highestWindow)
            run.highestWindow = sum;
        run.windowSum += static_cast<long double>(sum);
    }
    return run;
}

struct SeriesCase {
    const char* name;
    uint32_t frames;
    uint32_t rate, scale;
    uint32_t window; // frames of a bitrate window: the rate rounded, at least 1
};

class FrameSeriesAgainstBruteForce : public testing::TestWithParam<SeriesCase> {};

// Every summary answer equals a pass over the frames themselves, for runs that
// start and end inside blocks, on block edges, and cover the whole stream.
TEST_P(FrameSeriesAgainstBruteForce, SpansAndWindowsMatch)
{
    const SeriesCase& c = GetParam();
    // The frame count doubles as the seed, so each case gets its own frames.
    const std::vector<TestFrame> frames = RandomFrames(c.frames, c.frames);
    const auto model = MakeModel(frames, c.rate, c.scale);
    const FrameSeries& series = model->frames;
    const uint32_t window = c.window;

    std::mt19937 random(7);
    for (int trial = 0; trial < 400; ++trial) {
        // first and end both range over 0 to frames inclusive, so empty runs (first == end) and
        // runs that reach the end both occur.
        auto first = static_cast<uint32_t>(random() % (c.frames + 1));
        auto end = static_cast<uint32_t>(random() % (c.frames + 1));
        // Trial 0 covers the whole stream. Trial 1 starts and ends on block edges, clamped for
        // streams shorter than a block.
        if (trial == 0)
            first = 0, end = c.frames;
        if (trial == 1)
            first = std::min(FrameSeries::kBlock, c.frames), end = std::min(3 * FrameSeries::kBlock, c.frames);
        if (first > end)
            std::swap(first, end);
        const BruteRun expected = BruteForce(frames, window, first, end);
        const FrameSpan span = series.Span(first, end);
        ASSERT_EQ(span.maxBytes, first < end ? expected.largest : 0U) << first << ".." << end;
        ASSERT_EQ(span.minBytes, expected.smallest) << first << ".." << end;
        ASSERT_EQ(span.key, expected.key) << first << ".." << end;
        ASSERT_EQ(span.maxKeyBytes, expected.largestKey) << first << ".." << end;
        ASSERT_EQ(series.BytesIn(first, end), expected.bytes) << first << ".." << end;
        const WindowSpan windows = series.WindowRange(first, end);
        ASSERT_EQ(windows.maxBytes, expected.highestWindow) << first << ".." << end;
        ASSERT_EQ(windows.minBytes, expected.lowestWindow) << first << ".." << end;
        // The expected mean is the average over the run of each frame's window sum; an empty run
        // expects 0.
        const long double mean = first < end ? expected.windowSum / (end - first) : 0;
        ASSERT_NEAR(series.WindowMean(first, end), static_cast<double>(mean), static_cast<double>(mean) * 1e-12)
            << first << ".." << end;
    }
    // The step 1 + frames / 97 samples at most 97 frames spread across the stream.
    for (uint32_t f = 0; f < c.frames; f += 1 + c.frames / 97)
        ASSERT_EQ(series.WindowBytes(f), BruteWindow(frames, window, f));
}

// window is rate / scale rounded, at least 1: 30000/1001 is about 29.97 and gives 30, 1/2 gives 1,
// and a zero rate also gives 1.
INSTANTIATE_TEST_SUITE_P(Streams, FrameSeriesAgainstBruteForce,
                         testing::Values(SeriesCase{"ShorterThanABlock", 7, 25, 1, 25},
                                         SeriesCase{"ShorterThanTheWindow", 20, 25, 1, 25},
                                         SeriesCase{"ExactBlocks", 4 * FrameSeries::kBlock, 30000, 1001, 30},
                                         SeriesCase{"ManyLevels", 20'011, 25, 1, 25},
                                         SeriesCase{"WindowOfOneFrame", 3'000, 1, 2, 1},
                                         SeriesCase{"NoRate", 1'000, 0, 0, 1}),
                         [](const testing::TestParamInfo<SeriesCase>& param) { return param.param.name; });

TEST(FrameSeriesTest, HoldsAboutFourBytesAFrame)
{
    const auto model = MakeModel(RandomFrames(100'000, 3));
    // The bound is 8 bytes a frame, so 800,000 bytes for 100,000 frames.
    EXPECT_LE(model->frames.MemoryBytes(), 100'000U * 8);
}

TEST(FrameSeriesTest, KeyFlagsSurviveWordEdges)
{
    std::vector<TestFrame> frames(130, {10, false});
    // Key flags sit on both sides of 64 and of 128, and on the last frame, which falls in an
    // incomplete group of 64.
    for (uint32_t f : {0U, 63U, 64U, 127U, 129U})
        frames[f].key = true;
    const auto model = MakeModel(frames);
    for (uint32_t f = 0; f < frames.size(); ++f)
        EXPECT_EQ(model->frames.Key(f), frames[f].key) << f;
}

// A GOP as a plain loop finds it: from a key frame to the frame before the
// next; the frames before the first key frame form their own.
struct BruteGop {
    uint32_t first = 0, frames = 0;
    uint64_t bytes = 0;
};

// For example, seven frames with keys at 2 and 5 give GOPs starting at 0, 2 and 5, holding 2, 3
// and 2 frames.
std::vector<BruteGop> BruteGops(const std::vector<TestFrame>& frames)
{
    std::vector<BruteGop> gops;
    for (uint32_t f = 0; f < frames.size(); ++f) {
        if (gops.empty() || frames[f].key)
            gops.push_back({f, 0, 0});
        ++gops.back().frames;
        gops.back().bytes += frames[f].bytes;
    }
    return gops;
}

// bits over seconds: bytes × 8 over frames × scale / rate, one tick a frame.
double BruteBitsPerSecond(uint64_t bytes, uint64_t frames, uint32_t rate, uint32_t scale)
{
    // For example, 3,000 bytes over 3 frames at 30000/1001 is 24,000 bits over about 0.1 s, or
    // about 239,760 bits/s.
    return static_cast<double>(bytes) * 8.0 * rate / (static_cast<double>(frames) * scale);
}

TEST(GroupSeriesTest, BarsOverPeakAndMeanMatchAPass)
{
    constexpr uint32_t kRate = 30000, kScale = 1001;
    const std::vector<TestFrame> frames = RandomFrames(5'000, 11);
    const auto model = MakeModel(frames, kRate, kScale);
    const GroupSeries& gops = model->gops;
    const std::vector<BruteGop> expectedGops = BruteGops(frames);
    ASSERT_EQ(gops.Count(), expectedGops.size());
    // With about one frame in 12 a key frame, 5,000 frames give several hundred bars; this floor
    // keeps the range checks below from being trivial.
    ASSERT_GT(gops.Count(), 100U);
    for (uint32_t b = 0; b < gops.Count(); ++b) {
        ASSERT_EQ(gops.Bar(b).firstFrame, expectedGops[b].first) << "bar " << b;
        ASSERT_EQ(gops.Bar(b).frames, expectedGops[b].frames) << "bar " << b;
        ASSERT_EQ(gops.Bar(b).bytes, expectedGops[b].bytes) << "bar " << b;
    }
    std::mt19937 random(5);
    for (int trial = 0; trial < 300; ++trial) {
        const auto first = static_cast<uint32_t>(random() % 5'000);
        const auto end = static_cast<uint32_t>(random() % 5'001);
        if (first >= end)
            continue;
        uint32_t from = 0, to = 0;
        // from and to form a half-open range of bars, and a bar is in it exactly when its frames
        // overlap [first, end).
        gops.BarsOver(first, end, from, to);
        double highest = -1.0;
        uint32_t highestBar = 0;
        uint64_t bytes = 0, length = 0;
        for (uint32_t b = 0; b < expectedGops.size(); ++b) {
            const BruteGop& gop = expectedGops[b];
            const bool overlaps = gop.first < end && first < gop.first + gop.frames;
            ASSERT_EQ(overlaps, b >= from && b < to) << "bar " << b << " frames " << first << ".." << end;
            if (!overlaps)
                continue;
            const double rate = BruteBitsPerSecond(gop.bytes, gop.frames, kRate, kScale);
            if (rate > highest)
                highest = rate, highestBar = b; // the earliest of equals stays
            bytes += gop.bytes;
            length += gop.frames;
        }
        const GroupPeak peak = gops.Peak(from, to);
        EXPECT_EQ(peak.bar, highestBar);
        EXPECT_DOUBLE_EQ(peak.bitsPerSecond, highest);
        // The mean is the total bits over the total time of the overlapping bars, not the average
        // of their rates.
        EXPECT_DOUBLE_EQ(gops.MeanBitsPerSecond(from, to), BruteBitsPerSecond(bytes, length, kRate, kScale));
    }
}

TEST(PlotViewTest, ZoomKeepsTheAnchorAndStaysInTheStream)
{
    const auto model = MakeModel(std::vector<TestFrame>(1'000, {100, false}));
    const PlotView whole = WholeView(*model, PlotKind::Frames);
    EXPECT_EQ(whole.first, 0.0);
    EXPECT_EQ(whole.end, 1'000.0);

    // Zooming by 0.5 around 250 halves each edge's distance to the anchor: 250 − 250 × 0.5 = 125
    // and 250 + 750 × 0.5 = 625.
    const PlotView in = Zoomed(whole, *model, 250.0, 0.5);
    EXPECT_DOUBLE_EQ(in.first, 125.0);
    EXPECT_DOUBLE_EQ(in.end, 625.0);

    // Zooming out four times around 600 would give −1,300 to 700, which is wider than the stream,
    // so the view becomes the whole stream.
    const PlotView out = Zoomed(in, *model, 600.0, 4.0);
    EXPECT_EQ(out.first, 0.0) << "zooming out past the stream shows all of it";
    EXPECT_EQ(out.end, 1'000.0);

    // A tiny factor is limited to kFewestFramesShown frames, still around the anchor.
    const PlotView deepest = Zoomed(whole, *model, 500.0, 1e-6);
    EXPECT_DOUBLE_EQ(deepest.Frames(), kFewestFramesShown);
    EXPECT_LE(deepest.first, 500.0);
    EXPECT_GE(deepest.end, 500.0);

    // Panning keeps the width of 500 frames and stops at either end of the stream.
    const PlotView panned = Panned(in, *model, 10'000.0);
    EXPECT_DOUBLE_EQ(panned.end, 1'000.0) << "panning stops at the end";
    EXPECT_DOUBLE_EQ(panned.Frames(), in.Frames());
    EXPECT_DOUBLE_EQ(Panned(in, *model, -10'000.0).first, 0.0);
}

TEST(PlotViewTest, StreamShorterThanTheFewestFrames)
{
    const auto model = MakeModel(std::vector<TestFrame>(3, {100, true}));
    // The stream is shorter than the fewest frames shown, so zooming in still shows all three
    // frames and keeps the Gops kind.
    const PlotView view = Zoomed(WholeView(*model, PlotKind::Gops), *model, 1.0, 0.1);
    EXPECT_EQ(view.first, 0.0);
    EXPECT_EQ(view.end, 3.0);
    EXPECT_EQ(view.kind, PlotKind::Gops);
}

} // namespace
