#include "containers/mpegts/TsPacket.h"

#include "base/ByteCursor.h"

namespace {

constexpr uint8_t kAdaptationBit = 0x20;
constexpr uint8_t kPayloadBit = 0x10;
constexpr uint8_t kDiscontinuityBit = 0x80;
constexpr uint8_t kRandomAccessBit = 0x40;
constexpr uint8_t kPcrBit = 0x10;
constexpr uint8_t kPcrBytes = 6;
constexpr uint8_t kUnitStartBit = 0x40;
constexpr uint16_t kPidMask = 0x1FFF;

} // namespace

bool ParseTsPacket(std::span<const uint8_t> bytes, TsPacket& out)
{
    ByteCursor c(bytes);
    uint8_t sync = 0, control = 0;
    uint16_t pidField = 0;
    if (!c.ReadU8(sync) || !c.ReadBe16(pidField) || !c.ReadU8(control))
        return false;
    const bool hasAdaptation = (control & kAdaptationBit) != 0;
    const bool hasPayload = (control & kPayloadBit) != 0;
    if (!hasAdaptation && !hasPayload)
        return false;

    TsPacket p;
    p.pid = static_cast<uint16_t>(pidField & kPidMask);
    p.unitStart = (pidField >> 8 & kUnitStartBit) != 0;
    if (hasAdaptation) {
        uint8_t length = 0;
        if (!c.ReadU8(length) || length > c.Remaining())
            return false;
        uint8_t flags = 0;
        if (length > 0 && c.ReadU8(flags)) {
            p.randomAccess = (flags & kRandomAccessBit) != 0;
            p.discontinuity = (flags & kDiscontinuityBit) != 0;
            --length;
            uint32_t baseHigh = 0;
            uint16_t baseLow = 0;
            if ((flags & kPcrBit) != 0 && length >= kPcrBytes && c.ReadBe32(baseHigh) && c.ReadBe16(baseLow)) {
                // 33 bits of base, then 6 reserved and 9 of extension.
                p.pcr = uint64_t{baseHigh} << 1 | baseLow >> 15;
                length = static_cast<uint8_t>(length - kPcrBytes);
            }
        }
        if (!c.Skip(length))
            return false;
    }
    if (hasPayload)
        p.payload = bytes.subspan(c.Position());
    out = p;
    return true;
}
