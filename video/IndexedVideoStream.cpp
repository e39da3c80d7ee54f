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

VideoStreamInfo StreamInfoOf(const ParsedStream& stream)
{
    VideoStreamInfo info;
    info.container = stream.container;
    info.kind = stream.kind;
    info.codec = stream.codec;
    info.language = stream.language;
    info.width = stream.width;
    info.height = stream.height;
    info.sampleRate = stream.sampleRate;
    info.channels = stream.channels;
    info.discontinuities = stream.discontinuities;
    info.frameCount = static_cast<uint32_t>(stream.frames.Count());
    info.timeBase = stream.timeBase;
    info.nominalRate = stream.nominalRate;
    info.headerFrames = stream.headerFrames;
    info.cut = stream.cut;
    info.index = stream.index;
    info.presentationStart = stream.presentationStart;
    info.limits = stream.limits;
    info.handler = stream.handler;
    info.compression = stream.compression;
    info.keyFramesKnown = stream.keyFramesKnown;
    info.endTicks = EndOf(stream);
    info.firstDecodeTicks = stream.frames.Count() != 0 ? stream.frames.FirstDecodeTicks() : 0;
    return info;
}

IndexedVideoStream::IndexedVideoStream(ParsedStream video) : m_video(std::move(video)), m_info(StreamInfoOf(m_video))
{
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
