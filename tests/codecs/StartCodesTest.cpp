#include "codecs/StartCodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The units a walk finds, each as its code byte and payload.
std::vector<Bytes> Units(const Bytes& bytes)
{
    std::vector<Bytes> units;
    StartCodeWalker walker(bytes);
    StartCodeUnit unit;
    while (walker.Next(unit))
        units.emplace_back(unit.bytes.begin(), unit.bytes.end());
    return units;
}

struct WalkCase {
    const char* name;
    Bytes bytes;
    std::vector<Bytes> units;
};

const WalkCase kWalks[] = {
    {"Empty", {}, {}},
    {"ShorterThanAPrefix", {0, 1}, {}},
    {"PrefixWithoutItsCode", {0, 0, 1}, {}},
    {"OneAtTheStart", {1, 1, 0, 0, 1, 0xB6, 0x55}, {{0xB6, 0x55}}},
    {"GarbageBeforeTheFirst", {0x12, 0, 1, 0, 0, 0, 1, 0xB6}, {{0xB6}}},
    {"TwoUnits", {0, 0, 1, 0xB3, 7, 0, 0, 1, 0xB6, 9}, {{0xB3, 7}, {0xB6, 9}}},
    // The zero of a four-byte start code goes with the unit it starts.
    {"FourByteStartCode", {0, 0, 1, 0x67, 5, 0, 0, 0, 1, 0x68}, {{0x67, 5}, {0x68}}},
    {"OnesThatAreNoPrefix", {0, 0, 1, 0xB6, 1, 0, 1, 1, 0, 2, 1}, {{0xB6, 1, 0, 1, 1, 0, 2, 1}}},
    {"PrefixAtTheVeryEnd", {0, 0, 1, 0xB6, 3, 0, 0, 1}, {{0xB6, 3}}},
    {"EmptyPayloads", {0, 0, 1, 0xB6, 0, 0, 1, 0xB7}, {{0xB6}, {0xB7}}},
};

TEST(StartCodeWalkerTest, FindsEachUnitAndItsPayload)
{
    for (const WalkCase& c : kWalks)
        EXPECT_EQ(Units(c.bytes), c.units) << c.name;
}

} // namespace
