#include "containers/mpegts/MpegTsReader.h"

#include "containers/mpegts/PesFrameCollector.h"
#include "containers/mpegts/PsiTables.h"
#include "containers/mpegts/SectionAssembler.h"
#include "containers/mpegts/TsPacket.h"
#include "containers/mpegts/TsPacketSource.h"

#include <algorithm>
#include <vector>

namespace {

// The first bytes looked at for the packets' layout: the leading garbage
// allowed and a run of packets after it.
constexpr size_t kLayoutProbeBytes = 8192;
constexpr uint32_t kTicksPerSecond = 90000;
// A caller's progress is told every this many packets, about 1.5 MB.
constexpr uint64_t kPacketsBetweenProgress = 8192;

// The video stream chosen from the PMT.
struct VideoPid {
    uint16_t pid = 0;
    CodecId codec = CodecId::Unknown;
};

std::optional<VideoPid> NthVideoStream(const std::vector<ElementaryStream>& streams, uint32_t n)
{
    uint32_t seen = 0;
    for (const ElementaryStream& s : streams) {
        const std::optional<CodecId> codec = VideoCodecOfStreamType(s.streamType);
        if (codec && seen++ == n)
            return VideoPid{s.pid, *codec};
    }
    return std::nullopt;
}

// What the walk has learned from the tables so far.
struct TableState {
    SectionAssembler patSections, pmtSections;
    std::optional<PatProgram> program;
    bool pmtRead = false;
    std::optional<VideoPid> video;
};

// Feeds a packet to the PAT or PMT it belongs to, until the PMT is read.
void ReadTables(const TsPacket& p, uint32_t videoStream, TableState& t)
{
    if (!t.program) {
        if (p.pid == kPatPid)
            t.patSections.Feed(p.payload, p.unitStart, [&](std::span<const uint8_t> section) {
                if (!t.program)
                    t.program = ParsePat(section);
            });
        return;
    }
    if (p.pid != t.program->pmtPid)
        return;
    t.pmtSections.Feed(p.payload, p.unitStart, [&](std::span<const uint8_t> section) {
        if (t.pmtRead)
            return;
        if (const std::optional<std::vector<ElementaryStream>> streams = ParsePmt(section, t.program->number)) {
            t.pmtRead = true;
            t.video = NthVideoStream(*streams, videoStream);
        }
    });
}

} // namespace

ReadResult ReadMpegTs(const ByteSource& file, const StreamPick& pick, const ReadOptions& options)
{
    if (pick.by != StreamPick::By::Kind || pick.kind != StreamKind::Video)
        return ReadResult::Failed(OpenError::NoVideoStream);
    const uint32_t videoStream = pick.number;
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(file.Size(), kLayoutProbeBytes)));
    if (!file.ReadAt(0, head))
        return ReadResult::Failed(OpenError::Unreadable);
    const std::optional<TsLayout> layout = FindTsLayout(head);
    if (!layout)
        return ReadResult::Failed(OpenError::NotVideo);

    // First the tables, then the frames from the start again: a file cut out
    // of a broadcast may carry its PMT only after packets of the video stream.
    // The PMT usually lies in the first packets, so the second walk costs a
    // read of the first block again, no more.
    TableState tables;
    {
        TsPacketSource source(file, *layout);
        std::span<const uint8_t> bytes;
        while (!tables.pmtRead && source.Next(bytes)) {
            TsPacket packet;
            if (ParseTsPacket(bytes, packet))
                ReadTables(packet, videoStream, tables);
        }
        if (source.ReadFailed())
            return ReadResult::Failed(OpenError::Unreadable);
    }
    if (!tables.pmtRead)
        return ReadResult::Failed(OpenError::Damaged);
    if (!tables.video)
        return ReadResult::Failed(OpenError::NoVideoStream);

    ParsedStream video;
    video.container = Container::MpegTs;
    video.codec = Codec{tables.video->codec, 0};
    video.timeBase = {kTicksPerSecond, 1};
    video.index = FrameIndexKind::Scan;
    PesFrameCollector frames(video, options.frameStarts);
    bool videoPidSeen = false;
    TsPacketSource source(file, *layout);
    std::span<const uint8_t> bytes;
    for (uint64_t packets = 0; source.Next(bytes); ++packets) {
        if (options.progress && packets % kPacketsBetweenProgress == 0 &&
            !options.progress(layout->firstSync + packets * layout->stride, file.Size()))
            return ReadResult::Failed(OpenError::Unreadable);
        TsPacket packet;
        if (ParseTsPacket(bytes, packet) && packet.pid == tables.video->pid) {
            videoPidSeen = true;
            frames.Add(packet);
        }
    }
    if (source.ReadFailed())
        return ReadResult::Failed(OpenError::Unreadable);
    if (!videoPidSeen)
        return ReadResult::Failed(OpenError::NoVideoStream);
    frames.Finish();
    video.frames.Finish();
    return {std::move(video), {}, {}};
}
