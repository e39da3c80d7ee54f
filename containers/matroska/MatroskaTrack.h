#pragma once

#include "codecs/Codec.h"
#include "containers/common/StreamPick.h"
#include "containers/matroska/EbmlReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the Tracks element says of one track.
struct MatroskaTrack {
    uint64_t number = 0; // the TrackNumber its blocks carry
    StreamKind kind = StreamKind::Data;
    Codec codec;
    // LanguageBCP47 where given, else Language, whose absence means "eng";
    // empty for "und", which states no language.
    std::string language;
    int32_t width = 0, height = 0; // video
    // Audio: the output sampling frequency in whole hertz and the channels;
    // 0 where the track has no Audio element or states no believable rate.
    uint32_t sampleRate = 0, channels = 0;
    uint64_t defaultDuration = 0; // nanoseconds a frame; 0 when not given
    // Bytes the writer removed from the front of every frame (header
    // stripping, ProRes frame headers); they count in the frame's size, as a
    // decoder receives them.
    uint32_t strippedBytes = 0;
    // Header stripping took bytes from every frame's front: the stored data
    // do not start where the frame does.
    bool framesStripped = false;
    // CodecPrivate, where it holds a video decoder configuration record (avcC,
    // hvcC, av1C) or MPEG-4 VOL; empty for other codecs and for a record too
    // large to be one.
    std::vector<uint8_t> codecConfig;
};

// Tracks past this many are not read: real files hold a handful, and a
// hostile one could otherwise declare one for every few bytes.
constexpr size_t kMaxMatroskaTracks = 1000;

// Every TrackEntry of `tracks`, an element that ends within the file, in the
// order the file holds them.
std::vector<MatroskaTrack> ReadTracks(EbmlReader& reader, const EbmlElement& tracks);
