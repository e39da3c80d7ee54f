/*
 * Checks the figures a StatisticsGatherer collects while WalkRows passes it every frame of a GOP
 * walk whose rows are thrown away. Each case builds a FakeVideoStream from sizes and key frames,
 * one tick per frame, and compares every figure. The peak window comes from BitrateWindowTicks
 * with the stream's time base and nominal rate. Separate tests check the figures copied from the
 * stream info, and the window on a very short stream.
 */
#include "FakeVideoStream.h"
#include "report/BitrateWindow.h"
#include "report/StreamStatistics.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct NoRows : IRowSink {
    void OnRow(const ReportRow&) override {}
};

StreamStatistics Gather(const FakeVideoStream& stream)
{
    StatisticsGatherer gatherer(BitrateWindowTicks(stream.info.timeBase, stream.info.nominalRate));
    NoRows rows;
    EXPECT_EQ(WalkRows(stream, {Grouping::Kind::Gop}, rows, &gatherer), WalkResult::Completed);
    return gatherer.Result(stream.Info());
}

// The figures a case fixes; the rest are checked where they matter.
struct Expected {
    uint32_t frames, keyFrames, emptyFrames;
    uint64_t totalBytes;
    // Width of the busiest window, compared against peakTicks since each frame is one tick.
    uint32_t peakFrames;
    uint64_t peakBytes;
    std::optional<uint32_t> peakFirstFrame;
    uint32_t minFrameBytes, maxFrameBytes;
    std::optional<uint32_t> maxFrame;
    uint32_t gopCount, gopMin, gopMax;
    // Frames inside GOPs; frames before the first key frame are not counted, as with frame 0 in
    // the first case.
    uint64_t gopFrames;
};

struct StatsCase {
    const char* name;
    TimeBase timeBase;
    std::vector<uint32_t> sizes;
    std::vector<uint32_t> keys;
    Expected expected;
};

class StreamStatisticsTest : public ::testing::TestWithParam<StatsCase> {};

TEST_P(StreamStatisticsTest, EveryFigureIsKnown)
{
    const StatsCase& c = GetParam();
    FakeVideoStream stream(c.timeBase, SizedFrames(c.sizes, c.keys));
    const StreamStatistics s = Gather(stream);
    const Expected& e = c.expected;
    EXPECT_EQ(s.frames, e.frames);
    EXPECT_EQ(s.keyFrames, e.keyFrames);
    EXPECT_EQ(s.emptyFrames, e.emptyFrames);
    EXPECT_EQ(s.totalBytes, e.totalBytes);
    EXPECT_EQ(s.durationTicks, e.frames) << "one nominal frame each";
    EXPECT_EQ(s.peakTicks, e.peakFrames);
    EXPECT_EQ(s.peakBytes, e.peakBytes);
    EXPECT_EQ(s.peakFirstFrame, e.peakFirstFrame);
    EXPECT_EQ(s.minFrameBytes, e.minFrameBytes);
    EXPECT_EQ(s.maxFrameBytes, e.maxFrameBytes);
    EXPECT_EQ(s.maxFrame, e.maxFrame);
    EXPECT_EQ(s.gopCount, e.gopCount);
    EXPECT_EQ(s.gopMin, e.gopMin);
    EXPECT_EQ(s.gopMax, e.gopMax);
    EXPECT_EQ(s.gopFrames, e.gopFrames);
}

// At 25 fps a 25-frame window on a 3-frame stream covers just those 3 frames and their 6 bytes. At
// 1 fps the window is one frame, and of the two 9-byte frames the earlier, 1, is both peak and
// largest. 30000/1001 gives a 30-frame window. A third of a frame per second, or no rate, leaves a
// window of one. Keys 0, 1, 5 and 6 on ten frames make GOPs of 1, 4, 1 and 4. With no frames there
// is no peak first frame and no largest frame, yet peakTicks stays 25.
INSTANTIATE_TEST_SUITE_P(
    Streams, StreamStatisticsTest,
    ::testing::Values(
        // Windows of 2: 10, 30, 60, 35. Frame 0 precedes the first key frame.
        StatsCase{
            "TwoFramesPerSecond", {2, 1}, {10, 0, 30, 30, 5}, {1, 3}, {5, 2, 1, 75, 2, 60, 2, 0, 30, 2, 2, 2, 2, 4}},
        StatsCase{
            "ShorterThanTheWindowIsOneWindow", {25, 1}, {1, 2, 3}, {0}, {3, 1, 0, 6, 3, 6, 0, 1, 3, 2, 1, 3, 3, 3}},
        StatsCase{"TiesKeepTheEarliest", {1, 1}, {5, 9, 9, 1}, {}, {4, 0, 0, 24, 1, 9, 1, 1, 9, 1, 0, 0, 0, 0}},
        StatsCase{"NtscWindowIsThirtyFrames",
                  {30000, 1001},
                  std::vector<uint32_t>(31, 1),
                  {},
                  {31, 0, 0, 31, 30, 30, 0, 1, 1, 0, 0, 0, 0, 0}},
        // 12.5 fps rounds to 13; the busiest 13 frames start at frame 1.
        StatsCase{"HalfRateRoundsUp",
                  {25, 2},
                  {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                  {},
                  {14, 0, 1, 13, 13, 13, 1, 0, 1, 1, 0, 0, 0, 0}},
        StatsCase{"SlowRateIsAWindowOfOne", {1, 3}, {4, 8, 8}, {}, {3, 0, 0, 20, 1, 8, 1, 4, 8, 1, 0, 0, 0, 0}},
        StatsCase{"NoRateIsAWindowOfOne", {0, 0}, {4, 8}, {}, {2, 0, 0, 12, 1, 8, 1, 4, 8, 1, 0, 0, 0, 0}},
        StatsCase{"IrregularGops",
                  {25, 1},
                  std::vector<uint32_t>(10, 0),
                  {0, 1, 5, 6},
                  {10, 4, 10, 0, 10, 0, 0, 0, 0, 0, 4, 1, 4, 10}},
        StatsCase{"NoFrames", {25, 1}, {}, {}, {0, 0, 0, 0, 25, 0, std::nullopt, 0, 0, std::nullopt, 0, 0, 0, 0}}),
    [](const auto& test) { return test.param.name; });

TEST(StreamStatisticsInfoTest, IndexHeaderCountAndTimeBaseComeFromTheStream)
{
    FakeVideoStream stream({30000, 1001}, SizedFrames({1, 2}, {0}));
    stream.info.index = FrameIndexKind::OpenDml;
    stream.info.headerFrames = 7;
    const StreamStatistics s = Gather(stream);
    EXPECT_EQ(s.index, FrameIndexKind::OpenDml);
    EXPECT_EQ(s.headerFrames, 7u);
    EXPECT_EQ(s.timeBase.rate, 30000u);
    EXPECT_EQ(s.timeBase.scale, 1001u);
}

TEST(StreamStatisticsInfoTest, HugeRateOnAShortStreamHoldsOnlyItsFrames)
{
    // A window of 0xFFFFFFFF frames on a two-frame stream is reported as those 2 ticks and their 7
    // bytes.
    FakeVideoStream stream({0xFFFFFFFF, 1}, SizedFrames({3, 4}, {}));
    const StreamStatistics s = Gather(stream);
    EXPECT_EQ(s.peakTicks, 2u);
    EXPECT_EQ(s.peakBytes, 7u);
}

} // namespace
