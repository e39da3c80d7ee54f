#include "containers/mp4/SampleTableFrames.h"

#include "containers/mp4/ChunkPackets.h"
#include "containers/mp4/TableReaders.h"

#include <algorithm>

SampleTableOutcome ReadSampleTableFrames(const Mp4Track& track, uint64_t fileSize, uint64_t maxFrames,
                                         FrameIndex& frames, std::vector<uint64_t>* frameOffsets)
{
    if (const std::optional<PacketShape> shape = ChunkPacketShape(track))
        return ReadChunkPackets(track, *shape, fileSize, maxFrames, frames, frameOffsets);

    SampleTableOutcome out;
    const bool compact = track.stsz.empty();
    SampleSizes sizes(compact ? track.stz2 : track.stsz, compact);
    SampleRuns durations(track.stts);
    SampleRuns compositionOffsets(track.ctts);
    SyncSamples sync(track.stss);
    const bool wide = track.stco.empty();
    SampleOffsets offsets(track.stsc, wide ? track.co64 : track.stco, wide);
    // Audio has no frames that depend on others.
    const bool everyKey = track.kind == StreamKind::Audio || !sync.Present();

    out.promised = sizes.Count();
    uint32_t delta = 0;
    if (durations.OneValue(delta) && delta != 0 && track.timescale != 0)
        out.nominalRate = {track.timescale, delta};

    // Each stsz entry is at least four bytes of the file, but a constant size
    // holds any count in twelve: the reserve stops at the frames the file
    // could hold.
    frames.Reserve(static_cast<size_t>(std::min<uint64_t>(sizes.Count(), maxFrames)));
    if (frameOffsets)
        frameOffsets->reserve(static_cast<size_t>(std::min<uint64_t>(sizes.Count(), maxFrames)));
    int64_t decode = 0;
    uint32_t lastDuration = 0; // of the last frame added
    for (uint64_t added = 0; added < maxFrames; ++added) {
        uint32_t size = 0, duration = 0, compositionOffset = 0;
        uint64_t offset = 0;
        if (!sizes.Next(size) || !durations.Next(duration) || !offsets.Next(size, offset))
            break;
        if (offset > fileSize || size > fileSize - offset) {
            out.cut = true;
            break;
        }
        // The sample number counts from 1.
        const bool key = everyKey || sync.IsKey(static_cast<uint32_t>(added + 1));
        bool appended = false;
        if (compositionOffsets.Present()) {
            // Writers put negative offsets in version 0 boxes too: the field is
            // read as signed either way. Samples past the table have none.
            const int32_t shift =
                compositionOffsets.Next(compositionOffset) ? static_cast<int32_t>(compositionOffset) : 0;
            appended = frames.Append(size, key, decode, decode + shift);
        } else {
            appended = frames.Append(size, key, decode);
        }
        if (!appended)
            break;
        if (frameOffsets)
            frameOffsets->push_back(offset);
        lastDuration = duration;
        if (__builtin_add_overflow(decode, int64_t{duration}, &decode))
            break;
    }
    out.endTicks = decode;
    if (lastDuration != 0)
        out.lastTicks = lastDuration;
    return out;
}
