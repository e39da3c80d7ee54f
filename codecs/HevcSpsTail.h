#pragma once

#include "codecs/BitReader.h"
#include "base/DeclaredLimits.h"

#include <cstdint>
#include <optional>

// The HEVC SPS fields after the luma coding block sizes: transform sizes,
// scaling lists, PCM, the short-term reference picture sets, the long-term
// ones and the VUI, read for the delivery limits its HRD parameters declare
// (the highest sub-layer's NAL schedule 0, else its VCL one). An empty
// DeclaredLimits without HRD parameters; none when cut short or out of range.
struct HevcSpsTailContext {
    unsigned maxSubLayersMinus1 = 0;
    uint64_t log2MaxPocLsb = 4; // log2_max_pic_order_cnt_lsb_minus4 + 4, as coded (checked here)
};

[[nodiscard]] std::optional<DeclaredLimits> ReadHevcSpsTailLimits(BitReader& bits, const HevcSpsTailContext& context);
