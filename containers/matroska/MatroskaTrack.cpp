/*
 * Turns each TrackEntry of a Tracks element into a MatroskaTrack, in two steps per entry.
 * ReadEntry walks the entry's children through the EbmlReader and keeps their raw values in a
 * TrackEntry, with ReadAudio and StrippedBytes reading the Audio and ContentEncodings children.
 * TrackOf then derives the typed fields, and reads CodecPrivate bytes only where the codec needs
 * them. A child that is absent or fails to read leaves its default, and a value too large for the
 * track's narrower fields becomes 0. ReadTracks keeps the entries in file order and takes no more
 * than kMaxMatroskaTracks.
 */
#include "containers/matroska/MatroskaTrack.h"

#include "base/ByteCursor.h"
#include "containers/common/ParsedStream.h"
#include "containers/matroska/MatroskaCodec.h"
#include "containers/matroska/MatroskaIds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// CodecIDs are short words; anything longer names no codec we know.
constexpr size_t kMaxCodecIdBytes = 64;
// Language codes are three letters; language tags a few subtags.
constexpr size_t kMaxLanguageBytes = 64;
// The language of an entry that has no Language child, or whose Language child fails to read.
constexpr std::string_view kDefaultLanguage = "eng";
// LanguageOf turns this code into an empty language, whether it came from Language or from
// LanguageBCP47.
constexpr std::string_view kUndetermined = "und";
// What an Audio element without these children means.
constexpr double kDefaultSamplingFrequency = 8000;
constexpr uint64_t kDefaultChannels = 1;
// BITMAPINFOHEADER up to and including biCompression.
constexpr size_t kBitmapInfoPrefixBytes = 20;
// Skipping these 16 bytes and reading 4 ends exactly at the 20-byte prefix, so the read stays
// inside what VfwFourCc fetched.
constexpr size_t kBiCompressionOffset = 16;
// ProRes frames are stored without their frame header (a size and 'icpf'),
// which a decoder gets back in front of every frame.
constexpr uint64_t kProResFrameHeaderBytes = 8;

// Raw Audio children. outputSamplingFrequency stays empty when not given, which lets TrackOf tell
// an absent output rate from a stated one.
struct AudioEntry {
    double samplingFrequency = kDefaultSamplingFrequency;
    std::optional<double> outputSamplingFrequency;
    uint64_t channels = kDefaultChannels;
    uint64_t bitDepth = 0;
};

// Raw values of one TrackEntry; where a child repeats, the last one read overwrites the earlier
// value.
struct TrackEntry {
    uint64_t number = 0;
    uint64_t type = 0;
    std::string codecId;
    std::optional<EbmlElement> codecPrivate;
    uint64_t defaultDuration = 0;
    uint64_t width = 0, height = 0;
    uint64_t strippedBytes = 0;
    std::string language{kDefaultLanguage};
    std::optional<std::string> languageBcp47;
    std::optional<AudioEntry> audio;
};

// Values past the signed 32-bit range become 0 rather than wrapping: 3,000,000,000 gives 0.
int32_t Dimension(uint64_t value)
{
    return value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? static_cast<int32_t>(value) : 0;
}

// Callers that pass the field's current value keep that value when the element cannot be read as
// unsigned.
uint64_t UnsignedOr(EbmlReader& reader, const EbmlElement& element, uint64_t fallback)
{
    uint64_t value = 0;
    return reader.ReadUnsigned(element, value) ? value : fallback;
}

// Whole hertz, the fraction dropped; 0 for a rate no stream has (zero,
// negative, NaN, infinite or past 32 bits).
uint32_t Hertz(double frequency)
{
    // Written as a negated range so that NaN, for which every comparison is false, also gives 0;
    // 44100.9 gives 44100.
    if (!(frequency >= 1 && frequency <= std::numeric_limits<uint32_t>::max()))
        return 0;
    return static_cast<uint32_t>(frequency);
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
        // Only the length of ContentCompSettings is kept: under header stripping those bytes are
        // the ones removed from each frame, so their count is the stripped size.
        uint64_t settings = 0;
        ForEachChild(reader, e, [&](const EbmlElement& c) {
            if (c.id == mkv::kContentCompAlgo)
                algorithm = UnsignedOr(reader, c, algorithm);
            else if (c.id == mkv::kContentCompSettings)
                settings = c.size;
        });
        // Any other algorithm leaves 0; among several ContentCompression children, the last
        // header-stripping one decides.
        if (algorithm == mkv::kHeaderStripping)
            stripped = settings;
    });
    return stripped;
}

AudioEntry ReadAudio(EbmlReader& reader, const EbmlElement& audio)
{
    AudioEntry a;
    ForEachChild(reader, audio, [&](const EbmlElement& e) {
        // A float that fails to read leaves the previous value, either the default or an earlier
        // duplicate's.
        double value = 0;
        switch (e.id) {
        case mkv::kSamplingFrequency:
            if (reader.ReadFloat(e, value))
                a.samplingFrequency = value;
            break;
        case mkv::kOutputSamplingFrequency:
            if (reader.ReadFloat(e, value))
                a.outputSamplingFrequency = value;
            break;
        case mkv::kChannels: a.channels = UnsignedOr(reader, e, a.channels); break;
        case mkv::kBitDepth: a.bitDepth = UnsignedOr(reader, e, a.bitDepth); break;
        default: break;
        }
    });
    return a;
}

TrackEntry ReadEntry(EbmlReader& reader, const EbmlElement& entry)
{
    TrackEntry t;
    ForEachChild(reader, entry, [&](const EbmlElement& e) {
        switch (e.id) {
        case mkv::kTrackNumber: t.number = UnsignedOr(reader, e, 0); break;
        case mkv::kTrackType: t.type = UnsignedOr(reader, e, 0); break;
        case mkv::kCodecId:
            // A failed read clears the id, so CodecFromMatroskaId never sees whatever the failed
            // read left behind.
            if (!reader.ReadString(e, kMaxCodecIdBytes, t.codecId))
                t.codecId.clear();
            break;
        // Only the element is kept; TrackOf reads its bytes when the codec calls for them.
        case mkv::kCodecPrivate: t.codecPrivate = e; break;
        case mkv::kDefaultDuration: t.defaultDuration = UnsignedOr(reader, e, 0); break;
        case mkv::kLanguage: {
            // Read into a temporary so that a failed read keeps the earlier value, "eng" by
            // default.
            std::string language;
            if (reader.ReadString(e, kMaxLanguageBytes, language))
                t.language = std::move(language);
            break;
        }
        case mkv::kLanguageBcp47: {
            std::string language;
            if (reader.ReadString(e, kMaxLanguageBytes, language))
                t.languageBcp47 = std::move(language);
            break;
        }
        case mkv::kVideo:
            ForEachChild(reader, e, [&](const EbmlElement& v) {
                if (v.id == mkv::kPixelWidth)
                    t.width = UnsignedOr(reader, v, 0);
                else if (v.id == mkv::kPixelHeight)
                    t.height = UnsignedOr(reader, v, 0);
            });
            break;
        case mkv::kAudio: t.audio = ReadAudio(reader, e); break;
        case mkv::kContentEncodings: t.strippedBytes = StrippedBytes(reader, e); break;
        default: break;
        }
    });
    return t;
}

StreamKind KindOf(uint64_t trackType)
{
    switch (trackType) {
    case mkv::kVideoTrackType: return StreamKind::Video;
    case mkv::kAudioTrackType: return StreamKind::Audio;
    case mkv::kSubtitleTrackType: return StreamKind::Subtitle;
    // Unknown track types, and a missing TrackType (read as 0), become Data.
    default: return StreamKind::Data;
    }
}

// LanguageBCP47 takes the place of Language where a track has both.
std::string LanguageOf(const TrackEntry& t)
{
    std::string language = t.languageBcp47.value_or(t.language);
    if (language == kUndetermined)
        language.clear();
    return language;
}

uint32_t VfwFourCc(EbmlReader& reader, const std::optional<EbmlElement>& codecPrivate)
{
    std::array<uint8_t, kBitmapInfoPrefixBytes> bytes{};
    // A CodecPrivate that is absent, shorter than the 20-byte prefix or unreadable gives 0, so
    // CodecFromMatroskaId is given no fourcc.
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
    // The size check comes before the allocation, so no buffer is made for an oversized element;
    // the result is empty when there is no CodecPrivate or its bytes cannot be read.
    if (!codecPrivate || codecPrivate->size > kMaxCodecConfigBytes)
        return {};
    std::vector<uint8_t> record(static_cast<size_t>(codecPrivate->size));
    if (!reader.ReadAt(codecPrivate->dataBegin, record))
        return {};
    return record;
}

MatroskaTrack TrackOf(EbmlReader& reader, const TrackEntry& t)
{
    MatroskaTrack track;
    track.number = t.number;
    track.kind = KindOf(t.type);
    // Only codec ids that carry a bitmap header have their CodecPrivate read for a fourcc.
    const uint32_t fourcc = CarriesBitmapInfo(t.codecId) ? VfwFourCc(reader, t.codecPrivate) : 0;
    // Bit depth comes only from an Audio element; tracks without one pass 0.
    track.codec = CodecFromMatroskaId(t.codecId, fourcc, t.audio ? t.audio->bitDepth : 0);
    track.language = LanguageOf(t);
    track.defaultDuration = t.defaultDuration;
    if (track.kind == StreamKind::Video) {
        track.width = Dimension(t.width);
        track.height = Dimension(t.height);
        // V_MPEG4/ISO/* keeps the VOL in CodecPrivate; under V_MS/VFW/FOURCC
        // a bitmap header comes first, and such streams carry their VOL in band.
        if (HoldsConfigRecord(track.codec.id) ||
            (track.codec.id == CodecId::Mpeg4Part2 && !CarriesBitmapInfo(t.codecId)))
            track.codecConfig = ConfigRecord(reader, t.codecPrivate);
    }
    // Without an Audio element, sampleRate and channels stay 0, even for an audio track.
    if (track.kind == StreamKind::Audio && t.audio) {
        // SBR's output rate is twice the core's: the rate a decoder gives.
        const uint32_t output = t.audio->outputSamplingFrequency ? Hertz(*t.audio->outputSamplingFrequency) : 0;
        // With SamplingFrequency 24000 and OutputSamplingFrequency 48000 the rate is 48000. An
        // output rate that Hertz rejects, such as 0.5, gives 0, and the track then falls back to
        // 24000.
        track.sampleRate = output != 0 ? output : Hertz(t.audio->samplingFrequency);
        // Channel counts past 32 bits become 0 rather than being truncated.
        track.channels =
            t.audio->channels <= std::numeric_limits<uint32_t>::max() ? static_cast<uint32_t>(t.audio->channels) : 0;
    }
    // Set by header stripping only, not by the ProRes bytes added below, so a ProRes track alone
    // still has stored data that start where its frames do.
    track.framesStripped = t.strippedBytes != 0;
    uint64_t stripped = t.strippedBytes;
    // A ProRes track that strips 3 bytes gets 3 + 8 = 11 bytes added to each frame.
    if (track.codec.id == CodecId::ProRes)
        stripped += kProResFrameHeaderBytes;
    // More than a frame can hold is a lie; the frames then fail as too large.
    track.strippedBytes = static_cast<uint32_t>(std::min<uint64_t>(stripped, std::numeric_limits<uint32_t>::max()));
    return track;
}

} // namespace

std::vector<MatroskaTrack> ReadTracks(EbmlReader& reader, const EbmlElement& tracks)
{
    std::vector<MatroskaTrack> found;
    ForEachChild(reader, tracks, [&](const EbmlElement& e) {
        // Only entries past the cap are skipped, not the whole Tracks element; children other than
        // TrackEntry are ignored.
        if (e.id == mkv::kTrackEntry && found.size() < kMaxMatroskaTracks)
            found.push_back(TrackOf(reader, ReadEntry(reader, e)));
    });
    return found;
}
