// The key search remembers where each stream handle's last search ended, and
// the service remembers the handle it last found. Neither may change an
// answer: every order of asking gives what a fresh search gives, and a
// released handle is refused even right after it was used.
#include "containers/avi/AviFileService.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Frames per test file; ExpectedKey clamps positions past the last frame to kFrames - 1.
constexpr long kFrames = 300;
// Combines the flags so that each search asks for the nearest key at or before the position.
constexpr long kFindKeyBefore = kFindKey | kFindPrev;

// Keys at irregular places, none at 0, a run of neighbours and a long gap.
std::vector<FrameRecipe> IrregularKeys()
{
    std::vector<FrameRecipe> frames = MakeFrames(kFrames, 0);
    for (long key : {3, 4, 5, 17, 18, 60, 61, 250, 299})
        frames[static_cast<size_t>(key)].key = true;
    // Cleared explicitly, so positions 0 to 2 have no key before them and must give -1.
    frames[0].key = false;
    return frames;
}

// A fresh linear search. It clamps the position to the last frame and walks down to the first key,
// returning -1 if none is found. For example, 2 gives -1, 200 gives 61, 1000 clamps to 299 (a key)
// and gives 299, and -1 skips the loop and gives -1.
long ExpectedKey(const std::vector<FrameRecipe>& frames, long position)
{
    for (long p = std::min(position, kFrames - 1); p >= 0; --p) {
        if (frames[static_cast<size_t>(p)].key)
            return p;
    }
    return -1;
}

std::vector<long> Forward()
{
    std::vector<long> order(kFrames);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

struct OrderCase {
    const char* name;
    std::vector<long> (*positions)();
};

// The orders move the remembered place forwards, backwards, in jumps, and outside the frame range
// and back.
const OrderCase kOrders[] = {
    {"Forward", Forward},
    {"Backward",
     [] {
         auto o = Forward();
         std::reverse(o.begin(), o.end());
         return o;
     }},
    {"Shuffled",
     [] {
         auto o = Forward();
         // The fixed seed 7 makes the shuffled order the same on every run.
         std::shuffle(o.begin(), o.end(), std::mt19937(7));
         return o;
     }},
    {"EveryThird",
     [] {
         std::vector<long> o;
         for (long p = 0; p < kFrames; p += 3)
             o.push_back(p);
         return o;
     }},
    {"FromBothEnds",
     [] {
         // Alternates between the ends: 0, 299, 1, 298, and so on, so each search jumps across
         // most of the stream.
         std::vector<long> o;
         for (long p = 0; p < kFrames / 2; ++p) {
             o.push_back(p);
             o.push_back(kFrames - 1 - p);
         }
         return o;
     }},
    {"OutsideAndBack", [] { return std::vector<long>{5, -1, 6, 1000, 7, 250, 2, 300, 0, 299, 4}; }},
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeySearchOrder : public testing::TestWithParam<OrderCase> {
protected:
    // Opens two handles on the same video stream 0, so that each keeps its own remembered search
    // place.
    void SetUp() override
    {
        AviRecipe recipe;
        recipe.frames = IrregularKeys();
        const std::filesystem::path path = TestTempPath("keys.avi");
        WriteAviFile(recipe, path);
        ASSERT_EQ(m_service.FileOpen(&m_file, path.c_str()), kAviOk);
        ASSERT_EQ(m_service.FileGetStream(m_file, &m_stream, kStreamTypeVideo, 0), kAviOk);
        ASSERT_EQ(m_service.FileGetStream(m_file, &m_other, kStreamTypeVideo, 0), kAviOk);
    }
    void TearDown() override
    {
        // Streams are released before the file that they came from.
        m_service.StreamRelease(m_other);
        m_service.StreamRelease(m_stream);
        m_service.FileRelease(m_file);
    }

    IAviFileService& m_service = DefaultAviFileService();
    PAVIFILE m_file = nullptr;
    PAVISTREAM m_stream = nullptr;
    PAVISTREAM m_other = nullptr;
};

TEST_P(KeySearchOrder, AnswersAsAFreshSearch)
{
    const std::vector<FrameRecipe> frames = IrregularKeys();
    const std::vector<long> order = GetParam().positions();
    for (size_t i = 0; i < order.size(); ++i) {
        const long p = order[i];
        // Each answer must equal the fresh search, whatever searches came before on this handle.
        EXPECT_EQ(m_service.StreamFindSample(m_stream, p, kFindKeyBefore), ExpectedKey(frames, p)) << "at " << p;
        // A second handle on the same stream, walking the other way, keeps its own place.
        const long q = order[order.size() - 1 - i];
        // q reads the order from its far end, so in the Forward case the other handle walks
        // backward.
        EXPECT_EQ(m_service.StreamFindSample(m_other, q, kFindKeyBefore), ExpectedKey(frames, q)) << "other at " << q;
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, KeySearchOrder, testing::ValuesIn(kOrders),
                         [](const testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

TEST(HandleJustUsed, IsRefusedOnceReleased)
{
    IAviFileService& service = DefaultAviFileService();
    AviRecipe recipe;
    recipe.frames = MakeFrames(4, 1);
    const std::filesystem::path path = TestTempPath("just-used.avi");
    WriteAviFile(recipe, path);
    PAVIFILE file = nullptr;
    ASSERT_EQ(service.FileOpen(&file, path.c_str()), kAviOk);
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(service.FileGetStream(file, &stream, kStreamTypeVideo, 0), kAviOk);
    long bytes = 0;
    // A successful call makes this handle the one the service last found, just before it is
    // released.
    EXPECT_EQ(service.StreamSampleSize(stream, 1, &bytes), kAviOk);
    service.StreamRelease(stream);
    // After release, both a sized query and a key search must refuse the handle, even though it
    // was the last one used.
    EXPECT_EQ(service.StreamSampleSize(stream, 1, &bytes), kAviErrBadHandle);
    EXPECT_EQ(service.StreamFindSample(stream, 1, kFindKeyBefore), -1);
    service.FileRelease(file);
}

} // namespace
