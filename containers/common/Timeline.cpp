#include "containers/common/Timeline.h"

#include <algorithm>
#include <limits>

void Timeline::Append(int64_t ticks)
{
    const auto frame = static_cast<uint32_t>(m_count++);
    if (m_runs.empty()) {
        m_runs.push_back({frame, 0, ticks});
        m_last = ticks;
        return;
    }
    ticks = std::max(ticks, m_last);
    const uint64_t step = static_cast<uint64_t>(ticks) - static_cast<uint64_t>(m_last);
    Run& run = m_runs.back();
    // A run's second frame sets its step; a step that differs starts a new run.
    if (frame - run.firstFrame == 1 && step <= std::numeric_limits<uint32_t>::max())
        run.step = static_cast<uint32_t>(step);
    else if (step != run.step || frame - run.firstFrame == 1)
        m_runs.push_back({frame, 0, ticks});
    m_last = ticks;
}

uint64_t Timeline::At(size_t frame) const
{
    // The last run whose first frame is at or before `frame`.
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), frame,
                                        [](size_t f, const Run& run) { return f < run.firstFrame; });
    const Run& run = *(after - 1);
    const uint64_t runStart = static_cast<uint64_t>(run.firstTicks) - static_cast<uint64_t>(First());
    return runStart + uint64_t{run.step} * (frame - run.firstFrame);
}

size_t Timeline::FirstAtOrAfter(uint64_t ticks) const
{
    // Binary search over the frames; each probe costs a search over the runs.
    size_t low = 0, high = m_count;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (At(middle) < ticks)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
