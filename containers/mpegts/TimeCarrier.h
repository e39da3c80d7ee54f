#pragma once

#include <cstdint>
#include <optional>

// Where a stream's time would go on: its last frame's time and the stream's
// usual step from one frame to the next, in ticks.
struct TimeCourse {
    int64_t lastTicks = 0;
    int64_t stepTicks = 0;
};

// Puts one stream's 33-bit timestamps on a timeline that keeps going: past
// the wrap at 2^33, and across jumps, where two recordings were joined or the
// program clock restarted. The frames after a jump keep their spacing,
// carried on from the frames before it, the step across it the stream's
// usual one.
class TimeCarrier {
public:
    // A step forward this long is a jump in a stream whose frames follow
    // each other closely (video, audio).
    static constexpr int64_t kMaxStepTicks = 10 * 90000;
    // A step back this short is no jump: a muxer's slip, or the reordering of
    // a stream that gives presentation times where decode times belong. The
    // frame index keeps such a frame at the time before it.
    static constexpr int64_t kMaxBackStepTicks = 90000;

    // `sparse`: a stream whose packets may lie far apart (subtitles, data),
    // where only a step back is a jump.
    explicit TimeCarrier(bool sparse = false) : m_sparse(sparse) {}

    // A decode time from a raw one. `course`: where the stream would go on,
    // none before its first frame.
    int64_t Decode(uint64_t raw, const std::optional<TimeCourse>& course);
    // A presentation time read beside the decode time last given to Decode.
    int64_t Presentation(uint64_t raw) const;
    // The program clock restarts (a PCR discontinuity): the next time starts
    // a new timeline unless it simply goes on from the last.
    void ClockRestarts() { m_restartPending = true; }
    uint32_t Jumps() const { return m_jumps; }

private:
    bool IsJump(int64_t ticks, const TimeCourse& course, int64_t step) const;
    void Shift(int64_t by);

    bool m_sparse;
    bool m_started = false;
    bool m_restartPending = false;
    uint64_t m_lastRaw = 0;
    int64_t m_offset = 0; // 2^33 for each wrap, and what each jump carried
    int64_t m_lastDecode = 0;
    uint32_t m_jumps = 0;
};
