/*
 * Finds the slice type of an HEVC frame by walking its NAL units, adding SPS and PPS units to the
 * shared HevcParameterSets as they appear, and reading the slice segment header of the first
 * base-layer VCL unit. ReadSliceSegment needs the PPS for the segment flags and extra bits, and
 * the SPS for the slice address width. So parameter sets must be added before the slice that
 * refers to them. A missing set or a short header yields an empty FrameTypeInfo.
 */
#include "codecs/HevcFrameType.h"

#include "codecs/BitReader.h"
#include "codecs/NalUnits.h"

namespace {

constexpr uint32_t kSliceB = 0;
constexpr uint32_t kSliceP = 1;
constexpr uint32_t kSliceI = 2;

FrameTypeInfo ReadSliceSegment(std::span<const uint8_t> nal, const HevcParameterSets& sets)
{
    const uint8_t nalType = hevc::NalType(nal);
    // An IRAP picture holds I slices only.
    if (nalType >= hevc::kFirstIrapType && nalType <= hevc::kLastIrapType)
        return {FrameType::I, true};
    // Types 22 to 31 are VCL but are not read as slices here, so they come back unknown.
    if (nalType > hevc::kLastSliceType)
        return {};
    BitReader bits(nal.subspan(hevc::kNalHeaderBytes), BitReader::Escapes::Remove);
    bool firstInPicture;
    uint32_t ppsId;
    // These are first_slice_segment_in_pic_flag, then slice_pic_parameter_set_id. IRAP types,
    // which code an extra flag between the two, have already returned.
    if (!bits.ReadFlag(firstInPicture) || !bits.ReadUe(ppsId))
        return {};
    const HevcPps* pps = sets.Pps(ppsId);
    if (!pps)
        return {};
    if (!firstInPicture) {
        bool dependent = false;
        if (pps->dependentSliceSegmentsEnabled && !bits.ReadFlag(dependent))
            return {};
        const HevcSps* sps = sets.Sps(pps->spsId);
        uint32_t address;
        // The address is read only to get past it. Its width comes from the SPS, for example 9
        // bits for a 1920x1080 picture with 64-sample CTBs.
        if (!sps || !bits.ReadBits(sps->sliceAddressBits, address))
            return {};
        // A dependent segment takes its type from a segment we have not seen.
        if (dependent)
            return {};
    }
    uint32_t sliceType;
    // The slice_reserved_flag bits sit between the address and slice_type.
    if (!bits.Skip(pps->extraSliceHeaderBits) || !bits.ReadUe(sliceType))
        return {};
    switch (sliceType) {
    case kSliceB: return {FrameType::B, false};
    case kSliceP: return {FrameType::P, false};
    case kSliceI: return {FrameType::I, false};
    default: return {};
    }
}

} // namespace

FrameTypeInfo ReadHevcFrameType(std::span<const uint8_t> frame, NalFraming framing, unsigned nalLengthBytes,
                                HevcParameterSets& sets)
{
    NalWalker walker(frame, framing, nalLengthBytes);
    std::span<const uint8_t> nal;
    while (walker.Next(nal)) {
        // Other layers number their parameter sets apart; their slices follow
        // the base layer's.
        if (nal.size() < hevc::kNalHeaderBytes || hevc::LayerId(nal) != 0)
            continue;
        const uint8_t nalType = hevc::NalType(nal);
        if (nalType == hevc::kSpsType)
            sets.AddSps(nal);
        else if (nalType == hevc::kPpsType)
            sets.AddPps(nal);
        else if (nalType <= hevc::kLastVclType)
            return ReadSliceSegment(nal, sets);
    }
    // A frame with no base-layer VCL unit reads as unknown.
    return {};
}
