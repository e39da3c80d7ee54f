#pragma once

#include "base/ByteSource.h"
#include "base/OpenError.h"

#include <cstdint>
#include <span>

// A read-only file read with pread at 64-bit offsets. Open refuses what is not
// a regular file at once (a FIFO is never waited on). While open it holds a
// shared advisory lock, the nearest this platform has to "others may read but
// not write".
class FileReader final : public ByteSource {
public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader() override;

    // OpenError::None, or why the file cannot be read.
    [[nodiscard]] OpenError Open(const char* path);
    uint64_t Size() const override { return m_size; }

    // Reads exactly out.size() bytes at `offset`; false if any is missing.
    [[nodiscard]] bool ReadAt(uint64_t offset, std::span<uint8_t> out) const override;

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};
