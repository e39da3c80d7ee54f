/*
 * Checks that a file opened with frame types asked for gives each frame the picture type a decoder
 * reports for it. ffmpeg makes each file; ProbeTimedPackets lists its stored packets with their
 * byte positions, and ProbeFramePictureTypes gives the decoder's I, P or B letter for each
 * position, so a frame and its decoded type meet by where the frame sits in the file. The
 * parameterised cases run this over codecs and containers. The unindexed AVI cases instead check
 * that key flags found by a scan are exactly the decoder's intra frames.
 */
#include "tests/support/FfmpegFixtures.h"
#include "video/OpenVideo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// One file to make: its name, its ffmpeg input, its encoder arguments and its muxer and extension.
struct Case {
    const char* name;
    const char* source;
    const char* ffmpegArgs;
    const char* muxer;
    const char* extension;
};

// 176x144 for 4 seconds at 25 fps gives 100 frames, while the tiny source gives 25. Each source
// ends in a space, because Make joins it directly to the encoder arguments.
constexpr const char* kSource = "-f lavfi -i testsrc2=size=176x144:rate=25 -t 4 ";
constexpr const char* kTinySource = "-f lavfi -i testsrc2=size=64x48:rate=25 -t 1 ";
// With -g 12, the 25 tiny frames hold at least three GOPs.
constexpr const char* kH264BFrames = "-c:v libx264 -bf 3 -g 12";
constexpr const char* kHevcBFrames = "-c:v libx265 -x265-params log-level=none:bframes=3 -g 12";

// The type a decoder gives the frame stored at `pos`; none for what is not I, P or B.
FrameType DecodedType(const std::map<int64_t, char>& decoded, int64_t pos)
{
    // A position the decoder gave no picture for comes back Unknown, which the count at the end of
    // ExpectTheDecodersTypes then fails.
    const auto found = decoded.find(pos);
    if (found == decoded.end())
        return FrameType::Unknown;
    switch (found->second) {
    case 'I': return FrameType::I;
    case 'P': return FrameType::P;
    case 'B': return FrameType::B;
    default: return FrameType::Unknown;
    }
}

std::filesystem::path Make(const Case& c)
{
    // The name prefix keeps these files apart from those that other tests make.
    return MakeFfmpegFile(std::string("types_") + c.name, std::string(c.source) + c.ffmpegArgs, c.muxer, c.extension);
}

// Opens the file with types and checks each frame's against the decoder's.
void ExpectTheDecodersTypes(const std::filesystem::path& file)
{
    // Packets come in stored order, so frame i is packets[i] only when the reader's count matches
    // ffprobe's, which is asserted before any indexing.
    const ProbedStream probed = ProbeTimedPackets(file);
    const std::map<int64_t, char> decoded = ProbeFramePictureTypes(file);
    const OpenedVideo opened = OpenVideo(file.c_str(), 0, true);
    ASSERT_TRUE(opened.stream);
    const VideoStreamInfo info = opened.stream->Info();
    EXPECT_TRUE(info.typed);
    ASSERT_EQ(info.frameCount, probed.packets.size());
    size_t typed = 0;
    for (uint32_t frame = 0; frame < info.frameCount; ++frame) {
        VideoFrame data;
        ASSERT_TRUE(opened.stream->ReadFrame(frame, data));
        // Matched by byte position, not by index: with B-frames the decoder's output order differs
        // from the stored order.
        const FrameType expected = DecodedType(decoded, probed.packets[frame].pos);
        EXPECT_EQ(data.type, expected) << "frame " << frame;
        typed += expected != FrameType::Unknown ? 1 : 0;
    }
    // Unknown is counted as untyped, so a frame that the decoder gave no I, P or B for fails here
    // even if the reader said Unknown too.
    EXPECT_EQ(typed, info.frameCount); // every frame of these files decodes to a type
}

class FrameTypesTest : public ::testing::TestWithParam<Case> {};

TEST_P(FrameTypesTest, EachFrameHasTheTypeItsDecoderGives)
{
    if (!FfmpegAvailable())
        GTEST_SKIP() << "ffmpeg not found";
    ExpectTheDecodersTypes(Make(GetParam()));
}

// An MP4's H.264 copied into AVI keeps its length prefixes (handler avc1).
// A timescale of the frame rate keeps the copy free of padding frames.
TEST(FrameTypesCopiedTest, H264FromMp4IntoAviIsTyped)
{
    if (!FfmpegAvailable())
        GTEST_SKIP() << "ffmpeg not found";
    const std::filesystem::path mp4 = MakeFfmpegFile(
        "types_copy_source", std::string(kSource) + "-c:v libx264 -bf 0 -g 24 -video_track_timescale 25", "mp4", "mp4");
    // -c copy remuxes without encoding, so the AVI holds the MP4's own frame bytes.
    ExpectTheDecodersTypes(MakeFfmpegFile("types_copied", "-i " + mp4.string() + " -c copy", "avi", "avi"));
}

// Each case's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(
    Containers, FrameTypesTest,
    ::testing::Values(Case{"H264BFramesInAvi", kSource, "-c:v libx264 -bf 3 -g 24", "avi", "avi"},
                      Case{"H264BFramesInMp4", kSource, "-c:v libx264 -bf 3 -g 24", "mp4", "mp4"},
                      Case{"HevcInMp4", kSource, "-c:v libx265 -x265-params log-level=none:bframes=3 -g 24", "mp4",
                           "mp4"},
                      Case{"Mpeg4InAvi", kSource, "-c:v mpeg4 -bf 2 -g 12", "avi", "avi"},
                      // The VOL only in the esds or CodecPrivate, none in the frames.
                      Case{"Mpeg4InMp4", kSource, "-c:v mpeg4 -bf 2 -g 12", "mp4", "mp4"},
                      Case{"Mpeg4InMkv", kTinySource, "-c:v mpeg4 -bf 2 -g 12", "matroska", "mkv"},
                      // mp4v, told apart by its esds.
                      Case{"Mpeg2InMp4", kTinySource, "-c:v mpeg2video -bf 2 -g 12", "mp4", "mp4"},
                      Case{"H264BFramesInMkv", kTinySource, kH264BFrames, "matroska", "mkv"},
                      Case{"H264BFramesInFlv", kTinySource, kH264BFrames, "flv", "flv"},
                      Case{"H264BFramesInTs", kTinySource, kH264BFrames, "mpegts", "ts"},
                      Case{"Mpeg2BFramesInTs", kTinySource, "-c:v mpeg2video -bf 2 -g 12", "mpegts", "ts"},
                      Case{"Vp9InWebm", kTinySource, "-c:v libvpx-vp9 -g 12 -deadline realtime", "webm", "webm"},
                      Case{"HevcInMkv", kTinySource, kHevcBFrames, "matroska", "mkv"},
                      // x265 puts 2.3 KB of settings before each IRAP picture's slice.
                      Case{"HevcInTs", kTinySource, kHevcBFrames, "mpegts", "ts"},
                      Case{"Av1InWebm", kTinySource, "-c:v libaom-av1 -cpu-used 8 -g 12", "webm", "webm"},
                      Case{"Vp8InWebm", kTinySource, "-c:v libvpx -g 12 -deadline realtime", "webm", "webm"},
                      Case{"SorensonInFlv", kTinySource, "-c:v flv -g 12", "flv", "flv"}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// Without an index nothing flags the key frames: they are the frames a
// decoder starts a GOP at, whether or not types are asked for.
struct UnindexedCase {
    // cut truncates the piped file to two thirds of its size, and frameTypes is passed on to
    // OpenVideo.
    const char* name;
    bool cut;
    bool frameTypes;
};

class UnindexedAviKeyFramesTest : public ::testing::TestWithParam<UnindexedCase> {};

TEST_P(UnindexedAviKeyFramesTest, KeyFramesAreTheDecodersIntraFrames)
{
    if (!FfmpegAvailable())
        GTEST_SKIP() << "ffmpeg not found";
    // The open of this file is expected to find its frames by scanning, with no index.
    const std::filesystem::path piped =
        MakeFfmpegAviThroughPipe("types_unindexed", std::string(kSource) + "-c:v libx264 -bf 3 -g 24");
    // Two thirds of the size: a 300000-byte file keeps 200000 bytes, ending part way through some
    // frame.
    const std::filesystem::path file =
        GetParam().cut ? TruncatedCopy(piped, "types_unindexed_cut.avi", std::filesystem::file_size(piped) * 2 / 3)
                       : piped;
    const ProbedStream probed = ProbeTimedPackets(file);
    const std::map<int64_t, char> decoded = ProbeFramePictureTypes(file);
    const OpenedVideo opened = OpenVideo(file.c_str(), 0, GetParam().frameTypes);
    ASSERT_TRUE(opened.stream);
    const VideoStreamInfo info = opened.stream->Info();
    EXPECT_EQ(info.index, FrameIndexKind::Scan);
    EXPECT_TRUE(info.keyFramesKnown);
    // The reader may give fewer frames than ffprobe lists, but never more, so that packets[frame]
    // stays in range.
    ASSERT_LE(info.frameCount, probed.packets.size());
    // More than one 24-frame GOP, so that key frames after the first are checked too, in the cut
    // file as well.
    ASSERT_GT(info.frameCount, 24u);
    for (uint32_t frame = 0; frame < info.frameCount; ++frame) {
        VideoFrame data;
        ASSERT_TRUE(opened.stream->ReadFrame(frame, data));
        const FrameType decodedType = DecodedType(decoded, probed.packets[frame].pos);
        // Key exactly when the decoder calls the frame I, whether or not types were asked for.
        EXPECT_EQ(data.key, decodedType == FrameType::I) << "frame " << frame;
        if (GetParam().frameTypes) {
            EXPECT_EQ(data.type, decodedType) << "frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, UnindexedAviKeyFramesTest,
                         ::testing::Values(UnindexedCase{"Whole", false, false},
                                           UnindexedCase{"WholeWithTypes", false, true},
                                           UnindexedCase{"Cut", true, false}),
                         [](const ::testing::TestParamInfo<UnindexedCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
