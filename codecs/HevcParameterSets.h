#pragma once

#include "base/DeclaredLimits.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// What a slice segment header needs from an HEVC sequence parameter set, and
// the delivery limits its VUI declares.
struct HevcSps {
    uint32_t id = 0;
    uint32_t chromaFormat = 1;
    bool separateColourPlanes = false;
    // The coded picture in luma samples, and the conformance window's offsets
    // (in chroma units) that crop it.
    uint32_t width = 0, height = 0;
    uint32_t cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;
    unsigned sliceAddressBits = 0; // Ceil(Log2(PicSizeInCtbsY))
    // The highest sub-layer's NAL HRD schedule 0, else its VCL one; empty
    // without either or when the fields before them are cut short.
    DeclaredLimits limits;
};

// A whole SPS NAL unit, header included, still escaped; none when the fields
// up to the coding block sizes cannot be read.
std::optional<HevcSps> ParseHevcSps(std::span<const uint8_t> nal);

// What a slice segment header needs from an HEVC picture parameter set.
struct HevcPps {
    unsigned spsId = 0;
    bool dependentSliceSegmentsEnabled = false;
    unsigned extraSliceHeaderBits = 0;
};

// Calls `visit` with each unit of an hvcC record's arrays (the array's NAL
// type, the whole unit) in stored order; returns the NAL size width the
// record names, or 0 when the record is too short to say.
using HvcCUnitVisitor = std::function<void(uint8_t nalType, std::span<const uint8_t> unit)>;
unsigned VisitHvcCUnits(std::span<const uint8_t> hvcC, const HvcCUnitVisitor& visit);

// The SPS and PPS of one HEVC stream, by id, as far as slice headers need
// them; later sets of the same id replace earlier ones, and a set that cannot
// be read leaves its slot empty (its slices then read as unknown).
class HevcParameterSets {
public:
    // A whole SPS or PPS NAL unit, header included, still escaped.
    void AddSps(std::span<const uint8_t> nal);
    void AddPps(std::span<const uint8_t> nal);
    // The arrays of an hvcC record; returns the NAL size width it names, or 0
    // when the record is too short to say.
    unsigned AddFromHvcC(std::span<const uint8_t> hvcC);

    const HevcPps* Pps(uint32_t id) const;
    const HevcSps* Sps(uint32_t id) const;

private:
    static constexpr size_t kMaxSps = 16;
    static constexpr size_t kMaxPps = 64;
    std::array<std::optional<HevcSps>, kMaxSps> m_sps;
    std::array<std::optional<HevcPps>, kMaxPps> m_pps;
};

// HEVC NAL unit types this reader names.
namespace hevc {
constexpr uint8_t kLastVclType = 31;
constexpr uint8_t kLastSliceType = 21;
constexpr uint8_t kFirstIrapType = 16;
constexpr uint8_t kLastIrapType = 23;
constexpr uint8_t kSpsType = 33;
constexpr uint8_t kPpsType = 34;
constexpr size_t kNalHeaderBytes = 2;

inline uint8_t NalType(std::span<const uint8_t> nal)
{
    return static_cast<uint8_t>((nal[0] >> 1) & 0x3F);
}
inline uint8_t LayerId(std::span<const uint8_t> nal)
{
    return static_cast<uint8_t>(((nal[0] & 0x01) << 5) | (nal[1] >> 3));
}
} // namespace hevc
