#include "plot/PlotLoader.h"

#include "report/BitrateWindow.h"
#include "report/ReportRows.h"
#include "report/StreamStatistics.h"

namespace {

// Hands every frame to the model and to the statistics in the same walk.
class FrameCollector : public IFrameObserver {
public:
    FrameCollector(FrameSeries& frames, StatisticsGatherer& statistics) : m_frames(frames), m_statistics(statistics) {}

    void OnFrame(uint32_t frame, uint64_t start, const VideoFrame& data) override
    {
        m_frames.Add(data.bytes, data.key, start);
        m_statistics.OnFrame(frame, start, data);
    }

private:
    FrameSeries& m_frames;
    StatisticsGatherer& m_statistics;
};

class BarCollector : public IRowSink {
public:
    explicit BarCollector(GroupSeries& bars) : m_bars(bars) {}
    void OnRow(const ReportRow& row) override
    {
        m_bars.Add({row.firstFrame, row.frames, row.bytes, row.endTicks - row.startTicks});
    }

private:
    GroupSeries& m_bars;
};

PlotSummary SummaryOf(const StreamStatistics& s)
{
    PlotSummary summary;
    summary.keyFrames = s.keyFrames;
    summary.emptyFrames = s.emptyFrames;
    summary.averageKbps = KbpsOf(s.totalBytes, s.durationTicks, s.timeBase);
    if (s.peakFirstFrame) {
        summary.peakKbps = KbpsOf(s.peakBytes, s.peakTicks, s.timeBase);
        summary.peakFirstFrame = *s.peakFirstFrame;
    }
    summary.gopCount = s.gopCount;
    summary.gopMin = s.gopMin;
    summary.gopMax = s.gopMax;
    if (s.gopCount > 0) summary.gopAverage = {s.gopFrames, s.gopCount};
    return summary;
}

}  // namespace

std::unique_ptr<PlotModel> LoadPlotModel(const IVideoStream& stream, const std::string& name,
                                         uint32_t* unreadableFrame, const Grouping& secondsBars)
{
    const VideoStreamInfo info = stream.Info();
    auto model = std::make_unique<PlotModel>();
    model->source = {name,         info.width,       info.height,       info.timeBase, FrameRateOf(info),
                     info.endTicks, info.codec.Name(), info.headerFrames, info.cut};

    const uint64_t windowTicks = BitrateWindowTicks(info.timeBase, info.nominalRate);
    StatisticsGatherer statistics(windowTicks);
    FrameCollector frames(model->frames, statistics);
    model->frames.Reserve(info.frameCount);
    BarCollector gops(model->gops);
    Grouping byGop;
    byGop.kind = Grouping::Kind::Gop;
    if (WalkRows(stream, info, byGop, gops, &frames) != WalkResult::Completed) {
        // The frames are seen in order: the one after the last seen failed.
        if (unreadableFrame) *unreadableFrame = model->frames.Count();
        return nullptr;
    }

    if (info.timeBase.HasRate()) {
        BarCollector seconds(model->seconds);
        if (WalkRows(stream, info, secondsBars, seconds) != WalkResult::Completed) return nullptr;
        model->secondsBars = secondsBars;
    }

    const StreamStatistics result = statistics.Result(info);
    model->frames.Finish(windowTicks);
    model->gops.Finish(info.timeBase.rate, info.timeBase.scale);
    model->seconds.Finish(info.timeBase.rate, info.timeBase.scale);
    model->summary = SummaryOf(result);
    return model;
}
