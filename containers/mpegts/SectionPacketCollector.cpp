/*
 * Gives each completed section one key packet of its size, timed by the program's last PCR through
 * the TimeCarrier, or, before any PCR, by the previous section's time (0 at first).
 */
#include "containers/mpegts/SectionPacketCollector.h"

void SectionPacketCollector::Add(const TsPacket& packet)
{
    m_sections.Feed(packet.payload, packet.unitStart, [&](std::span<const uint8_t> section) {
        int64_t ticks = m_lastTicks.value_or(0);
        if (m_clock.pcr) {
            const std::optional<TimeCourse> course =
                m_lastTicks ? std::optional(TimeCourse{*m_lastTicks, 0}) : std::nullopt;
            ticks = m_times.Decode(*m_clock.pcr, course);
        }
        m_lastTicks = ticks;
        (void)m_stream.frames.Append(static_cast<uint32_t>(section.size()), true, ticks);
    });
}
