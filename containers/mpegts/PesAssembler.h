#pragma once

#include "containers/mpegts/PesHeader.h"
#include "containers/mpegts/TsPacket.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Splits one PID's packets into PES packets for the collectors that read
// their payload: each PES's header once it is whole, then its payload bytes
// as they come, up to the length the header declares. A PES whose header
// cannot be read is passed over whole.
class PesAssembler {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void PesStarts(const PesHeader& header) = 0;
        virtual void PesPayload(std::span<const uint8_t> bytes) = 0;
        // `whole`: all the bytes its header declares came (or it declares none).
        virtual void PesEnds(bool whole, bool atFileEnd) = 0;
    };

    void Add(const TsPacket& packet, Sink& sink);
    // The stream ends: so does its open PES.
    void Finish(Sink& sink);

private:
    void TakeHeaderBytes(std::span<const uint8_t>& payload, Sink& sink);
    void Payload(std::span<const uint8_t> bytes, Sink& sink);
    void End(bool atFileEnd, Sink& sink);

    std::array<uint8_t, kMaxPesHeaderBytes> m_head{};
    size_t m_headSize = 0;
    bool m_open = false; // a PES started and its header was not found bad
    bool m_headerRead = false;
    uint64_t m_declaredBytes = 0; // 0 when unbounded
    uint64_t m_bytes = 0; // of the open PES, header included
};
