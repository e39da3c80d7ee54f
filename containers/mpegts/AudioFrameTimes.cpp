#include "containers/mpegts/AudioFrameTimes.h"

#include "base/WideInt.h"

namespace {

constexpr uint64_t kTicksPerSecond = 90000;

// a / b to the nearest, halves up.
WideUint RoundedQuotient(WideUint a, WideUint b)
{
    return (2 * a + b) / (2 * b);
}

} // namespace

int64_t NextAudioFrameTicks(CodecId codec, int64_t ticks, uint32_t samples, uint32_t sampleRate)
{
    if (samples == 0 || sampleRate == 0)
        return ticks;
    // A frame lasts num / den ticks.
    const uint64_t num = uint64_t{samples} * kTicksPerSecond;
    const uint64_t den = sampleRate;
    const bool gridded = codec == CodecId::Aac || codec == CodecId::AacLatm;
    if (!gridded || num % den == 0 || ticks < 0)
        return ticks + static_cast<int64_t>(num / den);
    // The frame of the grid nearest the time, and how far the time lies from
    // that frame's own tick; the next frame keeps that distance.
    const WideUint frame = RoundedQuotient(WideUint{static_cast<uint64_t>(ticks)} * den, num);
    const WideUint frameTicks = RoundedQuotient(frame * num, den);
    const WideUint nextTicks = RoundedQuotient((frame + 1) * num, den);
    return ticks + static_cast<int64_t>(nextTicks - frameTicks);
}
