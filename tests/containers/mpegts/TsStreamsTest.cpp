// Hand-made transport streams of several streams and programs: what each PMT
// entry declares, which stream a pick names, how audio PES payloads part into
// frames and when each frame starts, how a PMT of a new version and a
// restarted program clock are taken. Each recipe states what must be read.
#include "base/MemorySource.h"
#include "containers/mpegts/MpegTsReader.h"
#include "tests/support/ReaderFiles.h"
#include "tests/support/TsBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kPmtPid = 0x1000;
constexpr uint16_t kVideoPid = 0x100, kAudioPid = 0x101, kOtherPid = 0x102, kNullPid = 0x1FFF;
constexpr uint8_t kH264 = 0x1B, kAdts = 0x0F, kMpegAudio = 0x03, kAc3 = 0x81, kEac3 = 0x87, kPrivate = 0x06;
constexpr uint64_t kStart = 126000;
// At 90000 ticks a second, a 48 kHz AAC frame lasts 1920 ticks.
constexpr uint64_t kAacTicks = 1920; // 1024 samples at 48 kHz
constexpr uint64_t kVideoTicks = 3600;

// One frame as read: its size and its absolute decode time.
struct Packet {
    uint32_t bytes = 0;
    int64_t ticks = 0;
    friend bool operator==(const Packet&, const Packet&) = default;
};

void PrintTo(const Packet& p, std::ostream* os)
{
    *os << "{" << p.bytes << " at " << p.ticks << "}";
}

std::vector<Packet> PacketsOf(const ParsedStream& s)
{
    std::vector<Packet> packets;
    // Frames hold decode times relative to the first, so FirstDecodeTicks is added to each.
    for (size_t i = 0; i < s.frames.Count(); ++i)
        packets.push_back({s.frames.Bytes(i), s.frames.FirstDecodeTicks() + int64_t(s.frames.DecodeTicks(i))});
    return packets;
}

// An ADTS frame of `bytes` bytes, 48 kHz mono, its payload bytes holding no
// sync word.
Bytes AdtsFrame(uint32_t bytes, uint8_t fill = 0x11)
{
    // The size goes into byte 4 as bytes >> 3, with its low three bits in the top of byte 5. For
    // example, 310 gives 38 and 0xDF. Byte 4 only holds sizes under 2048, which every row keeps
    // to.
    Bytes b{0xFF, 0xF1, 0x4C, 0x40, static_cast<uint8_t>(bytes >> 3), static_cast<uint8_t>((bytes & 7) << 5 | 0x1F),
            0xFC};
    b.resize(bytes, fill);
    return b;
}

// An E-AC-3 frame of 384 bytes, 48 kHz, six blocks; a dependent substream's
// adds channels to the frame before it.
Bytes Eac3Frame(bool dependent)
{
    Bytes b{0x0B, 0x77, static_cast<uint8_t>(dependent ? 0x40 : 0x00), 0xBF, 0x34, 0x80, 0x00};
    b.resize(384, 0x22);
    return b;
}

// An MPEG-1 layer II frame: 48 kHz, 384 kbit/s, 1152 bytes.
Bytes Mp2Frame()
{
    Bytes b{0xFF, 0xFD, 0xE4, 0xC4};
    b.resize(1152, 0x33);
    return b;
}

Bytes Concat(const std::vector<Bytes>& parts)
{
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

// A PES with the 0xC0 audio stream id and a declared length, so each PES ends at its length and
// not at the next unit start.
TsWriter::Pes AudioPes(Bytes payload, std::optional<uint64_t> pts)
{
    TsWriter::Pes pes;
    pes.payload = std::move(payload);
    pes.pts = pts;
    pes.streamId = 0xC0;
    pes.declareLength = true;
    return pes;
}

// ---- What each PMT entry declares ----

struct Declared {
    // What the reader must report for one PMT entry: its kind, codec name and language.
    StreamKind kind;
    std::string codec;
    std::string language;
    friend bool operator==(const Declared&, const Declared&) = default;
};

void PrintTo(const Declared& d, std::ostream* os)
{
    *os << StreamKindName(d.kind) << " " << d.codec << " '" << d.language << "'";
}

Bytes Descriptor(uint8_t tag, const std::string& data)
{
    // Tag, one length byte, then the data. The length byte limits data to 255 bytes.
    Bytes b(2 + data.size());
    b[0] = tag;
    b[1] = static_cast<uint8_t>(data.size());
    std::copy(data.begin(), data.end(), b.begin() + 2);
    return b;
}

TEST(TsDeclarations, EveryEntryInPmtOrder)
{
    struct Entry {
        TsWriter::Stream stream;
        Declared declared;
    };
    const Entry entries[] = {
        {{kH264, 0x100}, {StreamKind::Video, "h264", ""}},
        {{kMpegAudio, 0x101}, {StreamKind::Audio, "mp3", ""}},
        {{kAdts, 0x102, 0, Descriptor(0x0A, std::string("deu\0", 4))}, {StreamKind::Audio, "aac", "deu"}},
        {{0x11, 0x103}, {StreamKind::Audio, "aac_latm", ""}},
        {{kAc3, 0x104}, {StreamKind::Audio, "ac3", ""}},
        {{kEac3, 0x105}, {StreamKind::Audio, "eac3", ""}},
        {{kPrivate, 0x106, 0, Descriptor(0x6A, std::string(1, '\0'))}, {StreamKind::Audio, "ac3", ""}},
        {{kPrivate, 0x107, 0, Descriptor(0x7A, std::string(1, '\0'))}, {StreamKind::Audio, "eac3", ""}},
        {{kPrivate, 0x108, 0, Descriptor(0x7B, std::string(1, '\0'))}, {StreamKind::Audio, "dts", ""}},
        {{kPrivate, 0x109, 0, Descriptor(0x56, std::string("eng\x09\x00", 5))},
         {StreamKind::Subtitle, "dvb_teletext", "eng"}},
        {{kPrivate, 0x10A, 0, Descriptor(0x59, std::string("fra\x10\x00\x01\x00\x01", 8))},
         {StreamKind::Subtitle, "dvb_subtitle", "fra"}},
        {{kPrivate, 0x10B, 0, Descriptor(0x05, "Opus")}, {StreamKind::Audio, "opus", ""}},
        // The first descriptor that names a format decides; an unknown registration names none.
        {{kPrivate, 0x10C, 0, Concat({Descriptor(0x05, "HDMV"), Descriptor(0x05, "AC-3"), Descriptor(0x7B, "")})},
         {StreamKind::Audio, "ac3", ""}},
        {{0x15, 0x10D}, {StreamKind::Data, "timed_id3", ""}},
        {{0x86, 0x10E}, {StreamKind::Data, "scte_35", ""}},
        {{kPrivate, 0x10F}, {StreamKind::Data, "", ""}},
        {{0x90, 0x110}, {StreamKind::Data, "", ""}},
        // A PID listed twice is one stream.
        {{kAdts, 0x101}, {}},
    };
    TsWriter w;
    w.Pat(1, kPmtPid);
    std::vector<TsWriter::Stream> streams;
    std::vector<Declared> expected;
    for (const Entry& e : entries) {
        streams.push_back(e.stream);
        // Keeps every entry whose codec is named or whose kind is not Video, in PMT order.
        if (e.declared.codec != "" || e.declared.kind != StreamKind::Video)
            expected.push_back(e.declared);
    }
    w.Pmt(kPmtPid, 1, streams);
    TsWriter::Pes pes;
    // A small IDR access unit on kVideoPid, so the read of video stream 0 finds data.
    pes.payload = {0, 0, 0, 1, 0x09, 0xF0, 0, 0, 1, 0x65, 0x88};
    pes.pts = kStart;
    w.PesPacket(kVideoPid, pes);

    const ReadResult result = ReadBytesWith(ReadMpegTs, w.Bytes(), "declarations", 0);
    ASSERT_TRUE(result.stream);
    std::vector<Declared> read;
    // Every stream the PMT declares comes back in result.streams, whichever one is picked.
    for (const ParsedStream& s : result.streams)
        read.push_back({s.kind, s.codec.Name(), s.language});
    EXPECT_EQ(read, expected);
}

// ---- Audio PES payloads parted into frames ----

struct AudioFixture {
    Bytes bytes;
    std::vector<Packet> packets;
    // The codec the stream must name; most rows are ADTS AAC.
    std::string codec = "aac";
    bool cut = false;
    uint32_t jumps = 0;
};

struct AudioCase {
    const char* name;
    std::function<AudioFixture()> make;
};

void PrintTo(const AudioCase& c, std::ostream* os)
{
    *os << c.name;
}

// A writer that already holds a PAT and a PMT with one audio stream of streamType on kAudioPid.
TsWriter AudioTables(uint8_t streamType = kAdts)
{
    TsWriter w;
    w.Pat(1, kPmtPid);
    w.Pmt(kPmtPid, 1, {{streamType, kAudioPid}});
    return w;
}

// PES packets of ADTS frames of the sizes given, each PES timed as its first
// frame; every frame is one packet, 1920 ticks after the one before.
AudioFixture AdtsRun(const std::vector<std::vector<uint32_t>>& pesFrames)
{
    TsWriter w = AudioTables();
    AudioFixture f;
    uint64_t ticks = kStart;
    for (const std::vector<uint32_t>& sizes : pesFrames) {
        std::vector<Bytes> frames;
        // The PES is timed by its first frame. For {{200, 300}, {250}}, the second PES gets kStart
        // + 2 × 1920.
        const uint64_t pts = ticks;
        for (const uint32_t size : sizes) {
            frames.push_back(AdtsFrame(size));
            f.packets.push_back({size, int64_t(ticks)});
            // Each frame follows the one before by 1920 ticks, whichever PES it sits in.
            ticks += kAacTicks;
        }
        w.PesPacket(kAudioPid, AudioPes(Concat(frames), pts));
    }
    f.bytes = w.Bytes();
    return f;
}

const AudioCase kAudioCases[] = {
    {"OneFramePerPes",
     [] {
         return AdtsRun({{200}, {310}, {150}});
     }},
    {"FramesFollowTheirPesTime",
     [] {
         return AdtsRun({{200, 300, 250}, {220, 180}, {400}});
     }},
    {"FrameAcrossTwoPes",
     [] {
         // Three frames cut into two PES in the middle of the second; the
         // second PES is timed by the third frame, the first to start in it.
         TsWriter w = AudioTables();
         const Bytes run = Concat({AdtsFrame(300), AdtsFrame(500), AdtsFrame(200)});
         // The 600-byte cut holds frame 1 (bytes 0–299) and the first 300 bytes of frame 2. The
         // second PES holds frame 2's other 200 bytes, then frame 3.
         w.PesPacket(kAudioPid, AudioPes(Bytes(run.begin(), run.begin() + 600), kStart));
         w.PesPacket(kAudioPid, AudioPes(Bytes(run.begin() + 600, run.end()), kStart + 2 * kAacTicks + 7));
         AudioFixture f;
         // Frame 2 starts in the first PES and so follows frame 1. The extra 7 ticks show that
         // frame 3 takes the second PES's own time, not one counted on.
         f.packets = {{300, kStart}, {500, kStart + kAacTicks}, {200, kStart + 2 * kAacTicks + 7}};
         f.bytes = w.Bytes();
         return f;
     }},
    {"PesWhereNoFrameStartsLosesItsTime",
     [] {
         // The middle PES holds the inside of a frame only: its time is no
         // frame's, and the frame after it follows on.
         TsWriter w = AudioTables();
         const Bytes run = Concat({AdtsFrame(100), AdtsFrame(700), AdtsFrame(200)});
         // Frame 2 spans bytes 100–799, so the middle PES (300–599) starts no frame. Its time, a
         // second ahead, must not move frame 3, which counts on from frame 2. The last PES has no
         // time at all.
         w.PesPacket(kAudioPid, AudioPes(Bytes(run.begin(), run.begin() + 300), kStart));
         w.PesPacket(kAudioPid, AudioPes(Bytes(run.begin() + 300, run.begin() + 600), kStart + 90000));
         w.PesPacket(kAudioPid, AudioPes(Bytes(run.begin() + 600, run.end()), std::nullopt));
         AudioFixture f;
         f.packets = {{100, kStart}, {700, kStart + kAacTicks}, {200, kStart + 2 * kAacTicks}};
         f.bytes = w.Bytes();
         return f;
     }},
    {"HeaderAcrossTwoPes",
     [] {
         TsWriter w = AudioTables();
         const Bytes run = Concat({AdtsFrame(100), AdtsFrame(150)});
         // Frame 2 begins at byte 100, so only 3 of its 7 header bytes are in the first PES. The
         // second PES starts no frame, and its time of kStart + 50 is unused.
         w.PesPacket(kAudioPid, AudioPes(Bytes(run.begin(), run.begin() + 103), kStart));
         w.PesPacket(kAudioPid, AudioPes(Bytes(run.begin() + 103, run.end()), kStart + 50));
         AudioFixture f;
         f.packets = {{100, kStart}, {150, kStart + kAacTicks}};
         f.bytes = w.Bytes();
         return f;
     }},
    {"GarbagePassedOver",
     [] {
         TsWriter w = AudioTables();
         w.PesPacket(kAudioPid,
                     AudioPes(Concat({AdtsFrame(100), Bytes{0x12, 0xFF, 0x00, 0x34, 0xFF}, AdtsFrame(120)}), kStart));
         AudioFixture f;
         f.packets = {{100, kStart}, {120, kStart + kAacTicks}};
         f.bytes = w.Bytes();
         return f;
     }},
    {"LastFrameCutByTheFileEnd",
     [] {
         AudioFixture f = AdtsRun({{200, 300}, {250, 600}});
         // The file loses its last 188 bytes, which lie inside the 600-byte frame. That frame is
         // dropped and the stream is flagged as cut.
         f.bytes.resize(f.bytes.size() - 188);
         f.packets.pop_back();
         f.cut = true;
         return f;
     }},
    {"TimesThatRestartCarriedOn",
     [] {
         TsWriter w = AudioTables();
         AudioFixture f;
         for (uint64_t i = 0; i < 6; ++i) {
             // The first three frames sit 20 seconds in. The next three restart at 0 and must go
             // on from the first ones, with one jump counted.
             const uint64_t own = i < 3 ? 90000 * 20 + kAacTicks * i : kAacTicks * (i - 3);
             w.PesPacket(kAudioPid, AudioPes(AdtsFrame(100), own));
             f.packets.push_back({100, int64_t(90000 * 20 + kAacTicks * i)});
         }
         f.jumps = 1;
         f.bytes = w.Bytes();
         return f;
     }},
    {"Eac3DependentSubstreamJoinsItsFrame",
     [] {
         TsWriter w = AudioTables(kEac3);
         w.PesPacket(kAudioPid, AudioPes(Concat({Eac3Frame(false), Eac3Frame(true), Eac3Frame(false)}), kStart));
         AudioFixture f;
         f.codec = "eac3";
         // The dependent substream joins the frame before it into 768 bytes. The next independent
         // frame comes 1536 samples later, which at 48 kHz is 2880 ticks.
         f.packets = {{768, kStart}, {384, kStart + 2880}};
         f.bytes = w.Bytes();
         return f;
     }},
    {"LayerTwoNamesMp2",
     [] {
         TsWriter w = AudioTables(kMpegAudio);
         w.PesPacket(kAudioPid, AudioPes(Concat({Mp2Frame(), Mp2Frame()}), kStart));
         AudioFixture f;
         f.codec = "mp2";
         // A layer II frame of 1152 samples lasts 2160 ticks at 48 kHz.
         f.packets = {{1152, kStart}, {1152, kStart + 2160}};
         f.bytes = w.Bytes();
         return f;
     }},
};

class TsAudio : public testing::TestWithParam<AudioCase> {};

TEST_P(TsAudio, FramesAndTheirTimes)
{
    const AudioFixture f = GetParam().make();
    const ReadResult result =
        ReadBytesWith(ReadMpegTs, f.bytes, GetParam().name, StreamPick::OfKind(StreamKind::Audio, 0));
    ASSERT_TRUE(result.stream) << static_cast<int>(result.failure.error);
    const ParsedStream& a = *result.stream;
    EXPECT_EQ(a.kind, StreamKind::Audio);
    EXPECT_EQ(a.codec.Name(), f.codec);
    EXPECT_EQ(a.sampleRate, 48000u);
    EXPECT_EQ(a.cut, f.cut);
    EXPECT_EQ(a.discontinuities, f.jumps);
    EXPECT_EQ(PacketsOf(a), f.packets);
    // Every audio frame must be a key frame.
    for (size_t i = 0; i < a.frames.Count(); ++i)
        EXPECT_TRUE(a.frames.Key(i)) << "packet " << i;
}

INSTANTIATE_TEST_SUITE_P(Audio, TsAudio, testing::ValuesIn(kAudioCases),
                         [](const testing::TestParamInfo<AudioCase>& i) { return std::string(i.param.name); });

// ---- Programs, picks, and the streams read ----

TsWriter::Pes VideoPes(uint64_t pts, size_t bytes = 300)
{
    TsWriter::Pes pes;
    // The same small IDR access unit used in the declarations test, padded with 0xAA to bytes and
    // marked for random access.
    pes.payload = {0, 0, 0, 1, 0x09, 0xF0, 0, 0, 1, 0x65, 0x88};
    pes.payload.resize(bytes, 0xAA);
    pes.pts = pts;
    pes.randomAccess = true;
    return pes;
}

// Program 2 is listed first in the PAT, though its PMT comes second.
Bytes TwoPrograms()
{
    TsWriter w;
    // Streams come back in PAT order: program 2's video and audio, then program 1's. Program 2 has
    // 3 video and 2 audio frames, program 1 has 2 and 1.
    w.Pat({{2, 0x1001}, {1, 0x1000}});
    w.Pmt(0x1000, 1, {{kH264, 0x100}, {kAdts, 0x101}});
    w.Pmt(0x1001, 2, {{kH264, 0x200}, {kAdts, 0x201}});
    for (uint64_t i = 0; i < 3; ++i) {
        if (i < 2)
            w.PesPacket(0x100, VideoPes(kStart + kVideoTicks * i));
        w.PesPacket(0x200, VideoPes(kStart + kVideoTicks * i, 400));
    }
    w.PesPacket(0x101, AudioPes(AdtsFrame(100), kStart));
    w.PesPacket(0x201, AudioPes(Concat({AdtsFrame(150), AdtsFrame(150)}), kStart));
    return w.Bytes();
}

std::vector<size_t> PacketCounts(const ReadResult& result)
{
    std::vector<size_t> counts;
    for (const ParsedStream& s : result.streams)
        counts.push_back(s.frames.Count());
    return counts;
}

TEST(TsPrograms, StreamsInPatOrderAndPickedByKindOrIndex)
{
    const Bytes file = TwoPrograms();
    // Pick 0, the first video, lands on program 2's video, which is first in PAT order.
    const ReadResult video = ReadBytesWith(ReadMpegTs, file, "first video", 0);
    ASSERT_TRUE(video.stream);
    EXPECT_EQ(video.stream->frames.Count(), 3u); // program 2's
    std::vector<StreamKind> kinds;
    for (const ParsedStream& s : video.streams)
        kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector{StreamKind::Video, StreamKind::Audio, StreamKind::Video, StreamKind::Audio}));

    // Index 2 is program 1's video, with 2 frames.
    const ReadResult second = ReadBytesWith(ReadMpegTs, file, "index 2", StreamPick::AtIndex(2));
    ASSERT_TRUE(second.stream);
    EXPECT_EQ(second.stream->frames.Count(), 2u);
    // The second audio stream is program 1's single 100-byte frame.
    const ReadResult audio = ReadBytesWith(ReadMpegTs, file, "audio 1", StreamPick::OfKind(StreamKind::Audio, 1));
    ASSERT_TRUE(audio.stream);
    EXPECT_EQ(PacketsOf(*audio.stream), (std::vector<Packet>{{100, kStart}}));

    // There is no fifth stream, yet all four are still declared in the failed result.
    const ReadResult none = ReadBytesWith(ReadMpegTs, file, "index 4", StreamPick::AtIndex(4));
    EXPECT_EQ(none.failure.error, OpenError::NoVideoStream);
    EXPECT_EQ(none.streams.size(), 4u);
}

TEST(TsPrograms, EveryStreamCollectedWhereAsked)
{
    const Bytes file = TwoPrograms();
    const MemorySource source(file);
    ReadOptions options;
    options.everyStream = true;
    // Index 1 is program 2's audio, with two frames.
    const ReadResult result = ReadMpegTs(source, StreamPick::AtIndex(1), options);
    ASSERT_TRUE(result.stream);
    EXPECT_EQ(result.stream->frames.Count(), 2u);
    // The picked stream's frames are in `stream` alone.
    EXPECT_EQ(PacketCounts(result), (std::vector<size_t>{3, 0, 2, 1}));
    EXPECT_EQ(result.streams[1].sampleRate, 48000u);

    // Asked for its first video alone, the other streams are declared, not read.
    const ReadResult picked = ReadMpegTs(source, 0, {});
    EXPECT_EQ(PacketCounts(picked), (std::vector<size_t>{0, 0, 0, 0}));
    // What the first PES of an audio stream tells of its format is kept.
    EXPECT_EQ(picked.streams[3].sampleRate, 48000u);
    // ADTS frames here are mono, so one channel is reported.
    EXPECT_EQ(picked.streams[3].channels, 1u);
}

// ---- PMTs of new versions ----

struct ChangeFixture {
    // The codecs and frame counts expected of each stream declared, in order.
    Bytes bytes;
    std::vector<std::string> codecs; // of the streams declared, in order
    std::vector<size_t> packets; // read of each
};

struct ChangeCase {
    const char* name;
    std::function<ChangeFixture()> make;
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// A PAT and a PMT for program 1, whose PMT carries version.
void Tables(TsWriter& w, const std::vector<TsWriter::Stream>& streams, uint8_t version)
{
    w.Pat(1, kPmtPid);
    w.Pmt(kPmtPid, 1, streams, version);
}

// Video and two AAC frames under version 0, then `change`, then video and
// what `after` writes.
ChangeFixture Changed(const std::function<void(TsWriter&)>& change, const std::function<void(TsWriter&)>& after)
{
    // The first tables are version 0, with video and ADTS audio. The audio PES holds two frames,
    // so the old audio stream ends with 2.
    TsWriter w;
    Tables(w, {{kH264, kVideoPid}, {kAdts, kAudioPid}}, 0);
    w.PesPacket(kVideoPid, VideoPes(kStart));
    w.PesPacket(kAudioPid, AudioPes(Concat({AdtsFrame(100), AdtsFrame(100)}), kStart));
    change(w);
    w.PesPacket(kVideoPid, VideoPes(kStart + kVideoTicks));
    after(w);
    ChangeFixture f;
    f.bytes = w.Bytes();
    return f;
}

void ThreeMp2Frames(TsWriter& w)
{
    // Timed right after the two AAC frames.
    w.PesPacket(kAudioPid, AudioPes(Concat({Mp2Frame(), Mp2Frame(), Mp2Frame()}), kStart + kAacTicks * 2));
}

const ChangeCase kChangeCases[] = {
    {"StreamTypeChangeStartsANewStream",
     [] {
         ChangeFixture f = Changed(
             [](TsWriter& w) {
                 // Version 1 changes the audio PID's type. Its frames after that go to a new mp2
                 // stream, while video keeps one stream across both versions.
                 Tables(w, {{kH264, kVideoPid}, {kMpegAudio, kAudioPid}}, 1);
             },
             ThreeMp2Frames);
         f.codecs = {"h264", "aac", "mp2"};
         f.packets = {2, 2, 3};
         return f;
     }},
    {"CodecChangeUnderPrivateDataStartsANewStream",
     [] {
         TsWriter w;
         const auto ac3 = Descriptor(0x6A, std::string(1, '\0')), eac3 = Descriptor(0x7A, std::string(1, '\0'));
         // No video stream here. Version 3 declares AC-3 on the audio PID and version 4 declares
         // E-AC-3, which gives two streams with 1 and 2 frames.
         Tables(w, {{kPrivate, kAudioPid, 0, ac3}}, 3);
         w.PesPacket(kAudioPid, AudioPes(Eac3Frame(false), kStart));
         Tables(w, {{kPrivate, kAudioPid, 0, eac3}}, 4);
         w.PesPacket(kAudioPid, AudioPes(Concat({Eac3Frame(false), Eac3Frame(false)}), kStart + 2880));
         ChangeFixture f;
         f.bytes = w.Bytes();
         f.codecs = {"eac3", "eac3"}; // the first stream's frames say E-AC-3
         f.packets = {1, 2};
         return f;
     }},
    {"RepeatOfTheSameVersion",
     [] {
         ChangeFixture f = Changed(
             [](TsWriter& w) {
                 // Version 0 sent again starts no new stream, and the audio frame after it is the
                 // old stream's third.
                 Tables(w, {{kH264, kVideoPid}, {kAdts, kAudioPid}}, 0);
             },
             [](TsWriter& w) { w.PesPacket(kAudioPid, AudioPes(AdtsFrame(90), kStart + 3840)); });
         f.codecs = {"h264", "aac"};
         f.packets = {2, 3};
         return f;
     }},
    {"SameStreamsUnderANewVersion",
     [] {
         ChangeFixture f = Changed(
             [](TsWriter& w) {
                 // Version 1 only adds a language. Since the type does not change, the audio
                 // stream goes on with 3 frames.
                 Tables(w, {{kH264, kVideoPid}, {kAdts, kAudioPid, 0, Descriptor(0x0A, std::string("eng\0", 4))}}, 1);
             },
             [](TsWriter& w) { w.PesPacket(kAudioPid, AudioPes(AdtsFrame(90), kStart + 3840)); });
         f.codecs = {"h264", "aac"};
         f.packets = {2, 3};
         return f;
     }},
    {"NewPidUnderANewVersion",
     [] {
         ChangeFixture f = Changed(
             [](TsWriter& w) {
                 // Version 1 adds kOtherPid, which becomes a third stream with the one frame sent
                 // on it.
                 Tables(w, {{kH264, kVideoPid}, {kAdts, kAudioPid}, {kAdts, kOtherPid}}, 1);
             },
             [](TsWriter& w) { w.PesPacket(kOtherPid, AudioPes(AdtsFrame(90), kStart)); });
         f.codecs = {"h264", "aac", "aac"};
         f.packets = {2, 2, 1};
         return f;
     }},
    {"ChangeWhoseCrcFailsIsNotBelieved",
     [] {
         ChangeFixture f = Changed(
             [](TsWriter& w) {
                 // Pmt gives where its packet starts. Flipping a bit there leaves the CRC failing,
                 // so version 1 is ignored and the frame on kOtherPid is not read.
                 const uint64_t at = w.Pmt(kPmtPid, 1, {{kH264, kVideoPid}, {kAdts, kAudioPid}, {kAdts, kOtherPid}}, 1);
                 w.Bytes()[at + TsWriter::kPacketBytes - 1] ^= 0x01; // the CRC's last byte ends the packet
             },
             [](TsWriter& w) { w.PesPacket(kOtherPid, AudioPes(AdtsFrame(90), kStart)); });
         f.codecs = {"h264", "aac"};
         f.packets = {2, 2};
         return f;
     }},
    {"ProgramWhosePmtComesLateIsDeclaredAfter",
     [] {
         // Program 2 is listed first, but its PMT comes after the first read
         // gave up waiting for it.
         TsWriter w;
         w.Pat({{2, 0x1001}, {1, 0x1000}});
         w.Pmt(0x1000, 1, {{kH264, kVideoPid}});
         w.PesPacket(kVideoPid, VideoPes(kStart));
         // 8200 null packets lie between program 1's frame and program 2's PMT.
         for (int i = 0; i < 8200; ++i)
             w.Packet(kNullPid, false, Bytes(184, 0xFF));
         w.Pmt(0x1001, 2, {{kAdts, kAudioPid}});
         w.PesPacket(kAudioPid, AudioPes(AdtsFrame(90), kStart));
         ChangeFixture f;
         f.bytes = w.Bytes();
         // Program 2 is listed first in the PAT, yet its audio is declared after program 1's
         // video.
         f.codecs = {"h264", "aac"};
         f.packets = {1, 1};
         return f;
     }},
};

class TsPmtChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(TsPmtChange, DeclaresWhatChanged)
{
    const ChangeFixture f = GetParam().make();
    const MemorySource source(f.bytes);
    ReadOptions options;
    options.everyStream = true;
    // Picked by index past the first read's streams, so that a pick made
    // only later is read too.
    const ReadResult result = ReadMpegTs(source, StreamPick::AtIndex(uint32_t(f.codecs.size() - 1)), options);
    ASSERT_TRUE(result.stream) << static_cast<int>(result.failure.error);
    std::vector<std::string> codecs;
    std::vector<size_t> packets;
    for (size_t i = 0; i < result.streams.size(); ++i) {
        // The picked stream's frames are in stream alone, so that stream is read from there and
        // all others from streams.
        const ParsedStream& s = i + 1 == f.codecs.size() ? *result.stream : result.streams[i];
        codecs.push_back(s.codec.Name());
        packets.push_back(s.frames.Count());
    }
    EXPECT_EQ(codecs, f.codecs);
    EXPECT_EQ(packets, f.packets);
}

INSTANTIATE_TEST_SUITE_P(Tables, TsPmtChange, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& i) { return std::string(i.param.name); });

// ---- A restarted program clock ----

struct RestartCase {
    const char* name;
    std::optional<uint16_t> pcrPid; // the video's own when none
    uint64_t restartedPts; // of frame 4, flagged as a discontinuity
    std::vector<int64_t> expected; // decode times of frames 0 to 6
    uint32_t jumps;
};

void PrintTo(const RestartCase& c, std::ostream* os)
{
    *os << c.name;
}

// The time of video frame n, for example T(4) = 126000 + 14400 = 140400.
constexpr int64_t T(int64_t frame)
{
    return int64_t(kStart) + int64_t(kVideoTicks) * frame;
}

// The restart goes back less than the second a step back needs to count as
// a jump on its own.
const RestartCase kRestartCases[] = {
    {"ClockRestartCarriesTheNewTimes", std::nullopt, kStart, {T(0), T(1), T(2), T(3), T(4), T(5), T(6)}, 1},
    {"RestartWhoseTimesGoOn", std::nullopt, uint64_t(T(4)), {T(0), T(1), T(2), T(3), T(4), T(5), T(6)}, 0},
    // The flag on a PID that is not the program's clock restarts nothing:
    // the step back is left to the index, which holds the time.
    {"FlagOffTheClockPid", kOtherPid, kStart, {T(0), T(1), T(2), T(3), T(3), T(3), T(3)}, 0},
};

class TsClockRestart : public testing::TestWithParam<RestartCase> {};

TEST_P(TsClockRestart, CarriesTimeOnlyWhereTheClockRestarts)
{
    const RestartCase& c = GetParam();
    TsWriter w;
    w.Pat(1, kPmtPid);
    // The fifth argument names the PCR PID, and nullopt leaves it on the video PID.
    w.Pmt(kPmtPid, 1, {{kH264, kVideoPid}}, 0, c.pcrPid);
    for (uint64_t i = 0; i < 7; ++i) {
        TsWriter::Pes pes = VideoPes(i < 4 ? uint64_t(T(int64_t(i))) : c.restartedPts + kVideoTicks * (i - 4));
        // Only frame 4's packet carries the discontinuity flag.
        pes.discontinuity = i == 4;
        w.PesPacket(kVideoPid, pes);
    }
    const ReadResult result = ReadBytesWith(ReadMpegTs, w.Bytes(), c.name, 0);
    ASSERT_TRUE(result.stream);
    std::vector<int64_t> ticks;
    for (const Packet& p : PacketsOf(*result.stream))
        ticks.push_back(p.ticks);
    EXPECT_EQ(ticks, c.expected);
    EXPECT_EQ(result.stream->discontinuities, c.jumps);
}

INSTANTIATE_TEST_SUITE_P(Clock, TsClockRestart, testing::ValuesIn(kRestartCases),
                         [](const testing::TestParamInfo<RestartCase>& i) { return std::string(i.param.name); });

// ---- Subtitles and data ----

TEST(TsDataStreams, PacketsOfEachKind)
{
    constexpr uint16_t kId3Pid = 0x103, kScte35Pid = 0x104, kSubtitlePid = 0x105;
    TsWriter w;
    w.Pat(1, kPmtPid);
    w.Pmt(kPmtPid, 1,
          {{kH264, kVideoPid},
           {0x15, kId3Pid},
           {0x86, kScte35Pid},
           {kPrivate, kSubtitlePid, 0, Descriptor(0x59, std::string("fra\x10\x00\x01\x00\x01", 8))}});
    // A splice_null splice_info_section of 20 bytes, its CRC not looked at.
    const Bytes spliceNull{0xFC, 0x30, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                           0xFF, 0xF0, 0x00, 0x00, 0x00, 0x00, 0xDE, 0xAD, 0xBE, 0xEF};
    for (uint64_t i = 0; i < 3; ++i) {
        TsWriter::Pes video = VideoPes(uint64_t(T(int64_t(i) * 100)));
        // Each video packet carries a PCR 9000 ticks before its frame's PTS.
        video.pcr = uint64_t(T(int64_t(i) * 100)) - 9000;
        w.PesPacket(kVideoPid, video);
        TsWriter::Pes id3;
        // 30, 31 and 32 bytes are sent; with the 5-byte header left out they read as 25, 26 and
        // 27.
        id3.payload = Bytes(30 + i, 0x49);
        id3.pts = uint64_t(T(int64_t(i) * 100));
        id3.streamId = 0xBD;
        w.PesPacket(kId3Pid, id3);
        // A section after each video PES, which must take the PCR just before it, T(i × 100) −
        // 9000.
        w.Section(kScte35Pid, spliceNull);
        TsWriter::Pes subtitle;
        subtitle.payload = Bytes(60 + i, 0x0F);
        subtitle.pts = uint64_t(T(int64_t(i) * 100)) + 4500;
        subtitle.streamId = 0xBD;
        // Subtitles keep their own PTS, 4500 ticks after the video frame.
        w.PesPacket(kSubtitlePid, subtitle);
    }
    const MemorySource source(w.Bytes());
    ReadOptions options;
    options.everyStream = true;
    // With pick 0 and everyStream set, streams 1 to 3 keep their frames in streams.
    const ReadResult result = ReadMpegTs(source, 0, options);
    ASSERT_EQ(result.streams.size(), 4u);
    // Timed ID3 leaves out the metadata cell header of 5 bytes.
    EXPECT_EQ(PacketsOf(result.streams[1]), (std::vector<Packet>{{25, T(0)}, {26, T(100)}, {27, T(200)}}));
    // Sections take their program's clock as they come; 100 frames apart is
    // a long pause, but no jump, for sparse streams.
    EXPECT_EQ(PacketsOf(result.streams[2]),
              (std::vector<Packet>{{20, T(0) - 9000}, {20, T(100) - 9000}, {20, T(200) - 9000}}));
    EXPECT_EQ(PacketsOf(result.streams[3]),
              (std::vector<Packet>{{60, T(0) + 4500}, {61, T(100) + 4500}, {62, T(200) + 4500}}));
    // The 360000-tick gaps between the frames of each data stream must count no jump.
    for (const ParsedStream& s : result.streams)
        EXPECT_EQ(s.discontinuities, 0u) << s.codec.Name();
}

} // namespace
