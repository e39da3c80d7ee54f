/*
 * Checks the name-value output of stream statistics and stream info in both styles: plain "name:
 * value" lines and one JSON object. Each helper builds a NameValueFormat over a StringOutput,
 * calls Begin, the Write function and End in that order, then returns the collected text or parses
 * it as JSON. Statistics come from walking a FakeVideoStream with a StatisticsGatherer as the
 * frame observer, so the figures checked are the ones the walk actually feeds in. Unknown figures
 * show as an empty value in lines and as null in JSON. Declared limits are checked case by case
 * through a parameterised suite.
 */
#include "FakeVideoStream.h"
#include "StringOutput.h"
#include "report/BitrateWindow.h"
#include "report/NameValueFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <ostream>
#include <string>

namespace {

using Json = nlohmann::json;

// Throws every row away; only the gatherer passed to WalkRows as observer matters here.
struct NoRows : IRowSink {
    void OnRow(const ReportRow&) override {}
};

// Walks the fixed five-frame stream at the given time base and returns what the gatherer
// collected. Sizes and key frames stay the same whatever the rate, so only the timed figures
// differ between callers.
StreamStatistics StatisticsOf(TimeBase timeBase)
{
    // Windows of 2 frames at 2 fps: 10, 30, 60, 35 bytes; GOPs 1..2 and 3..4.
    FakeVideoStream stream(timeBase, SizedFrames({10, 0, 30, 30, 5}, {1, 3}));
    // Index kind and header count are set apart from the frames, so the output shows them coming
    // from the stream info and not from counting.
    stream.info.index = FrameIndexKind::Idx1;
    stream.info.headerFrames = 6;
    // The window is sized from the time base with an empty nominal rate.
    StatisticsGatherer gatherer(BitrateWindowTicks(timeBase, {}));
    NoRows rows;
    // Only a completed walk yields full statistics, so a failed read is caught here inside the
    // helper.
    EXPECT_EQ(WalkRows(stream, {}, rows, &gatherer), WalkResult::Completed);
    return gatherer.Result(stream.Info());
}

// Renders statistics as lines. Begin and End add nothing in this style, since InfoLines gets exact
// lines without them, but they keep the call order the same as for JSON.
std::string Lines(const StreamStatistics& stats)
{
    StringOutput out;
    NameValueFormat format(out, NameValueFormat::Style::Lines);
    format.Begin();
    WriteStatistics(format, stats);
    format.End();
    return out.text;
}

// Same call order in JSON style. Json::parse throws on malformed text, so a broken object fails
// the test before any figure is read.
Json AsJson(const StreamStatistics& stats)
{
    StringOutput out;
    NameValueFormat format(out, NameValueFormat::Style::Json);
    format.Begin();
    WriteStatistics(format, stats);
    format.End();
    return Json::parse(out.text);
}

TEST(StatisticsFormatTest, LinesGiveEveryFigure)
{
    // At 2 fps the 5 frames last 2.5 s. 75 bytes are 600 bits, which is 240 bit/s or 0.240 kbps.
    // The 60-byte window from frame 2 spans 1 s, giving 480 bit/s or 0.480 kbps. Frames 2 and 3
    // tie at 30 bytes, and the earlier one, 2, is reported. Frame 0 precedes the first key frame,
    // so only frames 1..4 form GOPs: two of 2 frames each.
    EXPECT_EQ(Lines(StatisticsOf({2, 1})), "frames: 5\n"
                                           "key_frames: 2\n"
                                           "empty_frames: 1\n"
                                           "duration_s: 2.500\n"
                                           "total_bytes: 75\n"
                                           "average_kbps: 0.240\n"
                                           "peak_kbps: 0.480\n"
                                           "peak_first_frame: 2\n"
                                           "min_frame_bytes: 0\n"
                                           "max_frame_bytes: 30\n"
                                           "max_frame: 2\n"
                                           "gop_count: 2\n"
                                           "gop_min: 2\n"
                                           "gop_max: 2\n"
                                           "gop_average: 2.000\n"
                                           "index: idx1\n"
                                           "header_frames: 6\n");
}

TEST(StatisticsFormatTest, WithoutARateTheTimedFiguresAreEmpty)
{
    // A 0/0 time base leaves no rate, so each time-based figure prints its name with nothing after
    // the colon, while counts and byte totals are still given.
    const std::string lines = Lines(StatisticsOf({0, 0}));
    for (const char* name : {"duration_s:\n", "average_kbps:\n", "peak_kbps:\n", "peak_first_frame:\n"})
        EXPECT_NE(lines.find(name), std::string::npos) << name;
    // In JSON the same missing figures are null, and plain counts stay numbers.
    const Json json = AsJson(StatisticsOf({0, 0}));
    EXPECT_TRUE(json["peak_kbps"].is_null());
    EXPECT_TRUE(json["duration_s"].is_null());
    EXPECT_EQ(json["total_bytes"], 75);
}

TEST(StatisticsFormatTest, JsonHoldsTheSameNamesAndValues)
{
    const StreamStatistics stats = StatisticsOf({2, 1});
    const Json json = AsJson(stats);
    // Each line is split at its first colon. Every figure has a value at 2 fps, so text always
    // follows the ": " separator.
    std::istringstream lines(Lines(stats));
    size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        const std::string name = line.substr(0, line.find(':'));
        const std::string value = line.substr(line.find(':') + 2);
        ASSERT_TRUE(json.contains(name)) << name;
        // String figures such as the index name must match exactly. Numbers are compared as
        // doubles, so a fixed-decimal 2.500 in the lines equals whatever decimal form JSON uses.
        if (json[name].is_string())
            EXPECT_EQ(json[name], value);
        else
            EXPECT_DOUBLE_EQ(json[name].get<double>(), std::stod(value)) << name;
    }
    // Every line name is found in the object and the counts match, so JSON holds no extra member.
    EXPECT_EQ(json.size(), count);
}

TEST(StatisticsFormatTest, NoFramesLeaveTheFiguresOfFramesEmpty)
{
    // There are no frames and no walk: the result comes straight from an empty stream at 25 fps.
    FakeVideoStream stream({25, 1}, {});
    StatisticsGatherer gatherer(BitrateWindowTicks(stream.info.timeBase, {}));
    const Json json = AsJson(gatherer.Result(stream.Info()));
    EXPECT_EQ(json["frames"], 0);
    // With a rate known, zero frames last exactly 0 s, which is a number. Figures that divide by
    // the duration or need a frame are null instead: the average rate, the largest frame, the
    // smallest size and the average GOP.
    EXPECT_EQ(json["duration_s"], 0.0);
    EXPECT_TRUE(json["average_kbps"].is_null());
    EXPECT_TRUE(json["max_frame"].is_null());
    EXPECT_TRUE(json["min_frame_bytes"].is_null());
    EXPECT_TRUE(json["gop_average"].is_null());
}

// Info for 100 NTSC frames. The header count equals the frame count, so no header_frames line is
// expected.
VideoStreamInfo NtscInfo()
{
    VideoStreamInfo info;
    info.width = 720;
    info.height = 480;
    info.frameCount = 100;
    info.endTicks = 100;
    info.timeBase = {30000, 1001};
    info.headerFrames = 100;
    info.index = FrameIndexKind::OpenDml;
    info.handler = 0x34363248; // "H264"
    // Expected below as "....", unlike the handler, which prints as its four characters.
    info.compression = 0x00000001;
    info.codec = CodecFromFourCc(info.handler);
    info.nominalRate = {30000, 1001};
    return info;
}

// Writes info without Begin or End; in line style the text is exactly the lines.
std::string InfoLines(const VideoStreamInfo& info)
{
    StringOutput out;
    NameValueFormat format(out, NameValueFormat::Style::Lines);
    WriteInfo(format, info);
    return out.text;
}

TEST(InfoFormatTest, LinesGiveCodecRateDurationAndIndex)
{
    // 100 ticks of 1001/30000 s are 3.3366 s, printed as 3.337, and 30000/1001 is 29.970 fps. Rate
    // and time base print as exact fractions, one the inverse of the other. No header_frames line
    // appears because the header's 100 matches the frame count.
    EXPECT_EQ(InfoLines(NtscInfo()), "container: avi\n"
                                     "codec: h264\n"
                                     "width: 720\n"
                                     "height: 480\n"
                                     "frames: 100\n"
                                     "frame_rate: 29.970\n"
                                     "rate: 30000/1001\n"
                                     "time_base: 1001/30000\n"
                                     "duration_s: 3.337\n"
                                     "handler: H264\n"
                                     "compression: ....\n"
                                     "index: opendml\n");
}

TEST(InfoFormatTest, HeaderCountOnlyWhereItDiffers)
{
    VideoStreamInfo info = NtscInfo();
    // 2311 differs from the 100 counted frames, so its line appears, followed by further lines.
    info.headerFrames = 2311;
    EXPECT_NE(InfoLines(info).find("\nheader_frames: 2311\n"), std::string::npos);
    // Zeroing both rates makes frame_rate null. The raw fraction is still given as the string
    // "0/0", and unrelated figures stay.
    info.timeBase = {0, 0};
    info.nominalRate = {0, 0};
    StringOutput out;
    NameValueFormat format(out, NameValueFormat::Style::Json);
    format.Begin();
    WriteInfo(format, info);
    format.End();
    const Json json = Json::parse(out.text);
    EXPECT_TRUE(json["frame_rate"].is_null());
    EXPECT_EQ(json["rate"], "0/0");
    EXPECT_EQ(json["header_frames"], 2311);
    EXPECT_EQ(json["width"], 720);
}

// Declared limits in kilo = 1000 with exactly the decimals they need, in
// both forms; a figure the stream does not declare is left out, as
// presentation_start_s is.
struct DeclaredLimitsCase {
    const char* name;
    // Rates are in bits per second and the buffer in bits; an absent member should produce no
    // line.
    DeclaredLimits limits;
    const char* lines; // what follows "index: opendml\n"
    const char* json; // the same figures as a JSON object's tail
};

// Lets GoogleTest print a case by its name when a check fails.
void PrintTo(const DeclaredLimitsCase& row, std::ostream* os)
{
    *os << row.name;
}

// Builds limits from the three optional figures; nullopt marks one the stream does not declare.
DeclaredLimits Limits(std::optional<uint64_t> rate, std::optional<uint64_t> buffer, std::optional<uint64_t> max)
{
    DeclaredLimits limits;
    limits.hrdBitRate = rate;
    limits.hrdBufferBits = buffer;
    limits.maxBitRate = max;
    return limits;
}

// 1234560 bits become 1234.56 and 1234500 become 1234.5, so trailing zeros are dropped. 0xFFFFFFFF
// << 21 is 2^53 - 2^21 = 9007199252643840 bits, printed as 9007199252643.84. The buffer is 2^51 -
// 2^19 = 2251799813160960 bits. With nothing declared, index is the object's last member.
const DeclaredLimitsCase kLimitsCases[] = {
    {"WholeKilobits", Limits(2500000, 4000000, 2000000),
     "hrd_bit_rate_kbps: 2500\nhrd_buffer_kbit: 4000\nmax_bit_rate_kbps: 2000\n",
     "\"hrd_bit_rate_kbps\": 2500, \"hrd_buffer_kbit\": 4000, \"max_bit_rate_kbps\": 2000}"},
    {"ThreeTwoAndOneDecimals", Limits(1234567, 1234560, 1234500),
     "hrd_bit_rate_kbps: 1234.567\nhrd_buffer_kbit: 1234.56\nmax_bit_rate_kbps: 1234.5\n",
     "\"hrd_bit_rate_kbps\": 1234.567, \"hrd_buffer_kbit\": 1234.56, \"max_bit_rate_kbps\": 1234.5}"},
    {"BelowOneKilobit", Limits(64, 16, 1),
     "hrd_bit_rate_kbps: 0.064\nhrd_buffer_kbit: 0.016\nmax_bit_rate_kbps: 0.001\n",
     "\"hrd_bit_rate_kbps\": 0.064, \"hrd_buffer_kbit\": 0.016, \"max_bit_rate_kbps\": 0.001}"},
    {"LargestHrdFigures", Limits(uint64_t{0xFFFFFFFF} << 21, uint64_t{0xFFFFFFFF} << 19, std::nullopt),
     "hrd_bit_rate_kbps: 9007199252643.84\nhrd_buffer_kbit: 2251799813160.96\n",
     "\"hrd_bit_rate_kbps\": 9007199252643.84, \"hrd_buffer_kbit\": 2251799813160.96}"},
    {"BtrtOnly", Limits(std::nullopt, std::nullopt, 32492), "max_bit_rate_kbps: 32.492\n",
     "\"max_bit_rate_kbps\": 32.492}"},
    {"NothingDeclared", Limits(std::nullopt, std::nullopt, std::nullopt), "", "\"index\": \"opendml\"}"},
};

// One test instance per DeclaredLimitsCase.
class InfoLimitsFormat : public testing::TestWithParam<DeclaredLimitsCase> {};

TEST_P(InfoLimitsFormat, ExactKiloFiguresOnlyWhereDeclared)
{
    const DeclaredLimitsCase& c = GetParam();
    VideoStreamInfo info = NtscInfo();
    info.limits = c.limits;
    const std::string lines = InfoLines(info);
    const std::string after = "index: opendml\n";
    ASSERT_NE(lines.find(after), std::string::npos);
    // Compares everything after the index line, so the limits follow the index and nothing else
    // follows them.
    EXPECT_EQ(lines.substr(lines.find(after) + after.size()), c.lines);

    StringOutput out;
    NameValueFormat format(out, NameValueFormat::Style::Json);
    format.Begin();
    WriteInfo(format, info);
    format.End();
    // The JSON text is compared only at its end, spacing included, then checked to parse as a
    // whole.
    const std::string tail = c.json;
    ASSERT_GE(out.text.size(), tail.size());
    EXPECT_EQ(out.text.substr(out.text.size() - tail.size()), tail);
    EXPECT_TRUE(Json::accept(out.text));
}

// Names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(Figures, InfoLimitsFormat, testing::ValuesIn(kLimitsCases),
                         [](const testing::TestParamInfo<DeclaredLimitsCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
