/*
 * Tests CAviStream, a reader that opens an AVI file through a file service and gives its picture
 * size, frame rate, length and per-frame sizes and key flags. The fake service records every call
 * as text, so the tests check the order of calls as well as the results. An open asks for the
 * file, its first video stream, the stream information and the format. A close or reopen releases
 * the stream before the file, and frame information costs two calls per frame.
 */
#include "FakeAviFileService.h"
#include "video/AviStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// After the stream information, the format says where the frames came from
// and what codec they are of.
const Calls kOpenCalls = {"FileOpen a.avi", "FileGetStream file vids 0", "StreamInfo stream 140",
                          "StreamFormat stream"};

class AviStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A rate of 25 over a scale of 1 gives 25 frames per second, and the rectangle gives a
        // 320x240 picture.
        service.info = FakeAviFileService::InfoWith(25, 1, {0, 0, 320, 240});
        // Each pair is a frame's size in bytes and whether it is a key frame; frame 2 is empty and
        // frames 0 and 3 are keys.
        service.frames = {{1000, true}, {200, false}, {0, false}, {900, true}};
    }

    FakeAviFileService service;
};

TEST_F(AviStreamTest, OpenTakesTheFirstVideoStreamAndKeepsItsInformation)
{
    CAviStream avi(service);
    ASSERT_TRUE(avi.Open("a.avi"));
    EXPECT_TRUE(avi.IsOpen());
    EXPECT_EQ(service.calls, kOpenCalls);
    EXPECT_EQ(avi.GetWidth(), 320);
    EXPECT_EQ(avi.GetHeight(), 240);
    EXPECT_DOUBLE_EQ(avi.GetFrameRate(), 25.0);
    EXPECT_EQ(avi.GetLength(), 4);
    EXPECT_EQ(avi.GetLength(), 4);
    // The length is asked anew at every call.
    EXPECT_EQ(std::count(service.calls.begin(), service.calls.end(), "StreamLength stream"), 2);
}

// The service's access-denied code is kept as OpenError::AccessDenied. With nothing taken, the
// destructor releases nothing.
TEST_F(AviStreamTest, FailedFileOpenHoldsNothingAndKeepsWhy)
{
    service.failOpen = true;
    service.openFailure = kAviErrAccessDenied;
    {
        CAviStream avi(service);
        EXPECT_FALSE(avi.Open("a.avi"));
        EXPECT_FALSE(avi.IsOpen());
        EXPECT_EQ(avi.GetOpenError().error, OpenError::AccessDenied);
    }
    EXPECT_EQ(service.calls, Calls{"FileOpen a.avi"});
}

// Without a video stream, the file is released inside Open itself.
TEST_F(AviStreamTest, FileWithoutVideoIsReleasedAtOnce)
{
    service.hasVideo = false;
    {
        CAviStream avi(service);
        EXPECT_FALSE(avi.Open("a.avi"));
        EXPECT_FALSE(avi.IsOpen());
        EXPECT_EQ(avi.GetOpenError().error, OpenError::NoVideoStream);
    }
    // Destroying the closed reader releases nothing more.
    EXPECT_EQ(service.calls, (Calls{"FileOpen a.avi", "FileGetStream file vids 0", "FileRelease file"}));
}

// A later successful Open resets the kept error to None.
TEST_F(AviStreamTest, OpenErrorIsClearedByAnOpenThatSucceeds)
{
    CAviStream avi(service);
    service.hasVideo = false;
    EXPECT_FALSE(avi.Open("a.avi"));
    service.hasVideo = true;
    EXPECT_TRUE(avi.Open("a.avi"));
    EXPECT_EQ(avi.GetOpenError().error, OpenError::None);
}

// Reopening releases the old stream and then the file before opening the new one. The new
// 30000/1001 rate then reads as about 29.97.
TEST_F(AviStreamTest, SecondOpenReleasesStreamThenFileBeforeOpening)
{
    CAviStream avi(service);
    ASSERT_TRUE(avi.Open("a.avi"));
    service.calls.clear();
    service.info = FakeAviFileService::InfoWith(30000, 1001, {0, 0, 640, 360});
    ASSERT_TRUE(avi.Open("b.avi"));
    EXPECT_EQ(service.calls, (Calls{"StreamRelease stream", "FileRelease file", "FileOpen b.avi",
                                    "FileGetStream file vids 0", "StreamInfo stream 140", "StreamFormat stream"}));
    EXPECT_EQ(avi.GetWidth(), 640);
    EXPECT_NEAR(avi.GetFrameRate(), 29.97, 0.001);
}

// A failed reopen still closes the first file, but width, height and rate stay those of the first
// stream rather than the info set before the failure.
TEST_F(AviStreamTest, FailedSecondOpenClosesButKeepsTheFirstStreamsInformation)
{
    CAviStream avi(service);
    ASSERT_TRUE(avi.Open("a.avi"));
    service.info = FakeAviFileService::InfoWith(1, 1, {0, 0, 1, 1});
    service.failOpen = true;
    EXPECT_FALSE(avi.Open("b.avi"));
    EXPECT_FALSE(avi.IsOpen());
    EXPECT_EQ(avi.GetWidth(), 320);
    EXPECT_EQ(avi.GetHeight(), 240);
    EXPECT_DOUBLE_EQ(avi.GetFrameRate(), 25.0);
}

// The second Close finds nothing open and makes no calls, and the destructor adds none either.
TEST_F(AviStreamTest, CloseReleasesStreamBeforeFileOnceOnly)
{
    {
        CAviStream avi(service);
        ASSERT_TRUE(avi.Open("a.avi"));
        service.calls.clear();
        avi.Close();
        avi.Close();
        EXPECT_FALSE(avi.IsOpen());
    }
    EXPECT_EQ(service.calls, (Calls{"StreamRelease stream", "FileRelease file"}));
}

TEST_F(AviStreamTest, DestructorClosesStreamBeforeFile)
{
    {
        CAviStream avi(service);
        ASSERT_TRUE(avi.Open("a.avi"));
        service.calls.clear();
    }
    EXPECT_EQ(service.calls, (Calls{"StreamRelease stream", "FileRelease file"}));
}

// Each frame costs a sample-size call and then a find-sample call. The record gets the frame
// number, byte size and key flag, and frame 2's zero size still counts as success.
TEST_F(AviStreamTest, FrameInfoGivesSizeAndKeyFlagWithTwoCallsPerFrame)
{
    CAviStream avi(service);
    ASSERT_TRUE(avi.Open("a.avi"));
    const std::vector<FRAMEINFO> expected = {{0, 1000, true}, {1, 200, false}, {2, 0, false}, {3, 900, true}};
    for (const FRAMEINFO& want : expected) {
        service.calls.clear();
        // The -7 values make any field left unwritten show up.
        FRAMEINFO info{-7, -7, false};
        ASSERT_TRUE(avi.GetFrameInfo(want.lFrame, info));
        EXPECT_EQ(info.lFrame, want.lFrame);
        EXPECT_EQ(info.lBytes, want.lBytes);
        EXPECT_EQ(info.bKeyFrame, want.bKeyFrame);
        const std::string frame = std::to_string(want.lFrame);
        EXPECT_EQ(service.calls, (Calls{"StreamSampleSize " + frame, "StreamFindSample " + frame + " 20"}));
    }
}

// A closed reader fails without any service call. A failing size call stops before the key lookup
// and leaves every field of the record as it was.
TEST_F(AviStreamTest, FrameInfoFailsWithoutTouchingTheRecord)
{
    CAviStream avi(service);
    FRAMEINFO info{5, 6, true};
    EXPECT_FALSE(avi.GetFrameInfo(0, info)) << "closed reader";
    EXPECT_TRUE(service.calls.empty()) << "no service call on a closed reader";

    ASSERT_TRUE(avi.Open("a.avi"));
    service.failSizeAt = 1;
    service.calls.clear();
    EXPECT_FALSE(avi.GetFrameInfo(1, info));
    EXPECT_EQ(service.calls, Calls{"StreamSampleSize 1"});
    EXPECT_EQ(info.lFrame, 5);
    EXPECT_EQ(info.lBytes, 6);
    EXPECT_TRUE(info.bKeyFrame);
}

// With no key frame at or before the frame, the key flag is false and the call still succeeds.
TEST_F(AviStreamTest, NoKeyFrameAtOrBeforeIsNotAFailure)
{
    service.frames = {{10, false}, {20, false}};
    CAviStream avi(service);
    ASSERT_TRUE(avi.Open("a.avi"));
    FRAMEINFO info{};
    ASSERT_TRUE(avi.GetFrameInfo(1, info));
    EXPECT_FALSE(info.bKeyFrame);
}

struct RateCase {
    const char* name;
    uint32_t rate;
    uint32_t scale;
    double expected;
};

class FrameRateTest : public ::testing::TestWithParam<RateCase> {};

// The frame rate is rate divided by scale as doubles, and a zero scale gives 0. For example, 15/2
// gives 7.5 where integer division would give 7, and UINT32_MAX comes through exactly.
TEST_P(FrameRateTest, DividesRateByScaleInDoublePrecision)
{
    FakeAviFileService service;
    service.info = FakeAviFileService::InfoWith(GetParam().rate, GetParam().scale, {});
    CAviStream avi(service);
    ASSERT_TRUE(avi.Open("a.avi"));
    EXPECT_DOUBLE_EQ(avi.GetFrameRate(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTest,
                         ::testing::Values(RateCase{"ZeroScale", 25, 0, 0.0}, RateCase{"Whole", 25, 1, 25.0},
                                           RateCase{"NotIntegerDivision", 15, 2, 7.5},
                                           RateCase{"Ntsc", 30000, 1001, 30000.0 / 1001.0},
                                           RateCase{"HugeScale", 1, 0x80000000u, 1.0 / 2147483648.0},
                                           RateCase{"HugeRate", UINT32_MAX, 1, 4294967295.0}),
                         [](const auto& test) { return test.param.name; });

struct RectCase {
    const char* name;
    AviRect frame;
    int width;
    int height;
};

class PictureSizeTest : public ::testing::TestWithParam<RectCase> {};

// Width is right minus left and height is bottom minus top, with no correction. {10,0,5,8} gives
// -5 and 8, and {INT_MIN,0,INT_MAX,1} gives -1, the difference taken modulo 2^32.
TEST_P(PictureSizeTest, ComesFromTheFrameRectangleAlone)
{
    FakeAviFileService service;
    service.info = FakeAviFileService::InfoWith(25, 1, GetParam().frame);
    CAviStream avi(service);
    ASSERT_TRUE(avi.Open("a.avi"));
    EXPECT_EQ(avi.GetWidth(), GetParam().width);
    EXPECT_EQ(avi.GetHeight(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Rects, PictureSizeTest,
                         ::testing::Values(RectCase{"Plain", {0, 0, 320, 240}, 320, 240},
                                           RectCase{"Empty", {0, 0, 0, 0}, 0, 0},
                                           RectCase{"Offset", {10, 20, 330, 260}, 320, 240},
                                           RectCase{"Reversed", {10, 0, 5, 8}, -5, 8},
                                           RectCase{"Extremes", {INT_MIN, 0, INT_MAX, 1}, -1, 1}),
                         [](const auto& test) { return test.param.name; });

} // namespace
