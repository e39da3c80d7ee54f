/*
 * Builds MP4 files as byte vectors. BeBytes appends big-endian fields, MakeBox and MakeFullBox
 * wrap a body with its size and type (and version and flags), and Concat joins boxes, with empty
 * vectors standing for boxes left out. BuildMp4 assembles ftyp, moov and either one mdat or a moof
 * and mdat per fragment from an Mp4Recipe, deriving stts, ctts, stss, stsc, stsz or stz2, and stco
 * or co64 from its samples. Chunk offsets and trun data offsets depend on box sizes, so moov and
 * each moof are built once to measure and again with the real offsets. Sample data are zeros.
 */
#include "tests/support/Mp4Builder.h"

#include <algorithm>
#include <stdexcept>

namespace {

using Bytes = std::vector<uint8_t>;

// Track IDs: the video track is 1 when alone, or 2 when the audio track takes 1.
constexpr uint32_t kVideoTrackAlone = 1;
constexpr uint32_t kAudioTrack = 1;
constexpr uint32_t kVideoTrackAfterAudio = 2;
constexpr uint32_t kFixedOne = 0x00010000; // 1.0 in 16.16 fixed point
constexpr uint32_t kNonSyncFlags = 0x00010000; // sample flags of a frame that is not a key frame
constexpr uint32_t kEditDuration = 1000;
// mvhd version 0 has 96 bytes after version and flags; they are written as zeros here.
constexpr size_t kMvhdBodyBytes = 96;
constexpr size_t kVmhdBodyBytes = 8;

// tfhd and trun flags.
constexpr uint32_t kTfhdDefaultDuration = 0x000008;
constexpr uint32_t kTfhdDefaultSize = 0x000010;
constexpr uint32_t kTfhdDefaultFlags = 0x000020;
constexpr uint32_t kTfhdBaseIsMoof = 0x020000;
constexpr uint32_t kTrunDataOffset = 0x000001;
constexpr uint32_t kTrunFirstFlags = 0x000004;
constexpr uint32_t kTrunDuration = 0x000100;
constexpr uint32_t kTrunSize = 0x000200;
constexpr uint32_t kTrunFlags = 0x000400;
constexpr uint32_t kTrunCompositionOffset = 0x000800;

uint32_t SampleFlags(const Mp4Sample& s)
{
    return s.key ? 0 : kNonSyncFlags;
}

// Run-length entries (count, value) of a per-sample value.
template <typename Value>
Bytes Runs(const std::vector<Mp4Sample>& samples, Value (*of)(const Mp4Sample&))
{
    BeBytes entries;
    uint32_t runs = 0;
    // Each run counts equal neighbours: durations 512, 512, 512, 1024 give 2 entries, (3, 512) and
    // (1, 1024).
    for (size_t i = 0; i < samples.size();) {
        size_t j = i;
        while (j < samples.size() && of(samples[j]) == of(samples[i]))
            ++j;
        // Negative composition offsets go out as their 32-bit two's complement.
        entries.U32(static_cast<uint32_t>(j - i)).U32(static_cast<uint32_t>(of(samples[i])));
        ++runs;
        i = j;
    }
    return BeBytes().U32(runs).Append(entries).Bytes();
}

uint32_t DurationOf(const Mp4Sample& s)
{
    return s.duration;
}

int32_t CompositionOffsetOf(const Mp4Sample& s)
{
    return s.compositionOffset;
}

Bytes SampleSizes(const Mp4Recipe& r)
{
    const auto count = static_cast<uint32_t>(r.samples.size());
    if (r.sizeFieldBits == 32) {
        BeBytes body;
        // A constant size field holds the first sample's size with no table, so every sample reads
        // as that size; it is 0 when there are no samples.
        if (r.constantSizeField)
            return MakeFullBox("stsz", 0, 0, body.U32(r.samples.empty() ? 0 : r.samples[0].size).U32(count));
        body.U32(0).U32(count);
        for (const Mp4Sample& s : r.samples)
            body.U32(s.size);
        return MakeFullBox("stsz", 0, 0, body);
    }
    BeBytes body;
    // stz2: three reserved bytes, the field width in bits, then the sample count.
    body.U24(0).U8(r.sizeFieldBits).U32(count);
    // Any width other than 16 or 8 packs two samples per byte, high nibble first: sizes 3 and 5
    // give 0x35, and an odd last sample leaves the low nibble zero.
    for (size_t i = 0; i < r.samples.size(); ++i) {
        const uint32_t size = r.samples[i].size;
        if (r.sizeFieldBits == 16)
            body.U16(static_cast<uint16_t>(size));
        else if (r.sizeFieldBits == 8)
            body.U8(static_cast<uint8_t>(size));
        else if (i % 2 == 0)
            body.U8(static_cast<uint8_t>(size << 4 | (i + 1 < r.samples.size() ? r.samples[i + 1].size & 0xF : 0)));
    }
    return MakeFullBox("stz2", 0, 0, body);
}

Bytes SampleToChunk(const Mp4Recipe& r)
{
    const size_t count = r.samples.size();
    // At least one sample per chunk, so a zero in the recipe counts as one.
    const size_t per = std::max<uint32_t>(r.samplesPerChunk, 1);
    BeBytes body;
    const size_t fullChunks = count / per;
    const size_t rest = count % per;
    // At most two entries, each chunk using description 1: 10 samples at 4 per chunk give (1, 4,
    // 1) and (3, 2, 1); no samples give no entries.
    body.U32((fullChunks > 0 ? 1 : 0) + (rest > 0 ? 1 : 0));
    if (fullChunks > 0)
        body.U32(1).U32(static_cast<uint32_t>(per)).U32(1);
    if (rest > 0)
        body.U32(static_cast<uint32_t>(fullChunks + 1)).U32(static_cast<uint32_t>(rest)).U32(1);
    return MakeFullBox("stsc", 0, 0, body);
}

Bytes ChunkOffsets(const Mp4Recipe& r, uint64_t dataStart)
{
    const size_t per = std::max<uint32_t>(r.samplesPerChunk, 1);
    std::vector<uint64_t> offsets;
    uint64_t at = dataStart;
    // Samples lie back to back from dataStart, with a new chunk at every per-th sample: sizes 100,
    // 200, 300 at 2 per chunk from 1000 give offsets 1000 and 1300.
    for (size_t i = 0; i < r.samples.size(); ++i) {
        if (i % per == 0)
            offsets.push_back(at);
        at += r.samples[i].size;
    }
    BeBytes body;
    body.U32(static_cast<uint32_t>(offsets.size()));
    for (uint64_t o : offsets) {
        if (r.wideChunkOffsets)
            body.U64(o);
        else
            body.U32(static_cast<uint32_t>(o));
    }
    return MakeFullBox(r.wideChunkOffsets ? "co64" : "stco", 0, 0, body);
}

Bytes SampleDescription(std::string_view type, uint16_t width, uint16_t height, const std::vector<Bytes>& children = {})
{
    BeBytes fields;
    // Visual sample entry: reserved bytes, data reference index 1, predefined and reserved bytes,
    // width, height, then 50 zero bytes of resolution, frame count, compressor name and depth.
    fields.Zeros(6).U16(1).Zeros(16).U16(width).U16(height).Zeros(50);
    for (const Bytes& child : children)
        fields.Append(child);
    const Bytes entry = MakeBox(type, fields);
    return MakeFullBox("stsd", 0, 0, BeBytes().U32(1).Append(entry));
}

Bytes TrackHeader(uint32_t id, uint16_t width, uint16_t height)
{
    BeBytes body;
    // tkhd version 0 with times, the ID, duration, layer, group, volume and matrix, all but the ID
    // zero; flags 3 mark the track enabled and in the movie.
    body.U32(0).U32(0).U32(id).U32(0).U32(0).Zeros(8).U16(0).U16(0).U16(0).U16(0).Zeros(36);
    body.U32(uint32_t{width} << 16).U32(uint32_t{height} << 16);
    return MakeFullBox("tkhd", 0, 3, body);
}

Bytes MediaHeader(uint32_t timescale)
{
    return MakeFullBox("mdhd", 0, 0, BeBytes().U32(0).U32(0).U32(timescale).U32(0).U16(0x55C4).U16(0));
}

Bytes Handler(std::string_view type)
{
    return MakeFullBox("hdlr", 0, 0, BeBytes().U32(0).FourCC(type).Zeros(12).U8(0));
}

// Tables with no samples, for the audio track and for fragmented video, whose samples are
// described by trun boxes.
Bytes EmptyTables()
{
    const Bytes none = BeBytes().U32(0).Bytes();
    return Concat({MakeFullBox("stts", 0, 0, none), MakeFullBox("stsc", 0, 0, none),
                   MakeFullBox("stsz", 0, 0, BeBytes().U32(0).U32(0)), MakeFullBox("stco", 0, 0, none)});
}

Bytes AudioTrack()
{
    const Bytes stbl = MakeBox("stbl", Concat({SampleDescription("mp4a", 0, 0), EmptyTables()}));
    const Bytes mdia = MakeBox("mdia", Concat({MediaHeader(48000), Handler("soun"), MakeBox("minf", stbl)}));
    return MakeBox("trak", Concat({TrackHeader(kAudioTrack, 0, 0), mdia}));
}

Bytes VideoTrack(const Mp4Recipe& r, uint32_t id, uint64_t dataStart)
{
    Bytes tables;
    if (r.fragments > 0) {
        tables = EmptyTables();
    } else {
        BeBytes sync;
        uint32_t keys = 0;
        for (size_t i = 0; i < r.samples.size(); ++i)
            if (r.samples[i].key) {
                sync.U32(static_cast<uint32_t>(i + 1));
                ++keys;
            }
        // When every sample is a key frame, stss is left out, which means all samples are sync
        // samples; with no samples it is also left out.
        const bool allKey = keys == r.samples.size();
        tables = Concat(
            {MakeFullBox("stts", 0, 0, Runs(r.samples, DurationOf)),
             r.cttsVersion ? MakeFullBox("ctts", *r.cttsVersion, 0, Runs(r.samples, CompositionOffsetOf)) : Bytes{},
             allKey ? Bytes{} : MakeFullBox("stss", 0, 0, BeBytes().U32(keys).Append(sync)), SampleToChunk(r),
             SampleSizes(r), ChunkOffsets(r, dataStart)});
    }
    const Bytes stbl =
        MakeBox("stbl", Concat({SampleDescription(r.entryType, r.width, r.height, r.entryChildren), tables}));
    const Bytes minf = MakeBox("minf", Concat({MakeFullBox("vmhd", 0, 1, BeBytes().Zeros(kVmhdBodyBytes)), stbl}));
    const Bytes mdia = MakeBox("mdia", Concat({MediaHeader(r.timescale), Handler("vide"), minf}));
    Bytes edts;
    if (!r.editMediaTimes.empty()) {
        BeBytes elst;
        elst.U32(static_cast<uint32_t>(r.editMediaTimes.size()));
        for (int64_t t : r.editMediaTimes)
            elst.U32(kEditDuration).U32(static_cast<uint32_t>(t)).U32(kFixedOne);
        edts = MakeBox("edts", MakeFullBox("elst", 0, 0, elst));
    }
    return MakeBox("trak", Concat({TrackHeader(id, r.width, r.height), edts, mdia}));
}

Bytes Moov(const Mp4Recipe& r, uint32_t videoId, uint64_t dataStart)
{
    Bytes mvex;
    if (r.fragments > 0) {
        BeBytes trex;
        // trex: the track ID and sample description 1, then default duration, size and flags.
        trex.U32(videoId).U32(1);
        // Trex defaults take the first sample's duration and size with non-sync flags; otherwise
        // all three are zero.
        if (r.fragmentDefaults == FragmentDefaults::Trex && !r.samples.empty())
            trex.U32(r.samples[0].duration).U32(r.samples[0].size).U32(kNonSyncFlags);
        else
            trex.U32(0).U32(0).U32(0);
        mvex = MakeBox("mvex", MakeFullBox("trex", 0, 0, trex));
    }
    return MakeBox("moov",
                   Concat({MakeFullBox("mvhd", 0, 0, BeBytes().Zeros(kMvhdBodyBytes)),
                           r.audioTrackFirst ? AudioTrack() : Bytes{}, VideoTrack(r, videoId, dataStart), mvex}));
}

Bytes Mdat(const Mp4Recipe& r, uint64_t dataBytes)
{
    if (r.largeMdatHeader)
        return BeBytes().U32(1).FourCC("mdat").U64(dataBytes + 16).Zeros(dataBytes).Bytes();
    // A size of 0 means the box runs to the end of the file.
    const uint32_t size = r.mdatSizeToEnd ? 0 : static_cast<uint32_t>(dataBytes + 8);
    return BeBytes().U32(size).FourCC("mdat").Zeros(dataBytes).Bytes();
}

Bytes Fragment(const Mp4Recipe& r, uint32_t trackId, uint32_t sequence, std::span<const Mp4Sample> group,
               uint64_t decodeTime, int32_t dataOffset)
{
    // Base-is-moof makes trun's data offset count from the start of this moof.
    uint32_t tfhdFlags = kTfhdBaseIsMoof;
    BeBytes tfhd;
    tfhd.U32(trackId);
    uint32_t trunFlags = kTrunDataOffset;
    BeBytes trun;
    trun.U32(static_cast<uint32_t>(group.size())).U32(static_cast<uint32_t>(dataOffset));
    if (r.fragmentDefaults != FragmentDefaults::None) {
        // Tfhd defaults take the group's first duration and size, so every sample of the fragment
        // reads with those.
        if (r.fragmentDefaults == FragmentDefaults::Tfhd) {
            tfhdFlags |= kTfhdDefaultDuration | kTfhdDefaultSize | kTfhdDefaultFlags;
            tfhd.U32(group[0].duration).U32(group[0].size).U32(kNonSyncFlags);
        }
        // With defaults, trun holds no per-sample fields, only the first sample's flags, so later
        // samples take the non-sync default from tfhd or trex.
        trunFlags |= kTrunFirstFlags;
        trun.U32(SampleFlags(group[0]));
    } else {
        // Without defaults, every sample carries its duration, size and flags, plus its
        // composition offset when ctts is on.
        trunFlags |= kTrunDuration | kTrunSize | kTrunFlags | (r.cttsVersion ? kTrunCompositionOffset : 0);
        for (const Mp4Sample& s : group) {
            trun.U32(s.duration).U32(s.size).U32(SampleFlags(s));
            if (r.cttsVersion)
                trun.U32(static_cast<uint32_t>(s.compositionOffset));
        }
    }
    // tfdt version 1 holds the 64-bit decode time of the fragment's first sample.
    const Bytes tfdt = r.fragmentDecodeTimes ? MakeFullBox("tfdt", 1, 0, BeBytes().U64(decodeTime)) : Bytes{};
    const Bytes traf = MakeBox("traf", Concat({MakeFullBox("tfhd", 0, tfhdFlags, tfhd), tfdt,
                                               MakeFullBox("trun", r.cttsVersion.value_or(0), trunFlags, trun)}));
    return MakeBox("moof", Concat({MakeFullBox("mfhd", 0, 0, BeBytes().U32(sequence)), traf}));
}

uint64_t DataBytes(std::span<const Mp4Sample> samples)
{
    uint64_t bytes = 0;
    for (const Mp4Sample& s : samples)
        bytes += s.size;
    return bytes;
}

} // namespace

BeBytes& BeBytes::U8(uint8_t v)
{
    m_bytes.push_back(v);
    return *this;
}

BeBytes& BeBytes::U16(uint16_t v)
{
    U8(static_cast<uint8_t>(v >> 8));
    return U8(static_cast<uint8_t>(v));
}

BeBytes& BeBytes::U24(uint32_t v)
{
    U8(static_cast<uint8_t>(v >> 16));
    return U16(static_cast<uint16_t>(v));
}

BeBytes& BeBytes::U32(uint32_t v)
{
    U16(static_cast<uint16_t>(v >> 16));
    return U16(static_cast<uint16_t>(v));
}

BeBytes& BeBytes::U64(uint64_t v)
{
    U32(static_cast<uint32_t>(v >> 32));
    return U32(static_cast<uint32_t>(v));
}

BeBytes& BeBytes::FourCC(std::string_view s)
{
    // at() throws for fewer than four characters; characters past four are ignored.
    for (size_t i = 0; i < 4; ++i)
        U8(static_cast<uint8_t>(s.at(i)));
    return *this;
}

BeBytes& BeBytes::Zeros(size_t count)
{
    m_bytes.insert(m_bytes.end(), count, 0);
    return *this;
}

BeBytes& BeBytes::Append(std::span<const uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

std::vector<uint8_t> MakeBox(std::string_view type, std::span<const uint8_t> body)
{
    return BeBytes().U32(static_cast<uint32_t>(body.size() + 8)).FourCC(type).Append(body).Bytes();
}

std::vector<uint8_t> MakeFullBox(std::string_view type, uint8_t version, uint32_t flags, std::span<const uint8_t> body)
{
    return MakeBox(type, BeBytes().U8(version).U24(flags).Append(body));
}

std::vector<uint8_t> Concat(std::initializer_list<std::span<const uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (std::span<const uint8_t> p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

size_t BoxOffset(std::span<const uint8_t> bytes, std::string_view type)
{
    // Searches raw bytes, so it finds the first place the four characters appear, whether or not a
    // box starts there.
    const auto found = std::search(bytes.begin(), bytes.end(), type.begin(), type.end());
    if (found == bytes.end() || found - bytes.begin() < 4)
        throw std::runtime_error("no box " + std::string(type));
    // Four bytes back, where that box's size field sits.
    return static_cast<size_t>(found - bytes.begin()) - 4;
}

void PatchBe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    const Bytes b = BeBytes().U32(value).Bytes();
    std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::vector<Mp4Sample> MakeSamples(uint32_t count, uint32_t keyInterval, uint32_t duration, uint32_t firstSize,
                                   uint32_t sizeStep)
{
    std::vector<Mp4Sample> samples;
    for (uint32_t i = 0; i < count; ++i)
        samples.push_back({firstSize + i * sizeStep, keyInterval == 0 || i % keyInterval == 0, duration, 0});
    return samples;
}

std::vector<uint8_t> BuildMp4(const Mp4Recipe& r)
{
    // No ftyp when majorBrand is empty; otherwise the major brand, minor version 0x200, then the
    // brand and mp41 as compatible brands.
    const Bytes ftyp =
        r.majorBrand.empty()
            ? Bytes{}
            : MakeBox("ftyp", BeBytes().FourCC(r.majorBrand).U32(0x200).FourCC(r.majorBrand).FourCC("mp41"));
    const uint32_t videoId = r.audioTrackFirst ? kVideoTrackAfterAudio : kVideoTrackAlone;
    if (r.fragments > 0) {
        Bytes out = Concat({ftyp, Moov(r, videoId, 0)});
        // Rounds up: 10 samples in 3 fragments give 4, 4, 2.
        const size_t perFragment = (r.samples.size() + r.fragments - 1) / r.fragments;
        uint64_t decode = 0;
        uint32_t sequence = 1;
        for (size_t first = 0; first < r.samples.size(); first += perFragment) {
            const std::span<const Mp4Sample> group =
                std::span(r.samples).subspan(first, std::min(perFragment, r.samples.size() - first));
            // The first build with offset 0 only measures the moof; the offset is a fixed-width
            // field, so its value does not change the size.
            const size_t moofBytes = Fragment(r, videoId, sequence, group, decode, 0).size();
            // Data offset is the moof size + 8, past the mdat header to the first sample byte.
            const Bytes moof = Fragment(r, videoId, sequence++, group, decode, static_cast<int32_t>(moofBytes + 8));
            const Bytes mdat = BeBytes()
                                   .U32(static_cast<uint32_t>(DataBytes(group) + 8))
                                   .FourCC("mdat")
                                   .Zeros(DataBytes(group))
                                   .Bytes();
            out = Concat({out, moof, mdat});
            for (const Mp4Sample& s : group)
                decode += s.duration;
        }
        return out;
    }
    const Bytes mdat = Mdat(r, DataBytes(r.samples));
    const uint64_t mdatHeader = mdat.size() - DataBytes(r.samples);
    if (r.moovAfterMdat)
        return Concat({ftyp, mdat, Moov(r, videoId, ftyp.size() + mdatHeader)});
    // moov is built once to learn its size, which fixed-width chunk offsets do not change, then
    // again with the data start after ftyp, moov and the mdat header.
    const size_t moovBytes = Moov(r, videoId, 0).size();
    return Concat({ftyp, Moov(r, videoId, ftyp.size() + moovBytes + mdatHeader), mdat});
}
