#pragma once

#include "codecs/FrameTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct FrameCounts {
    size_t frames = 0;
    size_t keys = 0;
};

// The frames of one video stream: each frame's size, and the positions of the
// key frames in ascending order; a scan adds each frame's type. Nine bytes per
// frame at most, whatever the file, besides the offsets kept on request. The count never passes what a signed 32-bit
// LONG can number.
class FrameTable {
public:
    static constexpr size_t kMaxFrames = 0x7FFFFFFF;

    // Room for this many frames and key frames (at most a full table), when
    // an index tells them beforehand.
    void Reserve(const FrameCounts& counts);
    // Keeps each frame's data offset from now on (eight bytes more a frame):
    // only where frames are to be read, never for the index alone.
    void KeepOffsets() { m_keepOffsets = true; }
    // False (and nothing added) once the table is full. `offset`: where the
    // frame's data start in the file.
    bool Append(uint32_t size, bool key, uint64_t offset);
    // The same for a frame typed from its own header, where no index tells
    // the key frames: a key frame is one that starts a GOP.
    bool AppendTyped(uint32_t size, const FrameTypeInfo& type, uint64_t offset);
    // Gives back the spare capacity of growth.
    void Finish();
    void Clear();

    size_t Count() const { return m_sizes.size(); }
    uint32_t SizeAt(size_t position) const { return m_sizes[position]; }
    // The nearest key frame at or before `position`, or -1. `hint` is the
    // caller's own place in the key list: a walk frame by frame finds its key
    // there or one further, and only a jump pays for a binary search.
    long KeyAtOrBefore(long position, size_t& hint) const;
    // Every frame's offset where they are kept; the first frame's always
    // (its first bytes may hold the stream's parameter sets).
    bool HasOffsetAt(size_t position) const { return position < Count() && (m_keepOffsets || position == 0); }
    // Asked only where HasOffsetAt.
    uint64_t OffsetAt(size_t position) const { return m_keepOffsets ? m_offsets[position] : m_firstOffset; }
    // The frames' types, one a frame when appended typed; empty otherwise.
    const FrameTypes& Types() const { return m_types; }

private:
    std::vector<uint32_t> m_sizes;
    std::vector<uint32_t> m_keys;
    std::vector<uint64_t> m_offsets; // empty unless kept
    FrameTypes m_types;
    uint64_t m_firstOffset = 0;
    bool m_keepOffsets = false;
};
