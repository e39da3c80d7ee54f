#include "containers/mpegts/TimeCarrier.h"

#include <algorithm>

namespace {

constexpr uint64_t kTimestampWrap = uint64_t{1} << 33;
// A decode time this far below the one before has wrapped.
constexpr uint64_t kWrapJump = uint64_t{1} << 32;
// The offset goes no further either way: a file that wraps or jumps on every
// frame must not overflow the times (real files wrap once a day or so).
constexpr int64_t kMaxOffset = int64_t{1} << 62;

} // namespace

void TimeCarrier::Shift(int64_t by)
{
    m_offset = std::clamp(m_offset + std::clamp(by, -kMaxOffset, kMaxOffset), -kMaxOffset, kMaxOffset);
}

bool TimeCarrier::IsJump(int64_t ticks, const TimeCourse& course, int64_t step) const
{
    const int64_t next = course.lastTicks + step;
    // After a restart only a time that simply goes on keeps the timeline.
    if (m_restartPending)
        return ticks < m_lastDecode || (!m_sparse && ticks > next + step);
    return ticks < m_lastDecode - kMaxBackStepTicks || (!m_sparse && ticks > next + kMaxStepTicks);
}

int64_t TimeCarrier::Decode(uint64_t raw, const std::optional<TimeCourse>& course)
{
    if (m_started && raw + kWrapJump < m_lastRaw)
        Shift(static_cast<int64_t>(kTimestampWrap));
    m_started = true;
    m_lastRaw = raw;
    int64_t ticks = static_cast<int64_t>(raw) + m_offset;
    if (course) {
        const int64_t step = std::clamp<int64_t>(course->stepTicks, 0, kMaxStepTicks);
        if (IsJump(ticks, *course, step)) {
            const int64_t next = course->lastTicks + step;
            Shift(next - ticks);
            ticks = static_cast<int64_t>(raw) + m_offset;
            ++m_jumps;
        }
    }
    m_restartPending = false;
    m_lastDecode = ticks;
    return ticks;
}

int64_t TimeCarrier::Presentation(uint64_t raw) const
{
    // The presentation time lies close to the decode time, on whichever side
    // of a wrap that puts it.
    int64_t ticks = static_cast<int64_t>(raw) + m_offset;
    if (ticks - m_lastDecode > static_cast<int64_t>(kWrapJump))
        ticks -= static_cast<int64_t>(kTimestampWrap);
    else if (m_lastDecode - ticks > static_cast<int64_t>(kWrapJump))
        ticks += static_cast<int64_t>(kTimestampWrap);
    return ticks;
}
