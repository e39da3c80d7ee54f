#pragma once

#include "codecs/Codec.h"

#include <cstdint>
#include <optional>
#include <span>

// What an audio sample entry and its boxes say of the audio.
struct AudioSampleEntry {
    Codec codec;
    uint32_t sampleRate = 0, channels = 0;
    // Raw PCM's bytes of one sample of every channel; 0 for other codecs.
    uint64_t pcmFrameBytes = 0;
    // QuickTime's version 1 and 2 fields: the samples one packet of every
    // channel holds, and its bytes; 0 where the entry has none.
    uint32_t packetSamples = 0, packetBytes = 0;
    // MPEG-1 or MPEG-2 audio (named by an esds or .mp3): only its frames tell
    // MP2 from MP3, and its true rate and channels.
    bool mpegAudio = false;
    std::optional<uint32_t> maxBitRate; // btrt's maxBitrate, bit/s, where non-zero
};

// Reads the entry of `type` from its body (the bytes after its box header).
// `quickTimeFields`: the entry may carry QuickTime's version 1 or 2 fields
// (in a QuickTime file, or where the stsd is of version 0), where ISO's
// version 1 entry has none.
AudioSampleEntry ReadAudioSampleEntry(uint32_t type, std::span<const uint8_t> body, bool quickTimeFields);

// btrt: bufferSizeDB, maxBitrate and avgBitrate; none where the maximum is 0.
std::optional<uint32_t> ReadMaxBitRate(std::span<const uint8_t> btrt);
