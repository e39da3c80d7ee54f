#include "containers/mpegts/TsPacket.h"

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
    // Read by hand rather than through a cursor, and written field by field
    // rather than through a copy of the whole: every packet of the file comes
    // through here.
    constexpr size_t kHeaderBytes = 4;
    if (bytes.size() < kHeaderBytes)
        return false;
    const uint8_t control = bytes[3];
    const bool hasAdaptation = (control & kAdaptationBit) != 0;
    const bool hasPayload = (control & kPayloadBit) != 0;
    if (!hasAdaptation && !hasPayload)
        return false;

    size_t pos = kHeaderBytes;
    size_t adaptationBytes = 0;
    if (hasAdaptation) {
        if (pos == bytes.size())
            return false;
        adaptationBytes = bytes[pos++];
        if (adaptationBytes > bytes.size() - pos)
            return false;
    }
    const uint8_t flags = adaptationBytes > 0 ? bytes[pos] : 0;
    out.pcr.reset();
    if ((flags & kPcrBit) != 0 && adaptationBytes > kPcrBytes) {
        // 33 bits of base, then 6 reserved and 9 of extension.
        const std::span<const uint8_t> pcr = bytes.subspan(pos + 1, kPcrBytes);
        out.pcr = uint64_t{pcr[0]} << 25 | uint64_t{pcr[1]} << 17 | uint64_t{pcr[2]} << 9 | uint64_t{pcr[3]} << 1 |
                  pcr[4] >> 7;
    }
    pos += adaptationBytes;
    out.pid = static_cast<uint16_t>((bytes[1] << 8 | bytes[2]) & kPidMask);
    out.unitStart = (bytes[1] & kUnitStartBit) != 0;
    out.randomAccess = (flags & kRandomAccessBit) != 0;
    out.discontinuity = (flags & kDiscontinuityBit) != 0;
    out.payload = hasPayload ? bytes.subspan(pos) : std::span<const uint8_t>{};
    return true;
}
