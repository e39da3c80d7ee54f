#include "containers/matroska/BlockHeader.h"

#include "containers/matroska/EbmlVarint.h"

#include <algorithm>

namespace {

enum class Lacing : uint8_t { None = 0, Xiph = 1, Fixed = 2, Ebml = 3 };
constexpr unsigned kLacingShift = 1;
constexpr uint8_t kLacingMask = 0x03;
constexpr uint8_t kXiphContinue = 0xFF;

// Xiph: each size a run of bytes that add up, ended by a byte below 255. Each
// byte read moves forward, so a lying run ends with the block.
bool ReadXiphSize(ElementBytes& in, uint64_t& size)
{
    uint64_t sum = 0;
    uint8_t byte = kXiphContinue;
    while (byte == kXiphContinue) {
        if (!in.ReadU8(byte))
            return false;
        sum += byte;
    }
    size = sum;
    return true;
}

// EBML: the first size as a varint, the others as signed differences from
// the size before.
bool ReadEbmlSize(ElementBytes& in, bool first, uint64_t previous, uint64_t& size)
{
    uint64_t raw = 0;
    unsigned length = 0;
    if (ReadVarint(in, kMaxVarintBytes, false, raw, length) != VarintStatus::Ok)
        return false;
    if (first) {
        size = raw;
        return true;
    }
    // raw < 2^56, so these stay in range.
    const auto bias = static_cast<int64_t>(AllOnes(length) >> 1);
    const int64_t value = static_cast<int64_t>(previous) + (static_cast<int64_t>(raw) - bias);
    if (value < 0)
        return false;
    size = static_cast<uint64_t>(value);
    return true;
}

// The sizes of `count` laces that fill what follows the lace header.
bool ReadLaces(ElementBytes& in, Lacing lacing, unsigned count, std::vector<uint64_t>& frames)
{
    uint64_t total = 0;
    uint64_t size = 0;
    for (unsigned i = 0; i + 1 < count; ++i) {
        const bool ok = lacing == Lacing::Xiph ? ReadXiphSize(in, size) : ReadEbmlSize(in, i == 0, size, size);
        // Checked as it goes, so the sum cannot overflow.
        if (!ok || size > in.Remaining() || total > in.Remaining() - size)
            return false;
        total += size;
        frames.push_back(size);
    }
    if (total > in.Remaining())
        return false;
    frames.push_back(in.Remaining() - total);
    return true;
}

} // namespace

BlockRead ReadBlockHeader(EbmlReader& reader, uint64_t begin, uint64_t end, std::span<const uint64_t> tracks,
                          BlockHeader& out)
{
    ElementBytes in(reader, begin, end);
    uint64_t number = 0;
    unsigned length = 0;
    if (ReadVarint(in, kMaxVarintBytes, false, number, length) != VarintStatus::Ok)
        return BlockRead::Invalid;
    const auto wanted = std::lower_bound(tracks.begin(), tracks.end(), number);
    if (wanted == tracks.end() || *wanted != number)
        return BlockRead::OtherTrack;
    out.trackIndex = static_cast<size_t>(wanted - tracks.begin());
    uint16_t timecode = 0;
    uint8_t flags = 0;
    if (!in.ReadBe16(timecode) || !in.ReadU8(flags))
        return BlockRead::Invalid;
    out.track = number;
    out.timecode = static_cast<int16_t>(timecode);
    out.flags = flags;
    out.frames.clear();

    const auto lacing = static_cast<Lacing>((flags >> kLacingShift) & kLacingMask);
    if (lacing == Lacing::None) {
        out.dataBegin = in.Position();
        out.frames.push_back(in.Remaining());
        return BlockRead::Frames;
    }
    uint8_t lastLace = 0;
    if (!in.ReadU8(lastLace))
        return BlockRead::Invalid;
    const unsigned count = lastLace + 1u;
    if (lacing == Lacing::Fixed) {
        if (in.Remaining() % count != 0)
            return BlockRead::Invalid;
        out.dataBegin = in.Position();
        out.frames.assign(count, in.Remaining() / count);
        return BlockRead::Frames;
    }
    if (!ReadLaces(in, lacing, count, out.frames))
        return BlockRead::Invalid;
    out.dataBegin = in.Position();
    return BlockRead::Frames;
}
