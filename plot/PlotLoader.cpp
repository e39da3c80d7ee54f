#include "plot/PlotLoader.h"

#include "plot/PlotText.h"
#include "report/BitrateWindow.h"
#include "report/ReportRows.h"
#include "report/StreamStatistics.h"

#include <utility>

namespace {

// Hands every frame to the model and the statistics in the same walk; the
// model counts frames and ticks from the stream's (or range's) first.
class FrameCollector : public IFrameObserver {
public:
    FrameCollector(PlotModel& model, StatisticsGatherer& statistics, uint64_t startTicks)
        : m_model(model), m_statistics(statistics), m_startTicks(startTicks)
    {
    }

    void OnFrame(uint32_t frame, uint64_t start, const VideoFrame& data) override
    {
        // A packet's key flag says nothing: its bars are drawn as packets, not
        // as key frames.
        m_model.frames.Add(data.bytes, data.key && m_model.source.Video(), start - m_startTicks, data.type);
        m_statistics.OnFrame(frame, start, data);
    }

private:
    PlotModel& m_model;
    StatisticsGatherer& m_statistics;
    uint64_t m_startTicks;
};

class BarCollector : public IRowSink {
public:
    BarCollector(GroupSeries& bars, uint32_t firstFrame) : m_bars(bars), m_firstFrame(firstFrame) {}
    void OnRow(const ReportRow& row) override
    {
        m_bars.Add({row.firstFrame - m_firstFrame, row.frames, row.bytes, row.endTicks - row.startTicks});
    }

private:
    GroupSeries& m_bars;
    uint32_t m_firstFrame;
};

void SetPeak(PlotSummary& summary, const StreamStatistics& s, uint32_t firstFrame)
{
    summary.peakKbps.reset();
    if (s.peakFirstFrame) {
        summary.peakKbps = KbpsOf(s.peakBytes, s.peakTicks, s.timeBase);
        summary.peakFirstFrame = *s.peakFirstFrame - firstFrame;
    }
}

PlotSummary SummaryOf(const StreamStatistics& s, uint32_t firstFrame, bool gopsKnown)
{
    PlotSummary summary;
    summary.keyFrames = s.keyFrames;
    summary.emptyFrames = s.emptyFrames;
    summary.averageKbps = KbpsOf(s.totalBytes, s.durationTicks, s.timeBase);
    SetPeak(summary, s, firstFrame);
    if (!gopsKnown)
        return summary;
    summary.gopCount = s.gopCount;
    summary.gopMin = s.gopMin;
    summary.gopMax = s.gopMax;
    if (s.gopCount > 0)
        summary.gopAverage = {s.gopFrames, s.gopCount};
    return summary;
}

} // namespace

std::unique_ptr<PlotModel> LoadPlotModel(const IVideoStream& stream, const std::string& name, uint32_t* unreadableFrame,
                                         const Grouping& secondsBars, const WindowSeconds& window,
                                         const std::optional<BufferLimits>& buffer)
{
    const VideoStreamInfo info = stream.Info();
    auto model = std::make_unique<PlotModel>();
    model->source = {name,
                     info.kind,
                     info.width,
                     info.height,
                     info.sampleRate,
                     info.channels,
                     info.timeBase,
                     FrameRateOf(info),
                     info.DurationTicks(),
                     info.codec.Name(),
                     info.headerFrames,
                     info.cut,
                     info.nominalRate,
                     info.keyFramesKnown,
                     info.firstFrame,
                     info.startTicks};

    const uint64_t windowTicks = BitrateWindowTicks(info.timeBase, info.nominalRate, window);
    StatisticsGatherer statistics(windowTicks);
    FrameCollector frames(*model, statistics, info.startTicks);
    model->frames.Reserve(info.frameCount, info.typed);
    // The walk by GOP gathers the frames; its bars are kept only where key
    // frames part the stream.
    GroupSeries gopBars;
    BarCollector gops(gopBars, info.firstFrame);
    Grouping byGop;
    byGop.kind = Grouping::Kind::Gop;
    if (WalkRows(stream, info, byGop, gops, &frames) != WalkResult::Completed) {
        // The frames are seen in order: the one after the last seen failed.
        if (unreadableFrame)
            *unreadableFrame = model->frames.Count();
        return nullptr;
    }

    if (info.timeBase.HasRate()) {
        BarCollector seconds(model->seconds, info.firstFrame);
        if (WalkRows(stream, info, secondsBars, seconds) != WalkResult::Completed)
            return nullptr;
        model->secondsBars = secondsBars;
    }

    if (model->source.GopsKnown())
        model->gops = std::move(gopBars);
    const StreamStatistics result = statistics.Result(info);
    model->frames.Finish(windowTicks);
    model->gops.Finish(info.timeBase.rate, info.timeBase.scale);
    model->seconds.Finish(info.timeBase.rate, info.timeBase.scale);
    model->summary = SummaryOf(result, info.firstFrame, model->source.GopsKnown());
    model->windowSeconds = static_cast<double>(window.num) / static_cast<double>(window.den);
    SetBufferLimits(*model, buffer);
    return model;
}

void SetBitrateWindow(PlotModel& model, const WindowSeconds& window)
{
    const PlotSource& source = model.source;
    const uint64_t windowTicks = BitrateWindowTicks(source.timeBase, source.nominalRate, window);
    FrameSeries& frames = model.frames;
    frames.Finish(windowTicks);
    model.windowSeconds = static_cast<double>(window.num) / static_cast<double>(window.den);
    // The peak as the loader's walk finds it, from the frames the model holds
    // rather than a second read of the file.
    StatisticsGatherer statistics(windowTicks);
    for (uint32_t f = 0; f < frames.Count(); ++f)
        statistics.OnFrame(f, frames.Start(f), {frames.Bytes(f), frames.Key(f)});
    VideoStreamInfo info;
    info.timeBase = source.timeBase;
    info.frameCount = frames.Count();
    info.endTicks = source.endTicks;
    SetPeak(model.summary, statistics.Result(info), 0);
}

void SetBufferLimits(PlotModel& model, const std::optional<BufferLimits>& limits)
{
    // The buffer needs times: a stream without a time base draws none.
    model.buffer.reset();
    if (!limits || !model.source.HasRate())
        return;
    const FrameSeries& frames = model.frames;
    BufferSeries& buffer = model.buffer.emplace();
    buffer.fullness.reserve(frames.Count());
    BufferModel bucket(*limits, model.source.timeBase);
    // Only the gaps between starts count, so the model's own ticks serve.
    for (uint32_t f = 0; f < frames.Count(); ++f) {
        bucket.OnFrame(f, frames.Start(f), {frames.Bytes(f), frames.Key(f)});
        buffer.fullness.push_back(static_cast<float>(ValueOf(bucket.FullnessPercent()) / 100));
        if (bucket.LastUnderflowed())
            buffer.underflows.push_back(f);
    }
}
