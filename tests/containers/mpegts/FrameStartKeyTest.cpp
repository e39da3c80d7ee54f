// The key flag read from a frame's first bytes, for streams that mark no
// random access points: one row per kind of picture start.
#include "containers/mpegts/FrameStartKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct StartCase {
    const char* name;
    CodecId codec;
    Bytes start;
    bool key;
};

const StartCase kCases[] = {
    {"H264IdrAfterDelimiterAndParameterSets",
     CodecId::H264,
     {0, 0, 0, 1, 0x09, 0x10, 0, 0, 1, 0x67, 0x64, 0, 0, 1, 0x68, 0xEE, 0, 0, 1, 0x65, 0x88},
     true},
    {"H264NonIdrSlice", CodecId::H264, {0, 0, 0, 1, 0x09, 0x30, 0, 0, 1, 0x41, 0x9A}, false},
    {"H264FirstSliceDecides", CodecId::H264, {0, 0, 1, 0x01, 0x9A, 0, 0, 1, 0x65, 0x88}, false},
    {"H264SeiOnly", CodecId::H264, {0, 0, 1, 0x06, 0x05, 0x10}, false},
    {"HevcIdrWRadl", CodecId::Hevc, {0, 0, 0, 1, 0x46, 0x01, 0x10, 0, 0, 1, 0x40, 0x01, 0, 0, 1, 0x26, 0x01}, true},
    {"HevcCra", CodecId::Hevc, {0, 0, 1, 0x2A, 0x01, 0xAF}, true},
    {"HevcTrailing", CodecId::Hevc, {0, 0, 1, 0x46, 0x01, 0x50, 0, 0, 1, 0x02, 0x01, 0xD0}, false},
    {"Mpeg2IPicture", CodecId::Mpeg2, {0, 0, 1, 0xB3, 0x14, 0x00, 0xF0, 0x13, 0, 0, 1, 0x00, 0x00, 0x0F, 0xFF}, true},
    {"Mpeg2PPicture", CodecId::Mpeg2, {0, 0, 1, 0x00, 0x00, 0x97, 0xFF}, false},
    {"Mpeg1BPicture", CodecId::Mpeg1, {0, 0, 1, 0x00, 0x00, 0x5F, 0xFF}, false},
    {"Mpeg4IVop", CodecId::Mpeg4Part2, {0, 0, 1, 0xB0, 0x01, 0, 0, 1, 0xB6, 0x10, 0x00}, true},
    {"Mpeg4PVop", CodecId::Mpeg4Part2, {0, 0, 1, 0xB6, 0x50, 0x00}, false},
    {"Vc1EntryPoint", CodecId::Vc1, {0, 0, 1, 0x0E, 0x48, 0, 0, 1, 0x0D, 0x00}, true},
    {"Vc1FrameAlone", CodecId::Vc1, {0, 0, 1, 0x0D, 0x00}, false},
    {"CutBeforeThePictureType", CodecId::Mpeg2, {0, 0, 1, 0x00, 0x00}, false},
    {"NoStartCode", CodecId::H264, {0x65, 0x88, 0x84}, false},
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameStart : public testing::TestWithParam<StartCase> {};

TEST_P(FrameStart, KeyFlag)
{
    EXPECT_EQ(FrameStartIsKey(GetParam().codec, GetParam().start), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Starts, FrameStart, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

} // namespace
