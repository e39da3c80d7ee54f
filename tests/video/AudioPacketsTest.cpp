// Audio streams, opened through the one open, against ffprobe's packets:
// count, size, key flag and decode time, in every container that carries the
// codec, with a second audio track and a file whose first track is audio.
#include "base/WideInt.h"
#include "tests/support/FfmpegFixtures.h"
#include "video/OpenVideo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

constexpr const char* kVideo = "-f lavfi -i testsrc=size=64x48:rate=25 ";
constexpr const char* kTone = "-f lavfi -i sine=frequency=440:sample_rate=48000 ";

struct AudioCase {
    const char* name;
    const char* args; // ffmpeg's inputs and codecs
    const char* muxer;
    const char* extension;
    uint32_t audioNumber; // which audio stream is compared
    const char* codec; // our name for it
    uint32_t sampleRate, channels;
};

const AudioCase kCases[] = {
    {"AacInMp4", "-t 2 -c:v libx264 -c:a aac", "mp4", "mp4", 0, "aac", 48000, 1},
    {"AacInMpegTs", "-t 2 -c:v libx264 -c:a aac", "mpegts", "ts", 0, "aac", 48000, 1},
    {"AacInMatroska", "-t 2 -c:v libx264 -c:a aac", "matroska", "mkv", 0, "aac", 48000, 1},
    {"AacInFlv", "-t 2 -c:v libx264 -c:a aac -ar 44100", "flv", "flv", 0, "aac", 44100, 1},
    {"OpusInWebm", "-t 2 -c:v libvpx -c:a libopus", "webm", "webm", 0, "opus", 48000, 1},
    {"VorbisInWebm", "-t 2 -c:v libvpx -c:a libvorbis", "webm", "webm", 0, "vorbis", 48000, 1},
    {"Ac3InMpegTs", "-t 2 -c:v libx264 -c:a ac3", "mpegts", "ts", 0, "ac3", 48000, 1},
    {"Mp2InMpegTs", "-t 2 -c:v libx264 -c:a mp2", "mpegts", "ts", 0, "mp2", 48000, 1},
    {"Mp3InMpegTs", "-t 2 -c:v libx264 -c:a libmp3lame -ar 22050", "mpegts", "ts", 0, "mp3", 22050, 1},
    {"Mp3InAvi", "-t 2 -c:v mpeg4 -c:a libmp3lame", "avi", "avi", 0, "mp3", 48000, 1},
    {"PcmInAvi", "-t 2 -c:v mpeg4 -c:a pcm_s16le", "avi", "avi", 0, "pcm_s16le", 48000, 1},
    {"PcmInMov", "-t 2 -c:v mpeg4 -c:a pcm_s16le", "mov", "mov", 0, "pcm_s16le", 48000, 1},
    {"SecondTrackInMatroska", "-t 2 -map 0:v -map 1:a -map 1:a -c:v libx264 -c:a:0 aac -c:a:1 libopus", "matroska",
     "mkv", 1, "opus", 48000, 1},
    {"SecondTrackInMp4", "-t 2 -map 0:v -map 1:a -map 1:a -c:v libx264 -c:a aac -ac:a:1 2", "mp4", "mp4", 1, "aac",
     48000, 2},
};

void PrintTo(const AudioCase& c, std::ostream* os)
{
    *os << c.name;
}

class AudioPackets : public ::testing::TestWithParam<AudioCase> {};

TEST_P(AudioPackets, AsFfprobeListsThem)
{
    ASSERT_TRUE(FfmpegAvailable());
    const AudioCase& c = GetParam();
    const std::filesystem::path file =
        MakeFfmpegFile(std::string("audio-") + c.name, std::string(kVideo) + kTone + c.args, c.muxer, c.extension);
    const OpenedVideo opened = OpenVideo(file.c_str(), StreamPick::OfKind(StreamKind::Audio, c.audioNumber));
    ASSERT_TRUE(opened.stream) << static_cast<int>(opened.failure.error);
    const IVideoStream& audio = *opened.stream;
    const VideoStreamInfo info = audio.Info();
    EXPECT_EQ(info.kind, StreamKind::Audio);
    EXPECT_EQ(info.codec.Name(), c.codec);
    EXPECT_EQ(info.sampleRate, c.sampleRate);
    EXPECT_EQ(info.channels, c.channels);

    const ProbedStream probed = ProbeStreamPackets(file, "a:" + std::to_string(c.audioNumber));
    ASSERT_EQ(info.frameCount, probed.packets.size());
    ASSERT_TRUE(info.timeBase.HasRate());
    const int64_t firstDts = probed.packets.empty() ? 0 : probed.packets[0].dts.value_or(0);
    for (uint32_t f = 0; f < info.frameCount; ++f) {
        const TimedPacket& p = probed.packets[f];
        VideoFrame frame;
        ASSERT_TRUE(audio.ReadFrame(f, frame));
        EXPECT_EQ(frame.bytes, p.size) << "packet " << f;
        EXPECT_EQ(frame.key, p.key) << "packet " << f;
        ASSERT_TRUE(p.dts) << "packet " << f;
        // Both starts in seconds, compared exactly across the two time bases.
        const WideUint ours = WideUint{audio.FrameStart(f)} * info.timeBase.scale * probed.timeBaseDen;
        const WideUint theirs =
            WideUint{static_cast<uint64_t>(*p.dts - firstDts)} * probed.timeBaseNum * info.timeBase.rate;
        EXPECT_TRUE(ours == theirs) << "packet " << f << " starts at " << audio.FrameStart(f) << " ticks";
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, AudioPackets, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A file whose first track is audio: "v:0" is still its video, "0" (a bare
// number) its first video stream as scripts have always meant, and the index
// of all its streams names the audio.
TEST(AudioFirst, StreamsAreNamedAsFfprobeNamesThem)
{
    ASSERT_TRUE(FfmpegAvailable());
    const std::filesystem::path file = MakeFfmpegFile(
        "audio-first", std::string(kTone) + kVideo + "-t 1 -map 0:a -map 1:v -c:v libx264 -c:a aac", "mp4", "mp4");
    const OpenedVideo byIndex = OpenVideo(file.c_str(), StreamPick::AtIndex(0));
    ASSERT_TRUE(byIndex.stream);
    EXPECT_EQ(byIndex.stream->Info().kind, StreamKind::Audio);
    const OpenedVideo video = OpenVideo(file.c_str(), 0);
    ASSERT_TRUE(video.stream);
    EXPECT_EQ(video.stream->Info().kind, StreamKind::Video);
    EXPECT_EQ(video.stream->Info().frameCount, ProbeTimedPackets(file).packets.size());
    EXPECT_EQ(OpenVideo(file.c_str(), StreamPick::AtIndex(2)).failure.error, OpenError::NoVideoStream);
}

} // namespace
