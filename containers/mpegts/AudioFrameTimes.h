#pragma once

#include "codecs/Codec.h"

#include <cstdint>

// Where the audio frame after one at `ticks` (90 kHz) starts, for a frame
// that has no time of its own, as ffprobe times it: AAC frames (ADTS, LATM)
// land on the grid of whole frames that runs through the stream's times, a
// tick rounded each way; MPEG audio and AC-3 frames step by their duration
// rounded down to a tick. A frame of no known length takes no time.
int64_t NextAudioFrameTicks(CodecId codec, int64_t ticks, uint32_t samples, uint32_t sampleRate);
