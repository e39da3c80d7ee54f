#pragma once

#include "containers/common/ParsedStream.h"
#include "containers/mpegts/PesAssembler.h"
#include "containers/mpegts/TimeCarrier.h"
#include "containers/mpegts/TsStreamCollector.h"

#include <cstdint>
#include <optional>

// Turns the packets of a stream read at the PES level (subtitles, data, audio
// whose frames are not found here) into its packets: each PES is one key
// packet of its payload, timed by its decode or presentation time, or the
// time before where it has none. Timed ID3 (stream type 0x15) wraps its
// payload in a metadata access unit cell, whose header is not the packet's.
class PesPacketCollector : public TsStreamCollector, private PesAssembler::Sink {
public:
    // `sparse`: packets may lie far apart (see TimeCarrier).
    PesPacketCollector(ParsedStream& stream, bool sparse);

    void Add(const TsPacket& packet) override { m_pes.Add(packet, *this); }
    // A PES the file ends inside, short of its declared length, is no packet.
    void Finish() override;
    void ClockRestarts() override { m_times.ClockRestarts(); }

private:
    void PesStarts(const PesHeader& header) override;
    void PesPayload(std::span<const uint8_t> bytes) override { m_bytes += bytes.size(); }
    void PesEnds(bool whole, bool atFileEnd) override;

    ParsedStream& m_stream;
    PesAssembler m_pes;
    TimeCarrier m_times;
    uint32_t m_cellHeaderBytes;
    int64_t m_ticks = 0; // the open PES's time
    uint64_t m_bytes = 0; // of the open PES's payload
    std::optional<int64_t> m_lastTicks, m_step;
};
