#pragma once

#include "codecs/Codec.h"
#include "containers/matroska/EbmlReader.h"

#include <cstdint>
#include <optional>
#include <vector>

// What the Tracks element says of one video track.
struct MatroskaVideoTrack {
    uint64_t number = 0; // the TrackNumber its blocks carry
    Codec codec;
    int32_t width = 0, height = 0;
    uint64_t defaultDuration = 0; // nanoseconds a frame; 0 when not given
    // Bytes the writer removed from the front of every frame (header
    // stripping, ProRes frame headers); they count in the frame's size, as a
    // decoder receives them.
    uint32_t strippedBytes = 0;
    // Header stripping took bytes from every frame's front: the stored data
    // do not start where the frame does.
    bool framesStripped = false;
    // CodecPrivate, where it holds the decoder configuration record (avcC,
    // hvcC, av1C); empty for other codecs and for a record too large to be one.
    std::vector<uint8_t> codecConfig;
};

// The `videoStream`-th track of type video (0 = the first) in `tracks`, an
// element that ends within the file; none when there are fewer.
std::optional<MatroskaVideoTrack> ReadVideoTrack(EbmlReader& reader, const EbmlElement& tracks, uint32_t videoStream);
