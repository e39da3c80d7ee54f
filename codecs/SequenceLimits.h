#pragma once

#include "codecs/FrameType.h"
#include "codecs/Codec.h"
#include "base/DeclaredLimits.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The delivery limits an H.264 or HEVC stream declares in its sequence
// parameter set (the HRD's bit rate and buffer; see H264Sps.h and
// HevcParameterSets.h), from the first SPS that can be read.

// How much of frame 0 a caller reads where the SPS travels in band: the
// parameter sets come first in a stream's first frame.
constexpr size_t kSequenceLimitsFrameBytes = 4096;

// The limits of the first SPS of an avcC or hvcC record; none for other
// codecs or when the record holds no SPS that can be read (the SPS then
// travels in band).
std::optional<DeclaredLimits> SequenceLimitsFromConfig(CodecId codec, std::span<const uint8_t> codecConfig);

// The limits of the first SPS among a frame's first NAL units. Length-prefixed
// frames take the size width from the record, or four bytes without one.
std::optional<DeclaredLimits> SequenceLimitsFromFrame(CodecId codec, std::span<const uint8_t> codecConfig,
                                                      std::span<const uint8_t> frameStart, NalFraming framing);

// The codecs whose sequence header can declare limits.
bool DeclaresSequenceLimits(CodecId codec);
