#include "codecs/Mpeg4FrameType.h"

#include "codecs/BitReader.h"
#include "codecs/StartCodes.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint8_t kFirstVolCode = 0x20;
constexpr uint8_t kLastVolCode = 0x2F;
constexpr uint8_t kVopCode = 0xB6;

constexpr uint32_t kExtendedPar = 15;
constexpr unsigned kVbvParameterBits = 79; // bit rate, buffer size and occupancy with their markers
constexpr uint32_t kGrayscaleShape = 3;
constexpr uint32_t kDefaultVerId = 1;

// The video object layer header as far as vop_time_increment_resolution;
// returns the width of vop_time_increment, at least one bit.
std::optional<unsigned> ParseVolTimeIncrementBits(std::span<const uint8_t> payload)
{
    BitReader bits(payload);
    uint32_t objectType, verId = kDefaultVerId, priority, aspect, shape, resolution;
    bool randomAccessible, hasLayerId, controlParameters, marker;
    if (!bits.ReadFlag(randomAccessible) || !bits.ReadBits(8, objectType) || !bits.ReadFlag(hasLayerId))
        return std::nullopt;
    if (hasLayerId && (!bits.ReadBits(4, verId) || !bits.ReadBits(3, priority)))
        return std::nullopt;
    if (!bits.ReadBits(4, aspect) || (aspect == kExtendedPar && !bits.Skip(16)) || !bits.ReadFlag(controlParameters))
        return std::nullopt;
    if (controlParameters) {
        bool vbv;
        // chroma_format (2), low_delay (1), vbv_parameters.
        if (!bits.Skip(3) || !bits.ReadFlag(vbv) || (vbv && !bits.Skip(kVbvParameterBits)))
            return std::nullopt;
    }
    if (!bits.ReadBits(2, shape) || (shape == kGrayscaleShape && verId != kDefaultVerId && !bits.Skip(4)))
        return std::nullopt;
    if (!bits.ReadFlag(marker) || !bits.ReadBits(16, resolution) || resolution == 0)
        return std::nullopt;
    return std::max(1u, static_cast<unsigned>(std::bit_width(resolution - 1)));
}

constexpr uint32_t kVopI = 0;
constexpr uint32_t kVopP = 1;
constexpr uint32_t kVopB = 2;
constexpr uint32_t kVopS = 3; // sprite / global motion: predicted

FrameTypeInfo ParseVop(std::span<const uint8_t> payload, unsigned timeIncrementBits)
{
    BitReader bits(payload);
    uint32_t codingType, timeIncrement;
    bool moreSeconds = true, marker, coded;
    if (!bits.ReadBits(2, codingType))
        return {};
    // modulo_time_base: one 1 per elapsed second, then a 0; ends with the bytes.
    while (moreSeconds) {
        if (!bits.ReadFlag(moreSeconds))
            return {};
    }
    if (!bits.ReadFlag(marker) || !bits.ReadBits(timeIncrementBits, timeIncrement) || !bits.ReadFlag(marker) ||
        !bits.ReadFlag(coded) || !coded)
        return {};
    switch (codingType) {
    case kVopI: return {FrameType::I, true};
    case kVopP:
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
        if (unit.Code() >= kFirstVolCode && unit.Code() <= kLastVolCode) {
            if (const std::optional<unsigned> bits = ParseVolTimeIncrementBits(unit.Payload()))
                m_timeIncrementBits = bits;
        } else if (unit.Code() == kVopCode) {
            // A packed frame holds two VOPs; the first is the frame's own.
            return m_timeIncrementBits ? ParseVop(unit.Payload(), *m_timeIncrementBits) : FrameTypeInfo{};
        }
    }
    return {};
}
