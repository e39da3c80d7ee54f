#pragma once

#include "codecs/Codec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr uint16_t kPatPid = 0x0000;

// The program a PAT section names first (the network PID entry left out).
struct PatProgram {
    uint16_t number = 0;
    uint16_t pmtPid = 0;
};

struct ElementaryStream {
    uint8_t streamType = 0;
    uint16_t pid = 0;
};

// Reads a complete PAT section; none when it is not one, or names no program.
std::optional<PatProgram> ParsePat(std::span<const uint8_t> section);

// Reads a complete PMT section of `program`: its elementary streams in the
// order listed. None when it is not that program's PMT.
std::optional<std::vector<ElementaryStream>> ParsePmt(std::span<const uint8_t> section, uint16_t program);

// The video codec of a PMT stream type; none for any other stream.
std::optional<CodecId> VideoCodecOfStreamType(uint8_t streamType);
