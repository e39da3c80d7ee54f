/*
 * Reads the header of one LOAS frame carrying AAC in LATM. Read checks the 11-bit sync word and
 * takes the 13-bit length, which gives the frame's size. It then passes the rest of the frame to
 * ReadMuxConfig. ReadMuxConfig parses StreamMuxConfig and the start of AudioSpecificConfig into a
 * sample rate, a channel count and samples per frame. The result is kept in m_format, so a frame
 * whose configuration is not read here reports the one read from an earlier frame.
 */
#include "codecs/LatmHeader.h"

#include "codecs/BitReader.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kSyncWord = 0x2B7;
constexpr uint32_t kEscapedObjectType = 31, kEscapedRate = 15;
constexpr uint32_t kLongFrame = 1024, kShortFrame = 960;

constexpr std::array<uint32_t, 13> kSampleRates = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                                   22050, 16000, 12000, 11025, 8000,  7350};
constexpr std::array<uint32_t, 8> kChannels = {0, 1, 2, 3, 4, 5, 6, 8};

// LatmGetValue: a count of bytes less one, then that many bytes.
bool ReadLatmValue(BitReader& bits, uint32_t& value)
{
    // The 2-bit count is the number of bytes less one, and the bytes are joined big-endian. For
    // example, a count of 1 followed by bytes 01 20 gives 0x0120 = 288. At most four bytes are
    // read, so the value always fits in 32 bits.
    uint32_t extraBytes = 0;
    if (!bits.ReadBits(2, extraBytes))
        return false;
    uint32_t byte = 0;
    value = 0;
    for (uint32_t i = 0; i <= extraBytes; ++i) {
        if (!bits.ReadBits(8, byte))
            return false;
        value = value << 8 | byte;
    }
    return true;
}

// Object types whose GASpecificConfig starts with frameLengthFlag.
bool HasGaSpecificConfig(uint32_t objectType)
{
    switch (objectType) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 17:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23: return true;
    default: return false;
    }
}

} // namespace

std::optional<LatmFrames::Format> LatmFrames::ReadMuxConfig(std::span<const uint8_t> payload)
{
    BitReader bits(payload);
    uint32_t useSame = 0, version = 0, versionA = 0, fullness = 0, sameFraming = 0, subFrames = 0, programs = 0,
             layers = 0;
    // A frame with useSameStreamMux set yields none here, and Read then keeps the format it
    // already holds.
    if (!bits.ReadBits(1, useSame) || useSame != 0 || !bits.ReadBits(1, version))
        return std::nullopt;
    // Only audioMuxVersionA 0 is read. taraBufferFullness is read past and not used.
    if (version == 1 && (!bits.ReadBits(1, versionA) || versionA != 0 || !ReadLatmValue(bits, fullness)))
        return std::nullopt;
    // numProgram and numLayer hold counts less one, so 0 means a single program and a single
    // layer. numSubFrames is also stored less one and feeds the sample count below.
    if (!bits.ReadBits(1, sameFraming) || !bits.ReadBits(6, subFrames) || !bits.ReadBits(4, programs) ||
        !bits.ReadBits(3, layers) || programs != 0 || layers != 0)
        return std::nullopt;
    uint32_t configBits = 0;
    // For version 1, the AudioSpecificConfig's length in bits comes first. It is read past.
    if (version == 1 && !ReadLatmValue(bits, configBits))
        return std::nullopt;
    // AudioSpecificConfig.
    uint32_t objectType = 0, rateIndex = 0, rate = 0, channelConfig = 0, frameLengthFlag = 0;
    if (!bits.ReadBits(5, objectType))
        return std::nullopt;
    if (objectType == kEscapedObjectType) {
        uint32_t extension = 0;
        if (!bits.ReadBits(6, extension))
            return std::nullopt;
        // An escaped object type continues in 6 more bits. For example, an extension of 10 gives
        // object type 42.
        objectType = 32 + extension;
    }
    if (!bits.ReadBits(4, rateIndex))
        return std::nullopt;
    // Index 15 means the rate follows as 24 explicit bits. Indices 13 and 14 leave the rate at 0,
    // which the next check rejects.
    if (rateIndex == kEscapedRate) {
        if (!bits.ReadBits(24, rate))
            return std::nullopt;
    } else if (rateIndex < kSampleRates.size()) {
        rate = kSampleRates[rateIndex];
    }
    if (rate == 0 || !bits.ReadBits(4, channelConfig))
        return std::nullopt;
    // For any other object type, frameLengthFlag stays 0, so the frame counts 1024 samples.
    if (HasGaSpecificConfig(objectType) && !bits.ReadBits(1, frameLengthFlag))
        return std::nullopt;
    Format format;
    format.sampleRate = rate;
    // Configuration 7 maps to 8 channels. Configuration 0 and any value past 7 give 0.
    format.channels = channelConfig < kChannels.size() ? kChannels[channelConfig] : 0;
    // For example, numSubFrames 0 with the flag clear gives 1 × 1024 = 1024 samples. numSubFrames
    // 1 with the flag set gives 2 × 960 = 1920.
    format.samples = (subFrames + 1) * (frameLengthFlag != 0 ? kShortFrame : kLongFrame);
    return format;
}

std::optional<AudioFrameHeader> LatmFrames::Read(std::span<const uint8_t> bytes)
{
    BitReader bits(bytes);
    uint32_t sync = 0, length = 0;
    if (!bits.ReadBits(11, sync) || sync != kSyncWord || !bits.ReadBits(13, length))
        return std::nullopt;
    AudioFrameHeader h;
    h.codec = CodecId::AacLatm;
    // The sync word and length take 3 bytes, and the length counts the bytes after them. For
    // example, a length of 200 makes a 203-byte frame.
    h.bytes = static_cast<uint32_t>(kLoasSyncBytes) + length;
    // The payload is cut to the bytes given when they are fewer than the frame's size. The 24 bits
    // already read ensure there are at least 3 bytes.
    const std::span<const uint8_t> payload =
        bytes.subspan(kLoasSyncBytes, std::min<size_t>(bytes.size(), h.bytes) - kLoasSyncBytes);
    // If the configuration cannot be read, m_format stays as it was: 0 before any configuration,
    // otherwise the last one read.
    if (const std::optional<Format> format = ReadMuxConfig(payload))
        m_format = *format;
    h.sampleRate = m_format.sampleRate;
    h.channels = m_format.channels;
    h.samples = m_format.samples;
    return h;
}
