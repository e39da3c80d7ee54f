#pragma once

#include "base/DeclaredLimits.h"

#include <cstdint>
#include <optional>
#include <span>

// What this program reads of an H.264 sequence parameter set: the fields the
// picture size comes from, and the delivery limits its VUI declares.
struct H264Sps {
    uint32_t chromaFormat = 1; // 4:2:0 unless a high profile says otherwise
    bool separateColourPlanes = false;
    uint32_t widthMbsMinus1 = 0;
    uint32_t heightMapUnitsMinus1 = 0;
    bool frameMbsOnly = true;
    uint32_t cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;
    // The NAL HRD's first schedule, else the VCL HRD's; empty without either
    // or when the VUI is cut short.
    DeclaredLimits limits;
};

// A whole SPS NAL unit, header byte included, still escaped. None when the
// fields up to the cropping window cannot be read.
std::optional<H264Sps> ParseH264Sps(std::span<const uint8_t> nal);

namespace h264 {
constexpr uint8_t kNalTypeMask = 0x1F;
constexpr uint8_t kSpsType = 7;
} // namespace h264
