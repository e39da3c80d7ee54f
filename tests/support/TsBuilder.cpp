/*
 * Builds MPEG transport stream bytes in memory. PAT, PMT and PES data are first built as one
 * contiguous byte run, then cut into pieces of at most 184 bytes. Packet writes each piece with
 * its 4-byte header and the PID's continuity counter, and an adaptation field stretches it to 188
 * bytes. LongSection wraps table bodies with their header and CRC. Each writing call returns the
 * offset in m_bytes where its output starts, including any M2TS timestamp bytes.
 */
#include "tests/support/TsBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr size_t kHeaderBytes = 4;
// 188 - 4 = 184 payload bytes when a packet has no adaptation field.
constexpr size_t kMaxPayload = TsWriter::kPacketBytes - kHeaderBytes;
constexpr size_t kM2tsTimestampBytes = 4;

// Only the low 16 bits of v are written; callers split wider values themselves.
void PutBe16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

// The 5-byte time field: 4 flag bits, 33 bits with marker bits between.
void PutTimestamp(std::vector<uint8_t>& b, uint8_t flagBits, uint64_t t)
{
    // First byte: flag nibble, bits 32..30 of t, then a marker bit; e.g. flags 0x2 with t = 0
    // gives 0x21.
    b.push_back(static_cast<uint8_t>(uint64_t{flagBits} << 4 | (t >> 30 & 0x07) << 1 | 1));
    PutBe16(b, static_cast<uint32_t>((t >> 15 & 0x7FFF) << 1 | 1));
    PutBe16(b, static_cast<uint32_t>((t & 0x7FFF) << 1 | 1));
}

// CRC-32 as MPEG-2 sections use it: polynomial 0x04C11DB7, no reflection.
uint32_t SectionCrc(std::span<const uint8_t> bytes)
{
    // The register starts at all ones and gets no final XOR, so the value is appended as is.
    uint32_t crc = 0xFFFFFFFF;
    for (const uint8_t byte : bytes) {
        crc ^= uint32_t{byte} << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? crc << 1 ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// A long-form section: table id, length, id extension, the version, current,
// section 0 of 0, the body, and its CRC.
std::vector<uint8_t> LongSection(uint8_t tableId, uint16_t extension, const std::vector<uint8_t>& body,
                                 uint8_t version = 0)
{
    constexpr size_t kAfterLengthBytes = 5, kCrcBytes = 4;
    std::vector<uint8_t> s{tableId};
    // 0xB000 sets the syntax indicator and the reserved bits. The length counts the 5 bytes after
    // it, the body and the CRC; e.g. a 4-byte PAT body gives 13, so 0xB00D.
    PutBe16(s, 0xB000 | static_cast<uint32_t>(kAfterLengthBytes + body.size() + kCrcBytes));
    PutBe16(s, extension);
    // 0xC1 holds the reserved bits and current_next = 1, with the version masked to 5 bits in
    // between. The next two bytes are section number 0 and last section number 0.
    s.insert(s.end(), {static_cast<uint8_t>(0xC1 | (version & 0x1F) << 1), 0x00, 0x00});
    s.insert(s.end(), body.begin(), body.end());
    // The CRC covers everything from the table id through the body and is stored big-endian.
    const uint32_t crc = SectionCrc(s);
    PutBe16(s, crc >> 16);
    PutBe16(s, crc & 0xFFFF);
    return s;
}

} // namespace

std::vector<uint8_t> PesHeaderBytes(const TsWriter::Pes& pes)
{
    std::vector<uint8_t> h{0x00, 0x00, 0x01, pes.streamId};
    // A DTS is written only alongside a PTS; a DTS without a PTS is dropped.
    const size_t fieldBytes = (pes.pts ? 5 : 0) + (pes.pts && pes.dts ? 5 : 0);
    // The declared length counts the 3 flag/length bytes, the time fields and the payload; e.g. a
    // PTS with 100 payload bytes gives 108. Zero leaves it undeclared.
    const size_t length = pes.declareLength ? 3 + fieldBytes + pes.payload.size() : 0;
    if (length > 0xFFFF)
        throw std::invalid_argument("PES too long to declare its length");
    PutBe16(h, static_cast<uint32_t>(length));
    const uint8_t flags = pes.pts ? (pes.dts ? 0xC0 : 0x80) : 0x00;
    // 0x80 carries the '10' marker bits; the third byte is the length of the time fields that
    // follow.
    h.insert(h.end(), {0x80, flags, static_cast<uint8_t>(fieldBytes)});
    // The PTS prefix is 0011 when a DTS follows and 0010 alone; the DTS uses 0001.
    if (pes.pts)
        PutTimestamp(h, pes.dts ? 0x3 : 0x2, *pes.pts);
    if (pes.pts && pes.dts)
        PutTimestamp(h, 0x1, *pes.dts);
    return h;
}

uint64_t TsWriter::Raw(std::span<const uint8_t> bytes)
{
    const uint64_t at = m_bytes.size();
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return at;
}

uint64_t TsWriter::Packet(uint16_t pid, bool unitStart, std::span<const uint8_t> payload, bool randomAccess)
{
    return Packet(pid, unitStart, payload, Adaptation{randomAccess, false, std::nullopt});
}

uint64_t TsWriter::Packet(uint16_t pid, bool unitStart, std::span<const uint8_t> payload, const Adaptation& adaptation)
{
    constexpr size_t kPcrBytes = 6;
    const bool flagged = adaptation.randomAccess || adaptation.discontinuity || adaptation.pcr;
    const size_t fieldBytes = flagged ? 2 + (adaptation.pcr ? kPcrBytes : 0) : 0;
    // Any flag costs the length and flags bytes, and a PCR 6 more, so payloads shrink to 182 or
    // 176.
    if (payload.size() > kMaxPayload - fieldBytes)
        throw std::invalid_argument("payload larger than a packet");
    const uint64_t at = m_bytes.size();
    // With a 192-byte stride, 4 zero timestamp bytes go before the packet; any other stride writes
    // plain packets.
    if (m_stride == kPacketBytes + kM2tsTimestampBytes)
        m_bytes.insert(m_bytes.end(), kM2tsTimestampBytes, 0x00);
    // Each PID's counter starts at 0 on first use and wraps after 15.
    uint8_t& cc = m_continuity[pid];
    const bool hasField = flagged || payload.size() < kMaxPayload;
    m_bytes.push_back(0x47);
    PutBe16(m_bytes, (unitStart ? 0x4000u : 0u) | pid);
    // Adaptation field control 11 (field and payload) or 01 (payload only), with the counter in
    // the low nibble.
    m_bytes.push_back(static_cast<uint8_t>((hasField ? 0x30 : 0x10) | cc));
    cc = static_cast<uint8_t>((cc + 1) & 0x0F);
    if (hasField) {
        // Length byte, then flags (when room), the PCR, then stuffing up to the payload.
        const size_t length = kMaxPayload - payload.size() - 1;
        m_bytes.push_back(static_cast<uint8_t>(length));
        // A 183-byte payload gets a field that is only the zero length byte.
        if (length > 0) {
            const uint8_t flags =
                static_cast<uint8_t>((adaptation.discontinuity ? 0x80 : 0) | (adaptation.randomAccess ? 0x40 : 0) |
                                     (adaptation.pcr ? 0x10 : 0));
            m_bytes.push_back(flags);
            size_t stuffing = length - 1;
            if (adaptation.pcr) {
                // 33 bits of base, 6 reserved, a zero extension.
                const uint64_t base = *adaptation.pcr & ((uint64_t{1} << 33) - 1);
                PutBe16(m_bytes, static_cast<uint32_t>(base >> 17));
                PutBe16(m_bytes, static_cast<uint32_t>(base >> 1 & 0xFFFF));
                PutBe16(m_bytes, static_cast<uint32_t>((base & 1) << 15 | 0x7E00));
                stuffing -= kPcrBytes;
            }
            m_bytes.insert(m_bytes.end(), stuffing, 0xFF);
        }
    }
    m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
    return at;
}

uint64_t TsWriter::Section(uint16_t pid, std::span<const uint8_t> section)
{
    // A zero pointer field makes the section start right after it, in the first packet only.
    std::vector<uint8_t> data{0x00}; // pointer field
    data.insert(data.end(), section.begin(), section.end());
    const uint64_t at = m_bytes.size();
    // Only the first piece sets unit start; the last is padded by Packet's adaptation field.
    for (size_t pos = 0; pos < data.size(); pos += kMaxPayload) {
        const size_t n = std::min(kMaxPayload, data.size() - pos);
        Packet(pid, pos == 0, std::span(data).subspan(pos, n));
    }
    return at;
}

uint64_t TsWriter::Pat(uint16_t program, uint16_t pmtPid, bool networkEntryFirst)
{
    std::vector<uint8_t> body;
    if (networkEntryFirst) {
        // Program 0 points at PID 0x10.
        PutBe16(body, 0);
        PutBe16(body, 0xE010);
    }
    PutBe16(body, program);
    PutBe16(body, 0xE000u | pmtPid);
    // PID 0 with table id 0 and transport stream id 1.
    return Section(0, LongSection(0x00, 1, body));
}

uint64_t TsWriter::Pat(const std::vector<Program>& programs, uint8_t version)
{
    std::vector<uint8_t> body;
    for (const Program& p : programs) {
        PutBe16(body, p.number);
        PutBe16(body, 0xE000u | p.pmtPid);
    }
    return Section(0, LongSection(0x00, 1, body, version));
}

uint64_t TsWriter::Pmt(uint16_t pmtPid, uint16_t program, const std::vector<Stream>& streams, uint8_t version,
                       std::optional<uint16_t> pcrPid)
{
    std::vector<uint8_t> body;
    // With no streams and no PCR PID given, 0x1FFF is used.
    PutBe16(body, 0xE000u | pcrPid.value_or(streams.empty() ? 0x1FFFu : streams.front().pid));
    PutBe16(body, 0xF000); // no program info
    for (const Stream& s : streams) {
        body.push_back(s.streamType);
        PutBe16(body, 0xE000u | s.pid);
        // The 12-bit ES_info length covers the descriptors plus the zero filler.
        PutBe16(body, 0xF000u | static_cast<uint32_t>(s.descriptors.size() + s.descriptorBytes));
        body.insert(body.end(), s.descriptors.begin(), s.descriptors.end());
        body.insert(body.end(), s.descriptorBytes, 0x00);
    }
    return Section(pmtPid, LongSection(0x02, program, body, version));
}

uint64_t TsWriter::PesPacket(uint16_t pid, const Pes& pes)
{
    std::vector<uint8_t> data = PesHeaderBytes(pes);
    data.insert(data.end(), pes.payload.begin(), pes.payload.end());
    const uint64_t at = m_bytes.size();
    const Adaptation first{pes.randomAccess, pes.discontinuity, pes.pcr};
    // The first packet keeps room for the adaptation field's length, flags and PCR.
    const size_t firstRoom =
        first.randomAccess || first.discontinuity || first.pcr ? kMaxPayload - 2 - (first.pcr ? 6 : 0) : kMaxPayload;
    for (size_t pos = 0; pos < data.size();) {
        const size_t n = std::min(pos == 0 ? firstRoom : kMaxPayload, data.size() - pos);
        // Later packets carry no flags, and only the first starts the unit.
        Packet(pid, pos == 0, std::span(data).subspan(pos, n), pos == 0 ? first : Adaptation{});
        pos += n;
    }
    return at;
}
