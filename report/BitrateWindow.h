#pragma once

#include "video/VideoStream.h"

#include <cstdint>

// The span, in ticks, of the sliding bitrate and of the statistics' peak:
// one second; for a stream with a nominal frame rate, the whole frames nearest
// to one second (at least one), so that every window of a steady stream holds
// the same number of frames. One tick without a time base.
uint64_t BitrateWindowTicks(const TimeBase& timeBase, const FrameRate& nominalRate);
