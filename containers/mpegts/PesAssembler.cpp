/*
 * Add is fed each packet in turn. A unit start ends any open PES and begins a new one. The header
 * bytes gather in m_head until ParsePesHeader accepts them. After that, Payload passes bytes on,
 * trimmed to the declared length. End tells the sink whether the whole declared length came.
 */
#include "containers/mpegts/PesAssembler.h"

#include <algorithm>
#include <cstring>

void PesAssembler::Add(const TsPacket& packet, Sink& sink)
{
    // A packet with no payload changes nothing, even if it has a unit start.
    if (packet.payload.empty())
        return;
    if (packet.unitStart) {
        // Reported with atFileEnd false, since another PES follows.
        if (m_open)
            End(false, sink);
        m_open = true;
        m_headerRead = false;
        m_headSize = 0;
        m_bytes = 0;
        m_declaredBytes = 0;
    }
    // Packets before the first unit start, or after a header found bad, are dropped until the next
    // start.
    if (!m_open)
        return;
    std::span<const uint8_t> payload = packet.payload;
    if (!m_headerRead)
        TakeHeaderBytes(payload, sink);
    if (m_headerRead)
        Payload(payload, sink);
}

void PesAssembler::TakeHeaderBytes(std::span<const uint8_t>& payload, Sink& sink)
{
    // The header is parsed again from the start each time bytes are added, so a header split
    // across packets is read once it is whole.
    const size_t n = std::min(m_head.size() - m_headSize, payload.size());
    std::memcpy(m_head.data() + m_headSize, payload.data(), n);
    m_headSize += n;
    payload = payload.subspan(n);
    const std::optional<PesHeader> header = ParsePesHeader({m_head.data(), m_headSize});
    if (!header) {
        // Not a header even with all the room one may take.
        if (m_headSize == m_head.size())
            m_open = false;
        return;
    }
    m_headerRead = true;
    m_declaredBytes = header->declaredBytes;
    m_bytes = header->headerBytes;
    sink.PesStarts(*header);
    // The bytes taken past the header are the payload's first.
    Payload({m_head.data() + header->headerBytes, m_headSize - header->headerBytes}, sink);
}

void PesAssembler::Payload(std::span<const uint8_t> bytes, Sink& sink)
{
    if (m_declaredBytes != 0) {
        // For example, with 100 bytes declared, 90 counted and 30 arriving, only 10 are passed on.
        // After that, room is 0 and nothing more is passed.
        const uint64_t room = m_bytes < m_declaredBytes ? m_declaredBytes - m_bytes : 0;
        bytes = bytes.first(static_cast<size_t>(std::min<uint64_t>(bytes.size(), room)));
    }
    m_bytes += bytes.size();
    if (!bytes.empty())
        sink.PesPayload(bytes);
}

void PesAssembler::End(bool atFileEnd, Sink& sink)
{
    m_open = false;
    if (m_headerRead)
        sink.PesEnds(m_declaredBytes == 0 || m_bytes >= m_declaredBytes, atFileEnd);
}

void PesAssembler::Finish(Sink& sink)
{
    // A PES still open at the end is ended with atFileEnd true.
    if (m_open)
        End(true, sink);
}
