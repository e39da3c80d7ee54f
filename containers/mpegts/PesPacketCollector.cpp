/*
 * Counts each PES's payload bytes between the assembler's start and end calls and appends one key
 * packet per PES, timed as it starts. PesStarts fixes the time through the TimeCarrier, PesPayload
 * adds up bytes, and PesEnds appends the packet less any metadata cell header. Finish flushes the
 * open PES through the assembler before reading the carrier's jumps.
 */
#include "containers/mpegts/PesPacketCollector.h"

namespace {

// metadata_service_id, sequence_number, flags, AU_cell_data_length.
constexpr uint32_t kMetadataCellHeaderBytes = 5;

} // namespace

// Only Timed ID3 loses a 5-byte cell header; for every other codec the whole payload counts.
PesPacketCollector::PesPacketCollector(ParsedStream& stream, bool sparse)
    : m_stream(stream),
      m_times(sparse),
      m_cellHeaderBytes(stream.codec.id == CodecId::TimedId3 ? kMetadataCellHeaderBytes : 0)
{
}

void PesPacketCollector::PesStarts(const PesHeader& header)
{
    // Timed as it starts: a clock that restarts in the packet that ends the
    // PES before restarts for this one.
    m_bytes = 0;
    // A PES with neither time keeps the previous one, or 0 before any.
    m_ticks = m_lastTicks.value_or(0);
    const std::optional<uint64_t> raw = header.dts ? header.dts : header.pts;
    if (!raw)
        return;
    // The step stays 0 until two times differ: times 3000 then 6000 give a step of 3000.
    const std::optional<TimeCourse> course =
        m_lastTicks ? std::optional(TimeCourse{*m_lastTicks, m_step.value_or(0)}) : std::nullopt;
    m_ticks = m_times.Decode(*raw, course);
    // Equal or backward times leave the step as it was.
    if (m_lastTicks && m_ticks > *m_lastTicks)
        m_step = m_ticks - *m_lastTicks;
    m_lastTicks = m_ticks;
}

void PesPacketCollector::PesEnds(bool whole, bool atFileEnd)
{
    // A PES the next one cuts short falls through and is still given.
    if (!whole && atFileEnd) {
        m_stream.cut = true;
        return;
    }
    // A Timed ID3 payload of 5 bytes gives no packet; one of 25 gives 20.
    if (m_bytes <= m_cellHeaderBytes || m_bytes - m_cellHeaderBytes > FrameIndex::kMaxFrameBytes)
        return;
    (void)m_stream.frames.Append(static_cast<uint32_t>(m_bytes - m_cellHeaderBytes), true, m_ticks);
}

void PesPacketCollector::Finish()
{
    // Must come first, so the open PES's PesEnds runs before the jumps are read.
    m_pes.Finish(*this);
    m_stream.discontinuities = m_times.Jumps();
}
