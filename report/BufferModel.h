#pragma once

#include "report/ExactNumber.h"
#include "report/ReportRows.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <optional>
#include <string>

// A decoder's input buffer as a leaky bucket: `bufferKbit` kbit filled at
// `rateKbps` kbit/s (kilo = 1000), holding `initialPercent` of the buffer when
// frame 0 is removed.
struct BufferLimits {
    uint32_t rateKbps = 0;
    uint32_t bufferKbit = 0;
    uint32_t initialPercent = 100;
};

// How the frames fared in the bucket.
struct BufferFigures {
    uint32_t rateKbps = 0;
    uint32_t bufferKbit = 0;
    uint32_t underflowFrames = 0;
    std::optional<uint32_t> firstUnderflowFrame;
    // The least fullness right after a removal, in percent of the buffer; none
    // without frames.
    std::optional<Fraction> minFullnessPercent;
};

// Frames leave the bucket whole at their decode times, in stored order;
// between two frames it fills at the rate, never beyond the buffer. A frame
// larger than what the bucket holds just before its removal underflows and
// leaves it empty. Exact: the fullness is kept in bits × the time base's rate,
// in which a tick's fill (rate × 1000 × scale) is whole. Needs a time base.
class BufferModel final : public IFrameObserver {
public:
    BufferModel(const BufferLimits& limits, const TimeBase& timeBase);

    void OnFrame(uint32_t frame, uint64_t start, const VideoFrame& data) override;

    // The fullness right after the last frame's removal, in percent.
    Fraction FullnessPercent() const;
    // Whether the last frame underflowed.
    bool LastUnderflowed() const { return m_lastUnderflowed; }
    BufferFigures Result() const;

private:
    void Fill(uint64_t ticks);

    BufferLimits m_limits;
    WideUint m_capacity; // the buffer, in bits × time base rate
    WideUint m_fillPerTick; // rate × 1000 × scale
    WideUint m_bitsPerByte; // 8 × time base rate
    WideUint m_fullness;
    std::optional<uint64_t> m_lastStart;
    uint32_t m_underflows = 0;
    bool m_lastUnderflowed = false;
    std::optional<uint32_t> m_firstUnderflow;
    std::optional<WideUint> m_leastFullness;
};

// The model's FullnessPercent with three decimals, halves away from zero,
// after `text`.
void AppendBufferPercent(std::string& text, const BufferModel& model);
