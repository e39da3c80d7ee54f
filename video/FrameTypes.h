#pragma once

#include "codecs/FrameType.h"
#include "codecs/FrameTypeReader.h"
#include "codecs/FrameTypes.h"
#include "codecs/Codec.h"
#include "base/Container.h"
#include "base/ByteSource.h"
#include "containers/common/ParsedStream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// Where one frame's bytes lie in the file.
struct FramePlace {
    uint64_t offset = 0;
    uint32_t bytes = 0;
};

// Types the frames a reader hands over as it meets them (see FrameStartSink):
// their first bytes, start codes and all, with the configuration in band.
class InBandFrameTypes {
public:
    void Read(CodecId codec, std::span<const uint8_t> frameStart);
    FrameTypes Take() { return std::move(m_types); }

private:
    std::optional<FrameTypeReader> m_reader; // made at the first frame, when the codec is known
    FrameTypes m_types;
};

// How the container's H.264 and HEVC frames of this codec part their NAL
// units: start codes in AVI (see AviNalFraming) and MPEG-TS, length prefixes
// elsewhere.
NalFraming FramingOf(Container container, const Codec& codec);

// Where frame N lies, or none where the reader cannot say.
using FramePlaces = std::function<std::optional<FramePlace>(size_t frame)>;

// Reads the first bytes of frames 0 .. count − 1 (and, for VP9, their last
// bytes), in stored order, and types each. Frames close together cost one
// large read between them; a frame that cannot be read has no type.
// codecConfig: the container's avcC, hvcC, av1C or VOL; empty where the
// stream carries it in band. NAL units are parted as FramingOf says. progress, when given, is asked
// every few thousand frames; when it stops the read, fewer than `count`
// frames are typed.
FrameTypes ReadFrameTypes(const ByteSource& file, Container container, const Codec& codec,
                          std::span<const uint8_t> codecConfig, size_t count, const FramePlaces& places,
                          const ReadProgress& progress = {});
