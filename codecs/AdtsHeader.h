#pragma once

#include "codecs/AudioFrameHeader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// An ADTS header without its CRC: the whole of what it says is in these bytes.
constexpr size_t kAdtsHeaderBytes = 7;

// The ADTS header (AAC's own framing) at the start of `bytes`: frame_length,
// the sampling frequency and channel configuration, and 1024 samples for each
// raw data block. None where the bytes do not start a valid header or hold
// fewer than kAdtsHeaderBytes.
std::optional<AudioFrameHeader> ReadAdtsHeader(std::span<const uint8_t> bytes);
