// Audio in FLV files made with the builder: each sound format's codec, rate
// and channels as its flags give them, AAC's from its AudioSpecificConfig, the
// streams in the order their first tags come, and audio tags cut short or
// lying. The packets expected are the fixture's own: the bytes it wrote
// behind each audio header, at the times it gave.
#include "base/MemorySource.h"
#include "containers/flv/FlvReader.h"
#include "tests/containers/flv/FlvReadBack.h"
#include "tests/support/FlvBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace flvfix;

// Picks by kind rather than by position, so the reads below get audio whether it comes before or
// after the video.
const StreamPick kFirstAudio = StreamPick::OfKind(StreamKind::Audio, 0);
constexpr uint8_t kAacFlags = 0xAF; // AAC, 44 kHz, 16 bits, stereo: what every AAC tag says
// The packet type byte after an AAC tag's flags: 0 marks a sequence header carrying the
// AudioSpecificConfig, 1 a raw packet of sound.
constexpr uint8_t kAacConfig = 0, kAacRaw = 1;

// Builds a whole file in memory: the default file header, then whatever `body` writes, returned as
// the sink's bytes.
Bytes Flv(const std::function<void(FlvWriter&)>& body)
{
    MemorySink sink;
    FlvWriter w(sink);
    w.FileHeader();
    body(w);
    return sink.Take();
}

// An audio tag: the flags byte, then `bytes` bytes of sound.
void Sound(FlvWriter& w, uint32_t timestamp, uint8_t flags, uint32_t bytes)
{
    w.Tag(kAudio, timestamp, FlvBytes().U8(flags).Zeros(bytes));
}

// Every AAC tag carries kAacFlags, then the packet type, then `body` unchanged, so a body of N
// bytes makes a tag body of N + 2.
void AacTag(FlvWriter& w, uint32_t timestamp, uint8_t packetType, std::span<const uint8_t> body)
{
    w.Tag(kAudio, timestamp, FlvBytes().U8(kAacFlags).U8(packetType).Append(body));
}

// A raw AAC packet of `bytes` zero bytes. The expected sizes of 30, 31 and 32 show that the reader
// counts only these, not the two header bytes.
void AacPacket(FlvWriter& w, uint32_t timestamp, uint32_t bytes)
{
    AacTag(w, timestamp, kAacRaw, Bytes(bytes, 0));
}

// Audio has no key flag of its own, so every packet expected is key. With no composition time, its
// presentation time is its decode time.
SeenFrame Packet(uint32_t bytes, int64_t ms)
{
    return {bytes, true, ms, ms};
}

// Fields packed most significant bit first, as the AudioSpecificConfig
// stores them, padded with zero bits to a whole byte.
Bytes Bits(const std::vector<std::pair<uint32_t, unsigned>>& fields)
{
    // Bits gather in `pending` until eight are in, then leave as one byte. For example, {{2, 5},
    // {4, 4}, {1, 4}, {0, 3}} packs 00010 0100 0001 000 into 0x12 0x08.
    Bytes out;
    uint64_t pending = 0;
    unsigned count = 0;
    for (const auto& [value, width] : fields) {
        // Walks the field's bits from the highest down; `bit-- > 0` lets the unsigned counter stop
        // at zero without wrapping.
        for (unsigned bit = width; bit-- > 0;) {
            pending = pending << 1 | ((value >> bit) & 1);
            if (++count == 8) {
                out.push_back(static_cast<uint8_t>(pending));
                pending = count = 0;
            }
        }
    }
    // A part byte is shifted to the top, so five leftover bits 00001 become 0x08. Widths summing
    // to a multiple of eight add no extra byte, and an empty list gives no bytes.
    if (count != 0)
        out.push_back(static_cast<uint8_t>(pending << (8 - count)));
    return out;
}

// `name` doubles as the test's name. `codec` is the codec name the reader must declare, empty
// where it names none. The rate and channels are what it must report.
struct FormatCase {
    const char* name;
    uint8_t flags;
    const char* codec;
    uint32_t sampleRate, channels;
};

// Prints only the name, so failure messages show the row rather than its raw fields.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

// The flags: format in the upper four bits, then the rate (5.5, 11, 22, 44
// kHz), 16 bits or 8, stereo or mono.
const FormatCase kFormats[] = {
    {"PcmPlatformEndian16Stereo", 0x0F, "pcm_s16le", 44100, 2},
    {"PcmPlatformEndian8Stereo", 0x0D, "pcm_u8", 44100, 2},
    {"PcmLittleEndian16Stereo", 0x3F, "pcm_s16le", 44100, 2},
    {"PcmLittleEndian8Mono", 0x3C, "pcm_u8", 44100, 1},
    {"Pcm5kHz", 0x32, "pcm_s16le", 5512, 1},
    {"Pcm11kHz", 0x36, "pcm_s16le", 11025, 1},
    {"Pcm22kHzStereo", 0x3B, "pcm_s16le", 22050, 2},
    {"AdpcmMono", 0x1E, "adpcm_swf", 44100, 1},
    {"AdpcmStereo", 0x1F, "adpcm_swf", 44100, 2},
    {"Mp3", 0x2F, "mp3", 44100, 2},
    {"Mp3At8kHzWhateverTheRateFlag", 0xEE, "mp3", 8000, 1},
    {"Nellymoser16kHz", 0x42, "nellymoser", 16000, 1},
    {"Nellymoser16kHzIsMonoWhateverTheFlag", 0x43, "nellymoser", 16000, 1},
    {"Nellymoser8kHz", 0x52, "nellymoser", 8000, 1},
    {"NellymoserAtTheFlagsRate", 0x6E, "nellymoser", 44100, 1},
    {"AlawAt8kHzWhateverTheRateFlag", 0x7E, "pcm_alaw", 8000, 1},
    {"AlawStereo", 0x7F, "pcm_alaw", 8000, 2},
    {"Mulaw", 0x8E, "pcm_mulaw", 8000, 1},
    {"SpeexAt16kHz", 0xB6, "speex", 16000, 1},
    {"SpeexStereo", 0xB7, "speex", 16000, 2},
    {"ReservedFormat", 0x9F, "", 44100, 2},
    {"DeviceSpecificFormat", 0xFF, "", 44100, 2},
};

// Each row of kFormats gets one run of the test below.
class FlvSoundFormat : public testing::TestWithParam<FormatCase> {};

// The three tags share the same flags, and each tag holding sound is one packet of exactly the
// bytes after its flags byte. For example, 0xEE has the 44 kHz and mono bits set, yet its MP3 at 8
// kHz format is read at 8000 Hz: the format overrides the rate flag.
TEST_P(FlvSoundFormat, DeclaresWhatTheFlagsSayAndEveryTagIsAPacket)
{
    const FormatCase& c = GetParam();
    const Bytes bytes = Flv([&](FlvWriter& w) {
        Sound(w, 0, c.flags, 64);
        Sound(w, 20, c.flags, 64);
        Sound(w, 40, c.flags, 32);
    });
    // The row's name is the name of the file the bytes are written to.
    const ReadResult r = ReadFlvBytes(bytes, c.name, kFirstAudio);
    // The error is printed as a number, to show why no stream came back.
    ASSERT_TRUE(r.stream) << static_cast<int>(r.failure.error);
    const ParsedStream& a = *r.stream;
    EXPECT_EQ(a.kind, StreamKind::Audio);
    EXPECT_EQ(a.codec.Name(), c.codec);
    EXPECT_EQ(a.sampleRate, c.sampleRate);
    EXPECT_EQ(a.channels, c.channels);
    EXPECT_EQ(a.container, Container::Flv);
    // FLV times are in milliseconds, so every format gets the same time base.
    EXPECT_EQ(a.timeBase, (TimeBase{1000, 1}));
    // A file read to its last byte is not marked cut.
    EXPECT_FALSE(a.cut);
    EXPECT_EQ(FramesOf(a), (std::vector<SeenFrame>{Packet(64, 0), Packet(64, 20), Packet(32, 40)}));
}

// Each test is named after its row, so names must stay unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, FlvSoundFormat, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

// `config` is the sequence header's body byte for byte. The rate and channels expected come from
// it where it can be read, and from kAacFlags (44.1 kHz stereo) where it cannot.
struct AacCase {
    const char* name;
    Bytes config; // the sequence header's body
    uint32_t sampleRate, channels;
};

void PrintTo(const AacCase& c, std::ostream* os)
{
    *os << c.name;
}

// AudioSpecificConfig fields: object type (5 bits, 31 escapes to 6 more), rate
// index (4 bits, 15 for 24 explicit bits), channel configuration (4 bits),
// then what the object type goes on with. SBR makes the output rate the
// extension's; a decoder of mono SBR gives two channels, as parametric stereo
// may be there.
const AacCase kAacCases[] = {
    {"LcMono", Bits({{2, 5}, {4, 4}, {1, 4}, {0, 3}}), 44100, 1},
    {"LcStereo48kHz", Bits({{2, 5}, {3, 4}, {2, 4}, {0, 3}}), 48000, 2},
    {"LcWithAnExtensionWithoutSbr", Bits({{2, 5}, {3, 4}, {1, 4}, {0, 3}, {0x2B7, 11}, {5, 5}, {0, 1}}), 48000, 1},
    {"ExplicitSbr", Bits({{5, 5}, {6, 4}, {1, 4}, {3, 4}, {2, 5}, {0, 3}}), 48000, 2},
    {"ExplicitSbrStereo", Bits({{5, 5}, {7, 4}, {2, 4}, {4, 4}, {2, 5}, {0, 3}}), 44100, 2},
    {"ExplicitParametricStereo", Bits({{29, 5}, {6, 4}, {1, 4}, {3, 4}, {2, 5}, {0, 3}}), 48000, 2},
    {"SbrByTheBackwardCompatibleExtension", Bits({{2, 5}, {6, 4}, {1, 4}, {0, 3}, {0x2B7, 11}, {5, 5}, {1, 1}, {3, 4}}),
     48000, 2},
    {"ExtensionAfterACoreCoderDelay",
     Bits({{2, 5}, {6, 4}, {2, 4}, {0, 1}, {1, 1}, {0, 14}, {0, 1}, {0x2B7, 11}, {5, 5}, {1, 1}, {3, 4}}), 48000, 2},
    {"ExplicitRate", Bits({{2, 5}, {15, 4}, {24000, 24}, {2, 4}, {0, 3}}), 24000, 2},
    {"EscapedObjectType", Bits({{31, 5}, {10, 6}, {8, 4}, {1, 4}}), 16000, 1},
    {"SevenMeansEightChannels", Bits({{2, 5}, {3, 4}, {7, 4}, {0, 3}}), 48000, 8},
    {"ProgramConfigLeavesTheFlagsChannels", Bits({{2, 5}, {3, 4}, {0, 4}, {0, 3}}), 48000, 2},
    // What the flags say stands where the config cannot be read.
    {"ReservedRateIndex", Bits({{2, 5}, {13, 4}, {1, 4}, {0, 3}}), 44100, 2},
    {"ConfigCutShort", Bits({{2, 5}, {3, 3}}), 44100, 2},
    {"NoConfig", {}, 44100, 2},
    {"SbrRateIndexReserved", Bits({{5, 5}, {6, 4}, {1, 4}, {14, 4}, {2, 5}}), 24000, 1},
    // An escaped object type, the largest explicit rate, a reserved channel configuration.
    {"AllOnes", Bytes(64, 0xFF), 0xFFFFFF, 2},
};

// Each row of kAacCases gets one run of the test below.
class FlvAacConfig : public testing::TestWithParam<AacCase> {};

// ExplicitSbr shows how a row gets its numbers. It has object type 5, rate index 6 (24000 Hz) and
// mono, then extension rate index 3 (48000 Hz), so the stream reports 48000 Hz and two channels.
// SbrRateIndexReserved has the reserved extension index 14 and keeps the core 24000 Hz mono.
TEST_P(FlvAacConfig, RateAndChannelsAreTheConfigsAndItIsNoPacket)
{
    const AacCase& c = GetParam();
    const Bytes bytes = Flv([&](FlvWriter& w) {
        // The config comes first, at the same time as the first packet, and adds no packet of its
        // own.
        AacTag(w, 0, kAacConfig, c.config);
        AacPacket(w, 0, 30);
        AacPacket(w, 23, 31);
        // Another config: the first counts, and neither is a packet.
        AacTag(w, 46, kAacConfig, Bits({{2, 5}, {11, 4}, {6, 4}, {0, 3}}));
        // The second config has rate index 11 and channel configuration 6, a rate and channel
        // count unlike any row's, so the expected values prove it is ignored.
        AacPacket(w, 46, 32);
    });
    const ReadResult r = ReadFlvBytes(bytes, c.name, kFirstAudio);
    ASSERT_TRUE(r.stream) << static_cast<int>(r.failure.error);
    // The codec is AAC by the flags alone, even where the config is empty or unreadable.
    EXPECT_EQ(r.stream->codec.id, CodecId::Aac);
    EXPECT_EQ(r.stream->sampleRate, c.sampleRate);
    EXPECT_EQ(r.stream->channels, c.channels);
    // Only the raw packets come back, each sized without its two header bytes.
    EXPECT_EQ(FramesOf(*r.stream), (std::vector<SeenFrame>{Packet(30, 0), Packet(31, 23), Packet(32, 46)}));
}

INSTANTIATE_TEST_SUITE_P(Configs, FlvAacConfig, testing::ValuesIn(kAacCases),
                         [](const testing::TestParamInfo<AacCase>& i) { return std::string(i.param.name); });

// Three Sorenson H.263 pictures, 40 ms apart.
void Pictures(FlvWriter& w, uint32_t from = 0)
{
    // The first picture is key and the others inter, with sizes 20, 21 and 22 at `from`, `from` +
    // 40 and `from` + 80.
    for (uint32_t i = 0; i < 3; ++i)
        w.Video(from + 40 * i, ClassicHeader(i == 0 ? kKey : kInter, kH263), 20 + i);
}

// Lists the kind of every stream the reader declared, in its order. It works on failed reads as
// well, which still list what they found.
std::vector<StreamKind> KindsOf(const ReadResult& r)
{
    std::vector<StreamKind> kinds;
    for (const ParsedStream& s : r.streams)
        kinds.push_back(s.kind);
    return kinds;
}

using Kinds = std::vector<StreamKind>;

// The first audio tag comes before the first picture, so audio is stream 0 and video stream 1. The
// audio tag after the pictures joins the same stream.
TEST(FlvStreams, DeclaredInTheOrderTheirFirstTagsCome)
{
    const Bytes audioFirst = Flv([](FlvWriter& w) {
        Sound(w, 0, 0x3F, 100);
        Pictures(w);
        Sound(w, 26, 0x3F, 101);
    });
    const ReadResult byIndex = ReadFlvBytes(audioFirst, "audio-first", StreamPick::AtIndex(0));
    ASSERT_TRUE(byIndex.stream);
    EXPECT_EQ(byIndex.stream->kind, StreamKind::Audio);
    EXPECT_EQ(FramesOf(*byIndex.stream), (std::vector<SeenFrame>{Packet(100, 0), Packet(101, 26)}));
    EXPECT_EQ(KindsOf(byIndex), (Kinds{StreamKind::Audio, StreamKind::Video}));
    const ReadResult video = ReadFlvBytes(audioFirst, "audio-first", StreamPick::AtIndex(1));
    ASSERT_TRUE(video.stream);
    EXPECT_EQ(video.stream->kind, StreamKind::Video);
    EXPECT_EQ(video.stream->frames.Count(), 3u);
    // Position 2 does not exist, and the error is NoVideoStream even though the pick is by
    // position, not by video.
    EXPECT_EQ(ReadFlvBytes(audioFirst, "audio-first", StreamPick::AtIndex(2)).failure.error, OpenError::NoVideoStream);

    const Bytes videoFirst = Flv([](FlvWriter& w) {
        Pictures(w);
        Sound(w, 26, 0x3F, 101);
    });
    // A plain number picks among the video streams, and the kinds follow the file's order: video
    // first this time.
    EXPECT_EQ(KindsOf(ReadFlvBytes(videoFirst, "video-first", 0)), (Kinds{StreamKind::Video, StreamKind::Audio}));
}

TEST(FlvStreams, TheTagsSayWhatIsThereNotTheHeadersFlags)
{
    MemorySink sink;
    FlvWriter w(sink);
    // The header claims only video, yet the MP3 tag after the pictures still declares an audio
    // stream.
    w.FileHeader(kHasVideo);
    Pictures(w);
    Sound(w, 10, 0x2F, 50);
    const ReadResult undeclaredAudio = ReadFlvBytes(sink.Bytes(), "undeclared-audio", kFirstAudio);
    ASSERT_TRUE(undeclaredAudio.stream);
    EXPECT_EQ(undeclaredAudio.stream->codec.id, CodecId::Mp3);

    MemorySink noAudioSink;
    FlvWriter noAudio(noAudioSink);
    // Here the header claims audio that no tag carries, so no audio stream is declared and picking
    // one fails.
    noAudio.FileHeader(kHasVideo | kHasAudio);
    Pictures(noAudio);
    const ReadResult r = ReadFlvBytes(noAudioSink.Bytes(), "flagged-audio", kFirstAudio);
    EXPECT_FALSE(r.stream);
    EXPECT_EQ(r.failure.error, OpenError::NoVideoStream);
    EXPECT_EQ(KindsOf(r), (Kinds{StreamKind::Video}));
}

TEST(FlvStreams, AudioTagsWithoutSoundDeclareNothingAndAreNoPackets)
{
    // Tags whose sound is empty leave no packet. The two at time 0 do not declare audio, so video,
    // from the first picture, stays stream 0.
    const Bytes bytes = Flv([](FlvWriter& w) {
        w.Tag(kAudio, 0, {});
        Sound(w, 0, 0x3F, 0);
        Pictures(w);
        Sound(w, 10, 0x2F, 40);
        Sound(w, 20, 0x2F, 0);
        w.Tag(kAudio, 30, {});
        AacTag(w, 35, kAacRaw, {}); // an AAC tag among MP3 ones: its two header bytes
        w.Tag(kAudio, 40, FlvBytes().U8(kAacFlags)); // AAC without its packet type
        Sound(w, 50, 0x2F, 41);
    });
    const ReadResult r = ReadFlvBytes(bytes, "soundless-tags", kFirstAudio);
    ASSERT_TRUE(r.stream);
    // The stray AAC tag does not change the codec that the first MP3 tag declared.
    EXPECT_EQ(r.stream->codec.id, CodecId::Mp3);
    EXPECT_EQ(FramesOf(*r.stream), (std::vector<SeenFrame>{Packet(40, 10), Packet(41, 50)}));
    EXPECT_EQ(KindsOf(r), (Kinds{StreamKind::Video, StreamKind::Audio}));
}

// A config with an empty body is just the two header bytes, yet it still declares the stream,
// ahead of the video, with no packets.
TEST(FlvStreams, AnAacTagOfTwoBytesDeclaresTheStream)
{
    const Bytes bytes = Flv([](FlvWriter& w) {
        AacTag(w, 0, kAacConfig, {});
        Pictures(w);
    });
    const ReadResult r = ReadFlvBytes(bytes, "aac-two-bytes", kFirstAudio);
    ASSERT_TRUE(r.stream);
    EXPECT_EQ(r.stream->frames.Count(), 0u);
    EXPECT_EQ(KindsOf(r), (Kinds{StreamKind::Audio, StreamKind::Video}));
}

TEST(FlvStreams, EveryStreamComesWithItsFramesAndThePickedOneAlone)
{
    const Bytes bytes = Flv([](FlvWriter& w) {
        Pictures(w);
        Sound(w, 10, 0x2F, 40);
        Sound(w, 36, 0x2F, 41);
    });
    const MemorySource source(bytes);
    ReadOptions options;
    options.everyStream = true;
    const ReadResult r = ReadFlv(source, kFirstAudio, options);
    ASSERT_TRUE(r.stream);
    EXPECT_EQ(r.stream->frames.Count(), 2u);
    ASSERT_EQ(r.streams.size(), 2u);
    EXPECT_EQ(r.streams[0].frames.Count(), 3u);
    EXPECT_EQ(r.streams[1].frames.Count(), 0u);
    EXPECT_EQ(r.streams[1].codec.id, CodecId::Mp3);

    // Without it, only the picked stream's.
    const ReadResult alone = ReadFlvBytes(bytes, "picked-alone", 0);
    ASSERT_TRUE(alone.stream);
    EXPECT_EQ(alone.stream->frames.Count(), 3u);
    ASSERT_EQ(alone.streams.size(), 2u);
    // Unpicked streams are still described, here audio at the 44100 Hz its 0x2F flags give, though
    // they carry no frames.
    EXPECT_EQ(alone.streams[1].frames.Count(), 0u);
    EXPECT_EQ(alone.streams[1].sampleRate, 44100u);
}

// onMetaData's width, height and frame rate go to the video stream, at index 1 because the audio
// tag comes first, even when audio is the stream picked.
TEST(FlvStreams, MetadataDescribesTheVideoWhicheverStreamIsPicked)
{
    const Bytes bytes = Flv([](FlvWriter& w) {
        w.Script(OnMetaData({{"width", 64}, {"height", 48}, {"framerate", 25}}));
        Sound(w, 0, 0x2F, 40);
        Pictures(w);
    });
    const ReadResult r = ReadFlvBytes(bytes, "metadata", kFirstAudio);
    ASSERT_TRUE(r.stream);
    ASSERT_EQ(r.streams.size(), 2u);
    EXPECT_EQ(r.streams[1].width, 64);
    EXPECT_EQ(r.streams[1].height, 48);
    EXPECT_EQ(r.streams[1].nominalRate, (FrameRate{25, 1}));
    EXPECT_EQ(r.streams[1].codec.id, CodecId::SorensonH263);
}

// The tag header's upper timestamp byte sits above its 24 bits, so 0xFFFFF0 then 0x1000010 rise.
// The next tag's 0x1000000 goes back and is held at 0x1000010, and the filter bit does not stop a
// tag being audio.
TEST(FlvStreams, PacketTimesAsTheTagsGiveThemHeldWhereTheyGoBack)
{
    const Bytes bytes = Flv([](FlvWriter& w) {
        Sound(w, 0xFFFFF0, 0x2F, 10);
        Sound(w, 0x1000010, 0x2F, 11);
        Sound(w, 0x1000000, 0x2F, 12);
        w.Tag(kAudio | kFilterBit, 0x1000020, FlvBytes().U8(0x2F).Zeros(13));
    });
    const ReadResult r = ReadFlvBytes(bytes, "audio-times", kFirstAudio);
    ASSERT_TRUE(r.stream);
    EXPECT_EQ(FramesOf(*r.stream), (std::vector<SeenFrame>{Packet(10, 0xFFFFF0), Packet(11, 0x1000010),
                                                           Packet(12, 0x1000010), Packet(13, 0x1000020)}));
}

// Twenty bytes off the end leave the last audio tag incomplete. The packet before it stays, and
// the stream is marked cut.
TEST(FlvStreams, CutInsideAnAudioTagKeepsThePacketsBefore)
{
    Bytes bytes = Flv([](FlvWriter& w) {
        Pictures(w);
        Sound(w, 10, 0x2F, 40);
        Sound(w, 36, 0x2F, 41);
    });
    bytes.resize(bytes.size() - 20);
    const ReadResult r = ReadFlvBytes(bytes, "cut-audio", kFirstAudio);
    ASSERT_TRUE(r.stream);
    EXPECT_TRUE(r.stream->cut);
    EXPECT_EQ(FramesOf(*r.stream), (std::vector<SeenFrame>{Packet(40, 10)}));
}

// The only audio tag is cut, so no audio is known. A pick that could have been that audio fails as
// Damaged, while one beyond what FLV can hold fails as NoVideoStream.
TEST(FlvStreams, FileCutBeforeAnyAudioTagCannotSayItHasNone)
{
    Bytes bytes = Flv([](FlvWriter& w) {
        Pictures(w);
        Sound(w, 10, 0x2F, 40);
    });
    bytes.resize(bytes.size() - 30);
    const ReadResult audio = ReadFlvBytes(bytes, "cut-before-audio", kFirstAudio);
    EXPECT_EQ(audio.failure.error, OpenError::Damaged);
    EXPECT_EQ(KindsOf(audio), (Kinds{StreamKind::Video}));
    EXPECT_EQ(ReadFlvBytes(bytes, "cut-before-audio", StreamPick::AtIndex(1)).failure.error, OpenError::Damaged);
    // FLV holds one audio stream at most.
    EXPECT_EQ(ReadFlvBytes(bytes, "cut-before-audio", StreamPick::OfKind(StreamKind::Audio, 1)).failure.error,
              OpenError::NoVideoStream);
    EXPECT_EQ(ReadFlvBytes(bytes, "cut-before-audio", StreamPick::AtIndex(2)).failure.error, OpenError::NoVideoStream);
}

// A mebibyte of 0xFF follows the config's fields. Rate and channels still come from its first two
// bytes (LC, rate index 3, channel configuration 2), and the tag adds no packet.
TEST(FlvStreams, AHugeAacConfigIsReadOnlyAsFarAsItsFields)
{
    Bytes config = Bits({{2, 5}, {3, 4}, {2, 4}, {0, 3}});
    config.resize(1 << 20, 0xFF);
    const Bytes bytes = Flv([&](FlvWriter& w) {
        AacTag(w, 0, kAacConfig, config);
        AacPacket(w, 0, 30);
    });
    const ReadResult r = ReadFlvBytes(bytes, "huge-aac-config", kFirstAudio);
    ASSERT_TRUE(r.stream);
    EXPECT_EQ(r.stream->sampleRate, 48000u);
    EXPECT_EQ(r.stream->channels, 2u);
    EXPECT_EQ(FramesOf(*r.stream), (std::vector<SeenFrame>{Packet(30, 0)}));
}

} // namespace
