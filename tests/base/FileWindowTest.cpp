// Reads through the window give the file's own bytes, whichever way the reads
// wander: on through the window, across its end, far ahead, back, larger than
// the window, up to and past the end of the file.
#include "base/FileWindow.h"
#include "base/MemorySource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint64_t kWindow = FileWindow::kWindowBytes;
constexpr uint64_t kFileBytes = 3 * kWindow + 1234;

struct Read {
    uint64_t offset;
    size_t length;
};

struct WindowCase {
    const char* name;
    std::vector<Read> reads;
};

// A byte that differs from its neighbours and from the bytes a window away.
uint8_t ByteAt(uint64_t offset)
{
    return static_cast<uint8_t>(offset * 7 + offset / 251);
}

const WindowCase kCases[] = {
    {"OnThroughTheWindow", {{0, 8}, {8, 8}, {1000, 12}, {kWindow - 8, 8}}},
    {"AcrossTheWindowEnd", {{0, 8}, {kWindow - 4, 8}, {kWindow + 4, 8}}},
    {"JustAfterTheWindow", {{0, 8}, {kWindow + FileWindow::kNearBytes, 8}, {kWindow + FileWindow::kNearBytes + 8, 8}}},
    {"FarAheadThenOnInSmallSteps",
     {{0, 8}, {2 * kWindow, 8}, {2 * kWindow + FileWindow::kSparseBytes - 4, 8}, {2 * kWindow + 5000, 8}}},
    {"Backwards", {{2 * kWindow, 8}, {10, 8}, {2 * kWindow - 3, 8}}},
    {"LargerThanTheWindow", {{0, 8}, {5, kWindow + 1}, {9, 8}}},
    {"NothingAtAll", {{0, 0}, {100, 8}, {kFileBytes, 0}, {kFileBytes + 1, 0}}},
    {"UpToTheEndOfTheFile", {{kFileBytes - 100, 8}, {kFileBytes - 8, 8}, {kFileBytes - 1, 1}}},
    {"PastTheEndOfTheFile", {{kFileBytes - 4, 8}, {kFileBytes, 1}, {UINT64_MAX - 2, 8}, {kFileBytes - 8, 8}}},
};

class FileWindowReads : public testing::TestWithParam<WindowCase> {};

TEST_P(FileWindowReads, GiveTheFilesBytes)
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> made(kFileBytes);
        for (uint64_t i = 0; i < kFileBytes; ++i)
            made[i] = ByteAt(i);
        return made;
    }();
    const MemorySource file(bytes);
    FileWindow window(file);
    for (const Read& r : GetParam().reads) {
        std::vector<uint8_t> got(r.length, 0xEE);
        const bool inFile = r.offset <= kFileBytes && r.length <= kFileBytes - r.offset;
        ASSERT_EQ(window.ReadAt(r.offset, got), inFile) << "at " << r.offset;
        if (!inFile)
            continue;
        std::vector<uint8_t> expected(r.length);
        for (size_t i = 0; i < r.length; ++i)
            expected[i] = ByteAt(r.offset + i);
        ASSERT_EQ(got, expected) << "at " << r.offset;
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, FileWindowReads, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

} // namespace
