#pragma once

#include "codecs/Codec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// What the first bytes of a video tag's data say: the codec, whether a coded
// picture follows and where it starts.
struct FlvVideoHeader {
    Codec codec;
    bool picture = false; // false for sequence headers, ends, metadata and commands
    bool key = false;
    uint32_t headerBytes = 0; // the bytes in front of the coded picture
    // Where the bytes a frame's type is read from start: the coded picture,
    // except VP6's, whose reader skips the size adjustment itself.
    uint32_t typedFrom = 0;
    // The body after the header is the decoder configuration record (avcC,
    // hvcC or av1C).
    bool configRecord = false;
    int32_t compositionOffset = 0; // presentation minus decode time, in milliseconds
    bool hasCompositionOffset = false;
};

// The most bytes a video header takes: an extended header with a composition
// time (first byte, four-character code, signed 24-bit offset).
constexpr size_t kMaxVideoHeaderBytes = 8;

// Reads the header from the first bytes of a video tag's data (all of them,
// or kMaxVideoHeaderBytes of them when there are more). None when they are
// too few to hold the header their first byte announces.
std::optional<FlvVideoHeader> ParseVideoHeader(std::span<const uint8_t> head);
