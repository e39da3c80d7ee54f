// The limits real x264 and x265 streams declare, through the one open, in
// each container: the HRD's first schedule as ffmpeg's own header trace reads
// it, worked out from the traced fields; and MP4's btrt maximum as the box's
// bytes give it.
#include "tests/support/FfmpegFixtures.h"
#include "video/OpenVideo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

#define SOURCE "-f lavfi -i testsrc=d=2:r=25:s=160x120 -pix_fmt yuv420p "
#define X264_VBR SOURCE "-c:v libx264 -preset ultrafast -x264-params nal-hrd=vbr -maxrate 2M -bufsize 4M "
#define X264_CBR SOURCE "-c:v libx264 -preset ultrafast -x264-params nal-hrd=cbr -b:v 1M -maxrate 1M -bufsize 3M "
#define X265_HRD SOURCE "-c:v libx265 -x265-params log-level=error:hrd=1:vbv-maxrate=2000:vbv-bufsize=4000 "

struct LimitsCase {
    const char* name;
    const char* args;
    const char* muxer;
    const char* extension;
    bool frameTypes = false; // the open also reads every frame's type
};

void PrintTo(const LimitsCase& row, std::ostream* os)
{
    *os << row.name;
}

const LimitsCase kCases[] = {
    {"X264VbrMp4", X264_VBR, "mp4", "mp4"},
    {"X264VbrMatroska", X264_VBR, "matroska", "mkv"},
    {"X264VbrAvi", X264_VBR, "avi", "avi"},
    {"X264VbrMpegTs", X264_VBR, "mpegts", "ts"},
    {"X264VbrMpegTsTyped", X264_VBR, "mpegts", "ts", true},
    {"X264VbrAviTyped", X264_VBR, "avi", "avi", true},
    {"X264CbrMp4", X264_CBR, "mp4", "mp4"},
    {"X264CbrMpegTs", X264_CBR, "mpegts", "ts"},
    {"X264WithoutHrdMp4", SOURCE "-c:v libx264 -preset ultrafast", "mp4", "mp4"},
    {"X264WithoutHrdAvi", SOURCE "-c:v libx264 -preset ultrafast", "avi", "avi"},
    {"X265Mp4", X265_HRD, "mp4", "mp4"},
    {"X265Matroska", X265_HRD, "matroska", "mkv"},
    {"X265MatroskaTyped", X265_HRD, "matroska", "mkv", true},
    {"X265WithoutHrdMp4", SOURCE "-c:v libx265 -x265-params log-level=error", "mp4", "mp4"},
};

class DeclaredLimitsFromFfmpeg : public testing::TestWithParam<LimitsCase> {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg/ffprobe not available";
    }
};

// (value + 1) · 2^(shift + scale), from the traced fields; none where the
// trace shows no HRD schedule.
std::optional<uint64_t> Traced(const std::map<std::string, uint64_t>& fields, const std::string& value,
                               const std::string& scale, unsigned shift)
{
    const auto v = fields.find(value), s = fields.find(scale);
    if (v == fields.end() || s == fields.end())
        return std::nullopt;
    uint64_t unit = 1;
    for (uint64_t i = 0; i < shift + s->second; ++i)
        unit *= 2;
    return (v->second + 1) * unit;
}

// The btrt box's maxBitrate, found by its type among the file's bytes; none
// without a box or with a zero maximum.
std::optional<uint64_t> BtrtMaximum(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find("btrt");
    if (at == std::string::npos || at + 16 > text.size())
        return std::nullopt;
    uint64_t max = 0;
    for (size_t i = at + 8; i < at + 12; ++i)
        max = max << 8 | static_cast<uint8_t>(text[i]);
    return max == 0 ? std::nullopt : std::optional<uint64_t>(max);
}

TEST_P(DeclaredLimitsFromFfmpeg, MatchTheTracedHrdAndTheBtrtBox)
{
    const LimitsCase& c = GetParam();
    const std::filesystem::path file = MakeFfmpegFile(std::string("limits_") + c.name, c.args, c.muxer, c.extension);
    const std::map<std::string, uint64_t> fields = TraceSequenceHeaderFields(file);
    ASSERT_FALSE(fields.empty()) << "ffmpeg traced no sequence parameter set";
    const OpenedVideo opened = OpenVideo(file.c_str(), 0, c.frameTypes);
    ASSERT_NE(opened.stream, nullptr);
    const DeclaredLimits limits = opened.stream->Info().limits;
    EXPECT_EQ(limits.hrdBitRate, Traced(fields, "bit_rate_value_minus1[0]", "bit_rate_scale", 6));
    EXPECT_EQ(limits.hrdBufferBits, Traced(fields, "cpb_size_value_minus1[0]", "cpb_size_scale", 4));
    EXPECT_EQ(limits.maxBitRate, std::string(c.extension) == "mp4" ? BtrtMaximum(file) : std::nullopt);
}

TEST_P(DeclaredLimitsFromFfmpeg, HrdCasesDeclareWhatTheEncoderWasAsked)
{
    const LimitsCase& c = GetParam();
    const std::string args = c.args;
    const bool hrd = args.find("hrd") != std::string::npos;
    const std::filesystem::path file = MakeFfmpegFile(std::string("limits_") + c.name, c.args, c.muxer, c.extension);
    const OpenedVideo opened = OpenVideo(file.c_str(), 0, c.frameTypes);
    ASSERT_NE(opened.stream, nullptr);
    const DeclaredLimits limits = opened.stream->Info().limits;
    EXPECT_EQ(limits.hrdBitRate.has_value(), hrd);
    // The encoders round the rate to the HRD's units; these asked-for rates fit them.
    if (hrd) {
        EXPECT_EQ(limits.hrdBitRate, args.find("cbr") != std::string::npos ? 1000000u : 2000000u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, DeclaredLimitsFromFfmpeg, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LimitsCase>& row) { return row.param.name; });

} // namespace
