/*
 * Builds a test AVI file from an AviRecipe and streams it through a RiffWriter into a ByteSink,
 * returning an AviLayout with the offsets where headers, indexes and frame chunks landed. Write()
 * lays out hdrl, then one movi per RIFF part, then the legacy idx1 after the first part. Index
 * chunks whose content depends on later data (the OpenDML indx super indexes, and an idx1 covering
 * every part) are reserved at their final size first and patched once every part exists. The
 * recipe's damage overwrites and tail cut run last, so they act on the finished bytes.
 */
#include "tests/support/AviBuilder.h"

#include "tests/support/RiffBuilder.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr uint32_t kAviifList = 0x01;
constexpr uint32_t kAviifKeyframe = 0x10;
constexpr uint32_t kAvihHasIndex = 0x10;
constexpr uint8_t kIndexOfIndexes = 0;
constexpr uint8_t kIndexOfChunks = 1;
constexpr uint32_t kDeltaFrameBit = 0x80000000u;
constexpr uint32_t kSuperIndexEntryBytes = 16;
constexpr uint32_t kStandardIndexEntryBytes = 8;
constexpr uint32_t kIndexHeaderBytes = 24;
constexpr uint32_t kDmlhBytes = 248;
constexpr uint32_t kPaletteChangeBytes = 8;
constexpr uint32_t kIdx1EntryBytes = 16;

// Two decimal digits of the stream number followed by the suffix, so stream 1 with "dc" gives
// "01dc". Stream numbers wrap modulo 100, which keeps the text within the 8-byte buffer.
std::string ChunkId(unsigned stream, const char* suffix)
{
    char id[8];
    std::snprintf(id, sizeof id, "%02u%s", stream % 100, suffix);
    return id;
}

// One chunk that an OpenDML standard index will list; size is the payload size without the 8-byte
// header.
struct IndexedChunk {
    uint64_t header; // file offset of the chunk header
    uint32_t size;
    bool key;
};

// One legacy idx1 entry before its offset is made relative; header stays a 64-bit absolute offset
// until Idx1Entries() rebases it.
struct Idx1Entry {
    uint32_t ckid;
    uint32_t flags;
    uint64_t header;
    uint32_t size;
};

// One stream's chunks of the current RIFF part, for its ix##.
struct StreamPart {
    std::string chunkId;
    std::vector<IndexedChunk> chunks;
};

class AviWriter {
public:
    // Only a reference to the recipe is kept, so the recipe must outlive the writer.
    AviWriter(const AviRecipe& recipe, ByteSink& sink) : m_spec(recipe), m_riff(sink) {}

    AviLayout Write()
    {
        const bool odml = m_spec.index == AviIndexKind::OpenDml;
        const size_t frameCount = m_spec.frames.size();
        // Without OpenDML, or with framesPerPart 0, every frame goes in a single part. Example: 10
        // frames with framesPerPart 4 give 3 parts, holding frames 0-3, 4-7 and 8-9.
        size_t perPart = (odml && m_spec.framesPerPart > 0) ? m_spec.framesPerPart : frameCount;
        // An empty recipe still produces one RIFF part, with an empty movi.
        if (perPart == 0)
            perPart = 1;
        size_t parts = std::max<size_t>(1, (frameCount + perPart - 1) / perPart);
        // The strl indx slot is sized for one standard index, so it cannot describe several parts.
        if (m_spec.odmlStandardIndexInStrl && parts > 1)
            throw std::invalid_argument("a standard index in the strl covers one part only");
        // ReserveIdx1() sizes the table for exactly one entry per stream per frame, so 'rec '
        // lists and palette chunks would not fit.
        if (m_spec.idx1AllParts && (m_spec.recListFrames > 0 || m_spec.paletteChangeEvery > 0))
            throw std::invalid_argument("an idx1 of every part is made of frame and audio chunks only");

        // With audioFirst the audio takes stream 0 and the video moves to stream 1.
        m_videoStream = m_spec.audioFirst ? 1u : 0u;
        m_streams = m_spec.audioFirst ? 2u : 1u;
        m_superIndexes.assign(m_streams, {});
        m_superIndexSlots.assign(m_streams, 0);

        m_layout.riffParts.push_back(m_riff.BeginRiff("AVI "));
        WriteHeaderList(parts);
        size_t next = 0;
        for (size_t part = 0; part < parts; ++part) {
            if (part > 0)
                m_layout.riffParts.push_back(m_riff.BeginRiff("AVIX"));
            size_t end = std::min(frameCount, next + perPart);
            WriteMovi(next, end, part == 0);
            next = end;
            if (part == 0 && (m_spec.index == AviIndexKind::Idx1Relative ||
                              m_spec.index == AviIndexKind::Idx1Absolute || m_spec.odmlAlsoIdx1)) {
                if (m_spec.idx1AllParts)
                    ReserveIdx1();
                else
                    WriteIdx1();
            }
            // Closes the RIFF part opened by BeginRiff.
            m_riff.EndList();
        }
        // Done after the loop because the super index needs the ix## offset of every part.
        if (odml)
            PatchSuperIndexes();
        // The idx1 reserved in part 0 is filled now that m_idx1 holds the chunks of every part; +8
        // skips the chunk's fourcc and size.
        if (m_spec.idx1AllParts)
            m_riff.Patch(m_layout.idx1 + 8, Idx1Entries());

        ByteSink& sink = m_riff.Sink();
        // Damage is applied after all patches, so it can overwrite any index or header byte.
        for (const ByteDamage& d : m_spec.damage)
            sink.PatchAt(d.offset, d.bytes);
        uint64_t size = sink.Position();
        if (m_spec.cutTail > 0) {
            // A cut larger than the file leaves an empty file instead of wrapping the unsigned
            // size.
            size = m_spec.cutTail < size ? size - m_spec.cutTail : 0;
            sink.Truncate(size);
        }
        m_layout.fileSize = size;
        return m_layout;
    }

private:
    // |biHeight|, also for INT32_MIN (a hostile value some tests write).
    uint32_t AbsHeight() const
    {
        // Widening to 64 bits before negating keeps -INT32_MIN representable, so INT32_MIN gives
        // 2147483648.
        int64_t h = m_spec.height;
        return static_cast<uint32_t>(h < 0 ? -h : h);
    }

    void WriteHeaderList(size_t parts)
    {
        const auto frames = static_cast<uint32_t>(m_spec.frames.size());
        m_riff.BeginList("hdrl");
        // Microseconds per frame are scale/rate seconds. For example, scale 1 and rate 25 give
        // 40000. The 64-bit constant keeps the product from overflowing, and rate 0 writes 0
        // instead of dividing by zero.
        uint32_t usPerFrame = m_spec.rate ? static_cast<uint32_t>(1000000ull * m_spec.scale / m_spec.rate) : 0;
        m_riff.Chunk("avih", LeBytes()
                                 .U32(usPerFrame)
                                 .U32(0) // dwMaxBytesPerSec
                                 .U32(0) // dwPaddingGranularity
                                 .U32(m_spec.index == AviIndexKind::None ? 0 : kAvihHasIndex)
                                 .U32(frames) // dwTotalFrames
                                 .U32(0) // dwInitialFrames
                                 .U32(m_streams) // dwStreams
                                 .U32(0) // dwSuggestedBufferSize
                                 .I32(m_spec.width)
                                 .U32(AbsHeight())
                                 .Zeros(16)); // dwReserved[4]
        if (m_spec.audioFirst)
            WriteAudioStrl(parts);
        WriteVideoStrl(parts);
        // The dmlh chunk carries the real total frame count for OpenDML readers. It is padded to
        // kDmlhBytes.
        if (m_spec.index == AviIndexKind::OpenDml) {
            m_riff.BeginList("odml");
            m_riff.Chunk("dmlh", LeBytes().U32(frames).Zeros(kDmlhBytes - 4));
            m_riff.EndList();
        }
        m_riff.EndList();
    }

    void WriteStrh(const char* type, const std::string& handler, uint32_t scale, uint32_t rate, uint32_t length,
                   uint32_t sampleSize, bool withRect, bool emptyRect)
    {
        // Without the rcFrame the strh payload is 48 bytes; withRect adds four 16-bit values for
        // 56.
        LeBytes strh;
        strh.FourCC(type)
            .U32(handler.size() == 4 ? Fcc(handler) : 0)
            .U32(0) // dwFlags
            .U16(0) // wPriority
            .U16(0) // wLanguage
            .U32(0) // dwInitialFrames
            .U32(scale)
            .U32(rate)
            .U32(m_spec.start)
            .U32(length)
            .U32(0) // dwSuggestedBufferSize
            .U32(0xFFFFFFFFu) // dwQuality: default
            .U32(sampleSize);
        if (withRect) {
            strh.I16(0)
                .I16(0)
                .I16(emptyRect ? int16_t{0} : static_cast<int16_t>(m_spec.width))
                .I16(emptyRect ? int16_t{0} : static_cast<int16_t>(AbsHeight()));
        }
        uint64_t at = m_riff.Chunk("strh", strh);
        if (std::string_view(type) == "vids")
            m_layout.videoStrh = at;
    }

    // Reserves the strl's indx at its final size so that it can be patched in place later.
    // Example: 3 parts give 24 + 3 × 16 = 72 bytes. A standard index in the strl needs 24 + 8
    // bytes per frame; the audio stream also has one chunk per frame, so this size fits it too.
    void WriteIndexSlot(unsigned stream, size_t parts)
    {
        if (m_spec.index != AviIndexKind::OpenDml)
            return;
        uint32_t size = kIndexHeaderBytes;
        if (m_spec.odmlStandardIndexInStrl)
            size += static_cast<uint32_t>(m_spec.frames.size()) * kStandardIndexEntryBytes;
        else
            size += static_cast<uint32_t>(parts) * kSuperIndexEntryBytes;
        // The reserved header offset is kept; the content is patched later at offset + 8.
        m_superIndexSlots[stream] = m_riff.ReserveChunk("indx", size);
        if (stream == m_videoStream)
            m_layout.videoIndx = m_superIndexSlots[stream];
    }

    void WriteAudioStrl(size_t parts)
    {
        m_riff.BeginList("strl");
        // PCM 8-bit mono at 8000 Hz has one byte per sample, so scale 1, rate 8000 and sample size
        // 1. The length in samples equals the total audio bytes, one audioChunkSize chunk per
        // frame.
        WriteStrh("auds", "", 1, 8000, static_cast<uint32_t>(m_spec.frames.size()) * m_spec.audioChunkSize, 1, true,
                  true);
        m_riff.Chunk("strf", LeBytes()
                                 .U16(1) // WAVE_FORMAT_PCM
                                 .U16(1) // channels
                                 .U32(8000) // samples per second
                                 .U32(8000) // average bytes per second
                                 .U16(1) // block align
                                 .U16(8) // bits per sample
                                 .U16(0)); // cbSize
        WriteIndexSlot(0, parts);
        m_riff.EndList();
    }

    void WriteVideoStrl(size_t parts)
    {
        m_riff.BeginList("strl");
        WriteStrh("vids", m_spec.handler, m_spec.scale, m_spec.rate,
                  m_spec.strhLength.value_or(static_cast<uint32_t>(m_spec.frames.size())), 0, !m_spec.shortStrh,
                  m_spec.emptyRcFrame);
        m_layout.videoStrf = m_riff.Chunk("strf", LeBytes()
                                                      .U32(40) // biSize
                                                      .I32(m_spec.width)
                                                      .I32(m_spec.height)
                                                      .U16(1) // biPlanes
                                                      .U16(24) // biBitCount
                                                      .U32(m_spec.handler.size() == 4 ? Fcc(m_spec.handler) : 0)
                                                      .U32(0) // biSizeImage
                                                      .Zeros(16));
        WriteIndexSlot(m_videoStream, parts);
        if (!m_spec.streamName.empty()) {
            LeBytes name;
            name.Append({reinterpret_cast<const uint8_t*>(m_spec.streamName.data()), m_spec.streamName.size()});
            // The stream name is written NUL-terminated.
            name.U8(0);
            m_riff.Chunk("strn", name);
        }
        m_riff.EndList();
    }

    // Feeds both indexes. The idx1 gets the chunk only while the current part is being collected
    // (m_collectIdx1). The OpenDML list feeds this part's ix## chunk for the stream.
    void Record(unsigned stream, const std::string& id, uint64_t header, uint32_t size, bool key)
    {
        if (m_collectIdx1)
            m_idx1.push_back({Fcc(id), key ? kAviifKeyframe : 0u, header, size});
        if (m_spec.index == AviIndexKind::OpenDml)
            m_parts[stream].chunks.push_back({header, size, key});
    }

    // Frame and audio payloads are never written as data: with holes they are skipped, and
    // otherwise they are written as zero bytes.
    uint64_t DataChunk(const std::string& id, uint32_t size)
    {
        if (m_spec.holes)
            return m_riff.HoleChunk(id, size);
        return m_riff.ReserveChunk(id, size);
    }

    void WriteMovi(size_t begin, size_t end, bool firstPart)
    {
        // Part 0 always feeds idx1; later parts feed it only when one idx1 covers every part.
        m_collectIdx1 = firstPart || m_spec.idx1AllParts;
        m_riff.BeginList("movi");
        // BeginList has written the 8-byte LIST header and the 4-byte 'movi' fourcc, so 12 bytes
        // back is the LIST header. That offset becomes the base offset of this part's standard
        // indexes.
        uint64_t moviList = m_riff.Position() - 12;
        if (firstPart)
            m_layout.moviFourcc = moviList + 8;
        // Reset for every part so that each ix## lists only this part's chunks.
        m_parts.assign(m_streams, {});
        for (unsigned s = 0; s < m_streams; ++s)
            m_parts[s].chunkId = ChunkId(s, s == m_videoStream ? "dc" : "wb");
        // The JUNK chunk is never recorded in either index.
        if (m_spec.junkInMovi)
            m_riff.Chunk("JUNK", LeBytes().Zeros(13));

        const std::string video = ChunkId(m_videoStream, "dc");
        for (size_t i = begin; i < end; ++i) {
            // Counting restarts at each part's first frame. Example: recListFrames 3 over frames
            // 0-7 gives lists [0-2], [3-5] and [6-7], the last one closed early by the i + 1 ==
            // end test below.
            bool recStart = m_spec.recListFrames > 0 && (i - begin) % m_spec.recListFrames == 0;
            if (recStart) {
                uint64_t rec = m_riff.BeginList("rec ");
                if (m_collectIdx1)
                    m_idx1.push_back({Fcc("rec "), kAviifList, rec, 0});
            }
            if (m_spec.audioFirst) {
                // The audio always uses "00wb" because audioFirst puts it at stream 0.
                uint64_t at = DataChunk("00wb", m_spec.audioChunkSize);
                Record(0, "00wb", at, m_spec.audioChunkSize, true);
            }
            // Counted by global frame index, not within the part, and never before frame 0. For
            // example, k = 4 puts a palette chunk before frames 4, 8 and so on.
            if (m_spec.paletteChangeEvery > 0 && i > 0 && i % m_spec.paletteChangeEvery == 0) {
                std::string pc = ChunkId(m_videoStream, "pc");
                uint64_t at = m_riff.Chunk(pc, LeBytes()
                                                   .U8(0) // bFirstEntry
                                                   .U8(1) // bNumEntries
                                                   .U16(0) // wFlags
                                                   .U8(255)
                                                   .U8(0)
                                                   .U8(0)
                                                   .U8(0)); // one PALETTEENTRY
                if (m_collectIdx1)
                    m_idx1.push_back({Fcc(pc), 0, at, kPaletteChangeBytes});
            }
            const FrameRecipe& f = m_spec.frames[i];
            uint64_t at = DataChunk(video, f.size);
            m_layout.frameChunks.push_back(at);
            Record(m_videoStream, video, at, f.size, f.key);
            bool recEnd = m_spec.recListFrames > 0 && ((i - begin + 1) % m_spec.recListFrames == 0 || i + 1 == end);
            if (recEnd)
                m_riff.EndList();
        }
        // Written inside this part's movi, after its frames, one ix## per stream.
        if (m_spec.index == AviIndexKind::OpenDml)
            WriteStandardIndexes(moviList);
        m_riff.EndList();
    }

    void WriteStandardIndexes(uint64_t baseOffset)
    {
        for (unsigned s = 0; s < m_streams; ++s) {
            const StreamPart& part = m_parts[s];
            LeBytes ix;
            // A 24-byte header: 2 longs per entry, chunk index type, entry count, chunk id, 64-bit
            // base offset and a reserved word.
            ix.U16(2)
                .U8(0)
                .U8(kIndexOfChunks)
                .U32(static_cast<uint32_t>(part.chunks.size()))
                .FourCC(part.chunkId)
                .U64(baseOffset)
                .U32(0);
            for (const IndexedChunk& c : part.chunks) {
                // Entries point at the chunk data (header + 8) relative to the movi LIST header.
                // The 32-bit field limits a part to 4 GiB.
                uint64_t rel = c.header + 8 - baseOffset;
                if (rel > UINT32_MAX)
                    throw std::length_error("RIFF part too large for a standard index");
                // The top bit marks a delta frame, so key frames store the plain size.
                ix.U32(static_cast<uint32_t>(rel)).U32(c.size | (c.key ? 0u : kDeltaFrameBit));
            }
            if (m_spec.odmlStandardIndexInStrl) {
                // The strl's indx is the standard index itself; no ix## chunk.
                LeBytes indx;
                indx.Append(ix);
                // Exactly fills the slot, because one part means the chunk count equals the frame
                // count that WriteIndexSlot reserved for.
                m_riff.Patch(m_superIndexSlots[s] + 8, indx);
                continue;
            }
            // The two-digit stream number gives "ix00" or "ix01".
            std::string id = "ix" + ChunkId(s, "").substr(0, 2);
            uint64_t at = m_riff.Chunk(id, ix);
            if (s == m_videoStream)
                m_layout.videoIx.push_back(at);
            m_superIndexes[s].push_back(
                {at, static_cast<uint32_t>(ix.Size() + 8), static_cast<uint32_t>(part.chunks.size())});
        }
    }

    void PatchSuperIndexes()
    {
        // In this mode the indx was already filled by WriteStandardIndexes.
        if (m_spec.odmlStandardIndexInStrl)
            return;
        for (unsigned s = 0; s < m_streams; ++s) {
            LeBytes indx;
            // The 24-byte super index header: 4 longs per entry (16-byte entries),
            // index-of-indexes type, entry count, chunk id taken from the last part's StreamPart,
            // then 12 reserved bytes.
            indx.U16(4)
                .U8(0)
                .U8(kIndexOfIndexes)
                .U32(static_cast<uint32_t>(m_superIndexes[s].size()))
                .FourCC(m_parts.empty() ? ChunkId(s, "dc") : m_parts[s].chunkId)
                .Zeros(12);
            for (const SuperEntry& e : m_superIndexes[s])
                indx.U64(e.offset).U32(e.size).U32(e.duration);
            // There is one entry per part per stream, which matches the parts × 16 bytes reserved
            // in WriteIndexSlot.
            m_riff.Patch(m_superIndexSlots[s] + 8, indx);
        }
    }

    LeBytes Idx1Entries() const
    {
        // Relative offsets are measured from the 'movi' fourcc of the first part. For example, the
        // first chunk right after that fourcc gets offset 4.
        uint64_t base = m_spec.index == AviIndexKind::Idx1Absolute ? 0 : m_layout.moviFourcc;
        LeBytes idx1;
        for (const Idx1Entry& e : m_idx1)
            idx1.U32(e.ckid).U32(e.flags).U32(static_cast<uint32_t>(e.header - base)).U32(e.size);
        return idx1;
    }

    void WriteIdx1() { m_layout.idx1 = m_riff.Chunk("idx1", Idx1Entries()); }

    // Room for an entry per chunk of every part, filled in once they are written.
    void ReserveIdx1()
    {
        // One entry per frame per stream. This fits because Write() rejects palettes and 'rec '
        // lists in this mode, and JUNK is never recorded. Example: 10 frames with audio give 20
        // entries, 320 bytes.
        const auto chunks = static_cast<uint32_t>(m_spec.frames.size() * m_streams);
        m_layout.idx1 = m_riff.ReserveChunk("idx1", chunks * kIdx1EntryBytes);
    }

    struct SuperEntry {
        uint64_t offset;
        uint32_t size;
        uint32_t duration;
    };

    const AviRecipe& m_spec;
    RiffWriter m_riff;
    AviLayout m_layout;
    unsigned m_videoStream = 0;
    unsigned m_streams = 1;
    // With idx1AllParts this list also gathers the chunks of later parts.
    std::vector<Idx1Entry> m_idx1; // the first part's chunks: idx1 covers only that part
    bool m_collectIdx1 = true;
    // The current part's chunks per stream; after the last part it still holds that part's state.
    std::vector<StreamPart> m_parts;
    // Per stream, one entry for each part's ix##, in part order.
    std::vector<std::vector<SuperEntry>> m_superIndexes;
    // Header offsets of each stream's reserved indx chunk, indexed by stream number.
    std::vector<uint64_t> m_superIndexSlots;
};

} // namespace

AviLayout WriteAvi(const AviRecipe& recipe, ByteSink& sink)
{
    return AviWriter(recipe, sink).Write();
}

std::vector<uint8_t> BuildAvi(const AviRecipe& recipe, AviLayout* layout)
{
    MemorySink sink;
    AviLayout l = WriteAvi(recipe, sink);
    // layout may be null when the caller only needs the bytes.
    if (layout)
        *layout = l;
    return sink.Take();
}

AviLayout WriteAviFile(const AviRecipe& recipe, const std::filesystem::path& path)
{
    FileSink sink(path);
    AviLayout l = WriteAvi(recipe, sink);
    // Closes explicitly so that a failing flush or truncate throws here instead of being swallowed
    // by the destructor.
    sink.Close();
    return l;
}

std::vector<FrameRecipe> MakeFrames(uint32_t count, uint32_t keyInterval, uint32_t firstSize, uint32_t step)
{
    std::vector<FrameRecipe> frames;
    frames.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // For example, keyInterval 3 marks frames 0, 3 and 6 as key frames. Sizes with the
        // defaults run 1000, 1007, 1014, and wrap modulo 2^32 for large counts or steps.
        bool key = keyInterval == 0 ? i == 0 : i % keyInterval == 0;
        frames.push_back({firstSize + i * step, key});
    }
    return frames;
}
