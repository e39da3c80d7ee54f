#include "plot/PlotGeometry.h"
#include "plot/PlotHit.h"
#include "plot/PlotLoader.h"
#include "plot/PlotText.h"
#include "plot/RangeFigures.h"
#include "report/StreamRange.h"
#include "tests/plot/PlotFixtures.h"

#include <gtest/gtest.h>

namespace {

// Two frames before the first key frame, GOPs of 3, 1 and 4 frames, one empty
// frame; 2 frames a second.
std::vector<TestFrame> IrregularFrames()
{
    return {{10, false}, {20, false}, {100, true}, {30, false}, {0, false},
            {200, true}, {150, true}, {40, false}, {50, false}, {60, false}};
}

TEST(PlotLoaderTest, BarsFollowTheReportsGroups)
{
    const auto model = MakeModel(IrregularFrames(), 2, 1);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->frames.Count(), 10U);
    EXPECT_TRUE(model->frames.Key(5));
    EXPECT_EQ(model->frames.Bytes(4), 0U);

    // Every frame lies in exactly one bar of each view, in order.
    for (const GroupSeries* bars : {&model->gops, &model->seconds}) {
        uint32_t next = 0;
        for (uint32_t b = 0; b < bars->Count(); ++b) {
            EXPECT_EQ(bars->Bar(b).firstFrame, next);
            next += bars->Bar(b).frames;
        }
        EXPECT_EQ(next, 10U);
    }
    ASSERT_EQ(model->seconds.Count(), 5U);
    EXPECT_EQ(model->seconds.Bar(2).bytes, 200U); // frames 4 (empty) and 5
    EXPECT_EQ(model->seconds.Bar(1).bytes, 130U);
    // 130 bytes in one second
    EXPECT_DOUBLE_EQ(model->seconds.BitsPerSecond(1), 1040.0);

    const GroupSeries& gops = model->gops;
    ASSERT_GE(gops.Count(), 3U);
    const GroupBar& last = gops.Bar(gops.Count() - 1);
    EXPECT_EQ(last.firstFrame, 6U);
    EXPECT_EQ(last.frames, 4U);
    EXPECT_EQ(last.bytes, 300U);
    // 300 bytes in 2 seconds
    EXPECT_DOUBLE_EQ(gops.BitsPerSecond(gops.Count() - 1), 1200.0);
}

// --every asks the seconds view for other bars: the bytes of each, summed by
// a plain loop over the frames, and its length.
struct AskedBarsCase {
    const char* name;
    Grouping bars;
    std::vector<uint32_t> barFrames; // frames in each bar, in order
};

class AskedBars : public testing::TestWithParam<AskedBarsCase> {};

TEST_P(AskedBars, SecondsViewHoldsTheAskedBars)
{
    const AskedBarsCase& c = GetParam();
    const std::vector<TestFrame> frames = IrregularFrames();
    const auto model = LoadPlotModel(MemoryVideoStream(frames, 2, 1), "x.avi", nullptr, c.bars);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->secondsBars.kind, c.bars.kind);
    ASSERT_EQ(model->seconds.Count(), c.barFrames.size());
    uint32_t first = 0;
    for (uint32_t b = 0; b < c.barFrames.size(); ++b) {
        uint64_t bytes = 0;
        for (uint32_t f = first; f < first + c.barFrames[b]; ++f)
            bytes += frames[f].bytes;
        EXPECT_EQ(model->seconds.Bar(b).firstFrame, first) << "bar " << b;
        EXPECT_EQ(model->seconds.Bar(b).frames, c.barFrames[b]) << "bar " << b;
        EXPECT_EQ(model->seconds.Bar(b).bytes, bytes) << "bar " << b;
        first += c.barFrames[b];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groupings, AskedBars,
    testing::Values(AskedBarsCase{"OneSecondByDefault", kOneSecondBars, {2, 2, 2, 2, 2}},
                    AskedBarsCase{"TwoSeconds", {Grouping::Kind::Seconds, 1, 2, 1}, {4, 4, 2}},
                    AskedBarsCase{"HalfSeconds", {Grouping::Kind::Seconds, 1, 5, 10}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                    AskedBarsCase{"ThreeFrames", {Grouping::Kind::Frames, 3, 0, 1}, {3, 3, 3, 1}}),
    [](const testing::TestParamInfo<AskedBarsCase>& param) { return param.param.name; });

TEST(PlotLoaderTest, SummaryHoldsTheStatistics)
{
    const auto model = MakeModel(IrregularFrames(), 2, 1);
    ASSERT_TRUE(model);
    const PlotSummary& s = model->summary;
    EXPECT_EQ(s.keyFrames, 3U);
    EXPECT_EQ(s.emptyFrames, 1U);
    EXPECT_EQ(s.gopCount, 3U);
    EXPECT_EQ(s.gopMin, 1U);
    EXPECT_EQ(s.gopMax, 4U);
    EXPECT_EQ(GroupedRounded(s.gopAverage, 3), "2.667");
    ASSERT_TRUE(s.averageKbps);
    // 660 bytes in 5 seconds
    EXPECT_EQ(GroupedRounded(*s.averageKbps, 3), "1.056");
    ASSERT_TRUE(s.peakKbps);
    // frames 5 and 6 (350 bytes) in one second
    EXPECT_EQ(s.peakFirstFrame, 5U);
    EXPECT_EQ(GroupedRounded(*s.peakKbps, 3), "2.800");
    EXPECT_EQ(model->frames.WindowTicks(), 2U);
    EXPECT_EQ(GroupedRounded(*model->WindowKbps(model->frames.WindowBytes(6)), 3), "2.800")
        << "the line reaches the peak";
}

TEST(PlotLoaderTest, StreamWithoutRateHasNoTimes)
{
    const auto model = MakeModel(IrregularFrames(), 0, 0);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->seconds.Count(), 0U);
    EXPECT_FALSE(model->summary.averageKbps);
    EXPECT_FALSE(model->summary.peakKbps);
    EXPECT_EQ(model->summary.gopCount, 3U);
}

TEST(PlotLoaderTest, UnreadableFrameFailsTheLoad)
{
    MemoryVideoStream stream(IrregularFrames(), 2, 1);
    stream.unreadable = 7;
    uint32_t frame = 0;
    EXPECT_FALSE(LoadPlotModel(stream, "x.avi", &frame));
    EXPECT_EQ(frame, 7U);
}

TEST(PlotLoaderTest, TitleFieldsComeFromTheStream)
{
    const auto model = MakeModel(IrregularFrames(), 30000, 1001);
    EXPECT_EQ(model->source.name, "test.avi");
    EXPECT_EQ(model->source.width, 320);
    EXPECT_EQ(model->source.codec, "TEST");
}

// How a stream whose units are not frames parted by key frames reads: an
// audio stream's packets, every one a key packet, and a video stream whose
// key frames nothing tells.
struct NoGopsCase {
    const char* name;
    StreamKind kind;
    bool keyFramesKnown;
    const char* frameHit; // the readout of frame 5
    const char* secondHit; // of the seconds view's second bar
    const char* range; // of frames 0 to 3
};

void PrintTo(const NoGopsCase& row, std::ostream* out)
{
    *out << row.name;
}

const NoGopsCase kNoGops[] = {
    {"AudioPackets", StreamKind::Audio, true, "パケット 5   00:00:02.50   200 B   1秒間のビットレート 1.600 kbit/s",
     "パケット 2〜3   長さ 2 パケット   00:00:01.00〜00:00:02.00   1.040 kbit/s   130 B",
     "パケット 0〜3   4 パケット   長さ 00:00:02.00   160 B   平均 0.640 kbit/s   ピーク 1.040 kbit/s   GOP なし"},
    {"VideoWithoutKnownKeyFrames", StreamKind::Video, false,
     "フレーム 5   00:00:02.50   200 B   キーでない   1秒間のビットレート 1.600 kbit/s",
     "フレーム 2〜3   長さ 2 フレーム   00:00:01.00〜00:00:02.00   1.040 kbit/s   130 B",
     "フレーム 0〜3   4 フレーム   長さ 00:00:02.00   160 B   平均 0.640 kbit/s   ピーク 1.040 kbit/s   キーフレーム 0 "
     "  GOP "
     "なし"},
};

class NoGops : public testing::TestWithParam<NoGopsCase> {};

// Neither has GOPs: no bars in that view, no GOP figures; a packet is never
// drawn or read out as a key frame.
TEST_P(NoGops, NoGopBarsNorFiguresNorKeyPackets)
{
    const NoGopsCase& row = GetParam();
    std::vector<TestFrame> frames = IrregularFrames();
    for (TestFrame& frame : frames)
        frame.key = row.keyFramesKnown;
    MemoryVideoStream stream(frames, 2, 1);
    stream.kind = row.kind;
    stream.keyFramesKnown = row.keyFramesKnown;
    const auto model = LoadPlotModel(stream, "test.avi");
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->source.GopsKnown());
    EXPECT_EQ(model->gops.Count(), 0U);
    EXPECT_EQ(model->summary.gopCount, 0U);
    EXPECT_EQ(model->frames.KeysIn(0, model->frames.Count()), 0U);
    EXPECT_EQ(model->seconds.Count(), 5U) << "the seconds view is the stream's as ever";
    EXPECT_EQ(DescribeHit(*model, {PlotKind::Frames, 5}), row.frameHit);
    EXPECT_EQ(DescribeHit(*model, {PlotKind::Seconds, 1}), row.secondHit);
    EXPECT_EQ(DescribeRange(*model, FiguresOf(*model, 0, 4)), row.range);
    const PlotArea area = PlotAreaFor(800, 400);
    EXPECT_FALSE(HitTest(*model, WholeView(*model, PlotKind::Gops), 800, 400, area.left + 10, area.Bottom() - 1));
}

INSTANTIATE_TEST_SUITE_P(Streams, NoGops, testing::ValuesIn(kNoGops),
                         [](const testing::TestParamInfo<NoGopsCase>& row) { return std::string(row.param.name); });

// A range of a stream is drawn from its first frame, but read out in the
// stream's own frame numbers and times; what the headers promise is of the
// whole stream, so no frames are missing from the range.
TEST(PlotLoaderTest, ARangeSpeaksInTheStreamsNumbers)
{
    MemoryVideoStream stream(IrregularFrames(), 2, 1);
    const auto range = RangeView::Of(stream, {FrameRange::Kind::Frames, 5, 8});
    ASSERT_TRUE(range);
    const auto model = LoadPlotModel(*range, "test.avi");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->frames.Count(), 4U);
    EXPECT_EQ(model->source.headerFrames, 0U);
    // Frame 6 of the stream starts at 3 s.
    const std::string frame = DescribeHit(*model, {PlotKind::Frames, 1}, PlotLanguage::English);
    EXPECT_EQ(frame.substr(0, frame.find("00:00:03.00") + 11), "Frame 6   00:00:03.00") << frame;
    const std::string gop = DescribeHit(*model, {PlotKind::Gops, 1}, PlotLanguage::English);
    EXPECT_NE(gop.find("Frames 6–8"), std::string::npos) << gop;
    const std::string picked = DescribeRange(*model, FiguresOf(*model, 1, 3), PlotLanguage::English);
    EXPECT_EQ(picked.rfind("Frames 6–7", 0), 0U) << picked;
}

// A model measured anew over another window says what a model loaded with
// that window says: its line, its peak and where the peak starts.
class ChangedWindow : public testing::TestWithParam<WindowSeconds> {};

TEST_P(ChangedWindow, MatchesAModelLoadedWithIt)
{
    std::vector<TestFrame> frames;
    for (uint32_t f = 0; f < 120; ++f)
        frames.push_back({f >= 70 && f < 76 ? 5000 : 100 + (f * 37) % 400, f % 12 == 0});
    const MemoryVideoStream stream(frames, 25, 1);
    const auto loaded = LoadPlotModel(stream, "test.avi", nullptr, kOneSecondBars, GetParam());
    auto changed = LoadPlotModel(stream, "test.avi");
    ASSERT_TRUE(loaded && changed);
    SetBitrateWindow(*changed, GetParam());

    EXPECT_EQ(changed->windowSeconds, loaded->windowSeconds);
    EXPECT_EQ(changed->frames.WindowTicks(), loaded->frames.WindowTicks());
    for (uint32_t f = 0; f < frames.size(); ++f)
        ASSERT_EQ(changed->frames.WindowBytes(f), loaded->frames.WindowBytes(f)) << "frame " << f;
    ASSERT_TRUE(changed->summary.peakKbps && loaded->summary.peakKbps);
    EXPECT_EQ(ValueOf(*changed->summary.peakKbps), ValueOf(*loaded->summary.peakKbps));
    EXPECT_EQ(changed->summary.peakFirstFrame, loaded->summary.peakFirstFrame);
}

INSTANTIATE_TEST_SUITE_P(Windows, ChangedWindow,
                         testing::Values(WindowSeconds{1, 2}, WindowSeconds{2, 1}, WindowSeconds{10, 1}),
                         [](const testing::TestParamInfo<WindowSeconds>& row) {
                             return std::to_string(row.param.num) + "Over" + std::to_string(row.param.den);
                         });

} // namespace
