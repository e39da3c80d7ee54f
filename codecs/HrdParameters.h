#pragma once

#include "codecs/BitReader.h"
#include "base/DeclaredLimits.h"

#include <optional>

// The hypothetical reference decoder parameters of an H.264 or HEVC sequence
// header's VUI, read as far as the first schedule (SchedSelIdx 0) of the
// set that counts. Each reader consumes the whole structure, so the caller
// can go on reading after it; none when it is cut short or out of range.

// H.264 hrd_parameters(): the schedule's bit rate and CPB size.
[[nodiscard]] std::optional<DeclaredLimits> ReadH264Hrd(BitReader& bits);

// HEVC hrd_parameters(commonInfPresentFlag, maxSubLayersMinus1) with its
// common part: the highest sub-layer's NAL schedule, or its VCL schedule
// where there is no NAL one. An empty DeclaredLimits when neither is present.
[[nodiscard]] std::optional<DeclaredLimits> ReadHevcHrd(BitReader& bits, unsigned maxSubLayersMinus1);

// Skips the fields H.264 and HEVC VUIs open with alike: aspect ratio,
// overscan, video signal type and chroma location. False when cut short.
[[nodiscard]] bool SkipVuiOpening(BitReader& bits);
