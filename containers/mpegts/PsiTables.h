#pragma once

#include "codecs/Codec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr uint16_t kPatPid = 0x0000;
constexpr uint16_t kNullPid = 0x1FFF;

// A program the PAT names (the network PID entry left out).
struct PatProgram {
    uint16_t number = 0;
    uint16_t pmtPid = 0;
};

struct Pat {
    uint8_t version = 0;
    std::vector<PatProgram> programs; // in the order listed
};

// What the PMT's descriptors say of one elementary stream.
struct EsDescriptors {
    // The first ISO 639 code of an ISO_639_language, teletext or subtitling
    // descriptor; empty where none gives one.
    std::string language;
    // The codec the first descriptor that names one names: AC-3 (0x6A),
    // enhanced AC-3 (0x7A), DTS (0x7B), teletext (0x56), subtitling (0x59), or
    // a registration (0x05) of a known format_identifier ("AC-3", "Opus" …).
    CodecId codec = CodecId::Unknown;
};

struct ElementaryStream {
    uint8_t streamType = 0;
    uint16_t pid = 0;
    EsDescriptors descriptors;
};

struct Pmt {
    uint16_t program = 0;
    uint8_t version = 0;
    uint16_t pcrPid = kNullPid;
    std::vector<ElementaryStream> streams; // in the order listed
};

// Reads a complete PAT section; none when it is not one.
std::optional<Pat> ParsePat(std::span<const uint8_t> section);

// Reads a complete PMT section; none when it is not one.
std::optional<Pmt> ParsePmt(std::span<const uint8_t> section);

// Reads an ES_info descriptor loop.
EsDescriptors ReadEsDescriptors(std::span<const uint8_t> loop);

// Whether a section's CRC_32 holds over it.
bool SectionCrcHolds(std::span<const uint8_t> section);
