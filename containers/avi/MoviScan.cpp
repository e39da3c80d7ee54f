#include "containers/avi/ChunkHeader.h"
#include "containers/avi/ChunkWalker.h"
#include "containers/avi/FourCC.h"
#include "containers/avi/IndexSources.h"

namespace {

// 'rec ' lists hold chunks, not further lists; a little slack for odd writers.
constexpr int kMaxListDepth = 4;

// False when a table is full and the walk should stop.
bool ScanRange(FileWindow& file, uint64_t begin, uint64_t end, int depth, const std::vector<FrameTable*>& tables)
{
    ChunkWalker walker(file, begin, end);
    ChunkRef c;
    while (walker.Next(c)) {
        // A list cut off by the end of the file still holds the complete
        // chunks before the cut (its data end is clamped), so it is entered.
        if (c.id == fcc::kList) {
            if (c.listType == fcc::kRec && depth < kMaxListDepth &&
                !ScanRange(file, c.header + kListHeaderBytes, c.dataEnd, depth + 1, tables))
                return false;
            continue;
        }
        // A chunk cut off by the end of the file (or of its list) is not a
        // frame: only complete chunks are counted.
        if (!c.complete)
            return true;
        std::optional<StreamChunkId> id = ParseStreamChunkId(c.id);
        if (!id || !id->isVideoFrame || id->stream >= tables.size() || tables[id->stream] == nullptr)
            continue;
        // Without an index nothing says which frames are key frames; every
        // frame is one here, and the reader learns the true ones from the
        // frames' own headers at the offsets the scan keeps.
        if (!tables[id->stream]->Append(c.size, true, c.header + kChunkHeaderBytes))
            return false;
    }
    return true;
}

} // namespace

bool ScanMoviList(const FileReader& file, const MoviList& movi, const std::vector<FrameTable*>& tables)
{
    FileWindow window(file);
    return ScanRange(window, movi.fourcc + kListTypeBytes, movi.end, 0, tables);
}

bool ScanMovi(const FileReader& file, const AviFileLayout& layout, const std::vector<FrameTable*>& tables)
{
    if (layout.movis.empty())
        return false;
    for (const MoviList& movi : layout.movis) {
        if (!ScanMoviList(file, movi, tables))
            break;
    }
    return true;
}
