// Inputs that are not MP4 files, or MP4 files whose boxes and tables lie: each
// must give a clear failure or the frames its tables agree on, without a
// crash, a hang, a read out of bounds or an allocation the file cannot back.
#include "tests/containers/mp4/ReadMp4File.h"
#include "tests/containers/mp4/SoundMp4.h"
#include "tests/support/Mp4Builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// kAll is 2^32 - 1, the largest value a 32-bit count can claim.
constexpr uint32_t kFrames = 10;
constexpr uint32_t kAll = 0xFFFFFFFF;
constexpr size_t kFullBoxEntries = 12; // box header, version and flags, then the entry count

// Ten samples with 4 and 40 passed to MakeSamples, used as the base for every built case.
Mp4Recipe Recipe()
{
    Mp4Recipe r;
    r.samples = MakeSamples(kFrames, 4, 40);
    return r;
}

// An empty adjust is skipped, giving the recipe unchanged.
Bytes Built(const std::function<void(Mp4Recipe&)>& adjust = {})
{
    Mp4Recipe r = Recipe();
    if (adjust)
        adjust(r);
    return BuildMp4(r);
}

// The patch runs on the finished bytes, so the offsets BoxOffset finds are those of the final
// layout.
Bytes Patched(const std::function<void(Bytes&)>& patch, const std::function<void(Mp4Recipe&)>& adjust = {})
{
    Bytes b = Built(adjust);
    patch(b);
    return b;
}

// Takes the bytes by value and truncates the copy to size.
Bytes Cut(Bytes b, size_t size)
{
    b.resize(size);
    return b;
}

// The first box of `type` holds a table whose entry count follows its version and flags.
size_t EntryCount(const Bytes& b, std::string_view type)
{
    // The header is 8 bytes and version with flags is 4, so the count is at +12. In stts, +4 is
    // the first run's sample count. In stsz, this field holds the constant size and +4 is the
    // sample count. In stsc, entries are 12 bytes each: +8 is the first entry's samples per chunk
    // and +16 is the second entry's first chunk. In stco, +4 + 4 * k is chunk k's offset.
    return BoxOffset(b, type) + kFullBoxEntries;
}

// Each udta is given the exact size of what it holds, so the nesting is well formed and only its
// depth is hostile. For depth 2 the sizes are moov 24, udta 16, and an empty udta of 8.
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

// With error None the read must succeed with `frames` frames and the given cut flag. videoStream
// is handed to the reader as the stream to pick.
struct HostileCase {
    const char* name;
    std::function<Bytes()> make;
    OpenError error = OpenError::None;
    size_t frames = 0;
    bool cut = false;
    uint32_t videoStream = 0;
};

// Cases that patch a count or offset use the field positions given at EntryCount.
const HostileCase kCases[] = {
    {"EmptyFile", [] { return Bytes{}; }, OpenError::NotVideo},
    {"ShorterThanABoxHeader",
     [] {
         // A complete size field that claims 8 bytes, but no type follows it.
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
         // Well-formed boxes, but none is a moov, so there are no tracks to read.
         return Concat({MakeBox("ftyp", BeBytes().FourCC("isom").U32(0)), MakeBox("mdat", Bytes(40))});
     },
     OpenError::Damaged},
    {"MoovCutShort",
     [] {
         const Bytes b = Built();
         // Cut where stsz would start, so moov's stated size runs past the end of the file.
         return Cut(b, BoxOffset(b, "stsz"));
     },
     OpenError::Damaged},
    {"MoovSmallerThanItsHeader", [] { return Patched([](Bytes& b) { PatchBe32(b, BoxOffset(b, "moov"), 7); }); },
     OpenError::Damaged},
    {"MdatWith64BitSizePastTheFileBeforeMoov",
     [] {
         // The large size follows the 8-byte header, and the patch sets its upper 32 bits. The
         // mdat then claims far more than the file holds, and the moov behind it cannot be
         // reached.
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
         // Only the first 40 bytes of the trailing moov remain.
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
         // With 3 samples a chunk, the patch sets the second stsc entry's first chunk to 1, back
         // to where the first entry starts. All ten frames are still expected.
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
         // Drops 3 bytes from the end of the file. Only the last sample loses data, so nine frames
         // remain and the stream is marked cut.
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
         // As above, but the 3 bytes are lost from the last fragment's data.
         return Cut(b, b.size() - 3);
     },
     OpenError::None, kFrames - 1, true},
    {"MoofCutShort",
     [] {
         const Bytes b = Built(Fragments);
         const std::string_view moof = "moof";
         // find_end finds the last "moof" type. Subtracting 4 moves back to the box's size field.
         const size_t lastMoof =
             static_cast<size_t>(std::find_end(b.begin(), b.end(), moof.begin(), moof.end()) - b.begin()) - 4;
         // Keeping only 20 bytes of the last moof loses its 2 samples, so the 8 frames of the
         // first two fragments remain.
         return Cut(b, lastMoof + 20);
     },
     OpenError::None, 8, true},
};

// Prints the case's name in failure messages.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileMp4 : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileMp4, FailsCleanlyOrKeepsWhatTheTablesAgreeOn)
{
    const HostileCase& c = GetParam();
    const ReadResult read = ReadMp4Bytes(c.make(), c.name, c.videoStream);
    // A case that expects an error checks only that no stream came back and which error was given.
    if (c.error != OpenError::None) {
        EXPECT_FALSE(read.stream);
        EXPECT_EQ(read.failure.error, c.error);
        return;
    }
    // The numeric error code is shown if a read that should succeed fails.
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
    // With the moov after the mdat, samples that the counts place past the real one run on through
    // the moov's own bytes.
    Bytes b = Built([](Mp4Recipe& r) {
        r.samples = MakeSamples(1, 1, 40, 1, 0);
        r.constantSizeField = true;
        r.moovAfterMdat = true;
    });
    // The constant-size sample count. The next two patches change the first stts run's count and
    // the first stsc entry's samples per chunk, so all three tables agree on 2^32 - 1.
    PatchBe32(b, EntryCount(b, "stsz") + 4, kAll);
    PatchBe32(b, EntryCount(b, "stts") + 4, kAll);
    PatchBe32(b, EntryCount(b, "stsc") + 8, kAll);
    // The mdat's 8-byte header is skipped to reach its first sample.
    const size_t dataStart = BoxOffset(b, "mdat") + 8;
    const ReadResult read = ReadMp4Bytes(b, "counts-of-2-to-32");
    ASSERT_TRUE(read.stream);
    // At one byte a sample, the frames read equal the bytes from the first sample to the end of
    // the file.
    EXPECT_EQ(read.stream->frames.Count(), b.size() - dataStart);
    EXPECT_TRUE(read.stream->cut);
    // The header count keeps the value the tables claim, even though far fewer frames are read.
    EXPECT_EQ(read.stream->headerFrames, kAll);
}

// Sound tracks whose entries lie: each is read without a crash, with what the
// entry can still say.
struct HostileSoundCase {
    // The expected sample rate, channel count and number of frames for the track.
    const char* name;
    std::function<void(SoundRecipe&)> adjust;
    uint32_t sampleRate = 0, channels = 0;
    size_t frames = 0;
};

Bytes Version2(double rate, uint32_t channels, uint32_t bits, uint32_t flags)
{
    // Fields in the order of a QuickTime version-2 sound description: the struct size, the rate as
    // the bits of a double, channels, a constant marker, bits per channel, format flags, bytes per
    // packet and frames per packet.
    return BeBytes()
        .U32(72)
        .U64(std::bit_cast<uint64_t>(rate))
        .U32(channels)
        .U32(0x7F000000)
        .U32(bits)
        .U32(flags)
        .U32(0)
        .U32(1)
        .Bytes();
}

// Signed integers, or with `flags` 0x3 big-endian floats.
Bytes Lpcm(double rate, uint32_t channels = 1, uint32_t bits = 16, uint32_t flags = 0x4)
{
    return SoundEntry("lpcm", 2, 3, 16, 1, Version2(rate, channels, bits, flags));
}

// A box nested in itself `depth` times around `inner`.
Bytes NestedIn(std::string_view type, uint32_t depth, Bytes inner)
{
    // Each pass wraps the result once more, so a depth of 0 returns inner unchanged.
    for (uint32_t i = 0; i < depth; ++i)
        inner = MakeBox(type, inner);
    return inner;
}

const HostileSoundCase kSoundCases[] = {
    {"EntryShorterThanItsFields", [](SoundRecipe& r) { r.entry = MakeBox("sowt", Bytes(10)); }, 0, 0, 1},
    {"EntryOfHeaderOnly", [](SoundRecipe& r) { r.entry = MakeBox("mp4a", {}); }, 0, 0, 1},
    {"SampleRateZero", [](SoundRecipe& r) { r.entry = SoundEntry("sowt", 0, 2, 16, 0); }, 0, 2, 1},
    {"ChannelsZero", [](SoundRecipe& r) { r.entry = SoundEntry("sowt", 0, 0, 16, 8000); }, 8000, 0, 1},
    {"QuickTimeVersion1CutShort",
     [](SoundRecipe& r) {
         r.majorBrand = "qt  ";
         // Only 6 bytes follow, against the 16 of a version-1 extension. The rate and channels
         // expected are the entry's base fields, 8000 and 1.
         r.entry = SoundEntry("twos", 1, 1, 16, 8000, BeBytes().U32(1).U16(0));
     },
     8000, 1, 1},
    {"QuickTimeVersion2CutShort",
     [](SoundRecipe& r) {
         r.majorBrand = "qt  ";
         // Twenty zero bytes instead of the version-2 fields. The expected rate 1 and channels 3
         // are the values passed to the entry's base fields.
         r.entry = SoundEntry("lpcm", 2, 3, 16, 1, Bytes(20));
     },
     1, 3, 1},
    {"HugeChannelCountOf65535", [](SoundRecipe& r) { r.entry = SoundEntry("sowt", 0, 0xFFFF, 16, 8000); }, 8000, 0xFFFF,
     0},
    {"HugeChannelCountOf2To32", [](SoundRecipe& r) { r.entry = Lpcm(8000, kAll, 64, 0x3); }, 8000, kAll, 0},
    {"RateNotANumber", [](SoundRecipe& r) { r.entry = Lpcm(std::numeric_limits<double>::quiet_NaN()); }, 0, 1, 1},
    {"RateInfinite", [](SoundRecipe& r) { r.entry = Lpcm(std::numeric_limits<double>::infinity()); }, 0, 1, 1},
    {"RateNegative", [](SoundRecipe& r) { r.entry = Lpcm(-48000); }, 0, 1, 1},
    {"RatePast32Bits", [](SoundRecipe& r) { r.entry = Lpcm(1e300); }, 0, 1, 1},
    {"EsdsCutShort",
     [](SoundRecipe& r) {
         Bytes esds = Esds(0x40, Bytes{0x11, 0x88});
         // Drops the last 4 bytes of the esds and rewrites its size to match. The box stays
         // consistent while the descriptors inside it run short.
         esds.resize(esds.size() - 4);
         PatchBe32(esds, 0, static_cast<uint32_t>(esds.size()));
         r.entry = SoundEntry("mp4a", 0, 2, 16, 44100, esds);
     },
     44100, 2, 1},
    {"AudioSpecificConfigOfOneByte",
     [](SoundRecipe& r) { r.entry = SoundEntry("mp4a", 0, 2, 16, 44100, Esds(0x40, Bytes{0x11})); }, 44100, 2, 1},
    {"AudioSpecificConfigWithReservedRate",
     [](SoundRecipe& r) {
         // The rate stays the entry's 44100, but the channel count expected is 1, not the entry's
         // 2.
         r.entry = SoundEntry("mp4a", 0, 2, 16, 44100, Esds(0x40, Bytes{0x16, 0x88}));
     },
     44100, 1, 1},
    {"Dac3OfOneByte",
     [](SoundRecipe& r) { r.entry = SoundEntry("ac-3", 0, 2, 16, 8000, MakeBox("dac3", Bytes{0x10})); }, 8000, 2, 1},
    {"Dec3CutShort", [](SoundRecipe& r) { r.entry = SoundEntry("ec-3", 0, 2, 16, 8000, MakeBox("dec3", Bytes(3))); },
     8000, 2, 1},
    {"DfLaWithoutStreamInfo",
     [](SoundRecipe& r) {
         r.entry = SoundEntry("fLaC", 0, 2, 16, 8000, MakeFullBox("dfLa", 0, 0, BeBytes().U8(0x84).U24(0)));
     },
     8000, 2, 1},
    {"AlacConfigCutShort",
     [](SoundRecipe& r) { r.entry = SoundEntry("alac", 0, 2, 16, 8000, MakeFullBox("alac", 0, 0, Bytes(12))); }, 8000,
     2, 1},
    {"PcmConfigOfOddWidth",
     [](SoundRecipe& r) {
         r.entry = SoundEntry("ipcm", 0, 1, 16, 8000, MakeFullBox("pcmC", 0, 0, BeBytes().U8(0).U8(12)));
     },
     8000, 1, 1},
    {"WavesNestedDeep",
     [](SoundRecipe& r) {
         r.majorBrand = "qt  ";
         // Two thousand nested wave boxes around an enda must be read without exhausting the
         // stack.
         r.entry = SoundEntry("in24", 0, 1, 24, 8000, NestedIn("wave", 2000, MakeBox("enda", BeBytes().U16(1))));
     },
     8000, 1, 1},
    {"ChunkOf2To32Samples",
     [](SoundRecipe& r) {
         r.entry = SoundEntry("sowt", 0, 1, 16, 8000);
         r.chunkSamples = {kAll};
         // The one chunk claims 2^32 - 1 samples while the mdat lacks almost all of their data.
         // The read must still succeed, with no frames.
         r.mdatShortBy = kAll * uint64_t{2} - 100;
     },
     8000, 1, 0},
    {"CompressedPacketsOfNoBytes",
     [](SoundRecipe& r) {
         r.majorBrand = "qt  ";
         // A compressed QuickTime entry whose version-1 fields are mostly zero. Three frames are
         // still expected.
         r.entry = SoundEntry("ima4", 1, 1, 16, 8000, BeBytes().U32(64).U32(0).U32(0).U32(2));
     },
     8000, 1, 3},
};

void PrintTo(const HostileSoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileSoundMp4 : public testing::TestWithParam<HostileSoundCase> {};

TEST_P(HostileSoundMp4, ReadsWhatTheEntryCanSay)
{
    const HostileSoundCase& c = GetParam();
    // Three samples in one chunk, with room for them at any width.
    SoundRecipe recipe;
    // Three samples in one chunk over 64 bytes of data, as the existing comment says, before the
    // case edits the recipe.
    recipe.chunkSamples = {3};
    recipe.data.resize(64);
    c.adjust(recipe);
    Bytes file = BuildSoundMp4(recipe);
    // Picks the first audio stream rather than a video stream.
    const ReadResult read = ReadMp4Bytes(file, c.name, StreamPick::OfKind(StreamKind::Audio, 0));
    ASSERT_TRUE(read.stream) << static_cast<int>(read.failure.error);
    EXPECT_EQ(read.stream->sampleRate, c.sampleRate);
    EXPECT_EQ(read.stream->channels, c.channels);
    EXPECT_EQ(read.stream->frames.Count(), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Entries, HostileSoundMp4, testing::ValuesIn(kSoundCases),
                         [](const testing::TestParamInfo<HostileSoundCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
