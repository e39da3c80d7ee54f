#include "containers/common/FileFrameTyper.h"

#include <algorithm>

namespace {

// Where a frame's first bytes hold no picture header (a long SEI before the
// first slice, as some encoders write into their first frame), the frame is
// read again this far.
constexpr size_t kRetryBytes = 16 * 1024;

} // namespace

FileFrameTyper::FileFrameTyper(CodecId codec, std::span<const uint8_t> codecConfig, NalFraming framing)
    : m_reader(codec, codecConfig, framing),
      m_head(std::max(m_reader.BytesNeeded(), kRetryBytes)),
      m_tail(m_reader.TailBytesNeeded())
{
}

FrameTypeInfo FileFrameTyper::TypeAt(FileWindow& window, uint64_t offset, uint32_t bytes)
{
    if (bytes == 0)
        return {};
    if (!m_reader.ReadsFrameBytes())
        return m_reader.Read({});
    const std::span<uint8_t> end(m_tail.data(), std::min<size_t>(m_tail.size(), bytes));
    if (!end.empty() && !window.ReadAt(offset + bytes - end.size(), end))
        return {};
    FrameTypeInfo info;
    for (const size_t want : {m_reader.BytesNeeded(), m_head.size()}) {
        const std::span<uint8_t> start(m_head.data(), std::min<size_t>(want, bytes));
        if (!window.ReadAt(offset, start))
            break;
        info = m_reader.Read(start, end);
        if (info.type != FrameType::Unknown || start.size() == bytes)
            break;
    }
    return info;
}
