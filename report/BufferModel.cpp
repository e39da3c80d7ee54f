/*
 * Runs the decoder's leaky bucket over the frames one at a time. The constructor puts capacity,
 * fill per tick, bits per byte and the starting fullness in one scaled unit, so OnFrame only
 * multiplies, adds and compares. OnFrame refills for the time since the previous frame, then
 * removes the frame, counting underflows and the least fullness that Result reports.
 */
#include "report/BufferModel.h"

namespace {

constexpr uint64_t kBitsPerKilobit = 1000;
constexpr uint64_t kBitsPerByte = 8;
constexpr uint64_t kPercent = 100;

} // namespace

// With rate 90000, 1000 kbit and 50 percent, capacity is 1000·1000·90000 and the fullness
// 1000·10·50·90000, exactly half of it.
BufferModel::BufferModel(const BufferLimits& limits, const TimeBase& timeBase)
    : m_limits(limits),
      m_capacity(WideUint{limits.bufferKbit} * kBitsPerKilobit * timeBase.rate),
      m_fillPerTick(WideUint{limits.rateKbps} * kBitsPerKilobit * timeBase.scale),
      m_bitsPerByte(WideUint{kBitsPerByte} * timeBase.rate),
      // bufferKbit × 1000 × percent ÷ 100 is whole: no rounding.
      m_fullness(WideUint{limits.bufferKbit} * (kBitsPerKilobit / kPercent) * limits.initialPercent * timeBase.rate)
{
}

void BufferModel::Fill(uint64_t ticks)
{
    // A long pause times the fill may overflow even 128 bits; it only fills
    // the bucket to the top. No division: this runs for every frame.
    WideUint fill = 0;
    // The fill is compared with the room left rather than added first, so the sum never passes the
    // capacity.
    if (__builtin_mul_overflow(WideUint{ticks}, m_fillPerTick, &fill) || fill >= m_capacity - m_fullness)
        m_fullness = m_capacity;
    else
        m_fullness += fill;
}

void BufferModel::OnFrame(uint32_t frame, uint64_t start, const VideoFrame& data)
{
    // The first frame gets no fill, so it leaves a bucket at its initial fullness.
    if (m_lastStart)
        Fill(start - *m_lastStart);
    m_lastStart = start;
    const WideUint bits = WideUint{data.bytes} * m_bitsPerByte;
    // A frame exactly as large as the fullness does not underflow; it leaves the bucket at 0.
    m_lastUnderflowed = bits > m_fullness;
    if (m_lastUnderflowed) {
        ++m_underflows;
        if (!m_firstUnderflow)
            m_firstUnderflow = frame;
        m_fullness = 0;
    } else {
        m_fullness -= bits;
    }
    // The least fullness is read after the removal, so an underflowed frame records 0.
    if (!m_leastFullness || m_fullness < *m_leastFullness)
        m_leastFullness = m_fullness;
}

Fraction BufferModel::FullnessPercent() const
{
    // Fullness and capacity are in the same scaled unit, so the time base's rate cancels and the
    // percent stays exact.
    return {m_fullness * kPercent, m_capacity};
}

void AppendBufferPercent(std::string& text, const BufferModel& model)
{
    constexpr unsigned kPercentDecimals = 3;
    char digits[kMaxRoundedChars];
    text.append(digits, AppendRounded(digits, model.FullnessPercent(), kPercentDecimals));
}

BufferFigures BufferModel::Result() const
{
    BufferFigures figures{m_limits.rateKbps, m_limits.bufferKbit, m_underflows, m_firstUnderflow, std::nullopt};
    // Without any frame the minimum stays empty.
    if (m_leastFullness)
        figures.minFullnessPercent = Fraction{*m_leastFullness * kPercent, m_capacity};
    return figures;
}
