#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// What a file's first bytes say it is. Only the bytes decide, never the name:
// files named .mp4 that hold MPEG-TS are common.
enum class ProbedKind { Avi, Mp4, Matroska, Flv, MpegTs, Unsupported, Unknown };

struct Probe {
    ProbedKind kind = ProbedKind::Unknown;
    std::string_view format; // for Unsupported: the format's name, as users know it
};

// The bytes the probe looks at; fewer are fine for a shorter file.
constexpr size_t kProbeBytes = 400;

Probe ProbeContainer(std::span<const uint8_t> head);
