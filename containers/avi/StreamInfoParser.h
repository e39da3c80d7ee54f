#pragma once

#include "containers/avi/AviFileService.h"
#include "containers/avi/AviLayout.h"

#include <cstdint>
#include <span>

// The stream information of one strl, from the bytes of its strh, strf and
// strn chunks (each possibly short or empty).
AviStreamInfo ParseStreamInfo(std::span<const uint8_t> strh, std::span<const uint8_t> strf,
                              std::span<const uint8_t> strn);

// The compression code of a video stream's strf (a bitmap header), or 0 when
// the chunk is too short to hold one.
uint32_t ParseBitmapCompression(std::span<const uint8_t> strf);

// An audio stream's strf (a WAVEFORMATEX); the fields a short chunk lacks stay 0.
WaveFormat ParseWaveFormat(std::span<const uint8_t> strf);
