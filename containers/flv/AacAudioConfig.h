#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// What an AAC AudioSpecificConfig says of the sound a decoder gives: the
// sampling rate (SBR's output rate where SBR is signalled) and the channels
// (0 where only a program config element tells them).
struct AacAudioFormat {
    uint32_t sampleRate = 0;
    uint32_t channels = 0;
};

// The AudioSpecificConfig is a few bytes; a program config element makes it a
// few dozen. Bytes past this are not read.
constexpr size_t kMaxAacConfigBytes = 64;

// Reads the config's object type, rate and channel configuration, and SBR
// signalled explicitly (object types 5 and 29) or by the backward-compatible
// extension after the core's config. None when the bytes end before the
// channel configuration, or the rate index is a reserved one.
std::optional<AacAudioFormat> ReadAacAudioConfig(std::span<const uint8_t> config);
