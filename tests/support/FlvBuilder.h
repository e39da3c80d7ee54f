#pragma once

#include "tests/support/ByteSink.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// Hand-made FLV files for the tests, written tag by tag into a ByteSink with
// the sizes and back-pointers worked out, and switches for the lies a reader
// must survive. Every call returns the file offset of what it wrote.

// A big-endian byte string built field by field, as FLV and its script data
// store them: FlvBytes().U8(2).Text("onMetaData")...
class FlvBytes {
public:
    FlvBytes& U8(uint8_t v);
    FlvBytes& U16(uint16_t v);
    FlvBytes& U24(uint32_t v);
    FlvBytes& U32(uint32_t v);
    FlvBytes& U64(uint64_t v);
    FlvBytes& Double(double v);
    // A 16-bit length and the characters.
    FlvBytes& Text(std::string_view s);
    // The characters only (a four-character code).
    FlvBytes& Chars(std::string_view s);
    FlvBytes& Zeros(size_t count);
    FlvBytes& Append(std::span<const uint8_t> bytes);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    operator std::span<const uint8_t>() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

namespace flvfix {

constexpr uint8_t kAudio = 8, kVideo = 9, kScript = 18;
constexpr uint8_t kFilterBit = 0x20;
constexpr uint8_t kHasAudio = 4, kHasVideo = 1;

constexpr uint8_t kKey = 1, kInter = 2, kDisposable = 3, kGeneratedKey = 4, kCommand = 5;
constexpr uint8_t kH263 = 2, kScreen = 3, kVp6 = 4, kVp6Alpha = 5, kScreen2 = 6, kAvc = 7, kHevc = 12;
constexpr uint8_t kSequenceHeader = 0, kNalu = 1, kEndOfSequence = 2;
constexpr uint8_t kExSequenceStart = 0, kExCodedFrames = 1, kExSequenceEnd = 2, kExCodedFramesX = 3, kExMetadata = 4,
                  kExMpeg2TsSequenceStart = 5;

// The video header bytes in front of a coded picture.
std::vector<uint8_t> ClassicHeader(uint8_t frameType, uint8_t codec);
// VP6 and VP6 with alpha: the classic byte and the size adjustment byte.
std::vector<uint8_t> Vp6Header(uint8_t frameType, uint8_t codec);
// AVC and HEVC: the classic byte, the packet type, a signed 24-bit composition time.
std::vector<uint8_t> AvcHeader(uint8_t frameType, uint8_t codec, uint8_t packetType, int32_t composition);
// The extended header: flag, frame and packet type, code, and the composition time when given.
std::vector<uint8_t> ExHeader(uint8_t frameType, uint8_t packetType, std::string_view fourcc,
                              std::optional<int32_t> composition = std::nullopt);

// Script data: "onMetaData" and an ECMA array of numbers.
std::vector<uint8_t> OnMetaData(const std::vector<std::pair<std::string_view, double>>& numbers);

} // namespace flvfix

class FlvWriter {
public:
    explicit FlvWriter(ByteSink& sink) : m_sink(sink) {}

    // The file header with its data offset (padding up to it when past 9
    // bytes), then the first back-pointer.
    uint64_t FileHeader(uint8_t flags = flvfix::kHasVideo | flvfix::kHasAudio, uint32_t dataOffset = 9);
    // A tag with its data and the back-pointer after it; the offset of its header.
    uint64_t Tag(uint8_t type, uint32_t timestamp, std::span<const uint8_t> data);
    // A video tag: the header bytes, then `payload` bytes of picture.
    uint64_t Video(uint32_t timestamp, std::span<const uint8_t> header, uint32_t payload);
    uint64_t Audio(uint32_t timestamp, uint32_t bytes);
    uint64_t Script(std::span<const uint8_t> data) { return Tag(flvfix::kScript, 0, data); }
    // Overwrites fields already written: a tag's size, its back-pointer.
    void PatchSize(uint64_t tag, uint32_t dataSize);
    void PatchBackPointer(uint64_t tag, uint32_t value);
    void Patch(uint64_t offset, std::span<const uint8_t> bytes) { m_sink.PatchAt(offset, bytes); }

    uint64_t Position() const { return m_sink.Position(); }

private:
    ByteSink& m_sink;
    std::map<uint64_t, uint32_t> m_dataSizes; // tag header offset -> data size as written
};
