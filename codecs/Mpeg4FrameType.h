#pragma once

#include "codecs/FrameType.h"

#include <cstdint>
#include <optional>
#include <span>

// MPEG-4 visual (DivX, Xvid, FMP4): the type of a frame's first VOP. Reading
// vop_coded needs the width of vop_time_increment, which the video object
// layer header gives; the reader remembers the last one met, in the codec
// configuration or in band. Until one is met every frame reads as unknown, as
// a VOP that codes nothing (the placeholder a packed stream leaves for a B
// frame sent early) cannot be told apart from a coded one.
class Mpeg4FrameTypes {
public:
    explicit Mpeg4FrameTypes(std::span<const uint8_t> codecConfig);
    FrameTypeInfo Read(std::span<const uint8_t> frame);

private:
    // Scans start codes, remembering VOL headers, up to the first VOP.
    FrameTypeInfo Scan(std::span<const uint8_t> bytes);

    std::optional<unsigned> m_timeIncrementBits;
};
