#pragma once

#include "base/ByteSource.h"

#include <cstdint>
#include <span>
#include <vector>

// Bytes in memory as a source; the bytes are kept by the caller.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    uint64_t Size() const override { return m_bytes.size(); }
    [[nodiscard]] bool ReadAt(uint64_t offset, std::span<uint8_t> out) const override;

private:
    std::span<const uint8_t> m_bytes;
};
