// The bit reader: Exp-Golomb codes, escapes and its bounds.
#include "codecs/BitReader.h"
#include "tests/codecs/BitWriter.h"

#include <gtest/gtest.h>

namespace {

TEST(BitReader, ReadsBackWhatTheWriterWrote)
{
    // Values 0 to 7 span the first few code lengths; 0xFFFFFFFE codes as 31 zeros then 32 ones, a
    // run covering at least three whole zero bytes, so Escape must insert an 03 that Remove has to
    // skip.
    const uint32_t values[] = {0, 1, 2, 3, 6, 7, 254, 255, 65535, (1u << 23) - 1, 0xFFFFFFFEu};
    BitWriter w;
    // The five bits after each code shift where the next code starts within a byte.
    for (uint32_t v : values)
        w.Ue(v).Bits(v & 0x1F, 5);
    const std::vector<uint8_t> escaped = Escape(w.Take());
    BitReader bits(escaped, BitReader::Escapes::Remove);
    for (uint32_t v : values) {
        uint32_t ue, five;
        ASSERT_TRUE(bits.ReadUe(ue));
        ASSERT_TRUE(bits.ReadBits(5, five));
        EXPECT_EQ(ue, v);
        EXPECT_EQ(five, v & 0x1F);
    }
}

struct EscapeCase {
    const char* name;
    std::vector<uint8_t> bytes;
    BitReader::Escapes escapes;
    std::vector<uint32_t> expectedBytes;
};

class BitReaderEscapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(BitReaderEscapes, ReadsTheBytesBehindTheEscapes)
{
    const EscapeCase& c = GetParam();
    BitReader bits(c.bytes, c.escapes);
    for (uint32_t expected : c.expectedBytes) {
        uint32_t byte;
        ASSERT_TRUE(bits.ReadBits(8, byte));
        EXPECT_EQ(byte, expected);
    }
    uint32_t more;
    // A further read must fail, so neither a removed 03 nor padding comes back as data.
    EXPECT_FALSE(bits.ReadBits(8, more)) << "bytes left over";
}

// TwoEscapesInARow needs the zero count to restart after each 03; EscapeAtTheEnd drops a final 03
// even with nothing after it.
const EscapeCase kEscapeCases[] = {
    {"EscapeDropped", {0x00, 0x00, 0x03, 0x01}, BitReader::Escapes::Remove, {0x00, 0x00, 0x01}},
    {"EscapeKeptWhenAskedTo", {0x00, 0x00, 0x03, 0x01}, BitReader::Escapes::Keep, {0x00, 0x00, 0x03, 0x01}},
    {"TwoEscapesInARow",
     {0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0x00},
     BitReader::Escapes::Remove,
     {0x00, 0x00, 0x00, 0x00, 0x00}},
    {"ThreeAfterOneZeroIsData", {0x01, 0x00, 0x03, 0x00}, BitReader::Escapes::Remove, {0x01, 0x00, 0x03, 0x00}},
    {"EscapeAtTheEnd", {0x00, 0x00, 0x03}, BitReader::Escapes::Remove, {0x00, 0x00}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BitReaderEscapes, testing::ValuesIn(kEscapeCases),
                         [](const testing::TestParamInfo<EscapeCase>& row) { return row.param.name; });

// Each read here must fail: 9 bits from one byte, an Exp-Golomb prefix with no one bit, a prefix
// of 64 zeros, and a 33-bit read even though 16 bits exist.
TEST(BitReader, FailsWithoutMovingPastTheEnd)
{
    const std::vector<uint8_t> bytes = {0xFF, 0x00};
    BitReader bits(std::span<const uint8_t>(bytes.data(), 1));
    uint32_t v;
    EXPECT_FALSE(bits.ReadBits(9, v));
    BitReader zeros(std::span<const uint8_t>(bytes.data() + 1, 1));
    EXPECT_FALSE(zeros.ReadUe(v)) << "eight zeros and no stop bit";
    const std::vector<uint8_t> manyZeros(8, 0x00);
    BitReader tooLong(manyZeros);
    EXPECT_FALSE(tooLong.ReadUe(v)) << "a code of more than 32 bits";
    BitReader wide(bytes);
    EXPECT_FALSE(wide.ReadBits(33, v));
}

TEST(BitReader, Leb128)
{
    // Seven bits per byte, low group first: 0x65 + 0x0E·128 + 0x26·16384 = 624485, ending at 0x26,
    // whose top bit is clear; 0x80 then sets that bit for a byte that is not there.
    const std::vector<uint8_t> bytes = {0xE5, 0x8E, 0x26, 0x80};
    BitReader bits(bytes);
    uint64_t v = 0;
    ASSERT_TRUE(bits.ReadLeb128(v));
    EXPECT_EQ(v, 624485u);
    EXPECT_FALSE(bits.ReadLeb128(v)) << "a continued byte with nothing after it";
}

} // namespace
