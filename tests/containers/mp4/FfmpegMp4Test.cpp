// Real files written by ffmpeg, read by the MP4 reader and compared packet by
// packet with ffprobe's listing of the raw sample tables (edit lists ignored).
#include "tests/containers/mp4/ReadMp4File.h"
#include "tests/support/FfmpegFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One input of 2 seconds at 25 fps, 64x48; kTwoSeconds adds a tone as input 1 for the cases with
// audio.
constexpr const char* kSource = "-f lavfi -i testsrc=d=2:r=25:s=64x48 ";
constexpr const char* kTwoSeconds = "-f lavfi -i testsrc=d=2:r=25:s=64x48 -f lavfi -i sine=d=2 ";

// Defaults describe the common case: an mp4 file of H.264 in the MP4 container with a table index,
// its first video stream read, at the source's 64x48.
struct FfmpegCase {
    const char* name;
    std::string args;
    const char* muxer = "mp4";
    CodecId codec = CodecId::H264;
    Container container = Container::Mp4;
    FrameIndexKind index = FrameIndexKind::Table;
    // Passed both to ffprobe as its stream number and to the reader; SecondVideoTrack sets it to 1
    // along with that track's 32x16 size.
    uint32_t videoStream = 0;
    int32_t width = 64, height = 48;
};

// Two B-frames make presentation order differ from decode order, so the presentation check below
// is exercised; -g 12 sets the key frame spacing.
const std::string kH264 = "-c:v libx264 -preset veryfast -bf 2 -g 12 ";

// VaryingFrameRate inserts gaps into the timestamps (every third and every seventh frame pushes
// later ones back a tick), so frames do not follow one fixed duration.
const FfmpegCase kCases[] = {
    {"H264WithBFrames", kSource + kH264},
    {"Hevc", std::string(kSource) + "-c:v libx265 -preset ultrafast -x265-params log-level=error", "mp4",
     CodecId::Hevc},
    {"Mpeg4Part2", std::string(kSource) + "-c:v mpeg4 -bf 1 -g 10", "mp4", CodecId::Mpeg4Part2},
    {"Vp9", std::string(kSource) + "-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -b:v 50k", "mp4", CodecId::Vp9},
    {"Av1", std::string(kSource) + "-c:v libaom-av1 -cpu-used 8 -usage realtime -b:v 50k", "mp4", CodecId::Av1},
    {"MjpegInMov", std::string(kSource) + "-c:v mjpeg", "mov", CodecId::Mjpeg, Container::Mov},
    {"H264InMov", kSource + kH264, "mov", CodecId::H264, Container::Mov},
    {"RateNtsc", "-f lavfi -i testsrc=d=1:r=30000/1001:s=64x48 -c:v mpeg4", "mp4", CodecId::Mpeg4Part2},
    {"VaryingFrameRate",
     std::string(kSource) + "-vf 'setpts=(N+floor(N/3)+floor(N/7))/(25*TB)' -fps_mode passthrough -c:v mpeg4", "mp4",
     CodecId::Mpeg4Part2},
    {"AudioTrackFirst", kTwoSeconds + std::string("-map 1:a -map 0:v -c:a aac ") + kH264},
    {"SecondVideoTrack", std::string(kSource) + "-f lavfi -i testsrc2=d=1:r=10:s=32x16 -map 0:v -map 1:v -c:v mpeg4",
     "mp4", CodecId::Mpeg4Part2, Container::Mp4, FrameIndexKind::Table, 1, 32, 16},
    {"FragmentedEmptyMoov", kTwoSeconds + kH264 + "-c:a aac -movflags frag_keyframe+empty_moov", "mp4", CodecId::H264,
     Container::Mp4, FrameIndexKind::Fragments},
    {"FragmentedDash", kTwoSeconds + kH264 + "-c:a aac -movflags dash", "mp4", CodecId::H264, Container::Mp4,
     FrameIndexKind::Fragments},
    {"FragmentedCmaf", kSource + kH264 + "-movflags cmaf", "mp4", CodecId::H264, Container::Mp4,
     FrameIndexKind::Fragments},
    {"FragmentedAfterTables", kSource + kH264 + "-movflags frag_keyframe", "mp4", CodecId::H264, Container::Mp4,
     FrameIndexKind::Fragments},
};

void PrintTo(const FfmpegCase& c, std::ostream* os)
{
    *os << c.name;
}

class FfmpegMp4 : public testing::TestWithParam<FfmpegCase> {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

TEST_P(FfmpegMp4, FramesMatchFfprobePackets)
{
    const FfmpegCase& c = GetParam();
    const std::string extension = c.muxer;
    const auto path = MakeFfmpegFile(c.name, c.args, c.muxer, extension);
    // Edit lists are ignored so ffprobe reports the raw sample tables, which is what the reader's
    // frames hold.
    const ProbedStream probed = ProbeTimedPackets(path, static_cast<int>(c.videoStream), "-ignore_editlist 1");
    const ReadResult read = ReadMp4File(path, c.videoStream);
    ASSERT_TRUE(read.stream) << static_cast<int>(read.failure.error);
    const ParsedStream& v = *read.stream;

    EXPECT_EQ(v.container, c.container);
    EXPECT_EQ(v.codec.id, c.codec);
    EXPECT_EQ(v.width, c.width);
    EXPECT_EQ(v.height, c.height);
    EXPECT_EQ(v.index, c.index);
    EXPECT_FALSE(v.cut);
    ASSERT_EQ(probed.timeBaseNum, 1u);
    // The expected time base is built from ffprobe's denominator alone, which holds only with the
    // numerator of 1 asserted just above.
    EXPECT_EQ(v.timeBase, (TimeBase{probed.timeBaseDen, 1}));

    ASSERT_EQ(v.frames.Count(), probed.packets.size());
    ASSERT_FALSE(probed.packets.empty());
    const int64_t firstDts = probed.packets.front().dts.value();
    // ffprobe moves the presentation times of fragments with negative
    // composition offsets later by the largest of them, which the file does
    // not say; presentation times are compared from the first frame's.
    const int64_t firstPts = probed.packets.front().pts.value();
    // Frames without a presentation time fall back to their decode time, so streams without
    // composition offsets still give a value for every frame.
    const auto presentation = [&v](size_t i) {
        return v.frames.PresentationTicks(i).value_or(static_cast<int64_t>(v.frames.DecodeTicks(i)));
    };
    for (size_t i = 0; i < probed.packets.size(); ++i) {
        const TimedPacket& p = probed.packets[i];
        EXPECT_EQ(v.frames.Bytes(i), p.size) << "frame " << i;
        EXPECT_EQ(v.frames.Key(i), p.key) << "frame " << i;
        // Both timestamps are asserted present before either is dereferenced.
        ASSERT_TRUE(p.dts && p.pts) << "frame " << i;
        EXPECT_EQ(static_cast<int64_t>(v.frames.DecodeTicks(i)), *p.dts - firstDts) << "frame " << i;
        // Only differences from frame 0 are compared, so a constant shift on either side cancels.
        // ffprobe pts of 2, 4, 3 become 0, 2, 1, and the reader's presentation ticks must step the
        // same way.
        EXPECT_EQ(presentation(i) - presentation(0), *p.pts - firstPts) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FfmpegMp4, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FfmpegCase>& param) { return std::string(param.param.name); });

} // namespace
