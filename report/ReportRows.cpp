#include "report/ReportRows.h"

#include "base/WideInt.h"

#include <algorithm>

namespace {

// Decides where groups begin. Frames and seconds are known from a frame's
// number and start alone, before it is read; a GOP begins at a key frame,
// known only once that frame is read.
class GroupCuts {
public:
    GroupCuts(const Grouping& grouping, const TimeBase& timeBase)
        : m_grouping(grouping),
          m_timeBase(timeBase),
          // Without a rate every frame starts at 0 s; terms past their limits
          // could overflow, so such a grouping keeps every frame in one group.
          m_timed(grouping.kind == Grouping::Kind::Seconds && timeBase.HasRate() && IsUsable(grouping))
    {
    }

    // Called when a group opens with a frame starting at `start`.
    void Opened(uint64_t start)
    {
        if (!m_timed)
            return;
        // group g = floor(start seconds ÷ T); the next begins at (g + 1)·T.
        const WideUint group = Scaled(start) / Length();
        m_nextGroupStart = (group + 1) * Length();
    }

    bool BeginsBeforeRead(uint32_t framesInGroup, uint64_t start) const
    {
        switch (m_grouping.kind) {
        case Grouping::Kind::Frames: return framesInGroup >= m_grouping.frames;
        case Grouping::Kind::Seconds: return m_timed && Scaled(start) >= m_nextGroupStart;
        case Grouping::Kind::Gop: break;
        }
        return false;
    }

    bool BeginsAfterRead(const VideoFrame& frame) const { return m_grouping.kind == Grouping::Kind::Gop && frame.key; }

private:
    // Both sides of start × scale ÷ rate ≥ (g + 1) × num ÷ den, multiplied
    // by rate × den.
    WideUint Scaled(uint64_t ticks) const { return WideUint{ticks} * m_timeBase.scale * m_grouping.secondsDen; }
    WideUint Length() const { return WideUint{m_grouping.secondsNum} * m_timeBase.rate; }

    const Grouping& m_grouping;
    TimeBase m_timeBase;
    bool m_timed;
    WideUint m_nextGroupStart = 0;
};

} // namespace

std::string_view FrameTypeLetter(FrameType type)
{
    switch (type) {
    case FrameType::I: return "I";
    case FrameType::P: return "P";
    case FrameType::B: return "B";
    case FrameType::Unknown: break;
    }
    return "";
}

FrameType ReportRow::OnlyFrameType() const
{
    if (frames != 1)
        return FrameType::Unknown;
    return iFrames != 0 ? FrameType::I : pFrames != 0 ? FrameType::P : bFrames != 0 ? FrameType::B : FrameType::Unknown;
}

WalkResult WalkRows(const IVideoStream& stream, const Grouping& grouping, IRowSink& sink, IFrameObserver* observer)
{
    return WalkRows(stream, stream.Info(), grouping, sink, observer);
}

WalkResult WalkRows(const IVideoStream& stream, const VideoStreamInfo& info, const Grouping& grouping, IRowSink& sink,
                    IFrameObserver* observer)
{
    GroupCuts cuts(grouping, info.timeBase);
    ReportRow row;
    const auto close = [&](uint64_t end) {
        row.endTicks = end;
        sink.OnRow(row);
        row.frames = 0;
    };
    for (uint32_t frame = info.firstFrame; frame - info.firstFrame < info.frameCount; ++frame) {
        const uint64_t start = stream.FrameStart(frame);
        if (row.frames != 0 && cuts.BeginsBeforeRead(row.frames, start))
            close(start);
        VideoFrame data;
        if (!stream.ReadFrame(frame, data))
            return WalkResult::ReadFailed;
        if (observer)
            observer->OnFrame(frame, start, data);
        if (row.frames != 0 && cuts.BeginsAfterRead(data))
            close(start);
        if (row.frames == 0) {
            row = ReportRow{frame, frame, start, start, 0, 0, 0, 0};
            cuts.Opened(start);
        }
        row.lastFrame = frame;
        row.bytes += data.bytes;
        ++row.frames;
        row.keyFrames += data.key ? 1 : 0;
        row.emptyFrames += data.bytes == 0 ? 1 : 0;
        row.iFrames += data.type == FrameType::I ? 1 : 0;
        row.pFrames += data.type == FrameType::P ? 1 : 0;
        row.bFrames += data.type == FrameType::B ? 1 : 0;
    }
    if (row.frames != 0)
        close(std::max(info.endTicks, stream.FrameStart(row.lastFrame)));
    return WalkResult::Completed;
}
