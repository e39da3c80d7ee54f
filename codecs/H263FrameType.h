#pragma once

#include "codecs/FrameType.h"

#include <cstdint>
#include <span>

// Sorenson H.263 (FLV's codec 2): the picture type of the picture header.
// `frame` is the FLV video tag's body after its first byte (frame type and
// codec id), so the picture start code opens it.
FrameTypeInfo ReadSorensonFrameType(std::span<const uint8_t> frame);

// H.263 with a baseline picture header (the five standard sizes); a header
// with the extended PTYPE reads as unknown.
FrameTypeInfo ReadH263FrameType(std::span<const uint8_t> frame);
