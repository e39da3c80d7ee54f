#pragma once

#include "plot/PlotLoader.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TestFrame {
    uint32_t bytes;
    bool key;
    FrameType type = FrameType::Unknown; // given only by a typed stream
};

// A stream held in memory, one tick a frame; frame `unreadable` cannot be read;
// a typed stream gives each frame's type.
class MemoryVideoStream : public IVideoStream {
public:
    MemoryVideoStream(std::vector<TestFrame> frames, uint32_t rate, uint32_t scale)
        : m_frames(std::move(frames)), m_rate(rate), m_scale(scale)
    {
    }

    uint32_t unreadable = UINT32_MAX;
    bool typed = false;
    StreamKind kind = StreamKind::Video;
    bool keyFramesKnown = true;

    VideoStreamInfo Info() const override
    {
        VideoStreamInfo info;
        info.kind = kind;
        info.keyFramesKnown = keyFramesKnown;
        info.width = 320;
        info.height = 240;
        info.frameCount = static_cast<uint32_t>(m_frames.size());
        info.endTicks = m_frames.size();
        info.timeBase = {m_rate, m_scale};
        info.nominalRate = {m_rate, m_scale};
        info.codec = {CodecId::Unknown, FourCc("TEST")};
        info.typed = typed;
        return info;
    }
    bool ReadFrame(uint32_t frame, VideoFrame& out) const override
    {
        if (frame >= m_frames.size() || frame == unreadable)
            return false;
        out = {m_frames[frame].bytes, m_frames[frame].key};
        out.type = typed ? m_frames[frame].type : FrameType::Unknown;
        return true;
    }
    uint64_t FrameStart(uint32_t frame) const override { return frame; }

private:
    std::vector<TestFrame> m_frames;
    uint32_t m_rate, m_scale;
};

struct TimedFrame {
    uint32_t bytes;
    uint64_t start; // ticks from the stream's first frame
};

// A stream of any kind held in memory, starting where the container says,
// each frame at its own time.
class TimedStream : public IVideoStream {
public:
    TimedStream(StreamKind kind, TimeBase timeBase, int64_t firstDecodeTicks, std::vector<TimedFrame> frames,
                uint64_t endTicks)
        : m_kind(kind), m_timeBase(timeBase), m_first(firstDecodeTicks), m_frames(std::move(frames)), m_end(endTicks)
    {
    }

    VideoStreamInfo Info() const override
    {
        VideoStreamInfo info;
        info.kind = m_kind;
        info.timeBase = m_timeBase;
        info.frameCount = static_cast<uint32_t>(m_frames.size());
        info.endTicks = m_end;
        info.firstDecodeTicks = m_first;
        return info;
    }
    bool ReadFrame(uint32_t frame, VideoFrame& out) const override
    {
        if (frame >= m_frames.size())
            return false;
        out = {m_frames[frame].bytes, true};
        return true;
    }
    uint64_t FrameStart(uint32_t frame) const override { return m_frames[frame].start; }

    const std::vector<TimedFrame>& Frames() const { return m_frames; }
    TimeBase Base() const { return m_timeBase; }
    int64_t First() const { return m_first; }
    StreamKind Kind() const { return m_kind; }

private:
    StreamKind m_kind;
    TimeBase m_timeBase;
    int64_t m_first;
    std::vector<TimedFrame> m_frames;
    uint64_t m_end;
};

// The model the loader makes of the frames.
inline std::unique_ptr<PlotModel> MakeModel(const std::vector<TestFrame>& frames, uint32_t rate = 25,
                                            uint32_t scale = 1)
{
    return LoadPlotModel(MemoryVideoStream(frames, rate, scale), "test.avi");
}

// The model of a typed stream of the frames, without a frame rate.
inline std::unique_ptr<PlotModel> MakeTypedModel(const std::vector<TestFrame>& frames)
{
    MemoryVideoStream stream(frames, 0, 0);
    stream.typed = true;
    return LoadPlotModel(stream, "test.mkv");
}
