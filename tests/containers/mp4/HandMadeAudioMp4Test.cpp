// Hand-made files of one audio (or subtitle, or data) track, one row per
// rule: the sample entry's forms and boxes give the codec, rate and channels;
// mdhd the language; and raw audio comes in packets cut from its chunks.
#include "tests/containers/mp4/ReadMp4File.h"
#include "tests/containers/mp4/SoundMp4.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// The rate of most entries and of the recipe rows that expect the entry's own rate.
constexpr uint32_t kRate = 48000;

// Four fields follow the version-0 sound fields: samples per packet, bytes per packet, the same
// value again as bytes per frame, and 2 as bytes per sample. Any extension boxes come after them.
Bytes QuickTimeVersion1(uint32_t packetSamples, uint32_t packetBytes, std::span<const uint8_t> boxes = {})
{
    return BeBytes().U32(packetSamples).U32(packetBytes).U32(packetBytes).U32(2).Append(boxes).Bytes();
}

// The rate is written as the raw bits of a double, so rates like 192000 go out exactly. The rows'
// flags mean: 0x3 float big-endian, 0x4 signed little-endian integer, and 0x2 with neither float
// nor signed set for unsigned samples.
Bytes QuickTimeVersion2(double rate, uint32_t channels, uint32_t bits, uint32_t flags, uint32_t packetBytes)
{
    return BeBytes()
        .U32(72)
        .U64(std::bit_cast<uint64_t>(rate))
        .U32(channels)
        .U32(0x7F000000)
        .U32(bits)
        .U32(flags)
        .U32(packetBytes)
        .U32(1)
        .Bytes();
}

Bytes Wave(std::initializer_list<std::span<const uint8_t>> boxes)
{
    return MakeBox("wave", Concat(boxes));
}

// The rows use 1 for little-endian samples and 0 for big-endian.
Bytes Enda(uint16_t little)
{
    return MakeBox("enda", BeBytes().U16(little));
}

Bytes Mp4a(std::span<const uint8_t> specific, uint16_t channels = 2, uint32_t rate = 44100)
{
    // A version-0 mp4a entry of 16 bits whose esds carries the given specific info under object
    // type 0x40.
    return SoundEntry("mp4a", 0, channels, 16, rate, Esds(0x40, specific));
}

struct EntryCase {
    const char* name;
    // Changes a default SoundRecipe, usually only its sample entry; the remaining fields are the
    // expected results.
    std::function<void(SoundRecipe&)> adjust;
    const char* codec;
    uint32_t sampleRate, channels;
};

const EntryCase kEntryCases[] = {
    {"AacConfigOverridesTheEntry",
     [](SoundRecipe& r) {
         // The entry itself claims 44100 Hz stereo; the expected 48000 Hz mono can only come from
         // the config bytes.
         r.entry = Mp4a(Bytes{0x11, 0x88});
     },
     "aac", kRate, 1},
    {"AacConfigWithoutChannelsKeepsTheEntrys",
     [](SoundRecipe& r) {
         // The entry's six channels are expected to survive because the config supplies none.
         r.entry = Mp4a(Bytes{0x11, 0x80}, 6);
     },
     "aac", kRate, 6},
    {"AacExplicitSbrGivesTheExtensionRate",
     [](SoundRecipe& r) {
         r.entry = Mp4a(Bytes{0x2B, 0x11, 0x88, 0x00});
     },
     "aac", kRate, 2},
    {"AacExplicitParametricStereoGivesTwoChannels",
     [](SoundRecipe& r) {
         r.entry = Mp4a(Bytes{0xEB, 0x09, 0x88, 0x00});
     },
     "aac", kRate, 2},
    {"AacSyncExtensionSignalsSbrAndParametricStereo",
     [](SoundRecipe& r) {
         r.entry = Mp4a(Bytes{0x13, 0x08, 0x56, 0xE5, 0x9D, 0x48, 0x80});
     },
     "aac", kRate, 2},
    {"AacExplicitRate",
     [](SoundRecipe& r) {
         r.entry = Mp4a(Bytes{0x17, 0x80, 0x2A, 0xF8, 0x10});
     },
     "aac", 22000, 2},
    {"AacEscapedObjectType",
     [](SoundRecipe& r) {
         r.entry = Mp4a(Bytes{0xF8, 0x48, 0x40});
     },
     "aac", 44100, 2},
    {"Mpeg2AacObjectType", [](SoundRecipe& r) { r.entry = SoundEntry("mp4a", 0, 2, 16, kRate, Esds(0x67)); }, "aac",
     kRate, 2},
    {"Ac3ObjectType", [](SoundRecipe& r) { r.entry = SoundEntry("mp4a", 0, 2, 16, kRate, Esds(0xA5)); }, "ac3", kRate,
     2},
    {"Eac3ObjectType", [](SoundRecipe& r) { r.entry = SoundEntry("mp4a", 0, 2, 16, kRate, Esds(0xA6)); }, "eac3", kRate,
     2},
    // No frame in the file to tell the layer: MP3 stands, with the entry's format.
    {"MpegAudioObjectTypeWithoutAFrame",
     [](SoundRecipe& r) { r.entry = SoundEntry("mp4a", 0, 2, 16, kRate, Esds(0x6B)); }, "mp3", kRate, 2},
    {"MpegAudioLayer2FrameHeader",
     [](SoundRecipe& r) {
         // The entry claims 48000 Hz stereo, so the expected 24000 Hz mono and layer II must come
         // from the frame header in the track's data.
         r.entry = SoundEntry("mp4a", 0, 2, 16, kRate, Esds(0x69));
         r.data = {0xFF, 0xF4, 0x94, 0xC0}; // MPEG-2 layer II, 24000 Hz, mono
     },
     "mp2", 24000, 1},
    {"MpegAudioLayer3FrameHeader",
     [](SoundRecipe& r) {
         r.entry = SoundEntry("mp4a", 0, 2, 16, kRate, Esds(0x6B));
         r.data = {0xFF, 0xFB, 0x90, 0x00}; // MPEG-1 layer III, 44100 Hz, stereo
     },
     "mp3", 44100, 2},
    {"Mp3Entry", [](SoundRecipe& r) { r.entry = SoundEntry(".mp3", 0, 1, 16, 32000); }, "mp3", 32000, 1},
    {"Ac3WithFiveChannelsAndLfe",
     [](SoundRecipe& r) { r.entry = SoundEntry("ac-3", 0, 2, 16, kRate, MakeBox("dac3", BeBytes().U24(0x103DE0))); },
     "ac3", kRate, 6},
    {"Ac3Mono",
     [](SoundRecipe& r) { r.entry = SoundEntry("ac-3", 0, 2, 16, kRate, MakeBox("dac3", BeBytes().U24(0x100800))); },
     "ac3", kRate, 1},
    {"Eac3WithFiveChannelsAndLfe",
     [](SoundRecipe& r) {
         // The entry says two channels; the six expected come only from the dec3 box.
         r.entry = SoundEntry("ec-3", 0, 2, 16, kRate, MakeBox("dec3", BeBytes().U16(0x0600).U24(0x200F00)));
     },
     "eac3", kRate, 6},
    {"Opus", [](SoundRecipe& r) { r.entry = SoundEntry("Opus", 0, 2, 16, kRate); }, "opus", kRate, 2},
    {"FlacRateFromStreamInfo",
     [](SoundRecipe& r) {
         // STREAMINFO: block and frame sizes, then 96000 Hz, 2 channels, 16 bits.
         const Bytes info = BeBytes().U8(0x80).U24(34).Zeros(10).U32(0x17700210).Zeros(20).Bytes();
         // The entry gives one channel and rate 0, so both expected values must come from the dfLa
         // box.
         r.entry = SoundEntry("fLaC", 0, 1, 16, 0, MakeFullBox("dfLa", 0, 0, info));
     },
     "flac", 96000, 2},
    {"AlacConfig",
     [](SoundRecipe& r) {
         const Bytes config =
             BeBytes().U32(4096).U8(0).U8(16).U8(40).U8(10).U8(14).U8(2).U16(255).U32(0).U32(0).U32(44100).Bytes();
         // The entry claims 48000 Hz mono; the expected 44100 Hz stereo come from the alac config.
         r.entry = SoundEntry("alac", 0, 1, 16, kRate, MakeFullBox("alac", 0, 0, config));
     },
     "alac", 44100, 2},
    {"Sowt", [](SoundRecipe& r) { r.entry = SoundEntry("sowt", 0, 2, 16, kRate); }, "pcm_s16le", kRate, 2},
    {"SowtOf8Bits", [](SoundRecipe& r) { r.entry = SoundEntry("sowt", 0, 1, 8, kRate); }, "pcm_s8", kRate, 1},
    {"TwosOf24Bits", [](SoundRecipe& r) { r.entry = SoundEntry("twos", 0, 1, 24, kRate); }, "pcm_s24be", kRate, 1},
    {"TwosOf32Bits", [](SoundRecipe& r) { r.entry = SoundEntry("twos", 0, 1, 32, kRate); }, "pcm_s32be", kRate, 1},
    {"RawOf8Bits", [](SoundRecipe& r) { r.entry = SoundEntry("raw ", 0, 1, 8, kRate); }, "pcm_u8", kRate, 1},
    {"RawOf16Bits", [](SoundRecipe& r) { r.entry = SoundEntry("raw ", 0, 1, 16, kRate); }, "pcm_s16be", kRate, 1},
    {"In24", [](SoundRecipe& r) { r.entry = SoundEntry("in24", 0, 1, 24, kRate); }, "pcm_s24be", kRate, 1},
    {"In32LittleEndianInWave",
     [](SoundRecipe& r) {
         r.majorBrand = "qt  ";
         // The enda box sits inside a wave box after the version-1 fields; its value of 1 makes
         // the 32-bit integers little-endian.
         r.entry = SoundEntry("in32", 1, 2, 16, kRate, QuickTimeVersion1(1, 4, Wave({Enda(1)})));
     },
     "pcm_s32le", kRate, 2},
    {"Fl32BigEndianInWave",
     [](SoundRecipe& r) {
         r.majorBrand = "qt  ";
         // Here enda says 0, which keeps the floats big-endian.
         r.entry = SoundEntry("fl32", 1, 1, 16, kRate, QuickTimeVersion1(1, 4, Wave({Enda(0)})));
     },
     "pcm_f32be", kRate, 1},
    {"Fl64LittleEndian", [](SoundRecipe& r) { r.entry = SoundEntry("fl64", 0, 1, 16, kRate, Enda(1)); }, "pcm_f64le",
     kRate, 1},
    {"ALawWhoseEntrySays16Bits", [](SoundRecipe& r) { r.entry = SoundEntry("alaw", 0, 1, 16, 8000); }, "pcm_alaw", 8000,
     1},
    {"MuLaw", [](SoundRecipe& r) { r.entry = SoundEntry("ulaw", 0, 1, 16, 8000); }, "pcm_mulaw", 8000, 1},
    {"LpcmVersion2Float64BigEndianAt192k",
     [](SoundRecipe& r) {
         r.majorBrand = "qt  ";
         // The entry's three channels and rate of 1 are overridden by the version-2 fields: 192000
         // Hz, eight channels of 64 bits.
         r.entry = SoundEntry("lpcm", 2, 3, 16, 1, QuickTimeVersion2(192000, 8, 64, 0x3, 64));
     },
     "pcm_f64be", 192000, 8},
    {"LpcmVersion2Signed24LittleEndian",
     [](SoundRecipe& r) {
         r.majorBrand = "qt  ";
         r.entry = SoundEntry("lpcm", 2, 3, 16, 1, QuickTimeVersion2(96000, 2, 24, 0x4, 6));
     },
     "pcm_s24le", 96000, 2},
    {"LpcmVersion2Unsigned8",
     [](SoundRecipe& r) {
         r.majorBrand = "qt  ";
         r.entry = SoundEntry("lpcm", 2, 3, 16, 1, QuickTimeVersion2(kRate, 1, 8, 0x2, 1));
     },
     "pcm_u8", kRate, 1},
    {"AacInWaveOfQuickTimeVersion1",
     [](SoundRecipe& r) {
         r.majorBrand = "qt  ";
         const Bytes wave = Wave({MakeBox("frma", BeBytes().FourCC("mp4a")), Esds(0x40, Bytes{0x11, 0x88})});
         // The esds is found inside the wave box behind a frma naming mp4a, after the version-1
         // fields.
         r.entry = SoundEntry("mp4a", 1, 2, 16, kRate, QuickTimeVersion1(1024, 0, wave));
     },
     "aac", kRate, 1},
    // ISO's version 1 entry has no QuickTime fields: its boxes follow at once.
    {"IsoVersion1EntryInVersion1Stsd",
     [](SoundRecipe& r) {
         r.stsdVersion = 1;
         // With stsd at version 1, the entry's version 1 adds no QuickTime fields, so the esds
         // directly after the version-0 fields must still be found.
         r.entry = SoundEntry("mp4a", 1, 2, 16, kRate, Esds(0xA5));
     },
     "ac3", kRate, 2},
    {"IpcmLittleEndian24",
     [](SoundRecipe& r) {
         // The first byte of pcmC set to 1 makes the samples little-endian; the second gives their
         // size, 24 bits here.
         r.entry = SoundEntry("ipcm", 0, 2, 16, kRate, MakeFullBox("pcmC", 0, 0, BeBytes().U8(1).U8(24)));
     },
     "pcm_s24le", kRate, 2},
    {"IpcmBigEndian16",
     [](SoundRecipe& r) {
         r.entry = SoundEntry("ipcm", 0, 1, 16, kRate, MakeFullBox("pcmC", 0, 0, BeBytes().U8(0).U8(16)));
     },
     "pcm_s16be", kRate, 1},
    {"FpcmBigEndian32",
     [](SoundRecipe& r) {
         r.entry = SoundEntry("fpcm", 0, 1, 16, kRate, MakeFullBox("pcmC", 0, 0, BeBytes().U8(0).U8(32)));
     },
     "pcm_f32be", kRate, 1},
    {"UnknownEntryIsNamedByItsCode", [](SoundRecipe& r) { r.entry = SoundEntry("samr", 0, 1, 16, 8000); }, "samr", 8000,
     1},
};

void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.name;
}

class AudioEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(AudioEntries, GiveTheCodecRateAndChannels)
{
    const EntryCase& c = GetParam();
    SoundRecipe recipe;
    // The recipe starts from its defaults and each row changes only what it names.
    c.adjust(recipe);
    const Bytes file = BuildSoundMp4(recipe);
    const ReadResult read = ReadMp4Bytes(file, c.name, StreamPick::OfKind(StreamKind::Audio, 0));
    ASSERT_TRUE(read.stream) << static_cast<int>(read.failure.error);
    EXPECT_EQ(read.stream->kind, StreamKind::Audio);
    EXPECT_EQ(read.stream->codec.Name(), c.codec);
    EXPECT_EQ(read.stream->sampleRate, c.sampleRate);
    EXPECT_EQ(read.stream->channels, c.channels);
    // The time base follows the mdhd timescale the recipe writes, whatever the entry's rate.
    EXPECT_EQ(read.stream->timeBase, (TimeBase{recipe.timescale, 1}));
    // The one declared stream must agree with the picked stream on codec, rate and channels.
    ASSERT_EQ(read.streams.size(), 1u);
    EXPECT_EQ(read.streams[0].codec, read.stream->codec);
    EXPECT_EQ(read.streams[0].sampleRate, c.sampleRate);
    EXPECT_EQ(read.streams[0].channels, c.channels);
}

INSTANTIATE_TEST_SUITE_P(Forms, AudioEntries, testing::ValuesIn(kEntryCases),
                         [](const testing::TestParamInfo<EntryCase>& param) { return std::string(param.param.name); });

// The handler names the kind; the entry, for subtitles, the codec.
TEST(HandMadeTracks, HandlerGivesTheKind)
{
    struct Row {
        const char* handler;
        const char* entry;
        StreamKind kind;
        const char* codec;
    };
    const Row rows[] = {
        {"sbtl", "tx3g", StreamKind::Subtitle, "mov_text"}, {"text", "text", StreamKind::Subtitle, "mov_text"},
        {"subt", "wvtt", StreamKind::Subtitle, "webvtt"},   {"clcp", "c608", StreamKind::Subtitle, "c608"},
        {"meta", "mebx", StreamKind::Data, "mebx"},         {"tmcd", "tmcd", StreamKind::Data, "tmcd"},
        {"soun", "sowt", StreamKind::Audio, "pcm_s16le"},
    };
    for (const Row& row : rows) {
        SoundRecipe recipe;
        recipe.handler = row.handler;
        // A bare sample entry of six reserved bytes, data reference index 1 and 30 zero bytes, so
        // only the handler and the entry's code can decide kind and codec.
        recipe.entry = MakeBox(row.entry, BeBytes().Zeros(6).U16(1).Zeros(30));
        const ReadResult read = ReadMp4Bytes(BuildSoundMp4(recipe), row.handler, StreamPick::OfKind(row.kind, 0));
        ASSERT_TRUE(read.stream) << row.handler;
        EXPECT_EQ(read.stream->kind, row.kind) << row.handler;
        EXPECT_EQ(read.stream->codec.Name(), row.codec) << row.handler;
        // The default recipe's track yields one frame, and it is read whatever the handler.
        EXPECT_EQ(read.stream->frames.Count(), 1u) << row.handler;
        // With the default pick the same file fails with NoVideoStream, since none of these tracks
        // is video.
        EXPECT_EQ(ReadMp4Bytes(BuildSoundMp4(recipe), row.handler).failure.error, OpenError::NoVideoStream)
            << row.handler;
    }
}

TEST(HandMadeTracks, LanguageIsThePackedLetters)
{
    struct Row {
        const char* name;
        uint16_t packed;
        const char* language;
    };
    // Only the first two rows give letters, the pad bit being ignored. Undetermined, zero, the
    // unspecified value, a small Macintosh code and bytes outside the letters all give an empty
    // language.
    const Row rows[] = {
        {"Japanese", PackedLanguage("jpn"), "jpn"},
        {"EnglishWithThePadBitSet", static_cast<uint16_t>(0x8000 | PackedLanguage("eng")), "eng"},
        {"Undetermined", PackedLanguage("und"), ""},
        {"Zero", 0, ""},
        {"QuickTimeUnspecified", 0x7FFF, ""},
        {"MacintoshCode", 11, ""},
        {"NotLetters", 0x6C21, ""}, // "{aa"
    };
    for (const Row& row : rows) {
        SoundRecipe recipe;
        recipe.entry = SoundEntry("sowt", 0, 1, 16, kRate);
        recipe.language = row.packed;
        // The file has one track, so index 0 picks it whatever its kind.
        const ReadResult read = ReadMp4Bytes(BuildSoundMp4(recipe), row.name, StreamPick::AtIndex(0));
        ASSERT_TRUE(read.stream) << row.name;
        EXPECT_EQ(read.stream->language, row.language) << row.name;
        EXPECT_EQ(read.streams.at(0).language, row.language) << row.name;
    }
}

// Raw audio whose every sample lasts one tick is cut into packets chunk by
// chunk: up to 1024 samples, or as many whole packets of the entry's as make
// up to 1024 samples, or one packet each where they are long. The expected
// packets are worked out here from the chunks by that rule alone.
struct ChunkCase {
    const char* name;
    Bytes entry;
    uint32_t packetSamples = 0, packetBytes = 0; // a compressed packet's, 0 for raw samples
    // Bytes of one raw sample across all channels: 2 for 16-bit mono, 6 for 24-bit stereo, 0 where
    // the entry gives packets.
    uint32_t sampleBytes = 2; // a raw sample's
    std::vector<uint32_t> chunkSamples;
};

void PrintTo(const ChunkCase& c, std::ostream* os)
{
    *os << c.name;
}

// The chunk sizes are chosen to hit every branch: chunks longer than 1024 samples, exactly 1024,
// shorter, and one sample.
const ChunkCase kChunkCases[] = {
    {"RawMono16", SoundEntry("sowt", 0, 1, 16, kRate), 0, 0, 2, {2048, 1500, 100}},
    {"RawStereo24", SoundEntry("in24", 0, 2, 24, kRate), 0, 0, 6, {1000, 1024, 3000}},
    // A-law is a byte a sample whatever the entry's sample size says.
    {"ALaw", SoundEntry("alaw", 0, 1, 16, 8000), 0, 0, 1, {4000, 1}},
    {"QuickTimePacketsOf64Samples",
     SoundEntry("ima4", 1, 1, 16, kRate, QuickTimeVersion1(64, 34)),
     64,
     34,
     0,
     {2048, 640, 1000}},
    {"QuickTimePacketsOf160Samples",
     SoundEntry("agsm", 1, 1, 16, 8000, QuickTimeVersion1(160, 33)),
     160,
     33,
     0,
     {480, 320}},
};

class ChunkPackets : public testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkPackets, AreCutFromTheChunks)
{
    const ChunkCase& c = GetParam();
    SoundRecipe recipe;
    recipe.majorBrand = "qt  ";
    recipe.entry = c.entry;
    // The constant sample size is the raw sample's bytes, or 1 where packets come from the entry's
    // version-1 fields.
    recipe.constantSize = c.sampleBytes != 0 ? c.sampleBytes : 1;
    recipe.chunkSamples = c.chunkSamples;
    const ReadResult read = ReadMp4Bytes(BuildSoundMp4(recipe), c.name, StreamPick::OfKind(StreamKind::Audio, 0));
    ASSERT_TRUE(read.stream);
    const ParsedStream& a = *read.stream;

    std::vector<std::pair<uint32_t, uint32_t>> expected; // samples, bytes
    // For RawMono16, chunks of 2048, 1500 and 100 give packets of 1024, 1024, 1024, 476 and 100
    // samples, and twice that in bytes.
    for (uint32_t left : c.chunkSamples) {
        while (left > 0) {
            uint32_t samples = std::min(left, 1024u), bytes = samples * c.sampleBytes;
            // Packets of 160 samples or more stay one to a packet: agsm's 480-sample chunk gives
            // three packets of 33 bytes.
            if (c.packetSamples >= 160) {
                samples = std::min(left, c.packetSamples);
                bytes = c.packetBytes;
            } else if (c.packetSamples > 1) {
                // Shorter packets are grouped up to 1024 samples: 64-sample packets make 1024
                // samples in 16 × 34 = 544 bytes. A 1000-sample chunk gives 1000 samples but 15 ×
                // 34 = 510 bytes, since the division drops the partial packet.
                samples = std::min(left, 1024 / c.packetSamples * c.packetSamples);
                bytes = samples / c.packetSamples * c.packetBytes;
            }
            expected.emplace_back(samples, bytes);
            left -= samples;
        }
    }
    ASSERT_EQ(a.frames.Count(), expected.size());
    // A file read whole has as many frames as its header declares.
    EXPECT_EQ(a.headerFrames, expected.size());
    EXPECT_FALSE(a.cut);
    uint64_t decode = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(a.frames.Bytes(i), expected[i].second) << "packet " << i;
        EXPECT_TRUE(a.frames.Key(i)) << "packet " << i;
        // Every sample lasts one tick, so each packet starts at the running total of samples
        // before it.
        EXPECT_EQ(a.frames.DecodeTicks(i), decode) << "packet " << i;
        decode += expected[i].first;
    }
    // The last packet lasts as many ticks as it holds samples.
    EXPECT_EQ(a.lastFrameTicks, expected.back().first);
}

INSTANTIATE_TEST_SUITE_P(Rules, ChunkPackets, testing::ValuesIn(kChunkCases),
                         [](const testing::TestParamInfo<ChunkCase>& param) { return std::string(param.param.name); });

// Where the samples last other than one tick, each is a packet of its own,
// and every one is a key packet.
TEST(HandMadeTracks, CompressedAudioSamplesAreKeyPacketsOneByOne)
{
    SoundRecipe recipe;
    recipe.entry = Mp4a(Bytes{0x11, 0x88});
    // A constant size of 0 makes the track use the per-sample sizes that follow.
    recipe.constantSize = 0;
    recipe.sizes = {10, 20, 30, 40, 50};
    recipe.chunkSamples = {2, 3};
    // Four samples of 1024 ticks, then one of 700: decode times 0, 1024, 2048, 3072 and 4096, with
    // 700 for the last.
    recipe.stts = {{4, 1024}, {1, 700}};
    const ReadResult read =
        ReadMp4Bytes(BuildSoundMp4(recipe), "aac-samples", StreamPick::OfKind(StreamKind::Audio, 0));
    ASSERT_TRUE(read.stream);
    const ParsedStream& a = *read.stream;
    ASSERT_EQ(a.frames.Count(), recipe.sizes.size());
    for (size_t i = 0; i < recipe.sizes.size(); ++i) {
        EXPECT_EQ(a.frames.Bytes(i), recipe.sizes[i]) << i;
        EXPECT_TRUE(a.frames.Key(i)) << i;
        // Multiplying by 1024 matches all five samples, including the fifth at 4096, because only
        // its duration differs, not its start.
        EXPECT_EQ(a.frames.DecodeTicks(i), 1024 * i) << i;
    }
    EXPECT_EQ(a.lastFrameTicks, 700u);
    EXPECT_FALSE(a.nominalRate.Known()) << "audio names no frame rate";
}

// The chunks run past the file: the packets inside it are read, and the
// header count is every packet the chunks hold.
TEST(HandMadeTracks, RawAudioCutShort)
{
    SoundRecipe recipe;
    recipe.entry = SoundEntry("sowt", 0, 1, 16, kRate);
    recipe.chunkSamples = {2048, 2048};
    // Two chunks of 2048 two-byte samples make four 1024-sample packets of 2048 bytes. If the
    // chunks sit back to back, 8192 bytes less 3000 leaves 5192, room for two packets; the third
    // would end at 6144.
    recipe.mdatShortBy = 3000;
    const ReadResult read = ReadMp4Bytes(BuildSoundMp4(recipe), "raw-cut", StreamPick::OfKind(StreamKind::Audio, 0));
    ASSERT_TRUE(read.stream);
    EXPECT_TRUE(read.stream->cut);
    EXPECT_EQ(read.stream->frames.Count(), 2u);
    // The header count still counts all four packets the chunks declare, though only two are read.
    EXPECT_EQ(read.stream->headerFrames, 4u);
}

} // namespace
