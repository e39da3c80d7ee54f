/*
 * Rebuilds PSI sections from packet payloads. At a unit start Feed reads the pointer field, ends
 * any open section with the bytes before it, then starts sections back to back until stuffing or
 * the payload's end. Append fills the 3-byte header first, reads section_length from it, copies up
 * to the full length and calls the handler once the section is whole. m_open and m_section carry a
 * section from one packet to the next.
 */
#include "containers/mpegts/SectionAssembler.h"

#include <algorithm>

namespace {

constexpr size_t kSectionHeaderBytes = 3;
// The longest section_length any table may have.
constexpr size_t kMaxSectionLength = 4093;
constexpr uint8_t kStuffingByte = 0xFF;

size_t SectionLength(const std::vector<uint8_t>& header)
{
    return static_cast<size_t>(header[1] & 0x0F) << 8 | header[2];
}

} // namespace

void SectionAssembler::Feed(std::span<const uint8_t> payload, bool unitStart, const SectionHandler& onSection)
{
    // A continuing packet with no open section is dropped.
    if (!unitStart) {
        if (m_open)
            Append(payload, onSection);
        return;
    }
    if (payload.empty())
        return;
    const size_t pointer = payload[0];
    std::span<const uint8_t> rest = payload.subspan(1);
    // A pointer past the payload drops the open section too.
    if (pointer > rest.size()) {
        m_open = false;
        return;
    }
    // The bytes before the pointer end the section of earlier packets.
    if (m_open)
        Append(rest.first(pointer), onSection);
    m_open = false;
    rest = rest.subspan(pointer);
    // Sections may follow each other up to stuffing; each one read moves on.
    while (!rest.empty() && rest[0] != kStuffingByte) {
        m_section.clear();
        m_open = true;
        const size_t taken = Append(rest, onSection);
        // The payload ran out inside the section, or nothing was taken.
        if (m_open || taken == 0)
            return;
        rest = rest.subspan(taken);
    }
}

size_t SectionAssembler::Append(std::span<const uint8_t> bytes, const SectionHandler& onSection)
{
    size_t taken = 0;
    if (m_section.size() < kSectionHeaderBytes) {
        const size_t n = std::min(kSectionHeaderBytes - m_section.size(), bytes.size());
        m_section.insert(m_section.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        taken = n;
        if (m_section.size() < kSectionHeaderBytes)
            return taken;
    }
    const size_t length = SectionLength(m_section);
    // The section is dropped and every byte counted taken, so Feed stops reading this payload.
    if (length > kMaxSectionLength) {
        m_open = false;
        return bytes.size();
    }
    // section_length 13 gives 16 bytes in all.
    const size_t total = kSectionHeaderBytes + length;
    const size_t n = std::min(total - m_section.size(), bytes.size() - taken);
    m_section.insert(m_section.end(), bytes.begin() + static_cast<std::ptrdiff_t>(taken),
                     bytes.begin() + static_cast<std::ptrdiff_t>(taken + n));
    taken += n;
    if (m_section.size() == total) {
        m_open = false;
        onSection(m_section);
    }
    return taken;
}
