#pragma once

#include "video/VideoStream.h"

#include <cstdint>

// The seconds a bitrate window lasts, num / den; one by default.
struct WindowSeconds {
    uint64_t num = 1, den = 1;
};

// The span, in ticks, of the sliding bitrate and of the statistics' peak:
// `seconds`; for a stream with a nominal frame rate, the whole frames nearest
// to it (at least one), so that every window of a steady stream holds the
// same number of frames. One tick without a time base.
uint64_t BitrateWindowTicks(const TimeBase& timeBase, const FrameRate& nominalRate, const WindowSeconds& seconds = {});
