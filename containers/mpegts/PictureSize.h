#pragma once

#include "codecs/Codec.h"

#include <cstdint>
#include <optional>
#include <span>

struct PictureSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The picture size as the first sequence header or parameter set among
// `bytes` gives it (cropping applied): an H.264 or HEVC SPS, an MPEG-1/2
// sequence header, an MPEG-4 video object layer. None when there is none, it
// is cut short, or the codec is another.
std::optional<PictureSize> FindPictureSize(CodecId codec, std::span<const uint8_t> bytes);
