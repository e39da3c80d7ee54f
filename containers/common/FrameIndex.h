#pragma once

#include "containers/common/Timeline.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The frames of one video stream as a reader found them, in stored (decode)
// order: each frame's size, key flag, decode time and, where the container has
// it, presentation time, in ticks of the stream's own time base.
//
// Memory is what a long stream needs and no more: four bytes a frame for the
// size and key flag, four more only where presentation times differ from
// decode times, and decode times as runs of equal steps (one run for a stream
// of constant frame duration).
class FrameIndex {
public:
    static constexpr size_t kMaxFrames = 0x7FFFFFFF;
    static constexpr uint32_t kMaxFrameBytes = 0x7FFFFFFF;

    // Room for this many frames, when a table tells them beforehand. Callers
    // check the count against the bytes that describe them first.
    void Reserve(size_t frames);

    // Adds a frame. Decode times never go back: one earlier than the frame
    // before it is taken as that frame's. A presentation time that lies more
    // than 2^31 ticks from the decode time is dropped. False, and nothing
    // added, when the index is full or the size is past kMaxFrameBytes.
    bool Append(uint32_t bytes, bool key, int64_t decodeTicks);
    bool Append(uint32_t bytes, bool key, int64_t decodeTicks, int64_t presentationTicks);
    // Gives back the spare capacity of growth.
    void Finish();

    size_t Count() const { return m_frames.size(); }
    uint32_t Bytes(size_t frame) const { return m_frames[frame] & kMaxFrameBytes; }
    bool Key(size_t frame) const { return (m_frames[frame] & kKeyBit) != 0; }
    void SetKey(size_t frame, bool key);

    // The decode time of the first frame, as the container gave it.
    int64_t FirstDecodeTicks() const { return m_decode.First(); }
    // Ticks from the first frame's decode time: 0 for the first frame.
    uint64_t DecodeTicks(size_t frame) const { return m_decode.At(frame); }
    // Ticks from the first frame's decode time, which may be negative; none
    // where the container gives no presentation times.
    std::optional<int64_t> PresentationTicks(size_t frame) const;
    bool HasPresentation() const { return !m_presentationOffsets.empty(); }

private:
    static constexpr uint32_t kKeyBit = 0x80000000u;

    std::vector<uint32_t> m_frames; // size, with the key flag in the top bit
    Timeline m_decode;
    std::vector<int32_t> m_presentationOffsets; // presentation − decode, per frame, once any differs
};
