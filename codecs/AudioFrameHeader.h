#pragma once

#include "codecs/Codec.h"

#include <cstdint>

// What the header of one compressed audio frame says: how many bytes the
// frame takes (its header included), how many samples it codes, and the
// stream's format as far as a header tells it.
struct AudioFrameHeader {
    CodecId codec = CodecId::Unknown; // the layer or bitstream id decides: mp1/mp2/mp3, ac3/eac3
    uint32_t bytes = 0;
    uint32_t samples = 0; // 0 where the header does not tell (LATM before its first configuration)
    uint32_t sampleRate = 0;
    uint32_t channels = 0; // 0 where the header leaves the layout to the payload
    // An E-AC-3 dependent substream: more channels of the frame before it,
    // not a frame of its own.
    bool extendsFrame = false;
    friend bool operator==(const AudioFrameHeader&, const AudioFrameHeader&) = default;
};
