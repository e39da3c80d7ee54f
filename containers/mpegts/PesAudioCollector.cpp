#include "containers/mpegts/PesAudioCollector.h"

#include "containers/mpegts/AudioFrameTimes.h"

#include <algorithm>
#include <cstring>

namespace {

// PES starts waiting for a frame to start in them: a PES in which none starts
// loses its time, and only the last few can still be waited on.
constexpr size_t kMaxPesStarts = 8;

} // namespace

void PesAudioCollector::PesStarts(const PesHeader& header)
{
    if (m_pesStarts.size() == kMaxPesStarts)
        m_pesStarts.pop_front();
    m_pesStarts.push_back({m_runBytes, header.dts ? header.dts : header.pts});
}

void PesAudioCollector::PesPayload(std::span<const uint8_t> bytes)
{
    const size_t wanted = std::min(m_reader.HeaderBytes(), kMaxHeaderBytes);
    while (!bytes.empty()) {
        if (m_frameLeft > 0) {
            const auto n = static_cast<size_t>(std::min<uint64_t>(m_frameLeft, bytes.size()));
            m_frameLeft -= n;
            m_runBytes += n;
            bytes = bytes.subspan(n);
            continue;
        }
        const size_t n = std::min(wanted - m_heldSize, bytes.size());
        std::memcpy(m_held.data() + m_heldSize, bytes.data(), n);
        m_heldSize += n;
        m_runBytes += n;
        bytes = bytes.subspan(n);
        if (m_heldSize == wanted)
            ReadHeld();
    }
}

void PesAudioCollector::ReadHeld()
{
    // The bytes held are the last of the run.
    const uint64_t offset = m_runBytes - m_heldSize;
    const std::optional<AudioFrameHeader> header = m_reader.Read({m_held.data(), m_heldSize});
    size_t used = 1;
    if (header) {
        StartFrame(*header, offset);
        used = static_cast<size_t>(std::min<uint64_t>(header->bytes, m_heldSize));
        m_frameLeft = header->bytes - used;
    }
    std::memmove(m_held.data(), m_held.data() + used, m_heldSize - used);
    m_heldSize -= used;
}

int64_t PesAudioCollector::TimeOfFrameAt(uint64_t offset)
{
    // The PES the frame's first byte lies in is the last to start at or
    // before it; those before it had no frame start in them.
    while (m_pesStarts.size() > 1 && m_pesStarts[1].offset <= offset)
        m_pesStarts.pop_front();
    const bool inPes = !m_pesStarts.empty() && m_pesStarts.front().offset <= offset;
    const std::optional<uint64_t> raw = inPes ? m_pesStarts.front().raw : std::nullopt;
    if (inPes)
        m_pesStarts.pop_front();
    if (!m_last)
        return raw ? m_times.Decode(*raw, std::nullopt) : 0;
    const AudioFrameHeader& h = m_last->header;
    const int64_t next = NextAudioFrameTicks(m_audio.codec.id, m_last->ticks, h.samples, h.sampleRate);
    if (!raw)
        return next;
    return m_times.Decode(*raw, TimeCourse{m_last->ticks, next - m_last->ticks});
}

void PesAudioCollector::StartFrame(const AudioFrameHeader& header, uint64_t offset)
{
    if (header.extendsFrame && m_frame) {
        m_frame->bytes += header.bytes;
        return;
    }
    if (m_frame)
        Append(*m_frame);
    if (m_audio.frames.Count() == 0 && !m_frame)
        m_audio.codec.id = header.codec;
    // LATM frames before the first configuration tell no format.
    if (m_audio.sampleRate == 0 && header.sampleRate != 0) {
        m_audio.sampleRate = header.sampleRate;
        m_audio.channels = header.channels;
    }
    m_frame = Frame{header.bytes, 0, header};
    m_frame->ticks = TimeOfFrameAt(offset);
}

void PesAudioCollector::Append(const Frame& frame)
{
    if (m_audio.frames.Append(frame.bytes, true, frame.ticks))
        m_last = frame;
}

void PesAudioCollector::Finish()
{
    m_pes.Finish(*this);
    // The bytes held may still start frames shorter than a header wants.
    while (m_frameLeft == 0 && m_heldSize > 0 && m_heldSize >= m_reader.SizeBytes())
        ReadHeld();
    if (m_frameLeft > 0) {
        m_frame.reset();
        m_audio.cut = true;
    }
    if (m_frame)
        Append(*m_frame);
    m_frame.reset();
    m_heldSize = 0;
    m_frameLeft = 0;
    m_audio.discontinuities = m_times.Jumps();
    if (m_last) {
        const AudioFrameHeader& h = m_last->header;
        m_audio.lastFrameTicks = static_cast<uint64_t>(
            NextAudioFrameTicks(m_audio.codec.id, m_last->ticks, h.samples, h.sampleRate) - m_last->ticks);
    }
}
