#include "containers/mpegts/PesHeader.h"

#include "base/ByteCursor.h"

namespace {

constexpr uint32_t kStartCodePrefix = 0x000001;
constexpr size_t kPesFixedBytes = 6; // start code, stream id, PES_packet_length
constexpr uint8_t kPtsFlag = 0x80;
constexpr uint8_t kDtsFlag = 0x40;

// Stream ids whose packets carry no optional header, only data.
bool HasNoOptionalHeader(uint8_t streamId)
{
    switch (streamId) {
    case 0xBC: // program stream map
    case 0xBE: // padding
    case 0xBF: // private stream 2
    case 0xF0: // ECM
    case 0xF1: // EMM
    case 0xF2: // DSM-CC
    case 0xF8: // H.222.1 type E
    case 0xFF: // program stream directory
        return true;
    default: return false;
    }
}

// Five bytes: 4 flag bits, then 3 + 15 + 15 bits of the time with marker bits between.
bool ReadTimestamp(ByteCursor& c, uint64_t& out)
{
    uint8_t high = 0;
    uint16_t middle = 0, low = 0;
    if (!c.ReadU8(high) || !c.ReadBe16(middle) || !c.ReadBe16(low))
        return false;
    out = (uint64_t{high} >> 1 & 0x07) << 30 | (uint64_t{middle} >> 1) << 15 | uint64_t{low} >> 1;
    return true;
}

} // namespace

std::optional<PesHeader> ParsePesHeader(std::span<const uint8_t> bytes)
{
    ByteCursor c(bytes);
    uint32_t prefix = 0;
    uint8_t streamId = 0;
    uint16_t packetLength = 0;
    if (!c.ReadBe24(prefix) || prefix != kStartCodePrefix || !c.ReadU8(streamId) || !c.ReadBe16(packetLength))
        return std::nullopt;
    PesHeader h;
    h.declaredBytes = packetLength == 0 ? 0 : kPesFixedBytes + packetLength;
    if (HasNoOptionalHeader(streamId)) {
        h.headerBytes = kPesFixedBytes;
        return h;
    }
    uint8_t marks = 0, flags = 0, dataLength = 0;
    if (!c.ReadU8(marks) || !c.ReadU8(flags) || !c.ReadU8(dataLength))
        return std::nullopt;
    h.headerBytes = c.Position() + dataLength;
    if (dataLength > c.Remaining())
        return std::nullopt;
    ByteCursor fields(bytes.subspan(c.Position(), dataLength));
    uint64_t ticks = 0;
    if ((flags & kPtsFlag) != 0 && ReadTimestamp(fields, ticks)) {
        h.pts = ticks;
        if ((flags & kDtsFlag) != 0 && ReadTimestamp(fields, ticks))
            h.dts = ticks;
    }
    return h;
}
