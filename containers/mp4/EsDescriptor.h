#pragma once

#include "codecs/Codec.h"

#include <cstdint>
#include <optional>
#include <span>

// What an esds box (ISO/IEC 14496-1 ES_Descriptor → DecoderConfigDescriptor)
// says of the stream: its objectTypeIndication, the visual codec that names,
// and its DecoderSpecificInfo (for MPEG-4 visual, the VOL and what precedes
// it; for AAC, the AudioSpecificConfig; empty where there is none). None
// where the descriptors run past the box.
struct EsDescriptor {
    uint8_t objectType = 0;
    CodecId codec = CodecId::Unknown;
    std::span<const uint8_t> specificInfo;
};
std::optional<EsDescriptor> ReadEsDescriptor(std::span<const uint8_t> esds);
