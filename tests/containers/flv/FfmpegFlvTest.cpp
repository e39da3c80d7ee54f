// FLV files written by ffmpeg, and hand-made ones of codecs ffmpeg cannot
// encode, read by the reader and compared packet by packet with ffprobe's
// reading of the same file: the video, and the audio of every format ffmpeg
// writes.
#include "tests/containers/flv/FlvReadBack.h"
#include "tests/support/FfmpegFixtures.h"
#include "tests/support/FlvBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace flvfix;

// One ffmpeg-made file: args are the ffmpeg options, followed by the codec, frame size and nominal
// rate that the reader must report.
struct FfmpegCase {
    const char* name;
    const char* args;
    CodecId codec;
    int32_t width, height;
    FrameRate rate;
};

const FfmpegCase kCases[] = {
    {"H264WithBFrames",
     "-f lavfi -i testsrc=d=2:r=25:s=64x48 -c:v libx264 -preset veryfast -bf 2 -g 10",
     CodecId::H264,
     64,
     48,
     {25, 1}},
    {"SorensonH263", "-f lavfi -i testsrc=d=2:r=25:s=128x96 -c:v flv1 -g 12", CodecId::SorensonH263, 128, 96, {25, 1}},
    {"AudioAndVideo",
     "-f lavfi -i testsrc=d=2:r=25:s=64x48 -f lavfi -i sine=d=2 -c:v libx264 -preset veryfast -c:a libmp3lame",
     CodecId::H264,
     64,
     48,
     {25, 1}},
    {"Ntsc", "-f lavfi -i testsrc=d=1:r=30000/1001:s=128x96 -c:v flv1", CodecId::SorensonH263, 128, 96, {30000, 1001}},
};

void PrintTo(const FfmpegCase& c, std::ostream* os)
{
    *os << c.name;
}

// Turns ffprobe's packets, in order, into frames to compare with the reader's. It throws if a
// packet lacks either time, because both times take part in the comparison.
std::vector<SeenFrame> AsFrames(const ProbedStream& probed)
{
    std::vector<SeenFrame> frames;
    for (const TimedPacket& p : probed.packets) {
        if (!p.dts || !p.pts)
            throw std::runtime_error("ffprobe gave a packet without times");
        frames.push_back({p.size, p.key, *p.dts, *p.pts});
    }
    return frames;
}

class FfmpegFlv : public testing::TestWithParam<FfmpegCase> {
protected:
    // Skips every case when ffmpeg or ffprobe cannot be run.
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

TEST_P(FfmpegFlv, FramesMatchFfprobePackets)
{
    const FfmpegCase& c = GetParam();
    const std::filesystem::path file = MakeFfmpegFile(c.name, c.args, "flv", "flv");
    const ProbedStream probed = ProbeTimedPackets(file);
    // A 1/1000 time base means ffprobe's times are milliseconds, the FLV tag unit, so they compare
    // directly with the reader's.
    ASSERT_EQ(probed.timeBaseNum, 1u);
    ASSERT_EQ(probed.timeBaseDen, 1000u);

    const ReadResult r = ReadFlvFile(file);
    ASSERT_TRUE(r.stream);
    // Whole lists are compared in order: any missing, extra or reordered packet fails.
    EXPECT_EQ(FramesOf(*r.stream), AsFrames(probed));
    EXPECT_EQ(r.stream->codec.id, c.codec);
    EXPECT_EQ(r.stream->width, c.width);
    EXPECT_EQ(r.stream->height, c.height);
    EXPECT_EQ(r.stream->nominalRate, c.rate);
    // A complete file must not be reported as cut.
    EXPECT_FALSE(r.stream->cut);
}

INSTANTIATE_TEST_SUITE_P(Codecs, FfmpegFlv, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FfmpegCase>& i) { return std::string(i.param.name); });

TEST_F(FfmpegFlv, CutShortKeepsTheCompleteFramesBeforeTheCut)
{
    const std::filesystem::path whole = MakeFfmpegFile(
        "to-cut", "-f lavfi -i testsrc=d=2:r=25:s=64x48 -c:v libx264 -preset veryfast -bf 2 -g 10", "flv", "flv");
    std::vector<SeenFrame> all = AsFrames(ProbeTimedPackets(whole));
    // Keeps the first 60 percent of the file's bytes, which ends it partway through the tags.
    const std::filesystem::path cut = TruncatedCopy(whole, "cut", std::filesystem::file_size(whole) * 6 / 10);

    const ReadResult r = ReadFlvFile(cut);
    ASSERT_TRUE(r.stream);
    EXPECT_TRUE(r.stream->cut);
    const std::vector<SeenFrame> frames = FramesOf(*r.stream);
    ASSERT_GT(frames.size(), 0u);
    // The cut must drop some frames but keep at least one.
    ASSERT_LT(frames.size(), all.size());
    // The frames read from the cut file must be exactly the leading frames ffprobe saw in the
    // whole file.
    all.resize(frames.size());
    EXPECT_EQ(frames, all);
}

struct FfmpegAudioCase {
    const char* name;
    const char* args; // the codec and its options, after a tone's input
    const char* codec;
    uint32_t sampleRate, channels;
};

void PrintTo(const FfmpegAudioCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each audio format ffmpeg writes to FLV, with the codec name, rate and channel count that the
// reader must report.
const FfmpegAudioCase kAudioCases[] = {
    {"AacMono", "-c:a aac -ar 44100", "aac", 44100, 1},
    {"AacStereo", "-c:a aac -ar 22050 -ac 2", "aac", 22050, 2},
    {"Mp3", "-c:a libmp3lame -ar 22050", "mp3", 22050, 1},
    {"Pcm16", "-c:a pcm_s16le -ar 11025", "pcm_s16le", 11025, 1},
    {"Pcm8Stereo", "-c:a pcm_u8 -ar 44100 -ac 2", "pcm_u8", 44100, 2},
    {"AdpcmSwf", "-c:a adpcm_swf -ar 22050", "adpcm_swf", 22050, 1},
    {"Nellymoser16k", "-c:a nellymoser -ar 16000", "nellymoser", 16000, 1},
    {"Nellymoser8k", "-c:a nellymoser -ar 8000", "nellymoser", 8000, 1},
    {"Nellymoser22k", "-c:a nellymoser -ar 22050", "nellymoser", 22050, 1},
    {"Speex", "-c:a libspeex -ar 16000", "speex", 16000, 1},
    {"Alaw", "-c:a pcm_alaw -ar 8000", "pcm_alaw", 8000, 1},
    {"Mulaw", "-c:a pcm_mulaw -ar 8000", "pcm_mulaw", 8000, 1},
};

class FfmpegFlvAudio : public testing::TestWithParam<FfmpegAudioCase> {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

TEST_P(FfmpegFlvAudio, PacketsMatchFfprobes)
{
    const FfmpegAudioCase& c = GetParam();
    const std::filesystem::path file =
        MakeFfmpegFile(std::string("audio-") + c.name, std::string("-f lavfi -i sine=d=1 ") + c.args, "flv", "flv");
    // Probes only the first audio stream, matching the reader's pick of audio stream 0.
    const ProbedStream probed = ProbeStreamPackets(file, "a:0");
    ASSERT_EQ(probed.timeBaseDen, 1000u);

    const ReadResult r = ReadFlvFile(file, StreamPick::OfKind(StreamKind::Audio, 0));
    ASSERT_TRUE(r.stream) << static_cast<int>(r.failure.error);
    EXPECT_EQ(r.stream->kind, StreamKind::Audio);
    EXPECT_EQ(r.stream->codec.Name(), c.codec);
    EXPECT_EQ(r.stream->sampleRate, c.sampleRate);
    EXPECT_EQ(r.stream->channels, c.channels);
    EXPECT_EQ(FramesOf(*r.stream), AsFrames(probed));
    // The file holds only audio, so exactly one stream is listed.
    EXPECT_EQ(r.streams.size(), 1u);
    // The default pick asks for video, so an audio-only file fails with NoVideoStream.
    EXPECT_EQ(ReadFlvFile(file).failure.error, OpenError::NoVideoStream);
}

INSTANTIATE_TEST_SUITE_P(Codecs, FfmpegFlvAudio, testing::ValuesIn(kAudioCases),
                         [](const testing::TestParamInfo<FfmpegAudioCase>& i) { return std::string(i.param.name); });

// The streams in ffprobe's order, by index as by kind.
TEST_F(FfmpegFlv, StreamsByIndexAreFfprobes)
{
    // Audio is mapped before video, so index 0 is the audio stream and index 1 the video in
    // ffprobe's order.
    const std::filesystem::path file = MakeFfmpegFile(
        "audio-and-video",
        "-f lavfi -i sine=d=1 -f lavfi -i testsrc=d=1:r=25:s=64x48 -map 0:a -map 1:v -c:a aac -c:v flv1", "flv", "flv");
    for (uint32_t index = 0; index < 2; ++index) {
        const ReadResult r = ReadFlvFile(file, StreamPick::AtIndex(index));
        ASSERT_TRUE(r.stream) << index;
        EXPECT_EQ(FramesOf(*r.stream), AsFrames(ProbeStreamPackets(file, std::to_string(index)))) << index;
        EXPECT_EQ(r.streams.size(), 2u);
    }
    // An index past both streams fails with the same error as a missing video stream.
    EXPECT_EQ(ReadFlvFile(file, StreamPick::AtIndex(2)).failure.error, OpenError::NoVideoStream);
}

// Codecs and tags ffmpeg does not write, made by hand and read by ffprobe too.
struct BuiltCase {
    const char* name;
    std::function<void(FlvWriter&)> body;
};

void PrintTo(const BuiltCase& c, std::ostream* os)
{
    *os << c.name;
}

// Hand-made tag sequences, each then read by both the reader and ffprobe.
const BuiltCase kBuiltCases[] = {
    {"Vp6",
     [](FlvWriter& w) {
         for (uint32_t i = 0; i < 6; ++i)
             w.Video(i * 40, Vp6Header(i % 3 == 0 ? kKey : kInter, kVp6), 10 + i);
     }},
    {"Vp6Alpha",
     [](FlvWriter& w) {
         for (uint32_t i = 0; i < 6; ++i)
             w.Video(i * 33, Vp6Header(i == 0 ? kKey : kInter, kVp6Alpha), 20 + 3 * i);
     }},
    {"H263WithCommandsEmptyAndFilteredTags",
     [](FlvWriter& w) {
         // Mixes a command frame, a tag with no body, a filtered tag and an audio tag among
         // ordinary frames. The reader's frames must match whatever ffprobe reports for the video.
         w.Video(0, ClassicHeader(kKey, kH263), 20);
         w.Video(20, ClassicHeader(kCommand, kH263), 1);
         w.Tag(kVideo, 30, {});
         w.Video(40, ClassicHeader(kDisposable, kH263), 0);
         w.Tag(kVideo | kFilterBit, 60, FlvBytes().Append(ClassicHeader(kInter, kH263)).Zeros(23));
         w.Audio(70, 50);
         w.Video(80, ClassicHeader(kDisposable, kH263), 24);
     }},
};

class BuiltFlv : public testing::TestWithParam<BuiltCase> {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

TEST_P(BuiltFlv, FramesMatchFfprobePackets)
{
    const BuiltCase& c = GetParam();
    // The file header is written before the case's tags, then the whole image goes to a temp file
    // named after the case.
    MemorySink sink;
    FlvWriter w(sink);
    w.FileHeader();
    c.body(w);
    const std::filesystem::path file = TestTempPath(std::string(c.name) + ".flv");
    WriteFileBytes(file, sink.Bytes());

    const ReadResult r = ReadFlvFile(file);
    ASSERT_TRUE(r.stream);
    // The reader's frames are compared with ffprobe's timed packets of the same hand-made file.
    EXPECT_EQ(FramesOf(*r.stream), AsFrames(ProbeTimedPackets(file)));
}

INSTANTIATE_TEST_SUITE_P(ByHand, BuiltFlv, testing::ValuesIn(kBuiltCases),
                         [](const testing::TestParamInfo<BuiltCase>& i) { return std::string(i.param.name); });

} // namespace
