#pragma once

#include "codecs/Av1FrameType.h"
#include "codecs/FrameType.h"
#include "codecs/HevcParameterSets.h"
#include "codecs/Mpeg4FrameType.h"
#include "codecs/Codec.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

// The picture type of a stream's frames from their first bytes, without
// decoding. One reader per stream: it keeps what earlier frames and the codec
// configuration told it (HEVC parameter sets, the MPEG-4 VOL, the AV1
// sequence header), so frames are best read in stored order.
//
// What the frame bytes are:
// - H.264, HEVC: the access unit, start codes or length-prefixed NAL units as
//   `framing` says (FLV: after the AVC packet type and composition time).
// - AV1: the temporal unit's OBUs. VP8, VP9: the frame or superframe.
// - MPEG-1/2, MPEG-4 visual: the frame's bytes with their start codes.
// - Sorenson H.263, VP6: the FLV tag body after its first byte (see
//   Vp6FrameType.h for VP6's offsets).
// - VC-1 advanced profile: its start-code units; only where decoding can
//   start is read, the type stays Unknown.
// Codecs coded intra only read as I; codecs not parsed here, and headers that
// cannot be read, as Unknown.
class FrameTypeReader {
public:
    static constexpr size_t kDefaultBytesNeeded = 512;

    // codecConfig: the container's avcC, hvcC or av1C record, or an MPEG-4
    // decoder configuration (the VOL); empty where the stream carries its
    // configuration in band.
    FrameTypeReader(CodecId codec, std::span<const uint8_t> codecConfig, NalFraming framing);

    // How many of a frame's first bytes Read wants.
    size_t BytesNeeded() const { return kDefaultBytesNeeded; }
    // False where a frame's bytes tell no type: an intra-only codec's frames
    // are all I, a codec not parsed here has none, and VC-1's tell only where
    // decoding can start, which the containers that hold frames whole mark.
    bool ReadsFrameBytes() const;
    // How many of a frame's last bytes Read wants besides (VP9 only, see
    // ReadVp9FrameType; 0 for the others). The tail may overlap frameStart.
    size_t TailBytesNeeded() const;

    FrameTypeInfo Read(std::span<const uint8_t> frameStart, std::span<const uint8_t> frameTail = {});

private:
    struct NalStream {
        NalFraming framing;
        unsigned lengthBytes; // 0 when length-prefixed framing has no usable width
    };
    struct HevcStream {
        NalStream nal;
        HevcParameterSets sets;
    };
    struct Stateless {};
    using State = std::variant<Stateless, NalStream, HevcStream, Mpeg4FrameTypes, Av1FrameTypes>;

    static State StateFor(CodecId codec, std::span<const uint8_t> codecConfig, NalFraming framing);

    CodecId m_codec;
    State m_state;
};
