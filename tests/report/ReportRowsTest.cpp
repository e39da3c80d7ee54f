/*
 * Checks how WalkRows cuts a stream into report rows by frame count, by seconds or by GOP, and
 * which rows it still gives when a read fails. A Recorder acts as both row sink and frame
 * observer, logging rows and frames in one event list so their order can be checked. Each walk
 * case builds a FakeVideoStream from sizes, key frames and optional start ticks, then compares the
 * whole list of rows. A row lists first and last frame, start and end tick, bytes, frames, key
 * frames and empty frames, in that order.
 */
#include "FakeVideoStream.h"
#include "report/ReportRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Prints a row as its frame and tick ranges with its counts, so a failed comparison is readable.
void PrintTo(const ReportRow& r, std::ostream* os)
{
    *os << "{" << r.firstFrame << ".." << r.lastFrame << " ticks " << r.startTicks << ".." << r.endTicks << ", "
        << r.bytes << " bytes, " << r.frames << " frames, " << r.keyFrames << " key, " << r.emptyFrames << " empty}";
}

namespace {

// Rows and frames in the order the walk gives them.
struct Recorder : IRowSink, IFrameObserver {
    std::vector<ReportRow> rows;
    std::vector<std::string> events;
    void OnRow(const ReportRow& row) override
    {
        rows.push_back(row);
        events.push_back("row " + std::to_string(row.firstFrame) + "-" + std::to_string(row.lastFrame));
    }
    void OnFrame(uint32_t frame, uint64_t, const VideoFrame&) override
    {
        events.push_back("frame " + std::to_string(frame));
    }
};

// Groups of n frames each.
Grouping EveryFrames(uint32_t n)
{
    return {Grouping::Kind::Frames, n};
}

// Groups of num/den seconds, passed as a fraction.
Grouping EverySeconds(uint64_t num, uint64_t den)
{
    return {Grouping::Kind::Seconds, 1, num, den};
}

// One row per GOP.
const Grouping kGop{Grouping::Kind::Gop};

struct WalkCase {
    const char* name;
    TimeBase timeBase;
    std::vector<uint32_t> sizes;
    std::vector<uint32_t> keys;
    // Start tick of each frame. When empty, the expected rows show one tick per frame.
    std::vector<uint64_t> starts;
    Grouping grouping;
    std::vector<ReportRow> rows;
};

class WalkRowsTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkRowsTest, GivesTheGroupsAsNumbers)
{
    const WalkCase& c = GetParam();
    FakeVideoStream stream(c.timeBase, SizedFrames(c.sizes, c.keys));
    stream.starts = c.starts;
    Recorder recorder;
    EXPECT_EQ(WalkRows(stream, c.grouping, recorder), WalkResult::Completed);
    EXPECT_EQ(recorder.rows, c.rows);
}

// Zeros at frames 1 and 4 give the rows empty frames to count.
const std::vector<uint32_t> kTen{100, 0, 100, 100, 0, 100, 100, 100, 100, 7};

// In threes, 0..2 hold 100+0+100 = 200 bytes with key frame 0 and empty frame 1, and the last
// group is frame 9 alone with 7 bytes. With starts {0, 1, 24, 50, 74, 120}, the 0.25 s groups [25,
// 50) and [75, 100) hold no frame and give no row, and each row ends at the next row's first
// start. Keys 2, 3 and 7 leave frames 0..1 as a group of their own, with 100 bytes.
INSTANTIATE_TEST_SUITE_P(
    Groupings, WalkRowsTest,
    ::testing::Values(
        WalkCase{"TenFramesInThreesWithAShortLastGroup",
                 {25, 1},
                 kTen,
                 {0, 6},
                 {},
                 EveryFrames(3),
                 {{0, 2, 0, 3, 200, 3, 1, 1},
                  {3, 5, 3, 6, 200, 3, 0, 1},
                  {6, 8, 6, 9, 300, 3, 1, 0},
                  {9, 9, 9, 10, 7, 1, 0, 0}}},
        WalkCase{
            "GroupLargerThanTheStream", {25, 1}, {5, 6}, {}, {}, EveryFrames(0xFFFFFFFF), {{0, 1, 0, 2, 11, 2, 0, 0}}},
        WalkCase{"NoFramesNoRows", {25, 1}, {}, {}, {}, EveryFrames(1), {}},
        // Ticks of 10 ms, groups of 0.25 s: [0, 25) [25, 50) [50, 75) [75, 100) [100, 125).
        WalkCase{"SecondsSkipEmptyGroupsAndEndWhereTheNextFrameStarts",
                 {100, 1},
                 {1, 2, 3, 4, 5, 6},
                 {},
                 {0, 1, 24, 50, 74, 120},
                 EverySeconds(25, 100),
                 {{0, 2, 0, 50, 6, 3, 0, 0}, {3, 4, 50, 120, 9, 2, 0, 0}, {5, 5, 120, 121, 6, 1, 0, 0}}},
        WalkCase{"SecondsAtTheBoundaryBelongToTheLaterGroup",
                 {30, 1},
                 std::vector<uint32_t>(61, 1),
                 {},
                 {},
                 EverySeconds(1, 1),
                 {{0, 29, 0, 30, 30, 30, 0, 0}, {30, 59, 30, 60, 30, 30, 0, 0}, {60, 60, 60, 61, 1, 1, 0, 0}}},
        // 0.04 s at 25 fps is one frame exactly; a float duration would slip.
        WalkCase{"SecondsEqualToOneFrameGiveOneFramePerGroup",
                 {25, 1},
                 {1, 1, 1},
                 {},
                 {},
                 EverySeconds(4, 100),
                 {{0, 0, 0, 1, 1, 1, 0, 0}, {1, 1, 1, 2, 1, 1, 0, 0}, {2, 2, 2, 3, 1, 1, 0, 0}}},
        // At 30000/1001 frame 30 starts at 1.001 s, frame 29 at 0.968 s.
        WalkCase{"SecondsAtNtsc",
                 {30000, 1001},
                 std::vector<uint32_t>(31, 1),
                 {},
                 {},
                 EverySeconds(1, 1),
                 {{0, 29, 0, 30, 30, 30, 0, 0}, {30, 30, 30, 31, 1, 1, 0, 0}}},
        WalkCase{"SecondsWithoutARateAreOneGroup",
                 {0, 1},
                 {1, 2, 3},
                 {},
                 {},
                 EverySeconds(1, 1),
                 {{0, 2, 0, 3, 6, 3, 0, 0}}},
        WalkCase{
            "SecondsOfNoLengthAreOneGroup", {25, 1}, {1, 2}, {}, {}, EverySeconds(0, 1), {{0, 1, 0, 2, 3, 2, 0, 0}}},
        WalkCase{"GopFramesBeforeTheFirstKeyFormTheirOwnGroup",
                 {25, 1},
                 kTen,
                 {2, 3, 7},
                 {},
                 kGop,
                 {{0, 1, 0, 2, 100, 2, 0, 1},
                  {2, 2, 2, 3, 100, 1, 1, 0},
                  {3, 6, 3, 7, 300, 4, 1, 1},
                  {7, 9, 7, 10, 207, 3, 1, 0}}},
        WalkCase{"GopWithoutKeyFramesIsOneGroup", {25, 1}, {1, 2}, {}, {}, kGop, {{0, 1, 0, 2, 3, 2, 0, 0}}},
        WalkCase{"GopOfKeyFramesOnly",
                 {25, 1},
                 {1, 2},
                 {0, 1},
                 {5, 9},
                 kGop,
                 {{0, 0, 5, 9, 1, 1, 1, 0}, {1, 1, 9, 10, 2, 1, 1, 0}}}),
    [](const auto& test) { return test.param.name; });

struct FailureCase {
    const char* name;
    Grouping grouping;
    std::vector<uint32_t> keys;
    // Index of the frame whose read fails.
    uint32_t failAt;
    std::vector<uint32_t> lastFrames; // of the rows given
};

class WalkFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WalkFailureTest, KeepsTheGroupsCompletedBeforeTheFrame)
{
    const FailureCase& c = GetParam();
    // Ten one-byte frames at 25 fps, one tick each.
    FakeVideoStream stream({25, 1}, SizedFrames(std::vector<uint32_t>(10, 1), c.keys));
    stream.failAt = c.failAt;
    Recorder recorder;
    EXPECT_EQ(WalkRows(stream, c.grouping, recorder), WalkResult::ReadFailed);
    std::vector<uint32_t> lastFrames;
    for (const ReportRow& row : recorder.rows)
        lastFrames.push_back(row.lastFrame);
    EXPECT_EQ(lastFrames, c.lastFrames);
}

// In groups of 3, a failure at frame 7 drops the open group 6..8 but keeps 0..2 and 3..5. A
// failure at 6 still keeps 3..5, whose last frame was read. A failure at frame 0 leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Failures, WalkFailureTest,
    ::testing::Values(FailureCase{"OpenGroupGetsNoRow", EveryFrames(3), {}, 7, {2, 5}},
                      FailureCase{"GroupCompleteBeforeTheFailingFrameHasItsRow", EveryFrames(3), {}, 6, {2, 5}},
                      FailureCase{"FirstFrame", EveryFrames(3), {}, 0, {}},
                      // Frames 4..7 start in [0.16 s, 0.32 s).
                      FailureCase{"SecondsKnowTheirEndBeforeTheRead", EverySeconds(16, 100), {}, 8, {3, 7}},
                      // Whether frame 5 begins a GOP is known only once it is read.
                      FailureCase{"GopNeedsTheNextKeyFlag", kGop, {0, 5}, 5, {}}),
    [](const auto& test) { return test.param.name; });

TEST(WalkRowsObserverTest, SeesEveryFrameBeforeTheRowOfItsGroup)
{
    FakeVideoStream stream({25, 1}, SizedFrames({1, 1, 1, 1, 1}, {0, 3}));
    Recorder recorder;
    // The recorder also observes, so rows and frames land in one list. Key frame 3 ends GOP 0..2,
    // so row 0-2 comes only after frame 3 is seen.
    ASSERT_EQ(WalkRows(stream, kGop, recorder, &recorder), WalkResult::Completed);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"frame 0", "frame 1", "frame 2", "frame 3", "row 0-2", "frame 4", "row 3-4"}));
}

TEST(WalkRowsObserverTest, FailedFrameIsNotSeen)
{
    FakeVideoStream stream({25, 1}, SizedFrames({1, 1, 1}, {}));
    // Reading frame 1 fails. Frame 0's one-frame group is already complete, and frame 1 is never
    // reported.
    stream.failAt = 1;
    Recorder recorder;
    ASSERT_EQ(WalkRows(stream, EveryFrames(1), recorder, &recorder), WalkResult::ReadFailed);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"frame 0", "row 0-0"}));
}

TEST(WalkRowsInfoTest, CountComesFromTheInfoGiven)
{
    FakeVideoStream stream({25, 1}, SizedFrames({1, 1, 1, 1}, {}));
    VideoStreamInfo info = stream.Info();
    // The info passed in claims two frames, so the walk stops after 2 of the stream's 4, and the
    // group of 5 ends there.
    info.frameCount = 2;
    info.endTicks = 2;
    Recorder recorder;
    ASSERT_EQ(WalkRows(stream, info, EveryFrames(5), recorder), WalkResult::Completed);
    EXPECT_EQ(recorder.rows, (std::vector<ReportRow>{{0, 1, 0, 2, 2, 2, 0, 0}}));
}

} // namespace
