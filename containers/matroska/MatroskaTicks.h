#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Times in ticks of the segment's timestamp scale, held at the ends of a
// signed count where a hostile file's sums would pass them.
namespace mkv {

constexpr auto kMaxTicks = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

inline int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

inline int64_t AsTicks(uint64_t ticks)
{
    return static_cast<int64_t>(std::min(ticks, kMaxTicks));
}

} // namespace mkv
