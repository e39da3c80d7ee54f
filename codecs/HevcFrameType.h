#pragma once

#include "codecs/FrameType.h"
#include "codecs/HevcParameterSets.h"

#include <cstdint>
#include <span>

// The type of an HEVC frame from its first slice segment of the base layer.
// Parameter sets met before it are added to `sets` (the slice header needs
// the PPS, and the SPS when the segment is not the picture's first).
FrameTypeInfo ReadHevcFrameType(std::span<const uint8_t> frame, NalFraming framing, unsigned nalLengthBytes,
                                HevcParameterSets& sets);
