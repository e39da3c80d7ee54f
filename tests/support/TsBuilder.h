#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

// Writes transport stream packets for hand-made fixtures: tables and PES
// packets are cut into 188-byte packets with the headers, continuity counters
// and stuffing worked out, so that a test states only what it is about. Every
// call returns the offset of the first packet it wrote, to aim damage at.
class TsWriter {
public:
    static constexpr size_t kPacketBytes = 188;

    struct Stream {
        uint8_t streamType = 0;
        uint16_t pid = 0;
        size_t descriptorBytes = 0; // zero-filled ES_info bytes, to make the PMT long
        std::vector<uint8_t> descriptors = {}; // written before those
    };

    // What a packet's adaptation field says besides its stuffing.
    struct Adaptation {
        bool randomAccess = false;
        bool discontinuity = false;
        std::optional<uint64_t> pcr; // the base, in 90 kHz ticks
    };

    struct Pes {
        std::vector<uint8_t> payload;
        std::optional<uint64_t> pts, dts;
        bool randomAccess = false; // in the first packet's adaptation field
        bool declareLength = false; // PES_packet_length set, else 0
        uint8_t streamId = 0xE0;
        bool discontinuity = false; // in the first packet's adaptation field
        std::optional<uint64_t> pcr; // in the first packet's adaptation field
    };

    struct Program {
        uint16_t number = 0;
        uint16_t pmtPid = 0;
    };

    // 192 writes M2TS packets: a 4-byte timestamp before each.
    explicit TsWriter(uint32_t stride = kPacketBytes) : m_stride(stride) {}

    // A PAT naming the network PID (program 0) first when asked, then `program`.
    uint64_t Pat(uint16_t program, uint16_t pmtPid, bool networkEntryFirst = false);
    uint64_t Pat(const std::vector<Program>& programs, uint8_t version = 0);
    // The PCR PID is the first stream's unless given.
    uint64_t Pmt(uint16_t pmtPid, uint16_t program, const std::vector<Stream>& streams, uint8_t version = 0,
                 std::optional<uint16_t> pcrPid = std::nullopt);
    // Any section (header and CRC included), split over packets of `pid`.
    uint64_t Section(uint16_t pid, std::span<const uint8_t> section);
    uint64_t PesPacket(uint16_t pid, const Pes& pes);
    // One packet of `pid` with `payload` (at most 184 bytes), padded by an adaptation field.
    uint64_t Packet(uint16_t pid, bool unitStart, std::span<const uint8_t> payload, bool randomAccess = false);
    uint64_t Packet(uint16_t pid, bool unitStart, std::span<const uint8_t> payload, const Adaptation& adaptation);
    // Bytes written as they are, between packets.
    uint64_t Raw(std::span<const uint8_t> bytes);

    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    uint32_t m_stride;
    std::vector<uint8_t> m_bytes;
    std::map<uint16_t, uint8_t> m_continuity;
};

// The PES header TsWriter puts before a payload, for tests that work out sizes.
std::vector<uint8_t> PesHeaderBytes(const TsWriter::Pes& pes);
