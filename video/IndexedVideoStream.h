#pragma once

#include "containers/common/ParsedStream.h"
#include "video/FrameTypes.h"
#include "video/VideoStream.h"

// What a stream is, as a reader found it: every field of its info.
VideoStreamInfo StreamInfoOf(const ParsedStream& stream);

// A stream whose frames a container reader has read into memory: every
// answer comes from that index, without touching the file again.
class IndexedVideoStream final : public IVideoStream {
public:
    explicit IndexedVideoStream(ParsedStream video);
    // With each frame's type, read from the frames the reader placed.
    IndexedVideoStream(ParsedStream video, FrameTypes types);

    VideoStreamInfo Info() const override { return m_info; }
    bool ReadFrame(uint32_t frame, VideoFrame& out) const override;
    uint64_t FrameStart(uint32_t frame) const override { return m_video.frames.DecodeTicks(frame); }
    std::optional<int64_t> PresentationTime(uint32_t frame) const override
    {
        return m_video.frames.PresentationTicks(frame);
    }

private:
    ParsedStream m_video;
    VideoStreamInfo m_info;
    FrameTypes m_types;
};
