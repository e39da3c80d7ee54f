// The cursor at the edges of its bytes: a read that exactly fits succeeds and
// ends where it should, one that lacks a byte fails without moving or
// touching its output, whatever the width, the byte order and the start.
#include "base/ByteCursor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>

namespace {

// 0x01, 0x02, ... 0x10: every byte tells where it came from.
constexpr std::array<uint8_t, 16> kBytes = [] {
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i + 1);
    return bytes;
}();

constexpr uint64_t kUntouched = 0xA5A5A5A5A5A5A5A5ull;

// One read; its value widened to 64 bits, or nothing when it failed. The
// output starts as kUntouched, narrowed, to show a failed read leaves it.
using Read = std::function<std::optional<uint64_t>(ByteCursor&, uint64_t& output)>;

template <typename T, bool (ByteCursor::*Method)(T&)>
Read ReadOf()
{
    return [](ByteCursor& c, uint64_t& output) -> std::optional<uint64_t> {
        T value = static_cast<T>(kUntouched);
        const bool ok = (c.*Method)(value);
        output = static_cast<std::make_unsigned_t<T>>(value);
        return ok ? std::optional(output) : std::nullopt;
    };
}

Read SkipOf(size_t count)
{
    return [count](ByteCursor& c, uint64_t& output) -> std::optional<uint64_t> {
        output = static_cast<uint64_t>(kUntouched);
        return c.Skip(count) ? std::optional<uint64_t>(0) : std::nullopt;
    };
}

struct CursorCase {
    const char* name;
    size_t size; // the cursor sees kBytes[0, size)
    size_t start; // skipped first
    Read read;
    std::optional<uint64_t> value; // nothing: the read fails
    size_t end; // the position afterwards
    uint64_t untouched = kUntouched; // the output after a failed read, narrowed to the width
};

const CursorCase kCases[] = {
    // Little-endian, exactly fitting, from the start and from inside.
    {"U8Fits", 1, 0, ReadOf<uint8_t, &ByteCursor::ReadU8>(), 0x01, 1},
    {"U16Fits", 2, 0, ReadOf<uint16_t, &ByteCursor::ReadU16>(), 0x0201, 2},
    {"I16FitsAtTheEnd", 5, 3, ReadOf<int16_t, &ByteCursor::ReadI16>(), 0x0504, 5},
    {"U32FitsAtTheEnd", 7, 3, ReadOf<uint32_t, &ByteCursor::ReadU32>(), 0x07060504, 7},
    {"I32Fits", 4, 0, ReadOf<int32_t, &ByteCursor::ReadI32>(), 0x04030201, 4},
    {"U64FitsAtTheEnd", 16, 8, ReadOf<uint64_t, &ByteCursor::ReadU64>(), 0x100F0E0D0C0B0A09ull, 16},
    // Big-endian, exactly fitting.
    {"Be16FitsAtTheEnd", 3, 1, ReadOf<uint16_t, &ByteCursor::ReadBe16>(), 0x0203, 3},
    {"Be24Fits", 3, 0, ReadOf<uint32_t, &ByteCursor::ReadBe24>(), 0x010203, 3},
    {"Be24FitsAtTheEnd", 9, 6, ReadOf<uint32_t, &ByteCursor::ReadBe24>(), 0x070809, 9},
    {"Be32FitsAtTheEnd", 6, 2, ReadOf<uint32_t, &ByteCursor::ReadBe32>(), 0x03040506, 6},
    {"Be64Fits", 8, 0, ReadOf<uint64_t, &ByteCursor::ReadBe64>(), 0x0102030405060708ull, 8},
    // One byte short: nothing read, nothing moved, nothing written.
    {"U16OneShort", 5, 4, ReadOf<uint16_t, &ByteCursor::ReadU16>(), std::nullopt, 4, 0xA5A5},
    {"I16OneShort", 1, 0, ReadOf<int16_t, &ByteCursor::ReadI16>(), std::nullopt, 0, 0xA5A5},
    {"U32OneShort", 7, 4, ReadOf<uint32_t, &ByteCursor::ReadU32>(), std::nullopt, 4, 0xA5A5A5A5},
    {"I32OneShort", 3, 0, ReadOf<int32_t, &ByteCursor::ReadI32>(), std::nullopt, 0, 0xA5A5A5A5},
    {"U64OneShort", 15, 8, ReadOf<uint64_t, &ByteCursor::ReadU64>(), std::nullopt, 8},
    {"Be16OneShort", 3, 2, ReadOf<uint16_t, &ByteCursor::ReadBe16>(), std::nullopt, 2, 0xA5A5},
    {"Be24OneShort", 8, 6, ReadOf<uint32_t, &ByteCursor::ReadBe24>(), std::nullopt, 6, 0xA5A5A5A5},
    {"Be32OneShort", 3, 0, ReadOf<uint32_t, &ByteCursor::ReadBe32>(), std::nullopt, 0, 0xA5A5A5A5},
    {"Be64OneShort", 16, 9, ReadOf<uint64_t, &ByteCursor::ReadBe64>(), std::nullopt, 9},
    // At the end: no byte left for any read.
    {"U8AtTheEnd", 4, 4, ReadOf<uint8_t, &ByteCursor::ReadU8>(), std::nullopt, 4, 0xA5},
    {"Be16AtTheEnd", 4, 4, ReadOf<uint16_t, &ByteCursor::ReadBe16>(), std::nullopt, 4, 0xA5A5},
    {"U8OfNothing", 0, 0, ReadOf<uint8_t, &ByteCursor::ReadU8>(), std::nullopt, 0, 0xA5},
    // Skips: to the end exactly, none at the end, one past the end.
    {"SkipToTheEnd", 10, 3, SkipOf(7), 0, 10},
    {"SkipNothingAtTheEnd", 10, 10, SkipOf(0), 0, 10},
    {"SkipOnePastTheEnd", 10, 3, SkipOf(8), std::nullopt, 3},
    {"SkipOfTheLargestCount", 10, 3, SkipOf(SIZE_MAX), std::nullopt, 3},
};

void PrintTo(const CursorCase& c, std::ostream* os)
{
    *os << c.name;
}

class ByteCursorEdges : public testing::TestWithParam<CursorCase> {};

TEST_P(ByteCursorEdges, ReadsWhatFitsAndRefusesTheRest)
{
    const CursorCase& c = GetParam();
    ByteCursor cursor(std::span<const uint8_t>(kBytes.data(), c.size));
    ASSERT_TRUE(cursor.Skip(c.start));
    uint64_t output = 0;
    EXPECT_EQ(c.read(cursor, output), c.value);
    EXPECT_EQ(cursor.Position(), c.end);
    EXPECT_EQ(cursor.Remaining(), c.size - c.end);
    if (!c.value) {
        EXPECT_EQ(output, c.untouched) << "a failed read wrote its output";
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, ByteCursorEdges, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CursorCase>& i) { return std::string(i.param.name); });

} // namespace
