#pragma once

#include "base/MemorySource.h"
#include "containers/common/ParsedStream.h"
#include "tests/fuzz/ReaderFuzz.h"

#include <cstddef>
#include <cstdint>

// A second read for every reader's fuzz target: every stream with its
// frames, the input's last byte picking one by its index, so the walks of
// audio, subtitle and data streams meet the bytes too. Every stream read keeps the promises of ReaderFuzz.h: a
// frame's size is one the index can hold, decode times never go back, and a
// placed frame lies inside the file.

inline void FuzzEveryStream(ContainerReader read, const uint8_t* data, size_t size)
{
    constexpr uint32_t kStreamsExplored = 8;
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
