/*
 * Tests CAviStream two ways: against a FakeAviFileService primed in SetUp, and against real files
 * that the test support code writes to a temporary path. The fake's header, frame list and format
 * each feed a different part of Info, so the checks show where each value comes from. A stream
 * never opened must answer without calling the service. A frame number past the last frame, or
 * past the signed 32-bit range, must fail.
 */
#include "FakeAviFileService.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/TempDir.h"
#include "video/AviStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Packs four characters with the first in the lowest byte, so case matters: Fcc("xvid") and
// Fcc("XVID") differ, which lets the tests tell the handler from the compression code.
constexpr uint32_t Fcc(const char (&text)[5])
{
    return uint32_t{static_cast<uint8_t>(text[0])} | uint32_t{static_cast<uint8_t>(text[1])} << 8 |
           uint32_t{static_cast<uint8_t>(text[2])} << 16 | uint32_t{static_cast<uint8_t>(text[3])} << 24;
}

class VideoStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.info = FakeAviFileService::InfoWith(30000, 1001, {0, 0, 720, 480});
        service.info.fccHandler = Fcc("xvid");
        // The header claims five frames while the reader lists three, so Info must keep the two
        // apart: headerFrames is 5 and frameCount is 3.
        service.info.dwLength = 5;
        // Each entry is {bytes, key}; the empty second frame still counts as a frame.
        service.frames = {{1000, true}, {0, false}, {70, false}};
        service.format = {Fcc("XVID"), IndexSource::OpenDml};
    }

    FakeAviFileService service;
};

TEST_F(VideoStreamTest, InfoGathersHeaderLengthAndFormat)
{
    CAviStream avi(service);
    ASSERT_TRUE(avi.Open("a.avi"));
    const VideoStreamInfo info = avi.Info();
    EXPECT_EQ(info.width, 720);
    EXPECT_EQ(info.height, 480);
    EXPECT_EQ(info.frameCount, 3u);
    EXPECT_EQ(info.timeBase.rate, 30000u);
    EXPECT_EQ(info.timeBase.scale, 1001u);
    EXPECT_EQ(info.headerFrames, 5u);
    EXPECT_EQ(info.handler, Fcc("xvid"));
    EXPECT_EQ(info.compression, Fcc("XVID"));
    EXPECT_EQ(info.index, FrameIndexKind::OpenDml);
}

TEST_F(VideoStreamTest, ClosedStreamHasNoFramesAndAsksNothing)
{
    CAviStream avi(service);
    // Only calls made after construction count, so an empty list proves Info and ReadFrame never
    // reached the service.
    service.calls.clear();
    EXPECT_EQ(avi.Info().frameCount, 0u);
    VideoFrame frame{7, true};
    EXPECT_FALSE(avi.ReadFrame(0, frame));
    // A failed read leaves the caller's frame as it was given, here {7, true}.
    EXPECT_EQ(frame.bytes, 7u) << "unchanged";
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(VideoStreamTest, FramesAreTheReadersAnswersAndStartAtTheirNumber)
{
    CAviStream avi(service);
    ASSERT_TRUE(avi.Open("a.avi"));
    VideoFrame frame;
    ASSERT_TRUE(avi.ReadFrame(0, frame));
    EXPECT_EQ(frame.bytes, 1000u);
    EXPECT_TRUE(frame.key);
    ASSERT_TRUE(avi.ReadFrame(2, frame));
    EXPECT_EQ(frame.bytes, 70u);
    EXPECT_FALSE(frame.key);
    EXPECT_FALSE(avi.ReadFrame(3, frame));
    // 0x80000000 is one past the largest signed 32-bit value.
    EXPECT_FALSE(avi.ReadFrame(0x80000000u, frame)) << "beyond what a LONG numbers";
    EXPECT_EQ(avi.FrameStart(0), 0u);
    // FrameStart gives back the number it is given, even 0xFFFFFFFF, for which no frame exists.
    EXPECT_EQ(avi.FrameStart(0xFFFFFFFFu), 0xFFFFFFFFu);
}

TEST(VideoStreamFileTest, RealFileGivesItsCodesAndIndex)
{
    AviRecipe recipe;
    recipe.frames = MakeFrames(6, 3);
    recipe.handler = "H264";
    // A header length of 9 against 6 written frames shows headerFrames comes from the stream
    // header, not from the count of frames.
    recipe.strhLength = 9;
    const auto path = TestTempPath("video-stream-info.avi");
    WriteAviFile(recipe, path);
    CAviStream avi;
    ASSERT_TRUE(avi.Open(path.string().c_str()));
    const VideoStreamInfo info = avi.Info();
    EXPECT_EQ(info.handler, Fcc("H264"));
    EXPECT_EQ(info.compression, Fcc("H264"));
    EXPECT_EQ(info.index, FrameIndexKind::Idx1);
    EXPECT_EQ(info.frameCount, 6u);
    EXPECT_EQ(info.headerFrames, 9u);

    // The same object reopens the rewritten file; the Scan result shows Open replaces what the
    // earlier file set.
    recipe.index = AviIndexKind::None;
    WriteAviFile(recipe, path);
    ASSERT_TRUE(avi.Open(path.string().c_str()));
    EXPECT_EQ(avi.Info().index, FrameIndexKind::Scan);
}

} // namespace
