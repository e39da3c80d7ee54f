#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A big-endian byte string built field by field, as MP4 boxes store them:
// BeBytes().U32(count).U32(delta)...
class BeBytes {
public:
    BeBytes& U8(uint8_t v);
    BeBytes& U16(uint16_t v);
    BeBytes& U24(uint32_t v);
    BeBytes& U32(uint32_t v);
    BeBytes& U64(uint64_t v);
    BeBytes& FourCC(std::string_view s);
    BeBytes& Zeros(size_t count);
    BeBytes& Append(std::span<const uint8_t> bytes);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    operator std::span<const uint8_t>() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// A box with its 8-byte header (size worked out), and a full box with its
// version and flags before `body`.
std::vector<uint8_t> MakeBox(std::string_view type, std::span<const uint8_t> body);
std::vector<uint8_t> MakeFullBox(std::string_view type, uint8_t version, uint32_t flags, std::span<const uint8_t> body);
// Boxes one after another.
std::vector<uint8_t> Concat(std::initializer_list<std::span<const uint8_t>> parts);

// The offset of the first box header of `type` in `bytes` (found by its four
// characters, which fixtures never have in sample data); throws when none.
size_t BoxOffset(std::span<const uint8_t> bytes, std::string_view type);
// Writes a big-endian 32-bit value at `offset`.
void PatchBe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

struct Mp4Sample {
    uint32_t size = 0;
    bool key = false;
    uint32_t duration = 0;
    int32_t compositionOffset = 0;
};

// Frames of `count` samples: sizes first, first + step, ...; a key frame every
// `keyInterval`; each lasting `duration`.
std::vector<Mp4Sample> MakeSamples(uint32_t count, uint32_t keyInterval, uint32_t duration, uint32_t firstSize = 10,
                                   uint32_t sizeStep = 3);

// Where fragments take the samples' duration, size and flags from.
enum class FragmentDefaults {
    None, // every sample's own fields in trun
    Tfhd, // the track fragment header's defaults, with the first sample's flags in trun
    Trex, // the moov's trex, with the first sample's flags in trun
};

// What BuildMp4 writes. The defaults give an ftyp, a moov with one video track
// (stsz, stts, stsc, stco, stss where any sample is not a key frame) and an
// mdat holding the samples in order.
struct Mp4Recipe {
    std::vector<Mp4Sample> samples;
    std::string majorBrand = "isom"; // empty: no ftyp
    std::string entryType = "avc1";
    uint16_t width = 64, height = 48;
    std::vector<std::vector<uint8_t>> entryChildren; // whole boxes after the sample entry's fields (avcC, btrt …)
    uint32_t timescale = 1000;
    uint32_t samplesPerChunk = 1;
    bool audioTrackFirst = false;
    bool moovAfterMdat = false;
    bool wideChunkOffsets = false; // co64 instead of stco
    uint8_t sizeFieldBits = 32; // 32: stsz; 4, 8 or 16: stz2
    bool constantSizeField = false; // stsz with one size for all (the first sample's)
    std::optional<uint8_t> cttsVersion; // a ctts of this version
    std::vector<int64_t> editMediaTimes; // elst entries' media times (-1: an empty edit)
    bool largeMdatHeader = false; // mdat with a 64-bit size
    bool mdatSizeToEnd = false; // mdat with size 0
    uint32_t fragments = 0; // >0: the samples go in this many moof + mdat pairs
    FragmentDefaults fragmentDefaults = FragmentDefaults::None; // defaults need samples of one size and duration
    bool fragmentDecodeTimes = true; // a tfdt in each traf
};

std::vector<uint8_t> BuildMp4(const Mp4Recipe& recipe);
