/*
 * Holds the PAT, each program's PMT and the streams they declare, built over two reads of the
 * file. FeedFirst routes packets through per-PID section assemblers into ParsePat and
 * ReadFirstPmt, which sets each program's first PMT aside. DeclareFirst applies those in program
 * order and clears the assemblers. FeedChanges then passes sections to ReadPatChange and
 * ReadPmtChange, which apply only new versions and return the stream indices that Apply adds.
 * m_revision counts every program added and every PMT applied.
 */
#include "containers/mpegts/TsTables.h"

#include <algorithm>

namespace {

using SectionHandler = std::function<void(std::span<const uint8_t>)>;

} // namespace

bool TsTables::IsTablePid(uint16_t pid) const
{
    // A PMT PID counts here once any PAT read has listed it, because only AddPrograms grows
    // m_pmtSections.
    return pid == kPatPid || m_pmtSections.contains(pid);
}

bool TsTables::AnyPmtRead() const
{
    return std::any_of(m_programs.begin(), m_programs.end(), [](const TsProgram& p) { return p.pmtVersion; });
}

bool TsTables::FirstTablesComplete() const
{
    // A PAT that lists no usable program counts as complete, since all_of over no programs is
    // true.
    return m_pat && std::all_of(m_programs.begin(), m_programs.end(), [](const TsProgram& p) { return p.pmtVersion; });
}

void TsTables::AddPrograms(const Pat& pat)
{
    for (const PatProgram& p : pat.programs) {
        if (m_programs.size() >= kMaxPrograms)
            return;
        // A pair already known is skipped. The set holds number and PID together, so a number that
        // comes back with another PMT PID is added as a new program.
        if (p.pmtPid == kPatPid || p.pmtPid == kNullPid || !m_knownPrograms.emplace(p.number, p.pmtPid).second)
            continue;
        ++m_revision;
        // m_firstPmts grows in step with m_programs, so index p names the same program in both.
        // try_emplace keeps the assembler when two programs share a PMT PID.
        m_programs.push_back({p.number, p.pmtPid, kNullPid, std::nullopt});
        m_firstPmts.emplace_back();
        m_pmtSections.try_emplace(p.pmtPid);
    }
}

void TsTables::Feed(const TsPacket& packet, const SectionHandler& onPat, const SectionHandler& onPmt)
{
    if (packet.pid == kPatPid) {
        m_patSections.Feed(packet.payload, packet.unitStart, onPat);
        return;
    }
    const auto pmt = m_pmtSections.find(packet.pid);
    if (pmt != m_pmtSections.end())
        pmt->second.Feed(packet.payload, packet.unitStart, onPmt);
}

void TsTables::FeedFirst(const TsPacket& packet)
{
    Feed(
        packet,
        [&](std::span<const uint8_t> section) {
            // The first read keeps only the first PAT that parses. Later versions are left to
            // ReadPatChange.
            if (m_pat)
                return;
            m_pat = ParsePat(section);
            if (m_pat)
                AddPrograms(*m_pat);
        },
        [&](std::span<const uint8_t> section) { ReadFirstPmt(section, packet.pid); });
}

void TsTables::ReadFirstPmt(std::span<const uint8_t> section, uint16_t pid)
{
    std::optional<Pmt> pmt = ParsePmt(section);
    if (!pmt)
        return;
    for (size_t p = 0; p < m_programs.size(); ++p) {
        TsProgram& program = m_programs[p];
        // Only the first PMT that parses is taken for each program. Where two programs share a PMT
        // PID, the section's program number picks which one it belongs to.
        if (program.number != pmt->program || program.pmtPid != pid || program.pmtVersion)
            continue;
        // The version is set now, so FirstTablesComplete sees the program as read before
        // DeclareFirst runs.
        program.pmtVersion = pmt->version;
        program.pcrPid = pmt->pcrPid;
        m_firstPmts[p] = std::move(pmt);
        return;
    }
}

void TsTables::DeclareFirst()
{
    // A null `declared` keeps the first read's streams out of the lists that FeedChanges returns.
    for (size_t p = 0; p < m_programs.size(); ++p)
        if (m_firstPmts[p])
            Apply(p, *m_firstPmts[p], nullptr);
    m_firstPmts.assign(m_programs.size(), std::nullopt);
    // The second read starts from the file's start again.
    m_patSections = {};
    // Clearing these drops any section half-gathered at the end of the first read, which would
    // otherwise be joined to bytes from the start of the file.
    for (auto& [pid, sections] : m_pmtSections)
        sections = {};
}

void TsTables::Apply(size_t program, const Pmt& pmt, std::vector<size_t>* declared)
{
    ++m_revision;
    m_programs[program].pmtVersion = pmt.version;
    m_programs[program].pcrPid = pmt.pcrPid;
    std::vector<uint16_t> listed;
    for (const ElementaryStream& es : pmt.streams) {
        // Past the cap, the rest of this PMT declares nothing, though its version is already
        // recorded.
        if (m_streams.size() >= kMaxStreams)
            return;
        // PIDs of the tables carry no stream; a PID listed again is the first
        // listing's.
        if (es.pid == kNullPid || IsTablePid(es.pid) || std::find(listed.begin(), listed.end(), es.pid) != listed.end())
            continue;
        listed.push_back(es.pid);
        const TsStreamFormat format = FormatOfStream(es.streamType, es.descriptors);
        const auto carried = m_streamOfPid.find(es.pid);
        // A PID whose format stays the same keeps its stream. For example, PID 0x100 as H264 in
        // versions 1 and 2 stays one stream, while a change of its type to 0x24 declares a new
        // Hevc stream.
        if (carried != m_streamOfPid.end() && m_streams[carried->second].format == format)
            continue;
        // The PID now points to the new stream. The old entry stays in m_streams, so indices given
        // out earlier still hold.
        m_streamOfPid[es.pid] = m_streams.size();
        if (declared)
            declared->push_back(m_streams.size());
        m_streams.push_back({es.pid, program, es.streamType, format, es.descriptors.language});
    }
}

std::vector<size_t> TsTables::FeedChanges(const TsPacket& packet)
{
    std::vector<size_t> declared;
    Feed(
        packet, [&](std::span<const uint8_t> section) { ReadPatChange(section); },
        [&](std::span<const uint8_t> section) { ReadPmtChange(section, packet.pid, declared); });
    return declared;
}

void TsTables::ReadPatChange(std::span<const uint8_t> section)
{
    std::optional<Pat> pat = ParsePat(section);
    // The new PAT's programs are added to those known; a program it leaves out is kept.
    if (!pat || (m_pat && pat->version == m_pat->version) || !SectionCrcHolds(section))
        return;
    AddPrograms(*pat);
    m_pat = std::move(pat);
}

void TsTables::ReadPmtChange(std::span<const uint8_t> section, uint16_t pid, std::vector<size_t>& declared)
{
    const std::optional<Pmt> pmt = ParsePmt(section);
    if (!pmt)
        return;
    for (size_t p = 0; p < m_programs.size(); ++p) {
        const TsProgram& program = m_programs[p];
        if (program.number != pmt->program || program.pmtPid != pid)
            continue;
        // A program without a version never compares equal here, so its first PMT is applied.
        if (program.pmtVersion == pmt->version)
            return;
        // A program's first PMT is taken as it comes, as in the first read.
        if (program.pmtVersion && !SectionCrcHolds(section))
            return;
        Apply(p, *pmt, &declared);
        return;
    }
}
