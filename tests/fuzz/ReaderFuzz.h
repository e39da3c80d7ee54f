#pragma once

#include "base/MemorySource.h"
#include "containers/common/ParsedStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

// The body of every container reader's fuzz target: the bytes are read from
// memory, the input's last byte picks the first or second video stream, and
// every frame found is asked for all it holds, as the layers above walk them.
// The reader is asked for what typing the frames needs too: their offsets, or
// their first bytes as it meets them.
// What every reader promises, whatever the bytes: a frame's size is one the
// index can hold, decode times never go back, and a frame placed or handed
// over is one of the index's, placed inside the file.

inline void CheckFuzzedStream(const ParsedStream& stream, size_t fileSize)
{
    const FrameIndex& frames = stream.frames;
    const std::vector<uint64_t>& offsets = stream.frameOffsets;
    if (!offsets.empty() && offsets.size() != frames.Count())
        std::abort();
    for (size_t i = 0; i < frames.Count(); ++i) {
        if (frames.Bytes(i) > FrameIndex::kMaxFrameBytes ||
            (i > 0 && frames.DecodeTicks(i) < frames.DecodeTicks(i - 1)) || (!offsets.empty() && offsets[i] > fileSize))
            std::abort();
        (void)frames.Key(i);
        (void)frames.PresentationTicks(i);
    }
}

inline int FuzzReader(ContainerReader read, const uint8_t* data, size_t size)
{
    constexpr uint32_t kStreamsExplored = 2;
    const MemorySource file({data, size});
    const uint32_t videoStream = size > 0 ? data[size - 1] % kStreamsExplored : 0;
    size_t handedOver = 0;
    ReadOptions options;
    options.frameOffsets = true;
    options.frameStarts = [&](CodecId, std::span<const uint8_t>) { ++handedOver; };
    const ReadResult result = read(file, videoStream, options);
    if (!result.stream)
        return 0;
    if (handedOver != 0 && handedOver != result.stream->frames.Count())
        std::abort();
    CheckFuzzedStream(*result.stream, size);
    return 0;
}
