// Where decoding can start, for streams that mark no random access points:
// one table of frame starts, each read by the codecs' frame-type reader and
// by the MPEG-TS reader, which must take its key frames from that one rule.
#include "codecs/FrameTypeReader.h"
#include "containers/mpegts/MpegTsReader.h"
#include "tests/support/ReaderFiles.h"
#include "tests/support/TsBuilder.h"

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
    std::vector<Bytes> earlier = {}; // frames before it, for what the rule learns from them
};

// An MPEG-4 I-VOP behind the headers ffmpeg writes: visual object sequence,
// visual object, video object, video object layer, user data, GOV.
const Bytes kMpeg4KeyFrame = {0x00, 0x00, 0x01, 0xB0, 0x01, 0x00, 0x00, 0x01, 0xB5, 0x89, 0x13, 0x00, 0x00,
                              0x01, 0x00, 0x00, 0x00, 0x01, 0x20, 0x00, 0xC4, 0x8D, 0x88, 0x00, 0xCD, 0x02,
                              0x04, 0x06, 0x14, 0x43, 0x00, 0x00, 0x01, 0xB2, 0x4C, 0x61, 0x76, 0x63, 0x35,
                              0x39, 0x2E, 0x33, 0x37, 0x2E, 0x31, 0x30, 0x30, 0x00, 0x00, 0x01, 0xB3, 0x00,
                              0x10, 0x07, 0x00, 0x00, 0x01, 0xB6, 0x10, 0x60, 0x6D, 0x60, 0x8F, 0x06};
// A P-VOP of the same layer: coding type 01, then the same time fields.
const Bytes kMpeg4PFrame = {0x00, 0x00, 0x01, 0xB6, 0x50, 0x60, 0x6D, 0x60, 0x8F, 0x06};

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
    // A D-picture is coded from itself alone, as an I picture is.
    {"Mpeg1DPicture", CodecId::Mpeg1, {0, 0, 1, 0x00, 0x00, 0x27, 0xFF}, true},
    {"Mpeg4IVopBehindItsLayer", CodecId::Mpeg4Part2, kMpeg4KeyFrame, true},
    {"Mpeg4PVop", CodecId::Mpeg4Part2, kMpeg4PFrame, false, {kMpeg4KeyFrame}},
    // The VOP's fields are read with the layer's time increment width: none
    // is known before the first layer, so no VOP starts a GOP.
    {"Mpeg4IVopBeforeAnyLayer", CodecId::Mpeg4Part2, {0, 0, 1, 0xB0, 0x01, 0, 0, 1, 0xB6, 0x10, 0x60}, false},
    {"Vc1EntryPoint", CodecId::Vc1, {0, 0, 1, 0x0E, 0x48, 0, 0, 1, 0x0D, 0x00}, true},
    {"Vc1FrameAlone", CodecId::Vc1, {0, 0, 1, 0x0D, 0x00}, false},
    {"CutBeforeThePictureType", CodecId::Mpeg2, {0, 0, 1, 0x00, 0x00}, false},
    {"NoStartCode", CodecId::H264, {0x65, 0x88, 0x84}, false},
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

uint8_t StreamTypeOf(CodecId codec)
{
    switch (codec) {
    case CodecId::H264: return 0x1B;
    case CodecId::Hevc: return 0x24;
    case CodecId::Mpeg1: return 0x01;
    case CodecId::Mpeg2: return 0x02;
    case CodecId::Mpeg4Part2: return 0x10;
    case CodecId::Vc1: return 0xEA;
    default: return 0;
    }
}

class FrameStart : public testing::TestWithParam<StartCase> {};

TEST_P(FrameStart, StartsAGopByTheCodecsRule)
{
    const StartCase& c = GetParam();
    FrameTypeReader reader(c.codec, {}, NalFraming::AnnexB);
    for (const Bytes& frame : c.earlier)
        (void)reader.Read(frame);
    EXPECT_EQ(reader.Read(c.start).startsGop, c.key);
}

// The same frames in a transport stream without random access marks.
TEST_P(FrameStart, IsAKeyFrameInMpegTs)
{
    const StartCase& c = GetParam();
    constexpr uint16_t kPmtPid = 0x1000, kPid = 0x100;
    TsWriter w;
    w.Pat(1, kPmtPid);
    w.Pmt(kPmtPid, 1, {{StreamTypeOf(c.codec), kPid}});
    uint64_t pts = 90000;
    std::vector<Bytes> frames = c.earlier;
    frames.push_back(c.start);
    for (const Bytes& frame : frames) {
        TsWriter::Pes pes;
        pes.payload = frame;
        pes.pts = pts += 3600;
        w.PesPacket(kPid, pes);
    }
    const ReadResult result = ReadBytesWith(ReadMpegTs, w.Bytes(), c.name, 0);
    ASSERT_TRUE(result.stream);
    ASSERT_EQ(result.stream->frames.Count(), frames.size());
    EXPECT_EQ(result.stream->frames.Key(frames.size() - 1), c.key);
}

INSTANTIATE_TEST_SUITE_P(Starts, FrameStart, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

} // namespace
