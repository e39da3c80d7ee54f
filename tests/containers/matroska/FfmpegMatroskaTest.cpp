// Real files written by ffmpeg, read with the Matroska reader and compared
// frame by frame with ffprobe's reading of the same packets; and hand-made
// files of laced audio, which ffmpeg does not write, compared the same way.
#include "base/WideInt.h"
#include "tests/containers/matroska/MatroskaReadBack.h"
#include "tests/support/FfmpegFixtures.h"
#include "tests/support/MatroskaBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Two seconds of the lavfi test pattern at 25 frames a second and 64x48. Small() puts codec
// arguments after it, and rows that need fewer frames spell out a shorter input of their own.
constexpr const char* kSmallInput = "-f lavfi -i testsrc=d=2:r=25:s=64x48";

// One row of the ffmpeg suite. It holds the arguments, the codec the reader must report, the
// muxer, and the video stream index given to both ffprobe and the reader. It also holds the
// nominal rate the reader must report and whether stored order must differ from presentation
// order.
struct FfmpegCase {
    const char* name;
    std::string args;
    CodecId codec;
    // "webm" also selects the .webm extension in Make and the Container::WebM expectation in the
    // test; any other muxer name gives .mkv.
    const char* muxer = "matroska";
    // Given unchanged to ProbeTimedPackets and ReadMatroskaFile, so both sides read the same
    // stream; SecondVideoTrack sets 1 to reach the 10 fps mjpeg stream.
    uint32_t videoStream = 0;
    // Even when unchecked, the test still requires the reader's nominal rate to be Known().
    FrameRate nominalRate = {25, 1}; // {0, 0}: not checked
    // The test asserts this equals whether ffprobe's pts list is out of sorted order, so a row
    // that claims B-frames fails if the encoder stored none out of order.
    bool reorders = false; // B-frames: presentation order differs from stored order
};

// For example, Small("-c:v mjpeg") gives kSmallInput, one space, then "-c:v mjpeg".
std::string Small(const std::string& codecArgs)
{
    return std::string(kSmallInput) + " " + codecArgs;
}

// Fields go by position and the trailing ones fall back to their defaults. RateNtsc (30000/1001)
// and VaryingFrameRate leave nominalRate as {} so it is not compared. VaryingFrameRate's select
// filter drops each frame with n mod 4 == 1, and -fps_mode vfr keeps the gaps, so frame durations
// vary; -bf 0 keeps it in order. AudioTrackFirst maps audio before video, so video stream 0 is not
// the first track.
const FfmpegCase kCases[] = {
    {"H264WithBFrames",
     Small("-c:v libx264 -preset veryfast -bf 2 -g 12"),
     CodecId::H264,
     "matroska",
     0,
     {25, 1},
     true},
    {"Hevc",
     Small("-c:v libx265 -x265-params log-level=none:bframes=3 -g 10"),
     CodecId::Hevc,
     "matroska",
     0,
     {25, 1},
     true},
    {"Vp9InWebM", Small("-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -g 10"), CodecId::Vp9, "webm"},
    {"Vp8InWebM", Small("-c:v libvpx -deadline realtime -cpu-used 8 -g 10"), CodecId::Vp8, "webm"},
    // Alpha goes into BlockAdditions, so every frame is a BlockGroup.
    {"Vp9AlphaAsBlockGroups", Small("-c:v libvpx-vp9 -pix_fmt yuva420p -deadline realtime -cpu-used 8 -g 10"),
     CodecId::Vp9, "webm"},
    {"Av1", "-f lavfi -i testsrc=d=1:r=25:s=64x48 -c:v libaom-av1 -cpu-used 8 -g 10", CodecId::Av1},
    {"Av1InWebM", "-f lavfi -i testsrc=d=1:r=25:s=64x48 -c:v libaom-av1 -cpu-used 8 -g 10", CodecId::Av1, "webm"},
    {"Mpeg4Part2WithBFrames", Small("-c:v mpeg4 -bf 2 -g 12"), CodecId::Mpeg4Part2, "matroska", 0, {25, 1}, true},
    {"Mjpeg", Small("-c:v mjpeg"), CodecId::Mjpeg},
    {"Mpeg2WithBFrames", Small("-c:v mpeg2video -bf 2 -g 12"), CodecId::Mpeg2, "matroska", 0, {25, 1}, true},
    {"Mpeg1", Small("-c:v mpeg1video -g 12"), CodecId::Mpeg1},
    {"ProRes", "-f lavfi -i testsrc=d=0.4:r=25:s=64x48 -c:v prores_ks", CodecId::ProRes},
    {"Theora", Small("-c:v libtheora -g 12"), CodecId::Theora},
    {"Ffv1", "-f lavfi -i testsrc=d=0.4:r=25:s=64x48 -c:v ffv1", CodecId::Ffv1},
    {"RawVideo", "-f lavfi -i testsrc=d=0.4:r=25:s=64x48 -c:v rawvideo -pix_fmt yuv420p", CodecId::Raw},
    // A codec without a Matroska name of its own goes in a BITMAPINFOHEADER.
    {"HuffYuvThroughVfw", "-f lavfi -i testsrc=d=0.4:r=25:s=64x48 -c:v huffyuv", CodecId::HuffYuv},
    {"RateNtsc", "-f lavfi -i testsrc=d=2:r=30000/1001:s=64x48 -c:v mpeg4", CodecId::Mpeg4Part2, "matroska", 0, {}},
    {"VaryingFrameRate",
     Small("-vf 'select=not(eq(mod(n\\,4)\\,1))' -fps_mode vfr -c:v libx264 -preset veryfast -bf 0"),
     CodecId::H264,
     "matroska",
     0,
     {}},
    {"AudioTrackFirst",
     "-f lavfi -i sine=d=2 -f lavfi -i testsrc=d=2:r=25:s=64x48 -map 0:a -map 1:v -c:a pcm_s16le -c:v mpeg4 -g 6",
     CodecId::Mpeg4Part2},
    {"SecondVideoTrack",
     "-f lavfi -i testsrc=d=1:r=25:s=64x48 -f lavfi -i testsrc2=d=1:r=10:s=32x32 -map 0:v -map 1:v -c:v mjpeg",
     CodecId::Mjpeg,
     "matroska",
     1,
     {10, 1}},
};

// Lets gtest print a row by its name alone in failure messages.
void PrintTo(const FfmpegCase& c, std::ostream* os)
{
    *os << c.name;
}

// The row's name, arguments and muxer go to MakeFfmpegFile together with the matching extension.
std::filesystem::path Make(const FfmpegCase& c)
{
    const std::string extension = std::string(c.muxer) == "webm" ? "webm" : "mkv";
    return MakeFfmpegFile(c.name, c.args, c.muxer, extension);
}

// Presentation times in the order ffprobe lists the packets, which is stored order; value()
// requires every packet to have a pts.
std::vector<int64_t> ProbedPresentation(const ProbedStream& probed)
{
    std::vector<int64_t> times;
    for (const TimedPacket& p : probed.packets)
        times.push_back(p.pts.value());
    return times;
}

// The frames ffprobe lists, with decode times by our rule from its pts.
std::vector<ReadFrame> Expected(const ProbedStream& probed)
{
    // The i-th stored frame gets the i-th entry of SortedTimes over all pts. For example, pts 0,
    // 3, 1, 2 in stored order give decode times 0, 1, 2, 3.
    const std::vector<int64_t> decode = SortedTimes(ProbedPresentation(probed));
    std::vector<ReadFrame> frames;
    for (size_t i = 0; i < probed.packets.size(); ++i) {
        const TimedPacket& p = probed.packets[i];
        // ReadFrame is built as bytes, key, decode time, presentation time.
        frames.push_back({p.size, p.key, decode[i], p.pts.value()});
    }
    return frames;
}

// Parameterised over kCases; it is skipped rather than failed on machines without ffmpeg.
class FfmpegMatroska : public testing::TestWithParam<FfmpegCase> {
protected:
    // GTEST_SKIP in SetUp keeps the test body from running.
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

// The reader's frames must equal ffprobe's packets one for one: size, key flag, presentation time,
// and decode time derived as in Expected.
TEST_P(FfmpegMatroska, FramesMatchFfprobePackets)
{
    const FfmpegCase& c = GetParam();
    const std::filesystem::path file = Make(c);
    const ProbedStream probed = ProbeTimedPackets(file, static_cast<int>(c.videoStream));

    const ReadResult r = ReadMatroskaFile(file, c.videoStream);
    // Stops here on a failed read and prints the error code as a number.
    ASSERT_TRUE(r.stream) << static_cast<int>(r.failure.error);
    const ParsedStream& v = *r.stream;
    EXPECT_EQ(v.container, std::string(c.muxer) == "webm" ? Container::WebM : Container::Matroska);
    EXPECT_EQ(v.codec.id, c.codec);
    // ffmpeg's files are complete: a scanned index, no cut, and no header frames.
    EXPECT_EQ(v.index, FrameIndexKind::Scan);
    EXPECT_FALSE(v.cut);
    EXPECT_EQ(v.headerFrames, 0u);
    // One tick is scale / rate seconds, ffprobe's num / den.
    EXPECT_EQ(uint64_t{v.timeBase.scale} * probed.timeBaseDen, uint64_t{v.timeBase.rate} * probed.timeBaseNum);
    if (c.nominalRate.Known())
        EXPECT_EQ(v.nominalRate, c.nominalRate);
    else
        EXPECT_TRUE(v.nominalRate.Known()) << "ffmpeg writes a default duration for every video track";

    // Without packets the frame comparison below would pass with nothing compared.
    ASSERT_FALSE(probed.packets.empty());
    EXPECT_EQ(FramesOf(v.frames), Expected(probed));
    // Guards the row against an encoder that quietly stopped reordering, which would leave the
    // reorder path untested.
    EXPECT_EQ(SortedTimes(ProbedPresentation(probed)) != ProbedPresentation(probed), c.reorders)
        << "the case covers what it is named after";
}

// gtest names each instance after the row's name, so names must be plain identifiers.
INSTANTIATE_TEST_SUITE_P(Codecs, FfmpegMatroska, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FfmpegCase>& i) { return std::string(i.param.name); });

// Fixture for the single-file tests; it skips like the parameterised one.
class FfmpegMatroskaFile : public testing::Test {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

// kCases[0] is H264WithBFrames, whose input is 64x48.
TEST_F(FfmpegMatroskaFile, PictureSizeIsTheTracks)
{
    const std::filesystem::path file = Make(kCases[0]);
    const ReadResult r = ReadMatroskaFile(file);
    ASSERT_TRUE(r.stream);
    EXPECT_EQ(r.stream->width, 64);
    EXPECT_EQ(r.stream->height, 48);
}

TEST_F(FfmpegMatroskaFile, CutShortKeepsTheCompleteFramesBeforeTheCut)
{
    const std::filesystem::path whole = Make(kCases[0]);
    // The reference frames come from the whole, uncut file.
    std::vector<ReadFrame> all = Expected(ProbeTimedPackets(whole));
    // The file is cut at 60% of its bytes in integer arithmetic; for example, 10,000 bytes become
    // 6,000.
    const std::filesystem::path cut = TruncatedCopy(whole, "cut-h264", std::filesystem::file_size(whole) * 6 / 10);

    const ReadResult r = ReadMatroskaFile(cut);
    ASSERT_TRUE(r.stream);
    EXPECT_TRUE(r.stream->cut);
    // The frames before the cut, as ffprobe reads the cut file.
    const ProbedStream probedCut = ProbeTimedPackets(cut);
    std::vector<ReadFrame> got = FramesOf(r.stream->frames);
    ASSERT_GT(got.size(), 0u);
    // The reader must keep some frames, but fewer than the whole file has and no more than ffprobe
    // finds in the cut file.
    ASSERT_LT(got.size(), all.size());
    ASSERT_LE(got.size(), probedCut.packets.size());
    // Decode times are not compared. In `all` they come from sorting the pts of every frame of the
    // whole file, and a prefix need not sort to the same values.
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].bytes, all[i].bytes) << i;
        EXPECT_EQ(got[i].key, all[i].key) << i;
        EXPECT_EQ(got[i].presentation, all[i].presentation) << i;
    }
}

TEST_F(FfmpegMatroskaFile, AudioOnlyHasNoVideoStream)
{
    const std::filesystem::path file =
        MakeFfmpegFile("audio-only", "-f lavfi -i sine=d=1 -c:a pcm_s16le", "matroska", "mka");
    // With the default pick, a file with only an audio track fails with NoVideoStream rather than
    // opening the audio.
    EXPECT_EQ(ReadMatroskaFile(file).failure.error, OpenError::NoVideoStream);
}

// Audio blocks laced every way, with the durations that time their laces.
// ffprobe times laces without any stated duration by the codec's own frame
// durations, which only a decoder knows: no row has such laces.
struct LacedAudioCase {
    const char* name;
    MkvLacing lacing;
    // Zero means the track states no default duration (XiphSharingTheBlockDuration).
    uint64_t defaultDuration; // nanoseconds
    std::optional<uint64_t> blockDuration; // ticks
    // Nanoseconds per tick. DefaultDurationInCoarseTicks uses 3 ms, where a 10 ms default duration
    // is not a whole number of ticks.
    uint64_t timestampScale = 1'000'000;
};

void PrintTo(const LacedAudioCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each row gives every lace some stated time: the default duration, a block duration, or both.
// With both present, the block duration is what EbmlSharingTheBlockDurationOverTheDefault checks.
const LacedAudioCase kLacedCases[] = {
    {"XiphAtTheDefaultDuration", MkvLacing::Xiph, 10'000'000, std::nullopt},
    {"EbmlAtTheDefaultDuration", MkvLacing::Ebml, 10'000'000, std::nullopt},
    {"FixedAtTheDefaultDuration", MkvLacing::Fixed, 10'000'000, std::nullopt},
    {"XiphSharingTheBlockDuration", MkvLacing::Xiph, 0, 25},
    {"EbmlSharingTheBlockDurationOverTheDefault", MkvLacing::Ebml, 10'000'000, 7},
    {"DefaultDurationInCoarseTicks", MkvLacing::Xiph, 10'000'000, std::nullopt, 3'000'000},
};

class LacedAudioAgainstFfprobe : public testing::TestWithParam<LacedAudioCase> {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

// Builds one PCM audio track, writes it to a temp file, and checks each lace against ffprobe's
// packet for size, key flag and decode time.
TEST_P(LacedAudioAgainstFfprobe, PacketsAsFfprobeSplitsTheLaces)
{
    const LacedAudioCase& c = GetParam();
    MkvRecipe recipe;
    recipe.timestampScale = c.timestampScale;
    MkvTrack& track = recipe.tracks[0];
    // Matroska track type 2 is audio.
    track.type = 2;
    track.codecId = "A_PCM/INT/LIT";
    track.audio = MkvAudio{48000.0, std::nullopt, 8, 1, 16};
    track.defaultDuration = c.defaultDuration;
    // Three laced blocks (the fixed lacing's of equal sizes), then one of a lace.
    const bool fixed = c.lacing == MkvLacing::Fixed;
    MkvCluster cluster;
    // Blocks at timecodes 0, 40 and 80 ticks, then an unlaced block at 120; each carries the row's
    // block duration, if any.
    for (int16_t block = 0; block < 3; ++block) {
        MkvBlock b;
        b.timecode = static_cast<int16_t>(40 * block);
        b.lacing = c.lacing;
        b.frames = fixed ? std::vector<uint32_t>{960, 960, 960} : std::vector<uint32_t>{960, 900, 1000, 480};
        b.duration = c.blockDuration;
        cluster.blocks.push_back(b);
    }
    MkvBlock single;
    single.timecode = 120;
    single.duration = c.blockDuration;
    single.frames = {960};
    cluster.blocks.push_back(single);
    recipe.clusters = {cluster};
    // The recipe is built in memory and written to a temp file so that ffprobe can read it too.
    const std::vector<uint8_t> bytes = BuildMatroska(recipe);
    const std::filesystem::path file = TestTempPath(std::string("laced-") + c.name + ".mka");
    WriteFileBytes(file, bytes);

    // The first audio track, since the file has no video.
    const ReadResult r = ReadMatroskaFile(file, StreamPick::OfKind(StreamKind::Audio, 0));
    ASSERT_TRUE(r.stream) << static_cast<int>(r.failure.error);
    const ProbedStream probed = ProbeStreamPackets(file, "a:0");
    const std::vector<ReadFrame> ours = FramesOf(r.stream->frames);
    // Each lace must come out as one packet on both sides before the per-packet comparison.
    ASSERT_EQ(ours.size(), probed.packets.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        const TimedPacket& p = probed.packets[i];
        EXPECT_EQ(ours[i].bytes, p.size) << "packet " << i;
        EXPECT_EQ(ours[i].key, p.key) << "packet " << i;
        // Decode times are compared, so ffprobe must give a dts for every packet.
        ASSERT_TRUE(p.dts) << "packet " << i;
        // Both in seconds, compared exactly across the two time bases.
        const TimeBase& tb = r.stream->timeBase;
        // decode*scale/rate == dts*num/den, cross-multiplied in WideUint because the triple
        // products can pass 64 bits. For example, at 1 ms ticks and ffprobe's 1/1000, decode 40
        // gives 40*1*1000 on both sides.
        EXPECT_TRUE(WideUint{static_cast<uint64_t>(ours[i].decode)} * tb.scale * probed.timeBaseDen ==
                    WideUint{static_cast<uint64_t>(*p.dts)} * probed.timeBaseNum * tb.rate)
            << "packet " << i << " at " << ours[i].decode << " ticks, ffprobe's " << *p.dts;
    }
}

INSTANTIATE_TEST_SUITE_P(Lacing, LacedAudioAgainstFfprobe, testing::ValuesIn(kLacedCases),
                         [](const testing::TestParamInfo<LacedAudioCase>& i) { return std::string(i.param.name); });

} // namespace
