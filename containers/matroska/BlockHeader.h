#pragma once

#include "containers/matroska/EbmlReader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The header of a SimpleBlock or a BlockGroup's Block: everything before the
// frame data, which is never read.
struct BlockHeader {
    static constexpr uint8_t kKeyFlag = 0x80; // SimpleBlock only

    uint64_t track = 0;
    size_t trackIndex = 0; // where `track` stands in the numbers asked for
    int16_t timecode = 0; // ticks from the cluster's timestamp
    uint8_t flags = 0;
    uint64_t dataBegin = 0; // file offset of the first frame's data; the laces follow one another
    std::vector<uint64_t> frames; // each frame's bytes: one, or one a lace
};

enum class BlockRead {
    Frames, // the header and the frame sizes of a track asked for
    OtherTrack, // a block of a track not asked for; its frames are not read
    Invalid, // a header that does not fit the block, or laces that do not add up
};

// Reads the header of the block whose data are [begin, end), which lie in the
// file, when its track is one of `tracks` (sorted, lowest first).
// `out.frames` is refilled, so one BlockHeader serves a whole walk without
// allocating per block.
BlockRead ReadBlockHeader(EbmlReader& reader, uint64_t begin, uint64_t end, std::span<const uint64_t> tracks,
                          BlockHeader& out);
