#pragma once

#include "base/FourCc.h"

#include <cstdint>
#include <string>
#include <string_view>

// The codecs Quorvel can name: video (the frame-type readers key on these),
// audio, subtitles and data.
enum class CodecId {
    Unknown,
    H264,
    Hevc,
    Mpeg4Part2,
    MsMpeg4,
    Mpeg1,
    Mpeg2,
    Vp8,
    Vp9,
    Av1,
    H263,
    SorensonH263,
    Vp6,
    Vp6Alpha,
    Mjpeg,
    ProRes,
    Dnxhd,
    Raw,
    HuffYuv,
    Ffv1,
    Cinepak,
    MsVideo1,
    CineForm,
    Theora,
    Vc1,
    // Audio.
    Aac,
    AacLatm, // AAC in LATM, as MPEG-TS carries it under LOAS sync words
    Mp3,
    Mp2,
    Mp1,
    Ac3,
    Eac3,
    Dts,
    TrueHd,
    Opus,
    Vorbis,
    Flac,
    Alac,
    Speex,
    Nellymoser,
    AdpcmSwf,
    AdpcmImaWav,
    AdpcmMs,
    PcmU8,
    PcmS8,
    PcmS16Le,
    PcmS16Be,
    PcmS24Le,
    PcmS24Be,
    PcmS32Le,
    PcmS32Be,
    PcmF32Le,
    PcmF32Be,
    PcmF64Le,
    PcmF64Be,
    PcmAlaw,
    PcmMulaw,
    // Subtitles and data.
    SubRip,
    Ass,
    WebVtt,
    MovText,
    DvdSubtitle,
    DvbSubtitle,
    DvbTeletext,
    PgsSubtitle,
    TimedId3,
    Scte35,
};

// A stream's codec: what it is, and the container's own code for it (a
// four-character code, read little-endian, where the container has one).
struct Codec {
    CodecId id = CodecId::Unknown;
    uint32_t fourcc = 0;

    // The one printed form: a readable name such as "h264", or, for a codec we
    // cannot name, its four-character code; empty when there is neither.
    std::string Name() const;
    friend bool operator==(const Codec&, const Codec&) = default;
};

// A codec from an AVI handler or compression code or an MP4/MOV sample entry
// type (four characters, little-endian; case does not matter).
Codec CodecFromFourCc(uint32_t fourcc);

// Four characters, little-endian; anything unprintable shows as '.'.
std::string FourCcText(uint32_t code);
