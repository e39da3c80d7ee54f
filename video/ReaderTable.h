#pragma once

#include "base/ByteSource.h"
#include "containers/common/ParsedStream.h"
#include "video/OpenVideo.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The containers Quorvel knows, in the order their probes are tried: each
// row's probe looks at the file's first bytes only, never at its name (files
// named .mp4 that hold MPEG-TS are common).
struct ReaderRow {
    std::string_view name; // the format's name, as users know it
    bool (*probe)(std::span<const uint8_t> head);
    // The reader; none for a format recognised and refused by name.
    ContainerReader read;
    // The reader types the frames as it walks them, handing over each one's
    // first bytes: its walk is the typing's progress.
    bool typesInWalk = false;
    // Where a stream of this container is served by a reader of its own, a
    // file at a path opens through it.
    OpenedVideo (*openPath)(const char* path, const StreamPick& pick, bool frameTypes,
                            const ReadProgress& progress) = nullptr;
};

// The bytes a probe looks at; fewer are fine for a shorter file. Enough for
// a transport stream with a partial packet in front.
constexpr size_t kProbeBytes = 8192;

// The first row whose probe knows the bytes, or null.
const ReaderRow* FindReader(std::span<const uint8_t> head);
