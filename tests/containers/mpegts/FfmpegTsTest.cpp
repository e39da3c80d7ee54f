// Transport streams written by ffmpeg, read by ReadMpegTs and compared packet
// by packet with ffprobe's reading of the same files.
#include "base/FileReader.h"
#include "containers/mpegts/MpegTsReader.h"
#include "tests/support/FfmpegFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One ffmpeg command and what the reader must report for the video stream it writes. The width and
// height defaults serve the cases that give no size.
struct FfmpegCase {
    const char* name;
    const char* args; // inputs, codecs, maps and muxer options for `-f mpegts`
    CodecId codec;
    int32_t width = 320;
    int32_t height = 240;
    // Index passed both to ReadMpegTs and to ProbeTimedPackets, so both sides look at the same
    // video stream.
    uint32_t videoStream = 0;
    // Bytes kept of the file, to cut it; 0 keeps it whole.
    uint64_t cutTo = 0;
};

// Shared by the B-frame case and both cut cases, so all three read one generated file.
const char kH264BFrames[] = "-f lavfi -i testsrc=d=2:r=25 -c:v libx264 -preset veryfast -bf 2 -g 12";
// Two MPEG-2 video streams of different sizes, so reading the second one shows up as a 160x120
// result.
const char kTwoVideoStreams[] = "-f lavfi -i testsrc=d=1:r=25 -f lavfi -i testsrc2=d=1:r=10:s=160x120 "
                                "-map 0:v -map 1:v -c:v mpeg2video -g 5";

// The two cut cases differ by one byte of the same file, and the other cases keep the file whole.
const FfmpegCase kCases[] = {
    {"H264WithBFrames", kH264BFrames, CodecId::H264},
    {"H264CroppedWithScalingLists",
     "-f lavfi -i testsrc=d=1:r=25:s=322x242 -c:v libx264 -preset veryfast -x264-params cqm=jvt -g 10", CodecId::H264,
     322, 242},
    {"H264Interlaced", "-f lavfi -i testsrc=d=1:r=25:s=352x288 -c:v libx264 -preset veryfast -flags +ildct+ilme -g 10",
     CodecId::H264, 352, 288},
    {"Hevc", "-f lavfi -i testsrc=d=1:r=25:s=330x250 -c:v libx265 -x265-params log-level=none:keyint=10:bframes=2",
     CodecId::Hevc, 330, 250},
    {"Mpeg2WithBFrames", "-f lavfi -i testsrc=d=2:r=25 -c:v mpeg2video -bf 2 -g 12", CodecId::Mpeg2},
    // ffmpeg lists MPEG-1 video under the MPEG-2 stream type, and the reader goes by the type.
    {"Mpeg1", "-f lavfi -i testsrc=d=1:r=25 -c:v mpeg1video -g 6", CodecId::Mpeg2},
    {"Mpeg4Part2", "-f lavfi -i testsrc=d=2:r=25:s=176x144 -c:v mpeg4 -bf 1 -g 8", CodecId::Mpeg4Part2, 176, 144},
    {"M2ts", "-f lavfi -i testsrc=d=2:r=25 -c:v libx264 -preset veryfast -bf 2 -g 12 -mpegts_m2ts_mode 1",
     CodecId::H264},
    {"AudioStreamFirst",
     "-f lavfi -i sine=d=2 -f lavfi -i testsrc=d=2:r=25 -map 0:a -map 1:v -c:a mp2 -c:v libx264 -preset veryfast -g 12",
     CodecId::H264},
    {"RateNtsc", "-f lavfi -i testsrc=d=2:r=30000/1001 -c:v libx264 -preset veryfast -bf 3 -g 15", CodecId::H264},
    {"FirstOfTwoVideoStreams", kTwoVideoStreams, CodecId::Mpeg2},
    {"SecondOfTwoVideoStreams", kTwoVideoStreams, CodecId::Mpeg2, 160, 120, 1},
    {"CutFile", kH264BFrames, CodecId::H264, 320, 240, 0, 60000},
    {"CutInsidePacket", kH264BFrames, CodecId::H264, 320, 240, 0, 60001},
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const FfmpegCase& c, std::ostream* os)
{
    *os << c.name;
}

class FfmpegTs : public testing::TestWithParam<FfmpegCase> {
protected:
    // Every case is skipped, not failed, where ffmpeg or ffprobe is missing.
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

TEST_P(FfmpegTs, FramesMatchFfprobePackets)
{
    const FfmpegCase& c = GetParam();
    // Files of the same arguments are shared by name.
    std::filesystem::path path =
        MakeFfmpegFile(std::to_string(std::hash<std::string>{}(c.args)), c.args, "mpegts", "ts");
    // The cut copy takes the case's own name, leaving the shared file whole for the other cases
    // that use it.
    if (c.cutTo != 0)
        path = TruncatedCopy(path, std::string(c.name) + ".ts", c.cutTo);

    FileReader file;
    ASSERT_EQ(file.Open(path.c_str()), OpenError::None);
    const ReadResult result = ReadMpegTs(file, c.videoStream);
    ASSERT_FALSE(result.failure) << static_cast<int>(result.failure.error);
    const ParsedStream& v = *result.stream;
    EXPECT_EQ(v.container, Container::MpegTs);
    EXPECT_EQ(v.codec.id, c.codec);
    EXPECT_EQ(v.width, c.width);
    EXPECT_EQ(v.height, c.height);
    EXPECT_EQ(v.timeBase, (TimeBase{90000, 1}));
    EXPECT_EQ(v.index, FrameIndexKind::Scan);
    EXPECT_FALSE(v.cut); // ffmpeg leaves video PES lengths open, so nothing is promised past the cut

    // ffprobe reads the same file, cut or not, so both sides see the same truncation.
    const ProbedStream probe = ProbeTimedPackets(path, static_cast<int>(c.videoStream));
    ASSERT_EQ(probe.timeBaseNum, 1u);
    ASSERT_EQ(probe.timeBaseDen, 90000u);
    // Counts must match first, so that indexing frames by the probe's packets stays in range;
    // ASSERT ends the test otherwise.
    ASSERT_EQ(v.frames.Count(), probe.packets.size());
    for (size_t i = 0; i < probe.packets.size(); ++i) {
        const TimedPacket& p = probe.packets[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(v.frames.Bytes(i), p.size);
        EXPECT_EQ(v.frames.Key(i), p.key);
        ASSERT_TRUE(p.dts.has_value());
        // The reader keeps decode times as offsets from FirstDecodeTicks, and adding it back gives
        // absolute 90 kHz ticks to compare with ffprobe's dts.
        EXPECT_EQ(v.frames.FirstDecodeTicks() + static_cast<int64_t>(v.frames.DecodeTicks(i)), *p.dts);
        ASSERT_TRUE(p.pts.has_value());
        // A frame with no presentation offset of its own is taken to present at its decode time.
        EXPECT_EQ(v.frames.FirstDecodeTicks() +
                      v.frames.PresentationTicks(i).value_or(static_cast<int64_t>(v.frames.DecodeTicks(i))),
                  *p.pts);
    }
}

// Each instantiated test is named by its case's name field.
INSTANTIATE_TEST_SUITE_P(Files, FfmpegTs, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FfmpegCase>& i) { return std::string(i.param.name); });

} // namespace
