#pragma once

#include "codecs/AudioFrameHeader.h"
#include "codecs/Codec.h"
#include "codecs/LatmHeader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Reads the frame headers of one audio stream whose frames follow each other
// with no container around them (ADTS, LOAS, MPEG audio, AC-3): each header
// tells where the next frame starts. The codec the container names picks the
// family: MPEG audio of any layer, AC-3 or E-AC-3 alike.
class AudioFrameReader {
public:
    explicit AudioFrameReader(CodecId codec) : m_codec(codec) {}

    // Whether the codec's frames are found here.
    static bool ReadsFramesOf(CodecId codec);
    // The bytes of a frame's start that give its size, and those that tell
    // all its header can.
    size_t SizeBytes() const;
    size_t HeaderBytes() const;

    // The frame at the start of `bytes` (the frame's first HeaderBytes(), or
    // fewer where the stream ends sooner); none where no frame starts there.
    std::optional<AudioFrameHeader> Read(std::span<const uint8_t> bytes);

private:
    CodecId m_codec;
    LatmFrames m_latm;
};
