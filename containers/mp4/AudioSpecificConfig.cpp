#include "containers/mp4/AudioSpecificConfig.h"

#include "codecs/BitReader.h"

#include <array>

namespace {

constexpr uint32_t kObjectTypeEscape = 31;
constexpr uint32_t kEscapedObjectTypeBase = 32;
constexpr uint32_t kSbr = 5;
constexpr uint32_t kParametricStereo = 29;
constexpr uint32_t kExplicitRateIndex = 15;
// Where SBR is signalled after the core's own config: a sync word, the
// extension's object type, its flag and rate, and then parametric stereo's
// sync word and flag.
constexpr uint32_t kSbrSyncWord = 0x2B7;
constexpr uint32_t kPsSyncWord = 0x548;
constexpr unsigned kSyncWordBits = 11;

constexpr std::array<uint32_t, 13> kRates = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                             22050, 16000, 12000, 11025, 8000,  7350};
// Channels by channel configuration; 0 where the configuration leaves them
// to the stream (0) or is reserved.
constexpr std::array<uint8_t, 16> kChannels = {0, 1, 2, 3, 4, 5, 6, 8, 0, 0, 0, 7, 8, 24, 8, 0};

bool ReadObjectType(BitReader& bits, uint32_t& type)
{
    constexpr unsigned kTypeBits = 5, kEscapedBits = 6;
    uint32_t escaped = 0;
    if (!bits.ReadBits(kTypeBits, type))
        return false;
    if (type != kObjectTypeEscape)
        return true;
    if (!bits.ReadBits(kEscapedBits, escaped))
        return false;
    type = kEscapedObjectTypeBase + escaped;
    return true;
}

// 0 for a reserved index.
bool ReadSampleRate(BitReader& bits, uint32_t& rate)
{
    constexpr unsigned kIndexBits = 4, kExplicitBits = 24;
    uint32_t index = 0;
    if (!bits.ReadBits(kIndexBits, index))
        return false;
    if (index == kExplicitRateIndex)
        return bits.ReadBits(kExplicitBits, rate);
    rate = index < kRates.size() ? kRates[index] : 0;
    return true;
}

// The backward-compatible signalling: the core's config ends, somewhere past
// what is read here, with the SBR sync word. It is looked for bit by bit
// while a sync word and what follows it could still be there.
void ReadSyncExtension(BitReader bits, uint32_t& extensionRate, bool& parametricStereo)
{
    constexpr unsigned kLeastBitsLeft = 16;
    while (BitReader(bits).Skip(kLeastBitsLeft)) {
        BitReader ahead = bits;
        uint32_t word = 0, type = 0, rate = 0;
        bool sbr = false, ps = false;
        if (!ahead.ReadBits(kSyncWordBits, word))
            return;
        if (word != kSbrSyncWord) {
            if (!bits.Skip(1))
                return;
            continue;
        }
        if (!ReadObjectType(ahead, type) || type != kSbr || !ahead.ReadFlag(sbr) || !sbr ||
            !ReadSampleRate(ahead, rate))
            return;
        extensionRate = rate;
        if (ahead.ReadBits(kSyncWordBits, word) && word == kPsSyncWord && ahead.ReadFlag(ps))
            parametricStereo = ps;
        return;
    }
}

} // namespace

std::optional<AacFormat> ReadAudioSpecificConfig(std::span<const uint8_t> config)
{
    BitReader bits(config);
    uint32_t objectType = 0, rate = 0, channelConfig = 0, extensionRate = 0;
    constexpr unsigned kChannelConfigBits = 4;
    if (!ReadObjectType(bits, objectType) || !ReadSampleRate(bits, rate) ||
        !bits.ReadBits(kChannelConfigBits, channelConfig))
        return std::nullopt;
    bool parametricStereo = false;
    if (objectType == kSbr || objectType == kParametricStereo) {
        // Explicit, hierarchical signalling: the extension's rate, then the
        // core's object type.
        parametricStereo = objectType == kParametricStereo;
        if (!ReadSampleRate(bits, extensionRate) || !ReadObjectType(bits, objectType))
            return std::nullopt;
    } else {
        ReadSyncExtension(bits, extensionRate, parametricStereo);
    }
    AacFormat format;
    format.sampleRate = extensionRate != 0 ? extensionRate : rate;
    format.channels = kChannels[channelConfig];
    if (parametricStereo && format.channels == 1)
        format.channels = 2;
    return format;
}
