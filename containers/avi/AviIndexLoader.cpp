/*
 * Builds a frame table for each wanted stream, trying sources in order: the stream's own OpenDML
 * index, then idx1, then a scan of the movi lists. A stream keeps the first source that reads
 * without damage. A failed source clears the stream's table and leaves its source None, so a later
 * source may fill it. Finish runs on every table at the end, wanted or not.
 */
#include "containers/avi/AviIndexLoader.h"

#include "containers/avi/IndexSources.h"

namespace {

using WholeFileSource = bool (*)(const ByteSource&, const AviFileLayout&, const std::vector<FrameTable*>&);

// Fills the tables of the streams still waiting from a source that indexes
// every stream at once; on damage, leaves them empty and waiting.
void TryWholeFileSource(WholeFileSource read, IndexSource source, const ByteSource& file, const AviFileLayout& layout,
                        const std::vector<bool>& wanted, std::vector<StreamFrames>& frames)
{
    // Null entries mark streams the reader must leave alone: those not wanted and those already
    // filled.
    std::vector<FrameTable*> waiting(frames.size(), nullptr);
    bool any = false;
    for (size_t s = 0; s < frames.size(); ++s) {
        if (wanted[s] && frames[s].source == IndexSource::None) {
            waiting[s] = &frames[s].table;
            any = true;
        }
    }
    // Nothing is read when every wanted stream already has frames, for example when each had an
    // OpenDML index.
    if (!any)
        return;
    // A single result covers every waiting stream, so damage anywhere empties all of their tables.
    bool ok = read(file, layout, waiting);
    for (size_t s = 0; s < frames.size(); ++s) {
        if (waiting[s] == nullptr)
            continue;
        if (ok)
            frames[s].source = source;
        else
            frames[s].table.Clear();
    }
}

} // namespace

std::vector<StreamFrames> LoadFrameTables(const ByteSource& file, const AviFileLayout& layout,
                                          const std::vector<bool>& wanted, bool keepOffsets)
{
    std::vector<StreamFrames> frames(layout.streams.size());
    // Offset keeping is switched on before any source fills a table.
    if (keepOffsets)
        for (StreamFrames& f : frames)
            f.table.KeepOffsets();
    for (size_t s = 0; s < frames.size(); ++s) {
        // `wanted` needs one flag per stream of the layout; only streams with an indx chunk try
        // OpenDML.
        if (!wanted[s] || !layout.streams[s].indx)
            continue;
        if (ReadOpenDmlIndex(file, layout, static_cast<unsigned>(s), frames[s].table))
            frames[s].source = IndexSource::OpenDml;
        else
            frames[s].table.Clear();
    }
    // idx1 runs before the scan, so a scan fills only the streams that neither index could serve.
    TryWholeFileSource(ReadIdx1, IndexSource::Idx1, file, layout, wanted, frames);
    TryWholeFileSource(ScanMovi, IndexSource::Scan, file, layout, wanted, frames);
    for (StreamFrames& f : frames)
        f.table.Finish();
    return frames;
}
