// libFuzzer entry: any bytes, read by the MpegTs reader (see ReaderFuzz.h),
// then read again for every stream, the one picked by index from the input's
// next-to-last byte: audio, subtitle and data streams keep the index's
// promises as the video does.
#include "containers/mpegts/MpegTsReader.h"
#include "tests/fuzz/ReaderFuzz.h"

namespace {

void CheckFrames(const FrameIndex& frames)
{
    for (size_t i = 0; i < frames.Count(); ++i) {
        if (frames.Bytes(i) > FrameIndex::kMaxFrameBytes ||
            (i > 0 && frames.DecodeTicks(i) < frames.DecodeTicks(i - 1)))
            std::abort();
        (void)frames.Key(i);
        (void)frames.PresentationTicks(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr uint32_t kStreamsExplored = 8;
    (void)FuzzReader(ReadMpegTs, data, size);
    const MemorySource file({data, size});
    ReadOptions options;
    options.everyStream = true;
    const uint32_t index = size > 1 ? data[size - 2] % kStreamsExplored : 0;
    const ReadResult result = ReadMpegTs(file, StreamPick::AtIndex(index), options);
    for (const ParsedStream& s : result.streams)
        CheckFrames(s.frames);
    if (result.stream)
        CheckFrames(result.stream->frames);
    return 0;
}
