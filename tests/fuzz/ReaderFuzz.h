#pragma once

#include "containers/common/FileReader.h"
#include "containers/common/ParsedVideo.h"
#include "tests/fuzz/MemoryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The body of every container reader's fuzz target: the bytes are read as a
// file, the input's last byte picks the first or second video stream, and
// every frame found is asked for all it holds, as the layers above walk them.
// What every reader promises, whatever the bytes: a frame's size is one the
// index can hold and decode times never go back.
using ContainerReader = ReadResult (*)(const FileReader&, uint32_t);

inline int FuzzReader(ContainerReader read, const uint8_t* data, size_t size)
{
    constexpr uint32_t kStreamsExplored = 2;
    static MemoryFile memoryFile;
    FileReader file;
    if (file.Open(memoryFile.Fill(data, size).c_str()) != OpenError::None)
        std::abort(); // a memory file is a regular file: opening it cannot fail
    const uint32_t videoStream = size > 0 ? data[size - 1] % kStreamsExplored : 0;
    const ReadResult result = read(file, videoStream);
    if (!result.video)
        return 0;
    const FrameIndex& frames = result.video->frames;
    for (size_t i = 0; i < frames.Count(); ++i) {
        if (frames.Bytes(i) > FrameIndex::kMaxFrameBytes ||
            (i > 0 && frames.DecodeTicks(i) < frames.DecodeTicks(i - 1)))
            std::abort();
        (void)frames.Key(i);
        (void)frames.PresentationTicks(i);
    }
    return 0;
}
