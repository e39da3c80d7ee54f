#include "containers/avi/AviReader.h"

#include "containers/avi/AviCodec.h"
#include "containers/avi/AviHeaderParser.h"
#include "containers/avi/AviIndexLoader.h"

#include <cstdint>

namespace {

FrameIndexKind IndexKindOf(IndexSource source)
{
    switch (source) {
    case IndexSource::OpenDml: return FrameIndexKind::OpenDml;
    case IndexSource::Idx1: return FrameIndexKind::Idx1;
    case IndexSource::None:
    case IndexSource::Scan: break;
    }
    return FrameIndexKind::Scan;
}

ParsedVideo VideoOf(const StreamHeaders& headers, StreamFrames& found, bool cut)
{
    const AviStreamInfo& info = headers.info;
    ParsedVideo video;
    video.container = Container::Avi;
    video.codec = AviStreamCodec(info.fccHandler, headers.compression);
    video.handler = info.fccHandler;
    video.compression = headers.compression;
    // The frame rectangle as it stands, even where it is empty or inverted.
    video.width = static_cast<int32_t>(int64_t{info.rcFrame.right} - info.rcFrame.left);
    video.height = static_cast<int32_t>(int64_t{info.rcFrame.bottom} - info.rcFrame.top);
    video.timeBase = {info.dwRate, info.dwScale};
    video.nominalRate = {info.dwRate, info.dwScale};
    video.headerFrames = info.dwLength;
    video.cut = cut;
    video.index = IndexKindOf(found.source);
    video.firstFrameOffset = found.table.FirstOffset();
    video.keyFramesKnown = found.source != IndexSource::Scan || found.table.AnyTypeKnown();
    video.frameOffsets = found.table.TakeOffsets();
    video.frameTypes = found.table.TakeTypes();
    video.frames = found.table.TakeFrames();
    return video;
}

} // namespace

AviResult ReadAviStreams(const ByteSource& file, const ReadOptions& options, ParsedAvi& avi)
{
    AviFileLayout layout;
    if (const AviResult parsed = ParseAviLayout(file, layout); parsed != kAviOk)
        return parsed;
    std::vector<StreamFrames> frames = LoadFrameTables(file, layout, options.frameOffsets);
    avi = {};
    avi.cut = layout.cut;
    avi.streams.reserve(layout.streams.size());
    for (size_t s = 0; s < layout.streams.size(); ++s) {
        AviStream& stream = avi.streams.emplace_back();
        stream.info = layout.streams[s].info;
        if (layout.streams[s].isVideo)
            stream.video = VideoOf(layout.streams[s], frames[s], layout.cut);
    }
    return kAviOk;
}

ReadResult ReadAvi(const ByteSource& file, uint32_t videoStream, const ReadOptions& options)
{
    ParsedAvi avi;
    if (const AviResult read = ReadAviStreams(file, options, avi); read != kAviOk)
        return ReadResult::Failed(OpenErrorOf(read));
    uint32_t seen = 0;
    for (AviStream& stream : avi.streams)
        if (stream.video && seen++ == videoStream)
            return {std::move(*stream.video), {}};
    return ReadResult::Failed(OpenError::NoVideoStream);
}
