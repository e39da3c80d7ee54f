#include "containers/mpegts/MpegTsReader.h"

#include "codecs/AudioFrameReader.h"
#include "containers/mpegts/PesAudioCollector.h"
#include "containers/mpegts/PesFrameCollector.h"
#include "containers/mpegts/PesPacketCollector.h"
#include "containers/mpegts/SectionPacketCollector.h"
#include "containers/mpegts/TsPacket.h"
#include "containers/mpegts/TsPacketSource.h"
#include "containers/mpegts/TsTables.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace {

// The first bytes looked at for the packets' layout: the leading garbage
// allowed and a run of packets after it.
constexpr size_t kLayoutProbeBytes = 8192;
constexpr uint32_t kTicksPerSecond = 90000;
// A caller's progress is told every this many packets, about 1.5 MB.
constexpr uint64_t kPacketsBetweenProgress = 8192;
// After the first PMT, how many packets the first read goes on for the PMTs
// of the PAT's other programs, about 1.5 MB: a capture of one program often
// keeps a PAT that names every program of its multiplex.
constexpr uint64_t kPacketsForOtherPmts = 8192;
// PES packets of a stream not collected looked at for its format.
constexpr uint32_t kFormatLooks = 8;
constexpr size_t kPidCount = 0x2000;
constexpr uint32_t kNoStream = UINT32_MAX;

// What the walk does with a PID's packets.
struct PidRoute {
    enum Flag : uint8_t {
        kFormatLook = 1, // its next PES may tell its stream's format
        kTable = 2, // the PAT or a PMT
        kClock = 4, // some program's PCR
        kSeen = 8, // a packet came since its stream was declared
    };

    TsStreamCollector* collector = nullptr; // where its packets go, when its stream is read
    uint32_t stream = kNoStream; // the declared stream the PID carries now
    uint8_t flags = 0;
};

// The frames of the picked stream, and of every stream where asked, from one
// walk over the packets; the tables' changes along the way declare streams.
class StreamWalk {
public:
    StreamWalk(TsTables& tables, const StreamPick& pick, const ReadOptions& options);

    void Add(const TsPacket& packet);
    ReadResult Finish();

private:
    void Declare(size_t stream);
    void Collect(size_t stream);
    void RouteClocks();
    void ClockRestarts(uint16_t pcrPid);
    void LookForFormat(uint32_t stream, const TsPacket& packet);

    void ReadTablesAndClocks(const TsPacket& packet, uint8_t flags);
    bool PacketSeen(size_t stream) const;

    TsTables& m_tables;
    const StreamPick& m_pick;
    const ReadOptions& m_options;
    std::deque<ParsedStream> m_streams; // stable: collectors hold them
    std::vector<std::unique_ptr<TsStreamCollector>> m_collectors; // by stream; none where not collected
    std::vector<bool> m_packetSeen; // by stream, once its PID moved on to another
    std::vector<uint32_t> m_formatLooksLeft; // by stream
    std::deque<ProgramClock> m_clocks; // by program
    std::vector<PidRoute> m_routes;
    std::vector<uint16_t> m_clockPids; // the PIDs routed as clocks
    std::optional<size_t> m_picked;
    uint32_t m_tablesRevision = 0;
};

StreamWalk::StreamWalk(TsTables& tables, const StreamPick& pick, const ReadOptions& options)
    : m_tables(tables), m_pick(pick), m_options(options), m_routes(kPidCount)
{
    m_routes[kPatPid].flags |= PidRoute::kTable;
    RouteClocks();
    for (size_t s = 0; s < m_tables.Streams().size(); ++s)
        Declare(s);
}

// A stream as its PMT declares it; the PID's stream before it, if any, ends.
void StreamWalk::Declare(size_t stream)
{
    const TsStream& declared = m_tables.Streams()[stream];
    ParsedStream& s = m_streams.emplace_back();
    s.container = Container::MpegTs;
    s.kind = declared.format.kind;
    s.codec = Codec{declared.format.codec, 0};
    s.language = declared.language;
    s.timeBase = {kTicksPerSecond, 1};
    s.index = FrameIndexKind::Scan;
    m_collectors.emplace_back();
    m_packetSeen.push_back(false);
    m_formatLooksLeft.push_back(AudioFrameReader::ReadsFramesOf(declared.format.codec) ? kFormatLooks : 0);

    PidRoute& route = m_routes[declared.pid];
    if (route.collector)
        route.collector->Finish();
    if (route.stream != kNoStream && (route.flags & PidRoute::kSeen) != 0)
        m_packetSeen[route.stream] = true;
    route.collector = nullptr;
    route.stream = static_cast<uint32_t>(stream);
    route.flags &= ~(PidRoute::kSeen | PidRoute::kFormatLook);
    if (m_formatLooksLeft[stream] != 0)
        route.flags |= PidRoute::kFormatLook;

    if (!m_picked) {
        std::vector<StreamKind> kinds;
        for (const ParsedStream& d : m_streams)
            kinds.push_back(d.kind);
        m_picked = m_pick.Find(kinds);
        // Streams declared later come after it and cannot move it.
        if (m_picked && *m_picked != stream)
            Collect(*m_picked);
    }
    if (m_options.everyStream || m_picked == stream)
        Collect(stream);
}

void StreamWalk::Collect(size_t stream)
{
    if (m_collectors[stream])
        return;
    ParsedStream& s = m_streams[stream];
    const TsStream& declared = m_tables.Streams()[stream];
    std::unique_ptr<TsStreamCollector> collector;
    if (s.kind == StreamKind::Video)
        collector =
            std::make_unique<PesFrameCollector>(s, m_picked == stream ? m_options.frameStarts : FrameStartSink{});
    else if (AudioFrameReader::ReadsFramesOf(s.codec.id))
        collector = std::make_unique<PesAudioCollector>(s);
    else if (s.codec.id == CodecId::Scte35)
        collector = std::make_unique<SectionPacketCollector>(s, m_clocks[declared.program]);
    else
        collector = std::make_unique<PesPacketCollector>(s, s.kind != StreamKind::Audio);
    m_collectors[stream] = std::move(collector);
    PidRoute& route = m_routes[declared.pid];
    // A PID that moved on to a later stream keeps it.
    if (route.stream == stream) {
        route.collector = m_collectors[stream].get();
        route.flags &= ~PidRoute::kFormatLook;
    }
}

void StreamWalk::RouteClocks()
{
    m_tablesRevision = m_tables.Revision();
    for (const uint16_t pid : m_clockPids)
        m_routes[pid].flags &= ~PidRoute::kClock;
    m_clockPids.clear();
    while (m_clocks.size() < m_tables.Programs().size())
        m_clocks.emplace_back();
    for (const TsProgram& program : m_tables.Programs()) {
        m_routes[program.pmtPid].flags |= PidRoute::kTable;
        if (program.pcrPid != kNullPid) {
            m_routes[program.pcrPid].flags |= PidRoute::kClock;
            m_clockPids.push_back(program.pcrPid);
        }
    }
}

void StreamWalk::ClockRestarts(uint16_t pcrPid)
{
    const std::vector<TsProgram>& programs = m_tables.Programs();
    for (size_t s = 0; s < m_collectors.size(); ++s) {
        const size_t program = m_tables.Streams()[s].program;
        if (m_collectors[s] && programs[program].pcrPid == pcrPid)
            m_collectors[s]->ClockRestarts();
    }
}

void StreamWalk::LookForFormat(uint32_t stream, const TsPacket& packet)
{
    if (!packet.unitStart)
        return;
    PidRoute& route = m_routes[m_tables.Streams()[stream].pid];
    if (--m_formatLooksLeft[stream] == 0)
        route.flags &= ~PidRoute::kFormatLook;
    const std::optional<PesHeader> header = ParsePesHeader(packet.payload);
    if (!header)
        return;
    ParsedStream& s = m_streams[stream];
    AudioFrameReader reader(s.codec.id);
    const std::optional<AudioFrameHeader> frame = reader.Read(packet.payload.subspan(header->headerBytes));
    if (!frame || frame->sampleRate == 0)
        return;
    s.codec.id = frame->codec;
    s.sampleRate = frame->sampleRate;
    s.channels = frame->channels;
    route.flags &= ~PidRoute::kFormatLook;
}

void StreamWalk::ReadTablesAndClocks(const TsPacket& packet, uint8_t flags)
{
    if ((flags & PidRoute::kTable) != 0) {
        const std::vector<size_t> declared = m_tables.FeedChanges(packet);
        // A program's clock may move with its PMT, and a new PAT adds programs.
        if (m_tables.Revision() != m_tablesRevision)
            RouteClocks();
        for (const size_t stream : declared)
            Declare(stream);
    }
    if ((flags & PidRoute::kClock) != 0) {
        // Times read from here on count from the restarted clock.
        if (packet.discontinuity)
            ClockRestarts(packet.pid);
        if (packet.pcr)
            for (size_t p = 0; p < m_clocks.size(); ++p)
                if (m_tables.Programs()[p].pcrPid == packet.pid)
                    m_clocks[p].pcr = packet.pcr;
    }
}

void StreamWalk::Add(const TsPacket& packet)
{
    PidRoute& route = m_routes[packet.pid];
    // Most packets are of a stream read, or of none: they pass the tables
    // and clocks by.
    if ((route.flags & PidRoute::kTable) != 0 ||
        ((route.flags & PidRoute::kClock) != 0 && (packet.discontinuity || packet.pcr)))
        ReadTablesAndClocks(packet, route.flags);
    route.flags |= PidRoute::kSeen;
    if (route.collector)
        route.collector->Add(packet);
    else if ((route.flags & PidRoute::kFormatLook) != 0)
        LookForFormat(route.stream, packet);
}

bool StreamWalk::PacketSeen(size_t stream) const
{
    const PidRoute& route = m_routes[m_tables.Streams()[stream].pid];
    return m_packetSeen[stream] || (route.stream == stream && (route.flags & PidRoute::kSeen) != 0);
}

ReadResult StreamWalk::Finish()
{
    for (PidRoute& route : m_routes) {
        if (route.collector)
            route.collector->Finish();
        route.collector = nullptr;
    }
    ReadResult result;
    for (ParsedStream& s : m_streams) {
        s.frames.Finish();
        result.streams.push_back(std::move(s));
    }
    if (!m_picked || !PacketSeen(*m_picked)) {
        result.failure = {OpenError::NoVideoStream, {}};
        return result;
    }
    result.stream = std::move(result.streams[*m_picked]);
    result.streams[*m_picked] = DeclarationOf(*result.stream);
    return result;
}

} // namespace

ReadResult ReadMpegTs(const ByteSource& file, const StreamPick& pick, const ReadOptions& options)
{
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(file.Size(), kLayoutProbeBytes)));
    if (!file.ReadAt(0, head))
        return ReadResult::Failed(OpenError::Unreadable);
    const std::optional<TsLayout> layout = FindTsLayout(head);
    if (!layout)
        return ReadResult::Failed(OpenError::NotVideo);

    // First the tables, then the frames from the start again: a file cut out
    // of a broadcast may carry its PMT only after packets of the video stream.
    // The PMTs usually lie in the first packets, so the second walk costs a
    // read of the first block again, no more.
    TsTables tables;
    {
        TsPacketSource source(file, *layout);
        std::span<const uint8_t> bytes;
        uint64_t sincePmt = 0;
        while (!tables.FirstTablesComplete() && sincePmt <= kPacketsForOtherPmts && source.Next(bytes)) {
            TsPacket packet;
            if (ParseTsPacket(bytes, packet) && tables.IsTablePid(packet.pid))
                tables.FeedFirst(packet);
            if (tables.AnyPmtRead())
                ++sincePmt;
        }
        if (source.ReadFailed())
            return ReadResult::Failed(OpenError::Unreadable);
    }
    if (!tables.AnyPmtRead())
        return ReadResult::Failed(OpenError::Damaged);
    tables.DeclareFirst();

    StreamWalk walk(tables, pick, options);
    TsPacketSource source(file, *layout);
    std::span<const uint8_t> bytes;
    for (uint64_t packets = 0; source.Next(bytes); ++packets) {
        if (options.progress && packets % kPacketsBetweenProgress == 0 &&
            !options.progress(layout->firstSync + packets * layout->stride, file.Size()))
            return ReadResult::Failed(OpenError::Unreadable);
        TsPacket packet;
        if (ParseTsPacket(bytes, packet))
            walk.Add(packet);
    }
    if (source.ReadFailed())
        return ReadResult::Failed(OpenError::Unreadable);
    return walk.Finish();
}
