/*
 * Picks a container reader by probing the file's first bytes, runs it, and wraps the stream it
 * returns as an IndexedVideoStream, along with the declared info of every stream the reader saw. A
 * path open hands the file to a row's own path opener when the row has a reader and one, and
 * otherwise falls back to the byte-source open. Before wrapping a video stream, the sequence
 * limits read at frame 0 are added. When frame types are asked for, they come from the reader's
 * in-band capture, else from its walk, else from a separate read at each frame's offset.
 * OpenEveryStream reads all streams in one pass, without types.
 */
#include "video/OpenVideo.h"

#include "base/FileReader.h"
#include "video/DeclaredLimitsOfFile.h"
#include "video/IndexedVideoStream.h"
#include "video/ReaderTable.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

OpenedVideo Failed(OpenError error, std::string format = {})
{
    return {nullptr, {error, std::move(format)}, {}};
}

// Types the frames from their places in the file, unless the reader typed
// them as it walked them already.
std::unique_ptr<IVideoStream> TypedStream(const ByteSource& file, ParsedStream video, FrameTypes inBand,
                                          const ReadProgress& progress)
{
    // In-band types win over walked ones; only when the reader produced neither are the frames
    // read again from the file.
    if (inBand.Count() != 0)
        return std::make_unique<IndexedVideoStream>(std::move(video), std::move(inBand));
    if (video.frameTypes.Count() != 0) {
        FrameTypes walked = std::move(video.frameTypes);
        return std::make_unique<IndexedVideoStream>(std::move(video), std::move(walked));
    }
    // The lambda holds references into video, so ReadFrameTypes must be done with it before video
    // is moved into the stream below.
    const std::vector<uint64_t>& offsets = video.frameOffsets;
    const FrameIndex& frames = video.frames;
    const FramePlaces places = [&](size_t frame) -> std::optional<FramePlace> {
        // Frames past the recorded offsets have no place; with an empty offset list, no frame has
        // one.
        if (frame >= offsets.size())
            return std::nullopt;
        return FramePlace{offsets[frame], frames.Bytes(frame)};
    };
    FrameTypes types =
        ReadFrameTypes(file, video.container, video.codec, video.codecConfig, frames.Count(), places, progress);
    return std::make_unique<IndexedVideoStream>(std::move(video), std::move(types));
}

// The SPS's limits beside the container's own: MPEG-TS's reader takes them
// from the first frame it meets; the others' frame 0 is placed where frame
// types are read or where the reader keeps its place anyway (AVI, whose SPS
// travels in the stream).
void AddDeclaredLimits(const ByteSource& file, ParsedStream& video)
{
    std::optional<FramePlace> first;
    // Per-frame offsets take precedence over firstFrameOffset; with neither, or with no frames, no
    // place is passed and only the codec config and container are left to read limits from.
    const std::optional<uint64_t> offset =
        !video.frameOffsets.empty() ? std::optional(video.frameOffsets[0]) : video.firstFrameOffset;
    if (offset && video.frames.Count() != 0)
        first = FramePlace{*offset, video.frames.Bytes(0)};
    AddSequenceLimits(video.limits, ReadSequenceLimits(file, video.container, video.codec, video.codecConfig, first));
}

std::vector<VideoStreamInfo> Declarations(const std::vector<ParsedStream>& streams)
{
    std::vector<VideoStreamInfo> declared;
    declared.reserve(streams.size());
    for (const ParsedStream& stream : streams)
        declared.push_back(StreamInfoOf(stream));
    return declared;
}

// The head the probes look at.
std::optional<std::vector<uint8_t>> ReadHead(const ByteSource& source)
{
    // A file shorter than kProbeBytes yields a head of its own size, so a 100-byte file gives a
    // 100-byte head; a failed read gives none, which the callers report as Unreadable.
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(source.Size(), kProbeBytes)));
    if (!source.ReadAt(0, head))
        return std::nullopt;
    return head;
}

OpenedVideo ReadWith(const ReaderRow& row, const ByteSource& file, const StreamPick& pick, bool frameTypes,
                     const ReadProgress& progress)
{
    InBandFrameTypes inBand;
    ReadOptions options{frameTypes, {}, {}};
    // inBand is filled through frameStarts while row.read runs, and is taken only after it
    // returns.
    if (frameTypes) {
        options.frameStarts = [&](CodecId codec, std::span<const uint8_t> start) { inBand.Read(codec, start); };
        // A reader that types as it walks reports its walk as the typing's
        // progress; the other readers' walks come before the typing and
        // only ask whether to go on.
        if (progress)
            options.progress = row.typesInWalk
                                   ? progress
                                   : ReadProgress([&progress](uint64_t, uint64_t total) { return progress(0, total); });
    }
    ReadResult read = row.read(file, pick, options);
    // Declarations are copied before the chosen stream is moved out, so they are kept even when no
    // stream was picked and failure explains why.
    OpenedVideo opened{nullptr, read.failure, Declarations(read.streams)};
    if (!read.stream)
        return opened;
    // Streams other than video get neither sequence limits nor frame types.
    if (read.stream->kind != StreamKind::Video) {
        opened.stream = std::make_unique<IndexedVideoStream>(std::move(*read.stream));
        return opened;
    }
    AddDeclaredLimits(file, *read.stream);
    opened.stream = frameTypes ? TypedStream(file, std::move(*read.stream), inBand.Take(), progress)
                               : std::make_unique<IndexedVideoStream>(std::move(*read.stream));
    return opened;
}

} // namespace

// openPath is never consulted here, so these bytes always go through the row's read function.
OpenedVideo OpenVideo(const ByteSource& source, const StreamPick& pick, bool frameTypes, const ReadProgress& progress)
{
    const std::optional<std::vector<uint8_t>> head = ReadHead(source);
    if (!head)
        return Failed(OpenError::Unreadable);
    const ReaderRow* row = FindReader(*head);
    if (row == nullptr)
        return Failed(OpenError::NotVideo);
    if (row->read == nullptr)
        return Failed(OpenError::Unsupported, std::string(row->name));
    return ReadWith(*row, source, pick, frameTypes, progress);
}

OpenedVideo OpenVideo(const char* path, const StreamPick& pick, bool frameTypes, const ReadProgress& progress)
{
    FileReader file;
    if (const OpenError error = file.Open(path); error != OpenError::None)
        return Failed(error);
    const std::optional<std::vector<uint8_t>> head = ReadHead(file);
    if (!head)
        return Failed(OpenError::Unreadable);
    const ReaderRow* row = FindReader(*head);
    // A row without a reader falls through so that the byte-source overload reports it as
    // Unsupported, probing the head a second time.
    if (row != nullptr && row->read != nullptr && row->openPath != nullptr)
        return row->openPath(path, pick, frameTypes, progress);
    return OpenVideo(file, pick, frameTypes, progress);
}

OpenedFile OpenEveryStream(const char* path)
{
    OpenedFile opened;
    FileReader file;
    if (const OpenError error = file.Open(path); error != OpenError::None) {
        opened.failure = {error, {}};
        return opened;
    }
    // The size is set before probing, so it is returned even when the file is refused.
    opened.bytes = file.Size();
    const std::optional<std::vector<uint8_t>> head = ReadHead(file);
    const ReaderRow* row = head ? FindReader(*head) : nullptr;
    if (!head)
        opened.failure = {OpenError::Unreadable, {}};
    else if (row == nullptr)
        opened.failure = {OpenError::NotVideo, {}};
    else if (row->read == nullptr)
        opened.failure = {OpenError::Unsupported, std::string(row->name)};
    if (opened.failure)
        return opened;
    // The first stream picked, every other one's frames in the list beside it.
    ReadOptions options;
    options.everyStream = true;
    // Index 0 is picked; the picked copy then replaces the list's first entry.
    ReadResult read = row->read(file, StreamPick::AtIndex(0), options);
    // With no streams listed, the reader's failure is returned even if it picked one.
    if (read.streams.empty()) {
        opened.failure = read.failure;
        return opened;
    }
    if (read.stream)
        read.streams.front() = std::move(*read.stream);
    for (ParsedStream& stream : read.streams) {
        // Limits are added to video streams only; no frame types are read here.
        if (stream.kind == StreamKind::Video)
            AddDeclaredLimits(file, stream);
        opened.streams.push_back(std::make_unique<IndexedVideoStream>(std::move(stream)));
    }
    return opened;
}
