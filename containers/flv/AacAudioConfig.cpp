#include "containers/flv/AacAudioConfig.h"

#include "codecs/BitReader.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kObjectTypeEscape = 31;
constexpr uint32_t kEscapedObjectTypeBase = 32;
constexpr uint32_t kRateIndexExplicit = 15;
constexpr std::array<uint32_t, 13> kRates = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                             22050, 16000, 12000, 11025, 8000,  7350};
// Channels of each channel configuration; 0 where it names none.
constexpr std::array<uint32_t, 16> kChannels = {0, 1, 2, 3, 4, 5, 6, 8, 0, 0, 0, 7, 8, 24, 8, 0};

// Audio object types.
constexpr uint32_t kSbr = 5;
constexpr uint32_t kPs = 29;
constexpr uint32_t kAacScalable = 6;
constexpr uint32_t kErAacLc = 17;
constexpr uint32_t kErAacLtp = 19;
constexpr uint32_t kErAacScalable = 20;
constexpr uint32_t kErBsac = 22;
constexpr uint32_t kErAacLd = 23;
// Those whose config goes on with a GASpecificConfig: AAC main, LC, SSR, LTP,
// scalable, TwinVQ and their error resilient forms.
constexpr std::array<uint32_t, 12> kGeneralAudio = {
    1, 2, 3, 4, kAacScalable, 7, kErAacLc, kErAacLtp, kErAacScalable, 21, kErBsac, kErAacLd};

constexpr uint32_t kSyncExtension = 0x2B7;
constexpr unsigned kSyncExtensionBits = 11;
constexpr unsigned kCoreCoderDelayBits = 14;
constexpr unsigned kLayerBits = 3;
constexpr unsigned kResilienceFlagsBits = 3;
constexpr unsigned kBsacLayerBits = 16; // numOfSubFrame and layer_length

bool ReadObjectType(BitReader& bits, uint32_t& type)
{
    if (!bits.ReadBits(5, type))
        return false;
    uint32_t escaped = 0;
    if (type == kObjectTypeEscape) {
        if (!bits.ReadBits(6, escaped))
            return false;
        type = kEscapedObjectTypeBase + escaped;
    }
    return true;
}

bool ReadRate(BitReader& bits, uint32_t& rate)
{
    uint32_t index = 0;
    if (!bits.ReadBits(4, index))
        return false;
    if (index == kRateIndexExplicit)
        return bits.ReadBits(24, rate);
    if (index >= kRates.size())
        return false;
    rate = kRates[index];
    return true;
}

// Skips the GASpecificConfig of a core with a channel configuration; false
// where it cannot be skipped (a program config element, or bits run out).
bool SkipGeneralAudioConfig(BitReader& bits, uint32_t type, uint32_t channelConfig)
{
    bool frameLength = false, dependsOnCore = false, extension = false;
    if (channelConfig == 0 || !bits.ReadFlag(frameLength) || !bits.ReadFlag(dependsOnCore))
        return false;
    if (dependsOnCore && !bits.Skip(kCoreCoderDelayBits))
        return false;
    if (!bits.ReadFlag(extension))
        return false;
    if ((type == kAacScalable || type == kErAacScalable) && !bits.Skip(kLayerBits))
        return false;
    if (!extension)
        return true;
    if (type == kErBsac && !bits.Skip(kBsacLayerBits))
        return false;
    const bool resilient = type == kErAacLc || type == kErAacLtp || type == kErAacScalable || type == kErAacLd;
    if (resilient && !bits.Skip(kResilienceFlagsBits))
        return false;
    bool extension3 = false;
    return bits.ReadFlag(extension3);
}

// The SBR output rate the backward-compatible extension signals, if any.
std::optional<uint32_t> SyncExtensionRate(BitReader& bits)
{
    uint32_t sync = 0, type = 0;
    bool present = false;
    uint32_t rate = 0;
    if (!bits.ReadBits(kSyncExtensionBits, sync) || sync != kSyncExtension || !ReadObjectType(bits, type) ||
        type != kSbr || !bits.ReadFlag(present) || !present || !ReadRate(bits, rate))
        return std::nullopt;
    return rate;
}

} // namespace

std::optional<AacAudioFormat> ReadAacAudioConfig(std::span<const uint8_t> config)
{
    BitReader bits(config.first(std::min(config.size(), kMaxAacConfigBytes)));
    uint32_t type = 0, rate = 0, channelConfig = 0;
    if (!ReadObjectType(bits, type) || !ReadRate(bits, rate) || !bits.ReadBits(4, channelConfig))
        return std::nullopt;
    AacAudioFormat format{rate, kChannels[channelConfig]};
    bool sbr = false;
    if (type == kSbr || type == kPs) {
        // Explicit SBR: the output rate, then the core's object type.
        uint32_t outputRate = 0;
        if (ReadRate(bits, outputRate) && outputRate != 0) {
            format.sampleRate = outputRate;
            sbr = true;
        }
    } else if (std::find(kGeneralAudio.begin(), kGeneralAudio.end(), type) != kGeneralAudio.end() &&
               SkipGeneralAudioConfig(bits, type, channelConfig)) {
        if (const std::optional<uint32_t> outputRate = SyncExtensionRate(bits); outputRate && *outputRate != 0) {
            format.sampleRate = *outputRate;
            sbr = true;
        }
    }
    // Parametric stereo makes two channels of one, and only the frames tell
    // whether it is there: a decoder of mono SBR gives two channels.
    if (sbr && format.channels == 1)
        format.channels = 2;
    return format;
}
