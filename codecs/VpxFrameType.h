#pragma once

#include "codecs/FrameType.h"

#include <cstddef>
#include <cstdint>
#include <span>

// VP8: bit 0 of the frame tag (0 for a key frame). A frame that is not shown
// (an alternate reference) is still a coded picture and reads as its type.
FrameTypeInfo ReadVp8FrameType(std::span<const uint8_t> frame);

// VP9: the type of the first shown frame of the packet.
//
// A packet is one frame or a superframe: frames one after another, with an
// index of their sizes at the packet's end. The first frame starts the
// packet; when it is shown (the usual case, and always so for a lone shown
// frame) its header settles the type and `frameTail` is not needed. When it is
// hidden (an alternate reference sent with the next shown frame), the index
// in `frameTail` (the packet's last bytes, up to kVp9TailBytes) finds the
// later frames, and the first shown one whose header lies inside
// `frameStart` or `frameTail` gives the type; a lone hidden frame (no index)
// reads as its own type. Without a tail, or when the shown frame's header lies
// in neither span, the type is unknown.
//
// A frame that shows an earlier one (show_existing_frame) codes no picture of
// its own and reads as unknown: the repeated frame's type is known only to a
// reader that saw every frame before it in order.
FrameTypeInfo ReadVp9FrameType(std::span<const uint8_t> frameStart, std::span<const uint8_t> frameTail);

// Enough tail for a superframe index and the header of a shown frame after it.
constexpr size_t kVp9TailBytes = 512;
