/*
 * Lists each frame's type for one video stream by opening the file again with frame typing and
 * reading every frame's type out of that stream. The caller's progress is wrapped so that a stop
 * made during the open can be noticed here.
 */
#include "video/StreamFrameTypes.h"

#include "video/OpenVideo.h"

std::optional<std::vector<FrameType>> ReadStreamFrameTypes(const std::string& path, uint32_t videoStream,
                                                           const ReadProgress& progress)
{
    // A stopped read still opens a stream, its types unfinished: only here is
    // it known that it stopped.
    bool stopped = false;
    const ReadProgress watched = [&](uint64_t done, uint64_t total) {
        // With no progress given, stopped stays false and the read never stops.
        stopped = progress && !progress(done, total);
        return !stopped;
    };
    const OpenedVideo opened = OpenVideo(path.c_str(), videoStream, true, watched);
    if (stopped || !opened.stream)
        return std::nullopt;
    const uint32_t count = opened.stream->Info().frameCount;
    std::vector<FrameType> types;
    types.reserve(count);
    // A single unreadable frame discards the whole list instead of returning part of it.
    for (uint32_t frame = 0; frame < count; ++frame) {
        VideoFrame data;
        if (!opened.stream->ReadFrame(frame, data))
            return std::nullopt;
        types.push_back(data.type);
    }
    return types;
}
