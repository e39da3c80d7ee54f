/*
 * Decodes the 4-byte MPEG audio frame header. It takes the version, layer, bit rate index,
 * sampling frequency index, padding bit and channel mode from fixed bit positions. The version and
 * layer select the bit rate table. The sample rate comes from the MPEG-1 table, shifted by
 * version. The layer and version together fix samples per frame and the formula for the frame's
 * size in bytes.
 */
#include "codecs/MpegAudioHeader.h"

#include <array>

namespace {

enum Version : uint8_t { kMpeg25 = 0, kReservedVersion = 1, kMpeg2 = 2, kMpeg1 = 3 };
enum Layer : uint8_t { kReservedLayer = 0, kLayer3 = 1, kLayer2 = 2, kLayer1 = 3 };

constexpr uint8_t kFreeFormat = 0, kBadBitRate = 15, kReservedRate = 3, kMonoMode = 3;

// kbit/s by bitrate_index 1..14.
using BitRates = std::array<uint16_t, 14>;
constexpr BitRates kMpeg1Layer1 = {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
constexpr BitRates kMpeg1Layer2 = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr BitRates kMpeg1Layer3 = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr BitRates kMpeg2Layer1 = {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256};
constexpr BitRates kMpeg2Layers2And3 = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

constexpr std::array<uint32_t, 3> kMpeg1Rates = {44100, 48000, 32000};

const BitRates& BitRatesOf(uint8_t version, uint8_t layer)
{
    if (version == kMpeg1)
        return layer == kLayer1 ? kMpeg1Layer1 : layer == kLayer2 ? kMpeg1Layer2 : kMpeg1Layer3;
    return layer == kLayer1 ? kMpeg2Layer1 : kMpeg2Layers2And3;
}

} // namespace

std::optional<AudioFrameHeader> ReadMpegAudioHeader(std::span<const uint8_t> bytes)
{
    // The sync is 11 set bits: all of byte 0 and the top three bits of byte 1.
    if (bytes.size() < kMpegAudioHeaderBytes || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const auto version = static_cast<uint8_t>(bytes[1] >> 3 & 0x03);
    const auto layer = static_cast<uint8_t>(bytes[1] >> 1 & 0x03);
    const auto bitRateIndex = static_cast<uint8_t>(bytes[2] >> 4);
    const auto rateIndex = static_cast<uint8_t>(bytes[2] >> 2 & 0x03);
    const uint32_t padding = bytes[2] >> 1 & 0x01;
    const auto mode = static_cast<uint8_t>(bytes[3] >> 6);
    // Free format (index 0) has no size in the header, and index 15 is not a rate. Both give none.
    if (version == kReservedVersion || layer == kReservedLayer || bitRateIndex == kFreeFormat ||
        bitRateIndex == kBadBitRate || rateIndex == kReservedRate)
        return std::nullopt;

    // MPEG-2 halves MPEG-1's rates, MPEG-2.5 quarters them.
    const uint32_t sampleRate = kMpeg1Rates[rateIndex] >> (version == kMpeg1 ? 0 : version == kMpeg2 ? 1 : 2);
    // Indices 1 to 14 map to table entries 0 to 13.
    const uint32_t bitRate = 1000u * BitRatesOf(version, layer)[bitRateIndex - 1];
    AudioFrameHeader h;
    h.sampleRate = sampleRate;
    // Only mode 3 is single channel. Stereo, joint stereo and dual channel all count as 2.
    h.channels = mode == kMonoMode ? 1 : 2;
    if (layer == kLayer1) {
        // Four-byte slots of 32 bits each.
        h.codec = CodecId::Mp1;
        h.samples = 384;
        // For example, 128 kbit/s at 44100 Hz without padding gives 12 × 128000 / 44100 = 34
        // (truncated), × 4 = 136 bytes.
        h.bytes = (12 * bitRate / sampleRate + padding) * 4;
    } else {
        // Layer III of MPEG-2 and 2.5 codes half the samples a frame.
        const bool halfFrame = layer == kLayer3 && version != kMpeg1;
        h.codec = layer == kLayer2 ? CodecId::Mp2 : CodecId::Mp3;
        h.samples = halfFrame ? 576 : 1152;
        // Integer division truncates. For example, MPEG-1 Layer III at 128 kbit/s and 44100 Hz
        // with padding gives 144 × 128000 / 44100 = 417, + 1 = 418 bytes.
        h.bytes = (halfFrame ? 72 : 144) * bitRate / sampleRate + padding;
    }
    return h;
}
