// Hand-made VP8 and VP9 frames and AV1 temporal units: key and inter frames,
// hidden frames, superframes, frames that show an earlier one, intra-only
// frames.
#include "tests/codecs/BitWriter.h"
#include "tests/codecs/FrameTypeTable.h"

namespace {

constexpr FrameTypeInfo kKey{FrameType::I, true};
constexpr FrameTypeInfo kIntra{FrameType::I, false};
constexpr FrameTypeInfo kP{FrameType::P, false};
constexpr FrameTypeInfo kUnknown{};

// VP8: frame tag (key bit, version 0, show_frame, partition size 100), then
// for a key frame the start code and the picture size.
std::vector<uint8_t> Vp8Frame(bool key, bool shown, bool startCode = true)
{
    // A 24-bit little-endian tag: bit 0 is 0 for key, bit 4 is show_frame, bits 5 up hold 100. A
    // shown key frame gives 0xC90, written 90 0C 00; a hidden inter frame 0xC81, written 81 0C 00.
    const uint32_t tag = (key ? 0u : 1u) | (shown ? 0x10u : 0u) | (100u << 5);
    std::vector<uint8_t> frame = {static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8),
                                  static_cast<uint8_t>(tag >> 16)};
    if (key)
        frame.insert(frame.end(), {static_cast<uint8_t>(startCode ? 0x9D : 0x9C), 0x01, 0x2A, 0x40, 0x00, 0x30, 0x00});
    frame.insert(frame.end(), {0x11, 0x22, 0x33, 0x44});
    return frame;
}

struct Vp9Fields {
    // Written as low bit then high bit; profile 3 adds a reserved zero bit, moving every later
    // field by one.
    uint32_t profile = 0;
    // When set, only a 3-bit frame index follows and the other fields are not written.
    bool showExisting = false;
    bool key = false;
    bool shown = true;
    // Written only for a hidden inter frame; no other header carries it.
    bool intraOnly = false;
    size_t size = 24; // the whole frame, header and filler
};

std::vector<uint8_t> Vp9Frame(const Vp9Fields& f)
{
    BitWriter w;
    w.Bits(2, 2).Flag(f.profile & 1).Flag(f.profile >> 1);
    if (f.profile == 3)
        w.Flag(false);
    w.Flag(f.showExisting);
    if (f.showExisting) {
        w.Bits(3, 3);
    } else {
        // frame_type is 0 for key, hence !key; then show_frame and error_resilient_mode off.
        w.Flag(!f.key).Flag(f.shown).Flag(false);
        if (!f.key && !f.shown)
            w.Flag(f.intraOnly);
        if (f.key || f.intraOnly)
            w.Bits(0x498342, 24); // frame sync code
    }
    std::vector<uint8_t> frame = w.Take();
    // Pads with 0xA7 up to size; a header longer than size is kept whole.
    frame.resize(std::max(frame.size(), f.size), 0xA7);
    return frame;
}

// Frames one after another and the index of their sizes (four bytes each).
std::vector<uint8_t> Superframe(std::initializer_list<std::vector<uint8_t>> frames)
{
    std::vector<uint8_t> out;
    // 0xC0, 3 in bits 3-4 for four-byte sizes, and the frame count minus one: two frames give
    // 0xD9.
    const uint8_t marker = static_cast<uint8_t>(0xC0 | 3 << 3 | (frames.size() - 1));
    std::vector<uint8_t> index = {marker};
    for (const auto& frame : frames) {
        out.insert(out.end(), frame.begin(), frame.end());
        // Sizes go low byte first; 3000 is written B8 0B 00 00.
        for (unsigned b = 0; b < 4; ++b)
            index.push_back(static_cast<uint8_t>(frame.size() >> (8 * b)));
    }
    // The marker both opens and closes the index, which is 2 + 4n bytes: 10 for two frames.
    index.push_back(marker);
    return Concat({out, index});
}

std::vector<uint8_t> LastBytes(const std::vector<uint8_t>& packet, size_t count)
{
    // Clamps count to the packet size, so 512 of a 24-byte frame returns all 24; FirstBytes clamps
    // alike.
    return {packet.end() - static_cast<ptrdiff_t>(std::min(count, packet.size())), packet.end()};
}

std::vector<uint8_t> FirstBytes(const std::vector<uint8_t>& packet, size_t count)
{
    return {packet.begin(), packet.begin() + static_cast<ptrdiff_t>(std::min(count, packet.size()))};
}

std::vector<FrameTypeRow> Vp8Rows()
{
    const auto row = [](std::string name, std::vector<uint8_t> frame, FrameTypeInfo expected) {
        return FrameTypeRow{std::move(name), CodecId::Vp8, {}, NalFraming::AnnexB, {}, std::move(frame), expected, {}};
    };
    // HiddenInterFrameIsItsOwnType expects P with show_frame off, where the VP9 and AV1
    // hidden-frame rows expect no type.
    return {
        row("KeyFrame", Vp8Frame(true, true), kKey),
        row("InterFrame", Vp8Frame(false, true), kP),
        row("HiddenInterFrameIsItsOwnType", Vp8Frame(false, false), kP),
        row("KeyFrameWithoutStartCodeIsUnknown", Vp8Frame(true, true, false), kUnknown),
    };
}

std::vector<FrameTypeRow> Vp9Rows()
{
    const auto row = [](std::string name, std::vector<uint8_t> frame, FrameTypeInfo expected,
                        std::vector<uint8_t> tail = {}) {
        return FrameTypeRow{std::move(name), CodecId::Vp9,   {}, NalFraming::AnnexB, {}, std::move(frame),
                            expected,        std::move(tail)};
    };
    const std::vector<uint8_t> hiddenBig = Vp9Frame({.shown = false, .size = 3000});
    const std::vector<uint8_t> shownP = Vp9Frame({.size = 40});
    // 3000 hidden bytes, a 40-byte shown P and a 10-byte index make 3050, the shown frame at 3000.
    // The last 512 bytes start at 2538 and hold it at offset 462; the last 20 start at 3030 and
    // miss it, so that row expects no type.
    const std::vector<uint8_t> arfSuperframe = Superframe({hiddenBig, shownP});
    // Three 24-byte frames and a 14-byte index, 86 bytes, so the first 512 bytes hold all of it,
    // with the shown key frame at offset 48.
    const std::vector<uint8_t> smallSuperframe = Superframe(
        {Vp9Frame({.shown = false}), Vp9Frame({.shown = false, .intraOnly = true}), Vp9Frame({.key = true})});
    const std::vector<uint8_t> showExistingSuperframe = Superframe({hiddenBig, Vp9Frame({.showExisting = true})});
    // At 24 bytes the 512-byte tail is the whole frame; only with that tail is kIntra expected.
    const std::vector<uint8_t> hiddenIntraOnly = Vp9Frame({.shown = false, .intraOnly = true});
    // BadFrameMarkerIsUnknown's first byte 0x02 has 00 in its top two bits, not the marker 2.
    return {
        row("KeyFrame", Vp9Frame({.key = true}), kKey),
        row("KeyFrameProfile1", Vp9Frame({.profile = 1, .key = true}), kKey),
        row("InterFrameProfile3", Vp9Frame({.profile = 3}), kP),
        row("InterFrame", Vp9Frame({}), kP),
        row("ShowExistingFrameIsUnknown", Vp9Frame({.showExisting = true}), kUnknown),
        row("LoneHiddenIntraOnlyIsI", hiddenIntraOnly, kIntra, LastBytes(hiddenIntraOnly, 512)),
        row("HiddenFrameWithoutTailIsUnknown", hiddenIntraOnly, kUnknown),
        // The shown frame sits beyond the first bytes; the tail's index finds it.
        row("SuperframeShownFrameFromTail", FirstBytes(arfSuperframe, 512), kP, LastBytes(arfSuperframe, 512)),
        row("SuperframeShownFrameFromStart", smallSuperframe, kKey, LastBytes(smallSuperframe, 512)),
        row("SuperframeShownFrameBeyondBothIsUnknown", FirstBytes(arfSuperframe, 512), kUnknown,
            LastBytes(arfSuperframe, 20)),
        row("SuperframeShowingExistingIsUnknown", FirstBytes(showExistingSuperframe, 512), kUnknown,
            LastBytes(showExistingSuperframe, 512)),
        row("BadFrameMarkerIsUnknown", {0x02, 0x00, 0x00}, kUnknown),
    };
}

// AV1 OBUs with size fields.
std::vector<uint8_t> Obu(uint8_t type, const std::vector<uint8_t>& payload, bool extension = false)
{
    // Type in bits 3-6, 4 for the extension flag, 2 for has_size_field; a frame OBU with extension
    // gives 6<<3|4|2 = 0x36.
    std::vector<uint8_t> out = {static_cast<uint8_t>(type << 3 | (extension ? 4 : 0) | 2)};
    if (extension)
        out.push_back(0x08);
    // LEB128 size, seven bits per byte, low bits first, 0x80 on all but the last: 200 gives C8 01,
    // an empty payload one 00 byte.
    for (size_t size = payload.size();; size >>= 7) {
        out.push_back(static_cast<uint8_t>((size & 0x7F) | (size > 0x7F ? 0x80 : 0)));
        if (size <= 0x7F)
            break;
    }
    return Concat({out, payload});
}

constexpr uint8_t kSequenceHeader = 1, kTemporalDelimiter = 2, kFrameHeader = 3, kTileGroup = 4, kFrameObu = 6,
                  kPadding = 15;

std::vector<uint8_t> SequenceHeader(bool reducedStill)
{
    // Both flags take reducedStill, so a reduced header is never written without still_picture.
    return Obu(kSequenceHeader,
               BitWriter().Bits(0, 3).Flag(reducedStill).Flag(reducedStill).Bits(0x1F, 5).StopBit().Take());
}

// showExisting writes only a 3-bit frame index; else the 2-bit frame_type, show_frame and a set
// bit. 0x5C fills to size, so size 200 needs a two-byte OBU size and puts the next OBU 200 bytes
// on.
std::vector<uint8_t> FrameHeaderBits(bool showExisting, uint32_t frameType, bool shown, size_t size = 12)
{
    BitWriter w;
    w.Flag(showExisting);
    if (showExisting)
        w.Bits(2, 3);
    else
        w.Bits(frameType, 2).Flag(shown).Flag(true);
    std::vector<uint8_t> bits = w.Take();
    bits.resize(std::max(bits.size(), size), 0x5C);
    return bits;
}

constexpr uint32_t kKeyFrame = 0, kInterFrame = 1, kIntraOnlyFrame = 2, kSwitchFrame = 3;

std::vector<FrameTypeRow> Av1Rows()
{
    // An empty temporal delimiter is the two bytes 12 00.
    const std::vector<uint8_t> td = Obu(kTemporalDelimiter, {});
    const std::vector<uint8_t> seq = SequenceHeader(false);
    // The delimiter and sequence header sit in the earlier-data slot, so the tested unit carries
    // no sequence header of its own.
    const auto inBand = [&](std::string name, std::vector<uint8_t> tu, FrameTypeInfo expected) {
        return FrameTypeRow{std::move(name),     CodecId::Av1,  {},       NalFraming::AnnexB,
                            {Concat({td, seq})}, std::move(tu), expected, {}};
    };
    // Four fixed record bytes then the sequence header OBU, the codec configuration for
    // SequenceHeaderFromAv1C.
    const std::vector<uint8_t> av1C = Concat({{0x81, 0x00, 0x0C, 0x00}, seq});
    // ForbiddenBitIsUnknown sets the top header bit: 0x80 | 6<<3 = 0xB0.
    return {
        {"KeyFrameAfterSequenceHeader",
         CodecId::Av1,
         {},
         NalFraming::AnnexB,
         {},
         Concat({td, seq, Obu(kFrameObu, FrameHeaderBits(false, kKeyFrame, true))}),
         kKey,
         {}},
        {"SequenceHeaderFromAv1C",
         CodecId::Av1,
         av1C,
         NalFraming::AnnexB,
         {},
         Concat({td, Obu(kFrameObu, FrameHeaderBits(false, kInterFrame, true))}),
         kP,
         {}},
        inBand("InterFrame", Concat({td, Obu(kFrameObu, FrameHeaderBits(false, kInterFrame, true))}), kP),
        inBand("IntraOnlyFrame", Concat({td, Obu(kFrameObu, FrameHeaderBits(false, kIntraOnlyFrame, true))}), kIntra),
        inBand("SwitchFrameIsP", Concat({td, Obu(kFrameObu, FrameHeaderBits(false, kSwitchFrame, true))}), kP),
        inBand("FrameHeaderAndTileGroup",
               Concat({td, Obu(kFrameHeader, FrameHeaderBits(false, kKeyFrame, true)), Obu(kTileGroup, {1, 2, 3})}),
               kKey),
        inBand("ExtensionHeaderAndPadding",
               Concat({td, Obu(kPadding, {0, 0, 0}, true),
                       Obu(kFrameObu, FrameHeaderBits(false, kIntraOnlyFrame, true), true)}),
               kIntra),
        inBand("HiddenFrameThenShownFrame",
               Concat({td, Obu(kFrameObu, FrameHeaderBits(false, kInterFrame, false, 200)),
                       Obu(kFrameObu, FrameHeaderBits(false, kKeyFrame, true))}),
               kKey),
        inBand("HiddenFrameThenShowExistingIsUnknown",
               Concat({td, Obu(kFrameObu, FrameHeaderBits(false, kInterFrame, false, 200)),
                       Obu(kFrameHeader, FrameHeaderBits(true, 0, true))}),
               kUnknown),
        inBand("HiddenFrameAloneIsUnknown", Concat({td, Obu(kFrameObu, FrameHeaderBits(false, kInterFrame, false))}),
               kUnknown),
        inBand("ShowExistingFrameIsUnknown", Concat({td, Obu(kFrameHeader, FrameHeaderBits(true, 0, true))}), kUnknown),
        {"ReducedStillPictureIsKey",
         CodecId::Av1,
         {},
         NalFraming::AnnexB,
         {},
         Concat({td, SequenceHeader(true), Obu(kFrameObu, FrameHeaderBits(false, kInterFrame, true))}),
         kKey,
         {}},
        {"NoSequenceHeaderIsUnknown",
         CodecId::Av1,
         {},
         NalFraming::AnnexB,
         {},
         Concat({td, Obu(kFrameObu, FrameHeaderBits(false, kKeyFrame, true))}),
         kUnknown,
         {}},
        inBand("ForbiddenBitIsUnknown", {0x80 | kFrameObu << 3, 0x01, 0x10}, kUnknown),
    };
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Vp8, FrameTypeTable, testing::ValuesIn(Vp8Rows()), RowName);
INSTANTIATE_TEST_SUITE_P(Vp9, FrameTypeTable, testing::ValuesIn(Vp9Rows()), RowName);
INSTANTIATE_TEST_SUITE_P(Av1, FrameTypeTable, testing::ValuesIn(Av1Rows()), RowName);
