// Hand-made MPEG-4 visual and MPEG-1/2 frames: each VOP and picture type,
// headers before the first VOP or picture, packed VOPs and the VOP that codes
// nothing.
#include "tests/codecs/BitWriter.h"
#include "tests/codecs/FrameTypeTable.h"

namespace {

// Prefixes the payload with 00 00 01 and the code byte, so StartCode(0xB6, {}) is the four bytes
// 00 00 01 B6.
std::vector<uint8_t> StartCode(uint8_t code, const std::vector<uint8_t>& payload)
{
    return Concat({{0x00, 0x00, 0x01, code}, payload});
}

// Video object layer, as far as vop_time_increment_resolution and a little
// beyond; the optional parts are switched on to move the field.
struct VolFields {
    // Rows pass the matching increment width to Vop themselves; for 1001 it is 10 bits, since 1000
    // needs ten.
    uint32_t resolution = 25;
    // Adds a 4-bit verid and a 3-bit priority, seven bits before the resolution.
    bool layerId = false;
    // Turns aspect_ratio_info from 1 into 15 and adds two 8-bit fields, sixteen more bits.
    bool extendedPar = false;
    // Adds 79 bits of VBV parameters: four 15-bit halves, a 3-bit and an 11-bit field, and five
    // markers.
    bool vbv = false;
};

// With no option set, the resolution starts 22 bits into the payload; layerId moves it to 29,
// extendedPar to 38 and vbv to 101.
std::vector<uint8_t> Vol(const VolFields& f)
{
    BitWriter w;
    w.Flag(false).Bits(1, 8).Flag(f.layerId);
    if (f.layerId)
        w.Bits(2, 4).Bits(1, 3);
    w.Bits(f.extendedPar ? 15 : 1, 4);
    if (f.extendedPar)
        w.Bits(12, 8).Bits(11, 8);
    w.Flag(true).Bits(1, 2).Flag(false).Flag(f.vbv); // chroma format, low delay, vbv parameters
    if (f.vbv)
        w.Bits(0x7FFF, 15)
            .Flag(true)
            .Bits(0x7FFF, 15)
            .Flag(true)
            .Bits(0x7FFF, 15)
            .Flag(true)
            .Bits(7, 3)
            .Bits(0x7FF, 11)
            .Flag(true)
            .Bits(0x7FFF, 15)
            .Flag(true);
    // Rectangular shape, marker, the 16-bit resolution, marker, and fixed_vop_rate off; the marker
    // and 13-bit value 64 that follow are the trailing bits past the resolution.
    w.Bits(0, 2).Flag(true).Bits(f.resolution, 16).Flag(true).Flag(false).Flag(true).Bits(64, 13).StopBit();
    return StartCode(0x20, w.Take());
}

// The increment is written as all ones, so a reader that takes a wrong width lands on a 1, either
// a marker or the first bit of the 0x2A filler, instead of a zero vop_coded.
std::vector<uint8_t> Vop(uint32_t codingType, unsigned incrementBits, uint32_t seconds = 0, bool coded = true)
{
    BitWriter w;
    w.Bits(codingType, 2);
    // One 1 bit per second, ended by the 0 below; with seconds 3 this writes 1110 and shifts the
    // increment by three bits.
    for (uint32_t s = 0; s < seconds; ++s)
        w.Flag(true);
    w.Flag(false).Flag(true).Bits((1u << incrementBits) - 1, incrementBits).Flag(true).Flag(coded);
    w.Bits(0x2A, 6).StopBit();
    return StartCode(0xB6, w.Take());
}

const std::vector<uint8_t> kVisualObjectSequence = StartCode(0xB0, {0xF5});
const std::vector<uint8_t> kVisualObject = StartCode(0xB5, {0x09});
const std::vector<uint8_t> kVideoObject = StartCode(0x00, {});
const std::vector<uint8_t> kGroupOfVops = StartCode(0xB3, {0x00, 0x10, 0x00});
const std::vector<uint8_t> kUserData = StartCode(0xB2, {'D', 'i', 'v', 'X', '5', '0', '3', 'b', 'p'});

// Expected results; kUnknown is default-constructed and stands for no type in every row.
constexpr FrameTypeInfo kKey{FrameType::I, true};
constexpr FrameTypeInfo kP{FrameType::P, false};
constexpr FrameTypeInfo kB{FrameType::B, false};
constexpr FrameTypeInfo kUnknown{};

// The 2-bit vop_coding_type values; a sprite VOP, kS, is expected to report P.
constexpr uint32_t kI = 0, kPType = 1, kBType = 2, kS = 3;

// Resolution 25 needs 5 bits; 30000 needs 15; 1 needs one.
std::vector<FrameTypeRow> Mpeg4Rows()
{
    const std::vector<uint8_t> vol = Vol({});
    // The VOL goes in the list ahead of the frame, not the slot that VolFromCodecConfig fills, so
    // it reaches the parser in-band with resolution 25 and a 5-bit increment.
    const auto inBand = [&](std::string name, std::vector<uint8_t> frame, FrameTypeInfo expected) {
        return FrameTypeRow{std::move(name), CodecId::Mpeg4Part2, {},       NalFraming::AnnexB,
                            {vol},           std::move(frame),    expected, {}};
    };
    // VOL and VOP share one frame, so the VOP is read against a VOL with the given options; bits
    // must be the width that resolution needs.
    const auto withVol = [](std::string name, const VolFields& f, unsigned bits, uint32_t type, bool coded,
                            FrameTypeInfo e) {
        return FrameTypeRow{std::move(name),
                            CodecId::Mpeg4Part2,
                            {},
                            NalFraming::AnnexB,
                            {},
                            Concat({Vol(f), Vop(type, bits, 0, coded)}),
                            e,
                            {}};
    };
    // In LaterVolReplacesEarlier the earlier VOL's 30000 would mean 15 increment bits, but the
    // frame's own VOL of 1 gives one bit, which matches the VOP.
    return {
        {"KeyFrameWithHeaders",
         CodecId::Mpeg4Part2,
         {},
         NalFraming::AnnexB,
         {},
         Concat({kVisualObjectSequence, kVisualObject, kVideoObject, vol, kGroupOfVops, Vop(kI, 5)}),
         kKey,
         {}},
        {"VolFromCodecConfig",
         CodecId::Mpeg4Part2,
         Concat({kVideoObject, vol}),
         NalFraming::AnnexB,
         {},
         Vop(kBType, 5),
         kB,
         {}},
        inBand("PVop", Vop(kPType, 5), kP),
        inBand("BVop", Vop(kBType, 5), kB),
        inBand("SpriteVopIsP", Vop(kS, 5), kP),
        inBand("SecondsBeforeTheIncrement", Vop(kBType, 5, 3), kB),
        inBand("UserDataBeforeTheVop", Concat({kUserData, Vop(kPType, 5)}), kP),
        inBand("PackedFrameTakesTheFirstVop", Concat({kUserData, Vop(kPType, 5), Vop(kBType, 5)}), kP),
        inBand("NotCodedVopIsUnknown", Vop(kPType, 5, 0, false), kUnknown),
        inBand("NotCodedVopOfPackedBFrameIsUnknown", Concat({kUserData, Vop(kBType, 5, 0, false)}), kUnknown),
        {"NoVolYetIsUnknown", CodecId::Mpeg4Part2, {}, NalFraming::AnnexB, {}, Vop(kI, 5), kUnknown, {}},
        // Each optional VOL part moves the resolution field, which sets where
        // vop_coded sits: a VOL read wrong either gives no type for the coded
        // VOP or misses the zero bit of the uncoded one (its increment is all
        // ones).
        withVol("WideIncrementWithLayerId", {30000, true, false, false}, 15, kPType, true, kP),
        withVol("WideIncrementWithLayerIdNotCoded", {30000, true, false, false}, 15, kPType, false, kUnknown),
        withVol("OneBitIncrementWithExtendedPar", {1, false, true, false}, 1, kBType, true, kB),
        withVol("OneBitIncrementWithExtendedParNotCoded", {1, false, true, false}, 1, kBType, false, kUnknown),
        withVol("IncrementAfterVbvParameters", {1001, false, false, true}, 10, kI, true, kKey),
        withVol("IncrementAfterVbvParametersNotCoded", {1001, false, false, true}, 10, kI, false, kUnknown),
        {"LaterVolReplacesEarlier",
         CodecId::Mpeg4Part2,
         {},
         NalFraming::AnnexB,
         {Vol({30000})},
         Concat({Vol({1}), Vop(kBType, 1)}),
         kB,
         {}},
        inBand("NoVopIsUnknown", Concat({kVisualObjectSequence, kGroupOfVops}), kUnknown),
    };
}

// Types 1 to 3 are I, P and B, 4 an MPEG-1 D picture, and 0 and 5 are expected to give no type;
// the 10-bit temporal reference puts the type at payload bits 10 to 12.
std::vector<uint8_t> Picture(uint32_t codingType)
{
    // temporal_reference, picture_coding_type, vbv_delay, then filler.
    return StartCode(0x00,
                     BitWriter().Bits(0x3A5, 10).Bits(codingType, 3).Bits(0xFFFF, 16).Bits(0x5, 3).StopBit().Take());
}

// Headers that go before a picture, or after it for kSlice; rows expect them passed over.
const std::vector<uint8_t> kSequenceHeader = StartCode(0xB3, {0x04, 0x00, 0x30, 0x23, 0xFF, 0xFF, 0xE0, 0x18});
const std::vector<uint8_t> kSequenceExtension = StartCode(0xB5, {0x14, 0x8A, 0x00, 0x01, 0x00, 0x00});
const std::vector<uint8_t> kGop = StartCode(0xB8, {0x00, 0x08, 0x00, 0x40});
const std::vector<uint8_t> kSlice = StartCode(0x01, {0x13, 0xF8, 0x7D, 0x29});

std::vector<FrameTypeRow> MpegVideoRows()
{
    const auto row = [](std::string name, CodecId codec, std::vector<uint8_t> frame, FrameTypeInfo expected) {
        return FrameTypeRow{std::move(name), codec, {}, NalFraming::AnnexB, {}, std::move(frame), expected, {}};
    };
    // FirstOfTwoPicturesDecides expects P for a P then a B picture, like the packed MPEG-4 rows.
    return {
        row("IPictureAfterSequenceAndGop", CodecId::Mpeg2,
            Concat({kSequenceHeader, kSequenceExtension, kGop, Picture(1), kSlice}), kKey),
        row("PPicture", CodecId::Mpeg2, Concat({Picture(2), kSlice}), kP),
        row("BPicture", CodecId::Mpeg2, Concat({Picture(3), kSlice}), kB),
        row("DPictureIsI", CodecId::Mpeg1, Concat({Picture(4), kSlice}), kKey),
        row("Mpeg1BPicture", CodecId::Mpeg1, Concat({kGop, Picture(3)}), kB),
        row("ForbiddenTypeIsUnknown", CodecId::Mpeg2, Concat({Picture(0), kSlice}), kUnknown),
        row("ReservedTypeIsUnknown", CodecId::Mpeg2, Concat({Picture(5), kSlice}), kUnknown),
        row("NoPictureIsUnknown", CodecId::Mpeg2, Concat({kSequenceHeader, kGop}), kUnknown),
        row("FirstOfTwoPicturesDecides", CodecId::Mpeg2, Concat({Picture(2), kSlice, Picture(3)}), kP),
    };
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Mpeg4, FrameTypeTable, testing::ValuesIn(Mpeg4Rows()), RowName);
INSTANTIATE_TEST_SUITE_P(MpegVideo, FrameTypeTable, testing::ValuesIn(MpegVideoRows()), RowName);
