#include "containers/matroska/MatroskaReader.h"

#include "base/ByteCursor.h"
#include "containers/matroska/BlockFrames.h"
#include "containers/matroska/ClusterScan.h"
#include "containers/matroska/EbmlReader.h"
#include "containers/matroska/MatroskaIds.h"
#include "containers/matroska/MatroskaVideoTrack.h"

#include <array>
#include <limits>
#include <numeric>
#include <optional>
#include <string>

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
    if (pick.by != StreamPick::By::Kind || pick.kind != StreamKind::Video)
        return ReadResult::Failed(OpenError::NoVideoStream);
    const uint32_t videoStream = pick.number;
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
    const std::optional<MatroskaVideoTrack> track = ReadVideoTrack(reader, *headers.tracks, videoStream);
    if (!track)
        return ReadResult::Failed(OpenError::NoVideoStream);

    ParsedStream video;
    video.container = *container;
    video.codec = track->codec;
    video.width = track->width;
    video.height = track->height;
    video.codecConfig = track->codecConfig;
    video.timeBase = *timeBase;
    // A default duration is the nominal frame time: its inverse is the rate.
    if (const std::optional<TimeBase> frameTime = TicksOf(track->defaultDuration))
        video.nominalRate = {frameTime->rate, frameTime->scale};
    video.index = FrameIndexKind::Scan;
    // A segment that claims more than the file holds is cut; one of unknown
    // size is cut when the file ends inside an element.
    video.cut = !segment->unknownSize && !segmentFits;

    BlockFrames frames;
    if (headers.firstCluster) {
        // Where header stripping took each frame's first bytes, what is stored
        // cannot be typed: no offsets, so those frames stay untyped.
        const bool placed = options.frameOffsets && !track->framesStripped;
        ClusterScan scan(reader, *track, headers.timestampScale, frames, placed ? &video.frameOffsets : nullptr,
                         &options.progress);
        scan.Walk(*headers.firstCluster, segmentEnd);
        if (scan.Stopped())
            return ReadResult::Failed(OpenError::Unreadable);
        if (segment->unknownSize)
            video.cut = scan.RanPastEnd();
    }
    frames.MoveTo(video.frames);
    return {std::move(video), {}, {}};
}
