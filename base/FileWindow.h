#pragma once

#include "base/ByteSource.h"

#include <cstdint>
#include <memory>
#include <span>

// Reads a file through a window of its bytes, for walks that meet chunk
// headers one after another. Where the headers lie close together (small
// frames), one read brings in a large window holding many of them; where they
// lie far apart, each costs one small read and the data between them is never
// read. Reads larger than the window go straight to the file.
class FileWindow {
public:
    static constexpr size_t kWindowBytes = 256 * 1024;
    // What a read far from the window brings in: a page, holding the header
    // asked for and whatever follows it closely.
    static constexpr size_t kSparseBytes = 4096;
    // Headers closer than this to the window's end count as close together:
    // below it, copying the data between them costs less than a read each.
    static constexpr size_t kNearBytes = 2 * kSparseBytes;

    explicit FileWindow(const ByteSource& file) : m_file(file) {}

    uint64_t Size() const { return m_file.Size(); }
    // Reads exactly out.size() bytes at `offset`; false if any is missing.
    [[nodiscard]] bool ReadAt(uint64_t offset, std::span<uint8_t> out);

private:
    [[nodiscard]] bool Refill(uint64_t offset, size_t least);

    const ByteSource& m_file;
    std::unique_ptr<uint8_t[]> m_bytes; // kWindowBytes, made at the first refill
    uint64_t m_begin = 0; // file offset of m_bytes[0]
    size_t m_size = 0; // bytes of the window that hold the file's
};
