#include "video/OpenVideo.h"

#include "containers/common/FileReader.h"
#include "containers/flv/FlvReader.h"
#include "containers/matroska/MatroskaReader.h"
#include "containers/mp4/Mp4Reader.h"
#include "containers/mpegts/MpegTsReader.h"
#include "video/AviStream.h"
#include "video/ContainerProbe.h"
#include "video/DeclaredLimitsOfFile.h"
#include "video/IndexedVideoStream.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

using Reader = ReadResult (*)(const FileReader&, uint32_t, const ReadOptions&);

// The readers of the containers other than AVI, by what the probe found.
Reader ReaderFor(ProbedKind kind)
{
    switch (kind) {
    case ProbedKind::Mp4: return ReadMp4;
    case ProbedKind::Matroska: return ReadMatroska;
    case ProbedKind::Flv: return ReadFlv;
    case ProbedKind::MpegTs: return ReadMpegTs;
    case ProbedKind::Avi: // read through the AVI service, as the window does
    case ProbedKind::Unsupported:
    case ProbedKind::Unknown: break;
    }
    return nullptr;
}

OpenedVideo Failed(OpenError error, std::string format = {})
{
    return {nullptr, {error, std::move(format)}};
}

// Types the frames from their places in the file, unless the reader typed
// them in band already.
std::unique_ptr<IVideoStream> TypedStream(const FileReader& file, ParsedVideo video, FrameTypes inBand,
                                          const ReadProgress& progress)
{
    if (inBand.Count() != 0)
        return std::make_unique<IndexedVideoStream>(std::move(video), std::move(inBand));
    const std::vector<uint64_t>& offsets = video.frameOffsets;
    const FrameIndex& frames = video.frames;
    const FramePlaces places = [&](size_t frame) -> std::optional<FramePlace> {
        if (frame >= offsets.size())
            return std::nullopt;
        return FramePlace{offsets[frame], frames.Bytes(frame)};
    };
    FrameTypes types =
        ReadFrameTypes(file, video.container, video.codec, video.codecConfig, frames.Count(), places, progress);
    return std::make_unique<IndexedVideoStream>(std::move(video), std::move(types));
}

// The SPS's limits beside the container's own: MPEG-TS's reader takes them
// from the first frame it meets; the others' frame 0 is placed only where
// frame types are read (the readers keep no offsets otherwise).
void AddDeclaredLimits(const FileReader& file, ParsedVideo& video)
{
    std::optional<FramePlace> first;
    if (!video.frameOffsets.empty() && video.frames.Count() != 0)
        first = FramePlace{video.frameOffsets[0], video.frames.Bytes(0)};
    AddSequenceLimits(video.limits, ReadSequenceLimits(file, video.container, video.codec, video.codecConfig, first));
}

} // namespace

OpenedVideo OpenVideo(const char* path, uint32_t videoStream, bool frameTypes, const ReadProgress& progress)
{
    FileReader file;
    if (const OpenError error = file.Open(path); error != OpenError::None)
        return Failed(error);
    std::array<uint8_t, kProbeBytes> head{};
    const auto headBytes = static_cast<size_t>(std::min<uint64_t>(file.Size(), head.size()));
    if (!file.ReadAt(0, std::span(head.data(), headBytes)))
        return Failed(OpenError::Unreadable);
    const Probe probe = ProbeContainer(std::span(head.data(), headBytes));

    if (probe.kind == ProbedKind::Avi) {
        if (videoStream > static_cast<uint32_t>(LONG_MAX))
            return Failed(OpenError::NoVideoStream);
        auto avi = frameTypes ? std::make_unique<CAviStream>(FrameReadingAviFileService(), true, progress)
                              : std::make_unique<CAviStream>();
        if (!avi->Open(path, static_cast<long>(videoStream)))
            return Failed(avi->GetOpenError().error, avi->GetOpenError().format);
        return {std::move(avi), {}};
    }
    if (probe.kind == ProbedKind::Unsupported)
        return Failed(OpenError::Unsupported, std::string(probe.format));
    const Reader reader = ReaderFor(probe.kind);
    if (reader == nullptr)
        return Failed(OpenError::NotVideo);
    InBandFrameTypes inBand;
    ReadOptions options{frameTypes, {}, {}};
    if (frameTypes) {
        options.frameStarts = [&](CodecId codec, std::span<const uint8_t> start) { inBand.Read(codec, start); };
        // MPEG-TS types its frames as it walks them, so its walk is the
        // typing's progress; the other readers' walks come before the typing
        // and only ask whether to go on.
        if (progress)
            options.progress = probe.kind == ProbedKind::MpegTs
                                   ? progress
                                   : ReadProgress([&progress](uint64_t, uint64_t total) { return progress(0, total); });
    }
    ReadResult read = reader(file, videoStream, options);
    if (!read.video)
        return {nullptr, read.failure};
    AddDeclaredLimits(file, *read.video);
    if (frameTypes)
        return {TypedStream(file, std::move(*read.video), inBand.Take(), progress), {}};
    return {std::make_unique<IndexedVideoStream>(std::move(*read.video)), {}};
}
