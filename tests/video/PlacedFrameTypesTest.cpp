#include "tests/support/ByteSink.h"
#include "tests/support/FlvBuilder.h"
#include "tests/support/MatroskaBuilder.h"
#include "tests/support/TempDir.h"
#include "video/OpenVideo.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Hand-made files whose frames' first bytes say their type: the types read
// through OpenVideo show that each frame's bytes were found where they start
// (each lace of a block, the picture after an FLV header of any shape) and
// that the container's configuration record was used.

namespace {

// A frame's first bytes and the type they make.
struct TypedHead {
    std::vector<uint8_t> bytes;
    FrameType type;
};

// VP8: the frame tag's lowest bit is set on inter frames; a key frame has its
// start code after the three-byte tag.
const TypedHead kVp8Key{{0x10, 0x02, 0x00, 0x9D, 0x01, 0x2A}, FrameType::I};
const TypedHead kVp8Inter{{0x31, 0x02, 0x00}, FrameType::P};

std::vector<FrameType> TypesOf(const std::string& name, const std::vector<uint8_t>& file)
{
    const std::filesystem::path path = TestTempPath(name);
    WriteFileBytes(path, file);
    const OpenedVideo opened = OpenVideo(path.c_str(), 0, true);
    if (!opened.stream)
        return {};
    std::vector<FrameType> types;
    for (uint32_t frame = 0; frame < opened.stream->Info().frameCount; ++frame) {
        VideoFrame data;
        if (!opened.stream->ReadFrame(frame, data))
            break;
        types.push_back(data.type);
    }
    return types;
}

struct LaceCase {
    const char* name;
    MkvLacing lacing;
    std::vector<uint32_t> sizes; // of the three frames of one block
};

void PrintTo(const LaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class MatroskaLaceTypesTest : public ::testing::TestWithParam<LaceCase> {};

TEST_P(MatroskaLaceTypesTest, EachLaceIsTypedFromItsOwnStart)
{
    const std::vector<TypedHead> heads{kVp8Key, kVp8Inter, kVp8Key};
    MkvRecipe recipe;
    recipe.tracks[0].codecId = "V_VP8";
    MkvBlock block;
    block.lacing = GetParam().lacing;
    block.frames = GetParam().sizes;
    std::vector<FrameType> expected;
    for (const TypedHead& head : heads) {
        block.heads.push_back(head.bytes);
        expected.push_back(head.type);
    }
    MkvBlock single; // an unlaced block after it
    single.timecode = 1;
    single.frames = {40};
    single.heads = {kVp8Inter.bytes};
    expected.push_back(kVp8Inter.type);
    recipe.clusters = {MkvCluster{0, false, {block, single}}};
    EXPECT_EQ(TypesOf(std::string("laces_") + GetParam().name + ".mkv", BuildMatroska(recipe)), expected);
}

INSTANTIATE_TEST_SUITE_P(Lacing, MatroskaLaceTypesTest,
                         ::testing::Values(LaceCase{"Xiph", MkvLacing::Xiph, {300, 20, 60}},
                                           LaceCase{"Ebml", MkvLacing::Ebml, {30, 270, 25}},
                                           LaceCase{"Fixed", MkvLacing::Fixed, {50, 50, 50}}),
                         [](const ::testing::TestParamInfo<LaceCase>& row) { return std::string(row.param.name); });

// The stored bytes of a header-stripped frame start after the bytes taken, so
// read alone they look like another frame: here the key frames' remainders
// start with a byte whose inter bit is set. Such frames stay untyped.
TEST(MatroskaHeaderStrippingTypesTest, StrippedFramesAreUntyped)
{
    const std::vector<uint8_t> tag(kVp8Key.bytes.begin(), kVp8Key.bytes.begin() + 3);
    const std::vector<uint8_t> rest(kVp8Key.bytes.begin() + 3, kVp8Key.bytes.end());
    ASSERT_NE(rest[0] & 1, 0) << "read alone, the remainder would pass for an inter frame";
    MkvRecipe recipe;
    recipe.tracks[0].codecId = "V_VP8";
    recipe.tracks[0].strippedHeader = tag;
    MkvBlock first, second;
    first.heads = {rest};
    second.timecode = 1;
    second.heads = {rest};
    recipe.clusters = {MkvCluster{0, false, {first, second}}};
    EXPECT_EQ(TypesOf("stripped.mkv", BuildMatroska(recipe)),
              (std::vector<FrameType>{FrameType::Unknown, FrameType::Unknown}));
}

// H.264 slices after a two-byte length: an IDR I slice, a P slice and a
// non-reference B slice (first_mb_in_slice 0, then slice_type 2, 0 or 1).
const std::vector<TypedHead> kH264TwoByteFrames{
    {{0x00, 0x02, 0x65, 0xB8}, FrameType::I},
    {{0x00, 0x02, 0x41, 0xE0}, FrameType::P},
    {{0x00, 0x02, 0x01, 0xA8}, FrameType::B},
};
// An avcC without parameter sets that says lengths take two bytes.
const std::vector<uint8_t> kAvcCTwoByteLengths{0x01, 0x64, 0x00, 0x0A, 0xFD, 0xE0, 0x00};

// VP6 pictures after the size adjustment byte (with alpha, after the three
// bytes of the alpha offset too); the top bit of the frame's first byte marks
// inter frames. The byte after it has the other value, so a picture read one
// byte late gets the other type.
const std::vector<TypedHead> kVp6Pictures{{{0x00, 0x80}, FrameType::I}, {{0x80, 0x00}, FrameType::P}};
const std::vector<TypedHead> kVp6AlphaPictures{{{0x00, 0x00, 0x10, 0x00, 0x80}, FrameType::I},
                                               {{0x00, 0x00, 0x10, 0x80, 0x00}, FrameType::P}};

enum class FlvShape { Vp6, Vp6Alpha, Avc, ExtendedAvc, ExtendedAvcWithoutTime };

struct FlvCase {
    const char* name;
    FlvShape shape;
};

// The video header in front of a picture of `type`, and the tag that gives
// the configuration record first when the shape has one.
std::vector<uint8_t> FlvPictureHeader(FlvShape shape, FrameType type)
{
    const uint8_t frameType = type == FrameType::I ? flvfix::kKey : flvfix::kInter;
    switch (shape) {
    case FlvShape::Vp6: return flvfix::Vp6Header(frameType, flvfix::kVp6);
    case FlvShape::Vp6Alpha: return flvfix::Vp6Header(frameType, flvfix::kVp6Alpha);
    case FlvShape::Avc: return flvfix::AvcHeader(frameType, flvfix::kAvc, flvfix::kNalu, 0);
    case FlvShape::ExtendedAvc: return flvfix::ExHeader(frameType, flvfix::kExCodedFrames, "avc1", 0);
    case FlvShape::ExtendedAvcWithoutTime: return flvfix::ExHeader(frameType, flvfix::kExCodedFramesX, "avc1");
    }
    return {};
}

std::vector<uint8_t> FlvConfigHeader(FlvShape shape)
{
    switch (shape) {
    case FlvShape::Avc: return flvfix::AvcHeader(flvfix::kKey, flvfix::kAvc, flvfix::kSequenceHeader, 0);
    case FlvShape::ExtendedAvc:
    case FlvShape::ExtendedAvcWithoutTime: return flvfix::ExHeader(flvfix::kKey, flvfix::kExSequenceStart, "avc1");
    case FlvShape::Vp6:
    case FlvShape::Vp6Alpha: break;
    }
    return {};
}

const std::vector<TypedHead>& FlvPictures(FlvShape shape)
{
    switch (shape) {
    case FlvShape::Vp6: return kVp6Pictures;
    case FlvShape::Vp6Alpha: return kVp6AlphaPictures;
    case FlvShape::Avc:
    case FlvShape::ExtendedAvc:
    case FlvShape::ExtendedAvcWithoutTime: break;
    }
    return kH264TwoByteFrames;
}

void PrintTo(const FlvCase& c, std::ostream* os)
{
    *os << c.name;
}

class FlvPlacedTypesTest : public ::testing::TestWithParam<FlvCase> {};

TEST_P(FlvPlacedTypesTest, EachPictureIsTypedFromWhereItsReaderWantsIt)
{
    constexpr uint32_t kPadding = 32; // zeros after each picture's first bytes
    const FlvShape shape = GetParam().shape;
    MemorySink sink;
    FlvWriter writer(sink);
    writer.FileHeader(flvfix::kHasVideo);
    const std::vector<uint8_t> config = FlvConfigHeader(shape);
    if (!config.empty())
        writer.Tag(flvfix::kVideo, 0, FlvBytes().Append(config).Append(kAvcCTwoByteLengths));
    std::vector<FrameType> expected;
    uint32_t time = 0;
    for (const TypedHead& picture : FlvPictures(shape)) {
        writer.Tag(flvfix::kVideo, time,
                   FlvBytes().Append(FlvPictureHeader(shape, picture.type)).Append(picture.bytes).Zeros(kPadding));
        expected.push_back(picture.type);
        time += 40;
    }
    EXPECT_EQ(TypesOf(std::string("placed_") + GetParam().name + ".flv", sink.Bytes()), expected);
}

INSTANTIATE_TEST_SUITE_P(Headers, FlvPlacedTypesTest,
                         ::testing::Values(FlvCase{"Vp6", FlvShape::Vp6}, FlvCase{"Vp6Alpha", FlvShape::Vp6Alpha},
                                           FlvCase{"AvcWithItsRecord", FlvShape::Avc},
                                           FlvCase{"ExtendedAvcWithItsRecord", FlvShape::ExtendedAvc},
                                           FlvCase{"ExtendedAvcWithoutTime", FlvShape::ExtendedAvcWithoutTime}),
                         [](const ::testing::TestParamInfo<FlvCase>& row) { return std::string(row.param.name); });

} // namespace
