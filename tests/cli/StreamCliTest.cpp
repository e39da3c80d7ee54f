// Every stream of a file through the real program: --stream as ffprobe users
// name streams, --info's list of streams, an audio stream's statistics, the
// words for a stream the file lacks, and --stats --stream all, whose figures
// must add up to the file: its bytes are its streams' payload and the
// container's own.
#include "cli/CommandLine.h"
#include "tests/cli/CliRun.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/FfmpegFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct PickCase {
    const char* text;
    std::optional<StreamPick> pick;
};

const PickCase kPicks[] = {
    {"v:1", StreamPick::OfKind(StreamKind::Video, 1)},
    {"a:0", StreamPick::OfKind(StreamKind::Audio, 0)},
    {"s:2", StreamPick::OfKind(StreamKind::Subtitle, 2)},
    {"d:0", StreamPick::OfKind(StreamKind::Data, 0)},
    {"index:3", StreamPick::AtIndex(3)},
    {"7", StreamPick(7)}, // as scripts have always meant it: the 8th video stream
    {"x:1", std::nullopt},
    {"v:", std::nullopt},
    {"a:-1", std::nullopt},
    {"index:", std::nullopt},
    {"a:1.5", std::nullopt},
    {"", std::nullopt},
};

TEST(StreamPickText, NamesStreamsAsFfprobeUsersTypeThem)
{
    for (const PickCase& c : kPicks)
        EXPECT_EQ(ParseStreamPick(c.text), c.pick) << "'" << c.text << "'";
}

constexpr uint32_t kFrames = 6;
constexpr uint32_t kAudioChunk = 100; // 8-bit mono PCM at 8000 Hz: 100 samples a chunk

// Six MJPEG frames at 25 fps behind an audio stream, as stream 1.
const fs::path& AudioFirst()
{
    static const fs::path path = [] {
        const fs::path made = TempPath("audio-first.avi");
        AviRecipe recipe;
        recipe.frames = MakeFrames(kFrames, 3);
        recipe.audioFirst = true;
        recipe.audioChunkSize = kAudioChunk;
        WriteAviFile(recipe, made);
        return made;
    }();
    return path;
}

uint64_t VideoBytes()
{
    uint64_t bytes = 0;
    for (const FrameRecipe& frame : MakeFrames(kFrames, 3))
        bytes += frame.size;
    return bytes;
}

json RunJson(const std::string& args)
{
    const RunResult run = RunReport(args);
    EXPECT_EQ(run.status, 0) << args << "\n" << run.err;
    return json::parse(run.out);
}

TEST(StreamCli, InfoListsEveryStreamAfterTheVideoStreamsFields)
{
    const json info = RunJson("--info --format json " + AudioFirst().string());
    EXPECT_EQ(info["codec"], "mjpeg");
    EXPECT_EQ(info["frames"], kFrames);
    ASSERT_EQ(info["streams"].size(), 2u);
    EXPECT_EQ(info["streams"][0], json::parse(R"({"index": 0, "kind": "audio", "codec": "pcm_u8",
                                                  "sample_rate": 8000, "channels": 1})"));
    EXPECT_EQ(info["streams"][1],
              json::parse(R"({"index": 1, "kind": "video", "codec": "mjpeg", "width": 320, "height": 240})"));
}

TEST(StreamCli, AnAudioStreamHasItsFiguresAndNoGops)
{
    for (const char* name : {"a:0", "index:0"}) {
        const json stats = RunJson(std::string("--stats --format json --stream ") + name + " " + AudioFirst().string());
        EXPECT_EQ(stats["frames"], kFrames) << name;
        EXPECT_EQ(stats["key_frames"], kFrames) << name;
        EXPECT_EQ(stats["total_bytes"], kFrames * kAudioChunk) << name;
        EXPECT_EQ(stats["duration_s"], 0.075) << name << ": 600 samples at 8000 Hz";
        EXPECT_TRUE(stats["gop_count"].is_null()) << name;
        EXPECT_TRUE(stats["gop_average"].is_null()) << name;
    }
    // A bare number is still the N-th video stream.
    EXPECT_EQ(RunJson("--stats --format json --stream 0 " + AudioFirst().string())["total_bytes"], VideoBytes());
}

TEST(StreamCli, AStreamTheFileLacksIsNamedWithWhatItHas)
{
    const struct {
        const char* stream;
        const char* says;
    } cases[] = {
        {"v:1", "no stream v:1: it has 1 video stream"},
        {"a:3", "no stream a:3: it has 1 audio stream"},
        {"s:0", "no subtitle stream"},
        {"index:2", "no stream index:2: it has 2 streams"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunReport(std::string("--info --stream ") + c.stream + " " + AudioFirst().string());
        EXPECT_EQ(run.status, 1) << c.stream;
        EXPECT_EQ(run.err, "quorvel-report: " + AudioFirst().string() + ": " + c.says + "\n");
        EXPECT_EQ(run.out, "") << c.stream;
    }
}

TEST(StreamCli, EveryStreamAndTheWholeFileAddUp)
{
    const json stats = RunJson("--stats --stream all --format json " + AudioFirst().string());
    ASSERT_EQ(stats["streams"].size(), 2u);
    EXPECT_EQ(stats["streams"][0]["kind"], "audio");
    EXPECT_EQ(stats["streams"][0]["total_bytes"], kFrames * kAudioChunk);
    EXPECT_EQ(stats["streams"][1]["kind"], "video");
    EXPECT_EQ(stats["streams"][1]["total_bytes"], VideoBytes());
    const uint64_t file = fs::file_size(AudioFirst());
    EXPECT_EQ(stats["file_bytes"], file);
    EXPECT_EQ(stats["payload_bytes"], kFrames * kAudioChunk + VideoBytes());
    EXPECT_EQ(stats["container_bytes"], file - kFrames * kAudioChunk - VideoBytes());
    // The video lasts 0.240 s, the audio 0.075 s; both start at 0.
    EXPECT_EQ(stats["duration_s"], 0.24);
    const RunResult alone = RunReport("--stream all " + AudioFirst().string());
    EXPECT_EQ(alone.status, 2) << "--stream all is for --stats";
}

// Real files of every container: the payload is what ffprobe lists of every
// stream, and the whole file is at least as busy as its video alone.
TEST(StreamCli, EveryStreamOfARealFile)
{
    ASSERT_TRUE(FfmpegAvailable());
    const struct {
        const char* muxer;
        const char* extension;
        const char* codecs;
    } files[] = {{"avi", "avi", "-c:v mpeg4 -c:a libmp3lame"},
                 {"mp4", "mp4", "-c:v libx264 -c:a aac"},
                 {"matroska", "mkv", "-c:v libx264 -c:a libopus"},
                 {"mpegts", "ts", "-c:v libx264 -c:a aac"},
                 {"flv", "flv", "-c:v libx264 -c:a aac -ar 44100"}};
    for (const auto& f : files) {
        const fs::path file =
            MakeFfmpegFile(std::string("every-stream-") + f.extension,
                           std::string("-f lavfi -i testsrc=size=64x48:rate=25 -f lavfi -i sine -t 2 ") + f.codecs,
                           f.muxer, f.extension);
        const json stats = RunJson("--stats --stream all --format json " + file.string());
        uint64_t probed = 0;
        for (const char* stream : {"v:0", "a:0"})
            for (const TimedPacket& packet : ProbeStreamPackets(file, stream).packets)
                probed += packet.size;
        EXPECT_EQ(stats["payload_bytes"], probed) << f.muxer;
        EXPECT_EQ(stats["file_bytes"], fs::file_size(file)) << f.muxer;
        ASSERT_EQ(stats["streams"].size(), 2u) << f.muxer;
        EXPECT_GE(stats["peak_kbps"].get<double>(), stats["streams"][0]["average_kbps"].get<double>()) << f.muxer;
    }
}

} // namespace
