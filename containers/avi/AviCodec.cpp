/*
 * Maps AVI stream headers to codec identities. Video takes the format's compression code first and
 * falls back to the stream header's handler. Audio looks up the WAVEFORMATEX tag, with the PCM and
 * float tags settled by sample width, and always keeps the tag as the codec's code. NAL framing is
 * chosen from the four-character code alone.
 */
#include "containers/avi/AviCodec.h"

#include "base/FourCc.h"

#include <array>
#include <utility>

// Uncompressed frames carry compression 0; otherwise the compression names
// the codec better than the handler, which some writers leave blank.
Codec AviStreamCodec(uint32_t handler, uint32_t compression)
{
    constexpr uint32_t kUncompressed = 0;
    constexpr uint32_t kDibHandler = FourCc("DIB ");
    // With compression 0, a blank, "DIB " or "RAW " handler means raw frames that carry the
    // handler as their code; any other handler is looked up as a codec of its own.
    if (compression == kUncompressed)
        return handler == 0 || handler == kDibHandler || handler == FourCc("RAW ") ? Codec{CodecId::Raw, handler}
                                                                                   : CodecFromFourCc(handler);
    const Codec codec = CodecFromFourCc(compression);
    // A known codec from the compression code wins. When it is unknown and the handler is 0, the
    // unknown codec is returned so that the compression code is kept; otherwise the handler gets
    // its own lookup.
    return codec.id != CodecId::Unknown || handler == 0 ? codec : CodecFromFourCc(handler);
}

NalFraming AviNalFraming(uint32_t fourcc)
{
    // The comparison is exact, so both letter cases are listed; every other code, 0 included,
    // falls through to start codes.
    for (const uint32_t mp4Code :
         {FourCc("avc1"), FourCc("AVC1"), FourCc("hvc1"), FourCc("HVC1"), FourCc("hev1"), FourCc("HEV1")})
        if (fourcc == mp4Code)
            return NalFraming::LengthPrefixed;
    return NalFraming::AnnexB;
}

namespace {

// PCM by its bits per sample; the other tags as registered for WAVEFORMATEX.
CodecId PcmCodec(uint16_t bitsPerSample)
{
    // Any other width gives Unknown, though AviAudioCodec still keeps the format tag.
    switch (bitsPerSample) {
    case 8: return CodecId::PcmU8;
    case 16: return CodecId::PcmS16Le;
    case 24: return CodecId::PcmS24Le;
    case 32: return CodecId::PcmS32Le;
    default: return CodecId::Unknown;
    }
}

// Searched in order with the first match taken; three tags lead to Aac.
constexpr std::array kWaveTags = {
    std::pair<uint16_t, CodecId>{0x0002, CodecId::AdpcmMs},  std::pair<uint16_t, CodecId>{0x0006, CodecId::PcmAlaw},
    std::pair<uint16_t, CodecId>{0x0007, CodecId::PcmMulaw}, std::pair<uint16_t, CodecId>{0x0011, CodecId::AdpcmImaWav},
    std::pair<uint16_t, CodecId>{0x0050, CodecId::Mp2},      std::pair<uint16_t, CodecId>{0x0055, CodecId::Mp3},
    std::pair<uint16_t, CodecId>{0x00FF, CodecId::Aac},      std::pair<uint16_t, CodecId>{0x1600, CodecId::Aac},
    std::pair<uint16_t, CodecId>{0x706D, CodecId::Aac},      std::pair<uint16_t, CodecId>{0x2000, CodecId::Ac3},
    std::pair<uint16_t, CodecId>{0x2001, CodecId::Dts},      std::pair<uint16_t, CodecId>{0xF1AC, CodecId::Flac},
};

} // namespace

Codec AviAudioCodec(const WaveFormat& wave)
{
    constexpr uint16_t kPcm = 0x0001;
    constexpr uint16_t kFloat = 0x0003;
    constexpr uint16_t kFloatBits = 32;
    constexpr uint16_t kDoubleBits = 64;
    // PCM and float come before the table because their codec depends on bitsPerSample: tag 3 at
    // 64 bits gives PcmF64Le, and at 24 bits gives Unknown.
    if (wave.formatTag == kPcm)
        return {PcmCodec(wave.bitsPerSample), wave.formatTag};
    if (wave.formatTag == kFloat)
        return {wave.bitsPerSample == kFloatBits    ? CodecId::PcmF32Le
                : wave.bitsPerSample == kDoubleBits ? CodecId::PcmF64Le
                                                    : CodecId::Unknown,
                wave.formatTag};
    for (const auto& [tag, id] : kWaveTags)
        if (tag == wave.formatTag)
            return {id, wave.formatTag};
    // An unlisted tag still reports its value as the codec's code.
    return {CodecId::Unknown, wave.formatTag};
}
