#include "containers/mp4/Mp4Reader.h"

#include "base/ByteCursor.h"
#include "containers/mp4/BoxTypes.h"
#include "containers/mp4/FileBoxWalker.h"
#include "containers/mp4/MovieFragment.h"
#include "containers/mp4/MpegAudioHeader.h"
#include "containers/mp4/SampleTableFrames.h"
#include "containers/mp4/Mp4Track.h"
#include "containers/mp4/TableReaders.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// A moov holds some twenty bytes a sample; a gigabyte would describe tens of
// millions of frames, more than any real file has.
constexpr uint64_t kMaxMoovBytes = uint64_t{1} << 30;
// ffmpeg writes a moof per key frame interval: kilobytes.
constexpr uint64_t kMaxMoofBytes = uint64_t{64} << 20;

// Boxes a file of this family may begin with. Anything else is not one.
bool CanOpenFile(uint32_t type)
{
    constexpr std::array kFirst = {box::kFtyp, box::kMoov, box::kMdat, box::kFree, box::kSkip,
                                   box::kWide, box::kPnot, box::kStyp, box::kSidx, box::kMoof};
    return std::find(kFirst.begin(), kFirst.end(), type) != kFirst.end();
}

// QuickTime files written before ftyp existed begin with one of these.
bool StartsAsQuickTime(uint32_t type)
{
    constexpr std::array kFirst = {box::kMoov, box::kMdat, box::kFree, box::kSkip, box::kWide, box::kPnot};
    return std::find(kFirst.begin(), kFirst.end(), type) != kFirst.end();
}

template <typename Source>
bool ReadBody(Source& file, const FileBox& b, uint64_t maxBytes, std::vector<uint8_t>& body)
{
    const uint64_t size = b.end - b.bodyBegin;
    if (!b.complete || size > maxBytes)
        return false;
    body.resize(static_cast<size_t>(size));
    return file.ReadAt(b.bodyBegin, body);
}

Container ContainerOfBrand(const ByteSource& file, const FileBox& ftyp)
{
    std::array<uint8_t, sizeof(uint32_t)> brand{};
    if (ftyp.end - ftyp.bodyBegin < brand.size() || !file.ReadAt(ftyp.bodyBegin, brand))
        return Container::Mp4;
    ByteCursor c(brand);
    uint32_t major = 0;
    return c.ReadU32(major) && major == box::kQuickTimeBrand ? Container::Mov : Container::Mp4;
}

// What the moov declares of a track, before any frame.
ParsedStream DeclaredStream(const Mp4Track& track, Container container)
{
    ParsedStream stream;
    stream.container = container;
    stream.kind = track.kind;
    stream.codec = track.codec;
    stream.language = track.language;
    stream.timeBase = {track.timescale, 1};
    stream.presentationStart = track.presentationStart;
    stream.limits.maxBitRate = track.maxBitRate;
    if (track.kind == StreamKind::Video) {
        stream.width = track.width;
        stream.height = track.height;
        stream.codecConfig.assign(track.codecConfig.begin(), track.codecConfig.end());
    } else if (track.kind == StreamKind::Audio) {
        stream.sampleRate = track.audio.sampleRate;
        stream.channels = track.audio.channels;
    }
    return stream;
}

// MPEG audio tells its layer, rate and channels in each frame's header, and
// ffprobe takes them from there: the first sample's is read. Where it cannot
// be, the entry's stand.
void ReadMpegAudioFormat(const ByteSource& file, const Mp4Track& track, ParsedStream& stream)
{
    const bool wide = track.stco.empty();
    SampleOffsets offsets(track.stsc, wide ? track.co64 : track.stco, wide);
    std::array<uint8_t, kMpegAudioHeaderBytes> header{};
    uint64_t offset = 0;
    if (!offsets.Next(0, offset) || offset > file.Size() || header.size() > file.Size() - offset ||
        !file.ReadAt(offset, header))
        return;
    if (const std::optional<MpegAudioFormat> format = ReadMpegAudioHeader(header)) {
        stream.codec.id = format->codec;
        stream.sampleRate = format->sampleRate;
        stream.channels = format->channels;
    }
}

// Appends the samples of the tracks read from every moof from `begin` on.
// Fragments may be small, so their headers are read through a window.
void ReadFragments(const ByteSource& file, uint64_t begin, std::span<FragmentTrack> tracks, FragmentLimits& limits)
{
    FileWindow window(file);
    FileBoxWalker<FileWindow> walker(window, begin);
    std::vector<uint8_t> moof;
    FileBox b;
    while (walker.Next(b)) {
        if (b.type != box::kMoof)
            continue;
        if (!ReadBody(window, b, kMaxMoofBytes, moof)) {
            // A moof cut off by the end of the file: its samples are not there.
            for (FragmentTrack& track : tracks)
                if (track.frames && !track.state.done)
                    track.state.cut = !b.complete;
            break;
        }
        if (!ReadMovieFragment(moof, b.begin, tracks, limits))
            break;
    }
}

// One track asked for, as its reading stands between its tables and its
// fragments.
struct TrackReading {
    size_t track = 0; // of the moov's tracks
    ParsedStream* stream = nullptr;
    uint64_t promised = 0; // the frames its tables and runs describe
    int64_t tableEnd = 0; // the decode time after the tables' last frame
    size_t tableFrames = 0;
};

void ReadTables(const ByteSource& file, const Mp4Track& track, bool frameOffsets, FragmentLimits& limits,
                TrackReading& reading)
{
    ParsedStream& stream = *reading.stream;
    const SampleTableOutcome table = ReadSampleTableFrames(track, file.Size(), limits.frameBudget, stream.frames,
                                                           frameOffsets ? &stream.frameOffsets : nullptr);
    limits.frameBudget -= stream.frames.Count();
    stream.cut = table.cut;
    if (stream.kind == StreamKind::Video)
        stream.nominalRate = table.nominalRate;
    stream.lastFrameTicks = table.lastTicks;
    stream.index = FrameIndexKind::Table;
    reading.promised = table.promised;
    reading.tableEnd = table.endTicks;
    reading.tableFrames = stream.frames.Count();
}

// Where the moov holds an mvex, the tracks asked for (those their tables do
// not already cut) go on in the moofs from `begin`. Every track's trex tells
// its runs' defaults, and so where the data of runs not read ends. The moov
// is let go once its tables are read.
void ReadTrackFragments(const ByteSource& file, uint64_t begin, std::vector<uint8_t>& moov,
                        std::span<const Mp4Track> tracks, std::span<TrackReading> readings, FragmentLimits& limits)
{
    std::unordered_map<uint32_t, TrackDefaults> defaults;
    if (!ReadFragmentDefaults(moov, defaults))
        return;
    std::vector<FragmentTrack> fragments(tracks.size());
    for (size_t t = 0; t < tracks.size(); ++t) {
        fragments[t].trackId = tracks[t].trackId;
        fragments[t].everyKey = tracks[t].kind == StreamKind::Audio;
        if (const auto found = defaults.find(tracks[t].trackId); found != defaults.end())
            fragments[t].defaults = found->second;
    }
    bool any = false;
    for (TrackReading& reading : readings) {
        if (reading.stream->cut)
            continue;
        FragmentTrack& fragment = fragments[reading.track];
        fragment.frames = &reading.stream->frames;
        fragment.state.nextDecode = reading.tableEnd;
        reading.stream->index = FrameIndexKind::Fragments;
        any = true;
    }
    if (!any)
        return;
    moov = {}; // the moov's tables are read, and the fragments may be many
    ReadFragments(file, begin, fragments, limits);
    for (TrackReading& reading : readings) {
        const FragmentTrack& fragment = fragments[reading.track];
        if (!fragment.frames)
            continue;
        ParsedStream& stream = *reading.stream;
        stream.cut = stream.cut || fragment.state.cut;
        stream.discontinuities = fragment.state.discontinuities;
        reading.promised += fragment.state.promised;
        // The last frame is a fragment's where any fragment gave one.
        if (stream.frames.Count() > reading.tableFrames)
            stream.lastFrameTicks =
                fragment.state.lastDuration != 0 ? std::optional<uint64_t>(fragment.state.lastDuration) : std::nullopt;
    }
}

} // namespace

ReadResult ReadMp4(const ByteSource& file, const StreamPick& pick, const ReadOptions& options)
{
    // The moov is found with a small read per top-level box: before it lies at
    // most an ftyp and one large mdat.
    FileBoxWalker<const ByteSource> walker(file);
    FileBox b;
    if (!walker.Next(b) || !CanOpenFile(b.type))
        return ReadResult::Failed(OpenError::NotVideo);

    Container container = StartsAsQuickTime(b.type) ? Container::Mov : Container::Mp4;
    std::vector<uint8_t> moov;
    bool haveMoov = false;
    do {
        if (b.type == box::kFtyp) {
            container = ContainerOfBrand(file, b);
        } else if (b.type == box::kMoov) {
            // A moov cut off by the end of the file cannot be read at all.
            if (!ReadBody(file, b, kMaxMoovBytes, moov))
                return ReadResult::Failed(OpenError::Damaged);
            haveMoov = true;
        }
    } while (!haveMoov && walker.Next(b));
    if (!haveMoov)
        return ReadResult::Failed(OpenError::Damaged);

    const std::vector<Mp4Track> tracks = ReadTracks(moov, container == Container::Mov);
    ReadResult result;
    std::vector<StreamKind> kinds;
    result.streams.reserve(tracks.size());
    for (const Mp4Track& track : tracks) {
        kinds.push_back(track.kind);
        result.streams.push_back(DeclaredStream(track, container));
        if (track.audio.mpegAudio)
            ReadMpegAudioFormat(file, track, result.streams.back());
    }
    const std::optional<size_t> picked = pick.Find(kinds);
    if (!picked) {
        result.failure = {OpenError::NoVideoStream, {}};
        return result;
    }
    // The picked stream's frames go with it; the list keeps its declaration.
    // It is read first, the others, where asked for, in file order.
    result.stream = result.streams[*picked];
    std::vector<TrackReading> readings = {{*picked, &*result.stream}};
    for (size_t t = 0; options.everyStream && t < tracks.size(); ++t)
        if (t != *picked)
            readings.push_back({t, &result.streams[t]});

    // No more frames than the file has bytes, whatever a table claims: a real
    // frame is never empty, and this bounds the indexes by the file's size.
    FragmentLimits limits{file.Size(), std::min<uint64_t>(file.Size(), FrameIndex::kMaxFrames)};
    for (TrackReading& reading : readings)
        ReadTables(file, tracks[reading.track], options.frameOffsets, limits, reading);
    ReadTrackFragments(file, walker.Position(), moov, tracks, readings, limits);
    for (const TrackReading& reading : readings) {
        reading.stream->headerFrames =
            static_cast<uint32_t>(std::min<uint64_t>(reading.promised, std::numeric_limits<uint32_t>::max()));
        reading.stream->frames.Finish();
    }
    return result;
}
