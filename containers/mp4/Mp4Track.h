#pragma once

#include "codecs/Codec.h"

#include <cstdint>
#include <optional>
#include <span>

// What one video track of a moov says of itself, and the bodies of its sample
// table's boxes (each from its version and flags on; empty where absent). The
// spans point into the moov's bytes.
struct Mp4VideoTrack {
    uint32_t trackId = 0;
    uint32_t timescale = 0;
    uint32_t sampleEntryType = 0; // the first sample entry's type; 0 when there is none
    CodecId esdsCodec = CodecId::Unknown; // what an esds names, where the entry has one
    int32_t width = 0, height = 0;
    std::optional<int64_t> editStart; // the first non-empty edit's media time
    std::span<const uint8_t>
        codecConfig; // the sample entry's avcC, hvcC or av1C body, or its esds's VOL; empty without one
    std::optional<uint32_t> maxBitRate; // the sample entry's btrt maxBitrate, bit/s, where non-zero
    std::span<const uint8_t> stts, ctts, stsc, stsz, stz2, stco, co64, stss;
};

// The `videoStream`-th track (0 = the first) whose handler is 'vide'; none when
// the moov has fewer.
std::optional<Mp4VideoTrack> FindVideoTrack(std::span<const uint8_t> moov, uint32_t videoStream);

// The defaults a moov's mvex gives the fragments of one track.
struct TrackDefaults {
    uint32_t duration = 0;
    uint32_t size = 0;
    uint32_t flags = 0;
};

// True when the moov announces fragments (it holds an mvex); `defaults` then
// holds the trex of `trackId`, or zeros when it has none.
bool ReadFragmentDefaults(std::span<const uint8_t> moov, uint32_t trackId, TrackDefaults& defaults);
