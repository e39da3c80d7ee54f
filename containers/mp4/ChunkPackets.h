#pragma once

#include "containers/common/FrameIndex.h"
#include "containers/mp4/Mp4Track.h"
#include "containers/mp4/SampleTableFrames.h"

#include <cstdint>
#include <optional>
#include <vector>

// Raw audio as QuickTime stores it: the tables count single samples (of every
// channel), each lasting one tick, and the chunks hold runs of them. Such a
// track is read in packets cut from its chunks, as ffprobe reads it: up to
// 1024 samples a packet, or whole compressed packets where the entry gives
// their samples and bytes.
struct PacketShape {
    uint32_t samplesPerPacket = 0; // of a compressed packet; 0 or 1 for raw samples
    uint32_t bytesPerPacket = 0; // of a compressed packet
    uint64_t sampleBytes = 0; // of one raw sample of every channel
};

// The shape of the track's packets, where the track is raw audio so stored;
// none for any other.
std::optional<PacketShape> ChunkPacketShape(const Mp4Track& track);

// Appends the track's packets, chunk by chunk, as ReadSampleTableFrames does
// its samples: every packet a key frame, timed in samples.
SampleTableOutcome ReadChunkPackets(const Mp4Track& track, const PacketShape& shape, uint64_t fileSize,
                                    uint64_t maxFrames, FrameIndex& frames, std::vector<uint64_t>* frameOffsets);
