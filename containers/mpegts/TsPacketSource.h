#pragma once

#include "base/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

// Where the packets of a transport stream lie: the offset of the first sync
// byte and the distance between sync bytes (188, or 192 where each packet
// carries a 4-byte timestamp in front, as M2TS does).
struct TsLayout {
    uint64_t firstSync = 0;
    uint32_t stride = 0;
};

// Finds the layout from the file's first bytes: sync bytes at one stride
// several times in a row, after at most a little leading garbage. None when
// the bytes are not a transport stream.
std::optional<TsLayout> FindTsLayout(std::span<const uint8_t> head);

// Gives the file's packets one after the other, read in large sequential
// blocks. Where a sync byte is missing, the next run of sync bytes at the
// stride is searched for; every step moves forward, so a walk ends.
class TsPacketSource {
public:
    static constexpr size_t kBufferBytes = 1024 * 1024;

    TsPacketSource(const ByteSource& file, TsLayout layout);

    // The next packet's kTsPacketBytes bytes, sync byte first, valid until the
    // next call. False at the end of the file, or when a read fails.
    [[nodiscard]] bool Next(std::span<const uint8_t>& packet);
    bool ReadFailed() const { return m_readFailed; }

private:
    void Refill();
    // Moves to the next run of sync bytes, or as far as the buffer allows.
    void Resync();
    bool SyncRunAt(size_t pos) const;

    const ByteSource& m_file;
    uint32_t m_stride;
    size_t m_capacity;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_pos = 0; // the next packet's sync byte in m_buffer
    size_t m_end = 0; // bytes of m_buffer that hold the file's
    uint64_t m_fileNext; // file offset of the byte after m_buffer[m_end - 1]
    bool m_searching = false; // sync was lost and no run of sync bytes found yet
    bool m_readFailed = false;
};
