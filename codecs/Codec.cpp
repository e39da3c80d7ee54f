/*
 * Maps codec identities to printable names, and container four-character codes to codec
 * identities. CodecFromFourCc upper-cases the incoming code and searches a fixed table, keeping
 * the container's code unchanged beside the identity it finds. Codec::Name prints the identity's
 * fixed name, or falls back to FourCcText on that stored code when the identity has none. A code
 * is handled as four bytes, with the first character in the lowest byte.
 */
#include "codecs/Codec.h"

#include <array>
#include <cctype>
#include <utility>

namespace {

constexpr size_t kFourCcChars = 4;
constexpr unsigned kBitsPerByte = 8;

// Every enumerator but Unknown has its own non-empty name; Unknown, and any value outside the
// enumerators, yields an empty view, which Name treats as no name.
std::string_view NameOf(CodecId id)
{
    switch (id) {
    case CodecId::Unknown: break;
    case CodecId::H264: return "h264";
    case CodecId::Hevc: return "hevc";
    case CodecId::Mpeg4Part2: return "mpeg4";
    case CodecId::MsMpeg4: return "msmpeg4";
    case CodecId::Mpeg1: return "mpeg1video";
    case CodecId::Mpeg2: return "mpeg2video";
    case CodecId::Vp8: return "vp8";
    case CodecId::Vp9: return "vp9";
    case CodecId::Av1: return "av1";
    case CodecId::H263: return "h263";
    case CodecId::SorensonH263: return "flv1";
    case CodecId::Vp6: return "vp6f";
    case CodecId::Vp6Alpha: return "vp6a";
    case CodecId::Mjpeg: return "mjpeg";
    case CodecId::ProRes: return "prores";
    case CodecId::Dnxhd: return "dnxhd";
    case CodecId::Raw: return "rawvideo";
    case CodecId::HuffYuv: return "huffyuv";
    case CodecId::Ffv1: return "ffv1";
    case CodecId::Cinepak: return "cinepak";
    case CodecId::MsVideo1: return "msvideo1";
    case CodecId::CineForm: return "cfhd";
    case CodecId::Theora: return "theora";
    case CodecId::Vc1: return "vc1";
    case CodecId::Aac: return "aac";
    case CodecId::AacLatm: return "aac_latm";
    case CodecId::Mp3: return "mp3";
    case CodecId::Mp2: return "mp2";
    case CodecId::Mp1: return "mp1";
    case CodecId::Ac3: return "ac3";
    case CodecId::Eac3: return "eac3";
    case CodecId::Dts: return "dts";
    case CodecId::TrueHd: return "truehd";
    case CodecId::Opus: return "opus";
    case CodecId::Vorbis: return "vorbis";
    case CodecId::Flac: return "flac";
    case CodecId::Alac: return "alac";
    case CodecId::Speex: return "speex";
    case CodecId::Nellymoser: return "nellymoser";
    case CodecId::AdpcmSwf: return "adpcm_swf";
    case CodecId::AdpcmImaWav: return "adpcm_ima_wav";
    case CodecId::AdpcmMs: return "adpcm_ms";
    case CodecId::PcmU8: return "pcm_u8";
    case CodecId::PcmS8: return "pcm_s8";
    case CodecId::PcmS16Le: return "pcm_s16le";
    case CodecId::PcmS16Be: return "pcm_s16be";
    case CodecId::PcmS24Le: return "pcm_s24le";
    case CodecId::PcmS24Be: return "pcm_s24be";
    case CodecId::PcmS32Le: return "pcm_s32le";
    case CodecId::PcmS32Be: return "pcm_s32be";
    case CodecId::PcmF32Le: return "pcm_f32le";
    case CodecId::PcmF32Be: return "pcm_f32be";
    case CodecId::PcmF64Le: return "pcm_f64le";
    case CodecId::PcmF64Be: return "pcm_f64be";
    case CodecId::PcmAlaw: return "pcm_alaw";
    case CodecId::PcmMulaw: return "pcm_mulaw";
    case CodecId::SubRip: return "subrip";
    case CodecId::Ass: return "ass";
    case CodecId::WebVtt: return "webvtt";
    case CodecId::MovText: return "mov_text";
    case CodecId::DvdSubtitle: return "dvd_subtitle";
    case CodecId::DvbSubtitle: return "dvb_subtitle";
    case CodecId::DvbTeletext: return "dvb_teletext";
    case CodecId::PgsSubtitle: return "hdmv_pgs_subtitle";
    case CodecId::TimedId3: return "timed_id3";
    case CodecId::Scte35: return "scte_35";
    }
    // Reached for Unknown, which breaks out of the switch, and for any value no case names.
    return {};
}

// Upper-cased, so that "h264" and "H264" are one code.
uint32_t Upper(uint32_t fourcc)
{
    uint32_t out = 0;
    for (size_t i = 0; i < kFourCcChars; ++i) {
        // Character i is byte i, isolated by the shift and the cast to unsigned char; toupper
        // leaves digits and spaces alone, so codes such as "I420" or "RAW " keep them.
        const auto c = static_cast<unsigned char>(fourcc >> (kBitsPerByte * i));
        out |= static_cast<uint32_t>(std::toupper(c)) << (kBitsPerByte * i);
    }
    return out;
}

// The keys are upper case so that the upper-cased lookup matches input of any case. Several codes
// share one identity: AVC1, AVC3, H264 and X264 all give H264. The search takes the first match.
constexpr std::array kFourCcs = {
    std::pair{FourCc("H264"), CodecId::H264},       std::pair{FourCc("X264"), CodecId::H264},
    std::pair{FourCc("AVC1"), CodecId::H264},       std::pair{FourCc("AVC3"), CodecId::H264},
    std::pair{FourCc("HVC1"), CodecId::Hevc},       std::pair{FourCc("HEV1"), CodecId::Hevc},
    std::pair{FourCc("HEVC"), CodecId::Hevc},       std::pair{FourCc("H265"), CodecId::Hevc},
    std::pair{FourCc("FMP4"), CodecId::Mpeg4Part2}, std::pair{FourCc("XVID"), CodecId::Mpeg4Part2},
    std::pair{FourCc("DIVX"), CodecId::Mpeg4Part2}, std::pair{FourCc("DX50"), CodecId::Mpeg4Part2},
    std::pair{FourCc("MP4V"), CodecId::Mpeg4Part2}, std::pair{FourCc("M4S2"), CodecId::Mpeg4Part2},
    std::pair{FourCc("MP4S"), CodecId::Mpeg4Part2}, std::pair{FourCc("DIV3"), CodecId::MsMpeg4},
    std::pair{FourCc("MP43"), CodecId::MsMpeg4},    std::pair{FourCc("MP42"), CodecId::MsMpeg4},
    std::pair{FourCc("MPG4"), CodecId::MsMpeg4},    std::pair{FourCc("MPG1"), CodecId::Mpeg1},
    std::pair{FourCc("MPG2"), CodecId::Mpeg2},      std::pair{FourCc("MPEG"), CodecId::Mpeg2},
    std::pair{FourCc("M2V1"), CodecId::Mpeg2},      std::pair{FourCc("VP80"), CodecId::Vp8},
    std::pair{FourCc("VP90"), CodecId::Vp9},        std::pair{FourCc("VP09"), CodecId::Vp9},
    std::pair{FourCc("AV01"), CodecId::Av1},        std::pair{FourCc("H263"), CodecId::H263},
    std::pair{FourCc("S263"), CodecId::H263},       std::pair{FourCc("FLV1"), CodecId::SorensonH263},
    std::pair{FourCc("VP6F"), CodecId::Vp6},        std::pair{FourCc("VP6A"), CodecId::Vp6Alpha},
    std::pair{FourCc("MJPG"), CodecId::Mjpeg},      std::pair{FourCc("JPEG"), CodecId::Mjpeg},
    std::pair{FourCc("AVRN"), CodecId::Mjpeg},      std::pair{FourCc("AP4H"), CodecId::ProRes},
    std::pair{FourCc("APCH"), CodecId::ProRes},     std::pair{FourCc("APCN"), CodecId::ProRes},
    std::pair{FourCc("APCS"), CodecId::ProRes},     std::pair{FourCc("APCO"), CodecId::ProRes},
    std::pair{FourCc("AVDN"), CodecId::Dnxhd},      std::pair{FourCc("HFYU"), CodecId::HuffYuv},
    std::pair{FourCc("FFV1"), CodecId::Ffv1},       std::pair{FourCc("CVID"), CodecId::Cinepak},
    std::pair{FourCc("CRAM"), CodecId::MsVideo1},   std::pair{FourCc("MSVC"), CodecId::MsVideo1},
    std::pair{FourCc("WHAM"), CodecId::MsVideo1},   std::pair{FourCc("CFHD"), CodecId::CineForm},
    std::pair{FourCc("WVC1"), CodecId::Vc1},        std::pair{FourCc("RAW "), CodecId::Raw},
    std::pair{FourCc("I420"), CodecId::Raw},        std::pair{FourCc("YV12"), CodecId::Raw},
    std::pair{FourCc("YUY2"), CodecId::Raw},        std::pair{FourCc("UYVY"), CodecId::Raw},
    std::pair{FourCc("2VUY"), CodecId::Raw},
};

} // namespace

std::string Codec::Name() const
{
    // A named identity prints its fixed name whatever code came with it, so streams tagged "avc1"
    // and "X264" both print "h264".
    if (const std::string_view name = NameOf(id); !name.empty())
        return std::string(name);
    // With no name and no code the result is empty; FourCcText(0) would otherwise print four dots.
    if (fourcc == 0)
        return {};
    // An identity without a name prints the container's code, with unprintable bytes shown as
    // dots.
    return FourCcText(fourcc);
}

Codec CodecFromFourCc(uint32_t fourcc)
{
    // Only the comparison uses the upper-cased form; the result carries the code as the container
    // gave it, so an unknown lower-case code later prints in lower case.
    const uint32_t upper = Upper(fourcc);
    for (const auto& [code, id] : kFourCcs)
        if (code == upper)
            return {id, fourcc};
    // A code that matches nothing is still kept, so that Name can print it.
    return {CodecId::Unknown, fourcc};
}

std::string FourCcText(uint32_t code)
{
    // Starts as four dots, and each dot is replaced only by a printable ASCII byte.
    std::string text(kFourCcChars, '.');
    for (size_t i = 0; i < kFourCcChars; ++i) {
        // Byte i of the code, lowest first, becomes character i. The range from space to tilde
        // rejects control bytes and, whether char is signed or not, every byte of 0x80 and above.
        const auto c = static_cast<char>(code >> (kBitsPerByte * i));
        if (c >= ' ' && c <= '~')
            text[i] = c;
    }
    return text;
}
