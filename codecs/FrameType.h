#pragma once

#include <cstdint>

// The picture type of one coded frame, as a decoder would name it.
enum class FrameType { Unknown, I, P, B };

struct FrameTypeInfo {
    FrameType type = FrameType::Unknown;
    // An IDR, IRAP, key frame, I-VOP, I- or D-picture, a VC-1 frame behind an
    // entry point: decoding can start here (known even where the type is not).
    bool startsGop = false;
    friend bool operator==(const FrameTypeInfo&, const FrameTypeInfo&) = default;
};

// How H.264 and HEVC frames separate their NAL units: start codes (AVI, MPEG-TS,
// raw streams) or a big-endian size before each unit (MP4, Matroska, FLV; the
// size's width comes from the avcC or hvcC record).
enum class NalFraming { AnnexB, LengthPrefixed };
