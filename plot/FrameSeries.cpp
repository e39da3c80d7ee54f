/*
 * Keeps each frame's size, key bit, start time and, when typed, its type, in the order Add
 * receives them; Finish then builds summaries per block of kBlock frames: byte prefixes,
 * window-sum prefixes, kind-total prefixes and two span pyramids. Queries read a block prefix or
 * the pyramid and scan at most kBlock - 1 leftover frames. The summaries cover only the frames
 * added before Finish. SetTypes may come after Finish and rebuilds only the kind totals, the one
 * summary that reads types.
 */
#include "plot/FrameSeries.h"

#include <algorithm>
#include <bit>

void FrameSeries::Reserve(uint32_t frames, bool typed)
{
    m_typed = typed;
    if (typed)
        m_types.reserve(frames);
    m_bytes.reserve(frames);
    // One 64-bit word of key bits per 64 frames; the +1 covers a partial last word (100 frames
    // reserve 2 words).
    m_keys.reserve(frames / 64 + 1);
}

void FrameSeries::Add(uint32_t bytes, bool key, uint64_t start, FrameType type)
{
    if (m_typed) {
        m_types.push_back(static_cast<uint8_t>(type));
        // A key frame is coloured Key whatever its type, so only the other frames mark a type for
        // the legend.
        if (!key)
            m_otherTypes |= TypeBit(type);
    }
    m_starts.Append(static_cast<int64_t>(start));
    const size_t frame = m_bytes.size();
    // Frames 0, 64, 128… each open a new word, so back() always holds this frame's bit: frame 70
    // sets bit 6 of word 1.
    if (frame % 64 == 0)
        m_keys.push_back(0);
    if (key)
        m_keys.back() |= uint64_t{1} << (frame % 64);
    m_bytes.push_back(bytes);
}

void FrameSeries::Finish(uint64_t windowTicks)
{
    // At least one tick: with 0, WindowFirst would seek frames starting after the frame itself and
    // leave its window empty.
    m_windowTicks = std::max<uint64_t>(windowTicks, 1);
    m_starts.ShrinkToFit();
    const uint32_t count = Count();
    // Rounded up: 70 frames make 3 blocks, the last holding 6.
    const uint32_t blocks = (count + kBlock - 1) / kBlock;

    // Entry b holds the bytes of the frames before block b; the extra entry lets
    // BytesBefore(Count()) read the total when Count() is a multiple of kBlock.
    m_blockStart.assign(blocks + 1, 0);
    std::vector<FrameSpan> frameBase(blocks);
    for (uint32_t b = 0; b < blocks; ++b) {
        const uint32_t first = b * kBlock;
        const uint32_t end = std::min(count, first + kBlock);
        frameBase[b] = ScanFrames(first, end);
        uint64_t sum = 0;
        for (uint32_t f = first; f < end; ++f)
            sum += m_bytes[f];
        m_blockStart[b + 1] = m_blockStart[b] + sum;
    }
    m_frames.Build(std::move(frameBase));
    // The window pass below needs both the byte prefixes just built and m_firstWhole, which
    // WindowFirst and WindowBytes read.
    m_firstWhole = FirstWholeWindowEnd();

    std::vector<WindowSpan> windowBase(blocks);
    m_blockWindowSum.assign(blocks + 1, 0);
    for (uint32_t b = 0; b < blocks; ++b) {
        const uint32_t first = b * kBlock;
        const uint32_t end = std::min(count, first + kBlock);
        windowBase[b] = ScanWindows(first, end);
        m_blockWindowSum[b + 1] = m_blockWindowSum[b] + WindowSum(first, end);
    }
    m_windows.Build(std::move(windowBase));
    BuildKindTotals();
}

FrameKind FrameSeries::Kind(uint32_t frame) const
{
    // The key bit wins over the type.
    if (Key(frame))
        return FrameKind::Key;
    switch (Type(frame)) {
    case FrameType::I: return FrameKind::I;
    case FrameType::P: return FrameKind::P;
    case FrameType::B: return FrameKind::B;
    case FrameType::Unknown: break;
    }
    // Also reached for every frame of an untyped stream, since Type then returns Unknown.
    return FrameKind::Untyped;
}

bool FrameSeries::SetTypes(std::span<const FrameType> types)
{
    if (types.size() != m_bytes.size())
        return false;
    m_typed = true;
    // m_otherTypes is rebuilt from scratch so no type from an earlier typing survives.
    m_types.assign(types.size(), 0);
    m_otherTypes = 0;
    for (uint32_t f = 0; f < Count(); ++f) {
        m_types[f] = static_cast<uint8_t>(types[f]);
        if (!Key(f))
            m_otherTypes |= TypeBit(types[f]);
    }
    BuildKindTotals();
    return true;
}

void FrameSeries::BuildKindTotals()
{
    // Left empty when untyped; TotalsByKind returns zeros on seeing that.
    m_blockKinds.clear();
    if (!m_typed)
        return;
    const uint32_t blocks = (Count() + kBlock - 1) / kBlock;
    // Entry b + 1 is entry b plus block b's frames, starting from all zeros.
    m_blockKinds.assign(blocks + 1, {});
    for (uint32_t b = 0; b < blocks; ++b) {
        KindTotals totals = m_blockKinds[b];
        for (uint32_t f = b * kBlock; f < std::min(Count(), (b + 1) * kBlock); ++f) {
            const auto kind = static_cast<size_t>(Kind(f));
            totals.bytes[kind] += m_bytes[f];
            ++totals.frames[kind];
        }
        m_blockKinds[b + 1] = totals;
    }
}

KindTotals FrameSeries::TotalsBefore(uint32_t frame) const
{
    const uint32_t block = frame / kBlock;
    // The block's prefix plus at most kBlock - 1 frames: frame 70 reads entry 2 and adds frames 64
    // to 69.
    KindTotals totals = m_blockKinds[block];
    for (uint32_t f = block * kBlock; f < frame; ++f) {
        const auto kind = static_cast<size_t>(Kind(f));
        totals.bytes[kind] += m_bytes[f];
        ++totals.frames[kind];
    }
    return totals;
}

KindTotals FrameSeries::TotalsByKind(uint32_t first, uint32_t end) const
{
    end = std::min(end, Count());
    KindTotals totals;
    if (first >= end || m_blockKinds.empty())
        return totals;
    const KindTotals before = TotalsBefore(first), upTo = TotalsBefore(end);
    for (size_t k = 0; k < kFrameKinds; ++k) {
        // Prefix differences: frames [first, end) are those before end less those before first.
        totals.bytes[k] = upTo.bytes[k] - before.bytes[k];
        totals.frames[k] = upTo.frames[k] - before.frames[k];
    }
    return totals;
}

FrameSpan FrameSeries::ScanFrames(uint32_t first, uint32_t end) const
{
    FrameSpan span;
    for (uint32_t f = first; f < end; ++f)
        span = FrameSpan::Combine(span, FrameSpan::Of(m_bytes[f], Key(f)));
    return span;
}

uint64_t FrameSeries::BytesBefore(uint32_t frame) const
{
    const uint32_t block = frame / kBlock;
    uint64_t sum = m_blockStart[block];
    for (uint32_t f = block * kBlock; f < frame; ++f)
        sum += m_bytes[f];
    return sum;
}

uint32_t FrameSeries::FirstWholeWindowEnd() const
{
    // The first frame that starts a whole window after the first frame ends
    // the first whole window one frame before it.
    const uint32_t after = FrameAtOrAfter(m_windowTicks);
    // Window 100 ticks, starts 0, 40, 80, 120: FrameAtOrAfter(100) is 3, so frame 2 ends the first
    // whole window; when no frame reaches the window, the whole stream is it; with no frames, 0.
    return after == 0 ? 0 : after - 1;
}

uint32_t FrameSeries::WindowFirst(uint32_t frame) const
{
    // Frames before m_firstWhole take its window.
    const uint64_t start = Start(std::max(frame, m_firstWhole));
    // Keeps frames starting less than a window before: window 100, a frame at 150 seeks 51, so a
    // frame at 80 is in, one at 40 is out.
    return start < m_windowTicks ? 0 : FrameAtOrAfter(start - m_windowTicks + 1);
}

uint64_t FrameSeries::WindowBytes(uint32_t frame) const
{
    const uint32_t last = std::max(frame, m_firstWhole);
    return BytesBefore(last + 1) - BytesBefore(WindowFirst(frame));
}

uint64_t FrameSeries::BytesIn(uint32_t first, uint32_t end) const
{
    end = std::min(end, Count());
    return first < end ? BytesBefore(end) - BytesBefore(first) : 0;
}

uint32_t FrameSeries::KeysIn(uint32_t first, uint32_t end) const
{
    end = std::min(end, Count());
    uint32_t keys = 0;
    // A word of key bits at a time: a range of a million frames costs some
    // sixteen thousand counts.
    for (uint32_t f = first; f < end;) {
        const uint32_t bit = f % 64;
        // Up to the word's end or the range's end: first 60, end 200 takes 4 bits, then whole
        // words from 64.
        const uint32_t taken = std::min(64 - bit, end - f);
        uint64_t word = m_keys[f / 64] >> bit;
        // A mask only below 64 bits, as shifting by 64 is undefined.
        if (taken < 64)
            word &= (uint64_t{1} << taken) - 1;
        keys += static_cast<uint32_t>(std::popcount(word));
        f += taken;
    }
    return keys;
}

WideUint FrameSeries::WindowSum(uint32_t first, uint32_t end) const
{
    WideUint sum = 0;
    ForEachWindow(first, end, [&](uint64_t window) { sum += window; });
    return sum;
}

WideUint FrameSeries::WindowSumBefore(uint32_t frame) const
{
    const uint32_t block = frame / kBlock;
    return m_blockWindowSum[block] + WindowSum(block * kBlock, frame);
}

double FrameSeries::WindowMean(uint32_t first, uint32_t end) const
{
    end = std::min(end, Count());
    if (first >= end)
        return 0.0;
    // Wide prefix difference over the frame count, so a million large windows cannot wrap.
    return static_cast<double>(WindowSumBefore(end) - WindowSumBefore(first)) / (end - first);
}

template <typename Visit>
void FrameSeries::ForEachWindow(uint32_t first, uint32_t end, Visit visit) const
{
    if (first >= end)
        return;
    // One sum from the blocks, then the window slides a frame at a time: its
    // end takes the next frame, its start drops the frames now too early.
    uint32_t last = std::max(first, m_firstWhole);
    uint32_t windowFirst = WindowFirst(first);
    // One prefix lookup starts the slide; each later frame then costs only its own add and the
    // drops.
    uint64_t sum = WindowBytes(first);
    for (uint32_t f = first;;) {
        visit(sum);
        if (++f >= end)
            break;
        // Frames up to m_firstWhole all report the first whole window's sum unchanged.
        if (f <= last)
            continue; // still the first whole window
        last = f;
        sum += m_bytes[f];
        const uint64_t start = Start(f);
        // Drops frames starting a whole window or more before f; windowFirst < f keeps f itself
        // in.
        while (windowFirst < f && start - Start(windowFirst) >= m_windowTicks)
            sum -= m_bytes[windowFirst++];
    }
}

WindowSpan FrameSeries::ScanWindows(uint32_t first, uint32_t end) const
{
    WindowSpan span;
    // Each frame's window sum enters as a one-point span.
    ForEachWindow(first, end, [&](uint64_t sum) { span = WindowSpan::Combine(span, {sum, sum}); });
    return span;
}

FrameSpan FrameSeries::Span(uint32_t first, uint32_t end) const
{
    // kBlock and a direct scan of any frame range go along with the pyramid built in Finish from
    // one FrameSpan per block.
    return m_frames.QueryItems(first, std::min(end, Count()), kBlock, [this](size_t a, size_t b) {
        return ScanFrames(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
    });
}

WindowSpan FrameSeries::WindowRange(uint32_t first, uint32_t end) const
{
    return m_windows.QueryItems(first, std::min(end, Count()), kBlock, [this](size_t a, size_t b) {
        return ScanWindows(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
    });
}

size_t FrameSeries::MemoryBytes() const
{
    // Capacities, not sizes, so room reserved but unused is counted too.
    return m_bytes.capacity() * sizeof(uint32_t) + m_keys.capacity() * sizeof(uint64_t) + m_types.capacity() +
           m_starts.MemoryBytes() + m_blockStart.capacity() * sizeof(uint64_t) +
           m_blockWindowSum.capacity() * sizeof(WideUint) + m_frames.MemoryBytes() + m_windows.MemoryBytes() +
           m_blockKinds.capacity() * sizeof(KindTotals);
}
