// The btrt box of a hand-made sample entry: its maxBitrate where it is not
// zero, wherever it stands among the entry's children, and nothing from a
// box too short to hold it.
#include "tests/containers/mp4/ReadMp4File.h"
#include "tests/support/Mp4Builder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The test expects these bytes back unchanged as codecConfig wherever the btrt box stands.
const std::vector<uint8_t> kAvcCBody = {1, 100, 0, 40, 0xFF, 0xE0, 0};

std::vector<uint8_t> AvcC()
{
    return MakeBox("avcC", kAvcCBody);
}

// The box body is three big-endian 32-bit fields: buffer size, maximum rate, then average rate.
// Only the maximum is checked.
std::vector<uint8_t> Btrt(uint32_t bufferBytes, uint32_t maxBitRate, uint32_t averageBitRate)
{
    return MakeBox("btrt", BeBytes().U32(bufferBytes).U32(maxBitRate).U32(averageBitRate));
}

struct BitRateBoxCase {
    const char* name;
    std::vector<std::vector<uint8_t>> children;
    std::optional<uint64_t> maxBitRate;
};

void PrintTo(const BitRateBoxCase& row, std::ostream* os)
{
    *os << row.name;
}

// The too-short body is 4 + 2 = 6 bytes, fewer than the 12 the three fields need. A maximum of
// zero also declares nothing.
const BitRateBoxCase kCases[] = {
    {"AfterTheConfiguration", {AvcC(), Btrt(500000, 2500000, 1234567)}, 2500000},
    {"BeforeTheConfiguration", {Btrt(0, 1234567, 1000), AvcC()}, 1234567},
    {"LargestMaximum", {AvcC(), Btrt(1, 0xFFFFFFFF, 2)}, 0xFFFFFFFF},
    {"ZeroMaximumDeclaresNothing", {AvcC(), Btrt(500000, 0, 1234567)}, std::nullopt},
    {"TooShortDeclaresNothing", {AvcC(), MakeBox("btrt", BeBytes().U32(500000).U16(7))}, std::nullopt},
    {"NoBox", {AvcC()}, std::nullopt},
};

class BitRateBox : public testing::TestWithParam<BitRateBoxCase> {};

// Every row must leave the configuration, the frame count and an empty HRD rate as they are. Only
// the maximum rate varies between rows.
TEST_P(BitRateBox, GivesTheMaximumBesideTheConfiguration)
{
    const BitRateBoxCase& c = GetParam();
    Mp4Recipe recipe;
    recipe.samples = MakeSamples(4, 2, 40);
    recipe.entryChildren = c.children;
    const ReadResult read = ReadMp4Bytes(BuildMp4(recipe), std::string("btrt_") + c.name);
    ASSERT_TRUE(read.stream);
    EXPECT_EQ(read.stream->limits.maxBitRate, c.maxBitRate);
    // No row adds anything but btrt and avcC, so the HRD rate stays empty throughout.
    EXPECT_FALSE(read.stream->limits.hrdBitRate);
    EXPECT_EQ(read.stream->codecConfig, kAvcCBody);
    EXPECT_EQ(read.stream->frames.Count(), recipe.samples.size());
}

INSTANTIATE_TEST_SUITE_P(HandMade, BitRateBox, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BitRateBoxCase>& row) { return std::string(row.param.name); });

} // namespace
