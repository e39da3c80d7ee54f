/*
 * Cuts each chunk of an audio track, where every sample lasts one tick, into packets for a
 * FrameIndex. ChunkPacketShape first decides whether a track qualifies and fixes the packet shape.
 * ReadChunkPackets then walks the chunks, sizing each packet with NextPacket and counting packets
 * with PacketsIn. PacketsIn keeps the same limits as NextPacket, so the promised count matches
 * what a full read gives.
 */
#include "containers/mp4/ChunkPackets.h"

#include "containers/mp4/TableReaders.h"

#include <algorithm>

namespace {

// The samples a packet of raw samples holds at most.
constexpr uint32_t kPacketSamples = 1024;
// Compressed packets this long (GSM's) are each a packet of their own.
constexpr uint32_t kLongPacketSamples = 160;

struct Packet {
    uint32_t samples = 0;
    uint64_t bytes = 0;
};

// The next packet of a chunk with `left` samples still to give.
Packet NextPacket(const PacketShape& shape, uint32_t left)
{
    if (shape.samplesPerPacket >= kLongPacketSamples)
        return {std::min(shape.samplesPerPacket, left), shape.bytesPerPacket};
    if (shape.samplesPerPacket > 1) {
        // For example, 6 samples per packet gives whole = 1024 / 6 * 6 = 1020. While at least that
        // many are left, a packet takes 1020 samples and the bytes of 170 packets.
        const uint32_t whole = kPacketSamples / shape.samplesPerPacket * shape.samplesPerPacket;
        const uint32_t samples = std::min(whole, left);
        return {samples, uint64_t{samples / shape.samplesPerPacket} * shape.bytesPerPacket};
    }
    // For example, 4-byte samples with 3000 left give 1024 samples of 4096 bytes.
    const uint32_t samples = std::min(kPacketSamples, left);
    return {samples, samples * shape.sampleBytes};
}

// The packets a chunk of `samples` samples is cut into.
uint64_t PacketsIn(const PacketShape& shape, uint32_t samples)
{
    uint32_t most = kPacketSamples;
    if (shape.samplesPerPacket >= kLongPacketSamples)
        most = shape.samplesPerPacket;
    else if (shape.samplesPerPacket > 1)
        most = kPacketSamples / shape.samplesPerPacket * shape.samplesPerPacket;
    // Ceiling division: 2500 samples at most 1024 each make 3 packets, and 0 samples make 0.
    return (uint64_t{samples} + most - 1) / most;
}

} // namespace

std::optional<PacketShape> ChunkPacketShape(const Mp4Track& track)
{
    uint32_t delta = 0;
    // Only a single stts run with a delta of 1 lets a packet's sample count stand for its ticks.
    if (track.kind != StreamKind::Audio || !SampleRuns(track.stts).OneRun(delta) || delta != 1)
        return std::nullopt;
    PacketShape shape;
    shape.samplesPerPacket = track.audio.packetSamples;
    shape.bytesPerPacket = track.audio.packetBytes;
    // Raw PCM's sample is as wide as its codec; another's, as stsz says.
    shape.sampleBytes = track.audio.pcmFrameBytes;
    if (shape.sampleBytes == 0 && !track.stsz.empty()) {
        SampleSizes sizes(track.stsz, false);
        uint32_t size = 0;
        if (sizes.Constant(size))
            shape.sampleBytes = size;
    }
    // Packets of several samples need their byte count, and single samples need their width. With
    // either at 0 no shape is given, since packets would have no bytes.
    const bool compressed = shape.samplesPerPacket > 1;
    if (compressed ? shape.bytesPerPacket == 0 : shape.sampleBytes == 0)
        return std::nullopt;
    return shape;
}

SampleTableOutcome ReadChunkPackets(const Mp4Track& track, const PacketShape& shape, uint64_t fileSize,
                                    uint64_t maxFrames, FrameIndex& frames, std::vector<uint64_t>* frameOffsets)
{
    SampleTableOutcome out;
    const bool wide = track.stco.empty();
    SampleOffsets chunks(track.stsc, wide ? track.co64 : track.stco, wide);
    uint64_t promised = 0;
    bool reading = true;
    int64_t decode = 0;
    uint32_t lastSamples = 0;
    uint64_t offset = 0;
    uint32_t left = 0;
    while (chunks.NextChunk(offset, left)) {
        // Once reading stops, the rest of the chunks are only counted.
        promised += PacketsIn(shape, left);
        while (reading && left > 0) {
            const Packet packet = NextPacket(shape, left);
            // Reaching maxFrames, or meeting a packet too large for the index, stops reading
            // without marking the table cut.
            if (frames.Count() >= maxFrames || packet.bytes > FrameIndex::kMaxFrameBytes) {
                reading = false;
                break;
            }
            // offset is tested against fileSize first so that fileSize - offset cannot wrap.
            if (offset > fileSize || packet.bytes > fileSize - offset) {
                out.cut = true;
                reading = false;
                break;
            }
            if (!frames.Append(static_cast<uint32_t>(packet.bytes), true, decode)) {
                reading = false;
                break;
            }
            if (frameOffsets)
                frameOffsets->push_back(offset);
            lastSamples = packet.samples;
            offset += packet.bytes;
            left -= packet.samples;
            // An overflowing tick count stops reading after this packet, which stays appended.
            if (__builtin_add_overflow(decode, int64_t{packet.samples}, &decode))
                reading = false;
        }
    }
    // promised also counts chunks met after reading stopped, and it is clamped to what 32 bits
    // hold.
    out.promised = static_cast<uint32_t>(std::min<uint64_t>(promised, UINT32_MAX));
    out.endTicks = decode;
    // With a delta of 1, the last packet's sample count is its duration in ticks. lastTicks is
    // left unset when no packet was appended.
    if (lastSamples != 0)
        out.lastTicks = lastSamples;
    return out;
}
