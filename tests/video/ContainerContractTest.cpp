// Every reader, opened through the one open, against the same expectations:
// the same picture made into each container gives ffprobe's packets frame for
// frame (count, size, key flag, decode time), the picture's size, the codec's
// name and the container's, and a stream that starts at 0 and ends after its
// last frame. A file is known by its bytes, never by its name.
#include "base/WideInt.h"
#include "tests/support/FfmpegFixtures.h"
#include "tests/support/TempDir.h"
#include "video/AviStream.h"
#include "video/OpenVideo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// H.264 with B-frames and an audio stream first: reordered frames, a second
// stream to pass over, and a rate that is not whole.
constexpr const char* kPicture = "-f lavfi -i sine=d=1 -f lavfi -i testsrc=size=64x48:rate=30000/1001 -t 1 "
                                 "-map 0:a -map 1:v -c:v libx264 -bf 2 -g 12 -c:a aac";

struct ContainerCase {
    const char* name;
    const char* muxer;
    const char* extension;
    const char* container;
    const char* probeArgs; // MP4's raw sample table, not its edit list's view
};

const ContainerCase kContainers[] = {
    {"Avi", "avi", "avi", "avi", ""},
    {"Mp4", "mp4", "mp4", "mp4", "-ignore_editlist 1"},
    {"Mov", "mov", "mov", "mov", "-ignore_editlist 1"},
    {"Matroska", "matroska", "mkv", "matroska", ""},
    {"Flv", "flv", "flv", "flv", ""},
    {"MpegTs", "mpegts", "ts", "mpegts", ""},
};

class ContainerContract : public ::testing::TestWithParam<ContainerCase> {};

TEST_P(ContainerContract, FramesAsFfprobeListsThem)
{
    ASSERT_TRUE(FfmpegAvailable());
    const ContainerCase& c = GetParam();
    const std::string args = std::string(kPicture) + (c.muxer == std::string("flv") ? " -ar 44100" : "");
    const std::filesystem::path file = MakeFfmpegFile(std::string("contract-") + c.name, args, c.muxer, c.extension);
    // The name says nothing: the same bytes under another extension open alike.
    const std::filesystem::path renamed = TestTempPath(std::string("contract-") + c.name + ".bin");
    std::filesystem::copy_file(file, renamed, std::filesystem::copy_options::overwrite_existing);

    const OpenedVideo opened = OpenVideo(renamed.c_str());
    ASSERT_TRUE(opened.stream) << static_cast<int>(opened.failure.error);
    const IVideoStream& video = *opened.stream;
    const VideoStreamInfo info = video.Info();
    EXPECT_EQ(ContainerName(info.container), c.container);
    EXPECT_EQ(info.codec.Name(), "h264");
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 48);

    const ProbedStream probed = ProbeTimedPackets(file, 0, c.probeArgs);
    ASSERT_EQ(info.frameCount, probed.packets.size());
    ASSERT_FALSE(probed.packets.empty());
    // Both sides in seconds over a common denominator: ticks × scale ÷ rate
    // against ffprobe's ticks × num ÷ den.
    const int64_t firstDts = probed.packets.front().dts.value_or(0);
    for (uint32_t f = 0; f < info.frameCount; ++f) {
        const TimedPacket& p = probed.packets[f];
        VideoFrame frame;
        ASSERT_TRUE(video.ReadFrame(f, frame)) << f;
        EXPECT_EQ(frame.bytes, p.size) << "frame " << f;
        EXPECT_EQ(frame.key, p.key) << "frame " << f;
        if (!p.dts || c.container == std::string("matroska"))
            continue; // Matroska gives presentation times only: its reader's own table covers them
        const WideUint ours = WideUint{video.FrameStart(f)} * info.timeBase.scale * probed.timeBaseDen;
        const WideUint theirs =
            WideUint{static_cast<uint64_t>(*p.dts - firstDts)} * probed.timeBaseNum * info.timeBase.rate;
        EXPECT_TRUE(ours == theirs) << "frame " << f << " starts at " << video.FrameStart(f) << " ticks";
    }
    EXPECT_EQ(video.FrameStart(0), 0u);
    EXPECT_GT(info.endTicks, video.FrameStart(info.frameCount - 1)) << "the last frame lasts";
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerContract, ::testing::ValuesIn(kContainers),
                         [](const auto& row) { return std::string(row.param.name); });

// The AVI stream reads AVI alone: a file of another container is no AVI file
// to it, though the opener opens it.
TEST(ContainerContractAvi, TheAviStreamReadsNoOtherContainer)
{
    ASSERT_TRUE(FfmpegAvailable());
    const std::filesystem::path file = MakeFfmpegFile("contract-window", kPicture, "matroska", "mkv");
    CAviStream avi;
    EXPECT_FALSE(avi.Open(file.c_str()));
    EXPECT_FALSE(avi.IsOpen());
    EXPECT_EQ(avi.GetOpenError().error, OpenError::NotVideo);
    EXPECT_TRUE(OpenVideo(file.c_str()).stream);
}

// A transport stream cut at any byte (a recording started late, a download
// resumed, a stray byte in front) opens, its packets found by their rhythm,
// with the frames ffprobe finds in the same bytes.
TEST(ContainerContractTs, ATransportStreamCutAtAnyByteOpens)
{
    ASSERT_TRUE(FfmpegAvailable());
    const std::filesystem::path whole = MakeFfmpegFile("contract-cut", kPicture, "mpegts", "ts");
    std::ifstream in(whole, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    for (const size_t cut : {1u, 4u, 100u, 187u, 189u, 1000u}) {
        const std::filesystem::path file = TestTempPath("contract-cut-" + std::to_string(cut) + ".ts");
        std::ofstream(file, std::ios::binary)
            .write(bytes.data() + cut, static_cast<std::streamsize>(bytes.size() - cut));
        const OpenedVideo opened = OpenVideo(file.c_str());
        ASSERT_TRUE(opened.stream) << "cut at " << cut << ": " << static_cast<int>(opened.failure.error);
        EXPECT_EQ(opened.stream->Info().frameCount, ProbeTimedPackets(file).packets.size()) << "cut at " << cut;
    }
}

struct RefusedCase {
    const char* name;
    std::vector<uint8_t> head;
    OpenError error;
    const char* format;
};

// The bytes of a literal, embedded zeros included, without its final zero.
template <size_t N>
std::vector<uint8_t> Bytes(const char (&text)[N])
{
    return {text, text + N - 1};
}

const RefusedCase kRefused[] = {
    {"Mxf", {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01}, OpenError::Unsupported, "MXF"},
    {"Asf", {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9}, OpenError::Unsupported, "ASF/WMV"},
    {"Ivf", Bytes("DKIF\0\0\x20\0VP80"), OpenError::Unsupported, "IVF"},
    {"ProgramStream", {0x00, 0x00, 0x01, 0xBA, 0x44, 0x00}, OpenError::Unsupported, "MPEG program stream"},
    {"Text", Bytes("meeting notes, not a video"), OpenError::NotVideo, ""},
    {"Wave", Bytes("RIFF\x24\0\0\0WAVEfmt "), OpenError::NotVideo, ""},
    {"GifIsNoTransportStream", Bytes("GIF89a\x01\0\x01\0"), OpenError::NotVideo, ""},
    {"Empty", {}, OpenError::NotVideo, ""},
};

class RefusedFormats : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFormats, AreRefusedAtOnceByWhatTheyAre)
{
    const RefusedCase& c = GetParam();
    const std::filesystem::path file = TestTempPath(std::string("refused-") + c.name + ".mp4");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.head.data()), static_cast<std::streamsize>(c.head.size()));
    const OpenedVideo opened = OpenVideo(file.c_str());
    EXPECT_FALSE(opened.stream);
    EXPECT_EQ(opened.failure.error, c.error);
    EXPECT_EQ(opened.failure.format, c.format);
}

INSTANTIATE_TEST_SUITE_P(Heads, RefusedFormats, ::testing::ValuesIn(kRefused),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
