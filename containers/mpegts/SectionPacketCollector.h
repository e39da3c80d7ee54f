#pragma once

#include "containers/common/ParsedStream.h"
#include "containers/mpegts/SectionAssembler.h"
#include "containers/mpegts/TimeCarrier.h"
#include "containers/mpegts/TsStreamCollector.h"

#include <cstdint>
#include <optional>

// The last program clock reference met on a program's PCR PID, in 90 kHz
// ticks; none before the first.
struct ProgramClock {
    std::optional<uint64_t> pcr;
};

// Turns the packets of a stream of sections (SCTE-35 splice information)
// into its packets: each section, header and CRC included, is one key packet.
// Sections carry no time of their own: each takes its program's clock as it
// arrives.
class SectionPacketCollector : public TsStreamCollector {
public:
    SectionPacketCollector(ParsedStream& stream, const ProgramClock& clock)
        : m_stream(stream), m_clock(clock), m_times(true)
    {
    }

    void Add(const TsPacket& packet) override;
    void Finish() override { m_stream.discontinuities = m_times.Jumps(); }
    void ClockRestarts() override { m_times.ClockRestarts(); }

private:
    ParsedStream& m_stream;
    const ProgramClock& m_clock;
    SectionAssembler m_sections;
    TimeCarrier m_times;
    std::optional<int64_t> m_lastTicks;
};
