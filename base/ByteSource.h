#pragma once

#include <cstdint>
#include <span>

// Bytes the readers read at 64-bit offsets: a file on disk (FileReader) or
// bytes held in memory (MemorySource, for tests and fuzzing).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly out.size() bytes at `offset`; false if any is missing.
    [[nodiscard]] virtual bool ReadAt(uint64_t offset, std::span<uint8_t> out) const = 0;
};
