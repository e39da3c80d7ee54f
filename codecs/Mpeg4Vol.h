#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The start codes of MPEG-4 visual's video object layer headers.
constexpr uint8_t kFirstMpeg4VolCode = 0x20;
constexpr uint8_t kLastMpeg4VolCode = 0x2F;

// What a video object layer header says that is read here: the width of
// vop_time_increment (at least one bit) and, for a rectangular layer, the
// picture size (0 × 0 where the layer is not rectangular or the header ends
// before it).
struct Mpeg4Vol {
    unsigned timeIncrementBits = 1;
    uint32_t width = 0, height = 0;
};

// The header's payload after its start code; none where it ends before
// vop_time_increment_resolution, or that is 0.
std::optional<Mpeg4Vol> ParseMpeg4Vol(std::span<const uint8_t> payload);
