#pragma once

#include "codecs/FrameTypes.h"
#include "containers/common/FrameIndex.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct FrameCounts {
    size_t frames = 0;
    size_t keys = 0;
};

// The frames of one AVI video stream as an index source finds them, in the
// neutral index: frame k starts at tick k, one tick a frame. A scan adds each
// frame's type; offsets are kept on request.
class FrameTable {
public:
    static constexpr size_t kMaxFrames = FrameIndex::kMaxFrames;

    // Room for this many frames (at most a full table), when an index tells
    // them beforehand.
    void Reserve(const FrameCounts& counts);
    // Keeps each frame's data offset from now on (eight bytes more a frame):
    // only where frames are to be read, never for the index alone.
    void KeepOffsets() { m_keepOffsets = true; }
    // False (and nothing added) once the table is full or the size is one no
    // frame can have. `offset`: where the frame's data start in the file.
    bool Append(uint32_t size, bool key, uint64_t offset);
    // The same for a frame typed from its own header, where no index tells
    // the key frames: a key frame is one that starts a GOP.
    bool AppendTyped(uint32_t size, const FrameTypeInfo& type, uint64_t offset);
    // Gives back the spare capacity of growth.
    void Finish();
    void Clear();

    size_t Count() const { return m_frames.Count(); }
    const FrameIndex& Frames() const { return m_frames; }
    // Every frame's offset, where kept.
    std::vector<uint64_t> TakeOffsets() { return std::move(m_offsets); }
    // The first frame's, always: its first bytes may hold the stream's
    // parameter sets.
    std::optional<uint64_t> FirstOffset() const;
    FrameIndex TakeFrames() { return std::move(m_frames); }
    // The frames' types, one a frame when appended typed; empty otherwise.
    FrameTypes TakeTypes() { return std::move(m_types); }
    bool Typed() const { return m_types.Count() != 0; }
    bool AnyTypeKnown() const { return m_types.AnyKnown(); }

private:
    FrameIndex m_frames;
    std::vector<uint64_t> m_offsets; // empty unless kept
    FrameTypes m_types;
    uint64_t m_firstOffset = 0;
    bool m_keepOffsets = false;
};
