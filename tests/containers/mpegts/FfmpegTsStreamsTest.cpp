// Transport streams written by ffmpeg with audio of every framed codec, with
// several programs, and two recordings joined: read by ReadMpegTs and
// compared with ffprobe's reading of the same files.
#include "base/FileReader.h"
#include "containers/mpegts/MpegTsReader.h"
#include "tests/support/FfmpegFixtures.h"
#include "tests/support/TsBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

ReadResult ReadFile(const std::filesystem::path& path, const StreamPick& pick)
{
    FileReader file;
    EXPECT_EQ(file.Open(path.c_str()), OpenError::None);
    return ReadMpegTs(file, pick);
}

int64_t StartTicks(const ParsedStream& s, size_t i)
{
    return s.frames.FirstDecodeTicks() + static_cast<int64_t>(s.frames.DecodeTicks(i));
}

class FfmpegTsStreams : public testing::Test {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

struct AudioCase {
    const char* name;
    const char* args; // inputs and codecs for `-f mpegts`
    uint32_t audioNumber;
    const char* codec;
    uint32_t sampleRate, channels;
};

void PrintTo(const AudioCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr const char* kTwoPrograms =
    "-f lavfi -i testsrc=d=2:r=25:s=64x48 -f lavfi -i sine=d=2:sample_rate=48000 "
    "-f lavfi -i testsrc2=d=2:r=10:s=64x48 -f lavfi -i sine=d=2:frequency=880:sample_rate=44100 "
    "-map 0:v -map 1:a -map 2:v -map 3:a -c:v libx264 -c:a:0 aac -c:a:1 ac3 -metadata:s:a:0 language=fra "
    "-program title=P1:st=2:st=3 -program title=P2:st=0:st=1";

// Rates where a frame is no whole number of 90 kHz ticks show how frames
// without a time of their own are placed.
const AudioCase kAudioCases[] = {
    {"AacAt44k", "-f lavfi -i sine=d=3:sample_rate=44100 -c:a aac", 0, "aac", 44100, 1},
    {"AacAt22kStereo", "-f lavfi -i sine=d=3:sample_rate=22050 -ac 2 -c:a aac", 0, "aac", 22050, 2},
    {"AacSixChannels", "-f lavfi -i sine=d=2 -ac 6 -c:a aac", 0, "aac", 44100, 6},
    {"Ac3At44k", "-f lavfi -i sine=d=3:sample_rate=44100 -c:a ac3", 0, "ac3", 44100, 1},
    {"Eac3At44kStereo", "-f lavfi -i sine=d=3:sample_rate=44100 -ac 2 -c:a eac3", 0, "eac3", 44100, 2},
    {"Mp2At44k", "-f lavfi -i sine=d=3:sample_rate=44100 -c:a mp2", 0, "mp2", 44100, 1},
    {"Mp2At16k", "-f lavfi -i sine=d=3:sample_rate=16000 -c:a mp2", 0, "mp2", 16000, 1},
    {"Mp3At22k", "-f lavfi -i sine=d=3:sample_rate=22050 -c:a libmp3lame", 0, "mp3", 22050, 1},
    {"Mp3At44kStereo", "-f lavfi -i sine=d=3:sample_rate=44100 -ac 2 -c:a libmp3lame", 0, "mp3", 44100, 2},
    {"AudioOfTheSecondProgram", kTwoPrograms, 1, "aac", 48000, 1},
};

class FfmpegTsAudio : public testing::TestWithParam<AudioCase> {
protected:
    void SetUp() override
    {
        if (!FfmpegAvailable())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed (scripts/deps.sh installs them)";
    }
};

void ExpectPacketsAsProbed(const std::filesystem::path& path, uint32_t audioNumber, const ParsedStream& audio)
{
    const ProbedStream probe = ProbeStreamPackets(path, "a:" + std::to_string(audioNumber));
    ASSERT_EQ(probe.timeBaseNum, 1u);
    ASSERT_EQ(probe.timeBaseDen, 90000u);
    ASSERT_EQ(audio.frames.Count(), probe.packets.size());
    for (size_t i = 0; i < probe.packets.size(); ++i) {
        const TimedPacket& p = probe.packets[i];
        SCOPED_TRACE("packet " + std::to_string(i));
        EXPECT_EQ(audio.frames.Bytes(i), p.size);
        EXPECT_EQ(audio.frames.Key(i), p.key);
        ASSERT_TRUE(p.dts.has_value());
        EXPECT_EQ(StartTicks(audio, i), *p.dts);
    }
}

TEST_P(FfmpegTsAudio, PacketsAsFfprobeListsThem)
{
    const AudioCase& c = GetParam();
    const std::filesystem::path path = MakeFfmpegFile(std::string("ts-audio-") + c.name, c.args, "mpegts", "ts");
    const ReadResult result = ReadFile(path, StreamPick::OfKind(StreamKind::Audio, c.audioNumber));
    ASSERT_TRUE(result.stream) << static_cast<int>(result.failure.error);
    const ParsedStream& audio = *result.stream;
    EXPECT_EQ(audio.codec.Name(), c.codec);
    EXPECT_EQ(audio.sampleRate, c.sampleRate);
    EXPECT_EQ(audio.channels, c.channels);
    EXPECT_EQ(audio.timeBase, (TimeBase{90000, 1}));
    EXPECT_FALSE(audio.cut);
    EXPECT_EQ(audio.discontinuities, 0u);
    ExpectPacketsAsProbed(path, c.audioNumber, audio);
}

INSTANTIATE_TEST_SUITE_P(Files, FfmpegTsAudio, testing::ValuesIn(kAudioCases),
                         [](const testing::TestParamInfo<AudioCase>& i) { return std::string(i.param.name); });

// AAC in LATM: ffmpeg writes it in LOAS, then copies it into a transport
// stream, whose stream type 0x11 says so.
TEST_F(FfmpegTsStreams, AacInLatm)
{
    const std::filesystem::path loas =
        MakeFfmpegFile("tone-latm", "-f lavfi -i sine=d=3:sample_rate=44100 -c:a aac", "latm", "latm");
    const std::filesystem::path path = MakeFfmpegFile("ts-latm", "-i " + loas.string() + " -c copy", "mpegts", "ts");
    const ReadResult result = ReadFile(path, StreamPick::OfKind(StreamKind::Audio, 0));
    ASSERT_TRUE(result.stream) << static_cast<int>(result.failure.error);
    EXPECT_EQ(result.stream->codec.Name(), "aac_latm");
    EXPECT_EQ(result.stream->sampleRate, 44100u);
    EXPECT_EQ(result.stream->channels, 1u);
    ExpectPacketsAsProbed(path, 0, *result.stream);
}

// ADTS frames from ffmpeg packed by hand into PES packets cut anywhere, so
// that frames straddle them: each PES timed as the first frame that starts in
// it, every third as (near) the frame its first byte lies in, every fifth not
// at all.
TEST_F(FfmpegTsStreams, FramesAcrossPesPacketsTimedAsFfprobeTimesThem)
{
    const std::filesystem::path adts =
        MakeFfmpegFile("tone-adts", "-f lavfi -i sine=d=2:sample_rate=44100 -c:a aac", "adts", "aac");
    std::ifstream in(adts, std::ios::binary);
    const std::vector<uint8_t> run((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<size_t> starts;
    for (size_t at = 0; at + 7 <= run.size();) {
        starts.push_back(at);
        at += size_t{run[at + 3] & 3u} << 11 | size_t{run[at + 4]} << 3 | run[at + 5] >> 5;
    }
    ASSERT_GT(starts.size(), 50u);
    const auto frameTicks = [](size_t frame) { return 126000 + frame * 1024 * 90000 / 44100; };

    TsWriter w;
    w.Pat(1, 0x1000);
    w.Pmt(0x1000, 1, {{0x0F, 0x100}});
    constexpr size_t kPesBytes = 333;
    for (size_t at = 0, pes = 0; at < run.size(); at += kPesBytes, ++pes) {
        TsWriter::Pes p;
        p.payload.assign(run.begin() + static_cast<ptrdiff_t>(at),
                         run.begin() + static_cast<ptrdiff_t>(std::min(run.size(), at + kPesBytes)));
        p.streamId = 0xC0;
        const auto firstStarting = std::lower_bound(starts.begin(), starts.end(), at);
        const auto holdingFirstByte = std::upper_bound(starts.begin(), starts.end(), at) - 1;
        // The time of the frame that holds the PES's first byte goes to the
        // frame after it, which must not start before that one: a few ticks on.
        if (pes % 5 != 4 && firstStarting != starts.end())
            p.pts = pes % 3 == 2 ? frameTicks(static_cast<size_t>(holdingFirstByte - starts.begin())) + 5
                                 : frameTicks(static_cast<size_t>(firstStarting - starts.begin()));
        w.PesPacket(0x100, p);
    }
    const std::filesystem::path path = adts.parent_path() / "ts-adts-across-pes.ts";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(w.Bytes().data()), static_cast<std::streamsize>(w.Bytes().size()));

    const ReadResult result = ReadFile(path, StreamPick::OfKind(StreamKind::Audio, 0));
    ASSERT_TRUE(result.stream);
    ExpectPacketsAsProbed(path, 0, *result.stream);
}

// Every stream of two programs, in ffprobe's order, with its kind, codec and
// language.
TEST_F(FfmpegTsStreams, StreamsOfTwoProgramsInFfprobesOrder)
{
    const std::filesystem::path path = MakeFfmpegFile("ts-two-programs", kTwoPrograms, "mpegts", "ts");
    const ReadResult result = ReadFile(path, 0);
    ASSERT_TRUE(result.stream);
    const std::vector<ProbedStreamInfo> probed = ProbeStreams(path);
    ASSERT_EQ(result.streams.size(), probed.size());
    for (size_t i = 0; i < probed.size(); ++i) {
        SCOPED_TRACE("stream " + std::to_string(i));
        EXPECT_EQ(StreamKindName(result.streams[i].kind), probed[i].kind);
        EXPECT_EQ(result.streams[i].codec.Name(), probed[i].codec);
        EXPECT_EQ(result.streams[i].language, probed[i].language);
    }
    // The first video is the first program's: the PAT lists P1 first.
    EXPECT_EQ(result.stream->frames.Count(), ProbeTimedPackets(path, 0).packets.size());
}

// Two recordings joined byte for byte: ffprobe gives the second's times as
// written, starting over; the reader carries them on from the first's.
TEST_F(FfmpegTsStreams, RecordingsJoinedCarryTimeOn)
{
    const std::string args = "-f lavfi -i testsrc=d=2:r=25:s=64x48 -f lavfi -i sine=d=2:sample_rate=48000 "
                             "-c:v libx264 -preset veryfast -bf 2 -g 12 -c:a aac";
    const std::filesystem::path part = MakeFfmpegFile("ts-join-part", args, "mpegts", "ts");
    const std::filesystem::path path = part.parent_path() / "ts-joined.ts";
    {
        std::ifstream in(part, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(path, std::ios::binary);
        out << bytes << bytes;
    }
    for (const char* selector : {"v:0", "a:0"}) {
        SCOPED_TRACE(selector);
        const bool video = selector[0] == 'v';
        const ReadResult result = ReadFile(path, StreamPick::OfKind(video ? StreamKind::Video : StreamKind::Audio, 0));
        ASSERT_TRUE(result.stream);
        const ParsedStream& s = *result.stream;
        EXPECT_EQ(s.discontinuities, 1u);
        const ProbedStream probe = ProbeStreamPackets(path, selector);
        ASSERT_EQ(s.frames.Count(), probe.packets.size());
        ASSERT_EQ(probe.packets.size() % 2, 0u);
        const size_t half = probe.packets.size() / 2;
        const int64_t step = *probe.packets[half - 1].dts - *probe.packets[half - 2].dts;
        // The second recording's first frame follows the first's last by
        // its step; every frame after keeps the second's own spacing.
        const int64_t carried = *probe.packets[half - 1].dts + step - *probe.packets[half].dts;
        for (size_t i = 0; i < probe.packets.size(); ++i) {
            SCOPED_TRACE("packet " + std::to_string(i));
            EXPECT_EQ(s.frames.Bytes(i), probe.packets[i].size);
            EXPECT_EQ(s.frames.Key(i), probe.packets[i].key);
            EXPECT_EQ(StartTicks(s, i), *probe.packets[i].dts + (i < half ? 0 : carried));
        }
    }
}

} // namespace
