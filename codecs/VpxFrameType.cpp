/*
 * Reads the frame type of VP8 and VP9 packets. VP8 uses the frame tag's type bit, and a key frame
 * must also carry the key start code. VP9 parses the uncompressed header up to intra_only. When
 * the first frame is hidden, the superframe index at the packet's end locates the later frames,
 * and the first shown one decides. A VP9 packet arrives as two spans, its first bytes and its last
 * bytes. SuperframeMember picks whichever span holds a member's start.
 */
#include "codecs/VpxFrameType.h"

#include "codecs/BitReader.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// VP8 frame tag: bit 0 the frame type, bits 1-3 the version, bit 4
// show_frame, then the first partition's size; a key frame goes on with the
// start code 9d 01 2a.
constexpr size_t kVp8TagBytes = 3;
constexpr uint8_t kVp8InterBit = 0x01;
constexpr std::array<uint8_t, 3> kVp8KeyStartCode = {0x9D, 0x01, 0x2A};

constexpr uint32_t kVp9FrameMarker = 2;
constexpr uint32_t kVp9ProfileWithReservedBit = 3;

struct Vp9Header {
    bool showExisting = false;
    bool key = false;
    bool shown = false;
    bool intraOnly = false;
};

// The uncompressed header as far as intra_only.
std::optional<Vp9Header> ParseVp9Header(std::span<const uint8_t> frame)
{
    BitReader bits(frame);
    uint32_t marker, profileLow, profileHigh;
    // frame_marker must be 2. The two profile bits are read low bit first.
    if (!bits.ReadBits(2, marker) || marker != kVp9FrameMarker || !bits.ReadBits(1, profileLow) ||
        !bits.ReadBits(1, profileHigh))
        return std::nullopt;
    // For example, a low bit of 1 and a high bit of 0 give profile 1. Profile 3 carries one
    // reserved bit, which is skipped.
    const uint32_t profile = profileHigh << 1 | profileLow;
    Vp9Header h;
    if ((profile == kVp9ProfileWithReservedBit && !bits.Skip(1)) || !bits.ReadFlag(h.showExisting))
        return std::nullopt;
    // show_existing_frame shows an earlier frame and codes none. It counts as shown, and TypeOf
    // reports it as unknown.
    if (h.showExisting) {
        h.shown = true;
        return h;
    }
    bool inter, errorResilient;
    if (!bits.ReadFlag(inter) || !bits.ReadFlag(h.shown) || !bits.ReadFlag(errorResilient))
        return std::nullopt;
    h.key = !inter;
    // intra_only is read only for hidden inter frames. A shown inter frame keeps it false.
    if (inter && !h.shown && !bits.ReadFlag(h.intraOnly))
        return std::nullopt;
    return h;
}

FrameTypeInfo TypeOf(const Vp9Header& h)
{
    if (h.showExisting)
        return {};
    if (h.key)
        return {FrameType::I, true};
    // An intra-only frame is reported as I, but not as a start point.
    return {h.intraOnly ? FrameType::I : FrameType::P, false};
}

// The superframe index: a marker byte 110xxyyy (xx + 1 bytes per size, yyy + 1
// frames) at both ends of the index, which closes the packet.
constexpr uint8_t kSuperframeMarkerMask = 0xE0;
constexpr uint8_t kSuperframeMarker = 0xC0;
constexpr size_t kMaxSuperframeFrames = 8;

struct SuperframeIndex {
    size_t indexBytes = 0;
    size_t frameCount = 0;
    std::array<uint64_t, kMaxSuperframeFrames> sizes{};
};

std::optional<SuperframeIndex> ParseSuperframeIndex(std::span<const uint8_t> tail)
{
    if (tail.empty())
        return std::nullopt;
    // For example, a marker of 0xC9 (110 01 001) means 2 bytes per size and 2 frames. The index is
    // then 2 + 2 × 2 = 6 bytes.
    const uint8_t marker = tail.back();
    if ((marker & kSuperframeMarkerMask) != kSuperframeMarker)
        return std::nullopt;
    SuperframeIndex index;
    const size_t bytesPerSize = ((marker >> 3) & 0x3u) + 1;
    index.frameCount = (marker & 0x7u) + 1;
    index.indexBytes = 2 + bytesPerSize * index.frameCount;
    // The index's first byte must repeat the marker.
    if (tail.size() < index.indexBytes || tail[tail.size() - index.indexBytes] != marker)
        return std::nullopt;
    const std::span<const uint8_t> sizes = tail.subspan(tail.size() - index.indexBytes + 1);
    for (size_t f = 0; f < index.frameCount; ++f) {
        uint64_t size = 0;
        for (size_t b = 0; b < bytesPerSize; ++b)
            size |= uint64_t{sizes[f * bytesPerSize + b]} << (8 * b);
        index.sizes[f] = size;
    }
    return index;
}

// Frame `f` of a superframe, from whichever span holds its first bytes.
std::span<const uint8_t> SuperframeMember(const SuperframeIndex& index, size_t f, std::span<const uint8_t> start,
                                          std::span<const uint8_t> tail)
{
    // fromStart sums the sizes of the frames before f. fromEnd sums frame f's size, the sizes
    // after it and the index. For example, with sizes 100 and 50, an index of 6 bytes and f = 1:
    // fromStart = 100 and fromEnd = 56.
    uint64_t fromStart = 0, fromEnd = index.indexBytes;
    for (size_t i = 0; i < index.frameCount; ++i)
        (i < f ? fromStart : fromEnd) += index.sizes[i];
    // The start span is used when the offset falls inside it. Otherwise the frame is counted back
    // from the tail's end. Otherwise the result is empty, which then fails to parse.
    if (fromStart < start.size())
        return start.subspan(static_cast<size_t>(fromStart));
    if (fromEnd <= tail.size())
        return tail.subspan(tail.size() - static_cast<size_t>(fromEnd));
    return {};
}

} // namespace

FrameTypeInfo ReadVp8FrameType(std::span<const uint8_t> frame)
{
    if (frame.size() < kVp8TagBytes)
        return {};
    // A set bit 0 marks an inter frame.
    if ((frame[0] & kVp8InterBit) != 0)
        return {FrameType::P, false};
    const std::span<const uint8_t> startCode = frame.subspan(kVp8TagBytes);
    // A key frame without the start code gives unknown.
    if (startCode.size() < kVp8KeyStartCode.size() ||
        !std::equal(kVp8KeyStartCode.begin(), kVp8KeyStartCode.end(), startCode.begin()))
        return {};
    return {FrameType::I, true};
}

FrameTypeInfo ReadVp9FrameType(std::span<const uint8_t> frameStart, std::span<const uint8_t> frameTail)
{
    const std::optional<Vp9Header> first = ParseVp9Header(frameStart);
    if (!first)
        return {};
    // A shown first frame decides on its own.
    if (first->shown)
        return TypeOf(*first);
    // Without the packet's end, no index can be found behind a hidden frame.
    if (frameTail.empty())
        return {};
    const std::optional<SuperframeIndex> index = ParseSuperframeIndex(frameTail);
    if (!index)
        return TypeOf(*first); // a lone hidden frame: its own picture
    // The loop starts at frame 1 because frame 0 is the hidden frame already parsed. A member that
    // fails to parse gives unknown, and so does a packet with no shown member.
    for (size_t f = 1; f < index->frameCount; ++f) {
        const std::optional<Vp9Header> h = ParseVp9Header(SuperframeMember(*index, f, frameStart, frameTail));
        if (!h)
            return {};
        if (h->shown)
            return TypeOf(*h);
    }
    return {};
}
