#include "codecs/Ac3Header.h"

#include "codecs/BitReader.h"

#include <array>

namespace {

constexpr uint32_t kSyncWord = 0x0B77;
constexpr uint32_t kLastAc3Bsid = 10, kLastEac3Bsid = 16;
// bsid 9 and 10 are AC-3 at half and a quarter of the sampling frequency.
constexpr uint32_t kFullRateBsid = 8;
constexpr uint32_t kAc3Samples = 1536;
constexpr uint32_t kSamplesPerBlock = 256;
constexpr uint32_t kReservedCode = 3;
constexpr uint32_t kDependentStream = 1;

constexpr std::array<uint32_t, 3> kRates = {48000, 44100, 32000};
constexpr std::array<uint32_t, 3> kHalfRates = {24000, 22050, 16000};
constexpr std::array<uint32_t, 4> kBlocks = {1, 2, 3, 6};
// Full-bandwidth channels of each acmod (1+1, 1/0, 2/0, 3/0, 2/1, 3/1, 2/2, 3/2).
constexpr std::array<uint32_t, 8> kChannels = {2, 1, 2, 3, 3, 4, 4, 5};
// kbit/s of each pair of frmsizecod values.
constexpr std::array<uint32_t, 19> kBitRates = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                                192, 224, 256, 320, 384, 448, 512, 576, 640};

// A syncframe codes 1536 samples: its 16-bit words at 48 and 32 kHz are the
// bit rate's share of that time; at 44.1 kHz the share is not whole, and the
// odd frmsizecod adds the one word that keeps the rate.
uint32_t Ac3FrameBytes(uint32_t fscod, uint32_t frmsizecod)
{
    constexpr uint32_t kBitsPerWord = 16;
    const uint64_t bitsPerSecond = uint64_t{kBitRates[frmsizecod / 2]} * 1000;
    const uint64_t words = bitsPerSecond * kAc3Samples / kRates[fscod] / kBitsPerWord;
    return static_cast<uint32_t>((words + (fscod == 1 ? frmsizecod % 2 : 0)) * 2);
}

std::optional<AudioFrameHeader> ReadAc3(BitReader& bits, uint32_t bsid)
{
    uint32_t crc = 0, fscod = 0, frmsizecod = 0, bsidAgain = 0, bsmod = 0, acmod = 0, mixLevels = 0, lfeon = 0;
    if (!bits.ReadBits(16, crc) || !bits.ReadBits(2, fscod) || !bits.ReadBits(6, frmsizecod) ||
        !bits.ReadBits(5, bsidAgain) || !bits.ReadBits(3, bsmod) || !bits.ReadBits(3, acmod))
        return std::nullopt;
    if (fscod == kReservedCode || frmsizecod >= 2 * kBitRates.size())
        return std::nullopt;
    // cmixlev, surmixlev and dsurmod are there only for the layouts they mix.
    const unsigned mixBits =
        ((acmod & 1) != 0 && acmod != 1 ? 2 : 0) + ((acmod & 4) != 0 ? 2 : 0) + (acmod == 2 ? 2 : 0);
    if ((mixBits != 0 && !bits.ReadBits(mixBits, mixLevels)) || !bits.ReadBits(1, lfeon))
        return std::nullopt;
    AudioFrameHeader h;
    h.codec = CodecId::Ac3;
    h.bytes = Ac3FrameBytes(fscod, frmsizecod);
    h.samples = kAc3Samples;
    h.sampleRate = kRates[fscod] >> (bsid > kFullRateBsid ? bsid - kFullRateBsid : 0);
    h.channels = kChannels[acmod] + lfeon;
    return h;
}

std::optional<AudioFrameHeader> ReadEac3(BitReader& bits)
{
    uint32_t streamType = 0, substream = 0, frmsiz = 0, fscod = 0, rateOrBlocks = 0, acmod = 0, lfeon = 0;
    if (!bits.ReadBits(2, streamType) || !bits.ReadBits(3, substream) || !bits.ReadBits(11, frmsiz) ||
        !bits.ReadBits(2, fscod) || !bits.ReadBits(2, rateOrBlocks) || !bits.ReadBits(3, acmod) ||
        !bits.ReadBits(1, lfeon))
        return std::nullopt;
    if (streamType == kReservedCode)
        return std::nullopt;
    AudioFrameHeader h;
    h.codec = CodecId::Eac3;
    h.bytes = (frmsiz + 1) * 2;
    if (fscod == kReservedCode) {
        // fscod2 instead of numblkscod: half rates, six blocks.
        if (rateOrBlocks == kReservedCode)
            return std::nullopt;
        h.sampleRate = kHalfRates[rateOrBlocks];
        h.samples = kSamplesPerBlock * kBlocks.back();
    } else {
        h.sampleRate = kRates[fscod];
        h.samples = kSamplesPerBlock * kBlocks[rateOrBlocks];
    }
    h.channels = kChannels[acmod] + lfeon;
    h.extendsFrame = streamType == kDependentStream;
    return h;
}

} // namespace

std::optional<AudioFrameHeader> ReadAc3Header(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kAc3HeaderBytes)
        return std::nullopt;
    // bsid sits at the same place in both syntaxes: the 41st bit.
    constexpr size_t kBsidByte = 5;
    const uint32_t bsid = bytes[kBsidByte] >> 3;
    BitReader bits(bytes.first(kAc3HeaderBytes));
    uint32_t sync = 0;
    if (!bits.ReadBits(16, sync) || sync != kSyncWord || bsid > kLastEac3Bsid)
        return std::nullopt;
    std::optional<AudioFrameHeader> h = bsid <= kLastAc3Bsid ? ReadAc3(bits, bsid) : ReadEac3(bits);
    if (h && h->bytes < kAc3HeaderBytes)
        return std::nullopt;
    return h;
}
