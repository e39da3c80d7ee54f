/*
 * Tests ReadStreamFrameTypes, which reads every frame's type in a pass of its own and asks a
 * progress callback with done and total bytes whether to go on. A callback that returns false ends
 * the pass with no types at all, and the callback is not called again. An uninterrupted pass must
 * equal, frame for frame, the types of an OpenVideo asked for types. The container readers that
 * walk a whole file are held to the same stop.
 */
#include "base/FileReader.h"
#include "containers/flv/FlvReader.h"
#include "containers/matroska/MatroskaReader.h"
#include "containers/mpegts/MpegTsReader.h"
#include "tests/support/FfmpegFixtures.h"
#include "video/OpenVideo.h"
#include "video/StreamFrameTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One file to make, and the report at which to stop.
struct Case {
    const char* name;
    const char* source; // ffmpeg's input and length
    const char* muxer;
    const char* extension;
    int stopAtReport; // the progress report that says stop, counted from 1
};

// 2 seconds at 25 fps: 50 frames.
constexpr const char* kShort = "-f lavfi -i testsrc2=size=64x48:rate=25 -t 2 ";
// More frames than one report covers, so that a stop lands part way.
constexpr const char* kLong = "-f lavfi -i testsrc2=size=32x32:rate=25 -t 200 ";
// -bf 2 gives the B-frames that the uninterrupted test requires to be typed.
constexpr const char* kH264BFrames = "-c:v libx264 -bf 2 -g 24";

std::string Make(const Case& c)
{
    return MakeFfmpegFile(std::string("stream_types_") + c.name, std::string(c.source) + kH264BFrames, c.muxer,
                          c.extension)
        .string();
}

class StreamFrameTypesTest : public ::testing::TestWithParam<Case> {};

TEST_P(StreamFrameTypesTest, StopsWhenProgressSaysSoAndClaimsNoTypes)
{
    if (!FfmpegAvailable())
        GTEST_SKIP() << "ffmpeg not found";
    const std::string file = Make(GetParam());
    // The last report's values, compared once the pass has returned.
    int reports = 0;
    uint64_t lastDone = 0, lastTotal = 0;
    const auto types = ReadStreamFrameTypes(file, 0, [&](uint64_t done, uint64_t total) {
        ++reports;
        lastDone = done;
        lastTotal = total;
        // Goes on while fewer than stopAtReport reports have come: with 2 the first call returns
        // true and the second returns false.
        return reports < GetParam().stopAtReport;
    });
    // A stopped pass gives no partial list.
    EXPECT_FALSE(types);
    EXPECT_EQ(reports, GetParam().stopAtReport); // not asked again once stopped
    // The stop came before the whole file was read.
    EXPECT_LT(lastDone, lastTotal);
}

TEST_P(StreamFrameTypesTest, UninterruptedGivesTheTypesOfTheTypedOpen)
{
    if (!FfmpegAvailable())
        GTEST_SKIP() << "ffmpeg not found";
    const std::string file = Make(GetParam());
    int reports = 0;
    const auto types = ReadStreamFrameTypes(file, 0, [&](uint64_t, uint64_t) {
        ++reports;
        return true;
    });
    ASSERT_TRUE(types);
    // At least as many reports as the stopping case needed, so the stop it tests falls on a report
    // that a full pass also makes.
    EXPECT_GE(reports, GetParam().stopAtReport); // told along the way, as a stopped read was
    const OpenedVideo typed = OpenVideo(file.c_str(), 0, true);
    ASSERT_TRUE(typed.stream);
    const uint32_t count = typed.stream->Info().frameCount;
    ASSERT_EQ(types->size(), count);
    size_t bFrames = 0;
    for (uint32_t frame = 0; frame < count; ++frame) {
        VideoFrame data;
        ASSERT_TRUE(typed.stream->ReadFrame(frame, data));
        EXPECT_EQ((*types)[frame], data.type) << "frame " << frame;
        bFrames += data.type == FrameType::B ? 1 : 0;
    }
    EXPECT_GT(bFrames, 0u); // the file's B-frames were typed, not left unknown
}

INSTANTIATE_TEST_SUITE_P(Containers, StreamFrameTypesTest,
                         ::testing::Values(Case{"Mp4AtTheFirstReport", kShort, "mp4", "mp4", 1},
                                           Case{"AviThroughItsService", kShort, "avi", "avi", 1},
                                           Case{"MkvAtTheFirstReport", kShort, "matroska", "mkv", 1},
                                           Case{"TsDuringItsWalk", kShort, "mpegts", "ts", 1},
                                           Case{"Flv", kShort, "flv", "flv", 1},
                                           Case{"Mp4PartWay", kLong, "mp4", "mp4", 2}),
                         [](const auto& row) { return std::string(row.param.name); });

// The readers that walk a whole file ask along the way whether to go on, and
// give no video once told to stop.
struct WalkCase {
    const char* muxer;
    const char* extension;
    ContainerReader read;
};

TEST(ReaderWalkTest, StopsWhenProgressSaysSo)
{
    if (!FfmpegAvailable())
        GTEST_SKIP() << "ffmpeg not found";
    for (const WalkCase& c : {WalkCase{"matroska", "mkv", ReadMatroska}, WalkCase{"flv", "flv", ReadFlv},
                              WalkCase{"mpegts", "ts", ReadMpegTs}}) {
        const auto path = MakeFfmpegFile(std::string("walk_") + c.extension, std::string(kShort) + kH264BFrames,
                                         c.muxer, c.extension);
        FileReader file;
        ASSERT_EQ(file.Open(path.c_str()), OpenError::None) << c.muxer;
        // Read first without a callback, so that the failure below can come only from the stop.
        ASSERT_TRUE(c.read(file, 0, {}).stream) << c.muxer;
        int reports = 0;
        ReadOptions options;
        options.progress = [&](uint64_t done, uint64_t total) {
            ++reports;
            EXPECT_LE(done, total) << c.muxer;
            // Stops at the first report.
            return false;
        };
        EXPECT_FALSE(c.read(file, 0, options).stream) << c.muxer;
        // Exactly one report: once told to stop, the reader asks no more.
        EXPECT_EQ(reports, 1) << c.muxer;
    }
}

} // namespace
