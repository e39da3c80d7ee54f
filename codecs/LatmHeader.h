#pragma once

#include "codecs/AudioFrameHeader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The LOAS sync word and frame length: all a frame's size needs.
constexpr size_t kLoasSyncBytes = 3;
// Enough for a StreamMuxConfig of one program and layer with its
// AudioSpecificConfig up to the frame length flag.
constexpr size_t kLatmHeaderBytes = 24;

// The frames of an AAC stream in LATM under LOAS sync words (MPEG-TS's
// stream type 0x11): each AudioSyncStream frame is 3 bytes and
// audioMuxLengthBytes. A frame may carry its StreamMuxConfig or use the one
// before it, so one reader per stream, given the frames in order.
class LatmFrames {
public:
    // The frame at the start of `bytes` (its first kLatmHeaderBytes, or all
    // of it when shorter). Sample rate, channels and samples come from the
    // last configuration read; 0 before any. None where the bytes do not
    // start a LOAS frame.
    std::optional<AudioFrameHeader> Read(std::span<const uint8_t> bytes);

private:
    struct Format {
        uint32_t sampleRate = 0, channels = 0, samples = 0;
    };
    // StreamMuxConfig, after useSameStreamMux; none for what is not read
    // here (several programs or layers, audioMuxVersionA).
    static std::optional<Format> ReadMuxConfig(std::span<const uint8_t> payload);

    Format m_format;
};
