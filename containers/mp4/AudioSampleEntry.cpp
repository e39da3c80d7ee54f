#include "containers/mp4/AudioSampleEntry.h"

#include "base/ByteCursor.h"
#include "containers/mp4/AudioCodecs.h"
#include "containers/mp4/AudioSpecificConfig.h"
#include "containers/mp4/Box.h"
#include "containers/mp4/BoxTypes.h"
#include "containers/mp4/EsDescriptor.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kLpcm = FourCc("lpcm");
constexpr uint16_t kQuickTimeVersion1 = 1, kQuickTimeVersion2 = 2;
constexpr unsigned kFixed16Shift = 16; // the rate is 16.16 fixed point
constexpr uint32_t kBitsPerByte = 8;

// The fields every audio entry has, as read.
struct EntryFields {
    uint16_t version = 0;
    uint32_t channels = 0, sampleBits = 0, sampleRate = 0;
    uint32_t lpcmFlags = 0; // version 2's
};

// Six reserved bytes, the data reference index, the version, revision and
// vendor; then channels, sample size, compression id, packet size and the
// rate; then QuickTime's version 1 or 2 fields. Gives where the child boxes
// start, none where the entry is too short to hold its fields (what was read
// of them stands).
std::optional<size_t> ReadFields(ByteCursor& c, bool quickTimeFields, EntryFields& f, AudioSampleEntry& entry)
{
    constexpr size_t kBeforeVersion = 6 + 2;
    constexpr size_t kRevisionAndVendor = 2 + 4;
    constexpr size_t kCompressionAndPacket = 2 + 2;
    uint16_t channels = 0, sampleBits = 0;
    uint32_t rate = 0;
    if (!c.Skip(kBeforeVersion) || !c.ReadBe16(f.version) || !c.Skip(kRevisionAndVendor) || !c.ReadBe16(channels) ||
        !c.ReadBe16(sampleBits) || !c.Skip(kCompressionAndPacket) || !c.ReadBe32(rate))
        return std::nullopt;
    f.channels = channels;
    f.sampleBits = sampleBits;
    f.sampleRate = rate >> kFixed16Shift;
    if (!quickTimeFields)
        return c.Position();
    if (f.version == kQuickTimeVersion1) {
        uint32_t packetSamples = 0, bytesPerChannelPacket = 0, packetBytes = 0, bytesPerSample = 0;
        if (!c.ReadBe32(packetSamples) || !c.ReadBe32(bytesPerChannelPacket) || !c.ReadBe32(packetBytes) ||
            !c.ReadBe32(bytesPerSample))
            return std::nullopt;
        entry.packetSamples = packetSamples;
        entry.packetBytes = packetBytes;
    } else if (f.version == kQuickTimeVersion2) {
        uint32_t structBytes = 0, channelCount = 0, always = 0, bits = 0, flags = 0, packetBytes = 0, packetSamples = 0;
        uint64_t rateBits = 0;
        if (!c.ReadBe32(structBytes) || !c.ReadBe64(rateBits) || !c.ReadBe32(channelCount) || !c.ReadBe32(always) ||
            !c.ReadBe32(bits) || !c.ReadBe32(flags) || !c.ReadBe32(packetBytes) || !c.ReadBe32(packetSamples))
            return std::nullopt;
        const auto exact = std::bit_cast<double>(rateBits);
        const bool fits = std::isfinite(exact) && exact >= 0 && exact <= std::numeric_limits<uint32_t>::max();
        f.sampleRate = fits ? static_cast<uint32_t>(exact) : 0;
        f.channels = channelCount;
        f.sampleBits = bits;
        f.lpcmFlags = flags;
        entry.packetBytes = packetBytes;
        entry.packetSamples = packetSamples;
    }
    return c.Position();
}

// An esds names the codec; for AAC its AudioSpecificConfig tells the rate and
// channels a decoder gives, where the entry may say otherwise.
void ReadEsds(std::span<const uint8_t> esds, AudioSampleEntry& entry)
{
    const std::optional<EsDescriptor> descriptor = ReadEsDescriptor(esds);
    if (!descriptor)
        return;
    const CodecId codec = AudioCodecOfObjectType(descriptor->objectType);
    if (codec != CodecId::Unknown)
        entry.codec.id = codec;
    entry.mpegAudio = entry.mpegAudio || IsMpegAudioObjectType(descriptor->objectType);
    if (entry.codec.id != CodecId::Aac)
        return;
    if (const std::optional<AacFormat> aac = ReadAudioSpecificConfig(descriptor->specificInfo)) {
        if (aac->sampleRate != 0)
            entry.sampleRate = aac->sampleRate;
        if (aac->channels != 0)
            entry.channels = aac->channels;
    }
}

// AC-3's channels by audio coding mode, before the LFE channel.
constexpr uint32_t kAc3Channels[] = {2, 1, 2, 3, 3, 4, 4, 5};
constexpr uint32_t kCodingModeMask = 0x7;

// dac3: fscod(2) bsid(5) bsmod(3) acmod(3) lfeon(1) bit_rate_code(5) reserved(5).
void ReadAc3Box(std::span<const uint8_t> dac3, AudioSampleEntry& entry)
{
    constexpr unsigned kModeShift = 11, kLfeShift = 10;
    ByteCursor c(dac3);
    uint32_t fields = 0;
    if (c.ReadBe24(fields))
        entry.channels = kAc3Channels[(fields >> kModeShift) & kCodingModeMask] + ((fields >> kLfeShift) & 1);
}

// dec3: data_rate(13) num_ind_sub(3), then the first independent substream's
// fscod(2) bsid(5) reserved(1) asvc(1) bsmod(3) acmod(3) lfeon(1) ...
void ReadEac3Box(std::span<const uint8_t> dec3, AudioSampleEntry& entry)
{
    constexpr unsigned kModeShift = 9, kLfeShift = 8;
    ByteCursor c(dec3);
    uint16_t rateAndCount = 0;
    uint32_t fields = 0;
    if (c.ReadBe16(rateAndCount) && c.ReadBe24(fields))
        entry.channels = kAc3Channels[(fields >> kModeShift) & kCodingModeMask] + ((fields >> kLfeShift) & 1);
}

// dfLa: a full box of FLAC metadata blocks, STREAMINFO first. Its rate is
// the one to trust: an entry cannot state rates past 65535.
void ReadFlacBox(std::span<const uint8_t> dfla, AudioSampleEntry& entry)
{
    constexpr uint8_t kBlockTypeMask = 0x7F, kStreamInfo = 0;
    constexpr size_t kBlockSizesAndFrameSizes = 2 + 2 + 3 + 3;
    constexpr unsigned kRateShift = 44, kChannelsShift = 41;
    constexpr uint64_t kRateMask = 0xFFFFF, kChannelsMask = 0x7;
    ByteCursor c(dfla);
    uint8_t version = 0, blockType = 0;
    uint32_t flags = 0, blockBytes = 0;
    uint64_t packed = 0;
    if (!ReadFullBoxHeader(c, version, flags) || !c.ReadU8(blockType) || !c.ReadBe24(blockBytes) ||
        (blockType & kBlockTypeMask) != kStreamInfo || !c.Skip(kBlockSizesAndFrameSizes) || !c.ReadBe64(packed))
        return;
    if (const auto rate = static_cast<uint32_t>((packed >> kRateShift) & kRateMask); rate != 0)
        entry.sampleRate = rate;
    entry.channels = static_cast<uint32_t>((packed >> kChannelsShift) & kChannelsMask) + 1;
}

// alac: a full box holding the ALACSpecificConfig, whose channels and rate
// stand where both are given.
void ReadAlacBox(std::span<const uint8_t> alac, AudioSampleEntry& entry)
{
    constexpr size_t kBeforeChannels = 4 + 4 + 1 + 1 + 1 + 1 + 1; // version and flags, frame length, ...
    constexpr size_t kBeforeRate = 2 + 4 + 4; // max run, max frame bytes, average bit rate
    ByteCursor c(alac);
    uint8_t channels = 0;
    uint32_t rate = 0;
    if (c.Skip(kBeforeChannels) && c.ReadU8(channels) && c.Skip(kBeforeRate) && c.ReadBe32(rate) && channels != 0 &&
        rate != 0) {
        entry.channels = channels;
        entry.sampleRate = rate;
    }
}

// pcmC: format flags (bit 0: little-endian) and the sample width.
void ReadPcmConfigBox(uint32_t type, std::span<const uint8_t> pcmc, EntryFields& fields, AudioSampleEntry& entry)
{
    constexpr uint8_t kLittleEndianFlag = 0x1;
    ByteCursor c(pcmc);
    uint8_t version = 0, formatFlags = 0, bits = 0;
    uint32_t flags = 0;
    if (!ReadFullBoxHeader(c, version, flags) || !c.ReadU8(formatFlags) || !c.ReadU8(bits))
        return;
    entry.codec.id = IsoPcm(type, bits, (formatFlags & kLittleEndianFlag) != 0);
    fields.sampleBits = bits;
}

// QuickTime keeps the esds, enda and alac boxes inside a wave box, read as
// the entry's own; a wave inside it is not looked into.
void ReadChildren(uint32_t type, std::span<const uint8_t> bytes, bool inWave, EntryFields& fields,
                  AudioSampleEntry& entry)
{
    constexpr uint16_t kLittleEndianMask = 0xFF;
    BoxList children(bytes);
    Box child;
    while (children.Next(child)) {
        switch (child.type) {
        case box::kEsds: ReadEsds(child.body, entry); break;
        case box::kWave:
            if (!inWave)
                ReadChildren(type, child.body, true, fields, entry);
            break;
        case box::kEnda: {
            ByteCursor c(child.body);
            uint16_t little = 0;
            if (c.ReadBe16(little) && (little & kLittleEndianMask) == 1)
                entry.codec.id = LittleEndianPcm(entry.codec.id);
            break;
        }
        case box::kDac3: ReadAc3Box(child.body, entry); break;
        case box::kDec3: ReadEac3Box(child.body, entry); break;
        case box::kDfLa: ReadFlacBox(child.body, entry); break;
        case box::kAlac: ReadAlacBox(child.body, entry); break;
        case box::kPcmC: ReadPcmConfigBox(type, child.body, fields, entry); break;
        case box::kBtrt: entry.maxBitRate = ReadMaxBitRate(child.body); break;
        default: break;
        }
    }
}

} // namespace

AudioSampleEntry ReadAudioSampleEntry(uint32_t type, std::span<const uint8_t> body, bool quickTimeFields)
{
    AudioSampleEntry entry;
    entry.codec = {AudioCodecOfEntry(type), type};
    entry.mpegAudio = entry.codec.id == CodecId::Mp3;
    ByteCursor c(body);
    EntryFields fields;
    const std::optional<size_t> childrenBegin = ReadFields(c, quickTimeFields, fields, entry);
    entry.sampleRate = fields.sampleRate;
    entry.channels = fields.channels;
    if (type == kLpcm && fields.version == kQuickTimeVersion2 && childrenBegin)
        entry.codec.id = LinearPcm(fields.sampleBits, fields.lpcmFlags);
    entry.codec.id = PcmOfWidth(entry.codec.id, fields.sampleBits);
    if (childrenBegin)
        ReadChildren(type, body.subspan(*childrenBegin), false, fields, entry);
    // The width of raw PCM is the codec's, whatever the entry's sample size
    // says (QuickTime writes 16 for A-law), over the entry's own channels.
    entry.pcmFrameBytes = uint64_t{PcmSampleBits(entry.codec.id)} / kBitsPerByte * fields.channels;
    return entry;
}

std::optional<uint32_t> ReadMaxBitRate(std::span<const uint8_t> btrt)
{
    ByteCursor c(btrt);
    uint32_t bufferBytes = 0, maxBitRate = 0;
    if (c.ReadBe32(bufferBytes) && c.ReadBe32(maxBitRate) && maxBitRate != 0)
        return maxBitRate;
    return std::nullopt;
}
