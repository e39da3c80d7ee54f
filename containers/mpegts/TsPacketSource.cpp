#include "containers/mpegts/TsPacketSource.h"

#include "containers/mpegts/TsPacket.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kStrides[] = {188, 192};
// Sync bytes that must follow each other at the stride for the file to count
// as a transport stream; a short file needs at least kMinSyncRun.
constexpr size_t kSyncRun = 5;
constexpr size_t kMinSyncRun = 2;
// Garbage accepted before the first packet: a few packets' worth.
constexpr size_t kMaxLeadingBytes = 4096;
// Sync bytes in a row that end a search after sync was lost.
constexpr size_t kResyncRun = 3;

bool SyncBytesAt(std::span<const uint8_t> bytes, size_t first, uint32_t stride)
{
    size_t found = 0;
    for (size_t pos = first; found < kSyncRun && pos < bytes.size() && kTsPacketBytes <= bytes.size() - pos;
         pos += stride) {
        if (bytes[pos] != kTsSyncByte)
            return false;
        ++found;
    }
    return found >= kMinSyncRun;
}

} // namespace

std::optional<TsLayout> FindTsLayout(std::span<const uint8_t> head)
{
    const size_t last = std::min(head.size(), kMaxLeadingBytes);
    for (size_t first = 0; first < last; ++first) {
        if (head[first] != kTsSyncByte)
            continue;
        for (uint32_t stride : kStrides)
            if (SyncBytesAt(head, first, stride))
                return TsLayout{first, stride};
    }
    return std::nullopt;
}

TsPacketSource::TsPacketSource(const ByteSource& file, TsLayout layout)
    : m_file(file),
      m_stride(layout.stride),
      // A small file fits in one read, and needs no more room than that.
      m_capacity(static_cast<size_t>(
          std::clamp<uint64_t>(file.Size() - std::min(file.Size(), layout.firstSync), 1, kBufferBytes))),
      m_buffer(std::make_unique_for_overwrite<uint8_t[]>(m_capacity)),
      m_fileNext(layout.firstSync)
{
}

bool TsPacketSource::Next(std::span<const uint8_t>& packet)
{
    // Enough bytes ahead to judge a run of sync bytes after a lost one.
    const size_t lookAhead = kResyncRun * m_stride + kTsPacketBytes;
    for (;;) {
        if (m_end - m_pos < lookAhead && m_fileNext < m_file.Size() && !m_readFailed)
            Refill();
        if (m_end - m_pos < kTsPacketBytes)
            return false;
        if (!m_searching && m_buffer[m_pos] != kTsSyncByte)
            m_searching = true;
        if (!m_searching) {
            packet = std::span<const uint8_t>(m_buffer.get() + m_pos, kTsPacketBytes);
            m_pos += std::min<size_t>(m_stride, m_end - m_pos);
            return true;
        }
        Resync();
    }
}

void TsPacketSource::Refill()
{
    const size_t kept = m_end - m_pos;
    std::memmove(m_buffer.get(), m_buffer.get() + m_pos, kept);
    m_pos = 0;
    m_end = kept;
    const auto length = static_cast<size_t>(std::min<uint64_t>(m_capacity - kept, m_file.Size() - m_fileNext));
    if (!m_file.ReadAt(m_fileNext, {m_buffer.get() + kept, length})) {
        m_readFailed = true;
        return;
    }
    m_end += length;
    m_fileNext += length;
}

bool TsPacketSource::SyncRunAt(size_t pos) const
{
    for (size_t k = 0; k < kResyncRun && pos < m_end; ++k, pos += m_stride)
        if (m_buffer[pos] != kTsSyncByte)
            return false;
    return true;
}

void TsPacketSource::Resync()
{
    // A candidate is judged only once all its run is in the buffer, unless the
    // file ends sooner; otherwise the search stops there and the buffer refills.
    const size_t runBytes = (kResyncRun - 1) * m_stride + 1;
    const bool fileEnds = m_fileNext >= m_file.Size() || m_readFailed;
    size_t pos = m_pos;
    for (; pos < m_end; ++pos) {
        if (!fileEnds && m_end - pos < runBytes)
            break;
        if (m_buffer[pos] == kTsSyncByte && SyncRunAt(pos)) {
            m_searching = false;
            break;
        }
    }
    m_pos = pos;
}
