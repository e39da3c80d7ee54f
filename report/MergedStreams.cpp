#include "report/MergedStreams.h"

#include "base/WideInt.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

namespace {

constexpr uint32_t kMicroseconds = 1000000;

// Ticks of a clock of `rate` ticks a second for `ticks` of `timeBase`,
// rounded to the nearest (exact where `rate` is a multiple of the tick rate).
WideInt Convert(WideInt ticks, const TimeBase& timeBase, uint32_t rate)
{
    const WideInt num = ticks * timeBase.scale * rate;
    const WideInt den = timeBase.rate;
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

// The ticks a second of a clock on which every time base's ticks are whole.
uint32_t CommonRate(std::span<const VideoStreamInfo> infos)
{
    uint64_t rate = 1;
    for (const VideoStreamInfo& info : infos) {
        if (!info.timeBase.HasRate())
            continue;
        // One tick is scale / rate seconds: a clock of rate / gcd ticks a second counts it.
        const uint64_t needed = info.timeBase.rate / std::gcd(info.timeBase.rate, info.timeBase.scale);
        rate = std::lcm(rate, needed);
        if (rate > std::numeric_limits<uint32_t>::max())
            return kMicroseconds;
    }
    return static_cast<uint32_t>(rate);
}

} // namespace

MergedStreams::MergedStreams(std::span<const IVideoStream* const> streams)
{
    std::vector<VideoStreamInfo> infos;
    for (const IVideoStream* stream : streams)
        infos.push_back(stream->Info());
    const uint32_t rate = CommonRate(infos);
    // Each stream's start and end on the common clock, before the origin is known.
    std::vector<WideInt> firsts(streams.size(), 0);
    std::optional<WideInt> origin;
    WideInt end = 0;
    for (size_t s = 0; s < streams.size(); ++s) {
        const VideoStreamInfo& info = infos[s];
        if (!info.timeBase.HasRate() || info.frameCount == 0)
            continue;
        firsts[s] = Convert(info.firstDecodeTicks, info.timeBase, rate);
        origin = origin ? std::min(*origin, firsts[s]) : firsts[s];
        end = std::max(end, firsts[s] + Convert(static_cast<WideInt>(info.endTicks), info.timeBase, rate));
    }
    struct Timed {
        WideInt start;
        uint32_t bytes;
    };
    std::vector<Timed> timed;
    for (size_t s = 0; s < streams.size(); ++s) {
        const VideoStreamInfo& info = infos[s];
        if (!info.timeBase.HasRate())
            continue;
        for (uint32_t f = 0; f < info.frameCount; ++f) {
            VideoFrame frame;
            if (!streams[s]->ReadFrame(f, frame))
                break;
            timed.push_back({firsts[s] + Convert(streams[s]->FrameStart(f), info.timeBase, rate), frame.bytes});
        }
    }
    // Each stream's frames start in order already; a stable sort keeps a
    // stream's frames that start together in their stored order.
    std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.start < b.start; });
    const WideInt zero = origin.value_or(0);
    m_frames.reserve(timed.size());
    for (const Timed& t : timed)
        m_frames.push_back({static_cast<uint64_t>(t.start - zero), t.bytes});
    m_info.kind = StreamKind::Data;
    if (!infos.empty())
        m_info.container = infos.front().container;
    m_info.timeBase = {rate, 1};
    m_info.frameCount = static_cast<uint32_t>(std::min<size_t>(m_frames.size(), UINT32_MAX));
    m_info.endTicks = m_frames.empty() ? 0 : static_cast<uint64_t>(end - zero);
    m_info.keyFramesKnown = false;
}

bool MergedStreams::ReadFrame(uint32_t frame, VideoFrame& out) const
{
    if (frame >= m_frames.size())
        return false;
    out = {};
    out.bytes = m_frames[frame].bytes;
    return true;
}
