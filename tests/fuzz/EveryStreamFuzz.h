#pragma once

#include "base/MemorySource.h"
#include "containers/common/ParsedStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// A second read for the fuzz targets of readers that declare every stream
// (Matroska, FLV): every stream with its frames, the input's last byte
// picking one by its index, so the walks of audio, subtitle and data streams
// meet the bytes too. Every stream read keeps the promises of ReaderFuzz.h: a
// frame's size is one the index can hold, decode times never go back, and a
// placed frame lies inside the file.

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

inline void FuzzEveryStream(ContainerReader read, const uint8_t* data, size_t size)
{
    constexpr uint32_t kStreamsExplored = 4;
    const MemorySource file({data, size});
    ReadOptions options;
    options.frameOffsets = true;
    options.everyStream = true;
    const ReadResult result =
        read(file, StreamPick::AtIndex(size > 0 ? data[size - 1] % kStreamsExplored : 0), options);
    if (result.stream)
        CheckFuzzedStream(*result.stream, size);
    for (const ParsedStream& stream : result.streams)
        CheckFuzzedStream(stream, size);
}
