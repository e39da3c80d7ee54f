/*
 * Finds the coding type of the first VOP in an MPEG-4 visual frame. Scan walks the start codes and
 * stores the vop_time_increment width from any VOL header it parses. It stops at the first VOP and
 * parses it with that width. The constructor runs Scan over the codec configuration only to pick
 * up a width. Because the width persists across Read calls, a VOL header met in one frame governs
 * the frames after it.
 */
#include "codecs/Mpeg4FrameType.h"

#include "codecs/BitReader.h"
#include "codecs/Mpeg4Vol.h"
#include "codecs/StartCodes.h"

namespace {

constexpr uint8_t kVopCode = 0xB6;

constexpr uint32_t kVopI = 0;
constexpr uint32_t kVopP = 1;
constexpr uint32_t kVopB = 2;
constexpr uint32_t kVopS = 3; // sprite / global motion: predicted

FrameTypeInfo ParseVop(std::span<const uint8_t> payload, unsigned timeIncrementBits)
{
    BitReader bits(payload);
    uint32_t codingType, timeIncrement;
    bool moreSeconds = true, marker, coded;
    // vop_coding_type comes first: 0 I, 1 P, 2 B, 3 S.
    if (!bits.ReadBits(2, codingType))
        return {};
    // modulo_time_base: one 1 per elapsed second, then a 0; ends with the bytes.
    while (moreSeconds) {
        if (!bits.ReadFlag(moreSeconds))
            return {};
    }
    // The bits around vop_time_increment are read past, then vop_coded. A VOP that codes nothing
    // reads as unknown.
    if (!bits.ReadFlag(marker) || !bits.ReadBits(timeIncrementBits, timeIncrement) || !bits.ReadFlag(marker) ||
        !bits.ReadFlag(coded) || !coded)
        return {};
    switch (codingType) {
    case kVopI: return {FrameType::I, true};
    case kVopP:
    // A sprite VOP is predicted, so it is reported as P.
    case kVopS: return {FrameType::P, false};
    case kVopB: return {FrameType::B, false};
    default: return {};
    }
}

} // namespace

Mpeg4FrameTypes::Mpeg4FrameTypes(std::span<const uint8_t> codecConfig)
{
    (void)Scan(codecConfig);
}

FrameTypeInfo Mpeg4FrameTypes::Read(std::span<const uint8_t> frame)
{
    return Scan(frame);
}

FrameTypeInfo Mpeg4FrameTypes::Scan(std::span<const uint8_t> bytes)
{
    StartCodeWalker walker(bytes);
    StartCodeUnit unit;
    while (walker.Next(unit)) {
        // A VOL header that fails to parse leaves the previous width in place.
        if (unit.Code() >= kFirstMpeg4VolCode && unit.Code() <= kLastMpeg4VolCode) {
            if (const std::optional<Mpeg4Vol> vol = ParseMpeg4Vol(unit.Payload()))
                m_timeIncrementBits = vol->timeIncrementBits;
        } else if (unit.Code() == kVopCode) {
            // A packed frame holds two VOPs; the first is the frame's own.
            return m_timeIncrementBits ? ParseVop(unit.Payload(), *m_timeIncrementBits) : FrameTypeInfo{};
        }
    }
    // Bytes with no VOP give unknown.
    return {};
}
