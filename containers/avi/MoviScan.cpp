#include "containers/common/FileFrameTyper.h"
#include "containers/avi/AviCodec.h"
#include "containers/avi/ChunkHeader.h"
#include "containers/avi/ChunkWalker.h"
#include "containers/avi/FourCC.h"
#include "containers/avi/IndexSources.h"

#include <optional>
#include <vector>

namespace {

// 'rec ' lists hold chunks, not further lists; a little slack for odd writers.
constexpr int kMaxListDepth = 4;

// The streams the walk fills: each one's table and the typer of its frames.
struct ScanTargets {
    const std::vector<FrameTable*>& tables;
    std::vector<std::optional<FileFrameTyper>>& typers;
};

// False when a table is full and the walk should stop.
bool ScanRange(FileWindow& file, uint64_t begin, uint64_t end, int depth, ScanTargets& targets)
{
    ChunkWalker walker(file, begin, end);
    ChunkRef c;
    while (walker.Next(c)) {
        // A list cut off by the end of the file still holds the complete
        // chunks before the cut (its data end is clamped), so it is entered.
        if (c.id == fcc::kList) {
            if (c.listType == fcc::kRec && depth < kMaxListDepth &&
                !ScanRange(file, c.header + kListHeaderBytes, c.dataEnd, depth + 1, targets))
                return false;
            continue;
        }
        // A chunk cut off by the end of the file (or of its list) is not a
        // frame: only complete chunks are counted.
        if (!c.complete)
            return true;
        std::optional<StreamChunkId> id = ParseStreamChunkId(c.id);
        if (!id || !id->isFrame || id->stream >= targets.tables.size() || targets.tables[id->stream] == nullptr)
            continue;
        // Without an index only the frames' own headers tell the key frames.
        // The frame's first bytes follow its chunk header, mostly in the
        // window the walk reads anyway. Frames a walk adds after an index's
        // (AVIX parts an idx1 does not cover) are not typed and count as key
        // frames.
        const uint64_t data = c.header + kChunkHeaderBytes;
        FrameTable& table = *targets.tables[id->stream];
        std::optional<FileFrameTyper>& typer = targets.typers[id->stream];
        if (!(typer ? table.AppendTyped(c.size, typer->TypeAt(file, data, c.size), data)
                    : table.Append(c.size, true, data)))
            return false;
    }
    return true;
}

bool ScanOneMovi(const ByteSource& file, const MoviList& movi, ScanTargets& targets)
{
    FileWindow window(file);
    return ScanRange(window, movi.fourcc + kListTypeBytes, movi.end, 0, targets);
}

} // namespace

bool ScanMoviList(const ByteSource& file, const MoviList& movi, const std::vector<FrameTable*>& tables)
{
    std::vector<std::optional<FileFrameTyper>> untyped(tables.size());
    ScanTargets targets{tables, untyped};
    return ScanOneMovi(file, movi, targets);
}

bool ScanMovi(const ByteSource& file, const AviFileLayout& layout, const std::vector<FrameTable*>& tables)
{
    if (layout.movis.empty())
        return false;
    // One typer a stream for all the RIFF parts: it keeps what earlier frames
    // told it (an MPEG-4 VOL comes with the first frame only).
    std::vector<std::optional<FileFrameTyper>> typers(tables.size());
    for (size_t s = 0; s < tables.size() && s < layout.streams.size(); ++s) {
        if (tables[s] == nullptr || !layout.streams[s].isVideo)
            continue;
        const Codec codec = AviStreamCodec(layout.streams[s].info.fccHandler, layout.streams[s].compression);
        typers[s].emplace(codec.id, std::span<const uint8_t>{}, AviNalFraming(codec.fourcc));
    }
    ScanTargets targets{tables, typers};
    for (const MoviList& movi : layout.movis) {
        if (!ScanOneMovi(file, movi, targets))
            break;
    }
    return true;
}
