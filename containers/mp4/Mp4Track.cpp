#include "containers/mp4/Mp4Track.h"

#include "base/WideInt.h"
#include "containers/mp4/Box.h"
#include "containers/mp4/BoxTypes.h"
#include "containers/mp4/EsDescriptor.h"

#include <limits>

namespace {

constexpr int64_t kEmptyEdit = -1; // an edit's media time for "no media here"
constexpr unsigned kFixed16Shift = 16; // tkhd's width and height are 16.16 fixed point
// A visual sample entry: the box header, 6 reserved bytes and the data
// reference index, 16 bytes of pre-defined and reserved fields, then the
// width and height.
constexpr size_t kVisualEntrySkip = 6 + 2 + 16;
// The visual sample entry's own fields; its child boxes follow.
constexpr size_t kVisualEntryBytes = 78;

StreamKind KindOfHandler(uint32_t handler)
{
    switch (handler) {
    case box::kVide: return StreamKind::Video;
    case box::kSoun: return StreamKind::Audio;
    case box::kSubt:
    case box::kText:
    case box::kSbtl:
    case box::kClcp: return StreamKind::Subtitle;
    default: return StreamKind::Data;
    }
}

StreamKind ReadHandlerKind(std::span<const uint8_t> mdia)
{
    const std::optional<Box> hdlr = FindBox(mdia, box::kHdlr);
    if (!hdlr)
        return StreamKind::Data;
    ByteCursor c(hdlr->body);
    uint8_t version = 0;
    uint32_t flags = 0, preDefined = 0, handler = 0;
    if (!ReadFullBoxHeader(c, version, flags) || !c.ReadU32(preDefined) || !c.ReadU32(handler))
        return StreamKind::Data;
    return KindOfHandler(handler);
}

void ReadTrackHeader(std::span<const uint8_t> tkhd, Mp4Track& track)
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

// The language is three letters of five bits each, 'a' being 1. Below 0x400
// lie Macintosh language codes, and 0x7FFF is QuickTime's "unspecified".
std::string LanguageOf(uint16_t packed)
{
    constexpr uint16_t kCodeMask = 0x7FFF, kFirstPacked = 0x400, kUnspecified = 0x7FFF;
    constexpr unsigned kLetterBits = 5;
    constexpr uint16_t kLetterMask = 0x1F;
    constexpr char kBeforeA = 0x60;
    const auto code = static_cast<uint16_t>(packed & kCodeMask);
    if (code < kFirstPacked || code == kUnspecified)
        return {};
    std::string language(3, ' ');
    for (size_t i = 0; i < language.size(); ++i) {
        const auto letter = static_cast<char>(kBeforeA + ((code >> (kLetterBits * (2 - i))) & kLetterMask));
        if (letter < 'a' || letter > 'z')
            return {};
        language[i] = letter;
    }
    return language == "und" ? std::string() : language;
}

// Creation and modification times, 32 or 64 bits each, then the timescale;
// mdhd goes on with the duration and the language.
bool ReadMediaHeader(std::span<const uint8_t> mdhd, Mp4Track& track)
{
    ByteCursor c(mdhd);
    uint8_t version = 0;
    uint32_t flags = 0, timescale = 0;
    if (!ReadFullBoxHeader(c, version, flags))
        return false;
    const size_t timeBytes = version == 1 ? 8 : 4;
    if (!c.Skip(2 * timeBytes) || !c.ReadBe32(timescale))
        return false;
    track.timescale = timescale;
    uint16_t language = 0;
    if (c.Skip(timeBytes) && c.ReadBe16(language))
        track.language = LanguageOf(language);
    return true;
}

uint32_t ReadMovieTimescale(std::span<const uint8_t> moov)
{
    const std::optional<Box> mvhd = FindBox(moov, box::kMvhd);
    if (!mvhd)
        return 0;
    ByteCursor c(mvhd->body);
    uint8_t version = 0;
    uint32_t flags = 0, timescale = 0;
    if (!ReadFullBoxHeader(c, version, flags))
        return 0;
    // Creation and modification times, 32 or 64 bits each, before the timescale.
    const size_t timeBytes = version == 1 ? 8 : 4;
    return c.Skip(2 * timeBytes) && c.ReadBe32(timescale) ? timescale : 0;
}

// An empty edit's duration, in the movie's ticks, in the track's: rounded to
// the nearest tick, halves away from zero. None where it does not fit.
std::optional<int64_t> TrackTicks(uint64_t movieTicks, uint32_t movieTimescale, uint32_t trackTimescale)
{
    const WideUint ticks = (WideUint{movieTicks} * trackTimescale + movieTimescale / 2) / movieTimescale;
    if (ticks > static_cast<WideUint>(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    return static_cast<int64_t>(ticks);
}

// The first non-empty edit's media time, moved on by the empty edits before
// it. A movie without a timescale cannot tell the empty edits' length in the
// track's ticks: they are passed over, as are those whose sum does not fit.
std::optional<int64_t> ReadPresentationStart(std::span<const uint8_t> elst, uint32_t movieTimescale,
                                             uint32_t trackTimescale)
{
    ByteCursor c(elst);
    uint8_t version = 0;
    uint32_t flags = 0, count = 0;
    if (!ReadFullBoxHeader(c, version, flags) || !c.ReadBe32(count))
        return std::nullopt;
    // The empty edits so far, in the track's ticks, while they can be told.
    bool emptyKnown = movieTimescale != 0;
    int64_t empty = 0;
    // The loop moves through the box's bytes, so a count larger than they
    // hold ends at the box's end.
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t duration = 0;
        int64_t mediaTime = 0;
        if (version == 1) {
            uint64_t time = 0;
            if (!c.ReadBe64(duration) || !c.ReadBe64(time))
                return std::nullopt;
            mediaTime = static_cast<int64_t>(time);
        } else {
            uint32_t shortDuration = 0, time = 0;
            if (!c.ReadBe32(shortDuration) || !c.ReadBe32(time))
                return std::nullopt;
            duration = shortDuration;
            mediaTime = static_cast<int32_t>(time);
        }
        uint32_t rate = 0;
        if (!c.ReadBe32(rate))
            return std::nullopt;
        if (mediaTime != kEmptyEdit) {
            int64_t start = 0;
            if (!emptyKnown || __builtin_add_overflow(mediaTime, empty, &start))
                return mediaTime;
            return start;
        }
        if (emptyKnown) {
            const std::optional<int64_t> ticks = TrackTicks(duration, movieTimescale, trackTimescale);
            emptyKnown = ticks && !__builtin_add_overflow(empty, *ticks, &empty);
        }
    }
    return std::nullopt;
}

// mp4v names MPEG-1, MPEG-2 and MPEG-4 visual alike; the esds tells them
// apart, and MPEG-4 visual keeps its VOL there.
void ReadVisualEsds(std::span<const uint8_t> esds, Mp4Track& track)
{
    const std::optional<EsDescriptor> descriptor = ReadEsDescriptor(esds);
    if (!descriptor)
        return;
    if (descriptor->codec != CodecId::Unknown)
        track.codec.id = descriptor->codec;
    track.codecConfig = descriptor->specificInfo;
}

void ReadVisualEntry(const Box& entry, Mp4Track& track)
{
    track.codec = CodecFromFourCc(entry.type);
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
            ReadVisualEsds(child.body, track);
        else if (child.type == box::kBtrt)
            track.maxBitRate = ReadMaxBitRate(child.body);
    }
}

Codec SubtitleCodec(uint32_t entryType)
{
    if (entryType == box::kTx3g || entryType == box::kText)
        return {CodecId::MovText, entryType};
    if (entryType == box::kWvtt)
        return {CodecId::WebVtt, entryType};
    return {CodecId::Unknown, entryType};
}

void ReadSampleDescription(std::span<const uint8_t> stsd, bool quickTime, Mp4Track& track)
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
    switch (track.kind) {
    case StreamKind::Video: ReadVisualEntry(entry, track); break;
    case StreamKind::Audio:
        track.audio = ReadAudioSampleEntry(entry.type, entry.body, quickTime || version == 0);
        track.codec = track.audio.codec;
        track.maxBitRate = track.audio.maxBitRate;
        break;
    case StreamKind::Subtitle: track.codec = SubtitleCodec(entry.type); break;
    case StreamKind::Data: track.codec = {CodecId::Unknown, entry.type}; break;
    }
}

void ReadSampleTable(std::span<const uint8_t> stbl, bool quickTime, Mp4Track& track)
{
    BoxList boxes(stbl);
    Box b;
    while (boxes.Next(b)) {
        switch (b.type) {
        case box::kStsd: ReadSampleDescription(b.body, quickTime, track); break;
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

Mp4Track ReadTrack(std::span<const uint8_t> trak, uint32_t movieTimescale, bool quickTime)
{
    Mp4Track track;
    const std::optional<Box> mdia = FindBox(trak, box::kMdia);
    if (!mdia)
        return track;
    track.kind = ReadHandlerKind(mdia->body);
    if (const std::optional<Box> tkhd = FindBox(trak, box::kTkhd))
        ReadTrackHeader(tkhd->body, track);
    if (const std::optional<Box> mdhd = FindBox(mdia->body, box::kMdhd))
        ReadMediaHeader(mdhd->body, track);
    if (const std::optional<Box> edts = FindBox(trak, box::kEdts))
        if (const std::optional<Box> elst = FindBox(edts->body, box::kElst))
            track.presentationStart = ReadPresentationStart(elst->body, movieTimescale, track.timescale);
    if (const std::optional<Box> minf = FindBox(mdia->body, box::kMinf))
        if (const std::optional<Box> stbl = FindBox(minf->body, box::kStbl))
            ReadSampleTable(stbl->body, quickTime, track);
    return track;
}

} // namespace

std::vector<Mp4Track> ReadTracks(std::span<const uint8_t> moov, bool quickTime)
{
    const uint32_t movieTimescale = ReadMovieTimescale(moov);
    std::vector<Mp4Track> tracks;
    BoxList boxes(moov);
    Box trak;
    while (tracks.size() < kMaxTracks && boxes.Next(trak))
        if (trak.type == box::kTrak)
            tracks.push_back(ReadTrack(trak.body, movieTimescale, quickTime));
    return tracks;
}

bool ReadFragmentDefaults(std::span<const uint8_t> moov, std::unordered_map<uint32_t, TrackDefaults>& defaults)
{
    const std::optional<Box> mvex = FindBox(moov, box::kMvex);
    if (!mvex)
        return false;
    defaults.clear();
    BoxList boxes(mvex->body);
    Box trex;
    while (boxes.Next(trex)) {
        if (trex.type != box::kTrex)
            continue;
        ByteCursor c(trex.body);
        uint8_t version = 0;
        uint32_t flags = 0, id = 0, descriptionIndex = 0;
        TrackDefaults d;
        if (ReadFullBoxHeader(c, version, flags) && c.ReadBe32(id) && c.ReadBe32(descriptionIndex) &&
            c.ReadBe32(d.duration) && c.ReadBe32(d.size) && c.ReadBe32(d.flags))
            defaults.try_emplace(id, d);
    }
    return true;
}
