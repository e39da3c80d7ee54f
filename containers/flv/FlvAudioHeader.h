#pragma once

#include "codecs/Codec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// What the first bytes of an audio tag's data say: the codec, the sound's
// rate and channels as the flags give them, and where the packet starts.
struct FlvAudioHeader {
    Codec codec;
    // The rate and channels a decoder gives: the flags', except where the
    // format fixes them (Nellymoser's 8 and 16 kHz forms and its one
    // channel, G.711's 8 kHz, Speex's 16 kHz, MP3's 8 kHz form). AAC's own
    // config, which a sequence header carries, says better.
    uint32_t sampleRate = 0, channels = 0;
    uint32_t headerBytes = 0; // the bytes in front of the packet
    // AAC's sequence header: its body is the AudioSpecificConfig, no packet.
    bool configRecord = false;
};

// The most bytes an audio header takes: the flags and AAC's packet type.
constexpr size_t kMaxAudioHeaderBytes = 2;

// Reads the header from the first bytes of an audio tag's data (all of them,
// or kMaxAudioHeaderBytes of them when there are more). None when they are
// too few to hold the header their first byte announces.
std::optional<FlvAudioHeader> ParseAudioHeader(std::span<const uint8_t> head);
