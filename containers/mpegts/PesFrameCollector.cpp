#include "containers/mpegts/PesFrameCollector.h"

#include "codecs/SequenceLimits.h"
#include "containers/mpegts/PictureSize.h"

#include <algorithm>
#include <cstring>

namespace {

// ffprobe's HEVC framing counts the zero byte before a frame's first start
// code (00 00 00 01) with the frame before it; sizes follow, so they agree.
uint32_t LeadingZeroOfHevcFrame(CodecId codec, std::span<const uint8_t> frameStart)
{
    constexpr uint8_t kFourByteStartCode[] = {0, 0, 0, 1};
    return codec == CodecId::Hevc && frameStart.size() > sizeof kFourByteStartCode &&
                   std::equal(std::begin(kFourByteStartCode), std::end(kFourByteStartCode), frameStart.begin())
               ? 1
               : 0;
}

} // namespace

bool PesFrameCollector::NeedsFrameStart() const
{
    return m_frameStarts || m_video.width == 0 || !(m_streamMarksRandomAccess || m_randomAccess);
}

void PesFrameCollector::Add(const TsPacket& packet)
{
    if (packet.payload.empty())
        return;
    if (packet.unitStart) {
        if (m_open)
            Close(false);
        m_open = true;
        m_randomAccess = packet.randomAccess;
        m_restartsClock = m_restartPending;
        m_restartPending = false;
        m_headSize = 0;
        m_bytes = 0;
    }
    if (!m_open)
        return;
    const size_t wanted = NeedsFrameStart() ? m_head.size() : kMaxPesHeaderBytes;
    if (m_headSize < wanted) {
        const size_t n = std::min(wanted - m_headSize, packet.payload.size());
        std::memcpy(m_head.data() + m_headSize, packet.payload.data(), n);
        m_headSize += n;
    }
    m_bytes += packet.payload.size();
}

void PesFrameCollector::Finish()
{
    if (m_open)
        Close(true);
    if (m_held)
        m_video.frames.Append(m_held->bytes, m_held->key, m_held->decodeTicks, m_held->presentationTicks);
    m_held.reset();
    m_video.discontinuities = m_times.Jumps();
}

void PesFrameCollector::Push(Frame frame, uint32_t bytesToPrevious)
{
    if (m_held)
        m_video.frames.Append(m_held->bytes + bytesToPrevious, m_held->key, m_held->decodeTicks,
                              m_held->presentationTicks);
    frame.bytes -= m_held ? bytesToPrevious : 0;
    m_held = frame;
}

bool PesFrameCollector::IsKey(bool randomAccess, std::span<const uint8_t> frameStart)
{
    if (randomAccess && !m_streamMarksRandomAccess) {
        // The stream marks its random access points, and none was marked
        // before this frame: the frames before it are not key frames.
        m_streamMarksRandomAccess = true;
        for (size_t i = 0; i < m_video.frames.Count(); ++i)
            m_video.frames.SetKey(i, false);
        if (m_held)
            m_held->key = false;
    }
    return m_streamMarksRandomAccess ? randomAccess : m_frameTypes.Read(frameStart).startsGop;
}

void PesFrameCollector::Close(bool atFileEnd)
{
    m_open = false;
    const std::span<const uint8_t> head(m_head.data(), m_headSize);
    const std::optional<PesHeader> header = ParsePesHeader(head);
    if (!header)
        return;
    uint64_t total = m_bytes;
    if (header->declaredBytes != 0) {
        // Cut by the end of the file: not a frame. A PES cut short by the next
        // one is still given, as far as it goes.
        if (total < header->declaredBytes && atFileEnd) {
            m_video.cut = true;
            return;
        }
        total = std::min(total, header->declaredBytes);
    }
    if (total <= header->headerBytes || total - header->headerBytes > FrameIndex::kMaxFrameBytes)
        return;
    const auto bytes = static_cast<uint32_t>(total - header->headerBytes);
    const std::span<const uint8_t> frameStart = head.subspan(header->headerBytes);

    const bool key = IsKey(m_randomAccess, frameStart);
    // The first frame's start is kept in any case (no picture size is known
    // yet), so its parameter sets give the stream's limits at no cost.
    if (m_video.frames.Count() == 0 && !m_held) {
        if (const std::optional<DeclaredLimits> limits =
                SequenceLimitsFromFrame(m_video.codec.id, {}, frameStart, NalFraming::AnnexB))
            m_video.limits = *limits;
    }
    if (m_video.width == 0) {
        if (const std::optional<PictureSize> size = FindPictureSize(m_video.codec.id, frameStart)) {
            m_video.width = size->width;
            m_video.height = size->height;
        }
    }

    // Without a decode time the presentation time is one; without either the
    // frame keeps the time of the frame before.
    const std::optional<uint64_t> decodeRaw = header->dts ? header->dts : header->pts;
    if (m_restartsClock)
        m_times.ClockRestarts();
    if (decodeRaw) {
        const std::optional<TimeCourse> course =
            m_decodeStep ? std::optional(TimeCourse{m_lastDecode, *m_decodeStep}) : std::nullopt;
        const int64_t decode = m_times.Decode(*decodeRaw, course);
        if (!m_decodeStep || decode > m_lastDecode)
            m_decodeStep = m_decodeStep ? decode - m_lastDecode : 0;
        m_lastDecode = decode;
    }
    const int64_t presentation = header->pts ? m_times.Presentation(*header->pts) : m_lastDecode;
    if (m_frameStarts)
        m_frameStarts(m_video.codec.id, frameStart);
    Push({bytes, key, m_lastDecode, presentation}, LeadingZeroOfHevcFrame(m_video.codec.id, frameStart));
}
