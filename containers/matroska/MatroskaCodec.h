#pragma once

#include "codecs/Codec.h"

#include <cstdint>
#include <string_view>

// The codec a track's CodecID names. `vfwFourCc` is the compression code of
// the BITMAPINFOHEADER that V_MS/VFW/FOURCC tracks carry as private data;
// `bitDepth` is the Audio element's BitDepth, which tells the PCM sample
// format apart (0 where the track states none).
Codec CodecFromMatroskaId(std::string_view codecId, uint32_t vfwFourCc, uint64_t bitDepth);

// True for the CodecID whose private data is a BITMAPINFOHEADER.
bool CarriesBitmapInfo(std::string_view codecId);
