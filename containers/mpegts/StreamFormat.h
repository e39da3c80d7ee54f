#pragma once

#include "containers/common/StreamPick.h"
#include "containers/mpegts/PsiTables.h"

#include <cstdint>

struct TsStreamFormat {
    StreamKind kind = StreamKind::Data;
    CodecId codec = CodecId::Unknown;
    friend bool operator==(const TsStreamFormat&, const TsStreamFormat&) = default;
};

// What a PMT entry carries, from its stream_type, and for private data (0x06)
// and types not listed here from its descriptors. MPEG audio is declared mp3
// until a frame's layer says otherwise; a type nothing names is data of no
// known codec.
TsStreamFormat FormatOfStream(uint8_t streamType, const EsDescriptors& descriptors);
