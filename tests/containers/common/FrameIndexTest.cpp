#include "containers/common/FrameIndex.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Presentation times are the decode time from the first frame plus the
// frame's offset; where that leaves a signed tick count, the frame has none.
TEST(FrameIndexTest, PresentationTimesStayInsideASignedTickCount)
{
    struct Row {
        const char* name;
        int64_t firstDecode, decode, presentation;
        std::optional<int64_t> expected;
    };
    const Row rows[] = {
        {"Plain", 0, 10, 12, 12},
        {"BeforeTheFirstFrame", 100, 100, 90, -10},
        {"DecodeSpanPastSigned", kMin + 1, kMax - 3, kMax - 4, std::nullopt},
        {"SumPastSigned", -1, kMax - 3, kMax, std::nullopt},
    };
    for (const Row& row : rows) {
        FrameIndex index;
        ASSERT_TRUE(index.Append(1, true, row.firstDecode, row.firstDecode)) << row.name;
        ASSERT_TRUE(index.Append(1, false, row.decode, row.presentation)) << row.name;
        EXPECT_EQ(index.PresentationTicks(1), row.expected) << row.name;
    }
}

} // namespace
