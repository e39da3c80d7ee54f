/*
 * Maps a Matroska CodecID string to a Codec. VfW tracks are mapped by the FourCC of their private
 * data, PCM by byte order and bit depth, and every other track by exact name and then by family
 * prefix. A name that matches nothing gives a default Codec.
 */
#include "containers/matroska/MatroskaCodec.h"

#include <array>
#include <utility>

namespace {

// The CodecIDs whose codec depends on more than the name alone.
constexpr std::string_view kVfw = "V_MS/VFW/FOURCC";
constexpr std::string_view kPcmLittle = "A_PCM/INT/LIT";
constexpr std::string_view kPcmBig = "A_PCM/INT/BIG";
constexpr std::string_view kPcmFloat = "A_PCM/FLOAT/IEEE";

// Exact names, then names that only start a family (the MPEG-4 profiles, the
// AAC profiles, the AC-3 and DTS variants, WebM's kinds of WebVTT).
constexpr std::array kExact = {
    std::pair{std::string_view("V_MPEG4/ISO/AVC"), CodecId::H264},
    std::pair{std::string_view("V_MPEGH/ISO/HEVC"), CodecId::Hevc},
    std::pair{std::string_view("V_VP8"), CodecId::Vp8},
    std::pair{std::string_view("V_VP9"), CodecId::Vp9},
    std::pair{std::string_view("V_AV1"), CodecId::Av1},
    std::pair{std::string_view("V_MPEG4/MS/V3"), CodecId::MsMpeg4},
    std::pair{std::string_view("V_MPEG1"), CodecId::Mpeg1},
    std::pair{std::string_view("V_MPEG2"), CodecId::Mpeg2},
    std::pair{std::string_view("V_MJPEG"), CodecId::Mjpeg},
    std::pair{std::string_view("V_PRORES"), CodecId::ProRes},
    std::pair{std::string_view("V_THEORA"), CodecId::Theora},
    std::pair{std::string_view("V_UNCOMPRESSED"), CodecId::Raw},
    std::pair{std::string_view("V_FFV1"), CodecId::Ffv1},
    std::pair{std::string_view("A_AAC"), CodecId::Aac},
    std::pair{std::string_view("A_OPUS"), CodecId::Opus},
    std::pair{std::string_view("A_VORBIS"), CodecId::Vorbis},
    std::pair{std::string_view("A_AC3"), CodecId::Ac3},
    std::pair{std::string_view("A_EAC3"), CodecId::Eac3},
    std::pair{std::string_view("A_DTS"), CodecId::Dts},
    std::pair{std::string_view("A_MPEG/L3"), CodecId::Mp3},
    std::pair{std::string_view("A_MPEG/L2"), CodecId::Mp2},
    std::pair{std::string_view("A_FLAC"), CodecId::Flac},
    std::pair{std::string_view("A_ALAC"), CodecId::Alac},
    std::pair{std::string_view("A_TRUEHD"), CodecId::TrueHd},
    std::pair{std::string_view("S_TEXT/UTF8"), CodecId::SubRip},
    std::pair{std::string_view("S_TEXT/ASS"), CodecId::Ass},
    std::pair{std::string_view("S_TEXT/SSA"), CodecId::Ass},
    std::pair{std::string_view("S_ASS"), CodecId::Ass},
    std::pair{std::string_view("S_SSA"), CodecId::Ass},
    std::pair{std::string_view("S_TEXT/WEBVTT"), CodecId::WebVtt},
    std::pair{std::string_view("S_VOBSUB"), CodecId::DvdSubtitle},
    std::pair{std::string_view("S_HDMV/PGS"), CodecId::PgsSubtitle},
    std::pair{std::string_view("S_DVBSUB"), CodecId::DvbSubtitle},
};

// Searched only after no exact name matched, first prefix wins; the bare A_AAC is caught by
// kExact, as it does not start with A_AAC/.
constexpr std::array kFamilies = {
    std::pair{std::string_view("V_MPEG4/ISO/ASP"), CodecId::Mpeg4Part2},
    std::pair{std::string_view("V_MPEG4/ISO/SP"), CodecId::Mpeg4Part2},
    std::pair{std::string_view("V_MPEG4/ISO/AP"), CodecId::Mpeg4Part2},
    std::pair{std::string_view("A_AAC/"), CodecId::Aac},
    std::pair{std::string_view("A_AC3/"), CodecId::Ac3},
    std::pair{std::string_view("A_DTS/"), CodecId::Dts},
    std::pair{std::string_view("D_WEBVTT/"), CodecId::WebVtt},
};

// PCM's sample format is the CodecID's byte order and kind with the track's
// bit depth. Eight-bit samples are unsigned in either byte order.
CodecId PcmCodec(std::string_view codecId, uint64_t bitDepth)
{
    // Float PCM has no byte-order variant here: only 32 and 64 bits are known, and both map to
    // little-endian formats.
    if (codecId == kPcmFloat)
        return bitDepth == 32 ? CodecId::PcmF32Le : bitDepth == 64 ? CodecId::PcmF64Le : CodecId::Unknown;
    // Any name but the little-endian one is taken as big-endian, which holds because only
    // kPcmLittle and kPcmBig reach this line.
    const bool little = codecId == kPcmLittle;
    switch (bitDepth) {
    case 8: return CodecId::PcmU8;
    case 16: return little ? CodecId::PcmS16Le : CodecId::PcmS16Be;
    case 24: return little ? CodecId::PcmS24Le : CodecId::PcmS24Be;
    case 32: return little ? CodecId::PcmS32Le : CodecId::PcmS32Be;
    // A depth of 0, none stated, gives Unknown, as does any other depth.
    default: return CodecId::Unknown;
    }
}

} // namespace

bool CarriesBitmapInfo(std::string_view codecId)
{
    // An exact comparison: only this very CodecID, with no prefix or case variants.
    return codecId == kVfw;
}

Codec CodecFromMatroskaId(std::string_view codecId, uint32_t vfwFourCc, uint64_t bitDepth)
{
    // Checked first, as this CodecID names no codec itself; the FourCC decides.
    if (CarriesBitmapInfo(codecId))
        return CodecFromFourCc(vfwFourCc);
    // Example: A_PCM/INT/BIG with depth 24 gives PcmS24Be; with depth 0 it gives Unknown and does
    // not fall through to the name tables.
    if (codecId == kPcmLittle || codecId == kPcmBig || codecId == kPcmFloat)
        return {PcmCodec(codecId, bitDepth), 0};
    // Exact names come first; a name such as A_AAC/MPEG4/LC matches none of them and falls through
    // to the families.
    for (const auto& [name, id] : kExact)
        if (codecId == name)
            return {id, 0};
    // Any suffix after a prefix is accepted, so A_DTS/EXPRESS matches A_DTS/ and gives Dts.
    for (const auto& [prefix, id] : kFamilies)
        if (codecId.starts_with(prefix))
            return {id, 0};
    // No match: a value-initialized Codec.
    return {};
}
