#pragma once

#include "codecs/FrameType.h"
#include "containers/common/Timeline.h"
#include "plot/SpanPyramid.h"
#include "base/WideInt.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// What a run of frames looks like from afar: its largest and smallest frame,
// whether a key frame is among them and the largest key frame.
struct FrameSpan {
    uint32_t maxBytes = 0;
    uint32_t minBytes = UINT32_MAX;
    uint32_t maxKeyBytes = 0;
    bool key = false;

    static FrameSpan Of(uint32_t bytes, bool isKey) { return {bytes, bytes, isKey ? bytes : 0, isKey}; }
    bool Empty() const { return minBytes == UINT32_MAX; }
    bool HasZeroLength() const { return !Empty() && minBytes == 0; }
    static FrameSpan Combine(const FrameSpan& a, const FrameSpan& b)
    {
        return {a.maxBytes > b.maxBytes ? a.maxBytes : b.maxBytes, a.minBytes < b.minBytes ? a.minBytes : b.minBytes,
                a.maxKeyBytes > b.maxKeyBytes ? a.maxKeyBytes : b.maxKeyBytes, a.key || b.key};
    }
};

// How the bars colour a frame: key frames, and the others by their type
// (Untyped where it is not known).
enum class FrameKind : uint8_t { Key, I, P, B, Untyped };
inline constexpr size_t kFrameKinds = 5;

// What the frames of each kind in a run hold, indexed by FrameKind.
struct KindTotals {
    std::array<uint64_t, kFrameKinds> bytes{};
    std::array<uint32_t, kFrameKinds> frames{};
};

// The lowest and highest bitrate-window sums over a run of frames; see
// FrameSeries::WindowBytes.
struct WindowSpan {
    uint64_t maxBytes = 0;
    uint64_t minBytes = UINT64_MAX;

    bool Empty() const { return minBytes == UINT64_MAX; }
    static WindowSpan Combine(const WindowSpan& a, const WindowSpan& b)
    {
        return {a.maxBytes > b.maxBytes ? a.maxBytes : b.maxBytes, a.minBytes < b.minBytes ? a.minBytes : b.minBytes};
    }
};

// Every frame's size, key flag and start time, about four bytes a frame (the
// start times of a steady stream cost next to nothing), with the summaries the
// painter needs so that a picture of any part of the stream costs
// O(columns × log frames), never a pass over the frames.
class FrameSeries {
public:
    // Frames per block of the summaries: large enough that they cost little
    // memory, small enough that the partial blocks at a run's ends are cheap.
    static constexpr uint32_t kBlock = 32;

    // typed: each frame's type is kept too, one byte a frame, and the sums
    // by kind of each block, about two bytes a frame more.
    void Reserve(uint32_t frames, bool typed = false);
    // start: the frame's decode time in ticks, from the first frame's. The
    // type is kept only when Reserve said the stream is typed.
    void Add(uint32_t bytes, bool key, uint64_t start, FrameType type = FrameType::Unknown);
    // Builds the summaries. windowTicks: the span of one bitrate window, that
    // of the statistics' peak (BitrateWindowTicks).
    void Finish(uint64_t windowTicks);

    uint32_t Count() const { return static_cast<uint32_t>(m_bytes.size()); }
    uint32_t Bytes(uint32_t frame) const { return m_bytes[frame]; }
    bool Key(uint32_t frame) const { return (m_keys[frame / 64] >> (frame % 64)) & 1U; }
    uint64_t Start(uint32_t frame) const { return m_starts.At(frame); }
    bool Typed() const { return m_typed; }
    FrameType Type(uint32_t frame) const
    {
        return m_typed ? static_cast<FrameType>(m_types[frame]) : FrameType::Unknown;
    }
    FrameKind Kind(uint32_t frame) const;
    // Types the frames after they were added, one type a frame (a typing
    // done later, in the background); false, and nothing changed, when the
    // count is not the frames'. Finish must have run.
    bool SetTypes(std::span<const FrameType> types);
    // Some frame that is not a key frame has this type: the legend names it.
    bool OtherFramesOfType(FrameType type) const { return (m_otherTypes & TypeBit(type)) != 0; }
    // The first frame that starts at or after `ticks`; Count() when none does.
    uint32_t FrameAtOrAfter(uint64_t ticks) const { return static_cast<uint32_t>(m_starts.FirstAtOrAfter(ticks)); }
    uint64_t WindowTicks() const { return m_windowTicks; }

    // Frames [first, end), clamped to the stream.
    FrameSpan Span(uint32_t first, uint32_t end) const;
    // The bytes of frames [first, end), clamped to the stream: with the span's
    // frame count, its mean frame.
    uint64_t BytesIn(uint32_t first, uint32_t end) const;
    // The key frames among frames [first, end), clamped to the stream.
    uint32_t KeysIn(uint32_t first, uint32_t end) const;
    // The bytes and frames of each kind among frames [first, end), clamped to
    // the stream; of a typed stream only.
    KindTotals TotalsByKind(uint32_t first, uint32_t end) const;

    // The bytes of the bitrate window that ends at the frame: the frames up to
    // and including it that start less than WindowTicks() before it; until
    // the stream has lasted a whole window, those of the first whole window
    // (the whole stream when it is shorter).
    uint64_t WindowBytes(uint32_t frame) const;
    // The first frame of the window that ends at `frame`.
    uint32_t WindowFirst(uint32_t frame) const;
    // The lowest and highest WindowBytes of the frames [first, end).
    WindowSpan WindowRange(uint32_t first, uint32_t end) const;
    // The mean WindowBytes of the frames [first, end), clamped to the stream;
    // 0 when none.
    double WindowMean(uint32_t first, uint32_t end) const;

    size_t MemoryBytes() const;

private:
    uint64_t BytesBefore(uint32_t frame) const; // sum of the frames [0, frame)
    KindTotals TotalsBefore(uint32_t frame) const; // of the frames [0, frame)
    void BuildKindTotals();
    FrameSpan ScanFrames(uint32_t first, uint32_t end) const;
    WindowSpan ScanWindows(uint32_t first, uint32_t end) const;
    // Calls visit(WindowBytes(f)) for the frames [first, end), in one slide.
    template <typename Visit>
    void ForEachWindow(uint32_t first, uint32_t end, Visit visit) const;
    WideUint WindowSum(uint32_t first, uint32_t end) const; // of the WindowBytes of [first, end)
    WideUint WindowSumBefore(uint32_t frame) const; // WindowSum(0, frame)

    // The last frame of the first whole window: windows that end before it
    // are those of this frame.
    uint32_t FirstWholeWindowEnd() const;

    static constexpr uint8_t TypeBit(FrameType type) { return static_cast<uint8_t>(1U << static_cast<unsigned>(type)); }

    std::vector<uint32_t> m_bytes;
    bool m_typed = false;
    std::vector<uint8_t> m_types; // a FrameType a frame, when typed
    uint8_t m_otherTypes = 0; // TypeBit of each type a frame that is not key has
    std::vector<KindTotals> m_blockKinds; // TotalsBefore(block × kBlock), when typed
    std::vector<uint64_t> m_keys; // one bit a frame
    std::vector<uint64_t> m_blockStart; // BytesBefore(block × kBlock)
    // WindowSumBefore(block × kBlock): a million windows of a hostile index's
    // sizes would overflow 64 bits.
    std::vector<WideUint> m_blockWindowSum;
    SpanPyramid<FrameSpan> m_frames;
    SpanPyramid<WindowSpan> m_windows;
    Timeline m_starts;
    uint64_t m_windowTicks = 1;
    uint32_t m_firstWhole = 0; // FirstWholeWindowEnd, once finished
};
