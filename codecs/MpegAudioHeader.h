#pragma once

#include "codecs/AudioFrameHeader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

constexpr size_t kMpegAudioHeaderBytes = 4;

// The MPEG audio frame header (MPEG-1, MPEG-2 and MPEG-2.5, layers I to III)
// at the start of `bytes`: the layer names the codec (mp1, mp2, mp3), the
// bit rate, sampling frequency and padding give the frame's size. None where
// the bytes do not start a valid header, or the frame's size is not in it (a
// free-format stream).
std::optional<AudioFrameHeader> ReadMpegAudioHeader(std::span<const uint8_t> bytes);
