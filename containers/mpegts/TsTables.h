#pragma once

#include "containers/mpegts/PsiTables.h"
#include "containers/mpegts/SectionAssembler.h"
#include "containers/mpegts/StreamFormat.h"
#include "containers/mpegts/TsPacket.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One stream the tables declare.
struct TsStream {
    uint16_t pid = 0;
    size_t program = 0; // among TsTables::Programs()
    uint8_t streamType = 0;
    TsStreamFormat format;
    std::string language;
};

struct TsProgram {
    uint16_t number = 0;
    uint16_t pmtPid = 0;
    uint16_t pcrPid = kNullPid;
    std::optional<uint8_t> pmtVersion; // of the PMT in force; none before one is read
};

// The PAT and PMTs of a transport stream, and the streams they declare, in
// the order ffprobe numbers them: program by program as the PAT lists them,
// each PMT's streams in its order, a PID declared once. The tables are read
// twice: first the PAT and each program's first PMT, from which the streams
// are declared; then, from the file's start again, what changes. A PMT of a
// new version whose stream type or descriptors give a PID another kind or
// codec, or that names a new PID, declares a new stream after the others; so
// does a program whose first PMT comes only then. A changed table is believed only when its CRC holds:
// a damaged repeat would otherwise split a stream.
class TsTables {
public:
    // Streams declared past this many are not: a hostile file must not grow
    // them without end.
    static constexpr size_t kMaxStreams = 1024;
    // Likewise for programs, which PATs of new versions may add.
    static constexpr size_t kMaxPrograms = 1024;

    // First read: feeds a packet that may hold the PAT or a PMT. Complete
    // once the PAT and the first PMT of each of its programs are read.
    void FeedFirst(const TsPacket& packet);
    bool FirstPatRead() const { return m_pat.has_value(); }
    bool AnyPmtRead() const;
    bool FirstTablesComplete() const;
    // Declares the streams of the PMTs read, and starts following changes.
    void DeclareFirst();

    // Second read: feeds a packet that may hold the PAT or a PMT; gives the
    // streams it declares (none, mostly).
    std::vector<size_t> FeedChanges(const TsPacket& packet);

    bool IsTablePid(uint16_t pid) const;
    // Goes up with every table taken in: a new program, a new PMT.
    uint32_t Revision() const { return m_revision; }
    const std::vector<TsProgram>& Programs() const { return m_programs; }
    const std::vector<TsStream>& Streams() const { return m_streams; }

private:
    void ReadFirstPmt(std::span<const uint8_t> section, uint16_t pid);
    void ReadPatChange(std::span<const uint8_t> section);
    void ReadPmtChange(std::span<const uint8_t> section, uint16_t pid, std::vector<size_t>& declared);
    // Declares the PMT's streams that are new, or whose PID carried another
    // format, and records the PMT as the program's.
    void Apply(size_t program, const Pmt& pmt, std::vector<size_t>* declared);
    void AddPrograms(const Pat& pat);
    void Feed(const TsPacket& packet, const std::function<void(std::span<const uint8_t>)>& onPat,
              const std::function<void(std::span<const uint8_t>)>& onPmt);

    std::optional<Pat> m_pat;
    std::vector<TsProgram> m_programs;
    std::set<std::pair<uint16_t, uint16_t>> m_knownPrograms; // number and PMT PID of each
    std::vector<std::optional<Pmt>> m_firstPmts; // by program, for the first read
    std::vector<TsStream> m_streams;
    std::map<uint16_t, size_t> m_streamOfPid; // the stream each PID carries now
    SectionAssembler m_patSections;
    std::map<uint16_t, SectionAssembler> m_pmtSections; // by PMT PID
    uint32_t m_revision = 0;
};
