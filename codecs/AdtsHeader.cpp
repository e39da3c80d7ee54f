/*
 * Parses the fixed 7-byte ADTS header of an AAC frame with a BitReader, reading every field in
 * order. Only sync, layer, rate index, channel configuration, frame length and block count are
 * checked or kept.
 */
#include "codecs/AdtsHeader.h"

#include "codecs/BitReader.h"

#include <array>

namespace {

constexpr uint32_t kSyncWord = 0xFFF;
constexpr size_t kCrcBytes = 2;
constexpr uint32_t kSamplesPerBlock = 1024;

constexpr std::array<uint32_t, 13> kSampleRates = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                                   22050, 16000, 12000, 11025, 8000,  7350};
// channel_configuration 1..6 count their channels; 7 is 7.1; 0 leaves it to a
// program config element in the payload.
constexpr std::array<uint32_t, 8> kChannels = {0, 1, 2, 3, 4, 5, 6, 8};

} // namespace

std::optional<AudioFrameHeader> ReadAdtsHeader(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kAdtsHeaderBytes)
        return std::nullopt;
    BitReader bits(bytes.first(kAdtsHeaderBytes));
    uint32_t sync = 0, id = 0, layer = 0, protectionAbsent = 0, profile = 0, rateIndex = 0, privateBit = 0,
             channelConfig = 0, flags = 0, frameLength = 0, fullness = 0, blocks = 0;
    if (!bits.ReadBits(12, sync) || !bits.ReadBits(1, id) || !bits.ReadBits(2, layer) ||
        !bits.ReadBits(1, protectionAbsent) || !bits.ReadBits(2, profile) || !bits.ReadBits(4, rateIndex) ||
        !bits.ReadBits(1, privateBit) || !bits.ReadBits(3, channelConfig) || !bits.ReadBits(4, flags) ||
        !bits.ReadBits(13, frameLength) || !bits.ReadBits(11, fullness) || !bits.ReadBits(2, blocks))
        return std::nullopt;
    // frame_length counts the header and also the 2-byte CRC when protection_absent is 0. A frame
    // shorter than its own header is refused: with a CRC, any length below 9 fails.
    const size_t headerBytes = kAdtsHeaderBytes + (protectionAbsent ? 0 : kCrcBytes);
    if (sync != kSyncWord || layer != 0 || rateIndex >= kSampleRates.size() || frameLength < headerBytes)
        return std::nullopt;
    AudioFrameHeader h;
    h.codec = CodecId::Aac;
    h.bytes = frameLength;
    // number_of_raw_data_blocks is stored as one less than the count: 0 gives 1024 samples, 3
    // gives 4096.
    h.samples = kSamplesPerBlock * (blocks + 1);
    h.sampleRate = kSampleRates[rateIndex];
    // channelConfig has 3 bits, so it always indexes the 8 entries. Rate indexes 13 to 15 were
    // refused above.
    h.channels = kChannels[channelConfig];
    return h;
}
