#pragma once

#include "codecs/Codec.h"
#include "containers/common/StreamPick.h"
#include "containers/mp4/AudioSampleEntry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

// What one track of a moov says of itself, and the bodies of its sample table's
// boxes (each from its version and flags on; empty where absent). The spans
// point into the moov's bytes.
struct Mp4Track {
    uint32_t trackId = 0;
    StreamKind kind = StreamKind::Data; // from the handler type
    uint32_t timescale = 0;
    std::string language; // mdhd's, ISO 639-2; empty for "und" and where none is packed
    uint32_t sampleEntryType = 0; // the first sample entry's type; 0 when there is none
    Codec codec;
    int32_t width = 0, height = 0; // video
    AudioSampleEntry audio; // audio
    // Ticks from the first sample's decode time to where presentation starts:
    // the first non-empty edit's media time, and the empty edits before it.
    std::optional<int64_t> presentationStart;
    std::span<const uint8_t>
        codecConfig; // the video entry's avcC, hvcC or av1C body, or its esds's VOL; empty without one
    std::optional<uint32_t> maxBitRate; // the sample entry's btrt maxBitrate, bit/s, where non-zero
    std::span<const uint8_t> stts, ctts, stsc, stsz, stz2, stco, co64, stss;
};

// More tracks than any real file has; a moov's further tracks are not read.
constexpr size_t kMaxTracks = 4096;

// Every track of the moov, in order. `quickTime`: the file is a QuickTime
// movie, whose sound entries may carry QuickTime's version 1 and 2 fields.
std::vector<Mp4Track> ReadTracks(std::span<const uint8_t> moov, bool quickTime);

// The defaults a moov's mvex gives the fragments of one track.
struct TrackDefaults {
    uint32_t duration = 0;
    uint32_t size = 0;
    uint32_t flags = 0;
};

// True when the moov announces fragments (it holds an mvex); `defaults` then
// holds every trex, by track id (the first of an id).
bool ReadFragmentDefaults(std::span<const uint8_t> moov, std::unordered_map<uint32_t, TrackDefaults>& defaults);
