#include "containers/mp4/Mp4VideoTrack.h"

#include "containers/mp4/Box.h"
#include "containers/mp4/BoxTypes.h"
#include "containers/mp4/EsDescriptor.h"

namespace {

constexpr int64_t kEmptyEdit = -1; // an edit's media time for "no media here"
constexpr unsigned kFixed16Shift = 16; // tkhd's width and height are 16.16 fixed point
// A visual sample entry: the box header, 6 reserved bytes and the data
// reference index, 16 bytes of pre-defined and reserved fields, then the
// width and height.
constexpr size_t kVisualEntrySkip = 6 + 2 + 16;
// The visual sample entry's own fields; its child boxes follow.
constexpr size_t kVisualEntryBytes = 78;

bool HandlerIsVideo(std::span<const uint8_t> mdia)
{
    const std::optional<Box> hdlr = FindBox(mdia, box::kHdlr);
    if (!hdlr)
        return false;
    ByteCursor c(hdlr->body);
    uint8_t version = 0;
    uint32_t flags = 0, preDefined = 0, handler = 0;
    return ReadFullBoxHeader(c, version, flags) && c.ReadU32(preDefined) && c.ReadU32(handler) && handler == box::kVide;
}

void ReadTrackHeader(std::span<const uint8_t> tkhd, Mp4VideoTrack& track)
{
    ByteCursor c(tkhd);
    uint8_t version = 0;
    uint32_t flags = 0, trackId = 0;
    if (!ReadFullBoxHeader(c, version, flags))
        return;
    // Creation and modification times, 32 or 64 bits each, before the id.
    const size_t timeBytes = version == 1 ? 8 : 4;
    if (!c.Skip(2 * timeBytes) || !c.ReadBe32(trackId))
        return;
    track.trackId = trackId;
    // Reserved, duration, reserved[2], layer, alternate group, volume,
    // reserved, matrix[9]; then width and height.
    constexpr size_t kBeforeSize = 4 + 8 + 2 + 2 + 2 + 2 + 36;
    uint32_t width = 0, height = 0;
    if (!c.Skip(kBeforeSize + timeBytes) || !c.ReadBe32(width) || !c.ReadBe32(height))
        return;
    track.width = static_cast<int32_t>(width >> kFixed16Shift);
    track.height = static_cast<int32_t>(height >> kFixed16Shift);
}

uint32_t ReadTimescale(std::span<const uint8_t> mdhd)
{
    ByteCursor c(mdhd);
    uint8_t version = 0;
    uint32_t flags = 0, timescale = 0;
    if (!ReadFullBoxHeader(c, version, flags))
        return 0;
    // Creation and modification times, 32 or 64 bits each, before the timescale.
    const size_t timeBytes = version == 1 ? 8 : 4;
    if (!c.Skip(2 * timeBytes) || !c.ReadBe32(timescale))
        return 0;
    return timescale;
}

std::optional<int64_t> ReadEditStart(std::span<const uint8_t> elst)
{
    ByteCursor c(elst);
    uint8_t version = 0;
    uint32_t flags = 0, count = 0;
    if (!ReadFullBoxHeader(c, version, flags) || !c.ReadBe32(count))
        return std::nullopt;
    // The loop moves through the box's bytes, so a count larger than they
    // hold ends at the box's end.
    for (uint32_t i = 0; i < count; ++i) {
        int64_t mediaTime = 0;
        if (version == 1) {
            uint64_t duration = 0, time = 0;
            if (!c.ReadBe64(duration) || !c.ReadBe64(time))
                return std::nullopt;
            mediaTime = static_cast<int64_t>(time);
        } else {
            uint32_t duration = 0, time = 0;
            if (!c.ReadBe32(duration) || !c.ReadBe32(time))
                return std::nullopt;
            mediaTime = static_cast<int32_t>(time);
        }
        uint32_t rate = 0;
        if (!c.ReadBe32(rate))
            return std::nullopt;
        if (mediaTime != kEmptyEdit)
            return mediaTime;
    }
    return std::nullopt;
}

// btrt: bufferSizeDB, maxBitrate and avgBitrate, 32 bits each; a zero
// maximum declares nothing.
void ReadBitRateBox(std::span<const uint8_t> btrt, Mp4VideoTrack& track)
{
    ByteCursor c(btrt);
    uint32_t bufferBytes = 0, maxBitRate = 0;
    if (c.ReadBe32(bufferBytes) && c.ReadBe32(maxBitRate) && maxBitRate != 0)
        track.maxBitRate = maxBitRate;
}

// mp4v names MPEG-1, MPEG-2 and MPEG-4 visual alike; the esds tells them
// apart, and MPEG-4 visual keeps its VOL there.
void ReadEsdsBox(std::span<const uint8_t> esds, Mp4VideoTrack& track)
{
    const std::optional<EsDescriptor> descriptor = ReadEsDescriptor(esds);
    if (!descriptor)
        return;
    track.esdsCodec = descriptor->codec;
    track.codecConfig = descriptor->specificInfo;
}

void ReadSampleDescription(std::span<const uint8_t> stsd, Mp4VideoTrack& track)
{
    ByteCursor c(stsd);
    uint8_t version = 0;
    uint32_t flags = 0, count = 0;
    if (!ReadFullBoxHeader(c, version, flags) || !c.ReadBe32(count) || count == 0)
        return;
    Box entry;
    BoxList entries(stsd.subspan(c.Position()));
    if (!entries.Next(entry))
        return;
    track.sampleEntryType = entry.type;
    ByteCursor v(entry.body);
    uint16_t width = 0, height = 0;
    if (v.Skip(kVisualEntrySkip) && v.ReadBe16(width) && v.ReadBe16(height) && width != 0 && height != 0) {
        track.width = width;
        track.height = height;
    }
    if (entry.body.size() < kVisualEntryBytes)
        return;
    BoxList children(entry.body.subspan(kVisualEntryBytes));
    Box child;
    while (children.Next(child)) {
        const bool config = child.type == box::kAvcC || child.type == box::kHvcC || child.type == box::kAv1C;
        if (config && track.codecConfig.empty())
            track.codecConfig = child.body;
        else if (child.type == box::kEsds && track.codecConfig.empty())
            ReadEsdsBox(child.body, track);
        else if (child.type == box::kBtrt)
            ReadBitRateBox(child.body, track);
    }
}

void ReadSampleTable(std::span<const uint8_t> stbl, Mp4VideoTrack& track)
{
    BoxList boxes(stbl);
    Box b;
    while (boxes.Next(b)) {
        switch (b.type) {
        case box::kStsd: ReadSampleDescription(b.body, track); break;
        case box::kStts: track.stts = b.body; break;
        case box::kCtts: track.ctts = b.body; break;
        case box::kStsc: track.stsc = b.body; break;
        case box::kStsz: track.stsz = b.body; break;
        case box::kStz2: track.stz2 = b.body; break;
        case box::kStco: track.stco = b.body; break;
        case box::kCo64: track.co64 = b.body; break;
        case box::kStss: track.stss = b.body; break;
        default: break;
        }
    }
}

Mp4VideoTrack ReadTrack(std::span<const uint8_t> trak, std::span<const uint8_t> mdia)
{
    Mp4VideoTrack track;
    if (const std::optional<Box> tkhd = FindBox(trak, box::kTkhd))
        ReadTrackHeader(tkhd->body, track);
    if (const std::optional<Box> edts = FindBox(trak, box::kEdts))
        if (const std::optional<Box> elst = FindBox(edts->body, box::kElst))
            track.editStart = ReadEditStart(elst->body);
    if (const std::optional<Box> mdhd = FindBox(mdia, box::kMdhd))
        track.timescale = ReadTimescale(mdhd->body);
    if (const std::optional<Box> minf = FindBox(mdia, box::kMinf))
        if (const std::optional<Box> stbl = FindBox(minf->body, box::kStbl))
            ReadSampleTable(stbl->body, track);
    return track;
}

} // namespace

std::optional<Mp4VideoTrack> FindVideoTrack(std::span<const uint8_t> moov, uint32_t videoStream)
{
    uint32_t seen = 0;
    BoxList boxes(moov);
    Box trak;
    while (boxes.Next(trak)) {
        if (trak.type != box::kTrak)
            continue;
        const std::optional<Box> mdia = FindBox(trak.body, box::kMdia);
        if (!mdia || !HandlerIsVideo(mdia->body))
            continue;
        if (seen++ == videoStream)
            return ReadTrack(trak.body, mdia->body);
    }
    return std::nullopt;
}

bool ReadFragmentDefaults(std::span<const uint8_t> moov, uint32_t trackId, TrackDefaults& defaults)
{
    const std::optional<Box> mvex = FindBox(moov, box::kMvex);
    if (!mvex)
        return false;
    defaults = {};
    BoxList boxes(mvex->body);
    Box trex;
    while (boxes.Next(trex)) {
        if (trex.type != box::kTrex)
            continue;
        ByteCursor c(trex.body);
        uint8_t version = 0;
        uint32_t flags = 0, id = 0, descriptionIndex = 0;
        TrackDefaults d;
        if (ReadFullBoxHeader(c, version, flags) && c.ReadBe32(id) && id == trackId && c.ReadBe32(descriptionIndex) &&
            c.ReadBe32(d.duration) && c.ReadBe32(d.size) && c.ReadBe32(d.flags)) {
            defaults = d;
            break;
        }
    }
    return true;
}
