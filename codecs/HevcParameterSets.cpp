/*
 * Parses HEVC SPS and PPS units into the fields a slice header needs and stores them by id in
 * HevcParameterSets, whether they arrive as in-band NAL units or in an hvcC record. ParseHevcSps
 * walks the SPS through the coding block sizes and derives the slice address width. It then hands
 * the same reader to ReadHevcSpsTailLimits for the HRD limits. ParsePps reads only the first few
 * PPS fields. VisitHvcCUnits splits an hvcC record into its units, and AddFromHvcC routes the SPS
 * and PPS ones to the same Add methods used for in-band units. The lookups return pointers into
 * the stored arrays.
 */
#include "codecs/HevcParameterSets.h"

#include "codecs/BitReader.h"
#include "codecs/HevcSpsTail.h"
#include "codecs/NalUnits.h"
#include "base/ByteCursor.h"

#include <bit>

namespace {

// profile_tier_level with its general profile present: the general part is a
// fixed 96 bits (profile 8, compatibility 32, constraints 48, level 8), each
// sub-layer adds two presence flags (padded to eight pairs when there are
// sub-layers) and then 88 profile bits and 8 level bits where present.
constexpr unsigned kGeneralProfileTierLevelBits = 96;
constexpr unsigned kSubLayerPairs = 8;
constexpr unsigned kSubLayerProfileBits = 88;
constexpr unsigned kSubLayerLevelBits = 8;

bool SkipProfileTierLevel(BitReader& bits, unsigned maxSubLayersMinus1)
{
    if (!bits.Skip(kGeneralProfileTierLevelBits))
        return false;
    bool profilePresent[kSubLayerPairs] = {};
    bool levelPresent[kSubLayerPairs] = {};
    // maxSubLayersMinus1 comes from a 3-bit field, so it is at most 7 and the eight-entry arrays
    // hold every coded pair.
    for (unsigned i = 0; i < maxSubLayersMinus1; ++i) {
        if (!bits.ReadFlag(profilePresent[i]) || !bits.ReadFlag(levelPresent[i]))
            return false;
    }
    // Example: maxSubLayersMinus1 of 2 reads two flag pairs, then skips 2 * (8 - 2) = 12 alignment
    // bits; with no sub-layers neither is coded.
    if (maxSubLayersMinus1 > 0 && !bits.Skip(2u * (kSubLayerPairs - maxSubLayersMinus1)))
        return false;
    for (unsigned i = 0; i < maxSubLayersMinus1; ++i) {
        if (profilePresent[i] && !bits.Skip(kSubLayerProfileBits))
            return false;
        if (levelPresent[i] && !bits.Skip(kSubLayerLevelBits))
            return false;
    }
    return true;
}

constexpr unsigned kMaxSubLayersMinus1 = 6;
constexpr uint32_t kMaxPpsId = 63;
constexpr uint32_t kMaxSpsId = 15;
constexpr uint32_t kChroma444 = 3;
constexpr uint32_t kMaxChromaFormat = 3;
constexpr uint32_t kMaxLog2MinCbSizeMinus3 = 3;
constexpr uint32_t kMinCbLog2Offset = 3;
constexpr uint32_t kMaxCtbLog2 = 6;
constexpr uint32_t kMaxPictureDimension = 65535; // far above any level's limit, and safe to multiply

constexpr unsigned kPocLsbLog2Offset = 4;

} // namespace

std::optional<HevcSps> ParseHevcSps(std::span<const uint8_t> nal)
{
    if (nal.size() < hevc::kNalHeaderBytes)
        return std::nullopt;
    BitReader bits(nal.subspan(hevc::kNalHeaderBytes), BitReader::Escapes::Remove);
    HevcSps sps;
    uint32_t vpsId, maxSubLayersMinus1;
    bool temporalIdNesting, conformanceWindow, subLayerOrderingInfo;
    // The short-circuit order matters: each value is checked only after it is read, and the
    // profile_tier_level walk uses the sub-layer count just validated.
    if (!bits.ReadBits(4, vpsId) || !bits.ReadBits(3, maxSubLayersMinus1) || !bits.ReadFlag(temporalIdNesting) ||
        maxSubLayersMinus1 > kMaxSubLayersMinus1 || !SkipProfileTierLevel(bits, maxSubLayersMinus1) ||
        !bits.ReadUe(sps.id) || sps.id > kMaxSpsId || !bits.ReadUe(sps.chromaFormat) ||
        sps.chromaFormat > kMaxChromaFormat)
        return std::nullopt;
    if (sps.chromaFormat == kChroma444 && !bits.ReadFlag(sps.separateColourPlanes))
        return std::nullopt;
    // A zero dimension or one above 65535 rejects the SPS. The cap keeps the CTB count below
    // small: at most 1024 * 1024 with 64-sample CTBs.
    if (!bits.ReadUe(sps.width) || !bits.ReadUe(sps.height) || sps.width == 0 || sps.height == 0 ||
        sps.width > kMaxPictureDimension || sps.height > kMaxPictureDimension || !bits.ReadFlag(conformanceWindow))
        return std::nullopt;
    if (conformanceWindow && (!bits.ReadUe(sps.cropLeft) || !bits.ReadUe(sps.cropRight) || !bits.ReadUe(sps.cropTop) ||
                              !bits.ReadUe(sps.cropBottom)))
        return std::nullopt;
    uint32_t unused;
    uint32_t log2PocLsbMinus4;
    // Bit depths, then log2_max_pic_order_cnt_lsb_minus4.
    if (!bits.ReadUe(unused) || !bits.ReadUe(unused) || !bits.ReadUe(log2PocLsbMinus4) ||
        !bits.ReadFlag(subLayerOrderingInfo))
        return std::nullopt;
    // Each entry holds three ue fields. They are coded for every sub-layer when the flag is set
    // and only once otherwise, so the flag with maxSubLayersMinus1 of 2 reads 9 values.
    const uint32_t orderingEntries = subLayerOrderingInfo ? maxSubLayersMinus1 + 1 : 1;
    for (uint32_t i = 0; i < orderingEntries * 3; ++i) {
        if (!bits.ReadUe(unused))
            return std::nullopt;
    }
    uint32_t log2MinCbMinus3, log2DiffMaxMin;
    if (!bits.ReadUe(log2MinCbMinus3) || !bits.ReadUe(log2DiffMaxMin) || log2MinCbMinus3 > kMaxLog2MinCbSizeMinus3 ||
        log2DiffMaxMin > kMaxCtbLog2)
        return std::nullopt;
    // Example: log2MinCbMinus3 of 0 and log2DiffMaxMin of 3 give 0 + 3 + 3 = 6, a 64-sample CTB;
    // any sum above 6 rejects the SPS.
    const uint32_t ctbLog2 = log2MinCbMinus3 + kMinCbLog2Offset + log2DiffMaxMin;
    if (ctbLog2 > kMaxCtbLog2)
        return std::nullopt;
    const uint64_t ctb = uint64_t{1} << ctbLog2;
    // Each dimension rounds up to whole CTBs before the multiply, done in 64 bits.
    const uint64_t ctbs = ((sps.width + ctb - 1) / ctb) * ((sps.height + ctb - 1) / ctb);
    // Worked example: 1920x1080 with 64-sample CTBs gives 30 * 17 = 510, and bit_width(509) = 9
    // bits. A picture of one CTB needs no address bits.
    sps.sliceAddressBits = ctbs <= 1 ? 0u : static_cast<unsigned>(std::bit_width(ctbs - 1));
    // Slices need nothing further: a tail that cannot be read only costs the limits.
    const HevcSpsTailContext tail{maxSubLayersMinus1, uint64_t{log2PocLsbMinus4} + kPocLsbLog2Offset};
    if (const std::optional<DeclaredLimits> limits = ReadHevcSpsTailLimits(bits, tail))
        sps.limits = *limits;
    return sps;
}

namespace {

// Expects at least the two-byte header, which AddPps checks before calling. It reads the PPS id
// (at most 63), the SPS id (at most 15), the dependent-segment flag, output_flag_present_flag
// (kept nowhere) and the 3-bit count of extra slice header bits.
std::optional<std::pair<uint32_t, HevcPps>> ParsePps(std::span<const uint8_t> nal)
{
    BitReader bits(nal.subspan(hevc::kNalHeaderBytes), BitReader::Escapes::Remove);
    uint32_t id, spsId, extraBits;
    bool dependent, outputFlagPresent;
    if (!bits.ReadUe(id) || id > kMaxPpsId || !bits.ReadUe(spsId) || spsId > kMaxSpsId || !bits.ReadFlag(dependent) ||
        !bits.ReadFlag(outputFlagPresent) || !bits.ReadBits(3, extraBits))
        return std::nullopt;
    return std::pair{id, HevcPps{spsId, dependent, extraBits}};
}

// hvcC: 22 bytes of profile and format fields, the NAL size width in the low
// two bits of byte 21, then the arrays: type byte, unit count, and per unit a
// 16-bit size and the unit.
constexpr size_t kHvcCLengthByteOffset = 21;
constexpr uint8_t kLengthSizeMinusOneMask = 0x03;
constexpr uint8_t kArrayNalTypeMask = 0x3F;

} // namespace

void HevcParameterSets::AddSps(std::span<const uint8_t> nal)
{
    // ParseHevcSps checks the size and caps the id at 15, so the index always lies inside m_sps. A
    // unit that does not parse stores nothing.
    if (std::optional<HevcSps> sps = ParseHevcSps(nal))
        m_sps[sps->id] = *sps;
}

void HevcParameterSets::AddPps(std::span<const uint8_t> nal)
{
    if (nal.size() < hevc::kNalHeaderBytes)
        return;
    if (auto parsed = ParsePps(nal))
        m_pps[parsed->first] = parsed->second;
}

unsigned VisitHvcCUnits(std::span<const uint8_t> hvcC, const HvcCUnitVisitor& visit)
{
    ByteCursor c(hvcC);
    uint8_t lengthByte, arrayCount;
    if (!c.Skip(kHvcCLengthByteOffset) || !c.ReadU8(lengthByte))
        return 0;
    // Only the low two bits count: a byte of 0xFF gives 3 + 1 = 4-byte lengths.
    const unsigned lengthBytes = (lengthByte & kLengthSizeMinusOneMask) + 1u;
    // A record that ends right after the length byte still reports the width, with no units
    // visited.
    if (!c.ReadU8(arrayCount))
        return lengthBytes;
    for (uint8_t a = 0; a < arrayCount; ++a) {
        uint8_t typeByte;
        uint16_t unitCount;
        // A truncated array header ends the walk. Units already visited stay delivered, and the
        // width is returned as usual.
        if (!c.ReadU8(typeByte) || !c.ReadBe16(unitCount))
            break;
        // The type byte's top two bits are not part of the NAL type and are masked off.
        const uint8_t type = typeByte & kArrayNalTypeMask;
        for (uint16_t u = 0; u < unitCount; ++u) {
            uint16_t size;
            // The position is taken before the 16-bit size, so the unit starts two bytes later.
            // The subspan is taken only after Skip has succeeded over those bytes.
            const size_t at = c.Position();
            if (!c.ReadBe16(size) || !c.Skip(size))
                return lengthBytes;
            visit(type, hvcC.subspan(at + sizeof size, size));
        }
    }
    return lengthBytes;
}

unsigned HevcParameterSets::AddFromHvcC(std::span<const uint8_t> hvcC)
{
    // Only SPS and PPS units are added; every other type is passed over.
    return VisitHvcCUnits(hvcC, [this](uint8_t type, std::span<const uint8_t> unit) {
        if (type == hevc::kSpsType)
            AddSps(unit);
        else if (type == hevc::kPpsType)
            AddPps(unit);
    });
}

const HevcPps* HevcParameterSets::Pps(uint32_t id) const
{
    // An id out of range or never stored gives null. A non-null pointer refers into this object's
    // array.
    return id < kMaxPps && m_pps[id] ? &*m_pps[id] : nullptr;
}

const HevcSps* HevcParameterSets::Sps(uint32_t id) const
{
    return id < kMaxSps && m_sps[id] ? &*m_sps[id] : nullptr;
}
