#pragma once

#include "base/TimeBase.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// What a script tag's onMetaData says of the video: the picture size and the
// nominal frame rate, each 0 (unknown) where it is missing or not believable.
struct FlvMetadata {
    int32_t width = 0, height = 0;
    FrameRate rate;
};

// The most bytes of a script tag read for its metadata. Writers put the
// picture size and rate near the front; what follows (a keyframe table) is
// not needed.
constexpr size_t kMaxMetadataBytes = 64 * 1024;

// Reads a script tag's data. None when it is not onMetaData; a property list
// damaged part way keeps what was read before the damage.
std::optional<FlvMetadata> ParseOnMetaData(std::span<const uint8_t> script);

// A rate stated as a number of frames a second: whole rates and the
// 1000/1001 family (29.97...) are kept exactly; any other is unknown.
FrameRate NominalRateFrom(double framesPerSecond);
