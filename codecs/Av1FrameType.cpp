/*
 * Finds the frame type of each AV1 temporal unit by walking its OBUs. A sequence header records
 * whether the reduced still-picture header is in use, and the first frame header or frame OBU that
 * is shown gives the type. The constructor walks the av1C record's OBUs past its fixed bytes, so a
 * sequence header there sets that state before the first Read. Read gives an empty FrameTypeInfo
 * when no sequence header has been seen, when a header cannot be parsed, or when no shown frame is
 * found.
 */
#include "codecs/Av1FrameType.h"

#include "codecs/BitReader.h"

namespace {

// The fixed fields of an av1C record that come before its configuration OBUs.
constexpr size_t kAv1CFieldBytes = 4;

constexpr uint32_t kObuSequenceHeader = 1;
constexpr uint32_t kObuFrameHeader = 3;
constexpr uint32_t kObuFrame = 6;

constexpr uint32_t kKeyFrame = 0;
constexpr uint32_t kInterFrame = 1;
constexpr uint32_t kIntraOnlyFrame = 2;
constexpr uint32_t kSwitchFrame = 3;

struct Obu {
    uint32_t type = 0;
    std::span<const uint8_t> payload; // cut at the end of the bytes given
    bool complete = false; // the whole payload is inside the bytes given
};

// obu_header: forbidden bit, four type bits, extension flag, has-size flag,
// reserved bit; an extension byte; then the payload's size where flagged, or
// else the payload runs to the end.
bool ReadObu(std::span<const uint8_t> bytes, size_t& pos, Obu& obu)
{
    BitReader bits(bytes.subspan(pos));
    bool forbidden, extension, hasSize, reserved;
    uint64_t size = 0;
    if (!bits.ReadFlag(forbidden) || forbidden || !bits.ReadBits(4, obu.type) || !bits.ReadFlag(extension) ||
        !bits.ReadFlag(hasSize) || !bits.ReadFlag(reserved) || (extension && !bits.Skip(8)) ||
        (hasSize && !bits.ReadLeb128(size)))
        return false;
    const size_t payloadAt = pos + bits.BytePosition();
    const size_t left = bytes.size() - payloadAt;
    if (!hasSize)
        size = left;
    // A declared size larger than what is left gives a cut payload and moves pos to the end, so
    // the walk stops after this OBU.
    obu.complete = size <= left;
    obu.payload = bytes.subspan(payloadAt, obu.complete ? static_cast<size_t>(size) : left);
    pos = obu.complete ? payloadAt + static_cast<size_t>(size) : bytes.size();
    return true;
}

// seq_profile (3 bits), still_picture, reduced_still_picture_header.
std::optional<bool> ParseReducedStillPictureHeader(std::span<const uint8_t> payload)
{
    BitReader bits(payload);
    bool still, reduced;
    if (!bits.Skip(3) || !bits.ReadFlag(still) || !bits.ReadFlag(reduced))
        return std::nullopt;
    return reduced;
}

struct Av1Header {
    bool shown = false;
    FrameTypeInfo info;
};

std::optional<Av1Header> ParseFrameHeader(std::span<const uint8_t> payload, bool reducedStillPictureHeader)
{
    // With the reduced header every frame is a shown key frame, so no bits are read.
    if (reducedStillPictureHeader)
        return Av1Header{true, {FrameType::I, true}};
    BitReader bits(payload);
    bool showExisting;
    uint32_t frameType;
    Av1Header h;
    if (!bits.ReadFlag(showExisting))
        return std::nullopt;
    // show_existing_frame repeats an earlier frame. It counts as shown, with an empty type.
    if (showExisting)
        return Av1Header{true, {}};
    if (!bits.ReadBits(2, frameType) || !bits.ReadFlag(h.shown))
        return std::nullopt;
    // frameType has 2 bits, so these four cases cover every value.
    switch (frameType) {
    case kKeyFrame: h.info = {FrameType::I, true}; break;
    case kIntraOnlyFrame: h.info = {FrameType::I, false}; break;
    case kInterFrame:
    case kSwitchFrame: h.info = {FrameType::P, false}; break;
    }
    return h;
}

} // namespace

Av1FrameTypes::Av1FrameTypes(std::span<const uint8_t> av1C)
{
    if (av1C.size() > kAv1CFieldBytes)
        (void)Walk(av1C.subspan(kAv1CFieldBytes));
}

FrameTypeInfo Av1FrameTypes::Read(std::span<const uint8_t> temporalUnit)
{
    return Walk(temporalUnit);
}

FrameTypeInfo Av1FrameTypes::Walk(std::span<const uint8_t> obus)
{
    size_t pos = 0;
    Obu obu;
    // Each OBU moves `pos` on by at least its header byte.
    while (pos < obus.size() && ReadObu(obus, pos, obu)) {
        if (obu.type == kObuSequenceHeader) {
            if (const std::optional<bool> reduced = ParseReducedStillPictureHeader(obu.payload))
                m_reducedStillPictureHeader = reduced;
        } else if (obu.type == kObuFrameHeader || obu.type == kObuFrame) {
            // Until a sequence header has been seen, in av1C or in an earlier unit, the frame
            // header's layout is unknown.
            if (!m_reducedStillPictureHeader)
                return {};
            const std::optional<Av1Header> h = ParseFrameHeader(obu.payload, *m_reducedStillPictureHeader);
            if (!h)
                return {};
            // A hidden frame is passed over, so a unit whose hidden frames come before a shown one
            // reports the shown frame's type.
            if (h->shown)
                return h->info;
        }
        // A cut OBU ends the walk even if it held no frame.
        if (!obu.complete)
            break;
    }
    return {};
}
