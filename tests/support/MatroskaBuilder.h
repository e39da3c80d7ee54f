#pragma once

#include "tests/support/ByteSink.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Hand-made Matroska files for the tests: tracks, clusters and blocks with the
// sizes worked out, and switches for what real writers vary (unknown sizes,
// block groups, laces, header stripping) and the damage a reader must survive.

// Writes EBML elements into a sink. Begin pushes an element whose size (an
// eight-byte field) End patches; every call returns the offset of the
// element's ID, which tests use to aim damage.
class EbmlWriter {
public:
    explicit EbmlWriter(ByteSink& sink) : m_sink(sink) {}

    uint64_t Begin(uint32_t id);
    // An element whose size field says "unknown"; End is not called for it.
    uint64_t BeginUnknownSize(uint32_t id);
    void End();
    size_t OpenElements() const { return m_open.size(); }

    uint64_t Unsigned(uint32_t id, uint64_t value);
    uint64_t String(uint32_t id, std::string_view text);
    uint64_t Binary(uint32_t id, std::span<const uint8_t> data);
    // An ID and a size field of `sizeBytes` bytes holding `size`, nothing else.
    uint64_t Header(uint32_t id, uint64_t size, unsigned sizeBytes = 8);
    void Raw(std::span<const uint8_t> bytes) { m_sink.Write(bytes); }

    uint64_t Position() const { return m_sink.Position(); }

private:
    ByteSink& m_sink;
    std::vector<uint64_t> m_open; // offsets of the open elements' size fields
};

// The bytes of an EBML varint of `length` bytes (1..8) holding `value`.
std::vector<uint8_t> EbmlVarint(uint64_t value, unsigned length);

enum class MkvLacing { None, Xiph, Fixed, Ebml };

struct MkvBlock {
    uint64_t track = 1;
    int16_t timecode = 0;
    bool key = true;
    bool inGroup = false; // a BlockGroup; not key means a ReferenceBlock child
    MkvLacing lacing = MkvLacing::None;
    std::vector<uint32_t> frames{100}; // the frames' sizes; more than one needs lacing
    std::vector<std::vector<uint8_t>> heads; // each frame's first bytes, where given; the rest are zeros
    std::optional<uint64_t> duration; // a BlockDuration, which puts the block in a BlockGroup
};

struct MkvCluster {
    uint64_t timestamp = 0;
    bool unknownSize = false;
    std::vector<MkvBlock> blocks;
};

// An Audio element: each child written only where given.
struct MkvAudio {
    std::optional<double> samplingFrequency, outputSamplingFrequency;
    unsigned floatBytes = 8; // the floats' size: 4 or 8, or any other to write a damaged one
    std::optional<uint64_t> channels, bitDepth;
};

struct MkvTrack {
    uint64_t number = 1;
    uint64_t type = 1; // 1 video (with a Video element), 2 audio, 0x11 subtitle, …
    std::string codecId = "V_MPEG4/ISO/AVC";
    uint64_t width = 64, height = 48;
    uint64_t defaultDuration = 0; // nanoseconds; not written when 0
    std::vector<uint8_t> codecPrivate;
    std::vector<uint8_t> strippedHeader; // header stripping when not empty
    std::optional<std::string> language, languageBcp47; // Language and LanguageBCP47, where given
    std::optional<MkvAudio> audio;
};

struct MkvRecipe {
    std::string docType = "matroska";
    std::optional<uint64_t> timestampScale;
    std::vector<MkvTrack> tracks{MkvTrack{}};
    std::vector<MkvCluster> clusters;
    bool unknownSizeSegment = false;
    bool cuesAfterClusters = false;
    uint64_t cutTail = 0; // bytes cut off the end of the finished file
};

struct MkvLayout {
    uint64_t fileSize = 0;
    uint64_t segment = 0;
    uint64_t tracks = 0;
    std::vector<uint64_t> clusters;
    std::vector<uint64_t> blocks; // the SimpleBlock or Block of every MkvBlock, in order
    std::vector<uint64_t> blockData; // where each of those blocks' data begin (the track number)
};

std::vector<uint8_t> BuildMatroska(const MkvRecipe& recipe, MkvLayout* layout = nullptr);
