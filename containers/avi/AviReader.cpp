/*
 * Reads an AVI file's streams into the neutral ParsedStream model. ReadAviStreams parses the
 * layout and hands the kinds of all streams to the caller's choice. It loads frame tables only for
 * the streams that choice flags, then builds each stream from its declared headers, adding frames
 * or packets where asked. ReadAvi drives it with a choice that records which stream the StreamPick
 * finds, so that stream alone comes back with its frames.
 */
#include "containers/avi/AviReader.h"

#include "containers/avi/AviCodec.h"
#include "containers/avi/AviHeaderParser.h"
#include "containers/avi/AviIndexLoader.h"
#include "containers/avi/FourCC.h"

#include <cstdint>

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

namespace {

// What the headers say of a stream, before any frame.
ParsedStream DeclaredStream(const StreamHeaders& headers, bool cut)
{
    const AviStreamInfo& info = headers.info;
    ParsedStream stream;
    stream.container = Container::Avi;
    stream.kind = AviStreamKind(info);
    stream.timeBase = {info.dwRate, info.dwScale};
    stream.cut = cut;
    stream.handler = info.fccHandler;
    if (stream.kind == StreamKind::Video) {
        stream.codec = AviStreamCodec(info.fccHandler, headers.compression);
        stream.compression = headers.compression;
        // The frame rectangle as it stands, even where it is empty or inverted.
        stream.width = static_cast<int32_t>(int64_t{info.rcFrame.right} - info.rcFrame.left);
        stream.height = static_cast<int32_t>(int64_t{info.rcFrame.bottom} - info.rcFrame.top);
        stream.nominalRate = {info.dwRate, info.dwScale};
        stream.lastFrameTicks = 1;
        // An audio stream's dwLength counts samples, not packets.
        stream.headerFrames = info.dwLength;
    } else if (stream.kind == StreamKind::Audio) {
        stream.codec = AviAudioCodec(headers.wave);
        stream.sampleRate = headers.wave.samplesPerSec;
        stream.channels = headers.wave.channels;
    }
    return stream;
}

// An audio stream of fixed-size samples (dwSampleSize, as PCM has) counts
// its time in samples: a chunk lasts its bytes over the sample size. Without
// one, each chunk is one tick, as each video frame is. Every packet is a key
// packet: audio has no frames that depend on others here.
FrameIndex AudioPackets(const FrameIndex& chunks, uint32_t sampleSize, std::optional<uint64_t>& lastTicks)
{
    FrameIndex packets;
    packets.Reserve(chunks.Count());
    uint64_t ticks = 0;
    for (size_t i = 0; i < chunks.Count(); ++i) {
        const uint32_t bytes = chunks.Bytes(i);
        (void)packets.Append(bytes, true, static_cast<int64_t>(ticks));
        // With dwSampleSize 4, a 4096-byte chunk adds 1024 ticks, so the next packet starts 1024
        // later. With 0, every chunk adds one.
        ticks += sampleSize != 0 ? bytes / sampleSize : 1;
    }
    if (chunks.Count() != 0)
        lastTicks = sampleSize != 0 ? chunks.Bytes(chunks.Count() - 1) / sampleSize : 1;
    packets.Finish();
    return packets;
}

void AddFrames(const StreamHeaders& headers, StreamFrames& found, ParsedStream& stream)
{
    // The index kind is set for every stream, audio included. Only video keeps offsets, types and
    // the first frame's offset.
    stream.index = IndexKindOf(found.source);
    if (stream.kind != StreamKind::Video) {
        stream.frames = AudioPackets(found.table.Frames(), headers.info.dwSampleSize, stream.lastFrameTicks);
        return;
    }
    // Read before TakeFrames moves the frames out, while the table still holds them.
    stream.firstFrameOffset = found.table.FirstOffset();
    // Any index states key frames outright. A scan knows them only if its typer recognised some
    // frame's type.
    stream.keyFramesKnown = found.source != IndexSource::Scan || found.table.AnyTypeKnown();
    stream.frameOffsets = found.table.TakeOffsets();
    stream.frameTypes = found.table.TakeTypes();
    stream.frames = found.table.TakeFrames();
}

} // namespace

StreamKind AviStreamKind(const AviStreamInfo& info)
{
    switch (info.fccType) {
    case fcc::kVids: return StreamKind::Video;
    case fcc::kAuds: return StreamKind::Audio;
    case fcc::kTxts: return StreamKind::Subtitle;
    default: return StreamKind::Data;
    }
}

AviResult ReadAviStreams(const ByteSource& file, const ReadOptions& options, const AviStreamChoice& choose,
                         ParsedAvi& avi)
{
    AviFileLayout layout;
    if (const AviResult parsed = ParseAviLayout(file, layout); parsed != kAviOk)
        return parsed;
    std::vector<StreamKind> kinds;
    for (const StreamHeaders& headers : layout.streams)
        kinds.push_back(AviStreamKind(headers.info));
    // The choice may answer with fewer or more flags than there are streams: extras are ignored,
    // and missing ones leave their stream unasked.
    const std::vector<bool> wanted = choose(kinds);
    std::vector<bool> asked(layout.streams.size(), false);
    for (size_t s = 0; s < asked.size() && s < wanted.size(); ++s)
        asked[s] = wanted[s];
    std::vector<StreamFrames> frames = LoadFrameTables(file, layout, asked, options.frameOffsets);
    // The caller's avi is reset only here, after the layout parsed. On the failure above, it is
    // left as it was.
    avi = {};
    avi.cut = layout.cut;
    avi.streams.reserve(layout.streams.size());
    for (size_t s = 0; s < layout.streams.size(); ++s) {
        AviStream& stream = avi.streams.emplace_back();
        stream.info = layout.streams[s].info;
        stream.stream = DeclaredStream(layout.streams[s], layout.cut);
        if (asked[s])
            AddFrames(layout.streams[s], frames[s], stream.stream);
    }
    return kAviOk;
}

ReadResult ReadAvi(const ByteSource& file, const StreamPick& pick, const ReadOptions& options)
{
    std::optional<size_t> picked;
    // Runs inside ReadAviStreams once the layout parses. It records the pick by reference and
    // flags the picked stream, plus every stream when options.everyStream is set.
    const AviStreamChoice choose = [&](std::span<const StreamKind> kinds) {
        picked = pick.Find(kinds);
        std::vector<bool> wanted(kinds.size(), options.everyStream);
        if (picked)
            wanted[*picked] = true;
        return wanted;
    };
    ParsedAvi avi;
    if (const AviResult read = ReadAviStreams(file, options, choose, avi); read != kAviOk)
        return ReadResult::Failed(OpenErrorOf(read));
    ReadResult result;
    for (AviStream& s : avi.streams)
        result.streams.push_back(std::move(s.stream));
    // With nothing picked, the declared streams are still returned, with the failure set beside
    // them.
    if (!picked) {
        result.failure = {OpenError::NoVideoStream, {}};
        return result;
    }
    // The picked stream's frames go with it; the list keeps its declaration.
    result.stream = std::move(result.streams[*picked]);
    // The slot gets back a declaration built from the moved stream, so the list keeps every stream
    // in strl order.
    result.streams[*picked] = DeclarationOf(*result.stream);
    return result;
}
