#pragma once

#include "codecs/FrameType.h"

#include <cstdint>
#include <span>

// MPEG-1 and MPEG-2 video: picture_coding_type of the frame's first picture
// header (sequence and GOP headers before it are passed over).
FrameTypeInfo ReadMpegVideoFrameType(std::span<const uint8_t> frame);
