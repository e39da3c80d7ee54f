#pragma once

#include "base/ByteCursor.h"

#include <array>
#include <cstdint>

// The sizes every RIFF chunk and list shares.
constexpr uint64_t kChunkHeaderBytes = 8; // id, size
constexpr uint64_t kListTypeBytes = 4;
constexpr uint64_t kListHeaderBytes = kChunkHeaderBytes + kListTypeBytes;

// Reads the header (id, size) of the chunk at `offset` from anything with
// ReadAt: the file itself, or a window over it.
template <typename Source>
[[nodiscard]] bool ReadChunkHeader(Source& file, uint64_t offset, uint32_t& id, uint32_t& size)
{
    std::array<uint8_t, kChunkHeaderBytes> header{};
    if (!file.ReadAt(offset, header))
        return false;
    ByteCursor cursor(header);
    return cursor.ReadU32(id) && cursor.ReadU32(size);
}
