// libFuzzer entry: any bytes, read by the Mp4 reader (see ReaderFuzz.h); then
// once more with every track's frames, audio and others too, the picked one
// named by index by the input's last but one byte. Every track's frames keep
// what every index promises.
#include "containers/mp4/Mp4Reader.h"
#include "tests/fuzz/ReaderFuzz.h"

namespace {

void CheckFrames(const ParsedStream& stream, size_t fileSize)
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr uint32_t kTracksExplored = 4;
    FuzzReader(ReadMp4, data, size);
    const MemorySource file({data, size});
    ReadOptions options;
    options.frameOffsets = true;
    options.everyStream = true;
    const uint32_t index = size > 1 ? data[size - 2] % kTracksExplored : 0;
    const ReadResult result = ReadMp4(file, StreamPick::AtIndex(index), options);
    if (result.stream)
        CheckFrames(*result.stream, size);
    for (const ParsedStream& stream : result.streams)
        CheckFrames(stream, size);
    return 0;
}
