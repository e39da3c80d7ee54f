#include "containers/matroska/MatroskaReader.h"

#include "base/ByteCursor.h"
#include "containers/matroska/ClusterScan.h"
#include "containers/matroska/EbmlReader.h"
#include "containers/matroska/MatroskaIds.h"
#include "containers/matroska/MatroskaTrack.h"
#include "containers/matroska/TrackBlocks.h"

#include <array>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr size_t kMaxDocTypeBytes = 32;

// What the segment says before its clusters.
struct SegmentHeaders {
    std::optional<EbmlElement> tracks;
    uint64_t timestampScale = mkv::kDefaultTimestampScale;
    std::optional<uint64_t> firstCluster; // offset of its header
};

std::optional<Container> ReadDocType(EbmlReader& reader, const EbmlElement& ebml)
{
    std::string docType = "matroska"; // what a header without one means
    ForEachChild(reader, ebml, [&](const EbmlElement& e) {
        if (e.id == mkv::kDocType && !reader.ReadString(e, kMaxDocTypeBytes, docType))
            docType.clear();
    });
    if (docType == "matroska")
        return Container::Matroska;
    if (docType == "webm")
        return Container::WebM;
    return std::nullopt;
}

// Walks the segment's level up to the first cluster, or past it when the
// tracks come later. Stops at anything whose end is not known.
SegmentHeaders ReadSegmentHeaders(EbmlReader& reader, uint64_t pos, uint64_t end)
{
    SegmentHeaders h;
    EbmlElement e;
    while (pos < end && reader.ReadHeader(pos, end, e) == HeaderStatus::Ok) {
        if (e.id == mkv::kCluster && !h.firstCluster)
            h.firstCluster = e.header;
        if (h.firstCluster && h.tracks)
            break;
        if (!e.EndsBy(end))
            break;
        if (e.id == mkv::kInfo) {
            ForEachChild(reader, e, [&](const EbmlElement& c) {
                uint64_t scale = 0;
                if (c.id == mkv::kTimestampScale && reader.ReadUnsigned(c, scale) && scale != 0)
                    h.timestampScale = scale;
            });
        } else if (e.id == mkv::kTracks && !h.tracks) {
            h.tracks = e;
        }
        pos = e.DataEnd();
    }
    return h;
}

// Ticks of `nanoseconds` each: {1e9, nanoseconds} in lowest terms, when that
// fits.
std::optional<TimeBase> TicksOf(uint64_t nanoseconds)
{
    const uint64_t common = std::gcd(kNanosecondsPerSecond, nanoseconds);
    const uint64_t scale = nanoseconds / common;
    if (nanoseconds == 0 || scale > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    return TimeBase{static_cast<uint32_t>(kNanosecondsPerSecond / common), static_cast<uint32_t>(scale)};
}

// The first Segment after the EBML header; other elements before it are
// skipped.
std::optional<EbmlElement> FindSegment(EbmlReader& reader, uint64_t pos)
{
    EbmlElement e;
    while (pos < reader.FileSize() && reader.ReadHeader(pos, reader.FileSize(), e) == HeaderStatus::Ok) {
        if (e.id == mkv::kSegment)
            return e;
        if (!e.EndsBy(reader.FileSize()))
            break;
        pos = e.DataEnd();
    }
    return std::nullopt;
}

// What the Tracks say of a track, before any frame.
ParsedStream DeclaredStream(const MatroskaTrack& track, Container container, const TimeBase& timeBase, bool cut)
{
    ParsedStream stream;
    stream.container = container;
    stream.kind = track.kind;
    stream.codec = track.codec;
    stream.language = track.language;
    stream.timeBase = timeBase;
    stream.index = FrameIndexKind::Scan;
    stream.cut = cut;
    if (track.kind == StreamKind::Video) {
        stream.width = track.width;
        stream.height = track.height;
        stream.codecConfig = track.codecConfig;
        // A default duration is the nominal frame time: its inverse is the rate.
        if (const std::optional<TimeBase> frameTime = TicksOf(track.defaultDuration))
            stream.nominalRate = {frameTime->rate, frameTime->scale};
    } else if (track.kind == StreamKind::Audio) {
        stream.sampleRate = track.sampleRate;
        stream.channels = track.channels;
    }
    return stream;
}

bool StartsWithEbmlId(EbmlReader& reader)
{
    std::array<uint8_t, sizeof(mkv::kEbml)> bytes{};
    ByteCursor cursor(bytes);
    uint32_t id = 0;
    return reader.ReadAt(0, bytes) && cursor.ReadBe32(id) && id == mkv::kEbml;
}

} // namespace

ReadResult ReadMatroska(const ByteSource& file, const StreamPick& pick, const ReadOptions& options)
{
    EbmlReader reader(file);
    EbmlElement ebml;
    const HeaderStatus status = reader.ReadHeader(0, file.Size(), ebml);
    if (status == HeaderStatus::Ok && ebml.id != mkv::kEbml)
        return ReadResult::Failed(OpenError::NotVideo);
    if (status != HeaderStatus::Ok || !ebml.EndsBy(file.Size()))
        return ReadResult::Failed(StartsWithEbmlId(reader) ? OpenError::Damaged : OpenError::NotVideo);
    const std::optional<Container> container = ReadDocType(reader, ebml);
    if (!container)
        return ReadResult::Failed(OpenError::NotVideo);

    const std::optional<EbmlElement> segment = FindSegment(reader, ebml.DataEnd());
    if (!segment)
        return ReadResult::Failed(OpenError::Damaged);
    const bool segmentFits = segment->EndsBy(file.Size());
    const uint64_t segmentEnd = segmentFits ? segment->DataEnd() : file.Size();
    const SegmentHeaders headers = ReadSegmentHeaders(reader, segment->dataBegin, segmentEnd);
    const std::optional<TimeBase> timeBase = TicksOf(headers.timestampScale);
    if (!headers.tracks || !timeBase)
        return ReadResult::Failed(OpenError::Damaged);
    const std::vector<MatroskaTrack> tracks = ReadTracks(reader, *headers.tracks);
    std::vector<StreamKind> kinds;
    for (const MatroskaTrack& t : tracks)
        kinds.push_back(t.kind);
    const std::optional<size_t> picked = pick.Find(kinds);

    // The tracks whose blocks are gathered: the one picked, or every one.
    std::vector<size_t> gathered;
    for (size_t t = 0; t < tracks.size(); ++t)
        if (options.everyStream || t == picked)
            gathered.push_back(t);
    std::vector<TrackBlocks> blocks;
    blocks.reserve(gathered.size());
    for (const size_t t : gathered) {
        // Where header stripping took each frame's first bytes, what is stored
        // cannot be typed: no offsets, so those frames stay untyped.
        blocks.emplace_back(tracks[t], headers.timestampScale, options.frameOffsets && !tracks[t].framesStripped);
    }
    // A segment that claims more than the file holds is cut; one of unknown
    // size is cut when the file ends inside an element.
    bool cut = !segment->unknownSize && !segmentFits;
    if (!blocks.empty() && headers.firstCluster) {
        ClusterScan scan(reader, blocks, &options.progress);
        scan.Walk(*headers.firstCluster, segmentEnd);
        if (scan.Stopped())
            return ReadResult::Failed(OpenError::Unreadable);
        if (segment->unknownSize)
            cut = scan.RanPastEnd();
    }

    ReadResult result;
    result.streams.reserve(tracks.size());
    for (const MatroskaTrack& t : tracks)
        result.streams.push_back(DeclaredStream(t, *container, *timeBase, cut));
    for (size_t b = 0; b < blocks.size(); ++b) {
        const size_t t = gathered[b];
        if (t == picked) {
            // The picked stream's frames go with it; the list keeps its declaration.
            result.stream = DeclaredStream(tracks[t], *container, *timeBase, cut);
            blocks[b].MoveTo(*result.stream);
        } else {
            blocks[b].MoveTo(result.streams[t]);
        }
    }
    if (!picked)
        result.failure = {OpenError::NoVideoStream, {}};
    return result;
}
