#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The start times of a run of frames, in ticks, as runs of equal steps: a
// stream of constant frame duration costs one run whatever its length. Times
// never go back: one earlier than the time before it is taken as that time.
class Timeline {
public:
    void Append(int64_t ticks);
    void ShrinkToFit() { m_runs.shrink_to_fit(); }

    size_t Count() const { return m_count; }
    // The time as given of the first frame.
    int64_t First() const { return m_runs.empty() ? 0 : m_runs.front().firstTicks; }
    // Ticks from the first frame's time: 0 for the first frame.
    uint64_t At(size_t frame) const;
    // The first frame that starts at or after `ticks` (ticks from the first
    // frame's time); Count() when none does.
    size_t FirstAtOrAfter(uint64_t ticks) const;
    size_t MemoryBytes() const { return m_runs.capacity() * sizeof(Run); }

private:
    // Frames firstFrame, firstFrame + 1, … start at firstTicks, firstTicks +
    // step, …, up to the next run's first frame.
    struct Run {
        uint32_t firstFrame;
        uint32_t step;
        int64_t firstTicks;
    };

    std::vector<Run> m_runs;
    size_t m_count = 0;
    int64_t m_last = 0;
};
