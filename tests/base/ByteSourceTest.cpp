/*
 * Checks that a memory source reports its size, serves a read that ends exactly at its end, and
 * refuses any read that runs past it.
 */
#include "base/MemorySource.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

TEST(MemorySourceTest, ReadsWhatItHoldsAndNothingPastItsEnd)
{
    const std::array<uint8_t, 5> bytes{1, 2, 3, 4, 5};
    const MemorySource source(bytes);
    EXPECT_EQ(source.Size(), 5u);

    std::array<uint8_t, 2> out{};
    ASSERT_TRUE(source.ReadAt(3, out));
    EXPECT_EQ(out, (std::array<uint8_t, 2>{4, 5}));
    EXPECT_TRUE(source.ReadAt(5, std::span<uint8_t>{}));

    out = {9, 9};
    EXPECT_FALSE(source.ReadAt(4, out));
    // A failed read, whether one byte short or far out, must leave both bytes of the buffer as 9.
    EXPECT_FALSE(source.ReadAt(std::numeric_limits<uint64_t>::max(), out));
    EXPECT_EQ(out, (std::array<uint8_t, 2>{9, 9})) << "a failed read leaves the buffer alone";
}
