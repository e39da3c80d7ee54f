/*
 * Builds Matroska bytes in memory. EbmlWriter writes IDs, varint sizes and element bodies into a
 * ByteSink, and BuildMatroska walks a MkvRecipe through it: the EBML header, then a Segment
 * holding Info, Tracks, clusters with their blocks, and optional Cues. Begin gives a master
 * element an eight-byte zero size field and pushes its offset on a stack. End pops the innermost
 * one and patches in the bytes written since, so Begin and End must pair like brackets, and
 * unknown-size elements never enter the stack. The offsets of the written elements go into an
 * MkvLayout so tests can find and damage them.
 */
#include "tests/support/MatroskaBuilder.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace {

// Begin reserves an eight-byte size field so End can patch in any size without moving bytes
// already written.
constexpr unsigned kPatchedSizeBytes = 8;
// A one-byte size with all value bits set, which EBML reads as unknown.
constexpr uint8_t kUnknownSize = 0xFF;
constexpr uint8_t kKeyFlag = 0x80;

constexpr uint32_t kEbml = 0x1A45DFA3, kDocType = 0x4282, kSegment = 0x18538067, kInfo = 0x1549A966,
                   kTimestampScale = 0x2AD7B1, kTracks = 0x1654AE6B, kTrackEntry = 0xAE, kTrackNumber = 0xD7,
                   kTrackType = 0x83, kCodecId = 0x86, kCodecPrivate = 0x63A2, kDefaultDuration = 0x23E383,
                   kVideo = 0xE0, kPixelWidth = 0xB0, kPixelHeight = 0xBA, kContentEncodings = 0x6D80,
                   kContentEncoding = 0x6240, kContentCompression = 0x5034, kContentCompAlgo = 0x4254,
                   kContentCompSettings = 0x4255, kCluster = 0x1F43B675, kTimestamp = 0xE7, kSimpleBlock = 0xA3,
                   kBlockGroup = 0xA0, kBlock = 0xA1, kReferenceBlock = 0xFB, kCues = 0x1C53BB6B, kBlockDuration = 0x9B,
                   kLanguage = 0x22B59C, kLanguageBcp47 = 0x22B59D, kAudio = 0xE1, kSamplingFrequency = 0xB5,
                   kOutputSamplingFrequency = 0x78B5, kChannels = 0x9F, kBitDepth = 0x6264;
constexpr uint64_t kVideoTrackType = 1;
constexpr uint64_t kHeaderStripping = 3;

// Writes from the first nonzero byte on; EBML IDs carry their own length marker, so 0xAE gives one
// byte and 0x1A45DFA3 four.
std::vector<uint8_t> IdBytes(uint32_t id)
{
    std::vector<uint8_t> bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        if (id >> shift != 0)
            bytes.push_back(static_cast<uint8_t>(id >> shift));
    return bytes;
}

// Smallest length whose range holds the value without hitting the all-ones pattern reserved for
// unknown: 126 fits one byte, 127 needs two, capped at eight.
unsigned VarintLength(uint64_t value)
{
    unsigned length = 1;
    while (length < 8 && value >= (uint64_t{1} << (7 * length)) - 1)
        ++length;
    return length;
}

// Minimal big-endian bytes, at least one: 0 gives 0x00, 1000 gives 0x03 0xE8.
std::vector<uint8_t> UnsignedBytes(uint64_t value)
{
    std::vector<uint8_t> bytes;
    for (int shift = 56; shift >= 0; shift -= 8)
        if (!bytes.empty() || value >> shift != 0 || shift == 0)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    return bytes;
}

// A float of `bytes` bytes, big-endian: four and eight are a float and a
// double; other sizes hold the double's leading bytes.
std::vector<uint8_t> FloatBytes(double value, unsigned bytes)
{
    std::vector<uint8_t> out;
    if (bytes == sizeof(float)) {
        const auto bits = std::bit_cast<uint32_t>(static_cast<float>(value));
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(bits >> shift));
        return out;
    }
    const auto bits = std::bit_cast<uint64_t>(value);
    // Sizes past eight are padded with zero bytes; shorter ones keep only the double's leading
    // bytes.
    for (unsigned i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(i < 8 ? bits >> (56 - 8 * i) : 0));
    return out;
}

void WriteAudio(EbmlWriter& w, const MkvAudio& a)
{
    w.Begin(kAudio);
    if (a.samplingFrequency)
        w.Binary(kSamplingFrequency, FloatBytes(*a.samplingFrequency, a.floatBytes));
    if (a.outputSamplingFrequency)
        w.Binary(kOutputSamplingFrequency, FloatBytes(*a.outputSamplingFrequency, a.floatBytes));
    if (a.channels)
        w.Unsigned(kChannels, *a.channels);
    if (a.bitDepth)
        w.Unsigned(kBitDepth, *a.bitDepth);
    w.End();
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

bool InGroup(const MkvBlock& b)
{
    // A duration forces a BlockGroup, because BlockDuration has no place in a SimpleBlock.
    return b.inGroup || b.duration.has_value();
}

std::vector<uint8_t> BlockBytes(const MkvBlock& b)
{
    // The track number as a minimal varint, then the 16-bit timecode relative to the cluster, in
    // two's complement.
    std::vector<uint8_t> out = EbmlVarint(b.track, VarintLength(b.track));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(b.timecode) >> 8));
    out.push_back(static_cast<uint8_t>(b.timecode));
    // Lacing goes in bits 1 and 2: Xiph 0x02, Fixed 0x04, EBML 0x06.
    uint8_t flags = static_cast<uint8_t>(static_cast<unsigned>(b.lacing) << 1);
    // Only SimpleBlocks carry the key flag; a grouped block shows it is not key by a
    // ReferenceBlock instead.
    if (b.key && !InGroup(b))
        flags |= kKeyFlag;
    out.push_back(flags);
    if (b.lacing != MkvLacing::None) {
        // Lace count minus one, then the sizes of every frame but the last, which a reader takes
        // from what remains; fixed lacing writes no sizes.
        out.push_back(static_cast<uint8_t>(b.frames.size() - 1));
        for (size_t i = 0; i + 1 < b.frames.size(); ++i) {
            if (b.lacing == MkvLacing::Xiph) {
                uint32_t size = b.frames[i];
                // Xiph: one 255 per full 255 bytes, then the rest, so 600 gives 255, 255, 90.
                for (; size >= 255; size -= 255)
                    out.push_back(255);
                out.push_back(static_cast<uint8_t>(size));
            } else if (b.lacing == MkvLacing::Ebml && i == 0) {
                Append(out, EbmlVarint(b.frames[0], VarintLength(b.frames[0])));
            } else if (b.lacing == MkvLacing::Ebml) {
                // Signed differences, biased by half the range of a two-byte varint.
                const int64_t difference = int64_t{b.frames[i]} - int64_t{b.frames[i - 1]};
                constexpr int64_t kBias = (1 << 13) - 1;
                // Sizes 100 then 90 give -10 + 8191 = 8181, written as a two-byte varint.
                Append(out, EbmlVarint(static_cast<uint64_t>(difference + kBias), 2));
            }
        }
    }
    for (size_t i = 0; i < b.frames.size(); ++i) {
        const size_t start = out.size();
        // Each frame is zeros, with its head copied over the start and cut to the frame's size.
        out.resize(start + b.frames[i], 0);
        if (i < b.heads.size())
            std::copy_n(b.heads[i].begin(), std::min<size_t>(b.heads[i].size(), b.frames[i]), out.begin() + start);
    }
    return out;
}

} // namespace

std::vector<uint8_t> EbmlVarint(uint64_t value, unsigned length)
{
    if (length < 1 || length > 8)
        throw std::invalid_argument("EBML varints are 1 to 8 bytes");
    std::vector<uint8_t> bytes(length);
    for (unsigned i = 0; i < length; ++i)
        bytes[length - 1 - i] = static_cast<uint8_t>(value >> (8 * i));
    // Length marker in the first byte: 0x80 for one byte, 0x40 for two, 0x01 for eight; value 5 at
    // length 2 gives 0x40 0x05.
    bytes[0] |= static_cast<uint8_t>(0x80u >> (length - 1));
    return bytes;
}

uint64_t EbmlWriter::Begin(uint32_t id)
{
    const uint64_t at = Header(id, 0, kPatchedSizeBytes);
    m_open.push_back(m_sink.Position() - kPatchedSizeBytes);
    return at;
}

uint64_t EbmlWriter::BeginUnknownSize(uint32_t id)
{
    const uint64_t at = m_sink.Position();
    m_sink.Write(IdBytes(id));
    // Not pushed on m_open, so no End may be called for it.
    m_sink.Write(std::vector<uint8_t>{kUnknownSize});
    return at;
}

void EbmlWriter::End()
{
    if (m_open.empty())
        throw std::logic_error("EbmlWriter::End without an open element");
    const uint64_t sizeField = m_open.back();
    m_open.pop_back();
    // The size is the number of bytes written since the end of the size field, that is, the
    // element's children.
    m_sink.PatchAt(sizeField, EbmlVarint(m_sink.Position() - sizeField - kPatchedSizeBytes, kPatchedSizeBytes));
}

uint64_t EbmlWriter::Header(uint32_t id, uint64_t size, unsigned sizeBytes)
{
    const uint64_t at = m_sink.Position();
    m_sink.Write(IdBytes(id));
    m_sink.Write(EbmlVarint(size, sizeBytes));
    return at;
}

uint64_t EbmlWriter::Binary(uint32_t id, std::span<const uint8_t> data)
{
    // Size field of minimal length: a 127-byte body gets a two-byte size.
    const uint64_t at = Header(id, data.size(), VarintLength(data.size()));
    m_sink.Write(data);
    return at;
}

uint64_t EbmlWriter::Unsigned(uint32_t id, uint64_t value)
{
    return Binary(id, UnsignedBytes(value));
}

uint64_t EbmlWriter::String(uint32_t id, std::string_view text)
{
    return Binary(id, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::vector<uint8_t> BuildMatroska(const MkvRecipe& recipe, MkvLayout* layout)
{
    MemorySink sink;
    EbmlWriter w(sink);
    MkvLayout l;
    w.Begin(kEbml);
    w.String(kDocType, recipe.docType);
    w.End();
    l.segment = recipe.unknownSizeSegment ? w.BeginUnknownSize(kSegment) : w.Begin(kSegment);
    if (recipe.timestampScale) {
        w.Begin(kInfo);
        w.Unsigned(kTimestampScale, *recipe.timestampScale);
        w.End();
    }
    l.tracks = w.Begin(kTracks);
    for (const MkvTrack& t : recipe.tracks) {
        w.Begin(kTrackEntry);
        w.Unsigned(kTrackNumber, t.number);
        w.Unsigned(kTrackType, t.type);
        w.String(kCodecId, t.codecId);
        if (!t.codecPrivate.empty())
            w.Binary(kCodecPrivate, t.codecPrivate);
        if (t.defaultDuration != 0)
            w.Unsigned(kDefaultDuration, t.defaultDuration);
        if (t.language)
            w.String(kLanguage, *t.language);
        if (t.languageBcp47)
            w.String(kLanguageBcp47, *t.languageBcp47);
        // Only video tracks (type 1) get a Video element; audio children come from MkvAudio where
        // set.
        if (t.type == kVideoTrackType) {
            w.Begin(kVideo);
            w.Unsigned(kPixelWidth, t.width);
            w.Unsigned(kPixelHeight, t.height);
            w.End();
        }
        if (t.audio)
            WriteAudio(w, *t.audio);
        // Header stripping takes three nested elements, each closed by its own End, innermost
        // first.
        if (!t.strippedHeader.empty()) {
            w.Begin(kContentEncodings);
            w.Begin(kContentEncoding);
            w.Begin(kContentCompression);
            w.Unsigned(kContentCompAlgo, kHeaderStripping);
            w.Binary(kContentCompSettings, t.strippedHeader);
            w.End();
            w.End();
            w.End();
        }
        w.End();
    }
    w.End();
    for (const MkvCluster& c : recipe.clusters) {
        // An unknown-size cluster is not closed below, and because it never went on the open
        // stack, the Segment's End still pairs with the Segment.
        l.clusters.push_back(c.unknownSize ? w.BeginUnknownSize(kCluster) : w.Begin(kCluster));
        w.Unsigned(kTimestamp, c.timestamp);
        for (const MkvBlock& b : c.blocks) {
            const std::vector<uint8_t> block = BlockBytes(b);
            if (!InGroup(b)) {
                l.blocks.push_back(w.Binary(kSimpleBlock, block));
                // The block's data start where the element ends minus the block's size, at the
                // track-number varint.
                l.blockData.push_back(w.Position() - block.size());
                continue;
            }
            w.Begin(kBlockGroup);
            l.blocks.push_back(w.Binary(kBlock, block));
            l.blockData.push_back(w.Position() - block.size());
            // A ReferenceBlock of 1 is what marks a grouped block as not key.
            if (!b.key)
                w.Unsigned(kReferenceBlock, 1);
            if (b.duration)
                w.Unsigned(kBlockDuration, *b.duration);
            w.End();
        }
        if (!c.unknownSize)
            w.End();
    }
    if (recipe.cuesAfterClusters)
        w.Binary(kCues, std::vector<uint8_t>(8, 0));
    if (!recipe.unknownSizeSegment)
        w.End();
    std::vector<uint8_t> bytes = sink.Take();
    // Cuts at most the whole file; layout offsets keep their values from before the cut, while
    // fileSize gives the cut length.
    bytes.resize(bytes.size() - std::min<size_t>(bytes.size(), recipe.cutTail));
    l.fileSize = bytes.size();
    if (layout)
        *layout = l;
    return bytes;
}
