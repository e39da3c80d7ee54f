#include "plot/StreamStack.h"

#include "base/WideInt.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

constexpr uint32_t kMicroseconds = 1000000;
// Seconds times parts past this (a week of a file of 27 streams, 128 MB of
// counts) come from streams that lie apart by a damaged time, or from a
// damaged file's thousands of streams, rather than from one file's length.
constexpr uint64_t kMostCounts = uint64_t{1} << 24;
// Times this far from zero, in ticks of any time base, come from damaged
// files only; nearer ones keep the clock's products inside 128 bits.
constexpr WideInt kFarthestTicks = WideInt{1} << 62;

constexpr StreamKind kStackOrder[] = {StreamKind::Video, StreamKind::Audio, StreamKind::Subtitle, StreamKind::Data};

// The ticks a second of a clock on which every time base's ticks are whole;
// microseconds where that takes more than 32 bits.
uint32_t CommonRate(std::span<const VideoStreamInfo> infos)
{
    uint64_t rate = 1;
    for (const VideoStreamInfo& info : infos) {
        if (!info.timeBase.HasRate())
            continue;
        // One tick is scale / rate seconds: a clock of rate / gcd ticks a second counts it.
        rate = std::lcm(rate, uint64_t{info.timeBase.rate / std::gcd(info.timeBase.rate, info.timeBase.scale)});
        if (rate > std::numeric_limits<uint32_t>::max())
            return kMicroseconds;
    }
    return static_cast<uint32_t>(rate);
}

// Ticks of a time base on a clock of `rate` ticks a second, to the nearest
// (exact where the clock counts the time base's ticks whole); none for a
// time no file of sound times has.
std::optional<WideInt> OnClock(WideInt ticks, const TimeBase& timeBase, uint32_t rate)
{
    if (ticks >= kFarthestTicks || ticks <= -kFarthestTicks)
        return std::nullopt;
    const WideInt num = ticks * timeBase.scale * rate;
    const WideInt den = timeBase.rate;
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

// A stream that stands on the clock: where its first frame lies, from the
// origin, in the clock's ticks.
struct PlacedStream {
    size_t index;
    WideInt first;
};

} // namespace

StreamStack::StreamStack(std::span<const IVideoStream* const> streams, uint64_t fileBytes) : m_fileBytes(fileBytes)
{
    std::vector<VideoStreamInfo> infos;
    infos.reserve(streams.size());
    for (const IVideoStream* stream : streams)
        infos.push_back(stream->Info());
    m_rate = CommonRate(infos);

    std::vector<PlacedStream> placed;
    std::optional<WideInt> origin, end;
    for (const StreamKind kind : kStackOrder) {
        for (size_t s = 0; s < infos.size(); ++s) {
            const VideoStreamInfo& info = infos[s];
            if (info.kind != kind || !info.timeBase.HasRate() || info.frameCount == 0)
                continue;
            const std::optional<WideInt> first = OnClock(info.firstDecodeTicks, info.timeBase, m_rate);
            const std::optional<WideInt> length = OnClock(info.endTicks, info.timeBase, m_rate);
            if (!first || !length)
                continue;
            placed.push_back({s, *first});
            origin = std::min(origin.value_or(*first), *first);
            end = std::max(end.value_or(*first + *length), *first + *length);
        }
    }
    if (origin) {
        const WideInt span = *end - *origin;
        const WideInt seconds = std::max<WideInt>(1, (span + m_rate - 1) / m_rate);
        if (seconds <= static_cast<WideInt>(kMostCounts / (placed.size() + 1))) {
            m_seconds = static_cast<uint32_t>(seconds);
            m_endTicks = static_cast<uint64_t>(span);
        }
    }
    if (m_seconds == 0)
        placed.clear();
    const std::vector<StreamDescription> described = DescribeStreams(infos);
    for (PlacedStream& stream : placed) {
        m_streams.push_back(described[stream.index]);
        stream.first -= *origin;
    }

    const size_t parts = Parts();
    m_bytes.assign(static_cast<size_t>(m_seconds) * parts, 0);
    std::vector<bool> standing(streams.size(), false);
    uint64_t payload = 0;
    for (size_t part = 0; part < placed.size(); ++part) {
        const size_t s = placed[part].index;
        standing[s] = true;
        const TimeBase timeBase = infos[s].timeBase;
        // Where the clock counts the stream's ticks whole, a tick is a whole
        // number of the clock's, and no frame needs a division of its own
        // but the one that finds its second.
        const uint64_t scaled = uint64_t{m_rate} * timeBase.scale;
        const std::optional<uint64_t> clockTicksEach =
            scaled % timeBase.rate == 0 ? std::optional(scaled / timeBase.rate) : std::nullopt;
        const uint32_t last = m_seconds - 1;
        const auto secondOf = [&](uint64_t start) -> uint32_t {
            if (static_cast<WideInt>(start) >= kFarthestTicks)
                return last;
            const WideInt ticks = placed[part].first + (clockTicksEach ? static_cast<WideInt>(start) * *clockTicksEach
                                                                       : *OnClock(start, timeBase, m_rate));
            if (ticks <= 0)
                return 0;
            const uint64_t second = ticks <= std::numeric_limits<uint64_t>::max()
                                        ? static_cast<uint64_t>(ticks) / m_rate
                                        : static_cast<uint64_t>(ticks / m_rate);
            return static_cast<uint32_t>(std::min<uint64_t>(second, last));
        };
        for (uint32_t f = 0; f < infos[s].frameCount; ++f) {
            VideoFrame frame;
            if (!streams[s]->ReadFrame(f, frame))
                break;
            payload += frame.bytes;
            m_bytes[secondOf(streams[s]->FrameStart(f)) * parts + part] += frame.bytes;
        }
    }
    for (size_t s = 0; s < streams.size(); ++s) {
        for (uint32_t f = 0; !standing[s] && f < infos[s].frameCount; ++f) {
            VideoFrame frame;
            if (!streams[s]->ReadFrame(f, frame))
                break;
            payload += frame.bytes;
        }
    }
    m_containerBytes = fileBytes > payload ? fileBytes - payload : 0;

    // The container's bytes go where the payload is: each second takes the
    // share of them that its payload is of all; the shares are rounded so
    // that they add up to the container's bytes exactly. Seconds without any
    // payload at all share them evenly.
    m_totals.assign(m_seconds, 0);
    for (uint32_t second = 0; second < m_seconds; ++second)
        for (size_t part = 0; part + 1 < parts; ++part)
            m_totals[second] += Bytes(second, part);
    const WideUint placedPayload = std::accumulate(m_totals.begin(), m_totals.end(), WideUint{0});
    const WideUint whole = placedPayload != 0 ? placedPayload : m_seconds;
    WideUint sofar = 0;
    uint64_t given = 0;
    for (uint32_t second = 0; second < m_seconds; ++second) {
        sofar += placedPayload != 0 ? m_totals[second] : 1;
        const auto upTo = static_cast<uint64_t>(WideUint{m_containerBytes} * sofar / whole);
        m_bytes[second * parts + ContainerPart()] = upTo - given;
        m_totals[second] += upTo - given;
        given = upTo;
    }
    m_partTotals.assign(parts, 0);
    for (uint32_t second = 0; second < m_seconds; ++second)
        for (size_t part = 0; part < parts; ++part)
            m_partTotals[part] += Bytes(second, part);
}

uint64_t StreamStack::SecondTicks(uint32_t second) const
{
    if (second + 1 < m_seconds)
        return m_rate;
    return m_endTicks - std::min<uint64_t>(m_endTicks, uint64_t{second} * m_rate);
}

std::optional<Fraction> StreamStack::Kbps(uint32_t second, size_t part) const
{
    return KbpsOf(Bytes(second, part), SecondTicks(second), Clock());
}

std::optional<Fraction> StreamStack::TotalKbps(uint32_t second) const
{
    return KbpsOf(TotalBytes(second), SecondTicks(second), Clock());
}

std::optional<Fraction> StreamStack::AverageKbps(size_t part) const
{
    return KbpsOf(m_partTotals[part], m_endTicks, Clock());
}

std::optional<Fraction> StreamStack::TotalAverageKbps() const
{
    return KbpsOf(std::accumulate(m_partTotals.begin(), m_partTotals.end(), uint64_t{0}), m_endTicks, Clock());
}

std::optional<uint32_t> StreamStack::HighestSecond(uint32_t first, uint32_t end) const
{
    std::optional<uint32_t> peak;
    for (uint32_t second = first; second < std::min(end, m_seconds); ++second) {
        if (SecondTicks(second) == 0)
            continue;
        // bytes / ticks compared across: a · t' > a' · t.
        if (!peak ||
            WideUint{TotalBytes(second)} * SecondTicks(*peak) > WideUint{TotalBytes(*peak)} * SecondTicks(second))
            peak = second;
    }
    return peak;
}
