#pragma once

#include "codecs/FrameType.h"

#include <cstddef>
#include <cstdint>
#include <span>

// VP6 in FLV: `frame` is the video tag's body after its first byte (frame type
// and codec id). For VP6 (codec 4) byte 0 is the size adjustment and the VP6
// frame starts at byte 1; for VP6 with alpha (codec 5) bytes 1 to 3 hold the
// offset of the alpha data and the frame starts at byte 4. The top bit of the
// frame's first byte is 0 for an intra (key) frame.
FrameTypeInfo ReadVp6FrameType(std::span<const uint8_t> frame, bool withAlpha);

constexpr size_t kVp6FrameOffset = 1;
constexpr size_t kVp6AlphaFrameOffset = 4;
