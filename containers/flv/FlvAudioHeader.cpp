/*
 * Turns the first byte of an FLV audio tag's data, and for AAC the second, into a codec, rate,
 * channel count and header length. The flags byte packs the sound format in its upper four bits, a
 * two-bit rate index, a sample-size bit and a stereo bit. CodecOf maps the format and sample size
 * to a codec, and RateOf takes the rate from the flags unless the format fixes one. Only AAC reads
 * a second byte, its packet type.
 */
#include "containers/flv/FlvAudioHeader.h"

#include "base/ByteCursor.h"

#include <array>

namespace {

constexpr unsigned kFormatShift = 4;
constexpr unsigned kRateShift = 2;
constexpr uint8_t kRateMask = 0x03;
constexpr uint8_t kSixteenBitFlag = 0x02;
constexpr uint8_t kStereoFlag = 0x01;
// 5.5 kHz is 44.1 kHz over eight.
constexpr std::array<uint32_t, 4> kFlagRates = {5512, 11025, 22050, 44100};

// SoundFormat codes.
enum : uint8_t {
    kPcmPlatformEndian = 0, // the writer's byte order: in practice little-endian
    kAdpcm = 1,
    kMp3 = 2,
    kPcmLittleEndian = 3,
    kNellymoser16k = 4,
    kNellymoser8k = 5,
    kNellymoser = 6,
    kAlaw = 7,
    kMulaw = 8,
    kAac = 10,
    kSpeex = 11,
    kMp38k = 14,
};

constexpr uint8_t kAacSequenceHeader = 0;
constexpr uint32_t kG711Rate = 8000;
constexpr uint32_t kSpeexRate = 16000;
constexpr uint32_t kNellymoser16kRate = 16000;
constexpr uint32_t kNellymoser8kRate = 8000;
constexpr uint32_t kMp38kRate = 8000;

CodecId CodecOf(uint8_t format, bool sixteenBit)
{
    switch (format) {
    case kPcmPlatformEndian:
    // For the two PCM formats the sample-size bit picks signed 16-bit little-endian; without it
    // the samples are unsigned 8-bit.
    case kPcmLittleEndian: return sixteenBit ? CodecId::PcmS16Le : CodecId::PcmU8;
    case kAdpcm: return CodecId::AdpcmSwf;
    case kMp3:
    case kMp38k: return CodecId::Mp3;
    case kNellymoser16k:
    case kNellymoser8k:
    case kNellymoser: return CodecId::Nellymoser;
    case kAlaw: return CodecId::PcmAlaw;
    case kMulaw: return CodecId::PcmMulaw;
    case kAac: return CodecId::Aac;
    case kSpeex: return CodecId::Speex;
    default: return CodecId::Unknown;
    }
}

// flagRate is already masked to two bits by the caller, so the default branch always indexes
// inside kFlagRates.
uint32_t RateOf(uint8_t format, uint8_t flagRate)
{
    switch (format) {
    case kNellymoser16k: return kNellymoser16kRate;
    case kNellymoser8k: return kNellymoser8kRate;
    case kAlaw:
    case kMulaw: return kG711Rate;
    case kSpeex: return kSpeexRate;
    case kMp38k: return kMp38kRate;
    default: return kFlagRates[flagRate];
    }
}

} // namespace

std::optional<FlvAudioHeader> ParseAudioHeader(std::span<const uint8_t> head)
{
    ByteCursor cursor(head);
    uint8_t flags = 0;
    if (!cursor.ReadU8(flags))
        return std::nullopt;
    // Example: flags 0xAF give format 10 (AAC), rate bits (0xAF >> 2) & 3 = 3 for 44100 Hz, and
    // the 16-bit and stereo bits both set, so 2 channels.
    const auto format = static_cast<uint8_t>(flags >> kFormatShift);
    FlvAudioHeader h;
    h.codec.id = CodecOf(format, (flags & kSixteenBitFlag) != 0);
    h.sampleRate = RateOf(format, static_cast<uint8_t>((flags >> kRateShift) & kRateMask));
    // Nellymoser is mono whatever the flag says.
    const bool nellymoser = h.codec.id == CodecId::Nellymoser;
    h.channels = (flags & kStereoFlag) != 0 && !nellymoser ? 2 : 1;
    h.headerBytes = 1;
    // Every other format's header is the one flags byte.
    if (format != kAac)
        return h;
    uint8_t packetType = 0;
    // An AAC tag with only its flags byte cannot say whether it is a config or sound, so it yields
    // none.
    if (!cursor.ReadU8(packetType))
        return std::nullopt;
    ++h.headerBytes;
    // Any packet type but 0 is taken as a sound packet.
    h.configRecord = packetType == kAacSequenceHeader;
    return h;
}
