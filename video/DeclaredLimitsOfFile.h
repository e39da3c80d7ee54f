#pragma once

#include "codecs/Codec.h"
#include "base/Container.h"
#include "base/DeclaredLimits.h"
#include "base/ByteSource.h"
#include "video/FrameTypes.h"

#include <cstdint>
#include <optional>
#include <span>

// The limits an H.264 or HEVC stream's sequence parameter set declares: from
// the container's configuration record where it holds an SPS, else from the
// first bytes of frame 0 (one read of at most kSequenceLimitsFrameBytes)
// where its place is known. None for other codecs, or where neither holds
// an SPS that can be read.
std::optional<DeclaredLimits> ReadSequenceLimits(const ByteSource& file, Container container, const Codec& codec,
                                                 std::span<const uint8_t> codecConfig,
                                                 const std::optional<FramePlace>& firstFrame);

// `limits` with the HRD figures of `sequence`, where there are any; what the
// container declared itself (btrt) stays.
void AddSequenceLimits(DeclaredLimits& limits, const std::optional<DeclaredLimits>& sequence);
