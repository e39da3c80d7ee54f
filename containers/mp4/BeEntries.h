#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A table of fixed-size big-endian entries, as the sample tables hold them.
// The count is cut to the entries the bytes hold when the table is made; a
// read outside the entries gives 0. Reads are inline: they run once or more
// per sample, the reader's hot loop.
class BeEntries {
public:
    BeEntries() = default;
    BeEntries(std::span<const uint8_t> bytes, uint32_t count, size_t entryBytes);

    uint32_t Count() const { return m_count; }
    // The 32- or 64-bit field at byte `offset` of entry `entry`.
    uint32_t Be32(uint32_t entry, size_t offset) const { return static_cast<uint32_t>(Be(entry, offset, 4)); }
    uint64_t Be64(uint32_t entry, size_t offset) const { return Be(entry, offset, 8); }

private:
    uint64_t Be(uint32_t entry, size_t offset, size_t width) const
    {
        if (entry >= m_count || offset > m_entryBytes || width > m_entryBytes - offset)
            return 0;
        const uint8_t* p = m_bytes.data() + size_t{entry} * m_entryBytes + offset;
        uint64_t v = 0;
        for (size_t i = 0; i < width; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_entryBytes = 0;
    uint32_t m_count = 0;
};
