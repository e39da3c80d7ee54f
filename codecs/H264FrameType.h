#pragma once

#include "codecs/FrameType.h"

#include <cstdint>
#include <span>

// The NAL size width of a length-prefixed H.264 stream from its avcC record,
// or 0 when the record is too short or names an impossible width.
unsigned H264NalLengthBytes(std::span<const uint8_t> avcC);

// The type of an H.264 frame from its first slice: the NAL units before it
// (delimiters, SEI, parameter sets) are passed over.
FrameTypeInfo ReadH264FrameType(std::span<const uint8_t> frame, NalFraming framing, unsigned nalLengthBytes);
