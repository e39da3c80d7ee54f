// What the Tracks element declares of every track, one row a way of stating
// it: the kind from TrackType, the codec from CodecID (PCM's from its bit
// depth), the language as ffprobe shows it, and the audio format, with the
// floats and counts a hostile file may hold. Then every stream of a file at
// once, and the picked stream's place among them.
#include "base/MemorySource.h"
#include "containers/matroska/MatroskaReader.h"
#include "tests/containers/matroska/MatroskaReadBack.h"
#include "tests/support/MatroskaBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {

// kTrack is the number of the track each case changes. A fresh MkvRecipe already holds a track at
// index 0, and the reads below report that track as H.264 video. EveryKind sets that track's
// number to kVideoTrack.
constexpr uint64_t kVideoTrack = 1, kTrack = 2;
// These are Matroska TrackType values: 2 is audio and 0x11 is a subtitle track.
constexpr uint64_t kAudioType = 2, kSubtitleType = 0x11;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Declared is what a ParsedStream should report. Its defaults are language "eng" and zero rate and
// channels, and that is what the Subtitle and Data cases expect.
struct Declared {
    StreamKind kind;
    const char* codec; // as Codec::Name() gives it
    const char* language = "eng";
    uint32_t sampleRate = 0, channels = 0;
};

// Each row names its test, gives the change that turns the base track into the case, and gives
// what the reader should declare for it.
struct TrackCase {
    const char* name;
    std::function<void(MkvTrack&)> make; // changes an AAC track at 48 kHz, two channels
    Declared expected;
};

// Lets gtest print a failing case by its name rather than by its bytes.
void PrintTo(const TrackCase& c, std::ostream* os)
{
    *os << c.name;
}

// The defaults match the base track's rate and channel count, so a row that changes only the codec
// needs only the expected name.
Declared Audio(const char* codec, uint32_t sampleRate = 48000, uint32_t channels = 2)
{
    return {StreamKind::Audio, codec, "eng", sampleRate, channels};
}

Declared Subtitle(const char* codec)
{
    return {StreamKind::Subtitle, codec};
}

// A data stream is expected to have an empty codec name.
Declared Data()
{
    return {StreamKind::Data, ""};
}

// This is the expectation for the base AAC track when only its language differs.
Declared InLanguage(const char* language)
{
    Declared d = Audio("aac");
    d.language = language;
    return d;
}

// The lambda writes through t.audio, so it relies on the base track having an audio element.
// Leaving bitDepth out clears it, and PCM without a bit depth then gets an empty name.
std::function<void(MkvTrack&)> Codec(const char* codecId, std::optional<uint64_t> bitDepth = std::nullopt)
{
    return [=](MkvTrack& t) {
        t.codecId = codecId;
        t.audio->bitDepth = bitDepth;
    };
}

// Besides the type and codec, the audio element is dropped, so a subtitle track declares no rate
// or channels.
std::function<void(MkvTrack&)> SubtitleCodec(const char* codecId)
{
    return [=](MkvTrack& t) {
        t.type = kSubtitleType;
        t.codecId = codecId;
        t.audio.reset();
    };
}

// Every type here is paired with the same "X_OTHER" codec ID and no audio element. Types 0, 3 and
// 0x10 to 0x21 other than 0x11 are all expected to be Data.
std::function<void(MkvTrack&)> Type(uint64_t type)
{
    return [=](MkvTrack& t) {
        t.type = type;
        t.codecId = "X_OTHER";
        t.audio.reset();
    };
}

// Leaving the output rate out clears it, so the sampling rate alone decides the result.
std::function<void(MkvTrack&)> Rate(double rate, std::optional<double> output = std::nullopt)
{
    return [=](MkvTrack& t) {
        t.audio->samplingFrequency = rate;
        t.audio->outputSamplingFrequency = output;
    };
}

// PCM is named from its bit depth: 8 bits gives pcm_u8 in either byte order, while no bit depth or
// 12 bits gives no name. A rate is cut to whole hertz, for example 22050.7 becomes 22050. A rate
// that is zero, NaN, infinite, negative or past 32 bits becomes 0. A usable output rate replaces
// the sampling rate, but a NaN or zero output rate leaves it in place. Channels past 32 bits
// become 0.
const TrackCase kCases[] = {
    // Audio codecs.
    {"Aac", Codec("A_AAC"), Audio("aac")},
    {"AacProfileForm", Codec("A_AAC/MPEG4/LC/SBR"), Audio("aac")},
    {"Opus", Codec("A_OPUS"), Audio("opus")},
    {"Vorbis", Codec("A_VORBIS"), Audio("vorbis")},
    {"Ac3", Codec("A_AC3"), Audio("ac3")},
    {"Eac3", Codec("A_EAC3"), Audio("eac3")},
    {"Dts", Codec("A_DTS"), Audio("dts")},
    {"Mp3", Codec("A_MPEG/L3"), Audio("mp3")},
    {"Mp2", Codec("A_MPEG/L2"), Audio("mp2")},
    {"Flac", Codec("A_FLAC"), Audio("flac")},
    {"Alac", Codec("A_ALAC"), Audio("alac")},
    {"TrueHd", Codec("A_TRUEHD"), Audio("truehd")},
    {"PcmLittle8", Codec("A_PCM/INT/LIT", 8), Audio("pcm_u8")},
    {"PcmLittle16", Codec("A_PCM/INT/LIT", 16), Audio("pcm_s16le")},
    {"PcmLittle24", Codec("A_PCM/INT/LIT", 24), Audio("pcm_s24le")},
    {"PcmLittle32", Codec("A_PCM/INT/LIT", 32), Audio("pcm_s32le")},
    {"PcmBig8", Codec("A_PCM/INT/BIG", 8), Audio("pcm_u8")},
    {"PcmBig16", Codec("A_PCM/INT/BIG", 16), Audio("pcm_s16be")},
    {"PcmBig24", Codec("A_PCM/INT/BIG", 24), Audio("pcm_s24be")},
    {"PcmBig32", Codec("A_PCM/INT/BIG", 32), Audio("pcm_s32be")},
    {"PcmFloat32", Codec("A_PCM/FLOAT/IEEE", 32), Audio("pcm_f32le")},
    {"PcmFloat64", Codec("A_PCM/FLOAT/IEEE", 64), Audio("pcm_f64le")},
    {"PcmWithoutBitDepthIsUnnamed", Codec("A_PCM/INT/LIT"), Audio("")},
    {"PcmOfTwelveBitsIsUnnamed", Codec("A_PCM/INT/LIT", 12), Audio("")},
    {"UnknownCodecId", Codec("A_QUUX"), Audio("")},
    {"CodecIdPastItsBoundIsUnnamed", Codec("A_AAC/AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
     Audio("")},

    // Subtitles.
    {"SubRip", SubtitleCodec("S_TEXT/UTF8"), Subtitle("subrip")},
    {"TextAss", SubtitleCodec("S_TEXT/ASS"), Subtitle("ass")},
    {"Ass", SubtitleCodec("S_ASS"), Subtitle("ass")},
    {"Ssa", SubtitleCodec("S_TEXT/SSA"), Subtitle("ass")},
    {"TextWebVtt", SubtitleCodec("S_TEXT/WEBVTT"), Subtitle("webvtt")},
    {"WebMWebVtt", SubtitleCodec("D_WEBVTT/SUBTITLES"), Subtitle("webvtt")},
    {"VobSub", SubtitleCodec("S_VOBSUB"), Subtitle("dvd_subtitle")},
    {"Pgs", SubtitleCodec("S_HDMV/PGS"), Subtitle("hdmv_pgs_subtitle")},
    {"DvbSub", SubtitleCodec("S_DVBSUB"), Subtitle("dvb_subtitle")},

    // Track types other than video, audio and subtitles.
    {"Complex", Type(3), Data()},
    {"Logo", Type(0x10), Data()},
    {"Buttons", Type(0x12), Data()},
    {"Control", Type(0x20), Data()},
    {"Metadata", Type(0x21), Data()},
    {"TypeZero", Type(0), Data()},

    // Languages: ffprobe shows "eng" for none and nothing for "und".
    {"NoLanguageIsEnglish", [](MkvTrack&) {}, InLanguage("eng")},
    {"Language", [](MkvTrack& t) { t.language = "fre"; }, InLanguage("fre")},
    {"UndeterminedLanguageIsNone", [](MkvTrack& t) { t.language = "und"; }, InLanguage("")},
    {"Bcp47OverLanguage",
     [](MkvTrack& t) {
         // With both fields set, the BCP 47 tag wins: the expected language is "de-CH", not "ger".
         t.language = "ger";
         t.languageBcp47 = "de-CH";
     },
     InLanguage("de-CH")},
    {"Bcp47Alone", [](MkvTrack& t) { t.languageBcp47 = "pt-BR"; }, InLanguage("pt-BR")},
    {"UndeterminedBcp47IsNone",
     [](MkvTrack& t) {
         // An "und" BCP 47 tag clears the language even though the older field says "fre".
         t.language = "fre";
         t.languageBcp47 = "und";
     },
     InLanguage("")},
    {"LanguagePastItsBoundIsNotRead", [](MkvTrack& t) { t.language = std::string(100, 'x'); }, InLanguage("eng")},

    // The audio format.
    {"FourByteFloat",
     [](MkvTrack& t) {
         // 44100 is written as a 4-byte float, which holds it exactly, so it reads back unchanged.
         t.audio->samplingFrequency = 44100;
         t.audio->floatBytes = 4;
     },
     Audio("aac", 44100)},
    {"FractionOfAHertzIsDropped", Rate(22050.7), Audio("aac", 22050)},
    {"OutputRateOfSbr", Rate(24000, 48000), Audio("aac", 48000)},
    {"NoAudioElement", [](MkvTrack& t) { t.audio.reset(); }, Audio("aac", 0, 0)},
    {"EmptyAudioElementMeansItsDefaults", [](MkvTrack& t) { t.audio = MkvAudio{}; }, Audio("aac", 8000, 1)},
    {"MultichannelAudio", [](MkvTrack& t) { t.audio->channels = 6; }, Audio("aac", 48000, 6)},
    {"ZeroRate", Rate(0), Audio("aac", 0)},
    {"NaNRate", Rate(kNaN), Audio("aac", 0)},
    {"InfiniteRate", Rate(kInfinity), Audio("aac", 0)},
    {"NegativeInfiniteRate", Rate(-kInfinity), Audio("aac", 0)},
    {"NegativeRate", Rate(-44100), Audio("aac", 0)},
    {"RatePast32Bits", Rate(1e300), Audio("aac", 0)},
    {"NaNOutputRateLeavesTheRate", Rate(24000, kNaN), Audio("aac", 24000)},
    {"ZeroOutputRateLeavesTheRate", Rate(24000, 0), Audio("aac", 24000)},
    {"EmptyFloatIsZero",
     [](MkvTrack& t) {
         // A float element with no bytes reads as 0, so the rate is 0 rather than the 8000
         // default.
         t.audio->samplingFrequency = 44100;
         t.audio->floatBytes = 0;
     },
     Audio("aac", 0)},
    {"FloatOfNoFloatsSizeIsTheDefault",
     [](MkvTrack& t) {
         // A 3-byte float is neither of the float sizes, so the rate falls back to 8000, the value
         // an empty audio element also gives.
         t.audio->samplingFrequency = 44100;
         t.audio->floatBytes = 3;
     },
     Audio("aac", 8000)},
    {"ZeroChannels", [](MkvTrack& t) { t.audio->channels = 0; }, Audio("aac", 48000, 0)},
    {"ChannelsPast32Bits", [](MkvTrack& t) { t.audio->channels = uint64_t{1} << 40; }, Audio("aac", 48000, 0)},
};

// Builds a one-cluster file from the recipe's default track plus an AAC track numbered kTrack,
// changed by the case. The changed track becomes stream index 1. It gets one block holding a
// single 30-byte frame, and that frame is the one the test counts.
MkvRecipe WithTrack(const std::function<void(MkvTrack&)>& change)
{
    MkvRecipe r;
    MkvTrack track;
    track.number = kTrack;
    track.type = kAudioType;
    track.codecId = "A_AAC";
    track.audio = MkvAudio{48000.0, std::nullopt, 8, 2, std::nullopt};
    // The change runs before push_back so that the copy stored in the recipe carries it.
    change(track);
    r.tracks.push_back(track);
    MkvCluster cluster;
    MkvBlock video, other;
    other.track = kTrack;
    other.frames = {30};
    // The video block is left as MkvBlock constructs it; only `other` is aimed at kTrack.
    cluster.blocks = {video, other};
    r.clusters = {cluster};
    return r;
}

// Container and time base are checked the same way for every case, because WithTrack never changes
// the recipe's timestamp scale.
void ExpectDeclared(const ParsedStream& s, const Declared& d)
{
    EXPECT_EQ(s.kind, d.kind);
    EXPECT_EQ(s.codec.Name(), d.codec);
    EXPECT_EQ(s.language, d.language);
    EXPECT_EQ(s.sampleRate, d.sampleRate);
    EXPECT_EQ(s.channels, d.channels);
    EXPECT_EQ(s.container, Container::Matroska);
    EXPECT_EQ(s.timeBase, (TimeBase{1000, 1}));
}

class MatroskaTrackDeclaration : public testing::TestWithParam<TrackCase> {};

// The changed track is checked twice, once as the picked stream and once as its entry in
// `streams`. Track 0 must still read as H.264 video, so a strange track must not disturb the
// others.
TEST_P(MatroskaTrackDeclaration, AsTheTrackEntryStatesIt)
{
    const TrackCase& c = GetParam();
    const std::vector<uint8_t> bytes = BuildMatroska(WithTrack(c.make));
    const ReadResult r = ReadMatroskaBytes(bytes, c.name, StreamPick::AtIndex(1));
    // On failure, the reader's error code is printed as a number.
    ASSERT_TRUE(r.stream) << static_cast<int>(r.failure.error);
    ExpectDeclared(*r.stream, c.expected);
    EXPECT_EQ(r.stream->frames.Count(), 1u);
    ASSERT_EQ(r.streams.size(), 2u);
    EXPECT_EQ(r.streams[0].kind, StreamKind::Video);
    EXPECT_EQ(r.streams[0].codec.id, CodecId::H264);
    ExpectDeclared(r.streams[1], c.expected);
}

// Each instance is named after its row, so row names must stay unique and usable as gtest names.
INSTANTIATE_TEST_SUITE_P(Tracks, MatroskaTrackDeclaration, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TrackCase>& i) { return std::string(i.param.name); });

// Video, audio, subtitles and data, each block of its own track.
MkvRecipe EveryKind()
{
    MkvRecipe r;
    r.tracks[0].number = kVideoTrack;
    // 40'000'000 per frame at the recipe's default scale is what makes the video stream's nominal
    // rate 25/1, as the later test shows.
    r.tracks[0].defaultDuration = 40'000'000;
    MkvTrack audio;
    audio.number = 2;
    audio.type = kAudioType;
    audio.codecId = "A_OPUS";
    audio.audio = MkvAudio{48000.0, std::nullopt, 8, 2, std::nullopt};
    MkvTrack subtitle;
    subtitle.number = 3;
    subtitle.type = kSubtitleType;
    subtitle.codecId = "S_TEXT/UTF8";
    // The data track starts as a copy of the subtitle track, then gets its own number, type 0x21
    // and codec.
    MkvTrack data = subtitle;
    data.number = 4;
    data.type = 0x21;
    data.codecId = "D_OTHER";
    // The default track is copied before the list is replaced. Stream order is then video, audio,
    // subtitle, data.
    r.tracks = {r.tracks[0], audio, subtitle, data};
    MkvCluster cluster;
    for (int16_t i = 0; i < 4; ++i) {
        for (uint64_t track = 1; track <= 4; ++track) {
            MkvBlock b;
            b.track = track;
            // Timecodes 40 * i give 0, 40, 80 and 120. Frame sizes of 10 * track + i name each
            // frame: track 3 at i = 2 is 32 bytes.
            b.timecode = static_cast<int16_t>(40 * i);
            b.frames = {static_cast<uint32_t>(10 * track + i)};
            // Blocks that say they are no key frames: key packets all the same but for data.
            b.key = i == 0;
            cluster.blocks.push_back(b);
        }
    }
    r.clusters = {cluster};
    return r;
}

// The blocks are marked key only at i = 0. Subtitle frames still come back all key, while data
// frames follow the flag. In both streams presentation equals decode.
TEST(MatroskaStreams, SubtitlePacketsAreKeyPacketsAndDataPacketsKeyAsTheBlockSays)
{
    const std::vector<uint8_t> bytes = BuildMatroska(EveryKind());
    const ReadResult subtitles = ReadMatroskaBytes(bytes, "every-kind", StreamPick::OfKind(StreamKind::Subtitle, 0));
    ASSERT_TRUE(subtitles.stream);
    const std::vector<ReadFrame> expectedSubtitles = {
        {30, true, 0, 0}, {31, true, 40, 40}, {32, true, 80, 80}, {33, true, 120, 120}};
    EXPECT_EQ(FramesOf(subtitles.stream->frames), expectedSubtitles);
    const ReadResult data = ReadMatroskaBytes(bytes, "every-kind", StreamPick::OfKind(StreamKind::Data, 0));
    ASSERT_TRUE(data.stream);
    const std::vector<ReadFrame> expectedData = {
        {40, true, 0, 0}, {41, false, 40, 40}, {42, false, 80, 80}, {43, false, 120, 120}};
    EXPECT_EQ(FramesOf(data.stream->frames), expectedData);
}

TEST(MatroskaStreams, EveryStreamAskedForComesWithItsFramesAndThePickedOneAlone)
{
    const std::vector<uint8_t> bytes = BuildMatroska(EveryKind());
    const MemorySource source(bytes);
    ReadOptions options;
    // everyStream asks the reader to fill frames for the unpicked streams too.
    options.everyStream = true;
    const ReadResult r = ReadMatroska(source, StreamPick::OfKind(StreamKind::Audio, 0), options);
    ASSERT_TRUE(r.stream);
    EXPECT_EQ(r.stream->codec.id, CodecId::Opus);
    EXPECT_EQ(r.stream->frames.Count(), 4u);
    ASSERT_EQ(r.streams.size(), 4u);
    const StreamKind kinds[] = {StreamKind::Video, StreamKind::Audio, StreamKind::Subtitle, StreamKind::Data};
    for (size_t i = 0; i < r.streams.size(); ++i) {
        EXPECT_EQ(r.streams[i].kind, kinds[i]) << i;
        // The picked stream's frames are in `stream` alone.
        EXPECT_EQ(r.streams[i].frames.Count(), i == 1 ? 0u : 4u) << i;
    }
    EXPECT_EQ(r.streams[1].sampleRate, 48000u);
    // Frame 1 of track 1 is 10 * 1 + 1 = 11 bytes. Frame 2 of track 4 is 10 * 4 + 2 = 42 bytes.
    EXPECT_EQ(FramesOf(r.streams[0].frames)[1].bytes, 11u);
    EXPECT_EQ(FramesOf(r.streams[3].frames)[2].bytes, 42u);
}

TEST(MatroskaStreams, WithoutEveryStreamOnlyThePickedStreamHasFrames)
{
    const std::vector<uint8_t> bytes = BuildMatroska(EveryKind());
    const ReadResult r = ReadMatroskaBytes(bytes, "every-kind", StreamPick::AtIndex(2));
    ASSERT_TRUE(r.stream);
    EXPECT_EQ(r.stream->kind, StreamKind::Subtitle);
    ASSERT_EQ(r.streams.size(), 4u);
    for (const ParsedStream& s : r.streams)
        EXPECT_EQ(s.frames.Count(), 0u);
    // 25/1 comes from the video track's 40'000'000 default duration set in EveryKind.
    EXPECT_EQ(r.streams[0].nominalRate, (FrameRate{25, 1}));
}

TEST(MatroskaStreams, APickOfNoStreamStillDeclaresThemAll)
{
    const std::vector<uint8_t> bytes = BuildMatroska(EveryKind());
    // The file has only one audio track, so audio number 1 does not exist. The reader reports it
    // as NoVideoStream but still lists all four streams.
    const ReadResult r = ReadMatroskaBytes(bytes, "every-kind", StreamPick::OfKind(StreamKind::Audio, 1));
    EXPECT_FALSE(r.stream);
    EXPECT_EQ(r.failure.error, OpenError::NoVideoStream);
    EXPECT_EQ(r.streams.size(), 4u);
}

TEST(MatroskaStreams, TracksPastTheBoundAreNotDeclared)
{
    MkvRecipe r = EveryKind();
    MkvTrack extra = r.tracks[2];
    // These 1200 copies of the subtitle track bring the total to 1204 tracks. Only the first 1000
    // are declared, so index 999 is found and index 1000 fails.
    for (uint64_t n = 0; n < 1200; ++n) {
        extra.number = 100 + n;
        r.tracks.push_back(extra);
    }
    const std::vector<uint8_t> bytes = BuildMatroska(r);
    const MemorySource source(bytes);
    ReadOptions options;
    options.everyStream = true;
    const ReadResult read = ReadMatroska(source, StreamPick::AtIndex(999), options);
    ASSERT_TRUE(read.stream);
    EXPECT_EQ(read.streams.size(), 1000u);
    EXPECT_EQ(ReadMatroska(source, StreamPick::AtIndex(1000), {}).failure.error, OpenError::NoVideoStream);
}

// Laces of a hostile file whose durations would pass any tick count: a block
// lasts the largest count, its laces share that out, and times never go back.
TEST(MatroskaStreams, DurationsPastEveryTickCountAreHeld)
{
    MkvRecipe r = EveryKind();
    // With scale 1, the UINT64_MAX durations below would pass any signed tick count.
    r.timestampScale = 1;
    r.tracks[1].defaultDuration = UINT64_MAX;
    MkvBlock laced;
    laced.track = 2;
    laced.timecode = 200;
    laced.lacing = MkvLacing::Xiph;
    // Xiph lacing puts three frames in one block, so the 4 blocks from EveryKind plus these two
    // give 4 + 3 + 3 = 10 frames.
    laced.frames = {5, 6, 7};
    MkvBlock grouped = laced;
    grouped.duration = UINT64_MAX;
    r.clusters[0].blocks.push_back(laced);
    r.clusters[0].blocks.push_back(grouped);
    const ReadResult read = ReadMatroskaBytes(BuildMatroska(r), "huge-durations", StreamPick::AtIndex(1));
    ASSERT_TRUE(read.stream);
    const FrameIndex& frames = read.stream->frames;
    ASSERT_EQ(frames.Count(), 10u);
    for (size_t i = 1; i < frames.Count(); ++i)
        EXPECT_GE(frames.DecodeTicks(i), frames.DecodeTicks(i - 1)) << i;
    // The block's duration is held at INT64_MAX and shared out over three laces. Each share is
    // INT64_MAX / 3 = 3074457345618258602. The last lace starts two shares after timecode 200.
    const int64_t lastStart = 200 + INT64_MAX / 3 * 2;
    EXPECT_EQ(frames.FirstDecodeTicks() + static_cast<int64_t>(frames.DecodeTicks(9)), lastStart);
    // The last frame keeps what the two shares leave: 9223372036854775807 - 6148914691236517204 =
    // 3074457345618258603.
    EXPECT_EQ(read.stream->lastFrameTicks, uint64_t{INT64_MAX} - INT64_MAX / 3 * 2);
}

} // namespace
