// Transport streams made with the tests' TsWriter, one row per rule of the
// reader and per kind of damage: each must give exactly the frames its
// recipe holds, or fail with the error named.
#include "containers/mpegts/MpegTsReader.h"
#include "tests/support/ByteSink.h"
#include "tests/support/ReaderFiles.h"
#include "tests/support/TsBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kProgram = 1;
constexpr uint16_t kPmtPid = 0x1000;
constexpr uint16_t kVideoPid = 0x100;
constexpr uint16_t kAudioPid = 0x101;
constexpr uint16_t kNullPid = 0x1FFF;
constexpr uint8_t kH264Type = 0x1B, kMpeg2Type = 0x02, kAudioType = 0x0F;
constexpr uint64_t kFirstTicks = 126000;
constexpr uint64_t kFrameTicks = 3600;
constexpr uint64_t kWrap = uint64_t{1} << 33;

// What the reader must give for one frame: its size in bytes, whether it is a key frame, and its
// absolute decode time. The defaulted == lets one EXPECT_EQ compare whole frame lists in order.
struct ExpectedFrame {
    uint32_t bytes = 0;
    bool key = false;
    int64_t dts = 0;
    friend bool operator==(const ExpectedFrame&, const ExpectedFrame&) = default;
};

// gtest calls this to print each frame in a failure message, as {bytes key dts}.
void PrintTo(const ExpectedFrame& f, std::ostream* os)
{
    *os << "{" << f.bytes << (f.key ? " key " : " ") << f.dts << "}";
}

// One row's input bytes and the outcome it must give. When error is not None the test stops after
// checking the error, so frames, cut and jumps only matter for rows that read. videoStream is
// passed on as the pick, and jumps is compared with the stream's discontinuities.
struct Fixture {
    Bytes bytes;
    OpenError error = OpenError::None;
    std::vector<ExpectedFrame> frames;
    bool cut = false;
    uint32_t videoStream = 0;
    uint32_t jumps = 0; // time jumps carried across
};

// An H.264 access unit: a delimiter, then an IDR or a non-IDR slice, padded
// to `size` with bytes that hold no start code.
Bytes H264Unit(bool idr, size_t size)
{
    // An access unit delimiter comes first, then the slice's start code, whose last byte is chosen
    // by idr.
    Bytes b{0, 0, 0, 1, 0x09, 0xF0, 0, 0, 1, static_cast<uint8_t>(idr ? 0x65 : 0x41)};
    // Pads with 0xAA up to size and never shrinks below the ten header bytes. A run of 0xAA can
    // never form the 00 00 01 of a start code.
    b.resize(std::max(size, b.size()), 0xAA);
    return b;
}

// Frame i of a plain stream: key every third, times one frame apart.
TsWriter::Pes Frame(size_t i, size_t size = 500)
{
    TsWriter::Pes pes;
    // Frames 0, 3, 6, … are IDR and marked for random access, so in this recipe the mark and the
    // slice type always agree.
    const bool key = i % 3 == 0;
    // Sizes grow by 37 bytes a frame, so every frame in a row differs. For example, frame 2 holds
    // 500 + 74 = 574 bytes.
    pes.payload = H264Unit(key, size + 37 * i);
    pes.randomAccess = key;
    pes.pts = kFirstTicks + kFrameTicks * i;
    return pes;
}

// Each frame as the reader must give it, from the recipe alone.
ExpectedFrame Expect(const TsWriter::Pes& pes, bool key)
{
    // The expected size is the payload alone, without the PES header. The time is the DTS when
    // set, else the PTS, else 0. For example, Frame(1) with no DTS gives 126000 + 3600 = 129600.
    return {static_cast<uint32_t>(pes.payload.size()), key,
            static_cast<int64_t>(pes.dts.value_or(pes.pts.value_or(0)))};
}

// A PAT naming kProgram's PMT, then that PMT. By default it lists one H.264 stream on kVideoPid.
void Tables(TsWriter& w, const std::vector<TsWriter::Stream>& streams = {{kH264Type, kVideoPid}})
{
    w.Pat(kProgram, kPmtPid);
    w.Pmt(kPmtPid, kProgram, streams);
}

// Tables, then `count` plain frames; `between` writes after each frame.
Fixture Plain(size_t count, uint32_t stride = TsWriter::kPacketBytes,
              const std::function<void(TsWriter&, size_t)>& between = nullptr)
{
    // stride is the packet size: 188 for plain transport packets, 192 in the M2TS rows.
    TsWriter w(stride);
    Tables(w);
    Fixture f;
    for (size_t i = 0; i < count; ++i) {
        const TsWriter::Pes pes = Frame(i);
        w.PesPacket(kVideoPid, pes);
        f.frames.push_back(Expect(pes, pes.randomAccess));
        if (between)
            between(w, i);
    }
    // Moves the writer's buffer out, since w is not used again.
    f.bytes = std::move(w.Bytes());
    return f;
}

// Fixture for a row that must fail. Its frames stay empty because the test returns once the error
// matches.
Fixture Failing(Bytes bytes, OpenError error)
{
    Fixture f;
    f.bytes = std::move(bytes);
    f.error = error;
    return f;
}

// A single packet on the null PID, filled with 184 bytes of 0xFF. Rows insert it so that it
// carries no frame data.
Bytes NullPacket()
{
    TsWriter w;
    w.Packet(kNullPid, false, Bytes(184, 0xFF));
    return w.Bytes();
}

// Three frames, then a key frame of four full packets whose last `cutBytes`
// are cut off; its PES length is left open, so what is left of it counts.
Fixture CutInLastFrame(size_t cutBytes)
{
    TsWriter w;
    Tables(w);
    Fixture f;
    for (size_t i = 0; i < 3; ++i) {
        const TsWriter::Pes pes = Frame(i);
        w.PesPacket(kVideoPid, pes);
        f.frames.push_back(Expect(pes, pes.randomAccess));
    }
    TsWriter::Pes last = Frame(3);
    // The first packet holds 182 bytes beside its adaptation field, the others 184.
    last.payload = H264Unit(true, 182 + 3 * 184 - PesHeaderBytes(last).size());
    w.PesPacket(kVideoPid, last);
    f.frames.push_back(Expect(last, true));
    // The cut always falls in the last packet. Cutting 188 bytes drops it whole, and cutting 100
    // leaves a part packet that is dropped as well, so both rows lose its 184 bytes. cut stays
    // false because the open length means no size was promised.
    f.frames.back().bytes -= 184;
    f.bytes = w.Bytes();
    f.bytes.resize(f.bytes.size() - cutBytes);
    return f;
}

struct HandMadeCase {
    const char* name;
    std::function<Fixture()> make;
};

// One row per rule or kind of damage. Each row's name becomes its test's name.
const HandMadeCase kCases[] = {
    {"PlainStream", [] { return Plain(7); }},
    {"M2tsPackets", [] { return Plain(7, 192); }},
    {"LeadingGarbage",
     [] {
         Fixture f = Plain(4);
         // 100 bytes of 0x47, the sync byte's value, placed before the first real packet. The
         // reader must not lock onto them and must still find every frame.
         f.bytes.insert(f.bytes.begin(), 100, 0x47);
         return f;
     }},
    {"GarbageBetweenPacketsIsSkipped",
     [] { return Plain(6, TsWriter::kPacketBytes, [](TsWriter& w, size_t) { w.Raw(Bytes(61, 0x00)); }); }},
    {"SyncByteLostInTheMiddle",
     [] {
         Fixture f = Plain(6, TsWriter::kPacketBytes, [](TsWriter& w, size_t i) {
             // Raw gives where the appended null packet starts. Zeroing that byte takes away its
             // sync byte in the middle of the stream, and no frame may be lost.
             if (i == 2)
                 w.Bytes()[w.Raw(NullPacket())] = 0x00;
         });
         return f;
     }},
    {"M2tsSyncLostAndFound",
     [] {
         // 57 zero bytes after frame 3 break the 192-byte alignment of M2TS packets.
         return Plain(6, 192, [](TsWriter& w, size_t i) {
             if (i == 3)
                 w.Raw(Bytes(57, 0x00));
         });
     }},
    {"ContinuityErrorsAreIgnored",
     [] {
         // Each frame's last packet jumps its continuity counter ahead, and
         // an adaptation-only packet follows: no payload byte is lost.
         return Plain(5, TsWriter::kPacketBytes, [](TsWriter& w, size_t) {
             // Byte 3 of the last packet written holds the continuity counter in its low four
             // bits. Adding 5 modulo 16 keeps the high bits, so a counter of 13 becomes 2.
             uint8_t& control = w.Bytes()[w.Bytes().size() - TsWriter::kPacketBytes + 3];
             control = static_cast<uint8_t>((control & 0xF0) | ((control + 5) & 0x0F));
             w.Packet(kVideoPid, false, {});
         });
     }},
    {"NetworkPidFirstInPat",
     [] {
         TsWriter w;
         // The PAT's third argument, per the row's name, puts a network PID entry first. The
         // reader must pass over it to reach kProgram's PMT.
         w.Pat(kProgram, kPmtPid, true);
         w.Pmt(kPmtPid, kProgram, {{kH264Type, kVideoPid}});
         Fixture f;
         const TsWriter::Pes pes = Frame(0);
         w.PesPacket(kVideoPid, pes);
         f.frames = {Expect(pes, true)};
         f.bytes = w.Bytes();
         return f;
     }},
    {"PmtSpanningPackets",
     [] {
         TsWriter w;
         w.Pat(kProgram, kPmtPid);
         // Audio is listed before video. The third fields, 300 and 200, make the PMT section
         // longer than one packet, so the reader must join its pieces.
         w.Pmt(kPmtPid, kProgram, {{kAudioType, kAudioPid, 300}, {kH264Type, kVideoPid, 200}});
         Fixture f;
         for (size_t i = 0; i < 3; ++i) {
             const TsWriter::Pes pes = Frame(i);
             w.PesPacket(kVideoPid, pes);
             f.frames.push_back(Expect(pes, pes.randomAccess));
         }
         f.bytes = w.Bytes();
         return f;
     }},
    {"SecondVideoStreamAfterAudio",
     [] {
         TsWriter w;
         // Two video streams, MPEG-2 on 0x200 and H.264 on kVideoPid, interleaved with audio.
         // Because videoStream is 1, only the H.264 frames (400 bytes and up) may come back.
         Tables(w, {{kAudioType, kAudioPid}, {kMpeg2Type, 0x200}, {kH264Type, kVideoPid}});
         Fixture f;
         f.videoStream = 1;
         for (size_t i = 0; i < 4; ++i) {
             TsWriter::Pes other = Frame(i, 300);
             w.PesPacket(0x200, other);
             w.PesPacket(kAudioPid, Frame(i, 100));
             const TsWriter::Pes pes = Frame(i, 400);
             w.PesPacket(kVideoPid, pes);
             f.frames.push_back(Expect(pes, pes.randomAccess));
         }
         f.bytes = w.Bytes();
         return f;
     }},
    {"PmtAfterTheFirstFrames",
     [] {
         TsWriter w;
         Fixture f;
         for (size_t i = 0; i < 5; ++i) {
             // The tables only come after frames 0 and 1. All five frames are still expected, so
             // frames seen before the PMT must be kept.
             if (i == 2)
                 Tables(w);
             const TsWriter::Pes pes = Frame(i);
             w.PesPacket(kVideoPid, pes);
             f.frames.push_back(Expect(pes, pes.randomAccess));
         }
         f.bytes = w.Bytes();
         return f;
     }},
    {"DecodeTimesFromDts",
     [] {
         TsWriter w;
         Tables(w);
         Fixture f;
         // order[i] is the presentation slot of the frame decoded i-th.
         const uint64_t order[] = {0, 3, 1, 2, 6, 4, 5};
         for (size_t i = 0; i < std::size(order); ++i) {
             TsWriter::Pes pes = Frame(i);
             pes.dts = kFirstTicks + kFrameTicks * i;
             // PTS = DTS + 3600 × (order[i] + 1 − i). For i = 1, order 3: PTS = DTS + 3 × 3600.
             // Every term is zero or more, so the unsigned sum never goes below DTS. The expected
             // time comes from the DTS.
             pes.pts = *pes.dts + kFrameTicks * (order[i] + 1 - i);
             w.PesPacket(kVideoPid, pes);
             f.frames.push_back(Expect(pes, pes.randomAccess));
         }
         f.bytes = w.Bytes();
         return f;
     }},
    {"TimesUnwrappedPast2To33",
     [] {
         TsWriter w;
         Tables(w);
         Fixture f;
         for (size_t i = 0; i < 5; ++i) {
             TsWriter::Pes pes = Frame(i);
             // Starts two frames before 2^33, so frames 2 to 4 have wrapped, small PTS values.
             // Frame 2's PTS is 0 and it must read as 2^33.
             const uint64_t unwrapped = kWrap - 2 * kFrameTicks + kFrameTicks * i;
             pes.pts = unwrapped % kWrap;
             w.PesPacket(kVideoPid, pes);
             ExpectedFrame e = Expect(pes, pes.randomAccess);
             e.dts = static_cast<int64_t>(unwrapped);
             f.frames.push_back(e);
         }
         f.bytes = w.Bytes();
         return f;
     }},
    {"RestartedTimesCarriedOn",
     [] {
         // Two recordings joined: the second's times start over, with a
         // presentation order of its own; its frames follow the first's.
         TsWriter w;
         Tables(w);
         Fixture f;
         for (size_t i = 0; i < 8; ++i) {
             TsWriter::Pes pes = Frame(i);
             // The first recording starts 10 seconds later than the second, at 90000 ticks a
             // second.
             constexpr uint64_t kFirstStart = kFirstTicks + 10 * 90000;
             pes.dts = i < 4 ? kFirstStart + kFrameTicks * i : kFirstTicks + kFrameTicks * (i - 4);
             pes.pts = *pes.dts + kFrameTicks;
             w.PesPacket(kVideoPid, pes);
             ExpectedFrame e = Expect(pes, pes.randomAccess);
             // Frames 4 to 7 must go on from the first recording's timeline. Frame 4 is expected
             // at kFirstStart + 4 × 3600, not at its raw 126000.
             e.dts = static_cast<int64_t>(kFirstStart + kFrameTicks * i);
             f.frames.push_back(e);
         }
         f.jumps = 1;
         f.bytes = w.Bytes();
         return f;
     }},
    {"ForwardJumpCarriedOn",
     [] {
         TsWriter w;
         Tables(w);
         Fixture f;
         for (size_t i = 0; i < 6; ++i) {
             TsWriter::Pes pes = Frame(i);
             // From frame 3 on, the PTS sits 3600 seconds ahead. The expected times ignore the gap
             // and count one jump.
             pes.pts = kFirstTicks + kFrameTicks * i + (i < 3 ? 0 : 90000 * 3600);
             w.PesPacket(kVideoPid, pes);
             ExpectedFrame e = Expect(pes, pes.randomAccess);
             e.dts = static_cast<int64_t>(kFirstTicks + kFrameTicks * i);
             f.frames.push_back(e);
         }
         f.jumps = 1;
         f.bytes = w.Bytes();
         return f;
     }},
    {"NoTimesKeepTheTimeBefore",
     [] {
         TsWriter w;
         Tables(w);
         Fixture f;
         for (size_t i = 0; i < 3; ++i) {
             TsWriter::Pes pes = Frame(i);
             if (i == 2)
                 pes.pts.reset();
             w.PesPacket(kVideoPid, pes);
             ExpectedFrame e = Expect(pes, pes.randomAccess);
             // Frame 2 has no PTS, so Expect would give 0. min(i, 1) gives 0, 1, 1, so frame 2
             // keeps frame 1's time.
             e.dts = static_cast<int64_t>(kFirstTicks + kFrameTicks * std::min<size_t>(i, 1));
             f.frames.push_back(e);
         }
         f.bytes = w.Bytes();
         return f;
     }},
    {"KeysFromFrameStartsWithoutRandomAccessMarks",
     [] {
         TsWriter w;
         Tables(w);
         Fixture f;
         for (size_t i = 0; i < 7; ++i) {
             TsWriter::Pes pes = Frame(i);
             // With no marks anywhere, keys must come from the slices themselves: i % 3 == 0 are
             // the IDR frames.
             pes.randomAccess = false;
             w.PesPacket(kVideoPid, pes);
             f.frames.push_back(Expect(pes, i % 3 == 0));
         }
         f.bytes = w.Bytes();
         return f;
     }},
    {"MarksTrustedOnceAnyFrameHasOne",
     [] {
         TsWriter w;
         Tables(w);
         Fixture f;
         for (size_t i = 0; i < 7; ++i) {
             TsWriter::Pes pes = Frame(i);
             // IDR frames unmarked until frame 4, which is marked though not IDR.
             pes.randomAccess = i == 4 || (i > 4 && i % 3 == 0);
             w.PesPacket(kVideoPid, pes);
             f.frames.push_back(Expect(pes, pes.randomAccess));
         }
         f.bytes = w.Bytes();
         return f;
     }},
    {"DeclaredLengthsComplete",
     [] {
         TsWriter w;
         Tables(w);
         Fixture f;
         for (size_t i = 0; i < 4; ++i) {
             TsWriter::Pes pes = Frame(i);
             pes.declareLength = true;
             w.PesPacket(kVideoPid, pes);
             f.frames.push_back(Expect(pes, pes.randomAccess));
         }
         f.bytes = w.Bytes();
         return f;
     }},
    {"DeclaredLengthShorterThanDataSent",
     [] {
         TsWriter w;
         Tables(w);
         Fixture f;
         // The header is built from the 600-byte recipe while 900 payload bytes are sent. The data
         // goes out in 182-byte pieces with the unit-start flag only on the first, and the single
         // expected frame holds the declared 600 bytes.
         TsWriter::Pes pes = Frame(0, 600);
         pes.declareLength = true;
         const TsWriter::Pes declared = pes;
         pes.payload.resize(900, 0xAA); // the length field still says 600
         Bytes data = PesHeaderBytes(declared);
         data.insert(data.end(), pes.payload.begin(), pes.payload.end());
         for (size_t pos = 0; pos < data.size(); pos += 182)
             w.Packet(kVideoPid, pos == 0, std::span(data).subspan(pos, std::min<size_t>(182, data.size() - pos)),
                      pos == 0);
         f.frames = {Expect(declared, true)};
         f.bytes = w.Bytes();
         return f;
     }},
    {"DeclaredLengthPastTheFileIsCut",
     [] {
         TsWriter w;
         Tables(w);
         Fixture f;
         for (size_t i = 0; i < 4; ++i) {
             TsWriter::Pes pes = Frame(i);
             pes.declareLength = true;
             w.PesPacket(kVideoPid, pes);
             if (i < 3)
                 f.frames.push_back(Expect(pes, pes.randomAccess));
         }
         f.bytes = w.Bytes();
         // Dropping the last packet leaves frame 3 short of its declared length. It is not given,
         // and the stream must be flagged as cut.
         f.bytes.resize(f.bytes.size() - TsWriter::kPacketBytes);
         f.cut = true;
         return f;
     }},
    {"OpenLengthLastFrameCountsAtTheEnd", [] { return CutInLastFrame(TsWriter::kPacketBytes); }},
    {"FileCutInsideAPacket", [] { return CutInLastFrame(100); }},
    {"PesWithoutStartCodeIsNoFrame",
     [] {
         return Plain(4, TsWriter::kPacketBytes, [](TsWriter& w, size_t i) {
             // A unit-start packet whose payload has no PES start code. It ends frame 1 but must
             // add no frame.
             if (i == 1)
                 w.Packet(kVideoPid, true, Bytes(100, 0xAA));
         });
     }},
    {"AdaptationFieldPastThePacketIsDropped",
     [] {
         return Plain(4, TsWriter::kPacketBytes, [](TsWriter& w, size_t i) {
             if (i == 1) {
                 // Packet gives where it starts. Byte 4, the first after the four-byte header, is
                 // its adaptation field length. 200 runs past the 184 bytes the packet has, so the
                 // whole packet must be dropped.
                 const uint64_t at = w.Packet(kVideoPid, true, Bytes(100, 0xAA));
                 w.Bytes()[at + 4] = 200; // adaptation field length
             }
         });
     }},
    {"EmptyFile", [] { return Failing({}, OpenError::NotVideo); }},
    {"OnePacketShort",
     [] {
         Bytes b = Plain(1).bytes;
         // 187 bytes, one short of a whole packet.
         b.resize(187);
         return Failing(b, OpenError::NotVideo);
     }},
    {"NotTransportStream",
     [] {
         Bytes b(5000, 0x00);
         // A header of another format copied over the front of 5000 zero bytes, its closing zero
         // included.
         const char riff[] = "RIFF\x10\x00\x00\x00AVI LIST";
         std::copy(std::begin(riff), std::end(riff), b.begin());
         return Failing(b, OpenError::NotVideo);
     }},
    {"NoPat",
     [] {
         TsWriter w;
         // A PMT and a frame but no PAT to point at the PMT.
         w.Pmt(kPmtPid, kProgram, {{kH264Type, kVideoPid}});
         w.PesPacket(kVideoPid, Frame(0));
         return Failing(w.Bytes(), OpenError::Damaged);
     }},
    {"PatWithoutPmt",
     [] {
         TsWriter w;
         w.Pat(kProgram, kPmtPid);
         // The PAT names kPmtPid, but no section on that PID ever follows.
         w.PesPacket(kVideoPid, Frame(0));
         return Failing(w.Bytes(), OpenError::Damaged);
     }},
    {"PmtOfAnotherProgram",
     [] {
         TsWriter w;
         w.Pat(kProgram, kPmtPid);
         // The PMT on the named PID declares program 2 while the PAT lists program 1.
         w.Pmt(kPmtPid, kProgram + 1, {{kH264Type, kVideoPid}});
         w.PesPacket(kVideoPid, Frame(0));
         return Failing(w.Bytes(), OpenError::Damaged);
     }},
    {"SectionLengthPastThePacket",
     [] {
         TsWriter w;
         w.Pat(kProgram, kPmtPid);
         // A PMT whose section_length (0x300) runs far past its only packet.
         const Bytes pmt{0x02, 0xB3,      0x00, 0x00, 0x01, 0xC1, 0x00, 0x00, 0xE1, 0x00, 0xF0,
                         0x00, kH264Type, 0xE1, 0x00, 0xF0, 0x00, 0xDE, 0xAD, 0xBE, 0xEF};
         w.Section(kPmtPid, pmt);
         w.PesPacket(kVideoPid, Frame(0));
         return Failing(w.Bytes(), OpenError::Damaged);
     }},
    {"PmtWithoutVideo",
     [] {
         TsWriter w;
         // The only stream declared is audio, so no video can be picked.
         Tables(w, {{kAudioType, kAudioPid}});
         w.PesPacket(kAudioPid, Frame(0));
         return Failing(w.Bytes(), OpenError::NoVideoStream);
     }},
    {"PmtPointsAtMissingPid",
     [] {
         TsWriter w;
         Tables(w);
         // The PMT declares video on kVideoPid, but the only PES comes on kAudioPid.
         w.PesPacket(kAudioPid, Frame(0));
         return Failing(w.Bytes(), OpenError::NoVideoStream);
     }},
    {"VideoStreamPastTheLast",
     [] {
         // Two frames of one video stream. Picking video stream 1 asks for a second, which does
         // not exist.
         Fixture f = Failing(Plain(2).bytes, OpenError::NoVideoStream);
         f.videoStream = 1;
         return f;
     }},
};

void PrintTo(const HandMadeCase& c, std::ostream* os)
{
    *os << c.name;
}

class HandMadeTs : public testing::TestWithParam<HandMadeCase> {};

TEST_P(HandMadeTs, GivesTheRecipesFrames)
{
    const Fixture f = GetParam().make();
    // The reader is given the bytes, the row's name and the pick, here the index among video
    // streams.
    const ReadResult result = ReadBytesWith(ReadMpegTs, f.bytes, GetParam().name, f.videoStream);
    ASSERT_EQ(result.failure.error, f.error);
    // Rows that must fail check nothing else.
    if (f.error != OpenError::None)
        return;
    const ParsedStream& v = *result.stream;
    EXPECT_EQ(v.cut, f.cut);
    EXPECT_EQ(v.discontinuities, f.jumps);
    std::vector<ExpectedFrame> read;
    for (size_t i = 0; i < v.frames.Count(); ++i)
        read.push_back({v.frames.Bytes(i), v.frames.Key(i),
                        v.frames.FirstDecodeTicks() + static_cast<int64_t>(v.frames.DecodeTicks(i))});
    EXPECT_EQ(read, f.frames);
}

INSTANTIATE_TEST_SUITE_P(Rules, HandMadeTs, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HandMadeCase>& i) { return std::string(i.param.name); });

} // namespace
