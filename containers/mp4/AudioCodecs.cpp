/*
 * Maps the audio codecs that MP4 and QuickTime sample entries and esds object types name to a
 * CodecId, then refines raw PCM codes by the width, byte order and flags an entry or its boxes
 * state. AudioCodecOfEntry gives the first guess from the entry type. PcmOfWidth, LittleEndianPcm
 * and IsoPcm then narrow it, and IsoPcm does so by building LinearPcm's flags itself.
 * PcmSampleBits turns the chosen PCM codec back into a sample width.
 */
#include "containers/mp4/AudioCodecs.h"

#include <array>
#include <utility>

namespace {

// ipcm and fpcm are not in kEntries, so their entry type alone gives Unknown. Their codec comes
// from IsoPcm once the pcmC box gives the width and byte order.
constexpr uint32_t kIpcm = FourCc("ipcm");
constexpr uint32_t kFpcm = FourCc("fpcm");

// Codes are compared as FourCc gives them, so case counts: "Opus" and "fLaC" match only as
// written. Each code appears once, so the order of the scan does not matter.
constexpr std::array kEntries = {
    std::pair{FourCc("mp4a"), CodecId::Aac},      std::pair{FourCc("ac-3"), CodecId::Ac3},
    std::pair{FourCc("ec-3"), CodecId::Eac3},     std::pair{FourCc("Opus"), CodecId::Opus},
    std::pair{FourCc("fLaC"), CodecId::Flac},     std::pair{FourCc("alac"), CodecId::Alac},
    std::pair{FourCc(".mp3"), CodecId::Mp3},      std::pair{FourCc("sowt"), CodecId::PcmS16Le},
    std::pair{FourCc("twos"), CodecId::PcmS16Be}, std::pair{FourCc("raw "), CodecId::PcmU8},
    std::pair{FourCc("in24"), CodecId::PcmS24Be}, std::pair{FourCc("in32"), CodecId::PcmS32Be},
    std::pair{FourCc("fl32"), CodecId::PcmF32Be}, std::pair{FourCc("fl64"), CodecId::PcmF64Be},
    std::pair{FourCc("ulaw"), CodecId::PcmMulaw}, std::pair{FourCc("alaw"), CodecId::PcmAlaw},
};

constexpr uint8_t kMpeg4Audio = 0x40, kFirstMpeg2Aac = 0x66, kLastMpeg2Aac = 0x68, kMpeg2Audio = 0x69,
                  kMpeg1Audio = 0x6B, kAc3 = 0xA5, kEac3 = 0xA6, kDts = 0xA9, kOpus = 0xAD, kVorbis = 0xDD;

constexpr uint32_t kBits8 = 8, kBits16 = 16, kBits24 = 24, kBits32 = 32, kBits64 = 64;

// lpcm's format flags.
constexpr uint32_t kFloatFlag = 0x1, kBigEndianFlag = 0x2, kSignedFlag = 0x4;

} // namespace

CodecId AudioCodecOfEntry(uint32_t type)
{
    for (const auto& [code, id] : kEntries)
        if (code == type)
            return id;
    return CodecId::Unknown;
}

CodecId AudioCodecOfObjectType(uint8_t objectType)
{
    // The MPEG-2 AAC range is inclusive. For example, 0x67 gives Aac, as 0x40 does.
    if (objectType == kMpeg4Audio || (objectType >= kFirstMpeg2Aac && objectType <= kLastMpeg2Aac))
        return CodecId::Aac;
    switch (objectType) {
    case kMpeg2Audio:
    case kMpeg1Audio: return CodecId::Mp3;
    case kAc3: return CodecId::Ac3;
    case kEac3: return CodecId::Eac3;
    case kDts: return CodecId::Dts;
    case kOpus: return CodecId::Opus;
    case kVorbis: return CodecId::Vorbis;
    default: return CodecId::Unknown;
    }
}

// An Mp3 result alone does not say it came from an object type; ReadEsds uses this to set the
// entry's mpegAudio flag.
bool IsMpegAudioObjectType(uint8_t objectType)
{
    return objectType == kMpeg2Audio || objectType == kMpeg1Audio;
}

// For example, twos at 24 bits gives PcmS24Be and sowt at 24 bits gives PcmS24Le, while either at
// 8 bits gives PcmS8, which has no byte order. raw (PcmU8) or PcmS8 at 16 bits gives PcmS16Be. Any
// other width, including 16 for twos and sowt, keeps the codec.
CodecId PcmOfWidth(CodecId codec, uint32_t bits)
{
    switch (codec) {
    case CodecId::PcmS16Le:
    case CodecId::PcmS16Be: {
        const bool little = codec == CodecId::PcmS16Le;
        if (bits == kBits8)
            return CodecId::PcmS8;
        if (bits == kBits24)
            return little ? CodecId::PcmS24Le : CodecId::PcmS24Be;
        if (bits == kBits32)
            return little ? CodecId::PcmS32Le : CodecId::PcmS32Be;
        return codec;
    }
    case CodecId::PcmU8:
    case CodecId::PcmS8: return bits == kBits16 ? CodecId::PcmS16Be : codec;
    default: return codec;
    }
}

// Only the big-endian 24-bit, 32-bit and float codes change. PcmS16Be and codes that are already
// little-endian come back as they are.
CodecId LittleEndianPcm(CodecId codec)
{
    switch (codec) {
    case CodecId::PcmS24Be: return CodecId::PcmS24Le;
    case CodecId::PcmS32Be: return CodecId::PcmS32Le;
    case CodecId::PcmF32Be: return CodecId::PcmF32Le;
    case CodecId::PcmF64Be: return CodecId::PcmF64Le;
    default: return codec;
    }
}

CodecId LinearPcm(uint32_t bits, uint32_t flags)
{
    const bool big = (flags & kBigEndianFlag) != 0;
    // The float flag is tested first, so the signed flag is ignored for float samples.
    if ((flags & kFloatFlag) != 0) {
        if (bits == kBits32)
            return big ? CodecId::PcmF32Be : CodecId::PcmF32Le;
        if (bits == kBits64)
            return big ? CodecId::PcmF64Be : CodecId::PcmF64Le;
        return CodecId::Unknown;
    }
    switch (bits) {
    // Samples of 8 bits have no byte order, so the signed flag alone picks S8 or U8. For example,
    // bits 16 with flags 0x2 gives PcmS16Be, and bits 20 gives Unknown.
    case kBits8: return (flags & kSignedFlag) != 0 ? CodecId::PcmS8 : CodecId::PcmU8;
    case kBits16: return big ? CodecId::PcmS16Be : CodecId::PcmS16Le;
    case kBits24: return big ? CodecId::PcmS24Be : CodecId::PcmS24Le;
    case kBits32: return big ? CodecId::PcmS32Be : CodecId::PcmS32Le;
    default: return CodecId::Unknown;
    }
}

// For example, fpcm at 64 bits, little-endian, calls LinearPcm(64, kFloatFlag) and gives PcmF64Le.
// ipcm at 24 bits, big-endian, gives PcmS24Be. ipcm at 8 bits and any other entry type give
// Unknown.
CodecId IsoPcm(uint32_t entryType, uint32_t bits, bool littleEndian)
{
    if (entryType == kFpcm)
        return LinearPcm(bits, kFloatFlag | (littleEndian ? 0 : kBigEndianFlag));
    if (entryType == kIpcm && bits != kBits8)
        return LinearPcm(bits, kSignedFlag | (littleEndian ? 0 : kBigEndianFlag));
    return CodecId::Unknown;
}

// A-law and mu-law count as one byte per sample. Compressed codecs and Unknown give 0, which makes
// pcmFrameBytes 0 for them.
uint32_t PcmSampleBits(CodecId codec)
{
    switch (codec) {
    case CodecId::PcmU8:
    case CodecId::PcmS8:
    case CodecId::PcmAlaw:
    case CodecId::PcmMulaw: return kBits8;
    case CodecId::PcmS16Le:
    case CodecId::PcmS16Be: return kBits16;
    case CodecId::PcmS24Le:
    case CodecId::PcmS24Be: return kBits24;
    case CodecId::PcmS32Le:
    case CodecId::PcmS32Be:
    case CodecId::PcmF32Le:
    case CodecId::PcmF32Be: return kBits32;
    case CodecId::PcmF64Le:
    case CodecId::PcmF64Be: return kBits64;
    default: return 0;
    }
}
