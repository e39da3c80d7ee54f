#pragma once

#include "video/VideoStream.h"

#include <cstdint>
#include <optional>
#include <vector>

// A video stream made by hand: frames, their start ticks (one tick per frame
// unless given), where the last one ends (a tick after its start unless
// given), and a frame that cannot be read.
struct FakeVideoStream : IVideoStream {
    VideoStreamInfo info;
    std::vector<VideoFrame> frames;
    std::vector<uint64_t> starts; // empty: frame k starts at tick k
    std::optional<uint64_t> end;
    std::optional<uint32_t> failAt;

    FakeVideoStream(TimeBase timeBase, std::vector<VideoFrame> frameList) : frames(std::move(frameList))
    {
        info.timeBase = timeBase;
        info.nominalRate = {timeBase.rate, timeBase.scale}; // one tick, one frame, as in AVI
        info.frameCount = static_cast<uint32_t>(frames.size());
    }

    VideoStreamInfo Info() const override
    {
        VideoStreamInfo withEnd = info;
        withEnd.endTicks = end.value_or(frames.empty() ? 0 : FrameStart(static_cast<uint32_t>(frames.size() - 1)) + 1);
        return withEnd;
    }
    bool ReadFrame(uint32_t frame, VideoFrame& out) const override
    {
        if (failAt == frame || frame >= frames.size())
            return false;
        out = frames[frame];
        return true;
    }
    uint64_t FrameStart(uint32_t frame) const override { return starts.empty() ? frame : starts.at(frame); }
};

// Frames of the given sizes; those listed in `keys` are key frames.
inline std::vector<VideoFrame> SizedFrames(const std::vector<uint32_t>& sizes, const std::vector<uint32_t>& keys)
{
    std::vector<VideoFrame> frames;
    for (const uint32_t size : sizes)
        frames.push_back({size, false});
    for (const uint32_t key : keys)
        frames.at(key).key = true;
    return frames;
}
