#pragma once

#include "codecs/Codec.h"

#include <cstdint>
#include <span>

// Whether a frame is a key frame, from the first bytes of its data alone: an
// H.264 IDR slice, an HEVC IRAP picture, an MPEG-1/2 I picture, an MPEG-4
// I-VOP, a VC-1 frame behind a sequence header or entry point. Only the first
// picture or slice header met counts; no slice is decoded. False when the
// bytes hold none.
bool FrameStartIsKey(CodecId codec, std::span<const uint8_t> start);
