#include "video/IndexedVideoStream.h"

#include <cstdint>

namespace {

// The last frame lasts what the container states, else the nominal frame
// duration, or, without one, the average of the frames before it; a lone
// frame without a rate lasts nothing.
uint64_t EndOf(const ParsedStream& video)
{
    const size_t count = video.frames.Count();
    if (count == 0)
        return 0;
    const uint64_t lastStart = video.frames.DecodeTicks(count - 1);
    if (video.lastFrameTicks && *video.lastFrameTicks <= UINT64_MAX - lastStart)
        return lastStart + *video.lastFrameTicks;
    if (const auto nominal = NominalFrameTicks(video.timeBase, video.nominalRate))
        return lastStart + *nominal;
    if (count == 1)
        return lastStart;
    // Rounded to the nearest tick, halves up.
    const uint64_t steps = count - 1;
    return lastStart + (lastStart + steps / 2) / steps;
}

} // namespace

IndexedVideoStream::IndexedVideoStream(ParsedStream video) : m_video(std::move(video))
{
    m_info.container = m_video.container;
    m_info.kind = m_video.kind;
    m_info.codec = m_video.codec;
    m_info.language = m_video.language;
    m_info.width = m_video.width;
    m_info.height = m_video.height;
    m_info.sampleRate = m_video.sampleRate;
    m_info.channels = m_video.channels;
    m_info.discontinuities = m_video.discontinuities;
    m_info.frameCount = static_cast<uint32_t>(m_video.frames.Count());
    m_info.timeBase = m_video.timeBase;
    m_info.nominalRate = m_video.nominalRate;
    m_info.headerFrames = m_video.headerFrames;
    m_info.cut = m_video.cut;
    m_info.index = m_video.index;
    m_info.presentationStart = m_video.presentationStart;
    m_info.limits = m_video.limits;
    m_info.handler = m_video.handler;
    m_info.compression = m_video.compression;
    m_info.keyFramesKnown = m_video.keyFramesKnown;
    m_info.endTicks = EndOf(m_video);
    // The offsets have served once the types are read.
    m_video.frameOffsets = {};
    m_video.frameTypes = {};
}

IndexedVideoStream::IndexedVideoStream(ParsedStream video, FrameTypes types) : IndexedVideoStream(std::move(video))
{
    m_types = std::move(types);
    m_info.typed = true;
}

bool IndexedVideoStream::ReadFrame(uint32_t frame, VideoFrame& out) const
{
    if (frame >= m_video.frames.Count())
        return false;
    out.bytes = m_video.frames.Bytes(frame);
    out.key = m_video.frames.Key(frame);
    out.type = m_types.At(frame).type;
    return true;
}
