#pragma once

#include "codecs/FrameType.h"
#include "containers/avi/AviLayout.h"
#include "codecs/Codec.h"

#include <cstdint>

// The codec of an AVI video stream from its header's handler and its format's
// compression code.
Codec AviStreamCodec(uint32_t handler, uint32_t compression);

// How an AVI stream of this four-character code parts its H.264 or HEVC NAL
// units: start codes, except where a file remuxed from MP4 kept MP4's length
// prefixes under MP4's own code (avc1, hvc1, hev1).
NalFraming AviNalFraming(uint32_t fourcc);

// The codec of an AVI audio stream from its WAVEFORMATEX: the format tag,
// and for PCM the sample size. The tag is kept as the codec's code.
Codec AviAudioCodec(const WaveFormat& wave);
