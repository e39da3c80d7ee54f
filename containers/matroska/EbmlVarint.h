#pragma once

#include <cstdint>

// EBML's variable-length integers: the count of leading zero bits in the first
// byte says how many bytes follow. Element IDs keep that length marker; sizes
// and lace sizes drop it.
enum class VarintStatus {
    Ok,
    Invalid, // a first byte of 0, or longer than the field allows
    Short, // the bytes ran out before the number ended
};

constexpr unsigned kMaxVarintBytes = 8;
constexpr unsigned kMaxIdBytes = 4;

// Reads one varint from `in` (anything with `bool ReadU8(uint8_t&)`). With
// `keepMarker` the value keeps its length marker bit, as IDs are compared.
template <class Source>
[[nodiscard]] VarintStatus ReadVarint(Source& in, unsigned maxBytes, bool keepMarker, uint64_t& value, unsigned& length)
{
    uint8_t first = 0;
    if (!in.ReadU8(first))
        return VarintStatus::Short;
    unsigned bytes = 1;
    for (uint8_t marker = 0x80; (first & marker) == 0; marker >>= 1) {
        if (marker == 1)
            return VarintStatus::Invalid;
        ++bytes;
    }
    if (bytes > maxBytes)
        return VarintStatus::Invalid;
    const uint8_t markerBit = static_cast<uint8_t>(0x80u >> (bytes - 1));
    uint64_t v = keepMarker ? first : static_cast<uint8_t>(first & (markerBit - 1u));
    for (unsigned i = 1; i < bytes; ++i) {
        uint8_t next = 0;
        if (!in.ReadU8(next))
            return VarintStatus::Short;
        v = v << 8 | next;
    }
    value = v;
    length = bytes;
    return VarintStatus::Ok;
}

// The value whose bits are all ones for a varint of `length` bytes: as a size,
// "unknown". Seven value bits a byte, at most eight bytes.
constexpr uint64_t AllOnes(unsigned length)
{
    return (uint64_t{1} << (7 * length)) - 1;
}
