#pragma once

#include <cstdint>
#include <optional>
#include <span>

// What an AAC AudioSpecificConfig (the esds's decoder specific information)
// tells of the audio a decoder gives out: the sample rate, the SBR
// extension's where one is signalled, and the channels, two where parametric
// stereo is signalled over one. 0 where it does not say; none where the
// config is too short to hold its first fields.
struct AacFormat {
    uint32_t sampleRate = 0;
    uint32_t channels = 0;
};
std::optional<AacFormat> ReadAudioSpecificConfig(std::span<const uint8_t> config);
