// Inputs that are not MP4 files, or MP4 files whose boxes and tables lie: each
// must give a clear failure or the frames its tables agree on, without a
// crash, a hang, a read out of bounds or an allocation the file cannot back.
#include "tests/containers/mp4/ReadMp4File.h"
#include "tests/support/Mp4Builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kFrames = 10;
constexpr uint32_t kAll = 0xFFFFFFFF;
constexpr size_t kFullBoxEntries = 12; // box header, version and flags, then the entry count

Mp4Recipe Recipe()
{
    Mp4Recipe r;
    r.samples = MakeSamples(kFrames, 4, 40);
    return r;
}

Bytes Built(const std::function<void(Mp4Recipe&)>& adjust = {})
{
    Mp4Recipe r = Recipe();
    if (adjust)
        adjust(r);
    return BuildMp4(r);
}

Bytes Patched(const std::function<void(Bytes&)>& patch, const std::function<void(Mp4Recipe&)>& adjust = {})
{
    Bytes b = Built(adjust);
    patch(b);
    return b;
}

Bytes Cut(Bytes b, size_t size)
{
    b.resize(size);
    return b;
}

// The first box of `type` holds a table whose entry count follows its version and flags.
size_t EntryCount(const Bytes& b, std::string_view type)
{
    return BoxOffset(b, type) + kFullBoxEntries;
}

Bytes Nested(uint32_t depth)
{
    BeBytes b;
    b.Append(MakeBox("ftyp", BeBytes().FourCC("isom").U32(0)));
    b.U32(8 * (depth + 1)).FourCC("moov");
    for (uint32_t i = 0; i < depth; ++i)
        b.U32(8 * (depth - i)).FourCC("udta");
    return b.Bytes();
}

void Fragments(Mp4Recipe& r)
{
    r.fragments = 3; // of 4, 4 and 2 samples
}

struct HostileCase {
    const char* name;
    std::function<Bytes()> make;
    OpenError error = OpenError::None;
    size_t frames = 0;
    bool cut = false;
    uint32_t videoStream = 0;
};

const HostileCase kCases[] = {
    {"EmptyFile", [] { return Bytes{}; }, OpenError::NotVideo},
    {"ShorterThanABoxHeader",
     [] {
         return Bytes{0, 0, 0, 8};
     },
     OpenError::NotVideo},
    {"RiffFile", [] { return BeBytes().FourCC("RIFF").U32(4).FourCC("AVI ").Bytes(); }, OpenError::NotVideo},
    {"MpegTsPackets",
     [] { return BeBytes().U8(0x47).U8(0x40).U8(0x00).U8(0x10).Zeros(184).U8(0x47).Zeros(187).Bytes(); },
     OpenError::NotVideo},
    {"FirstBoxSmallerThanItsHeader", [] { return BeBytes().U32(4).FourCC("ftyp").Zeros(16).Bytes(); },
     OpenError::NotVideo},
    {"NoMoov",
     [] {
         return Concat({MakeBox("ftyp", BeBytes().FourCC("isom").U32(0)), MakeBox("mdat", Bytes(40))});
     },
     OpenError::Damaged},
    {"MoovCutShort",
     [] {
         const Bytes b = Built();
         return Cut(b, BoxOffset(b, "stsz"));
     },
     OpenError::Damaged},
    {"MoovSmallerThanItsHeader", [] { return Patched([](Bytes& b) { PatchBe32(b, BoxOffset(b, "moov"), 7); }); },
     OpenError::Damaged},
    {"MdatWith64BitSizePastTheFileBeforeMoov",
     [] {
         return Patched([](Bytes& b) { PatchBe32(b, BoxOffset(b, "mdat") + 8, 0x7FFFFFFF); },
                        [](Mp4Recipe& r) {
                            r.moovAfterMdat = true;
                            r.largeMdatHeader = true;
                        });
     },
     OpenError::Damaged},
    {"CutBeforeTheMoovAtTheEnd",
     [] {
         const Bytes b = Built([](Mp4Recipe& r) { r.moovAfterMdat = true; });
         return Cut(b, BoxOffset(b, "moov") + 40);
     },
     OpenError::Damaged},
    {"NoVideoHandler", [] { return Patched([](Bytes& b) { b[BoxOffset(b, "vide") + 4] = 'x'; }); },
     OpenError::NoVideoStream},
    {"SecondVideoTrackOfOne", [] { return Built(); }, OpenError::NoVideoStream, 0, false, 1},
    {"TrakSmallerThanItsHeader", [] { return Patched([](Bytes& b) { PatchBe32(b, BoxOffset(b, "trak"), 3); }); },
     OpenError::NoVideoStream},
    {"DeepNesting", [] { return Nested(100000); }, OpenError::NoVideoStream},
    {"StszCountOf2To32WithEntries",
     [] { return Patched([](Bytes& b) { PatchBe32(b, EntryCount(b, "stsz") + 4, kAll); }); }, OpenError::None, kFrames},
    {"SttsDescribesFewerSamples", [] { return Patched([](Bytes& b) { PatchBe32(b, EntryCount(b, "stts") + 4, 6); }); },
     OpenError::None, 6},
    {"StszDescribesFewerSamples", [] { return Patched([](Bytes& b) { PatchBe32(b, EntryCount(b, "stsz") + 4, 7); }); },
     OpenError::None, 7},
    {"StscRunsPastTheChunkTable", [] { return Patched([](Bytes& b) { PatchBe32(b, EntryCount(b, "stco"), 5); }); },
     OpenError::None, 5},
    {"StscEntriesGoingBack",
     [] {
         return Patched([](Bytes& b) { PatchBe32(b, EntryCount(b, "stsc") + 16, 1); },
                        [](Mp4Recipe& r) { r.samplesPerChunk = 3; });
     },
     OpenError::None, kFrames},
    {"StssOutOfOrder", [] { return Patched([](Bytes& b) { PatchBe32(b, EntryCount(b, "stss") + 4, 9); }); },
     OpenError::None, kFrames},
    {"StssCountOf2To32", [] { return Patched([](Bytes& b) { PatchBe32(b, EntryCount(b, "stss"), kAll); }); },
     OpenError::None, kFrames},
    {"LastSampleEndsPastTheFile",
     [] {
         const Bytes b = Built();
         return Cut(b, b.size() - 3);
     },
     OpenError::None, kFrames - 1, true},
    {"ChunkOffsetPastTheFile",
     [] { return Patched([](Bytes& b) { PatchBe32(b, EntryCount(b, "stco") + 4 + 4 * 5, 0xFFFFFFF0); }); },
     OpenError::None, 5, true},
    {"StszPastItsParent", [] { return Patched([](Bytes& b) { PatchBe32(b, BoxOffset(b, "stsz"), 0x10000); }); },
     OpenError::None, 0},
    {"TrunCountOf2To32", [] { return Patched([](Bytes& b) { PatchBe32(b, EntryCount(b, "trun"), kAll); }, Fragments); },
     OpenError::None, kFrames},
    {"TrunDataOffsetFarBeforeTheFile",
     [] { return Patched([](Bytes& b) { PatchBe32(b, EntryCount(b, "trun") + 4, 0x80000000); }, Fragments); },
     OpenError::None, 6},
    {"FragmentSampleEndsPastTheFile",
     [] {
         const Bytes b = Built(Fragments);
         return Cut(b, b.size() - 3);
     },
     OpenError::None, kFrames - 1, true},
    {"MoofCutShort",
     [] {
         const Bytes b = Built(Fragments);
         const std::string_view moof = "moof";
         const size_t lastMoof =
             static_cast<size_t>(std::find_end(b.begin(), b.end(), moof.begin(), moof.end()) - b.begin()) - 4;
         return Cut(b, lastMoof + 20);
     },
     OpenError::None, 8, true},
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileMp4 : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileMp4, FailsCleanlyOrKeepsWhatTheTablesAgreeOn)
{
    const HostileCase& c = GetParam();
    const ReadResult read = ReadMp4Bytes(c.make(), c.name, c.videoStream);
    if (c.error != OpenError::None) {
        EXPECT_FALSE(read.stream);
        EXPECT_EQ(read.failure.error, c.error);
        return;
    }
    ASSERT_TRUE(read.stream) << static_cast<int>(read.failure.error);
    EXPECT_EQ(read.stream->frames.Count(), c.frames);
    EXPECT_EQ(read.stream->cut, c.cut);
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileMp4, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& param) {
                             return std::string(param.param.name);
                         });

// One sample of one byte whose tables are patched to claim 2^32 - 1 of them:
// the constant size needs no entries, so nothing in the box bounds the count.
// The samples run on from the mdat through the moov behind it, and those that
// end inside the file are all there is.
TEST(HostileMp4Counts, CountsOf2To32StopAtTheEndOfTheFile)
{
    Bytes b = Built([](Mp4Recipe& r) {
        r.samples = MakeSamples(1, 1, 40, 1, 0);
        r.constantSizeField = true;
        r.moovAfterMdat = true;
    });
    PatchBe32(b, EntryCount(b, "stsz") + 4, kAll);
    PatchBe32(b, EntryCount(b, "stts") + 4, kAll);
    PatchBe32(b, EntryCount(b, "stsc") + 8, kAll);
    const size_t dataStart = BoxOffset(b, "mdat") + 8;
    const ReadResult read = ReadMp4Bytes(b, "counts-of-2-to-32");
    ASSERT_TRUE(read.stream);
    EXPECT_EQ(read.stream->frames.Count(), b.size() - dataStart);
    EXPECT_TRUE(read.stream->cut);
    EXPECT_EQ(read.stream->headerFrames, kAll);
}

} // namespace
