#pragma once

#include "codecs/Codec.h"

#include <array>
#include <cstdint>
#include <optional>

// What an MPEG-1 or MPEG-2 audio frame header tells: layer III is MP3, layers
// I and II go as MP2; the rate and the channels (one for mono, else two).
// None where the four bytes are no frame header.
struct MpegAudioFormat {
    CodecId codec = CodecId::Mp3;
    uint32_t sampleRate = 0;
    uint32_t channels = 0;
};
constexpr size_t kMpegAudioHeaderBytes = 4;
std::optional<MpegAudioFormat> ReadMpegAudioHeader(const std::array<uint8_t, kMpegAudioHeaderBytes>& header);
