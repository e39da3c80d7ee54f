#pragma once

#include "video/VideoStream.h"

#include <cstdint>
#include <optional>

// The frames a report is limited to: frames first .. last (both included),
// or those that start in [from, to) seconds, each num / den, counted from the
// first frame's start.
struct FrameRange {
    enum class Kind { Frames, Seconds } kind = Kind::Frames;
    uint32_t first = 0, last = 0;
    uint64_t fromNum = 0, fromDen = 1;
    uint64_t toNum = 0, toDen = 1;
};

// A stream seen through a range: the same frames with the same numbers and
// times, only fewer. Its information says which (firstFrame, frameCount) and
// where they start and end: the end is the start of the frame after the range,
// or the stream's own end.
class RangeView final : public IVideoStream {
public:
    // None when the range holds no frame, or is in seconds and the stream has
    // no time base. Frames past the stream's end are left out.
    static std::optional<RangeView> Of(const IVideoStream& stream, const FrameRange& range);

    VideoStreamInfo Info() const override { return m_info; }
    bool ReadFrame(uint32_t frame, VideoFrame& out) const override { return m_stream.ReadFrame(frame, out); }
    uint64_t FrameStart(uint32_t frame) const override { return m_stream.FrameStart(frame); }
    std::optional<int64_t> PresentationTime(uint32_t frame) const override { return m_stream.PresentationTime(frame); }

private:
    RangeView(const IVideoStream& stream, VideoStreamInfo info) : m_stream(stream), m_info(info) {}

    const IVideoStream& m_stream;
    VideoStreamInfo m_info;
};
