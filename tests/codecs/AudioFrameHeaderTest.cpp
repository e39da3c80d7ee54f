// Audio frame headers, hand-made field by field and taken from ffmpeg's
// streams: the size, samples and format each states, every reserved value
// refused, and no header read from fewer bytes than it needs.
#include "codecs/AudioFrameReader.h"
#include "tests/codecs/BitWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The defaults make a valid header of a 300-byte stereo frame at 48 kHz; each case changes one
// field.
struct Adts {
    uint32_t rateIndex = 3; // 48 kHz
    uint32_t channelConfig = 2;
    uint32_t frameLength = 300;
    uint32_t blocksMinus1 = 0;
    bool crc = false;
    uint32_t layer = 0;
    uint32_t sync = 0xFFF;
};

Bytes AdtsBytes(const Adts& a)
{
    // The header written is 56 bits, seven bytes; protection_absent is the inverse of crc, and a
    // frame with a CRC needs nine bytes, so frameLength 9 passes and 8 is refused.
    return BitWriter()
        .Bits(a.sync, 12)
        .Bits(0, 1) // MPEG-4
        .Bits(a.layer, 2)
        .Flag(!a.crc)
        .Bits(1, 2) // LC
        .Bits(a.rateIndex, 4)
        .Bits(0, 1)
        .Bits(a.channelConfig, 3)
        .Bits(0, 4)
        .Bits(a.frameLength, 13)
        .Bits(0x7FF, 11)
        .Bits(a.blocksMinus1, 2)
        .Take();
}

struct MpegAudio {
    uint32_t version = 3; // MPEG-1
    uint32_t layer = 1; // III
    uint32_t bitRateIndex = 9; // 128 kbit/s in MPEG-1 layer III
    uint32_t rateIndex = 0; // 44.1 kHz in MPEG-1
    bool padding = false;
    uint32_t mode = 0; // stereo
};

Bytes MpegAudioBytes(const MpegAudio& m)
{
    // The 32 bits are sync, version, layer, a protection bit of 1 (no CRC), bit rate, rate,
    // padding, a private bit, mode and six zero bits.
    return BitWriter()
        .Bits(0x7FF, 11)
        .Bits(m.version, 2)
        .Bits(m.layer, 2)
        .Flag(true)
        .Bits(m.bitRateIndex, 4)
        .Bits(m.rateIndex, 2)
        .Flag(m.padding)
        .Bits(0, 1)
        .Bits(m.mode, 2)
        .Bits(0, 6)
        .Take();
}

struct Ac3 {
    uint32_t fscod = 0;
    uint32_t frmsizecod = 20; // 192 kbit/s
    uint32_t bsid = 8;
    uint32_t acmod = 7; // 3/2: cmixlev and surmixlev before lfeon
    bool lfe = true;
};

Bytes Ac3Bytes(const Ac3& a)
{
    BitWriter w;
    // Sync, a 16-bit CRC word, fscod, frmsizecod, bsid and three bits of bsmod come before acmod.
    w.Bits(0x0B77, 16).Bits(0xABCD, 16).Bits(a.fscod, 2).Bits(a.frmsizecod, 6).Bits(a.bsid, 5).Bits(0, 3);
    w.Bits(a.acmod, 3);
    // Each mix field holds 11, so an lfeon read in the wrong place reads 1.
    if ((a.acmod & 1) != 0 && a.acmod != 1)
        w.Bits(3, 2);
    if ((a.acmod & 4) != 0)
        w.Bits(3, 2);
    if (a.acmod == 2)
        w.Bits(3, 2);
    w.Flag(a.lfe).Align();
    Bytes b = w.Take();
    // At most 56 bits are written, so this pads every case to eight bytes.
    b.resize(8, 0);
    return b;
}

// frmsiz counts 16-bit words less one: 191 gives (191 + 1) · 2 = 384 bytes, 99 gives 200.
struct Eac3 {
    uint32_t streamType = 0;
    uint32_t frmsiz = 191;
    uint32_t fscod = 0;
    uint32_t blocksCode = 3; // or fscod2 when fscod is 3
    uint32_t acmod = 2;
    bool lfe = false;
    uint32_t bsid = 16;
};

Bytes Eac3Bytes(const Eac3& e)
{
    // 56 bits: sync, stream type, a three-bit substream id, frmsiz, fscod, blocks code, acmod,
    // lfeon, bsid and eleven zero bits.
    return BitWriter()
        .Bits(0x0B77, 16)
        .Bits(e.streamType, 2)
        .Bits(0, 3)
        .Bits(e.frmsiz, 11)
        .Bits(e.fscod, 2)
        .Bits(e.blocksCode, 2)
        .Bits(e.acmod, 3)
        .Flag(e.lfe)
        .Bits(e.bsid, 5)
        .Bits(0, 11)
        .Take();
}

// A LOAS frame of `length` bytes after its sync, with a StreamMuxConfig of
// one program and layer (audioMuxVersion 0 or 1) or none.
struct Loas {
    // The frame is three bytes of sync and length plus length bytes: 200 gives 203.
    uint32_t length = 200;
    bool config = true;
    uint32_t muxVersion = 0;
    uint32_t subFramesMinus1 = 0;
    uint32_t objectType = 2; // LC
    uint32_t rateIndex = 4; // 44.1 kHz
    uint32_t explicitRate = 0; // with rateIndex 15
    uint32_t channelConfig = 1;
    bool shortFrames = false;
    uint32_t programs = 0;
};

Bytes LoasBytes(const Loas& l)
{
    BitWriter w;
    // The flag after the length is useSameStreamMux, set when no configuration follows.
    w.Bits(0x2B7, 11).Bits(l.length, 13).Flag(!l.config);
    if (l.config) {
        w.Bits(l.muxVersion, 1);
        if (l.muxVersion == 1)
            w.Bits(0, 1).Bits(1, 2).Bits(0xFFFF, 16); // taraBufferFullness in two bytes
        // The flag, sub-frame count, program count and three bits of layer count follow the
        // version.
        w.Flag(true).Bits(l.subFramesMinus1, 6).Bits(l.programs, 4).Bits(0, 3);
        if (l.muxVersion == 1)
            w.Bits(0, 2).Bits(20, 8); // the AudioSpecificConfig's length
        // An object type from 31 up is escaped as 31 and six bits of the type less 32: 42 becomes
        // 31 then 10.
        if (l.objectType >= 31)
            w.Bits(31, 5).Bits(l.objectType - 32, 6);
        else
            w.Bits(l.objectType, 5);
        w.Bits(l.rateIndex, 4);
        if (l.rateIndex == 15)
            w.Bits(l.explicitRate, 24);
        w.Bits(l.channelConfig, 4).Flag(l.shortFrames).Bits(0, 2);
    }
    w.Align();
    Bytes b = w.Take();
    // Pads with 0x5A to the whole frame of 3 + length bytes and never cuts a longer buffer.
    b.resize(std::max<size_t>(b.size(), 3 + l.length), 0x5A);
    return b;
}

// The fields go in the order codec, bytes, samples, rate, channels, extendsFrame.
AudioFrameHeader Header(CodecId codec, uint32_t bytes, uint32_t samples, uint32_t rate, uint32_t channels,
                        bool extendsFrame = false)
{
    return {codec, bytes, samples, rate, channels, extendsFrame};
}

struct HeaderCase {
    std::string name;
    CodecId codec; // the codec the container names
    Bytes bytes;
    // Nothing expected means the reader must refuse the header.
    std::optional<AudioFrameHeader> expected;
};

// gtest prints a failing parameter with this, so the case's name shows instead of its bytes.
void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<HeaderCase> AdtsCases()
{
    const CodecId aac = CodecId::Aac;
    // Four raw blocks make 4 · 1024 = 4096 samples, rate index 12 is 7350 Hz and channel
    // configuration 7 is eight channels; configuration 0 leaves the count at 0.
    return {
        {"AdtsFromFfmpeg", aac, {0xFF, 0xF1, 0x4C, 0x40, 0x1B, 0x7F, 0xFC}, Header(aac, 219, 1024, 48000, 1)},
        {"AdtsStereo", aac, AdtsBytes({}), Header(aac, 300, 1024, 48000, 2)},
        {"AdtsFourBlocks", aac, AdtsBytes({.rateIndex = 4, .blocksMinus1 = 3}), Header(aac, 300, 4096, 44100, 2)},
        {"AdtsLowestRate", aac, AdtsBytes({.rateIndex = 12, .channelConfig = 7}), Header(aac, 300, 1024, 7350, 8)},
        {"AdtsLayoutInPayload", aac, AdtsBytes({.channelConfig = 0}), Header(aac, 300, 1024, 48000, 0)},
        {"AdtsWithCrcOfNineBytes", aac, AdtsBytes({.frameLength = 9, .crc = true}), Header(aac, 9, 1024, 48000, 2)},
        {"AdtsShorterThanItsCrc", aac, AdtsBytes({.frameLength = 8, .crc = true}), std::nullopt},
        {"AdtsShorterThanItsHeader", aac, AdtsBytes({.frameLength = 6}), std::nullopt},
        {"AdtsReservedRate", aac, AdtsBytes({.rateIndex = 13}), std::nullopt},
        {"AdtsLayerNotZero", aac, AdtsBytes({.layer = 1}), std::nullopt},
        {"AdtsBadSync", aac, AdtsBytes({.sync = 0xFFE}), std::nullopt},
    };
}

std::vector<HeaderCase> MpegAudioCases()
{
    const CodecId mp3 = CodecId::Mp3, mp2 = CodecId::Mp2;
    // The container names only MPEG audio; the layer bits choose Mp1, Mp2 or Mp3, and mode 3 is
    // mono. Mpeg25Layer3 gives 72 · 8000 / 8000 = 72 bytes.
    return {
        // 144 · 128000 / 44100 = 417.9
        {"Mpeg1Layer3", mp3, MpegAudioBytes({}), Header(mp3, 417, 1152, 44100, 2)},
        {"Mpeg1Layer3Padded", mp3, MpegAudioBytes({.padding = true}), Header(mp3, 418, 1152, 44100, 2)},
        {"Mp2FromFfmpeg", mp2, {0xFF, 0xFD, 0xE4, 0xC4}, Header(mp2, 1152, 1152, 48000, 1)},
        {"Mp3FromFfmpeg", mp3, {0xFF, 0xFB, 0x54, 0xC4}, Header(mp3, 192, 1152, 48000, 1)},
        // The stream type says MPEG audio; the layer says which.
        {"LayerTwoUnderMp3", mp3, {0xFF, 0xFD, 0xE4, 0xC4}, Header(mp2, 1152, 1152, 48000, 1)},
        // 72 · 32000 / 22050 = 104.5, 576 samples
        {"Mpeg2Layer3", mp3, MpegAudioBytes({.version = 2, .bitRateIndex = 4}), Header(mp3, 104, 576, 22050, 2)},
        {"Mpeg25Layer3", mp3, MpegAudioBytes({.version = 0, .bitRateIndex = 1, .rateIndex = 2, .mode = 3}),
         Header(mp3, 72, 576, 8000, 1)},
        // 144 · 160000 / 24000, a whole 1152 samples in MPEG-2 too
        {"Mpeg2Layer2", mp2, MpegAudioBytes({.version = 2, .layer = 2, .bitRateIndex = 14, .rateIndex = 1}),
         Header(mp2, 960, 1152, 24000, 2)},
        // (12 · 32000 / 32000 + 1) · 4
        {"Mpeg1Layer1", mp2, MpegAudioBytes({.layer = 3, .bitRateIndex = 1, .rateIndex = 2, .padding = true}),
         Header(CodecId::Mp1, 52, 384, 32000, 2)},
        {"FreeFormat", mp3, MpegAudioBytes({.bitRateIndex = 0}), std::nullopt},
        {"BadBitRate", mp3, MpegAudioBytes({.bitRateIndex = 15}), std::nullopt},
        {"ReservedRate", mp3, MpegAudioBytes({.rateIndex = 3}), std::nullopt},
        {"ReservedVersion", mp3, MpegAudioBytes({.version = 1}), std::nullopt},
        {"ReservedLayer", mp3, MpegAudioBytes({.layer = 0}), std::nullopt},
        {"NoSync", mp3, {0xFF, 0x1B, 0x54, 0xC4}, std::nullopt},
    };
}

std::vector<HeaderCase> Ac3Cases()
{
    const CodecId ac3 = CodecId::Ac3, eac3 = CodecId::Eac3;
    // frmsizecod 37 is 640 kbit/s, 640000 · 1536 / 48000 / 8 = 2560 bytes, and 38 is past the
    // table; bsid 9 and 10 halve and quarter the rate, and bsid 16 makes E-AC-3 even where the
    // container says AC-3.
    return {
        {"Ac3FromFfmpeg", ac3, {0x0B, 0x77, 0xF7, 0xD7, 0x4C, 0x40, 0x2F}, Header(ac3, 416, 1536, 44100, 1)},
        // 192 kbit/s: 768 bytes at 48 kHz, 1152 at 32 kHz, 835.9 (and one word more when odd) at 44.1 kHz.
        {"Ac3At48k", ac3, Ac3Bytes({}), Header(ac3, 768, 1536, 48000, 6)},
        {"Ac3At32k", ac3, Ac3Bytes({.fscod = 2}), Header(ac3, 1152, 1536, 32000, 6)},
        {"Ac3At44kEven", ac3, Ac3Bytes({.fscod = 1}), Header(ac3, 834, 1536, 44100, 6)},
        {"Ac3At44kOdd", ac3, Ac3Bytes({.fscod = 1, .frmsizecod = 21}), Header(ac3, 836, 1536, 44100, 6)},
        {"Ac3HighestRate", ac3, Ac3Bytes({.frmsizecod = 37}), Header(ac3, 2560, 1536, 48000, 6)},
        {"Ac3StereoSurroundMode", ac3, Ac3Bytes({.acmod = 2, .lfe = false}), Header(ac3, 768, 1536, 48000, 2)},
        {"Ac3DualMono", ac3, Ac3Bytes({.acmod = 0}), Header(ac3, 768, 1536, 48000, 3)},
        {"Ac3ThreeFront", ac3, Ac3Bytes({.acmod = 3, .lfe = false}), Header(ac3, 768, 1536, 48000, 3)},
        {"Ac3TwoOne", ac3, Ac3Bytes({.acmod = 4}), Header(ac3, 768, 1536, 48000, 4)},
        {"Ac3HalfRate", ac3, Ac3Bytes({.bsid = 9}), Header(ac3, 768, 1536, 24000, 6)},
        {"Ac3QuarterRate", ac3, Ac3Bytes({.bsid = 10}), Header(ac3, 768, 1536, 12000, 6)},
        {"Ac3ReservedRate", ac3, Ac3Bytes({.fscod = 3}), std::nullopt},
        {"Ac3FrameSizeCodePastTheTable", ac3, Ac3Bytes({.frmsizecod = 38}), std::nullopt},
        {"Eac3FromFfmpeg", eac3, {0x0B, 0x77, 0x00, 0xBF, 0x32, 0x87, 0xC0}, Header(eac3, 384, 1536, 48000, 1)},
        {"Eac3UnderAc3", ac3, Eac3Bytes({}), Header(eac3, 384, 1536, 48000, 2)},
        {"Eac3OneBlock", eac3, Eac3Bytes({.blocksCode = 0, .lfe = true}), Header(eac3, 384, 256, 48000, 3)},
        {"Eac3HalfRate", eac3, Eac3Bytes({.frmsiz = 99, .fscod = 3, .blocksCode = 1}),
         Header(eac3, 200, 1536, 22050, 2)},
        {"Eac3DependentSubstream", eac3, Eac3Bytes({.streamType = 1, .acmod = 7}),
         Header(eac3, 384, 1536, 48000, 5, true)},
        {"Eac3ReservedHalfRate", eac3, Eac3Bytes({.fscod = 3, .blocksCode = 3}), std::nullopt},
        {"Eac3ReservedStreamType", eac3, Eac3Bytes({.streamType = 3}), std::nullopt},
        {"Eac3ShorterThanItsHeader", eac3, Eac3Bytes({.frmsiz = 1}), std::nullopt},
        {"BsidPastEac3", eac3, Eac3Bytes({.bsid = 17}), std::nullopt},
        {"Ac3BadSync", ac3, {0x0B, 0x78, 0xF7, 0xD7, 0x4C, 0x40, 0x2F}, std::nullopt},
    };
}

std::vector<HeaderCase> LatmCases()
{
    const CodecId latm = CodecId::AacLatm;
    // Two sub-frames of short 960-sample frames give 1920 samples; where the configuration cannot
    // be read, only the size is stated and the other fields are zero.
    return {
        {"LatmFromFfmpeg",
         latm,
         {0x56, 0xE0, 0xDB, 0x20, 0x00, 0x11, 0x88, 0x1F, 0xE6, 0xA6, 0xF0, 0x10,
          0x02, 0x63, 0x0B, 0xB3, 0x19, 0xA9, 0xC9, 0x71, 0x99, 0xB9, 0x71, 0x89},
         Header(latm, 222, 1024, 48000, 1)},
        {"LatmMonoAt44k", latm, LoasBytes({}), Header(latm, 203, 1024, 44100, 1)},
        {"LatmMuxVersionOne", latm, LoasBytes({.muxVersion = 1, .channelConfig = 2}),
         Header(latm, 203, 1024, 44100, 2)},
        {"LatmShortFramesAndSubFrames", latm, LoasBytes({.subFramesMinus1 = 1, .shortFrames = true}),
         Header(latm, 203, 1920, 44100, 1)},
        {"LatmEscapedRate", latm, LoasBytes({.rateIndex = 15, .explicitRate = 37800}),
         Header(latm, 203, 1024, 37800, 1)},
        {"LatmEscapedObjectType", latm, LoasBytes({.objectType = 42, .rateIndex = 3}),
         Header(latm, 203, 1024, 48000, 1)},
        // The size alone, where the configuration is not one read here.
        {"LatmOfTwoPrograms", latm, LoasBytes({.programs = 1}), Header(latm, 203, 0, 0, 0)},
        {"LatmBeforeAnyConfiguration", latm, LoasBytes({.length = 40, .config = false}), Header(latm, 43, 0, 0, 0)},
        {"LatmBadSync", latm, {0x57, 0xE0, 0xDB, 0x20}, std::nullopt},
    };
}

class AudioHeaders : public testing::TestWithParam<HeaderCase> {};

TEST_P(AudioHeaders, StateTheirFrame)
{
    // The reader is built from the codec the container names, which the header may correct, as in
    // LayerTwoUnderMp3.
    AudioFrameReader reader(GetParam().codec);
    EXPECT_EQ(reader.Read(GetParam().bytes), GetParam().expected);
}

// Fewer bytes than the size needs give no frame, and nothing is read past
// them (a heap copy of exactly the prefix, for AddressSanitizer).
TEST_P(AudioHeaders, NoFrameFromTooFewBytes)
{
    AudioFrameReader reader(GetParam().codec);
    // Every length below SizeBytes() that the case's bytes can supply is tried; the full read is
    // left to StateTheirFrame.
    for (size_t cut = 0; cut < reader.SizeBytes() && cut < GetParam().bytes.size(); ++cut) {
        const Bytes prefix(GetParam().bytes.begin(), GetParam().bytes.begin() + static_cast<ptrdiff_t>(cut));
        EXPECT_EQ(reader.Read(prefix), std::nullopt) << "first " << cut << " bytes";
    }
}

// The name lambda gives each test its case name, which gtest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Adts, AudioHeaders, testing::ValuesIn(AdtsCases()),
                         [](const auto& i) { return i.param.name; });
INSTANTIATE_TEST_SUITE_P(MpegAudio, AudioHeaders, testing::ValuesIn(MpegAudioCases()),
                         [](const auto& i) { return i.param.name; });
INSTANTIATE_TEST_SUITE_P(Ac3, AudioHeaders, testing::ValuesIn(Ac3Cases()), [](const auto& i) { return i.param.name; });
INSTANTIATE_TEST_SUITE_P(Latm, AudioHeaders, testing::ValuesIn(LatmCases()),
                         [](const auto& i) { return i.param.name; });

// A LATM frame that uses the configuration before it takes its format.
TEST(LatmFramesTest, LaterFramesKeepTheConfiguration)
{
    LatmFrames frames;
    // The first frame carries a configuration of 48 kHz stereo that the reader keeps.
    ASSERT_TRUE(frames.Read(LoasBytes({.rateIndex = 3, .channelConfig = 2})));
    // A 50-byte frame with no configuration of its own gets 53 bytes and the format kept from the
    // frame before.
    EXPECT_EQ(frames.Read(LoasBytes({.length = 50, .config = false})), Header(CodecId::AacLatm, 53, 1024, 48000, 2));
}

TEST(AudioFrameReaderTest, ReadsTheFramesOfFramedCodecsOnly)
{
    // Only these framed codecs have headers the reader parses.
    for (const CodecId codec :
         {CodecId::Aac, CodecId::AacLatm, CodecId::Mp1, CodecId::Mp2, CodecId::Mp3, CodecId::Ac3, CodecId::Eac3})
        EXPECT_TRUE(AudioFrameReader::ReadsFramesOf(codec)) << Codec{codec, 0}.Name();
    // Opus, Dts, H264 and Unknown must be refused.
    for (const CodecId codec : {CodecId::Opus, CodecId::Dts, CodecId::H264, CodecId::Unknown})
        EXPECT_FALSE(AudioFrameReader::ReadsFramesOf(codec)) << Codec{codec, 0}.Name();
}

} // namespace
