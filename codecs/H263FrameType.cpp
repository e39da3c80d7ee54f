#include "codecs/H263FrameType.h"

#include "codecs/BitReader.h"

namespace {

// Sorenson: start code (17 bits, value 1), version (5), temporal reference (8),
// picture size (3; 0 and 1 add a custom width and height of 8 or 16 bits
// each), picture type (2).
constexpr unsigned kSorensonStartCodeBits = 17;
constexpr uint32_t kSorensonStartCode = 1;
constexpr uint32_t kMaxSorensonVersion = 1;
constexpr unsigned kTemporalReferenceBits = 8;
constexpr uint32_t kCustomSize8 = 0;
constexpr uint32_t kCustomSize16 = 1;
constexpr uint32_t kReservedSize = 7;
constexpr uint32_t kSorensonIntra = 0;
constexpr uint32_t kSorensonInter = 1;
constexpr uint32_t kSorensonDisposableInter = 2;

// H.263: start code (22 bits, 0000 0000 0000 0000 1000 00), temporal
// reference (8), PTYPE: a 1 and a 0, split screen, document camera, freeze
// release, source format (3), then the coding type bit (0 intra).
constexpr unsigned kH263StartCodeBits = 22;
constexpr uint32_t kH263StartCode = 0x20;
constexpr uint32_t kH263PtypeMarkers = 0x2; // binary 10
constexpr unsigned kH263PtypeFlagBits = 3;
constexpr uint32_t kFirstStandardFormat = 1; // sub-QCIF
constexpr uint32_t kLastStandardFormat = 5; // 16CIF

} // namespace

FrameTypeInfo ReadSorensonFrameType(std::span<const uint8_t> frame)
{
    BitReader bits(frame);
    uint32_t startCode, version, size, type;
    if (!bits.ReadBits(kSorensonStartCodeBits, startCode) || startCode != kSorensonStartCode ||
        !bits.ReadBits(5, version) || version > kMaxSorensonVersion || !bits.Skip(kTemporalReferenceBits) ||
        !bits.ReadBits(3, size) || size == kReservedSize)
        return {};
    if ((size == kCustomSize8 && !bits.Skip(2 * 8)) || (size == kCustomSize16 && !bits.Skip(2 * 16)) ||
        !bits.ReadBits(2, type))
        return {};
    switch (type) {
    case kSorensonIntra: return {FrameType::I, true};
    case kSorensonInter:
    case kSorensonDisposableInter: return {FrameType::P, false};
    default: return {};
    }
}

FrameTypeInfo ReadH263FrameType(std::span<const uint8_t> frame)
{
    BitReader bits(frame);
    uint32_t startCode, markers, format;
    bool inter;
    if (!bits.ReadBits(kH263StartCodeBits, startCode) || startCode != kH263StartCode ||
        !bits.Skip(kTemporalReferenceBits) || !bits.ReadBits(2, markers) || markers != kH263PtypeMarkers ||
        !bits.Skip(kH263PtypeFlagBits) || !bits.ReadBits(3, format) || format < kFirstStandardFormat ||
        format > kLastStandardFormat || !bits.ReadFlag(inter))
        return {};
    return inter ? FrameTypeInfo{FrameType::P, false} : FrameTypeInfo{FrameType::I, true};
}
