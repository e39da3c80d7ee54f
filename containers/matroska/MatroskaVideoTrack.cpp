/*
 * Finds one video track in a Tracks element and describes it as a MatroskaVideoTrack. The callback
 * given to ForEachChild reads each TrackEntry into a TrackEntry through ReadEntry and counts the
 * entries whose type is video. It builds the result from the entry whose count matches
 * `videoStream`; once that entry is found, later entries are passed over without being read. The
 * helpers mirror those in MatroskaTrack.cpp but read no language or Audio element, and the codec
 * is chosen from the CodecID and fourcc alone.
 */
#include "containers/matroska/MatroskaVideoTrack.h"

#include "base/ByteCursor.h"
#include "containers/common/ParsedStream.h"
#include "containers/matroska/MatroskaCodec.h"
#include "containers/matroska/MatroskaIds.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace {

// CodecIDs are short words; anything longer names no codec we know.
constexpr size_t kMaxCodecIdBytes = 64;
// BITMAPINFOHEADER up to and including biCompression.
constexpr size_t kBitmapInfoPrefixBytes = 20;
// Skipping 16 bytes and reading 4 ends exactly at the 20-byte prefix that VfwFourCc fetches.
constexpr size_t kBiCompressionOffset = 16;
// ProRes frames are stored without their frame header (a size and 'icpf'),
// which a decoder gets back in front of every frame.
constexpr uint64_t kProResFrameHeaderBytes = 8;

// Raw values of one TrackEntry; a repeated child overwrites the earlier value.
struct TrackEntry {
    uint64_t number = 0;
    uint64_t type = 0;
    std::string codecId;
    std::optional<EbmlElement> codecPrivate;
    uint64_t defaultDuration = 0;
    uint64_t width = 0, height = 0;
    uint64_t strippedBytes = 0;
};

// Values past the signed 32-bit range become 0 rather than wrapping.
int32_t Dimension(uint64_t value)
{
    return value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? static_cast<int32_t>(value) : 0;
}

// Returns `fallback` when the element cannot be read as unsigned.
uint64_t UnsignedOr(EbmlReader& reader, const EbmlElement& element, uint64_t fallback)
{
    uint64_t value = 0;
    return reader.ReadUnsigned(element, value) ? value : fallback;
}

// Only the first encoding counts: combined encodings are not something
// writers make, and a frame's size is known only for header stripping.
uint64_t StrippedBytes(EbmlReader& reader, const EbmlElement& encodings)
{
    std::optional<EbmlElement> first;
    ForEachChild(reader, encodings, [&](const EbmlElement& e) {
        if (e.id == mkv::kContentEncoding && !first)
            first = e;
    });
    if (!first)
        return 0;
    uint64_t stripped = 0;
    ForEachChild(reader, *first, [&](const EbmlElement& e) {
        if (e.id != mkv::kContentCompression)
            return;
        uint64_t algorithm = 0; // zlib when not said
        // Only the settings' length is kept: under header stripping it is the count of bytes
        // removed from each frame.
        uint64_t settings = 0;
        ForEachChild(reader, e, [&](const EbmlElement& c) {
            if (c.id == mkv::kContentCompAlgo)
                algorithm = UnsignedOr(reader, c, algorithm);
            else if (c.id == mkv::kContentCompSettings)
                settings = c.size;
        });
        // Other algorithms leave 0; among several ContentCompression children, the last
        // header-stripping one decides.
        if (algorithm == mkv::kHeaderStripping)
            stripped = settings;
    });
    return stripped;
}

TrackEntry ReadEntry(EbmlReader& reader, const EbmlElement& entry)
{
    TrackEntry t;
    ForEachChild(reader, entry, [&](const EbmlElement& e) {
        switch (e.id) {
        case mkv::kTrackNumber: t.number = UnsignedOr(reader, e, 0); break;
        case mkv::kTrackType: t.type = UnsignedOr(reader, e, 0); break;
        case mkv::kCodecId:
            // A failed read clears the id rather than passing on what the read left behind.
            if (!reader.ReadString(e, kMaxCodecIdBytes, t.codecId))
                t.codecId.clear();
            break;
        // Only the element is kept; its bytes are read later if the codec needs them.
        case mkv::kCodecPrivate: t.codecPrivate = e; break;
        case mkv::kDefaultDuration: t.defaultDuration = UnsignedOr(reader, e, 0); break;
        case mkv::kVideo:
            ForEachChild(reader, e, [&](const EbmlElement& v) {
                if (v.id == mkv::kPixelWidth)
                    t.width = UnsignedOr(reader, v, 0);
                else if (v.id == mkv::kPixelHeight)
                    t.height = UnsignedOr(reader, v, 0);
            });
            break;
        case mkv::kContentEncodings: t.strippedBytes = StrippedBytes(reader, e); break;
        default: break;
        }
    });
    return t;
}

uint32_t VfwFourCc(EbmlReader& reader, const std::optional<EbmlElement>& codecPrivate)
{
    std::array<uint8_t, kBitmapInfoPrefixBytes> bytes{};
    // A CodecPrivate that is absent, shorter than 20 bytes or unreadable gives 0, meaning no
    // fourcc.
    if (!codecPrivate || codecPrivate->size < bytes.size() || !reader.ReadAt(codecPrivate->dataBegin, bytes))
        return 0;
    ByteCursor cursor(bytes);
    uint32_t fourcc = 0;
    if (!cursor.Skip(kBiCompressionOffset) || !cursor.ReadU32(fourcc))
        return 0;
    return fourcc;
}

bool HoldsConfigRecord(CodecId codec)
{
    return codec == CodecId::H264 || codec == CodecId::Hevc || codec == CodecId::Av1;
}

std::vector<uint8_t> ConfigRecord(EbmlReader& reader, const std::optional<EbmlElement>& codecPrivate)
{
    // Empty when there is no CodecPrivate, when it is over kMaxCodecConfigBytes (checked before
    // allocating), or when the read fails.
    if (!codecPrivate || codecPrivate->size > kMaxCodecConfigBytes)
        return {};
    std::vector<uint8_t> record(static_cast<size_t>(codecPrivate->size));
    if (!reader.ReadAt(codecPrivate->dataBegin, record))
        return {};
    return record;
}

} // namespace

std::optional<MatroskaVideoTrack> ReadVideoTrack(EbmlReader& reader, const EbmlElement& tracks, uint32_t videoStream)
{
    std::optional<MatroskaVideoTrack> found;
    uint32_t videoTracks = 0;
    ForEachChild(reader, tracks, [&](const EbmlElement& e) {
        // After a match, every later child returns here, so no further entry is read.
        if (e.id != mkv::kTrackEntry || found)
            return;
        TrackEntry t = ReadEntry(reader, e);
        // The counter grows only for video entries and is compared before it grows. With
        // videoStream 1, the first video entry compares 0 and is skipped, and the second compares
        // 1 and is taken; non-video entries leave the counter unchanged.
        if (t.type != mkv::kVideoTrackType || videoTracks++ != videoStream)
            return;
        MatroskaVideoTrack v;
        v.number = t.number;
        const uint32_t fourcc = CarriesBitmapInfo(t.codecId) ? VfwFourCc(reader, t.codecPrivate) : 0;
        v.codec = CodecFromMatroskaId(t.codecId, fourcc);
        v.width = Dimension(t.width);
        v.height = Dimension(t.height);
        v.defaultDuration = t.defaultDuration;
        // V_MPEG4/ISO/* keeps the VOL in CodecPrivate; under V_MS/VFW/FOURCC
        // a bitmap header comes first, and such streams carry their VOL in band.
        if (HoldsConfigRecord(v.codec.id) || (v.codec.id == CodecId::Mpeg4Part2 && !CarriesBitmapInfo(t.codecId)))
            v.codecConfig = ConfigRecord(reader, t.codecPrivate);
        // Set by header stripping alone; the ProRes bytes added below do not mark frames as
        // stripped.
        v.framesStripped = t.strippedBytes != 0;
        uint64_t stripped = t.strippedBytes;
        // A ProRes track that strips 3 bytes gets 3 + 8 = 11.
        if (v.codec.id == CodecId::ProRes)
            stripped += kProResFrameHeaderBytes;
        // More than a frame can hold is a lie; the frames then fail as too large.
        v.strippedBytes = static_cast<uint32_t>(std::min<uint64_t>(stripped, std::numeric_limits<uint32_t>::max()));
        found = std::move(v);
    });
    // Empty when the Tracks element holds `videoStream` or fewer video entries.
    return found;
}
