/*
 * Checks four bytes for an MPEG audio frame header's sync bits and for usable version, layer and
 * rate fields, then derives the codec, sample rate and channel count from those bits alone.
 */
#include "containers/mp4/MpegAudioHeader.h"

namespace {

constexpr uint8_t kSyncByte = 0xFF, kSyncHighBits = 0xE0;
constexpr unsigned kVersionShift = 3, kLayerShift = 1, kRateShift = 2, kModeShift = 6;
constexpr uint8_t kTwoBits = 0x3;
constexpr uint8_t kMpeg25 = 0, kMpeg2 = 2, kMpeg1 = 3; // version ids; 1 is reserved
constexpr uint8_t kLayer3 = 1, kLayer2 = 2, kLayer1 = 3; // layer ids; 0 is reserved
constexpr uint8_t kReservedRate = 3;
constexpr uint8_t kMono = 3;
constexpr uint32_t kMpeg1Rates[] = {44100, 48000, 32000};

} // namespace

std::optional<MpegAudioFormat> ReadMpegAudioHeader(const std::array<uint8_t, kMpegAudioHeaderBytes>& header)
{
    // Version is bits 4-3 of the second byte, layer bits 2-1, and the rate index bits 3-2 of the
    // third byte.
    const uint8_t version = (header[1] >> kVersionShift) & kTwoBits;
    const uint8_t layer = (header[1] >> kLayerShift) & kTwoBits;
    const uint8_t rate = (header[2] >> kRateShift) & kTwoBits;
    if (header[0] != kSyncByte || (header[1] & kSyncHighBits) != kSyncHighBits ||
        (version != kMpeg1 && version != kMpeg2 && version != kMpeg25) ||
        (layer != kLayer1 && layer != kLayer2 && layer != kLayer3) || rate == kReservedRate)
        return std::nullopt;
    MpegAudioFormat format;
    format.codec = layer == kLayer3 ? CodecId::Mp3 : CodecId::Mp2;
    // MPEG-2 halves MPEG-1's rates, MPEG-2.5 quarters them.
    const unsigned halvings = version == kMpeg1 ? 0 : version == kMpeg2 ? 1 : 2;
    // The rate index picks an MPEG-1 rate: index 1 under MPEG-2 gives 48000 >> 1 = 24000, and
    // under MPEG-2.5 gives 12000.
    format.sampleRate = kMpeg1Rates[rate] >> halvings;
    // The channel mode is the top two bits of the fourth byte; only mode 3 counts as one channel.
    format.channels = ((header[3] >> kModeShift) & kTwoBits) == kMono ? 1 : 2;
    return format;
}
