// libFuzzer entry: any bytes are read as a Matroska file through a memory
// file, and every frame the reader finds is asked for its size, key flag and
// times, as the layers above walk them.
#include "containers/common/FileReader.h"
#include "containers/matroska/MatroskaReader.h"
#include "tests/fuzz/MemoryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The input's last byte picks the video track, so second tracks are explored
// too without a second input format.
constexpr uint32_t kTracksExplored = 2;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile memoryFile;
    const std::string& path = memoryFile.Fill(data, size);

    FileReader file;
    if (file.Open(path.c_str()) != OpenError::None)
        std::abort(); // a memory file is a regular file: opening it cannot fail
    const uint32_t videoStream = size > 0 ? data[size - 1] % kTracksExplored : 0;
    const ReadResult result = ReadMatroska(file, videoStream);
    if (!result.video)
        return 0;
    const FrameIndex& frames = result.video->frames;
    uint64_t previousDecode = 0;
    for (size_t i = 0; i < frames.Count(); ++i) {
        // Decode times are handed out in order: one going back is a fault.
        const uint64_t decode = frames.DecodeTicks(i);
        if (decode < previousDecode || frames.Bytes(i) > FrameIndex::kMaxFrameBytes)
            std::abort();
        previousDecode = decode;
        (void)frames.Key(i);
        (void)frames.PresentationTicks(i);
    }
    return 0;
}
