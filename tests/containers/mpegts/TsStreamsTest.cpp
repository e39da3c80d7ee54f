// Hand-made transport streams of several streams and programs: what each PMT
// entry declares, which stream a pick names, how audio PES payloads part into
// frames and when each frame starts, how a PMT of a new version and a
// restarted program clock are taken. Each recipe states what must be read.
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
constexpr uint16_t kVideoPid = 0x100, kAudioPid = 0x101, kOtherPid = 0x102;
constexpr uint8_t kH264 = 0x1B, kAdts = 0x0F, kMpegAudio = 0x03, kAc3 = 0x81, kEac3 = 0x87, kPrivate = 0x06;
constexpr uint64_t kStart = 126000;
constexpr uint64_t kAacTicks = 1920; // 1024 samples at 48 kHz
constexpr uint64_t kVideoTicks = 3600;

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
    for (size_t i = 0; i < s.frames.Count(); ++i)
        packets.push_back({s.frames.Bytes(i), s.frames.FirstDecodeTicks() + int64_t(s.frames.DecodeTicks(i))});
    return packets;
}

// An ADTS frame of `bytes` bytes, 48 kHz mono, its payload bytes holding no
// sync word.
Bytes AdtsFrame(uint32_t bytes, uint8_t fill = 0x11)
{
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
        if (e.declared.codec != "" || e.declared.kind != StreamKind::Video)
            expected.push_back(e.declared);
    }
    w.Pmt(kPmtPid, 1, streams);
    TsWriter::Pes pes;
    pes.payload = {0, 0, 0, 1, 0x09, 0xF0, 0, 0, 1, 0x65, 0x88};
    pes.pts = kStart;
    w.PesPacket(kVideoPid, pes);

    const ReadResult result = ReadBytesWith(ReadMpegTs, w.Bytes(), "declarations", 0);
    ASSERT_TRUE(result.stream);
    std::vector<Declared> read;
    for (const ParsedStream& s : result.streams)
        read.push_back({s.kind, s.codec.Name(), s.language});
    EXPECT_EQ(read, expected);
}

// ---- Audio PES payloads parted into frames ----

struct AudioFixture {
    Bytes bytes;
    std::vector<Packet> packets;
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
        const uint64_t pts = ticks;
        for (const uint32_t size : sizes) {
            frames.push_back(AdtsFrame(size));
            f.packets.push_back({size, int64_t(ticks)});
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
         w.PesPacket(kAudioPid, AudioPes(Bytes(run.begin(), run.begin() + 600), kStart));
         w.PesPacket(kAudioPid, AudioPes(Bytes(run.begin() + 600, run.end()), kStart + 2 * kAacTicks + 7));
         AudioFixture f;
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
    for (size_t i = 0; i < a.frames.Count(); ++i)
        EXPECT_TRUE(a.frames.Key(i)) << "packet " << i;
}

INSTANTIATE_TEST_SUITE_P(Audio, TsAudio, testing::ValuesIn(kAudioCases),
                         [](const testing::TestParamInfo<AudioCase>& i) { return std::string(i.param.name); });

} // namespace
