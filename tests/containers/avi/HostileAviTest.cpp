// Inputs that are not AVI files, or AVI files with lying sizes: each must open
// or fail cleanly, without a crash, a hang or a read out of bounds.
#include "tests/containers/avi/AviReadBack.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Runs body on a writer over an in-memory sink, then closes every list that body left open. A case
// can therefore describe only the start of a structure. The loop ends only when OpenLists reports
// zero.
Bytes Riff(const std::function<void(RiffWriter&)>& body)
{
    MemorySink sink;
    RiffWriter w(sink);
    body(w);
    while (w.OpenLists() > 0)
        w.EndList();
    return sink.Take();
}

// Builds a stream header payload in the standard AVI layout: type (video by default), handler
// MJPG, 12 zero bytes, scale 1, rate 25, start 0 and length 3, then 12 zero bytes and an all-zero
// 8-byte frame rectangle. That is 56 bytes in all.
Bytes Strh(uint32_t type = Fcc("vids"))
{
    return LeBytes().U32(type).FourCC("MJPG").Zeros(12).U32(1).U32(25).U32(0).U32(3).Zeros(12).Zeros(8).Bytes();
}

Bytes Bitmap()
{
    // Builds a 40-byte bitmap info header: size 40, 16 by 16 pixels, 1 plane, 24 bits, compression
    // MJPG, and 20 zero bytes for the remaining fields.
    return LeBytes().U32(40).I32(16).I32(16).U16(1).U16(24).FourCC("MJPG").Zeros(20).Bytes();
}

// Writes an hdrl list holding a zeroed 56-byte avih and one strl with the header and format above.
// Both lists are closed here, so the caller continues at RIFF level, for example with movi.
void Headers(RiffWriter& w)
{
    w.BeginList("hdrl");
    w.Chunk("avih", LeBytes().Zeros(56));
    w.BeginList("strl");
    w.Chunk("strh", Strh());
    w.Chunk("strf", Bitmap());
    w.EndList();
    w.EndList();
}

// An AVI file of frames made with the builder, then patched.
Bytes Patched(AviIndexKind index, const std::function<void(Bytes&, const AviLayout&)>& patch)
{
    AviRecipe recipe;
    // Six frames: the length that the patched cases expect when the damage is survived.
    recipe.frames = MakeFrames(6, 3);
    recipe.index = index;
    AviLayout layout;
    Bytes bytes = BuildAvi(recipe, &layout);
    // The patch gets the builder's layout, so it overwrites fields at known offsets rather than
    // searching the bytes.
    patch(bytes, layout);
    return bytes;
}

// Writes v little-endian at byte offset at, lowest byte first. For example, 0x12345678 written at
// 4 puts 78 56 34 12 in bytes 4 to 7.
void PutU32(Bytes& b, uint64_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[static_cast<size_t>(at) + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// One hostile input. opens says whether the open must return kAviOk, and length is compared only
// when it is set.
struct HostileCase {
    const char* name;
    std::function<Bytes()> make;
    bool opens;
    std::optional<long> length = std::nullopt; // of video stream 0, when one is expected
};

const HostileCase kCases[] = {
    {"EmptyFile", [] { return Bytes{}; }, false},
    {"FourBytes", [] { return LeBytes().FourCC("RIFF").Bytes(); }, false},
    {"NotRiff", [] { return LeBytes().FourCC("RIFX").U32(4).FourCC("AVI ").Bytes(); }, false},
    {"RiffWave",
     [] {
         // A well-formed RIFF file of another form type must still be refused.
         return Riff([](RiffWriter& w) {
             w.BeginRiff("WAVE");
             w.Chunk("fmt ", Bytes(16));
         });
     },
     false},
    {"RiffAviWithoutHdrl",
     [] {
         // An AVI RIFF with only a movi list and no hdrl must fail to open.
         return Riff([](RiffWriter& w) {
             w.BeginRiff("AVI ");
             w.BeginList("movi");
         });
     },
     false},
    {"HeadersOnlyOpenWithNoFrames",
     [] {
         // Headers with no movi open with length 0, although the stream header itself gives length
         // 3. The expected length follows the frames present, not the header's count.
         return Riff([](RiffWriter& w) {
             w.BeginRiff("AVI ");
             Headers(w);
         });
     },
     true, 0},
    {"RiffSizeAllOnes",
     [] { return Patched(AviIndexKind::Idx1Relative, [](Bytes& b, const AviLayout&) { PutU32(b, 4, 0xFFFFFFFF); }); },
     true, 6},
    {"RiffSizeZero",
     [] { return Patched(AviIndexKind::Idx1Relative, [](Bytes& b, const AviLayout&) { PutU32(b, 4, 0); }); }, true, 6},
    {"HdrlSizeAllOnes",
     [] {
         // The hdrl list header claims 0xFFFFFFFF bytes, far past the end of the file. Its strl
         // also has no strf, yet the file is expected to open with an empty stream.
         return Riff([](RiffWriter& w) {
             w.BeginRiff("AVI ");
             w.RawHeader("LIST", 0xFFFFFFFF);
             w.Raw(LeBytes().FourCC("hdrl"));
             w.BeginList("strl");
             w.Chunk("strh", Strh());
             w.EndList();
         });
     },
     true, 0},
    {"StrhSizeAllOnes",
     [] {
         // The strh chunk claims 0xFFFFFFFF bytes while only its 56 are present.
         return Riff([](RiffWriter& w) {
             w.BeginRiff("AVI ");
             w.BeginList("hdrl");
             w.BeginList("strl");
             w.RawHeader("strh", 0xFFFFFFFF);
             w.Raw(Strh());
         });
     },
     true, 0},
    {"MoviOfSizeZeroIsScannedToTheEnd",
     [] { return Patched(AviIndexKind::None, [](Bytes& b, const AviLayout& l) { PutU32(b, l.moviFourcc - 4, 0); }); },
     true, 6},
    {"FrameChunkSizeAllOnesEndsTheScan",
     [] {
         // frameChunks[4] + 4 is the size field of the fifth frame chunk. With no index, the scan
         // ends there, leaving frames 0 to 3: length 4.
         return Patched(AviIndexKind::None,
                        [](Bytes& b, const AviLayout& l) { PutU32(b, l.frameChunks[4] + 4, 0xFFFFFFFF); });
     },
     true, 4},
    {"Idx1CountBeyondFile",
     [] {
         // Overwrites the idx1 size with 0x7FFFFFF0, which describes far more entries than the
         // file holds. All six real frames must still be found.
         return Patched(AviIndexKind::Idx1Relative,
                        [](Bytes& b, const AviLayout& l) { PutU32(b, l.idx1 + 4, 0x7FFFFFF0); });
     },
     true, 6},
    {"IndxSizeAllOnes",
     [] {
         // Built inline because the OpenDML index is needed. With no length set, only whether the
         // file opens is checked.
         AviRecipe recipe;
         recipe.frames = MakeFrames(6, 3);
         recipe.index = AviIndexKind::OpenDml;
         AviLayout l;
         Bytes b = BuildAvi(recipe, &l);
         PutU32(b, l.videoIndx + 4, 0xFFFFFFFF);
         return b;
     },
     true},
    {"RecListsNestedDeep",
     [] {
         // Fifty nested rec lists inside movi, with one 5-byte frame chunk at the bottom; the
         // expected stream length is 0.
         return Riff([](RiffWriter& w) {
             w.BeginRiff("AVI ");
             Headers(w);
             w.BeginList("movi");
             for (int i = 0; i < 50; ++i)
                 w.BeginList("rec ");
             w.Chunk("00dc", Bytes(5));
         });
     },
     true, 0},
    {"ThousandsOfEmptyAvixParts",
     [] {
         // The two EndList calls close movi and then the first RIFF, so each AVIX part starts at
         // top level. The expected length is 1 frame plus 5000 parts of 1 frame each, which is
         // 5001.
         return Riff([](RiffWriter& w) {
             w.BeginRiff("AVI ");
             Headers(w);
             w.BeginList("movi");
             w.Chunk("00dc", Bytes(3));
             w.EndList();
             w.EndList();
             for (int i = 0; i < 5000; ++i) {
                 w.BeginRiff("AVIX");
                 w.BeginList("movi");
                 w.Chunk("00dc", Bytes(1));
                 w.EndList();
                 w.EndList();
             }
         });
     },
     true, 5001},
};

// gtest finds this by argument-dependent lookup and prints a case by its name instead of its raw
// bytes.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileAvi : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileAvi, OpensOrFailsCleanly)
{
    const HostileCase& c = GetParam();
    std::filesystem::path path = TestTempPath(std::string(c.name) + ".avi");
    WriteFileBytes(path, c.make());
    ReadBack r = ReadVideoStream(path);
    // Only success or failure is compared, so any error code satisfies a failing case; the actual
    // code is printed on a mismatch.
    EXPECT_EQ(r.openResult == kAviOk, c.opens) << r.openResult;
    if (c.length) {
        // ASSERT ends the case before the length is read when the stream could not be obtained.
        ASSERT_EQ(r.streamResult, kAviOk);
        EXPECT_EQ(r.length, *c.length);
    }
}

// Each case name becomes the test name, so names must stay unique and made of letters.
INSTANTIATE_TEST_SUITE_P(Inputs, HostileAvi, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.name); });

TEST(HostilePaths, EachFailureToOpenSaysWhy)
{
    IAviFileService& service = DefaultAviFileService();
    PAVIFILE f = reinterpret_cast<PAVIFILE>(1);
    EXPECT_EQ(service.FileOpen(&f, (TestTempDir() / "missing.avi").c_str()), kAviErrNotFound);
    EXPECT_EQ(f, nullptr);
    // A missing directory on the path gives the same code as a missing file.
    EXPECT_EQ(service.FileOpen(&f, (TestTempDir() / "missing" / "a.avi").c_str()), kAviErrNotFound);
    EXPECT_EQ(service.FileOpen(&f, TestTempDir().c_str()), kAviErrNotRegularFile);
    EXPECT_EQ(service.FileOpen(&f, "/dev/null"), kAviErrNotRegularFile);
    // A FIFO without a writer must be refused at once, not waited on.
    const std::filesystem::path fifo = TestTempPath("no-writer.fifo");
    // Removes any FIFO left by an earlier run, because mkfifo fails when the path already exists.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(service.FileOpen(&f, fifo.c_str()), kAviErrNotRegularFile);
    // Sixty-four 'x' bytes are not RIFF at all, so the expected code is not-AVI rather than
    // damaged.
    WriteFileBytes(TestTempPath("text.avi"), std::vector<uint8_t>(64, 'x'));
    EXPECT_EQ(service.FileOpen(&f, TestTempPath("text.avi").c_str()), kAviErrNotAvi);
    WriteFileBytes(TestTempPath("headless.avi"), Riff([](RiffWriter& w) {
                       w.BeginRiff("AVI ");
                       w.BeginList("movi");
                   }));
    // An AVI RIFF without hdrl is reported as damaged, which is distinct from not-AVI.
    EXPECT_EQ(service.FileOpen(&f, TestTempPath("headless.avi").c_str()), kAviErrDamaged);
    // A null path and a null out-pointer are refused with different codes.
    EXPECT_EQ(service.FileOpen(&f, nullptr), kAviErrFileOpen);
    EXPECT_EQ(service.FileOpen(nullptr, "x.avi"), kAviErrBadHandle);
}

} // namespace
