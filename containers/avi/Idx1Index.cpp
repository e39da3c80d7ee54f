#include "base/ByteCursor.h"
#include "containers/avi/ChunkHeader.h"
#include "containers/avi/EntryReader.h"
#include "containers/avi/FourCC.h"
#include "containers/avi/IndexSources.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace {

constexpr size_t kIdx1EntryBytes = 16;
constexpr uint32_t kAviifList = 0x00000001;
constexpr uint32_t kAviifKeyframe = 0x00000010;

struct Idx1Entry {
    uint32_t ckid = 0;
    uint32_t flags = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

bool ParseEntry(std::span<const uint8_t> bytes, Idx1Entry& e)
{
    ByteCursor c(bytes);
    return c.ReadU32(e.ckid) && c.ReadU32(e.flags) && c.ReadU32(e.offset) && c.ReadU32(e.size);
}

bool IsStreamChunk(const Idx1Entry& e)
{
    return (e.flags & kAviifList) == 0 && ParseStreamChunkId(e.ckid).has_value();
}

// Hands each stream-chunk entry of idx1 to `visit`, in order, until it
// answers false. False when the index itself could not be read.
template <typename Visit>
bool ForEachStreamEntry(const ByteSource& file, const ChunkSpan& idx1, Visit visit)
{
    EntryReader entries(file, idx1.header + kChunkHeaderBytes, idx1.size / kIdx1EntryBytes, kIdx1EntryBytes);
    std::span<const uint8_t> bytes;
    Idx1Entry e;
    while (entries.Next(bytes)) {
        if (ParseEntry(bytes, e) && IsStreamChunk(e) && !visit(e))
            return true;
    }
    return !entries.Failed();
}

// idx1 offsets count from the 'movi' fourcc in most files and from the start
// of the file in some. The first stream chunk tells which: its header must be
// found where the entry says.
std::optional<uint64_t> OffsetBaseFor(const ByteSource& file, const AviFileLayout& layout, const Idx1Entry& e)
{
    std::array<uint64_t, 2> candidates{layout.movis.empty() ? UINT64_MAX : layout.movis.front().fourcc, 0};
    for (uint64_t base : candidates) {
        if (base == UINT64_MAX)
            continue;
        uint32_t id = 0, size = 0;
        if (ReadChunkHeader(file, base + e.offset, id, size) && id == e.ckid)
            return base;
    }
    return std::nullopt;
}

// The table an entry's frame goes to, or null when its stream is not wanted.
FrameTable* TableFor(const std::vector<FrameTable*>& tables, const Idx1Entry& e)
{
    std::optional<StreamChunkId> id = ParseStreamChunkId(e.ckid);
    if (!id || !id->isFrame || id->stream >= tables.size())
        return nullptr;
    return tables[id->stream];
}

} // namespace

bool ReadIdx1(const ByteSource& file, const AviFileLayout& layout, const std::vector<FrameTable*>& tables)
{
    if (!layout.idx1)
        return false;
    const ChunkSpan idx1 = *layout.idx1;
    // A first walk finds the offset base and counts each table's frames, so
    // that a large index fills tables reserved once instead of grown.
    std::optional<uint64_t> base;
    std::map<FrameTable*, FrameCounts> counts;
    const bool counted = ForEachStreamEntry(file, idx1, [&](const Idx1Entry& e) {
        if (!base && !(base = OffsetBaseFor(file, layout, e)))
            return false;
        if (FrameTable* table = TableFor(tables, e)) {
            FrameCounts& c = counts[table];
            ++c.frames;
            c.keys += (e.flags & kAviifKeyframe) != 0 ? 1 : 0;
        }
        return true;
    });
    if (!counted || !base)
        return false;
    for (const auto& [table, c] : counts)
        table->Reserve(c);

    bool damaged = false;
    bool full = false;
    uint64_t lastHeader = 0; // of the furthest chunk the index reaches
    const bool read = ForEachStreamEntry(file, idx1, [&](const Idx1Entry& e) {
        FrameTable* table = TableFor(tables, e);
        if (table == nullptr)
            return true;
        // The chunk must lie inside the file, or the index is not this file's.
        uint64_t header = *base + e.offset;
        damaged = header > layout.fileSize || kChunkHeaderBytes + e.size > layout.fileSize - header;
        if (damaged)
            return false;
        lastHeader = std::max(lastHeader, header);
        // A full table ends the walk: the rest cannot be numbered.
        full = !table->Append(e.size, (e.flags & kAviifKeyframe) != 0, header + kChunkHeaderBytes);
        return !full;
    });
    if (!read || damaged)
        return false;
    // The AVIX parts lie beyond what idx1 reaches (a writer that indexed them
    // there after all is believed, and they are not counted twice).
    for (size_t part = 1; part < layout.movis.size() && !full; ++part) {
        if (layout.movis[part].fourcc > lastHeader)
            full = !ScanMoviList(file, layout.movis[part], tables);
    }
    return true;
}
