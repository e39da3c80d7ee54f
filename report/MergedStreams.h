#pragma once

#include "video/VideoStream.h"

#include <cstdint>
#include <span>
#include <vector>

// Every stream of a file as one stream: all their frames in the order they
// start, on one clock that counts every stream's ticks exactly (the least
// common multiple of their tick rates; microseconds, rounded, where that
// would not fit), from the earliest frame of any stream. Its bytes are the
// file's payload, its peak window the busiest span of the whole file.
class MergedStreams final : public IVideoStream {
public:
    explicit MergedStreams(std::span<const IVideoStream* const> streams);

    VideoStreamInfo Info() const override { return m_info; }
    bool ReadFrame(uint32_t frame, VideoFrame& out) const override;
    uint64_t FrameStart(uint32_t frame) const override { return m_frames[frame].start; }

private:
    struct Frame {
        uint64_t start;
        uint32_t bytes;
    };

    std::vector<Frame> m_frames;
    VideoStreamInfo m_info;
};
