#include "containers/mpegts/PesPacketCollector.h"

namespace {

// metadata_service_id, sequence_number, flags, AU_cell_data_length.
constexpr uint32_t kMetadataCellHeaderBytes = 5;

} // namespace

PesPacketCollector::PesPacketCollector(ParsedStream& stream, bool sparse)
    : m_stream(stream),
      m_times(sparse),
      m_cellHeaderBytes(stream.codec.id == CodecId::TimedId3 ? kMetadataCellHeaderBytes : 0)
{
}

void PesPacketCollector::PesStarts(const PesHeader& header)
{
    m_raw = header.dts ? header.dts : header.pts;
    m_bytes = 0;
}

void PesPacketCollector::PesEnds(bool whole, bool atFileEnd)
{
    if (!whole && atFileEnd) {
        m_stream.cut = true;
        return;
    }
    if (m_bytes <= m_cellHeaderBytes || m_bytes - m_cellHeaderBytes > FrameIndex::kMaxFrameBytes)
        return;
    int64_t ticks = m_lastTicks.value_or(0);
    if (m_raw) {
        const std::optional<TimeCourse> course =
            m_lastTicks ? std::optional(TimeCourse{*m_lastTicks, m_step.value_or(0)}) : std::nullopt;
        ticks = m_times.Decode(*m_raw, course);
    }
    if (m_lastTicks && ticks > *m_lastTicks)
        m_step = ticks - *m_lastTicks;
    m_lastTicks = ticks;
    (void)m_stream.frames.Append(static_cast<uint32_t>(m_bytes - m_cellHeaderBytes), true, ticks);
}

void PesPacketCollector::Finish()
{
    m_pes.Finish(*this);
    m_stream.discontinuities = m_times.Jumps();
}
